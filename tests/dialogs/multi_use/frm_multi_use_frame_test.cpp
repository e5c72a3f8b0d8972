/*
 * Tests the behaviour that the six pages of one multi-purpose dialog have in common: opening by
 * key, placement, stored settings, and closing with OK or Cancel. A test loads a document, may
 * plant stored values, opens a page by its key, works the controls and then confirms or cancels.
 * It then checks the dialog's state, the settings and the document's pixels. The document, the
 * dialog and the settings store are shared through the fixture, so stored values have to be in
 * place before the page is opened.
 */
#include <QGuiApplication>
#include <QKeyEvent>
#include <QScreen>

#include "multi_use_fixture.h"
#include "view/canvas_geometry.h"

namespace test {
namespace {

using Frame = MultiUseTest;

TEST_F(Frame, EachKeyOpensItsPageCentredThenWhereOkLeftIt) {
  struct Row {
    const char* key;
    const char* caption;
    int32_t panel, width, height, buttonLeft;
  };
  const Row rows[] = {
      {"Fill", "填充", 0, 314, 220, 222},          {"Rotate", "旋转", 1, 310, 84, 219},
      {"ChangeToBitMap", "位图", 2, 294, 120, 200}, {"ChangeToIndexMode", "索引颜色", 3, 327, 264, 235},
      {"ImageSize", "图像大小", 4, 400, 247, 305},  {"TrimImage", "修整", 5, 284, 190, 189},
  };
  const QRect screen = QGuiApplication::primaryScreen()->geometry();
  for (const Row& r : rows) {
    SCOPED_TRACE(r.key);
    Load(16, 12, 32);
    Open(r.key);
    EXPECT_EQ(dlg->windowTitle().toStdString(), r.caption);
    EXPECT_EQ(dlg->size(), QSize(r.width, r.height));
    EXPECT_EQ(ui().PicButton->pos(), QPoint(r.buttonLeft, 0));
    // All pages live in one dialog, so exactly the panel of the opened key may be visible.
    for (int32_t i = 0; i < 6; ++i) EXPECT_EQ(ui().PicPanel[size_t(i)]->isVisibleTo(dlg.get()), i == r.panel);
    EXPECT_EQ(ui().ChkPreview->isVisibleTo(dlg.get()), r.panel == 3);
    // With no stored position the dialog is centred on the primary screen's full area: 314 pixels
    // wide on a 1024 pixel screen, it starts at (1024 - 314) / 2 = 355.
    EXPECT_EQ(dlg->x(), screen.left() + (screen.width() - r.width) / 2);
    EXPECT_EQ(dlg->y(), screen.top() + (screen.height() - r.height) / 2);

    // Cancel keeps the object and stores nothing, the position included.
    dlg->move(40, 50);
    Cancel();
    EXPECT_FALSE(dlg->isVisible());
    EXPECT_FALSE(dlg->Ended());
    EXPECT_EQ(Setting(r.key, "FormLeft"), "<none>");

    Open(r.key, true);
    dlg->move(60, 70);
    Ok();
    EXPECT_TRUE(dlg->Ended());
    // Positions are stored at 15 units a pixel: 60 becomes 900 and 70 becomes 1050. Reopening must
    // divide again to land on (60, 70).
    EXPECT_EQ(Setting(r.key, "FormLeft"), "900");
    EXPECT_EQ(Setting(r.key, "FormTop"), "1050");
    Open(r.key);
    EXPECT_EQ(dlg->pos(), QPoint(60, 70));
    Cancel();
  }
}

TEST_F(Frame, StoredPositionOffEveryScreenComesBack) {
  Load(8, 8, 24);
  // At 15 units a pixel this is 666666 to the right and 30000 above the screen, so the page has to
  // pull the dialog's corner back into the usable area.
  Store("Rotate", "FormLeft", "9999999");
  Store("Rotate", "FormTop", "-450000");
  Open("Rotate");
  EXPECT_TRUE(QGuiApplication::primaryScreen()->availableGeometry().contains(dlg->pos()));
}

TEST_F(Frame, AltShowsResetEscAndResetCloseLikeCancel) {
  Load(8, 8, 24);
  const std::vector<uint8_t> before = Bytes();
  Open("Rotate");
  QKeyEvent altDown(QEvent::KeyPress, Qt::Key_Alt, Qt::AltModifier);
  // The key is sent to the edit field, so the dialog must notice Alt while a child control has the
  // focus.
  QCoreApplication::sendEvent(ui().TxtAngle->EditWindow(), &altDown);
  EXPECT_EQ(ui().CmdCancel->text().toStdString(), "复位");
  Cancel();
  EXPECT_FALSE(dlg->isVisible());
  // The release arrives after the dialog is hidden and must still bring the caption back, or the
  // next opening would show the wrong one.
  QKeyEvent altUp(QEvent::KeyRelease, Qt::Key_Alt, Qt::NoModifier);
  QCoreApplication::sendEvent(dlg.get(), &altUp);
  EXPECT_EQ(ui().CmdCancel->text().toStdString(), "取消");

  Open("Rotate", true);
  Key(ui().TxtAngle->EditWindow(), Qt::Key_Escape, QString(QChar(27)));
  EXPECT_FALSE(dlg->isVisible());
  EXPECT_FALSE(dlg->Ended());
  EXPECT_EQ(Bytes(), before);
  EXPECT_EQ(Setting("RotatSetting", "RotateAngle"), "<none>");
}

TEST_F(Frame, WheelStepsWithinTheBoxRange) {
  Load(8, 8, 24);
  Open("Rotate");
  controls::TextBox* angle = ui().TxtAngle;
  // The angle runs from 0 to 359 and the wheel moves it by 1 without wrapping round. An empty box
  // has no number to step from and stays empty.
  angle->SetText("359");
  Wheel(angle, true);
  EXPECT_EQ(angle->Text(), "359");
  Wheel(angle, false);
  EXPECT_EQ(angle->Text(), "358");
  angle->SetText("0");
  Wheel(angle, false);
  EXPECT_EQ(angle->Text(), "0");
  TypeInto(angle, "");
  Wheel(angle, true);
  EXPECT_EQ(angle->Text(), "");
}

TEST_F(Frame, KeyboardOkChecksTheFocusedBoxFirst) {
  Load(8, 6, 24);
  const std::vector<uint8_t> before = Bytes();
  Open("Rotate");
  dlg->activateWindow();
  // The box can hold the focus only in an active window, and the check under test concerns the
  // focused box.
  QApplication::setActiveWindow(dlg.get());
  ui().TxtAngle->SetFocus();
  QApplication::processEvents();
  TypeInto(ui().TxtAngle, "");
  // OK reached without the focus leaving the box: the box takes its last valid text back.
  QMetaObject::invokeMethod(ui().CmdOk, "clicked", Q_ARG(bool, false));
  // The first OK is used up by the correction: the dialog stays open and the document is
  // untouched.
  EXPECT_EQ(ui().TxtAngle->Text(), "90");
  EXPECT_TRUE(dlg->isVisible());
  EXPECT_EQ(Bytes(), before);
  // The next OK runs with the corrected value.
  QMetaObject::invokeMethod(ui().CmdOk, "clicked", Q_ARG(bool, false));
  EXPECT_TRUE(dlg->Ended());
  // The 8 x 6 document turned by the restored 90 degrees is 6 wide.
  EXPECT_EQ(canvas->Cimg->Width(), 6);
}

TEST_F(Frame, FourFitRoutinesStayApart) {
  // The dialog's fit rounds (side + 0.5) halves to even; the view's rounds the side
  // itself. They agree except where the side ends in exactly .5 after the shift.
  struct Case {
    int32_t sw, sh, dialogH, viewH;
  };
  // For 1024 x 514 the scaled height is exactly 257. The dialog rounds 257.5 to the even 258, the
  // view keeps 257. For 1024 x 1024 the dialog rounds 512.5 to the even 512, so both agree; 100 x
  // 50 already fits and is not enlarged.
  const Case cases[] = {{100, 50, 50, 50}, {1024, 514, 258, 257}, {1024, 1024, 512, 512}};
  for (const Case& c : cases) {
    int32_t x, y, w, h;
    FrmMultiUse::GetBestFitInfoEx(c.sw, c.sh, 512, 512, x, y, w, h);
    EXPECT_EQ(h, c.dialogH);
    view::BestFitInfo(c.sw, c.sh, 512, 512, x, y, w, h);
    EXPECT_EQ(h, c.viewH);
  }
}

TEST_F(Frame, DamagedStoredIndexesReadAsDefaults) {
  const char* bad[] = {"99", "-1", "abc"};
  for (const char* value : bad) {
    SCOPED_TRACE(value);
    // Numbers of the boxes: past their ranges too.
    const std::string number = std::string(value) == "99" ? "999" : value;
    for (const char* key : {"FillContent", "BlendMode", "PreserveOpacity"}) Store("FillSetting", key, value);
    Store("FillSetting", "Opacity", number);
    Store("RotatSetting", "Rotation", value);
    Store("RotatSetting", "RotateAngle", number);
    for (const char* key : {"Method", "Amount"}) Store("BitmapSetting", key, value);
    for (const char* key : {"TrimBase", "TrimLeft", "TrimTop", "TrimRight", "TrimBottom"})
      Store("TrimImage", key, value);
    for (const char* key : {"Palette", "Force", "Dither", "DitherAmount", "Preview"})
      Store("IndexModeSetting", key, value);
    for (const char* key : kKeys) Store(key, "FormLeft", value);
    Load(300, 2, 24);  // more than 256 colours: the stored palette is read
    Open("Fill");
    EXPECT_EQ(ui().CmbFillContent->ListIndex(), 0);
    EXPECT_EQ(ui().CmbBlendMode->ListIndex(), 0);
    EXPECT_EQ(ui().TxtOpacity->Text(), "100");
    Cancel();
    Open("Rotate", true);
    EXPECT_EQ(ui().TxtAngle->Text(), "90");
    EXPECT_TRUE(ui().OptRotation[0]->isChecked());
    Cancel();
    Open("ChangeToBitMap", true);
    EXPECT_EQ(ui().CmbBitmapMethod->ListIndex(), 0);
    EXPECT_EQ(ui().TxtAmount->Text(), "32");
    Cancel();
    Open("TrimImage", true);
    // Defaults need not be the first entry: trimming falls back to base option 1, and the palette
    // list further down to entry 2.
    EXPECT_TRUE(ui().OptBase[1]->isChecked());
    EXPECT_TRUE(ui().ChkLeft->isChecked());
    Cancel();
    Open("ChangeToIndexMode", true);
    EXPECT_EQ(ui().CmbPalette->ListIndex(), 2);
    EXPECT_EQ(ui().CmbForce->ListIndex(), 0);
    EXPECT_EQ(ui().CmbDither->ListIndex(), 0);
    EXPECT_TRUE(ui().ChkPreview->isChecked());
    Cancel();
  }
}

// One pixel is the smallest document, so nothing can be trimmed away or shrunk further. Every
// page's OK must still finish and leave a pixel buffer.
TEST_F(Frame, OnePixelDocumentOnEveryPage) {
  for (const char* key : kKeys) {
    SCOPED_TRACE(key);
    Load(1, 1, 32);
    Open(key);
    Ok();
    EXPECT_TRUE(dlg->Ended());
    EXPECT_TRUE(canvas->Cimg->Pointer());
  }
}

}  // namespace
}  // namespace test
