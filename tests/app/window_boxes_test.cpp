// Message boxes, the clipboard and small boxes of dialogs, through the real main window
// with the keys a user presses.
#include <gtest/gtest.h>

#include <QApplication>
#include <QBuffer>
#include <QClipboard>
#include <QDialog>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QMimeData>
#include <QRadioButton>

#include "app/frm_main.h"
#include "controls/focus_mark.h"
#include "controls/tab_header.h"
#include "controls/text_box.h"
#include "dialogs/multi_use/frm_multi_use.h"
#include "filterui/frm_no_preview_filter.h"
#include "image/cimage.h"
#include "platform/ui/message_box_dialog.h"
#include "view/canvas.h"

#include "support/recording_message_box.h"
#include "support/when_shown.h"
#include "support/window/real_window.h"

namespace {

QByteArray FileBytes(const std::string& path) {
  QFile f(QString::fromStdString(path));
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The editor's own box windows instead of the recorder, for the life of the object.
class ShownBoxes {
 public:
  ShownBoxes() : recorder_(MessageBox::SetPresenter(nullptr)) { platform::InstallMessageBoxDialog(); }
  ~ShownBoxes() { MessageBox::SetPresenter(recorder_); }

 private:
  MessageBox::Presenter* recorder_;
};

// Closing a changed document asks whether to save it; N alone, pressed and released in
// the box, answers "否(&N)": the document closes and the file stays as it was.
TEST(WindowBoxes, APlainLetterPressesTheMessageBoxButtonItNames) {
  test::RealWindow w;
  const std::string file = w.Copy("app/photo24.bmp");
  const QByteArray before = FileBytes(file);
  w.Open(file);
  w.FocusView();
  w.Key(Qt::Key_I, Qt::ControlModifier);  // invert: the document has changes
  ASSERT_TRUE(w.View().ImageChanged());

  ShownBoxes boxes;
  std::vector<QString> captions;
  test::WhenShown<QDialog>([&](QDialog& shown) {
    auto* found = dynamic_cast<platform::MessageBoxDialog*>(&shown);
    ASSERT_TRUE(found);
    platform::MessageBoxDialog& box = *found;
    for (const auto& [id, button] : box.Buttons()) captions.push_back(button->text());
    QWidget* focus = box.focusWidget();
    ASSERT_TRUE(focus);
    w.KeyDown(Qt::Key_N, Qt::NoModifier, focus);
    if (box.isVisible()) box.done(MessageBox::IdCancel);  // the letter did nothing
    w.KeyUp(Qt::Key_N, Qt::NoModifier, focus);
  });
  w.Key(Qt::Key_W, Qt::ControlModifier);
  EXPECT_EQ(captions, (std::vector<QString>{"是(&Y)", "否(&N)", "取消(&C)"}));
  EXPECT_EQ(w.Window().TabDocument()->PanelCount(), 0) << "N answered no: closed without saving";
  EXPECT_EQ(FileBytes(file), before);
}

// Another program's PNG with transparency, pasted with Ctrl+V, comes in with its alpha:
// clear where it was clear, half clear where it was half clear, colours unchanged.
TEST(WindowBoxes, APastedPngKeepsItsTransparency) {
  test::RealWindow w;
  QImage picture(3, 2, QImage::Format_ARGB32);
  picture.fill(qRgba(0, 0, 0, 0));
  picture.setPixel(1, 0, qRgba(255, 0, 0, 255));
  picture.setPixel(2, 1, qRgba(0, 128, 255, 100));
  QByteArray png;
  QBuffer buffer(&png);
  buffer.open(QIODevice::WriteOnly);
  ASSERT_TRUE(picture.save(&buffer, "PNG"));
  auto* data = new QMimeData;
  data->setData("image/png", png);
  QGuiApplication::clipboard()->setMimeData(data);

  w.Window().activateWindow();
  w.Key(Qt::Key_V, Qt::ControlModifier);
  ASSERT_EQ(w.Window().TabDocument()->PanelCount(), 1) << "the paste makes a document";
  const CImage& img = *w.View().Cimg;
  ASSERT_EQ(img.PixelFormat(), PixelFormat32bppARGB);
  ASSERT_EQ(img.Width(), 3);
  ASSERT_EQ(img.Height(), 2);
  auto bgra = [&img](int x, int y) {
    const uint8_t* p = img.Pointer() + int64_t(y) * img.Stride() + 4 * x;
    return std::array<int, 4>{p[0], p[1], p[2], p[3]};
  };
  EXPECT_EQ(bgra(0, 0)[3], 0) << "clear stays clear, not black";
  EXPECT_EQ(bgra(1, 0), (std::array<int, 4>{0, 0, 255, 255}));
  EXPECT_EQ(bgra(2, 1), (std::array<int, 4>{255, 128, 0, 100}));
}

// The angle of arbitrary rotation, typed as "7.": the box refuses the point visibly, with
// the tip under it, and keeps the 7 that was typed.
TEST(WindowBoxes, TheAngleBoxRefusesAPointVisiblyAndKeepsTheText) {
  test::RealWindow w;
  w.Open(w.Copy("app/photo24.bmp"));
  bool shown = false;
  test::WhenShown<FrmMultiUse>([&](FrmMultiUse& d) {
    shown = true;
    controls::TextBox* angle = d.Ui().TxtAngle;
    ASSERT_TRUE(angle && angle->isVisible());
    angle->SetFocus();
    angle->SelectAll();
    QWidget* edit = angle->EditWindow();
    test::RealWindow::Settle();
    ASSERT_EQ(QApplication::focusWidget(), edit);
    w.Key(Qt::Key_7);
    w.Key(Qt::Key_Period);
    EXPECT_EQ(angle->Text(), "7");
    auto* tip = edit->findChild<QLabel*>("refusedKeyTip");
    ASSERT_TRUE(tip);
    EXPECT_TRUE(tip->isVisible());
    EXPECT_TRUE(tip->text().contains(QString::fromUtf8("只能输入整数")));
    d.reject();
  });
  ASSERT_TRUE(w.Trigger("RotateCanvas", 3));
  EXPECT_TRUE(shown);
}

// The dice dialog opens with the focus on the chosen size ("中等" with nothing stored), so
// that Space keeps it.
TEST(WindowBoxes, TheDiceDialogOpensWithTheFocusOnTheChosenSize) {
  test::RealWindow w;
  w.Open(w.Copy("app/photo24.bmp"));
  bool shown = false;
  test::WhenShown<QDialog>([&](QDialog& d) {
    shown = dynamic_cast<FrmNoPreviewFilter*>(&d) != nullptr;
    auto* middle = d.findChild<QRadioButton*>("OptGridSize(1)");
    ASSERT_TRUE(middle);
    EXPECT_TRUE(middle->isChecked());
    test::RealWindow::Settle();  // the window's activation, which gives it the focus
    EXPECT_EQ(QApplication::focusWidget(), middle);
    auto* mark = d.findChild<controls::FocusMark*>();
    ASSERT_TRUE(mark);
    EXPECT_EQ(mark->Marked(), middle);
    w.Key(Qt::Key_Space);
    EXPECT_TRUE(middle->isChecked());
    EXPECT_FALSE(d.findChild<QRadioButton*>("OptGridSize(0)")->isChecked());
    d.reject();
  });
  ASSERT_TRUE(w.Trigger("Make", 1));
  EXPECT_TRUE(shown);
}

}  // namespace
