/*
 * Checks the built-in colour tables of ColorTables: their lengths, names, order and selected
 * values. The StartUp functions fill global vectors once, before the first test, and the tests
 * then read those shared vectors directly or through ColourSetMenu. Each set is a pair of parallel
 * vectors, so index i in the names belongs to index i in the colours. Colours are written with
 * blue in the high byte and red in the low byte, so 0x0000FF is red, while HexColorName prints
 * them in the usual red, green, blue order. COLORREF values can be negative here, and -1 marks a
 * palette cell that has no colour.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "color/colour_sets.h"
#include "color/standard_palettes.h"
#include "color/start_up_tables.h"
#include "color/system_colors.h"

namespace {

using namespace ColorTables;

// The fixture has no per-test data. What the tests share is the set of global tables, so a test
// that altered one would affect the tests that run after it.
class ColorTablesSets : public ::testing::Test {
 protected:
  // GoogleTest calls this once for the whole suite, not before each test. Filtering to a single
  // test still runs it, so no test depends on another one having filled the tables.
  static void SetUpTestSuite() {
    StartUp::InitNamedColors();
    StartUp::InitSystemColors();
    StartUp::InitSwatches();
    StartUp::InitWebSafePalette();
    StartUp::InitWebHuePalette();
    StartUp::InitWebSpectrumPalette();
    StartUp::InitMacSystemPalette();
    StartUp::InitWindowsSystemPalette();
    StartUp::InitPhotoFilterPresets();
  }
  // Drops repeats and sorts. The size of the result equals the size of the vector only if no
  // colour occurs twice, and comparing two results ignores the order of the palettes.
  static std::set<COLORREF> Distinct(const std::vector<COLORREF>& v) { return {v.begin(), v.end()}; }
  // Gives the first exact match, or names.size() if the name is absent, because std::find then
  // returns end(). A result equal to the list length therefore means "not found" and must not be
  // used as a subscript.
  static int IndexOf(const std::vector<std::string>& names, const std::string& name) {
    return int(std::find(names.begin(), names.end(), name) - names.begin());
  }
};

// Walks the menu by position, so the order of the sets is checked as well as their contents.
// Inserting or moving a set means changing both arrays below at the same index.
TEST_F(ColorTablesSets, EverySetIsFilledToItsLengthWithNamedEntries) {
  // Entry i goes with captions[i] and ColourSetMenu[i]: the first set has 122 colours, the fifth
  // 341, the last 25.
  const size_t lengths[9] = {122, 140, 216, 216, 341, 256, 256, 20, 25};
  const char* captions[9] = {"PS默认色板", "GDI+内部颜色", "网络安全色", "Web色相", "Web色谱",
                             "Mac系统色板", "Windows系统色板", "照片滤镜颜色", "系统内部颜色"};
  for (int i = 0; i < 9; ++i) {
    const ColourSet& set = ColourSetMenu[i];
    // Compares the text of the captions. EXPECT_EQ on two char pointers would compare addresses
    // instead.
    EXPECT_STREQ(set.Caption, captions[i]);
    // These checks don't stop the loop, so one run reports each set that differs. The caption in
    // the message tells which set it was.
    EXPECT_EQ(set.Colors->size(), lengths[i]) << captions[i];
    // Names and colours must have equal lengths, because an index found in one vector is used to
    // read the other.
    EXPECT_EQ(set.Names->size(), lengths[i]) << captions[i];
    for (const std::string& name : *set.Names) EXPECT_FALSE(name.empty()) << captions[i];
  }
  // Building again gives the same set, not a longer one.
  StartUp::InitSwatches();
  // InitSwatches has now run twice, once in the suite set-up and once here. If it appended without
  // emptying the vectors first, the size would be 244.
  EXPECT_EQ(DefaultSwatchColors.size(), 122u);
}

// Two swatches may have the same colour under different names. Removing duplicates by colour value
// would lose one of each pair and shift the entries after it, which the first and last index
// checks would also catch.
TEST_F(ColorTablesSets, DefaultSwatchesKeepEqualColoursApart) {
  EXPECT_EQ(DefaultSwatchNames[0], "RGB红");
  EXPECT_EQ(DefaultSwatchColors[0], 0x0000FF);
  EXPECT_EQ(DefaultSwatchNames[121], "深黑暖褐");
  // 121 is the last index of 122 entries. The value reads as red 0x60, green 0x39, blue 0x13, a
  // dark brown.
  EXPECT_EQ(DefaultSwatchColors[121], 0x133960);
  // Each row gives two names and the one colour both must have. For example 0x241CED is red 0xED,
  // green 0x1C, blue 0x24.
  const struct { const char* a; const char* b; COLORREF color; } twins[] = {
      {"CMYK红", "纯红", 0x241CED},   {"CMYK黄", "纯黄", 0x00F2FF},     {"CMYK绿", "纯绿", 0x51A600},
      {"CMYK青", "纯青", 0xEFAE00},   {"CMYK蓝", "纯蓝紫", 0x92312E},   {"CMYK洋红", "纯洋红", 0x8C00EC}};
  for (const auto& t : twins) {
    // The lookup is by name, so the test doesn't fix where the pairs stand in the list, only that
    // both names exist.
    const int a = IndexOf(DefaultSwatchNames, t.a), b = IndexOf(DefaultSwatchNames, t.b);
    // ASSERT rather than EXPECT: a missing name gives 122, one past the end, and the test must
    // stop before that value is used as a subscript below.
    ASSERT_LT(a, 122) << t.a;
    ASSERT_LT(b, 122) << t.b;
    // Different indices show that the pair is two entries, not one entry found twice.
    EXPECT_NE(a, b);
    EXPECT_EQ(DefaultSwatchColors[size_t(a)], t.color) << t.a;
    EXPECT_EQ(DefaultSwatchColors[size_t(b)], t.color) << t.b;
  }
}

// Most of the values checked here match the CSS keyword colours, but some names carry other values
// or spellings. These exceptions are part of the expected table, so regenerating it from a
// standard keyword list would break the test.
TEST_F(ColorTablesSets, NamedColoursFollowTheKeywordsWithTheirExceptions) {
  EXPECT_EQ(NamedColorNames[0], "alice blue");
  // The CSS colour aliceblue is #F0F8FF. With red in the low byte it is stored as 0xFFF8F0.
  EXPECT_EQ(NamedColorData[0], 0xFFF8F0);
  // CSS gives darkgray the value #A9A9A9. Here "dark grey" is the darker 0x454545, and 0xA9A9A9 is
  // found under "lightish grey" two lines down.
  EXPECT_EQ(NamedColorData[size_t(IndexOf(NamedColorNames, "dark grey"))], 0x454545);
  EXPECT_EQ(NamedColorData[size_t(IndexOf(NamedColorNames, "light goldenrod"))], 0xD2FAFA);
  EXPECT_EQ(NamedColorData[size_t(IndexOf(NamedColorNames, "lightish grey"))], 0xA9A9A9);
  // Two names for one colour stay as separate entries at their own positions, 44 and 79.
  EXPECT_EQ(NamedColorData[44], NamedColorData[79]);  // fuchsia and magenta
  EXPECT_EQ(NamedColorNames[44], "fuchsia");
  // The GDI+ set is expected to have 140 entries, indices 0 to 139, so 140 is the not-found result
  // of IndexOf: "aqua" is not in the list.
  EXPECT_EQ(IndexOf(NamedColorNames, "aqua"), 140);
  // This name has no space, unlike "alice blue". IndexOf compares whole strings, so a change of
  // spacing would make a lookup miss.
  EXPECT_EQ(NamedColorNames[96], "oldlace");
  EXPECT_EQ(NamedColorNames[139], "yellow");
}

// Spot checks at the start, middle and end of each list, which catch an entry added or dropped
// between them because later names would shift.
TEST_F(ColorTablesSets, PhotoFilterAndSystemColours) {
  EXPECT_EQ(PhotoFilterColorNames[0], "加温滤镜 (85)");
  // Red 0xEC, green 0x8A, blue 0x00: an orange, as fits a warming filter.
  EXPECT_EQ(PhotoFilterColorData[0], 0x008AEC);
  EXPECT_EQ(PhotoFilterColorNames[15], "深红");
  EXPECT_EQ(PhotoFilterColorData[15], 0x0000FF);
  EXPECT_EQ(PhotoFilterColorNames[19], "水下");
  EXPECT_EQ(SystemColorNames[0], "滚动条");
  EXPECT_EQ(SystemColorNames[15], "按钮表面");
  EXPECT_EQ(SystemColorNames[24], "工具提示");
  // The table must follow the numbering of SysColor, so that position i in the set is the same
  // colour as system index i.
  for (int32_t i = 0; i < kSystemColorCount; ++i) EXPECT_EQ(SystemColorData[size_t(i)], SysColor(i));
  // The loop above only shows that the table and SysColor agree with each other. This line fixes
  // one actual value, white.
  EXPECT_EQ(SysColor(SysColorIndex::Window), 0xFFFFFF);
  // One past the last index, 24. Out-of-range indices on either side give 0, which is also the
  // value of black, so a caller can't recognise a bad index from the result.
  EXPECT_EQ(SysColor(25), 0);
  EXPECT_EQ(SysColor(-1), 0);
}

// The name reverses the byte order of the stored value: low byte first, then the middle one, then
// the high one. It is written as "#" and six upper-case digits.
TEST_F(ColorTablesSets, HexNamesReadAsRedGreenBlue) {
  EXPECT_EQ(HexColorName(0xFFFFFF), "#FFFFFF");
  EXPECT_EQ(HexColorName(0x0000FF), "#FF0000");  // stored red
  EXPECT_EQ(HexColorName(0xFF0000), "#0000FF");  // stored blue
  // Three different bytes show the full swap: 0x56 is red, 0x34 green and 0x12 blue, giving
  // "#563412". The pure colours above would not reveal a mistake in the green byte.
  EXPECT_EQ(HexColorName(0x123456), "#563412");
  // Zero bytes keep their leading zeros, so the length of the name stays at seven characters.
  EXPECT_EQ(HexColorName(0), "#000000");
  // All bits of -1 are set, and only the low 24 count in the name, so it reads as white. The
  // spectrum palette relies on this for its empty cells.
  EXPECT_EQ(HexColorName(-1), "#FFFFFF");
}

// Both palettes are the 6 x 6 x 6 cube of web-safe colours in different orders: one is checked by
// position, the other by its contents and its two ends.
TEST_F(ColorTablesSets, WebSafeAndWebHueHoldTheSameColours) {
  // The samples fit index = 36 * r + 6 * g + b, where each step counts down from 0xFF by 0x33.
  // Index 1 lowers blue to 0xCC, index 5 brings it to 0. Index 35 is 6 * 5 + 5, so green and blue
  // are 0 and red remains; 210 is 36 * 5 + 6 * 5, so only blue remains.
  const struct { int i; COLORREF c; } safe[] = {{0, 0xFFFFFF}, {1, 0xCCFFFF}, {5, 0x00FFFF},
                                                {35, 0x0000FF}, {210, 0xFF0000}, {215, 0}};
  for (const auto& s : safe) EXPECT_EQ(WebSafePaletteData[size_t(s.i)], s.c) << s.i;
  // 216 different colours in 216 entries means that none is repeated.
  EXPECT_EQ(Distinct(WebSafePaletteData).size(), 216u);
  // Sets are compared, so order is ignored. As both palettes have 216 entries, equality makes the
  // hue palette a reordering of the web-safe one, with nothing missing or doubled.
  EXPECT_EQ(Distinct(WebHuePaletteData), Distinct(WebSafePaletteData));
  // The hue order starts at a dark red, 0x33 in the red byte, and ends at white, whereas the
  // web-safe order starts at white and ends at black.
  EXPECT_EQ(WebHuePaletteData[0], 0x000033);
  EXPECT_EQ(WebHuePaletteData[215], 0xFFFFFF);
  // The names must be derived from the colours at the same index, so reordering one vector without
  // the other fails here.
  for (size_t i = 0; i < 216; ++i) EXPECT_EQ(WebHuePaletteNames[i], HexColorName(WebHuePaletteData[i]));
}

// Some of the 341 cells are empty. They keep -1 as their colour but still need a name, and that
// name is the one for white.
TEST_F(ColorTablesSets, WebSpectrumGapsAreNamedWhite) {
  std::vector<int> gaps;
  std::set<COLORREF> colours;
  for (int i = 0; i < 341; ++i) {
    // -1 is not the same value as a real white, 0xFFFFFF, so the stored colour tells an empty cell
    // from a white one. Empty cells are kept out of the set so that they don't count as a colour.
    if (WebSpectrumPaletteData[size_t(i)] == -1) gaps.push_back(i);
    else colours.insert(WebSpectrumPaletteData[size_t(i)]);
  }
  // Both ends of each range below are included: 10 + 10 + 3 + 3 = 26 empty cells, which leaves 315
  // with a colour.
  std::vector<int> expected;
  // Only the first element spells out std::pair. It fixes the element type of the list, and the
  // other braces are converted to it.
  for (auto [a, b] : {std::pair{245, 254}, {261, 270}, {279, 281}, {295, 297}})
    for (int i = a; i <= b; ++i) expected.push_back(i);
  // Both vectors are in ascending order, so this equality finds a missing gap as well as an extra
  // one.
  EXPECT_EQ(gaps, expected);
  // 315 coloured cells but 184 different colours, so repeats are expected here, unlike in the
  // web-safe palette.
  EXPECT_EQ(colours.size(), 184u);
  // Each real colour must also be a web-safe one. The message prints the stored value in hex, so
  // its first digits are blue.
  for (COLORREF c : colours) EXPECT_TRUE(Distinct(WebSafePaletteData).count(c)) << std::hex << c;
  // Index 245 is the first empty cell: HexColorName turns its -1 into the name of white.
  EXPECT_EQ(WebSpectrumPaletteNames[245], "#FFFFFF");
  // Index 293 lies outside the gaps and has the same name, so the name alone can't show whether a
  // cell is empty.
  EXPECT_EQ(WebSpectrumPaletteNames[293], "#FFFFFF");
  // Black is stored as 0 and is a real colour, so 0 must not be taken as the mark of an empty
  // cell.
  EXPECT_EQ(WebSpectrumPaletteData[288], 0);
}

// Both palettes have 256 different entries, but are laid out differently: the Mac one is checked
// at the points where its runs of colours meet, the Windows one against a grid of levels.
TEST_F(ColorTablesSets, MacAndWindowsPalettes) {
  EXPECT_EQ(MacSystemPaletteData[0], 0xFFFFFF);
  // In the 36, 6, 1 order of the web-safe palette, 214 is red 0, green 0 and blue 0x33. Black
  // would follow at 215, but here it is at the very end, index 255.
  EXPECT_EQ(MacSystemPaletteData[214], 0x330000);
  // A run of single-channel shades outside the web-safe steps begins here with red 0xEE. Index 234
  // is the dark green 0x11, and 245 is a light grey.
  EXPECT_EQ(MacSystemPaletteData[215], 0x0000EE);
  EXPECT_EQ(MacSystemPaletteData[234], 0x001100);
  EXPECT_EQ(MacSystemPaletteData[245], 0xEEEEEE);
  EXPECT_EQ(MacSystemPaletteData[255], 0);
  EXPECT_EQ(MacSystemPaletteNames[215], "#EE0000");
  // No repeats at all, so black at 255 is the only black in the palette.
  EXPECT_EQ(Distinct(MacSystemPaletteData).size(), 256u);

  // Indices 7 and 248 sit in the blocks outside the loop below, 0 to 9 and 246 to 255. They are
  // the light and the dark grey.
  EXPECT_EQ(WindowsSystemPaletteData[7], 0xC0C0C0);
  EXPECT_EQ(WindowsSystemPaletteData[248], 0x808080);
  EXPECT_EQ(Distinct(WindowsSystemPaletteData).size(), 256u);
  // Between the static colours, everything but 212-217 lies on the level grid.
  const std::set<int> reds{0x00, 0x2A, 0x55, 0x7F, 0xAA, 0xD4, 0xFF};
  // Seven red, nine green and four blue levels give 252 possible colours, and the loop looks at
  // 236 entries.
  const std::set<int> greens{0x00, 0x1F, 0x3F, 0x5F, 0x7F, 0x9F, 0xBF, 0xDF, 0xFF};
  // Blue has the fewest levels, four, spaced by 0x55.
  const std::set<int> blues{0x00, 0x55, 0xAA, 0xFF};
  std::vector<int> offGrid;
  // Covers 10 to 245 only, because the static colours at both ends need not lie on the grid.
  for (int i = 10; i <= 245; ++i) {
    // The channels are taken from the low byte up: red, then green, then blue. One channel off its
    // levels is enough to list the index.
    const COLORREF c = WindowsSystemPaletteData[size_t(i)];
    if (!reds.count(c & 0xFF) || !greens.count((c >> 8) & 0xFF) || !blues.count((c >> 16) & 0xFF))
      offGrid.push_back(i);
  }
  // The exact list is compared, so the test fails if another entry leaves the grid and also if one
  // of these six is moved onto it.
  EXPECT_EQ(offGrid, (std::vector<int>{212, 213, 214, 215, 216, 217}));
  // Seven characters are "#" and six digits. A name that lost its leading zeros, such as one for
  // black, would be shorter.
  for (const auto* names : {&MacSystemPaletteNames, &WindowsSystemPaletteNames, &WebSafePaletteNames})
    for (const std::string& n : *names) EXPECT_EQ(n.size(), 7u) << n;
}

}  // namespace
