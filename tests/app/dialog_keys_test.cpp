// Keys in the dialogs, through the real main window: access keys never type into a number
// box, Ctrl+A selects a box's text (not the document), Enter in a box presses the default
// button, and the navigator's zoom box refuses a typed zoom once.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QLineEdit>

#include "app/accelerators.h"
#include "app/frm_main_lower_panels.h"
#include "controls/text_box.h"
#include "filterui/frm_preview_filters.h"
#include "image/cimage.h"
#include "panels/navigator/navigator_panel.h"
#include "panels/side_panel/lower_panels.h"
#include "support/recording_message_box.h"
#include "support/when_shown.h"
#include "support/window/real_window.h"
#include "view/canvas.h"

// The platform's access-key pass over a key press: true when a shortcut of the window took it.
Q_GUI_EXPORT bool qt_sendShortcutOverrideEvent(QObject* o, ulong timestamp, int k, Qt::KeyboardModifiers mods,
                                               const QString& text = QString(), bool autorep = false,
                                               ushort count = 1);

namespace {

// A key as the platform delivers it: the window's access keys first, then the focus widget.
void Press(int key, Qt::KeyboardModifiers mods, const QString& text) {
  QWidget* focus = QApplication::focusWidget();
  ASSERT_TRUE(focus);
  if (qt_sendShortcutOverrideEvent(focus, 0, key, mods, text)) return;
  QKeyEvent press(QEvent::KeyPress, key, mods, text);
  QApplication::sendEvent(focus, &press);
  QKeyEvent release(QEvent::KeyRelease, key, mods, text);
  QApplication::sendEvent(focus, &release);
}

void Wait(int ms) {
  QElapsedTimer t;
  t.start();
  while (t.elapsed() < ms) QApplication::processEvents(QEventLoop::AllEvents, 5);
}

std::string Photo(test::RealWindow& w) { return w.Copy("../../resources/Resource/Tovi.jpg"); }

TEST(DialogKeys, AltPInAFilterBoxTogglesThePreviewAndLeavesTheDigits) {
  test::RealWindow w;
  w.Open(Photo(w));
  bool checked = false;
  test::WhenShown<FrmPreViewFilters>([&](FrmPreViewFilters& d) {
    controls::TextBox* box = d.TxtAt(0);
    box->SetFocus();
    QApplication::processEvents();
    const std::string digits = box->Text();
    const bool before = d.ChkPreview()->isChecked();
    for (const auto& [key, text] : {std::pair{Qt::Key_Q, "q"}, {Qt::Key_W, "w"}, {Qt::Key_P, "p"}})
      Press(key, Qt::AltModifier, QString::fromLatin1(text));
    Wait(200);  // the access key's click comes after its press is shown
    EXPECT_EQ(box->Text(), digits);
    EXPECT_NE(d.ChkPreview()->isChecked(), before);
    checked = true;
    d.reject();
  });
  ASSERT_TRUE(w.Trigger("Blur", 2));
  EXPECT_TRUE(checked);
}

TEST(DialogKeys, CtrlAInTheImageSizeBoxSelectsItsTextNotTheDocument) {
  test::RealWindow w;
  ::Canvas& view = w.Open(Photo(w));
  bool checked = false;
  test::WhenShown<QDialog>([&](QDialog& d) {
    // The dialog may show before it is activated and its first box takes the focus.
    QLineEdit* edit = nullptr;
    QElapsedTimer waited;
    waited.start();
    while (waited.elapsed() < 5000) {
      edit = qobject_cast<QLineEdit*>(QApplication::focusWidget());
      if (edit && edit->window() == &d) break;
      QApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    ASSERT_TRUE(edit);
    ASSERT_EQ(edit->window(), &d);
    edit->setCursorPosition(1);
    Press(Qt::Key_A, Qt::ControlModifier, QStringLiteral("\x01"));
    for (const char* digit : {"6", "0", "0"}) Press(Qt::Key_0 + (digit[0] - '0'), Qt::NoModifier, digit);
    EXPECT_EQ(edit->text(), QStringLiteral("600"));
    checked = true;
    d.reject();
  });
  ASSERT_TRUE(w.Trigger("ImageS", 2));
  EXPECT_TRUE(checked);
  EXPECT_TRUE(view.Selection->UseDefaultSetting()) << "the document stays unselected";
}

// Enter in a number box of these dialogs presses their default button.
TEST(DialogKeys, EnterInANumberBoxPressesTheDefaultButton) {
  struct Case {
    const char* Array;
    int16_t Index;
    bool Selected;  // needs a selection
  };
  const Case cases[] = {{"File", 0, false}, {"Selection", 10, true}, {"RotateCanvas", 3, false}, {"Render", 0, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.Array) + " " + std::to_string(c.Index));
    test::RealWindow w;
    w.Open(Photo(w));
    if (c.Selected) {
      ASSERT_TRUE(w.Trigger("Selection", 0));
    }
    bool pressed = false;
    test::WhenShown<QDialog>([&](QDialog& d) {
      controls::TextBox* box = nullptr;
      for (controls::TextBox* b : d.findChildren<controls::TextBox*>()) {
        if (!box && b->isVisible() && b->Enabled() && b->TextStyle() != controls::TextBoxTextStyle::FreeText) box = b;
      }
      ASSERT_TRUE(box);
      box->SetFocus();
      QApplication::processEvents();
      Press(Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
      QApplication::processEvents();
      pressed = !d.isVisible() && d.result() == QDialog::Accepted;
      if (d.isVisible()) d.reject();
    });
    ASSERT_TRUE(w.Trigger(c.Array, c.Index));
    EXPECT_TRUE(pressed);
  }
}

TEST(DialogKeys, OkOfTheFillDialogNeverTakesAnEmptiedOpacityBox) {
  test::RealWindow w;
  w.Open(Photo(w));
  const std::vector<uint8_t> before(w.View().Cimg->Pointer(),
                                    w.View().Cimg->Pointer() + int64_t(w.View().Cimg->Stride()) * w.View().Cimg->Height());
  bool checked = false;
  test::WhenShown<QDialog>([&](QDialog& d) {
    controls::TextBox* opacity = nullptr;
    for (controls::TextBox* b : d.findChildren<controls::TextBox*>()) {
      if (b->isVisible() && b->TextStyle() != controls::TextBoxTextStyle::FreeText) opacity = b;
    }
    ASSERT_TRUE(opacity);
    opacity->EditWindow()->setText("");  // emptied, and never left while the dialog was active
    test::MessageBoxes().Clear();
    for (QAbstractButton* b : d.findChildren<QAbstractButton*>()) {
      if (b->text() == QStringLiteral("确定")) b->click();
    }
    EXPECT_TRUE(d.isVisible());
    ASSERT_EQ(test::MessageBoxes().Shown.size(), 1u);
    EXPECT_NE(test::MessageBoxes().Shown[0].Prompt.find("无效数字项"), std::string::npos);
    EXPECT_FALSE(opacity->Text().empty());
    checked = true;
    d.reject();
  });
  ASSERT_TRUE(w.Trigger("Edit", 9));
  EXPECT_TRUE(checked);
  const CImage& img = *w.View().Cimg;
  EXPECT_EQ(std::vector<uint8_t>(img.Pointer(), img.Pointer() + int64_t(img.Stride()) * img.Height()), before);
}

TEST(DialogKeys, TheNavigatorRefusesATypedZoomOnceAndTheFillItemShowsItsKey) {
  test::RealWindow w;
  ::Canvas& view = w.Open(Photo(w));
  const double zoom = view.ZoomFactor();
  controls::TextBox* box = w.Parts().Lower().Pages()->Navigator().TxtZoom();
  box->SetFocus();
  QApplication::processEvents();
  box->EditWindow()->setText(QStringLiteral("2500"));
  test::MessageBoxes().Clear();
  Press(Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
  w.FocusView();  // leaving the box afterwards applies nothing more
  test::RealWindow::Settle();
  ASSERT_EQ(test::MessageBoxes().Shown.size(), 1u);
  EXPECT_EQ(test::MessageBoxes().Shown[0].Prompt, "无法放大到该比例，已恢复至原始的缩放系数.");
  EXPECT_DOUBLE_EQ(view.ZoomFactor(), zoom);

  // View > fit on screen: the navigator follows at once.
  view.SetZoomFactor(2, 1.83);
  EXPECT_EQ(box->Text(), "183%");

  // The fill command's key is the one its item shows.
  EXPECT_TRUE(w.Item("Edit", 9)->text().endsWith(QStringLiteral("\tCtrl+F5")));
  Accelerators::Table table{};
  Accelerators::InitAccelerators(table);
  const QKeyEvent ctrlF5(QEvent::KeyPress, Qt::Key_F5, Qt::ControlModifier);
  EXPECT_EQ(Accelerators::Translate(table, ctrlF5), 1207);
}

TEST(DialogKeys, TheNavigatorFollowsARotationAndItsUndo) {
  test::RealWindow w;
  ::Canvas& view = w.Open(Photo(w));  // 495 x 361, wider than high
  panels::NavigatorPanel& nav = w.Parts().Lower().Pages()->Navigator();
  const QSize landscape(nav.ThumbWidth(), nav.ThumbHeight());
  ASSERT_GT(landscape.width(), landscape.height());
  ASSERT_TRUE(w.Trigger("RotateCanvas", 1));
  EXPECT_LT(nav.ThumbWidth(), nav.ThumbHeight());
  ASSERT_TRUE(w.Trigger("Edit", 0));  // undo
  EXPECT_EQ(view.Cimg->Width(), 495);
  EXPECT_EQ(QSize(nav.ThumbWidth(), nav.ThumbHeight()), landscape);
  EXPECT_EQ(nav.PicPanView()->size(), landscape);
}

}  // namespace
