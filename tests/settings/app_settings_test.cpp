/*
 * Checks the settings by name and against literal file text, so a changed key, default or write
 * order fails here. The AppSettings variables are globals: a test sets them or writes a settings
 * file, calls SaveSettings or LoadSettings, and reads variables or file back. In a round trip the
 * store has to be reloaded between saving and loading, and the variables reset or cleared, or
 * values still in memory would pass for loaded ones. SectionsOf reduces a file to its sections and
 * keys for the test of the write order.
 */
#include "settings/default_swatches.h"
#include "settings/settings_file_fixture.h"

namespace {

namespace SS = platform::SettingsStore;
using namespace AppSettings;
using AppSettingsTest = SettingsFileTest;

TEST_F(AppSettingsTest, EmptyStoreGivesTheDefaults) {
  // Both are moved off their defaults of 20 and 64, so the load has to put them back.
  MaxHistoryStep = 5;
  FixedEllipseHeight = 3;
  LoadSettings();
  EXPECT_EQ(MaxHistoryStep, 20);
  EXPECT_EQ(FixedEllipseHeight, 64);
  EXPECT_EQ(RectFeatherRadius, 32);
  EXPECT_TRUE(EllipseAntiAlias);
  EXPECT_EQ(RowColShape, 1);
  EXPECT_EQ(SystemBackColor, 0xFFFFFF);
  EXPECT_EQ(OpenFileViewMode, 28715);
  EXPECT_EQ(SelectedModeTwo, 4);
  EXPECT_EQ(CheckBoardSecondColor, 0xC0C0C0);
  EXPECT_EQ(CheckBoardGridType, 2);
  EXPECT_EQ(NavigatorBorderColor, 255);
  EXPECT_TRUE(HistShowStatistics);
  EXPECT_EQ(SwatchCount, 122);
  EXPECT_EQ(SwatchNames.size(), 122u);
  EXPECT_EQ(GradientColors, (std::vector<int32_t>{-16777216, -1}));
  EXPECT_EQ(GradientPositions, (std::vector<float>{0.0f, 1.0f}));
  EXPECT_TRUE(RecentFiles.empty());
  EXPECT_EQ(ReadFile(), "") << "loading writes nothing";
}

TEST_F(AppSettingsTest, EverySettingRoundTripsUnderItsOwnKey) {
  // Settings of one kind get different numbers, such as 100 to 103 for the fixed sizes and 7 to 11
  // for the feather radii. Two settings that swapped keys would therefore come back wrong.
  RectCombineMode = 2; RectFeatherRadius = 7; RectStyle = 1; FixedRatioRectWidth = 3; FixedRatioRectHeight = 4;
  FixedRectWidth = 100; FixedRectHeight = 101; EllipseCombineMode = 3; EllipseFeatherRadius = 8;
  EllipseAntiAlias = false; EllipseStyle = 2; FixedRatioEllipseWidth = 5; FixedRatioEllipseHeight = 6;
  FixedEllipseWidth = 102; FixedEllipseHeight = 103; PolyCombineMode = 1; PolyFeatherRadius = 9;
  PolyAntiAlias = false; PolyFillMode = 1; LassoCombineMode = 2; LassoFeatherRadius = 10; LassoAntiAlias = false;
  LassoFillMode = 1; RowAndColCombineMode = 3; RowColShape = 2; MagicWandCombineMode = 1;
  MagicWandFeatherRadius = 11; MagicWandAntiAlias = false; MagicWandTolerance = 12; MagicWandContiguous = false;
  MagicSampleFromAllLayer = true; ZoomMode = 1; AdjustWindow = true; IgnorePanel = true; SampleSize = 2;
  GradientMode = 4; GradientBlendMode = 5; GradientOpacity = 50; GradientInvert = true; GradientDither = true;
  GradientUseTransparent = false; GradientEdges = 6; PaintBucketBlendMode = 9; PaintBucketOpacity = 40;
  PaintBucketTolerance = 13; PaintBucketContiguous = false; PaintSampleFromAllLayer = true;
  // The -2 shows that a negative value survives the trip through text.
  PaintBucketFillContent = 1; LastSelectedTool = 7; LastSelectedTabOne = -2; LastSelectedTabTwo = 1;
  SystemBackColor = 0x123456; SystemForeColor = 0x654321; OpenFileViewMode = 28716; OpenFileFormatIndex = 3;
  // SelectedModeTwo is 0 where its default is 4: a stored zero must not be taken for a missing
  // value.
  SelectedModeOne = 5; SelectedModeTwo = 0; ColorPanelColorType = 3; ColorPanelSpectrumType = 2;
  ColorPanelForeColorSelected = false; MaxHistoryStep = 30; MaxOpenFileCount = 12;
  ShowPromptSaveNotSupported = true; ShowPromptChangeToGrayMode = false; Ignore24Alpha = true;
  CheckBoardFirstColor = 0x111111; CheckBoardSecondColor = 0x222222; CheckBoardGridType = 7;
  CheckBoardGridSize = 3; CheckBoardSize = 16; MarchingAntStartPos = 3; MarchingAntColorOne = 0x333333;
  MarchingAntColorTwo = 0x444444; RGBWorkingSpace = 4; CheckBmp32or16Alpha = false; IgnoreExif = true;
  UseUpperCase = true; MaxHistoryListCount = 10; SwatchViewStyle = 3; ColorActiveTab = 1;
  PanAndInfoActiveTab = 2; HistShowStatistics = false; HistViewMode = 2; HistUseOriginalColor = true;
  SwatchColors = {0x0000FF, 0x00FF00};
  SwatchNames = {"红", "绿"};
  // The count has to agree with the two vectors above; colours and names belong together by index.
  SwatchCount = 2;
  // The comma, semicolon and equals sign in the second path must not split the value or the line.
  RecentFiles = {"/tmp/b.png", "/tmp/a,b;c=.jpg"};

  SaveSettings();
  const std::string file = ReadFile();
  // The odd spellings here and below are the keys of the file format. Correcting one would leave
  // settings already saved under the old key unread, and they would fall back to defaults.
  EXPECT_NE(file.find("FixedEllicptHeight=103"), std::string::npos);
  EXPECT_NE(file.find("[PaintBucketFillContent]"), std::string::npos);
  EXPECT_NE(file.find("PaintBuckerOpacity=40"), std::string::npos);
  EXPECT_NE(file.find("CheckBoradSize=16"), std::string::npos);
  // Booleans are written as the words True and False, not as numbers.
  EXPECT_NE(file.find("EllicptAntiAlias=False"), std::string::npos);
  EXPECT_EQ(file.find("BorderColor"), std::string::npos) << "the navigator colour is never written";

  ResetToDefaults();
  // Reloading makes the following load work from the saved file.
  SS::Reload();
  LoadSettings();
  EXPECT_EQ(RectCombineMode, 2); EXPECT_EQ(RectFeatherRadius, 7); EXPECT_EQ(RectStyle, 1);
  EXPECT_EQ(FixedRatioRectWidth, 3); EXPECT_EQ(FixedRatioRectHeight, 4); EXPECT_EQ(FixedRectWidth, 100);
  EXPECT_EQ(FixedRectHeight, 101); EXPECT_EQ(EllipseCombineMode, 3); EXPECT_EQ(EllipseFeatherRadius, 8);
  EXPECT_FALSE(EllipseAntiAlias); EXPECT_EQ(EllipseStyle, 2); EXPECT_EQ(FixedRatioEllipseWidth, 5);
  EXPECT_EQ(FixedRatioEllipseHeight, 6); EXPECT_EQ(FixedEllipseWidth, 102); EXPECT_EQ(FixedEllipseHeight, 103);
  EXPECT_EQ(PolyCombineMode, 1); EXPECT_EQ(PolyFeatherRadius, 9); EXPECT_FALSE(PolyAntiAlias);
  EXPECT_EQ(PolyFillMode, 1); EXPECT_EQ(LassoCombineMode, 2); EXPECT_EQ(LassoFeatherRadius, 10);
  EXPECT_FALSE(LassoAntiAlias); EXPECT_EQ(LassoFillMode, 1); EXPECT_EQ(RowAndColCombineMode, 3);
  EXPECT_EQ(RowColShape, 2); EXPECT_EQ(MagicWandCombineMode, 1); EXPECT_EQ(MagicWandFeatherRadius, 11);
  EXPECT_FALSE(MagicWandAntiAlias); EXPECT_EQ(MagicWandTolerance, 12); EXPECT_FALSE(MagicWandContiguous);
  EXPECT_TRUE(MagicSampleFromAllLayer); EXPECT_EQ(ZoomMode, 1); EXPECT_TRUE(AdjustWindow); EXPECT_TRUE(IgnorePanel);
  EXPECT_EQ(SampleSize, 2); EXPECT_EQ(GradientMode, 4); EXPECT_EQ(GradientBlendMode, 5);
  EXPECT_EQ(GradientOpacity, 50); EXPECT_TRUE(GradientInvert); EXPECT_TRUE(GradientDither);
  EXPECT_FALSE(GradientUseTransparent); EXPECT_EQ(GradientEdges, 6); EXPECT_EQ(PaintBucketBlendMode, 9);
  EXPECT_EQ(PaintBucketOpacity, 40); EXPECT_EQ(PaintBucketTolerance, 13); EXPECT_FALSE(PaintBucketContiguous);
  EXPECT_TRUE(PaintSampleFromAllLayer); EXPECT_EQ(PaintBucketFillContent, 1); EXPECT_EQ(LastSelectedTool, 7);
  EXPECT_EQ(LastSelectedTabOne, -2); EXPECT_EQ(LastSelectedTabTwo, 1); EXPECT_EQ(SystemBackColor, 0x123456);
  EXPECT_EQ(SystemForeColor, 0x654321); EXPECT_EQ(OpenFileViewMode, 28716); EXPECT_EQ(OpenFileFormatIndex, 3);
  EXPECT_EQ(SelectedModeOne, 5); EXPECT_EQ(SelectedModeTwo, 0); EXPECT_EQ(ColorPanelColorType, 3);
  EXPECT_EQ(ColorPanelSpectrumType, 2); EXPECT_FALSE(ColorPanelForeColorSelected); EXPECT_EQ(MaxHistoryStep, 30);
  EXPECT_EQ(MaxOpenFileCount, 12); EXPECT_TRUE(ShowPromptSaveNotSupported); EXPECT_FALSE(ShowPromptChangeToGrayMode);
  EXPECT_TRUE(Ignore24Alpha); EXPECT_EQ(CheckBoardFirstColor, 0x111111); EXPECT_EQ(CheckBoardSecondColor, 0x222222);
  EXPECT_EQ(CheckBoardGridType, 7); EXPECT_EQ(CheckBoardGridSize, 3); EXPECT_EQ(CheckBoardSize, 16);
  EXPECT_EQ(MarchingAntStartPos, 3); EXPECT_EQ(MarchingAntColorOne, 0x333333); EXPECT_EQ(MarchingAntColorTwo, 0x444444);
  EXPECT_EQ(RGBWorkingSpace, 4); EXPECT_FALSE(CheckBmp32or16Alpha); EXPECT_TRUE(IgnoreExif); EXPECT_TRUE(UseUpperCase);
  EXPECT_EQ(MaxHistoryListCount, 10); EXPECT_EQ(SwatchViewStyle, 3); EXPECT_EQ(ColorActiveTab, 1);
  EXPECT_EQ(PanAndInfoActiveTab, 2); EXPECT_FALSE(HistShowStatistics); EXPECT_EQ(HistViewMode, 2);
  EXPECT_TRUE(HistUseOriginalColor);
  EXPECT_EQ(SwatchCount, 2);
  EXPECT_EQ(SwatchColors, (std::vector<COLORREF>{0x0000FF, 0x00FF00}));
  EXPECT_EQ(SwatchNames, (std::vector<std::string>{"红", "绿"}));
  // The order counts as well as the content: the list comes back as it was saved.
  EXPECT_EQ(RecentFiles, (std::vector<std::string>{"/tmp/b.png", "/tmp/a,b;c=.jpg"}));
}

// The keys of each section in the order a fresh file holds them, and the sections in
// the order they first appear.
std::vector<std::pair<std::string, std::vector<std::string>>> SectionsOf(const std::string& file) {
  std::vector<std::pair<std::string, std::vector<std::string>>> out;
  size_t at = 0;
  while (at < file.size()) {
    size_t end = file.find('\n', at);
    // A last line without a newline runs to the end of the text; the position then moves past the
    // size and the loop ends.
    if (end == std::string::npos) end = file.size();
    std::string line = file.substr(at, end - at);
    at = end + 1;
    // Files with Windows line ends give the same key names.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    // "[Color]" gives "Color". A header that appears twice makes two entries, so a section split
    // in the file shows up in the comparison, and a key line before the first header is dropped.
    if (line.size() > 2 && line.front() == '[') out.push_back({line.substr(1, line.size() - 2), {}});
    else if (!out.empty() && line.find('=') != std::string::npos) out.back().second.push_back(line.substr(0, line.find('=')));
  }
  return out;
}

TEST_F(AppSettingsTest, SettingsAreWrittenInTheOrderOfTheWriteBack) {
  // A known starting state: the number of swatch and file keys depends on the lists set below.
  ResetToDefaults();
  SwatchColors = {0x0000FF, 0x00FF00};
  SwatchNames = {"红", "绿"};
  SwatchCount = 2;
  RecentFiles = {"/tmp/a.png"};
  SaveSettings();
  const auto sections = SectionsOf(ReadFile());
  std::vector<std::string> names;
  for (const auto& [name, keys] : sections) names.push_back(name);
  // This compares order as well as presence. GradientEditor is not in the list, so saving from
  // this state must not add that section.
  EXPECT_EQ(names, (std::vector<std::string>{"ToolbarSetting", "PaintBucketFillContent", "SystemColor", "SystemOutLook",
                                             "CommonDialog", "ColorPanel", "InfoPanel", "Color", "ColorPatch",
                                             "PanAndInfo", "HistGram", "SystemSetting", "HistoryDocument"}));
  // An unknown section gives an empty list, which the comparison then reports as a difference.
  const auto keysOf = [&](const std::string& section) {
    for (const auto& [name, keys] : sections)
      if (name == section) return keys;
    return std::vector<std::string>{};
  };
  // The count comes first, then colour and name in turn for each swatch, numbered from 0.
  EXPECT_EQ(keysOf("ColorPatch"),
            (std::vector<std::string>{"ColorCount", "ColorList0", "ColorName0", "ColorList1", "ColorName1", "ViewStyle"}));
  // The history budget is ours, written last.
  EXPECT_EQ(keysOf("SystemSetting"),
            (std::vector<std::string>{"MaxHistoryStep", "MaxOpenFileCount", "CheckBoardFirstColor",
                                      "CheckBoardSecondColor", "CheckBoardGridType", "CheckBoardGridSize",
                                      "CheckBoradSize", "MarchingAntStartPos", "MarchingAntColorOne",
                                      "MarchingAntColorTwo", "CheckBmp32or16Alpha", "IgnoreExif", "UseUpperCase",
                                      "ShowPromptSaveNotSupported", "ShowPromptChangeToGrayMode", "Ignore24Alpha",
                                      "RGBWorkingSpace", "HistoryMemoryMB"}));
  EXPECT_EQ(keysOf("SystemOutLook"), (std::vector<std::string>{"LastSelectedTool", "LastSelectedTabOne", "LastSelectedTabTwo"}));
  // Recent files are numbered from 1, unlike the swatches, so a single file is FileName1.
  EXPECT_EQ(keysOf("HistoryDocument"), (std::vector<std::string>{"MaxHistoryListCount", "FileCount", "FileName1"}));
  EXPECT_EQ(keysOf("HistGram"), (std::vector<std::string>{"ShowStatistics", "HistViewMode", "UseOriginalColor"}));
}

TEST_F(AppSettingsTest, DamagedValuesTakeTheirDefaults) {
  // Each line is damaged in its own way or tests what is still tolerated: numbers out of range,
  // words, a number for a boolean, spaces around a value, huge counts, gradient lists of unequal
  // length and a missing last newline.
  WriteFile(
      "[SystemSetting]\n"
      "MaxHistoryStep=100000\n"
      "MaxOpenFileCount=abc\n"
      "CheckBoradSize=-8\n"
      "CheckBoardGridType=5\n"
      "IgnoreExif=1\n"
      "UseUpperCase=maybe\n"
      "[ToolbarSetting]\n"
      "RectCombineMode=70000\n"
      "GradientBlendMode=2\n"
      "FixedRectWidth= 12 \n"
      "[ColorPatch]\n"
      "ColorCount=2147483647\n"
      "[HistoryDocument]\n"
      "FileCount=99999999\n"
      "[GradientEditor]\n"
      "StrColor=-16777216,-1,5\n"
      "StrPosition=0,1\n"
      "[SystemColor]\n"
      "SystemForeColor=1677");  // the last line is cut off
  LoadSettings();
  EXPECT_EQ(MaxHistoryStep, 20);
  EXPECT_EQ(MaxOpenFileCount, 8);
  EXPECT_EQ(CheckBoardSize, 8);
  // 5 is refused although the round trip test stores 7, so this setting is checked against a list
  // of allowed values and not just a range.
  EXPECT_EQ(CheckBoardGridType, 2);
  EXPECT_TRUE(IgnoreExif) << "numbers count as truth values";
  EXPECT_FALSE(UseUpperCase);
  EXPECT_EQ(RectCombineMode, 0);
  EXPECT_EQ(GradientBlendMode, 0) << "a separator row is no blend mode";
  // Spaces around a number do not make it invalid: " 12 " reads as 12.
  EXPECT_EQ(FixedRectWidth, 12);
  // A count of 2147483647 is refused before the lists are sized by it, and the default table is
  // used instead.
  EXPECT_EQ(SwatchCount, int32_t(ColorTables::DefaultSwatchColors.size()));
  EXPECT_TRUE(RecentFiles.empty());
  // Three colours against two positions do not match, so the two default stops are taken.
  EXPECT_EQ(GradientColors.size(), 2u);
  // The cut-off text is still a number in range, so it is kept; a shortened value that parses
  // cannot be told from a real one.
  EXPECT_EQ(SystemForeColor, 1677);
}

TEST_F(AppSettingsTest, SwatchNamesDefaultAndGradientStops) {
  // The second and third swatches have no name, and the third has a negative colour; the count of
  // 3 must hold all the same.
  WriteFile(
      "[ColorPatch]\nColorCount=3\nColorList0=255\nColorName0=红\nColorList1=65280\nColorList2=-5\n"
      "[GradientEditor]\nStrColor=-16777216,-65536,-1\nStrPosition=0,0.25,1\n");
  LoadSettings();
  ASSERT_EQ(SwatchCount, 3);
  // A missing name is filled with a stock word, and the colour stored beside it is kept.
  EXPECT_EQ(SwatchNames[1], "颜色");
  EXPECT_EQ(SwatchColors[1], 65280);
  EXPECT_EQ(SwatchColors[2], 0) << "a colour out of range reads as black";
  EXPECT_EQ(GradientColors, (std::vector<int32_t>{-16777216, -65536, -1}));
  EXPECT_EQ(GradientPositions, (std::vector<float>{0.0f, 0.25f, 1.0f}));
}

// A settings file of a few bytes that asks for the most swatches: they load as the
// defaults, and saving writes each one under its own keys, keeping the file's others.
// Every key is found through the store's index (a scan of the file for each of them
// took seconds).
TEST_F(AppSettingsTest, TheMostSwatchesLoadAndSaveWholeFromAFewBytes) {
  std::ifstream in(std::string(TL_FIXTURES_DIR) + "/settings/settings-colorcount65536.ini", std::ios::binary);
  // The fixture is copied into the test's own settings file, so the save below does not change the
  // fixture.
  WriteFile(std::string(std::istreambuf_iterator<char>(in), {}));
  LoadSettings();
  // These two stop the test on failure because the lines below index as far as 65535.
  ASSERT_EQ(SwatchCount, 65536);
  ASSERT_EQ(SwatchColors.size(), 65536u);
  EXPECT_EQ(SwatchNames[65535], "颜色");
  // One colour inside the list and the very last name are changed, so a list cut short on saving
  // or loading would be noticed.
  SwatchColors[40000] = 0x123456;
  SwatchNames[65535] = "最后";
  SaveSettings();
  SS::Reload();
  // Section and key are asked for in a different case than written and must still be found. The
  // colour is stored in decimal: 0x123456 is 1193046.
  EXPECT_EQ(SS::GetSetting("colorpatch", "COLORLIST40000"), std::to_string(0x123456));
  EXPECT_EQ(SS::GetSetting("ColorPatch", "ColorName65535"), "最后");
  // One ColorCount plus a colour and a name for each swatch: 1 + 2 x 65536 = 131073. ViewStyle
  // adds one if it is there; the "-" is the answer for a missing key.
  EXPECT_EQ(SS::GetAllSettings("ColorPatch").size(), 1u + 2u * 65536u + (SS::GetSetting("ColorPatch", "ViewStyle", "-") != "-"));
  // This key comes with the fixture, and saving must leave it in place.
  EXPECT_EQ(SS::GetSetting("GradientEditor", "GradientNumber"), "1000000");
  // Emptied so that the colours checked below can only come from the load.
  SwatchColors.clear();
  LoadSettings();
  EXPECT_EQ(SwatchColors[40000], 0x123456);
  EXPECT_EQ(SwatchNames[65535], "最后");
}

}  // namespace
