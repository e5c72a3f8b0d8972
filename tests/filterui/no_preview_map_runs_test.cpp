// The dice portrait, variable blur and displacement rows of the dialog without preview
// on the real operations: each run passes the dialog's values as the operation takes
// them, and the map filters' OK loads the picked picture and leaves one step of its own.
#include <gtest/gtest.h>

#include <QDir>
#include <QImage>
#include <QTemporaryDir>

#include "adjust/ui/stub_adjust_dialog.h"
#include "controls/text_box.h"
#include "dialogs/common_dialog.h"
#include "filterui/filter_state.h"
#include "filterui/frm_no_preview_filter.h"
#include "image/pixel_format.h"
#include "platform/settings_store.h"
#include "settings/app_settings.h"
#include "view/canvas_fixture.h"
#include "filters/blur_distort/dice_and_map_filters.h"

namespace {

namespace SS = platform::SettingsStore;
using filterui::NoPreviewEntry;
using filterui::NoPreviewInputs;

const NoPreviewEntry& EntryOf(const char* key) {
  const NoPreviewEntry* e = filterui::FindNoPreviewFilter(filterui::NoPreviewCatalogue(), key);
  EXPECT_NE(e, nullptr) << key;
  return *e;
}

CImagePtr Picture(int32_t w, int32_t h, int32_t bits) {
  CImagePtr img = CImage::New();
  EXPECT_TRUE(img->CreateNewImage(w, h, bits, 0));
  for (int64_t i = 0; i < int64_t(img->Stride()) * h; ++i) img->Pointer()[i] = uint8_t(i * 37 + i / 5);
  return img;
}

std::vector<uint8_t> Bytes(const CImage& img) {
  return std::vector<uint8_t>(img.Pointer(), img.Pointer() + int64_t(img.Stride()) * img.Height());
}

TEST(NoPreviewMapRuns, EachRowPassesTheDialogsValues) {
  NoPreviewInputs in;
  in.Horization = 40, in.Vertical = 70, in.Stretch = false, in.Repeat = true;
  in.GridSize = 2, in.ShowGrid = true, in.ForeColor = 0x00203040, in.BackColor = 0x00E0D0C0;
  for (int32_t bits : {8, 24, 32}) {
    SCOPED_TRACE(bits);
    CImagePtr viaRow = Picture(45, 38, bits), direct = Picture(45, 38, bits);
    const NoPreviewEntry& dice = EntryOf("DicePortrait");
    ASSERT_NE(dice.Run, nullptr);
    EXPECT_FALSE(dice.Run(*viaRow, in));
    DicePortrait(*direct, 0x00203040, 0x00E0D0C0, 2, true);
    EXPECT_EQ(Bytes(*viaRow), Bytes(*direct));

    CImagePtr map = Picture(7, 5, 24), same = map->CloneImage();
    const NoPreviewEntry& displace = EntryOf("DisPlace");
    ASSERT_NE(displace.MapRun, nullptr);
    EXPECT_TRUE(displace.MapRun(*viaRow, *map, in));
    Displace(*direct, *same, 40, 70, false, true);
    EXPECT_EQ(Bytes(*viaRow), Bytes(*direct));

    const NoPreviewEntry& blur = EntryOf("VariableBlur");
    ASSERT_NE(blur.MapRun, nullptr);
    EXPECT_TRUE(blur.MapRun(*viaRow, *map, in));
    VariableBlur(*direct, *same, 40, 70, false);
    EXPECT_EQ(Bytes(*viaRow), Bytes(*direct));
    EXPECT_NE(Bytes(*viaRow), Bytes(*Picture(45, 38, bits)));
  }
}

class Answer : public CommonDialog::FileDialogProvider {
 public:
  std::string ShowFileDialog(QWidget*, const std::string&, const std::string&, std::string&, int32_t&,
                             const std::string&, bool, FrmPreview*) override {
    return File + std::string(2, '\0');
  }
  std::string File;
};

class MapDialogTest : public test::CanvasTest {
 public:
  void SetUp() override {
    CanvasTest::SetUp();
    for (const char* section : {"Displace", "VariableBlur", "DicePortrait"}) SS::DeleteSection(section);
    canvas->SetHost(&host);
    CommonDialog::SetFileDialogProvider(&files);
  }
  void TearDown() override {
    dlg.reset();
    CommonDialog::SetFileDialogProvider(nullptr);
    canvas->SetHost(nullptr);
    CanvasTest::TearDown();
  }
  void Open(const char* key) {
    dlg.reset();
    FilterState::CurrentFilterKey = key;
    dlg = std::make_unique<FrmNoPreviewFilter>(*canvas);
    dlg->UseTiming(std::make_unique<test::FakeTicks>(20), clock);
    ASSERT_TRUE(dlg->Load());
    dlg->show();
  }
  int32_t Steps() const { return canvas->History().HistoryTop(); }

  test::RecordingHost host;
  Answer files;
  test::FakeClock clock;
  std::unique_ptr<FrmNoPreviewFilter> dlg;
};

// OK on a picked picture: the document gains the operation's own step with the values
// of the boxes and options, on the picture as loaded (made 24-bit for the displacement);
// the values and the file are stored, the repeat learns the caption, and undo restores.
TEST_F(MapDialogTest, OkRunsTheMapFilterOnThePickedPicture) {
  QTemporaryDir dir;
  const QString path = QDir(dir.path()).filePath(QStringLiteral("map.png"));
  QImage picture(9, 6, QImage::Format_RGB32);
  for (int y = 0; y < 6; ++y)
    for (int x = 0; x < 9; ++x) picture.setPixel(x, y, qRgb(x * 28, 255 - y * 40, (x * y * 13) % 256));
  ASSERT_TRUE(picture.save(path, "PNG"));
  files.File = path.toStdString();
  for (const char* key : {"DisPlace", "VariableBlur"}) {
    SCOPED_TRACE(key);
    const bool displace = std::string(key) == "DisPlace";
    Load(31, 23, 24);
    const std::vector<uint8_t> before = Bytes(*canvas->Cimg);
    const int32_t steps = Steps();
    Open(key);
    dlg->findChild<controls::TextBox*>(QStringLiteral("TxtHorization"))->SetText("60");
    dlg->findChild<controls::TextBox*>(QStringLiteral("TxtVertical"))->SetText("25");
    dlg->Controls().OptStretch[1]->setChecked(true);  // "拼贴"
    dlg->Controls().OptRepeat[0]->setChecked(true);   // "折回": wrap round
    dlg->Controls().CmdOk->click();
    EXPECT_FALSE(dlg->isVisible());

    CImagePtr expected = CImage::New();
    ASSERT_TRUE(expected->CreateNewImage(31, 23, 24, 0));
    std::copy(before.begin(), before.end(), expected->Pointer());
    CImagePtr map = CImage::New();
    ASSERT_TRUE(map->LoadPictureFromFile(files.File));
    if (displace) {
      map->ChangeToRGB24Mode(0xFFFFFF, false);
      Displace(*expected, *map, 60, 25, false, false);
    } else {
      VariableBlur(*expected, *map, 60, 25, false);
    }
    EXPECT_EQ(Bytes(*canvas->Cimg), Bytes(*expected));
    EXPECT_NE(Bytes(*canvas->Cimg), before);
    EXPECT_EQ(Steps(), steps + 1);  // the operation's own, nothing before it
    const std::string section = displace ? "Displace" : "VariableBlur";
    EXPECT_EQ(SS::GetSetting(section, displace ? "Horization" : "RadiusX", ""), "60");
    EXPECT_EQ(SS::GetSetting(section, "Stretch", ""), "False");
    EXPECT_EQ(SS::GetSetting(section, "FileName", ""), files.File);
    EXPECT_EQ(FilterState::LastFilterName, displace ? "置换" : "变径模糊");
    canvas->Undo();
    EXPECT_EQ(Bytes(*canvas->Cimg), before);
  }
}

// The dice run at load with the tool box's colours and the stored size; OK keeps it as
// one step and leaves the repeat's caption alone.
TEST_F(MapDialogTest, TheDiceShowAtLoadAndOkKeepsThem) {
  Load(40, 24, 32);
  const std::vector<uint8_t> before = Bytes(*canvas->Cimg);
  AppSettings::SystemForeColor = 0x00102030;
  AppSettings::SystemBackColor = 0x00F0E0D0;
  SS::SaveSetting("DicePortrait", "GridSize", "0");
  FilterState::LastFilterName = "before";
  Open("DicePortrait");
  CImagePtr expected = CImage::New();
  ASSERT_TRUE(expected->CreateNewImage(40, 24, 32, 0));
  std::copy(before.begin(), before.end(), expected->Pointer());
  DicePortrait(*expected, 0x00102030, 0x00F0E0D0, 0, true);
  EXPECT_EQ(Bytes(*canvas->Cimg), Bytes(*expected));
  dlg->Controls().CmdOk->click();
  EXPECT_EQ(Bytes(*canvas->Cimg), Bytes(*expected));
  EXPECT_EQ(Steps(), 1);
  EXPECT_EQ(FilterState::LastFilterName, "before");
  canvas->Undo();
  EXPECT_EQ(Bytes(*canvas->Cimg), before);
}

}  // namespace
