/*
 * Drives the image size, fill, rotate, trim and bitmap pages through their controls and checks
 * what reaches the document, the undo history and the stored settings. The suite names are aliases
 * of one fixture, so they share its canvas, dialog pointer, settings and scripted services. A test
 * usually loads a document, stores any settings before opening the page that reads them, works the
 * controls, then presses OK or Cancel. Where pixels are compared, the expected picture often comes
 * from calling the image's own method directly. That picture, or the clone it is made from, must
 * be taken before OK changes the document.
 */
#include <filesystem>
#include <fstream>

#include <QComboBox>

#include "dialogs/common_dialog.h"
#include "multi_use_fixture.h"
#include "settings/app_settings.h"
#include "support/test_environment.h"

namespace test {
namespace {

using ImageSizePage = MultiUseTest;
using FillPage = MultiUseTest;
using GeometryPages = MultiUseTest;

// ---- image size ----

TEST_F(ImageSizePage, PercentLockAndQuickSizes) {
  Load(800, 600, 24);
  Open("ImageSize");
  // 800 x 600 pixels of 3 bytes are 1,440,000 bytes; divided by 1,048,576 that is 1.37.
  EXPECT_EQ(ui().LblSizeCaption->text().toStdString(), "图像大小:1.37MB");
  TypeInto(ui().TxtWidth, "400");
  EXPECT_EQ(ui().TxtHeight->Text(), "300");
  TypeInto(ui().TxtWidth, "401");
  // The locked height is rounded, not cut: 401 * 600 / 800 = 300.75 gives 301.
  EXPECT_EQ(ui().TxtHeight->Text(), "301");
  EXPECT_EQ(dlg->TargetHeight(), 301);
  EXPECT_EQ(ui().CmbQuick->ListIndex(), 12);

  // Choosing percent for one side takes the other along and starts both again at 100, so the 401
  // typed before is dropped and the target is the source width.
  ui().CmbWidthUnits->SetListIndex(1);
  EXPECT_EQ(ui().CmbHeightUnits->ListIndex(), 1);
  EXPECT_EQ(ui().TxtWidth->Text(), "100");
  EXPECT_EQ(ui().TxtHeight->Text(), "100");
  EXPECT_EQ(ui().TxtWidth->Max(), 750);
  EXPECT_EQ(ui().TxtHeight->Max(), 750);
  EXPECT_EQ(dlg->TargetWidth(), 800);
  TypeInto(ui().TxtHeight, "50");
  EXPECT_EQ(ui().TxtWidth->Text(), "50");
  EXPECT_EQ(dlg->TargetWidth(), 400);

  // Unlocking, a new width, then locking again: both boxes back at the source size.
  ui().ChkAspectRatio->click();
  // With the lock off the height keeps its 50 percent, 300 of 600. Locking again does not derive
  // one side from the other but resets both.
  TypeInto(ui().TxtWidth, "20");
  EXPECT_EQ(dlg->TargetHeight(), 300);
  ui().ChkAspectRatio->click();
  EXPECT_EQ(ui().TxtWidth->Text(), "100");
  EXPECT_EQ(std::make_pair(dlg->TargetWidth(), dlg->TargetHeight()), std::make_pair(800, 600));
}

// A side that would round to nothing is held at one pixel. Ten percent of 3 is 0.3, so the height
// needs that floor in percent units as well as in pixels.
TEST_F(ImageSizePage, SmallSidesNeverReachZero) {
  Load(5, 3, 24);
  Open("ImageSize");
  ui().CmbQuick->SetListIndex(0);  // 10%
  EXPECT_EQ(ui().TxtWidth->Text(), "1");
  EXPECT_EQ(dlg->TargetWidth(), 1);
  ui().CmbWidthUnits->SetListIndex(1);
  TypeInto(ui().TxtWidth, "10");
  EXPECT_EQ(std::make_pair(dlg->TargetWidth(), dlg->TargetHeight()), std::make_pair(1, 1));
  ui().CmbQuick->SetListIndex(12);  // "自定义" changes nothing
  EXPECT_EQ(ui().TxtWidth->Text(), "10");
}

TEST_F(ImageSizePage, ResolutionUnits) {
  struct Case {
    int32_t ppi, ppcmShown;
  };
  for (const Case c : {Case{72, 28}, Case{254, 99}}) {
    Load(10, 10, 24);
    canvas->Cimg->SetResolution(float(c.ppi));
    Open("ImageSize");
    ui().CmbResolution->SetListIndex(1);
    EXPECT_EQ(ui().TxtResolution->Text(), std::to_string(c.ppcmShown));
    // The target stays the document's own value as long as the box is not edited. Converting the
    // shown 28 back would give 71 instead of 72.
    EXPECT_EQ(dlg->TargetResolution(), c.ppi);
  }
  // A typed value does go through the conversion: 28 * 2.54 = 71.12, kept as 71.
  TypeInto(ui().TxtResolution, "28");
  EXPECT_EQ(dlg->TargetResolution(), 71);
}

TEST_F(ImageSizePage, OkResamplesOrRefusesTooLargeSizes) {
  Load(2000, 1000, 24);
  const std::vector<uint8_t> before = Bytes();
  // Cloned before the dialog touches anything, so that the same resampling can be run later on the
  // same source pixels.
  CImagePtr expected = canvas->Cimg->CloneImage();
  Open("ImageSize");
  // The quick list is where the focus is when a quick size is picked.
  dlg->activateWindow();
  QApplication::setActiveWindow(dlg.get());
  ui().CmbQuick->ListWindow()->setFocus();
  ui().CmbQuick->SetListIndex(10);  // 400%: 8000 pixels wide
  Ok();
  // A refused size must leave everything open to another try: one message, the dialog still up,
  // the pixels untouched and no form position stored.
  ASSERT_EQ(MessageBoxes().Shown.size(), 1u);
  EXPECT_EQ(MessageBoxes().Shown[0].Prompt, "无法创建该大小的图像，请重新修改尺寸.");
  EXPECT_TRUE(dlg->isVisible());
  EXPECT_FALSE(dlg->Ended());
  EXPECT_EQ(Bytes(), before);
  EXPECT_EQ(Setting("ImageSize", "FormLeft"), "<none>");

  // The percentage is of the source, not of the refused size: half of 2000 x 1000 is 1000 x 500.
  ui().CmbQuick->SetListIndex(2);  // 50%
  ui().CmbResample->SetListIndex(0);
  TypeInto(ui().TxtResolution, "300");
  const int32_t steps = Steps();
  Ok();
  EXPECT_TRUE(dlg->Ended());
  EXPECT_EQ(std::make_pair(canvas->Cimg->Width(), canvas->Cimg->Height()), std::make_pair(1000, 500));
  EXPECT_EQ(canvas->Cimg->Resolution(), 300.0f);
  EXPECT_EQ(Steps(), steps + 1);
  // The call made: half size by the nearest neighbour (code 5).
  ASSERT_TRUE(expected->Resample(1000, 500, 5));
  const CImage& img = *canvas->Cimg;
  // Whole rows are compared, padding included, so both images must have the same stride.
  EXPECT_TRUE(std::equal(img.Pointer(), img.Pointer() + int64_t(img.Stride()) * 500, expected->Pointer()));
  EXPECT_TRUE(ViewShowsDocument());
}

// ---- fill ----

TEST_F(FillPage, ContentsBlendAndOpacityReachTheFill) {
  // At full opacity the expected byte is the fill's own value. At 50 percent, black over white
  // leaves 127.5, which is cut to 127.
  struct Case {
    int32_t content;
    int32_t opacity;
    uint8_t expected;  // each channel over white
  };
  // The colours are greys, with equal channels, so checking one byte is enough and the order of
  // red and blue cannot matter.
  AppSettings::SystemForeColor = 0x000000;
  AppSettings::SystemBackColor = 0x404040;
  services.Answer = 0x202020;
  const Case cases[] = {{0, 100, 0}, {1, 100, 0x40}, {2, 100, 0x20}, {6, 50, 127}, {7, 100, 127}, {8, 100, 255}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.content);
    Load(4, 4, 24);
    // This reference is read again after OK, so the test relies on the fill changing the image in
    // place rather than putting a new one on the canvas.
    CImage& img = *canvas->Cimg;
    std::fill(img.Pointer(), img.Pointer() + img.Stride() * 4, uint8_t(255));
    Open("Fill", true);
    ui().CmbFillContent->SetListIndex(c.content);
    ui().TxtOpacity->SetText(std::to_string(c.opacity));
    Ok();
    EXPECT_EQ(img.Pointer()[0], c.expected);
    EXPECT_EQ(Setting("FillSetting", "FillContent"), std::to_string(c.content));
  }
  // The picker was asked once, with its caption, starting at the custom colour.
  ASSERT_EQ(services.Picks.size(), 1u);
  EXPECT_EQ(services.Picks[0], std::make_pair(COLORREF(0), std::string("拾色器")));
}

TEST_F(FillPage, CustomColourSurvivesCancelAndACancelledPicker) {
  Load(4, 4, 24);
  services.Answer = 0x123456;
  Open("Fill");
  ui().CmbFillContent->SetListIndex(2);
  Cancel();
  // Cancel gives up the fill but not the colour picked while the page was open.
  EXPECT_EQ(dlg->CustomColor(), COLORREF(0x123456));
  services.Answer.reset();
  Open("Fill", true);
  // Row 2 has to be left first, so that choosing it again is a change and calls the picker, which
  // now answers with no colour.
  ui().CmbFillContent->SetListIndex(0);
  ui().CmbFillContent->SetListIndex(2);
  EXPECT_EQ(dlg->CustomColor(), COLORREF(0x123456));
  Ok();
  // A COLORREF holds red in its low byte and blue in its third, while a pixel in memory starts
  // with blue.
  EXPECT_EQ(canvas->Cimg->Pointer()[0], 0x12);  // blue of 0x123456
  // A stored "颜色..." opens without the picker.
  Open("Fill");
  EXPECT_EQ(ui().CmbFillContent->ListIndex(), 2);
  // The two picks are the accepted one and the cancelled one; opening on the stored row added
  // none.
  EXPECT_EQ(services.Picks.size(), 2u);
}

// Stored choices that a grey document cannot use fall back when the page opens: the blend to row 0
// and the opacity box to unchecked. OK then stores the fallback, so the old opacity choice is
// overwritten.
TEST_F(FillPage, GreyImagesRefuseTheColourBlends) {
  Store("FillSetting", "BlendMode", "30");
  Store("FillSetting", "PreserveOpacity", "1");
  Load(4, 4, 8);
  Open("Fill");
  EXPECT_EQ(ui().CmbBlendMode->ListIndex(), 0);
  for (int32_t row : {7, 13, 28, 29, 30, 31}) EXPECT_FALSE(ui().CmbBlendMode->ItemInfo(row)->Enabled) << row;
  EXPECT_TRUE(ui().CmbBlendMode->ItemInfo(3)->Enabled);
  EXPECT_FALSE(ui().ChkPreserveOpacity->isEnabled());
  EXPECT_FALSE(ui().ChkPreserveOpacity->isChecked());
  Ok();
  EXPECT_EQ(Setting("FillSetting", "PreserveOpacity"), "0");

  Load(4, 4, 32);
  Open("Fill");
  EXPECT_EQ(ui().CmbBlendMode->ListIndex(), 0);
  EXPECT_TRUE(ui().ChkPreserveOpacity->isEnabled());
  // Written while the page is open. Cancel must not store the page's own row 0 over it, or the
  // next opening would not show 30.
  Store("FillSetting", "BlendMode", "30");
  Cancel();
  Open("Fill", true);
  EXPECT_EQ(ui().CmbBlendMode->ListIndex(), 30);
}

TEST_F(FillPage, OpacityLabelDragFromThePress) {
  Load(4, 4, 24);
  Open("Fill");
  QLabel* label = ui().LblOpacity;
  ui().TxtOpacity->SetText("95");
  Press(label, QPoint(10, 5));
  // Ten moves cover 30 pixels and add 2. The distance has to be taken from the press: a single
  // move is worth about a fifth of a step, and would come to nothing if converted by itself.
  for (int x = 13; x <= 40; x += 3) Drag(label, QPoint(x, 5));  // slow: 3 pixels a move
  EXPECT_EQ(ui().TxtOpacity->Text(), "97");
  // 190 pixels from the press would go well past the top, so the value stops at 100.
  Drag(label, QPoint(200, 5));
  EXPECT_EQ(ui().TxtOpacity->Text(), "100");
  Release(label, QPoint(200, 5));
  Drag(label, QPoint(0, 5));
  EXPECT_EQ(ui().TxtOpacity->Text(), "100");  // no button: no drag
}

// Answers a file dialog at once with the path set by the test, and keeps the filter and title it
// was given so that they can be checked.
class ScriptedFileDialog : public CommonDialog::FileDialogProvider {
 public:
  std::string ShowFileDialog(QWidget*, const std::string&, const std::string&, std::string& filter, int32_t&,
                             const std::string& title, bool, FrmPreview*) override {
    Filter = filter;
    Title = title;
    return Path;
  }
  std::string Path, Filter, Title;
};

TEST_F(FillPage, PatternFromAFileOrTheBuiltInOne) {
  Load(30, 30, 24);
  Open("Fill");
  ASSERT_TRUE(dlg->PatternImage() && dlg->PatternImage()->Pointer());
  EXPECT_EQ(dlg->PatternImage()->Width(), 27);
  ui().CmbFillContent->SetListIndex(4);
  EXPECT_TRUE(ui().ImagePattern->isEnabled());

  ScriptedFileDialog files;
  // The provider is a local object, so it must be unregistered before the test returns. The checks
  // up to that point are EXPECT rather than ASSERT, which would return early and skip the reset.
  CommonDialog::SetFileDialogProvider(&files);
  const std::string dir = TempDir();
  // A damaged file and one whose header claims a huge picture leave the pattern as it was.
  files.Path = dir + "/damaged.bmp";
  // The temporary stream closes at the end of this statement, so the file is complete before the
  // click that loads it.
  std::ofstream(files.Path, std::ios::binary) << "BM not really";
  // The picture acts on the button's release, so no press is needed to open the file dialog.
  Release(ui().ImagePattern, QPoint(3, 3));
  EXPECT_EQ(files.Title, "打开");
  EXPECT_NE(files.Filter.find("*.BMP"), std::string::npos);
  EXPECT_EQ(dlg->PatternImage()->Width(), 27);
  files.Path = dir + "/huge.bmp";
  {
    // A bare bitmap header: 14 bytes of file header and 40 of info header, with the pixel data
    // said to start at 54. Width is at 18, height at 22, planes at 26 and bits per pixel at 28. At
    // 200,000 a side and 3 bytes a pixel it claims 120,000,000,000 bytes, with none following.
    std::string head(54, '\0');
    head[0] = 'B', head[1] = 'M', head[10] = 54, head[14] = 40;
    const uint32_t side = 200000;
    std::memcpy(&head[18], &side, 4);
    std::memcpy(&head[22], &side, 4);
    head[26] = 1, head[28] = 24;
    std::ofstream(files.Path, std::ios::binary) << head;
  }
  Release(ui().ImagePattern, QPoint(3, 3));
  EXPECT_EQ(dlg->PatternImage()->Width(), 27);
  CommonDialog::SetFileDialogProvider(nullptr);

  // The built-in pattern tiles from the corner: pixel 27 repeats pixel 0.
  Ok();
  // The document is 30 wide and the pattern 27, so columns 27 to 29 show the start of a second
  // tile.
  const CImage& img = *canvas->Cimg;
  EXPECT_EQ(img.Pointer()[27 * 3], img.Pointer()[0]);
  EXPECT_EQ(img.Pointer()[27 * 3 + 1], img.Pointer()[1]);
  EXPECT_EQ(img.Pointer()[1], dlg->PatternImage()->Pointer()[1]);
}

// ---- rotate, trim, bitmap ----

TEST_F(GeometryPages, RotationDirectionsAndTheZeroTurn) {
  struct Case {
    int32_t angle, way;
    bool turned;
  };
  for (const Case c : {Case{90, 0, true}, Case{90, 1, true}, Case{0, 0, false}, Case{0, 1, false}}) {
    SCOPED_TRACE(std::to_string(c.angle) + (c.way ? " ccw" : " cw"));
    Load(3, 2, 24);
    CImagePtr expected = canvas->Cimg->CloneImage();
    // The image's own turns count counter-clockwise, so 90 degrees clockwise on the page is its
    // 270.
    if (c.way == 0) expected->Rotate270();
    else expected->Rotate90();
    const int32_t steps = Steps();
    Open("Rotate");
    ui().TxtAngle->SetText(std::to_string(c.angle));
    ui().OptRotation[size_t(c.way)]->setChecked(true);
    Ok();
    // A turn by zero must add no undo step, though its direction is still stored below.
    EXPECT_EQ(Steps(), steps + (c.turned ? 1 : 0));
    EXPECT_EQ(canvas->Cimg->Width(), c.turned ? 2 : 3);
    if (c.turned) {
      // The 3 x 2 picture has become 2 x 3, hence three rows.
      EXPECT_TRUE(std::equal(expected->Pointer(), expected->Pointer() + expected->Stride() * 3, canvas->Cimg->Pointer()));
    }
    EXPECT_EQ(Setting("RotatSetting", "Rotation"), std::to_string(c.way));
  }
  // The last case stored direction 1, which the page must now open with.
  Open("Rotate");
  EXPECT_TRUE(ui().OptRotation[1]->isChecked());
}

// Everything of an image that an undo or redo of a step must give back.
struct ImageState {
  int32_t width, height, stride, format;
  float resolution;
  std::vector<uint32_t> palette;
  std::vector<uint8_t> bytes;
  // Copies the pixels and palette instead of pointing at them, so a state stays valid while the
  // image is changed, undone and redone. The palette count is capped at 256 entries.
  explicit ImageState(const CImage& img)
      : width(img.Width()), height(img.Height()), stride(img.Stride()), format(img.PixelFormat()),
        resolution(img.Resolution()),
        palette(img.Palette().Entries, img.Palette().Entries + std::min<uint32_t>(img.Palette().Count, 256)),
        bytes(img.Pointer(), img.Pointer() + int64_t(img.Stride()) * img.Height()) {}
  bool operator==(const ImageState&) const = default;
};

TEST_F(GeometryPages, OkOfSizeAndTurnUndoesAndRedoesToTheExactImage) {
  struct Case {
    const char* key;
    int32_t angle, way;  // rotate: the angle typed and the direction
  };
  // Angle 0 marks the resize case. Angle 1 is run on a 1 x 1 picture, the smallest that can be
  // turned.
  const Case cases[] = {{"ImageSize", 0, 0}, {"Rotate", 30, 0}, {"Rotate", 90, 1}, {"Rotate", 1, 1}};
  for (const Case& c : cases) {
    for (const int32_t bits : {8, 24, 32, 108}) {  // 108: 8-bit indexed
      for (const bool emptyHistory : {true, false}) {
        SCOPED_TRACE(std::string(c.key) + " " + std::to_string(c.angle) + ", " + std::to_string(bits) +
                     (emptyHistory ? " bits, empty history" : " bits, after a step"));
        Load(c.angle == 1 ? 1 : 40, c.angle == 1 ? 1 : 30, bits == 108 ? 8 : bits, 200);
        if (bits == 108) {
          ColorPalette pal{};
          pal.Count = 256;
          // The multiplier is odd, so all 256 colours differ even after masking to 24 bits, and a
          // swapped or lost entry shows up.
          for (uint32_t i = 0; i < 256; ++i) pal.Entries[i] = 0xFF000000u | (i * 0x010305u & 0xFFFFFF);
          canvas->Cimg->SetPalette(pal);
          canvas->Cimg->SetPixelFormat(PixelFormat8bppIndexed);
        }
        canvas->PurgeHistory();
        // Gives the history an earlier step. The state to return to is taken after this flip, so
        // one undo must stop here and not go back to the loaded picture.
        if (!emptyHistory) canvas->Cimg->FlipHorizontal();
        const int32_t steps = Steps();
        const ImageState before(*canvas->Cimg);
        CImagePtr expected = canvas->Cimg->CloneImage();
        Open(c.key);
        if (c.angle == 0) {
          ui().CmbQuick->SetListIndex(2);     // 50 %
          ui().CmbResample->SetListIndex(4);  // high-quality bicubic
          ASSERT_TRUE(expected->Resample(20, 15, 7));
        } else {
          ui().TxtAngle->SetText(std::to_string(c.angle));
          ui().OptRotation[size_t(c.way)]->setChecked(true);
          // The method takes counter-clockwise degrees: 30 clockwise is passed as 330, while 90
          // counter-clockwise stays 90.
          ASSERT_TRUE(expected->Rotate(c.way ? c.angle : 360 - c.angle, AppSettings::SystemBackColor));
        }
        Ok();
        ASSERT_EQ(Steps(), steps + 1);
        // The page also sets the resolution, which the direct call does not. Taking it over means
        // a resize is checked only for keeping its resolution through undo and redo, not for its
        // value.
        if (c.angle == 0) expected->SetResolution(canvas->Cimg->Resolution());
        const ImageState after(*expected);
        EXPECT_TRUE(ImageState(*canvas->Cimg) == after);
        canvas->Undo();
        EXPECT_TRUE(ImageState(*canvas->Cimg) == before);
        canvas->Redo();
        EXPECT_TRUE(ImageState(*canvas->Cimg) == after);
        // The second undo shows that the redo left the history usable.
        canvas->Undo();
        EXPECT_TRUE(ImageState(*canvas->Cimg) == before);
      }
    }
  }
}

TEST_F(GeometryPages, TrimByTransparencyOnlyWhereThereIsSome) {
  struct Case {
    int32_t bits;
    bool transparentEntry;
    bool enabled;
  };
  // Asks for trimming by transparency, so a document without any must move to the other choice.
  // Cancel leaves this stored value alone, and each round of the loop depends on that.
  Store("TrimImage", "TrimBase", "0");
  // A 32-bit document qualifies by its format alone; an indexed one needs a palette entry that is
  // not opaque.
  for (const Case c : {Case{24, false, false}, Case{32, false, true}, Case{8, true, true}, Case{8, false, false}}) {
    SCOPED_TRACE(c.bits);
    Load(6, 4, c.bits == 8 ? 24 : c.bits);
    if (c.bits == 8) {
      ColorPalette pal{};
      pal.Count = 4;
      for (uint32_t i = 0; i < 4; ++i) pal.Entries[i] = 0xFF000000u | (i * 0x404040u);
      if (c.transparentEntry) pal.Entries[3] &= 0x00FFFFFFu;
      ASSERT_TRUE(canvas->Cimg->ChangeToIndexMode(std::vector<uint32_t>(pal.Entries, pal.Entries + 4), 0, false,
                                                   false, 32));
      // Set again after the conversion, so that the entry with zero alpha is in the image's
      // palette whatever the conversion did with it.
      canvas->Cimg->SetPalette(pal);
    }
    Open("TrimImage");
    EXPECT_EQ(ui().OptBase[0]->isEnabled(), c.enabled);
    EXPECT_TRUE(ui().OptBase[c.enabled ? 0 : 1]->isChecked());
    Cancel();
  }
  // All four sides off: nothing happens, and the zeros are stored.
  Load(6, 4, 24);
  const std::vector<uint8_t> before = Bytes();
  const int32_t steps = Steps();
  Open("TrimImage");
  for (QCheckBox* box : {ui().ChkTop, ui().ChkLeft, ui().ChkBottom, ui().ChkRight}) box->setChecked(false);
  Ok();
  EXPECT_EQ(Bytes(), before);
  EXPECT_EQ(Steps(), steps);
  EXPECT_EQ(Setting("TrimImage", "TrimLeft"), "0");
  // The 0 stored at the start is replaced by the choice this 24-bit document fell back to.
  EXPECT_EQ(Setting("TrimImage", "TrimBase"), "1");
}

TEST_F(GeometryPages, BitmapMethodAndAmount) {
  Load(16, 16, 8);
  Open("ChangeToBitMap");
  for (int32_t row = 0; row < 5; ++row) {
    ui().CmbBitmapMethod->SetListIndex(row);
    EXPECT_EQ(ui().TxtAmount->Enabled(), row == 2) << row;
  }
  EXPECT_EQ(ui().CmbBitmapMethod->GetText(4).toStdString(), "阈值矩阵");
  ui().CmbBitmapMethod->SetListIndex(2);
  ui().TxtAmount->SetText("20");
  // Made before OK, which replaces the 8-bit source with the 1-bit result.
  CImagePtr expected = canvas->Cimg->GetBitmapModeImage(2, 20);
  ASSERT_TRUE(expected);
  Ok();
  EXPECT_EQ(canvas->Cimg->PixelFormat(), PixelFormat1bppIndexed);
  EXPECT_TRUE(std::equal(expected->Pointer(), expected->Pointer() + expected->Stride() * 16, canvas->Cimg->Pointer()));
  // Opens on the document that is now 1-bit. The stored row 2 must enable the amount box at once,
  // without the row being chosen again.
  Open("ChangeToBitMap");
  EXPECT_TRUE(ui().TxtAmount->Enabled());
  EXPECT_EQ(ui().TxtAmount->Text(), "20");
}

}  // namespace
}  // namespace test
