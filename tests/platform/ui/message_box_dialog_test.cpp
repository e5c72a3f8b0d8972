/*
 * Checks the Qt message box: the buttons, icon and check box a request produces, the answers that
 * keys and close requests give, and the modal run through the installed presenter. Most tests
 * build the dialog directly from MakeRequest, send it key events and read result() and visibility
 * without entering an event loop. The two that call ShowMessageBox replace the recording presenter
 * first and queue a timer before the call, because the call waits until the box is answered. They
 * put the recorder back afterwards for the tests that follow.
 */
#include "platform/ui/message_box_dialog.h"

#include <QApplication>
#include <QCheckBox>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QTimer>
#include <algorithm>
#include <gtest/gtest.h>

#include "support/recording_message_box.h"

namespace {

using MessageBox::Request;

Request MakeRequest(int32_t style, const std::string& checkText = "") {
  Request r;
  r.Prompt = "图像尚未保存。\n要保存更改吗？";
  r.Style = style;
  r.Title = "信息";
  // Captions are indexed by button id, so entry 0 is unused, 1 is OK, 2 cancel, 6 yes and 7 no.
  // Entry 2 deliberately differs from the built-in cancel caption, which shows whether the
  // request's text or the fallback was used.
  r.ButtonCaptions = {"", "确定", "追加(&A)", "终止", "重试", "忽略", "是(&Y)", "否(&N)"};
  r.CheckText = checkText;
  return r;
}

// The button captions as they stand on screen, left to right.
std::vector<QString> CaptionsLeftToRight(platform::MessageBoxDialog& d) {
  std::vector<QPushButton*> buttons;
  for (QPushButton* b : d.findChildren<QPushButton*>()) buttons.push_back(b);
  // findChildren returns the buttons in the order of the object tree, not of the screen. Their x
  // positions count only after layout, so callers show the dialog first.
  std::sort(buttons.begin(), buttons.end(), [](QPushButton* a, QPushButton* b) { return a->x() < b->x(); });
  std::vector<QString> texts;
  for (QPushButton* b : buttons) texts.push_back(b->text());
  return texts;
}

void Key(QWidget* target, int key) {
  // sendEvent delivers before it returns and does not take the event over, so it can live on the
  // stack and the result can be read on the next line.
  QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
  QApplication::sendEvent(target, &press);
}

TEST(MessageBoxDialog, ShowsTheButtonsOfTheStyleInPlatformOrder) {
  struct Case {
    int32_t style;
    std::vector<QString> captions;
  };
  const std::vector<Case> cases = {
      {0, {"确定"}},
      {1, {"确定", "追加(&A)"}},
      {2, {"终止", "重试", "忽略"}},
      {3, {"是(&Y)", "否(&N)", "追加(&A)"}},
      {4, {"是(&Y)", "否(&N)"}},
      {5, {"重试", "追加(&A)"}},
  };
  for (const Case& c : cases) {
    platform::MessageBoxDialog d(MakeRequest(c.style));
    d.show();
    EXPECT_EQ(CaptionsLeftToRight(d), c.captions) << "style " << c.style;
  }
  // A button no call has named still gets a caption.
  Request bare = MakeRequest(1);
  // With no captions given, id 2 falls back to its built-in text instead of the one MakeRequest
  // supplies.
  bare.ButtonCaptions = {};
  platform::MessageBoxDialog d(bare);
  d.show();
  EXPECT_EQ(CaptionsLeftToRight(d), (std::vector<QString>{"确定", "取消"}));
}

TEST(MessageBoxDialog, HasNoCloseButtonAndTheRequestsTitle) {
  // 0x44 is the yes/no set (4) with the information icon (0x40), so there is no cancel button
  // either.
  platform::MessageBoxDialog d(MakeRequest(0x44));
  d.show();
  const Qt::WindowFlags flags = d.windowFlags();
  EXPECT_FALSE(flags & Qt::WindowCloseButtonHint);
  EXPECT_FALSE(flags & Qt::WindowSystemMenuHint);
  EXPECT_EQ(d.windowTitle(), QString("信息"));
  EXPECT_EQ(d.findChild<QLabel*>("text")->text(), QString("图像尚未保存。\n要保存更改吗？"));
}

TEST(MessageBoxDialog, IconComesFromTheStyleUnlessTheBoxHasItsOwn) {
  for (int32_t style : {0x10, 0x20, 0x30, 0x40}) {
    platform::MessageBoxDialog d(MakeRequest(style));
    const QLabel* icon = d.findChild<QLabel*>("icon");
    ASSERT_TRUE(icon) << style;
    EXPECT_FALSE(icon->pixmap().isNull());
  }
  // The user icon bit without an icon id gives no icon at all, even when 0x40 is set beside it.
  for (int32_t style : {0x00, MessageBox::StyleUserIcon, 0x40 | MessageBox::StyleUserIcon}) {
    platform::MessageBoxDialog d(MakeRequest(style));
    EXPECT_FALSE(d.findChild<QLabel*>("icon")) << style;
  }
  // An own icon id shows the mark of its sound: 103 (the swatch and gradient questions)
  // the exclamation mark, whatever the style's own icon bits say.
  const std::pair<int32_t, QStyle::StandardPixmap> own[] = {
      {102, QStyle::SP_MessageBoxCritical}, {103, QStyle::SP_MessageBoxWarning}, {104, QStyle::SP_MessageBoxInformation}};
  for (const auto& [id, expected] : own) {
    // The information bits stay in the style on purpose: ids 102 and 103 would show the wrong mark
    // if those bits won over the id.
    Request r = MakeRequest(MessageBox::StyleUserIcon | 0x40);
    r.IconId = id;
    platform::MessageBoxDialog d(r);
    const QLabel* icon = d.findChild<QLabel*>("icon");
    ASSERT_TRUE(icon) << id;
    // The images are compared pixel by pixel, so the expected one must come from the same style
    // and be rendered at the same size.
    const int size = d.style()->pixelMetric(QStyle::PM_MessageBoxIconSize, nullptr, &d);
    EXPECT_EQ(icon->pixmap().toImage(), d.style()->standardIcon(expected, nullptr, &d).pixmap(size, size).toImage()) << id;
  }
}

TEST(MessageBoxDialog, TheWindowUnderTheBoxIsActiveAgainWhenItCloses) {
  // SetPresenter hands back the presenter it replaces; it is kept so that it can be restored
  // below.
  MessageBox::Presenter* recorder = MessageBox::SetPresenter(nullptr);
  platform::InstallMessageBoxDialog();
  QWidget owner;
  owner.show();
  owner.activateWindow();
  QApplication::processEvents();
  // Without an active owner to begin with, the check at the end would prove nothing.
  ASSERT_EQ(QApplication::activeWindow(), &owner);
  // Queued before the call because ShowMessageBox blocks; the timer fires inside the modal loop.
  // The cast yields null when no box of this type is up, and then nothing is closed.
  QTimer::singleShot(0, [] {
    if (auto* d = dynamic_cast<platform::MessageBoxDialog*>(QApplication::activeModalWidget())) d->done(MessageBox::IdOk);
  });
  MessageBox::ShowMessageBox("要求1和250之间的整数。已插入最接近的数值。", 16, "", 0, 0, "");
  MessageBox::SetPresenter(recorder);
  // Activation changes arrive as events, so they must be processed before the active window is
  // read.
  QApplication::processEvents();
  EXPECT_EQ(QApplication::activeWindow(), &owner);
}

TEST(MessageBoxDialog, CheckBoxAppearsOnlyWithACheckTextAndGrowsTheBox) {
  // Both boxes have the same style and text, which leaves the check box as the only cause of a
  // height difference.
  platform::MessageBoxDialog plain(MakeRequest(4));
  platform::MessageBoxDialog withCheck(MakeRequest(4, "不再提示"));
  plain.show();
  withCheck.show();
  EXPECT_FALSE(plain.CheckBox());
  EXPECT_FALSE(plain.findChild<QCheckBox*>());
  ASSERT_TRUE(withCheck.CheckBox());
  EXPECT_EQ(withCheck.CheckBox()->text(), QString("不再提示"));
  EXPECT_GT(withCheck.height(), plain.height());
  // The check box sits under the text and above the buttons.
  const QLabel* text = withCheck.findChild<QLabel*>("text");
  EXPECT_GE(withCheck.CheckBox()->y(), text->y() + text->height());
  EXPECT_LT(withCheck.CheckBox()->y(), withCheck.Buttons().front().second->y());
  EXPECT_FALSE(withCheck.Checked());
  withCheck.CheckBox()->setChecked(true);
  EXPECT_TRUE(withCheck.Checked());
}

TEST(MessageBoxDialog, EscapeAndEnterAnswerLikeThePlatformBox) {
  struct Case {
    int32_t style;
    int32_t escape;  // 0: Esc leaves the box up
    int32_t enter;
  };
  // The low digit picks the button set and 0x100 or 0x200 moves the default to the second or third
  // button. So 0x101 (OK, cancel) answers Enter with 2, and 0x202 (abort, retry, ignore) with 5.
  // Esc gives cancel where there is one; style 0 has OK alone, so Esc answers 1, while sets
  // without cancel ignore it.
  const std::vector<Case> cases = {
      {0, 1, 1},          {1, 2, 1},          {0x101, 2, 2},      {2, 0, 3},     {0x202, 0, 5},
      {3, 2, 6},          {0x203, 2, 2},      {4, 0, 6},          {0x104, 0, 7}, {0x105, 2, 2},
      {0x204 | 0x40, 0, 6},
  };
  for (const Case& c : cases) {
    {
      platform::MessageBoxDialog d(MakeRequest(c.style, "不再提示"));
      d.show();
      Key(&d, Qt::Key_Escape);
      // An unanswered dialog has result 0, the same value the table uses for a box that stays up.
      EXPECT_EQ(d.result(), c.escape) << "Esc, style " << std::hex << c.style;
      EXPECT_EQ(d.isVisible(), c.escape == 0);
      // The window manager's close request goes the same way.
      if (c.escape == 0) {
        d.close();
        EXPECT_TRUE(d.isVisible()) << "closed without a cancel button, style " << std::hex << c.style;
      }
    }
    {
      // A new box for Enter, since Esc may already have closed and answered the first.
      platform::MessageBoxDialog d(MakeRequest(c.style, "不再提示"));
      d.show();
      // Before the window is activated no child may hold the focus; the dialog itself then takes
      // the key.
      QWidget* focus = d.focusWidget() ? d.focusWidget() : &d;
      Key(focus, Qt::Key_Return);
      EXPECT_EQ(d.result(), c.enter) << "Enter, style " << std::hex << c.style;
      EXPECT_FALSE(d.isVisible());
    }
  }
}

// A letter alone presses the button its caption marks, wherever the focus is in the box;
// a letter no caption marks, or one held with Ctrl, leaves the box up.
TEST(MessageBoxDialog, ALetterAlonePressesTheButtonItMarks) {
  struct Case {
    int32_t style;
    QString text;
    Qt::KeyboardModifiers modifiers;
    int32_t answer;  // 0: the box stays up
  };
  // Style 3 marks Y, N and A. Style 4 has no cancel button, so A finds nothing there, and in style
  // 1 the OK caption marks no letter. Shift is allowed because it only changes the letter's case.
  const std::vector<Case> cases = {
      {3, "n", Qt::NoModifier, MessageBox::IdNo},
      {3, "Y", Qt::ShiftModifier, MessageBox::IdYes},
      {0x103, "a", Qt::NoModifier, MessageBox::IdCancel},
      {4, "a", Qt::NoModifier, 0},
      {4, "n", Qt::ControlModifier, 0},
      {1, "o", Qt::NoModifier, 0},
  };
  for (const Case& c : cases) {
    platform::MessageBoxDialog d(MakeRequest(c.style));
    d.show();
    // The key reaches a button first, as it would with the focus on one.
    QWidget* focus = d.focusWidget() ? d.focusWidget() : d.Buttons().front().second;
    // Qt's letter keys are consecutive: "n" becomes N, 13 after A, which gives Key_N.
    const int key = Qt::Key_A + (c.text[0].toUpper().unicode() - 'A');
    QKeyEvent press(QEvent::KeyPress, key, c.modifiers, c.text);
    QApplication::sendEvent(focus, &press);
    EXPECT_EQ(d.result(), c.answer) << c.text.toStdString() << ", style " << c.style;
    EXPECT_EQ(d.isVisible(), c.answer == 0) << c.text.toStdString() << ", style " << c.style;
  }
  // The check box's own key ticks it and leaves the box up.
  platform::MessageBoxDialog d(MakeRequest(4, "不再提示(&D)"));
  d.show();
  QKeyEvent press(QEvent::KeyPress, Qt::Key_D, Qt::NoModifier, "d");
  // Sent to a button, not to the check box, to show that the box's letters work from another
  // focus.
  QApplication::sendEvent(d.Buttons().front().second, &press);
  EXPECT_TRUE(d.Checked());
  EXPECT_TRUE(d.isVisible());
}

// The installed presenter runs a modal box; a timer inside its loop ticks the check box
// and presses yes, and a later one closes any box left so the test cannot hang.
TEST(MessageBoxDialog, InstalledPresenterReturnsTheButtonAndTheTick) {
  MessageBox::Presenter* recorder = MessageBox::SetPresenter(nullptr);
  platform::InstallMessageBoxDialog();
  // Hidden boxes are skipped, so a box that has already been answered is not touched again.
  auto boxes = [] {
    std::vector<platform::MessageBoxDialog*> found;
    for (QWidget* w : QApplication::topLevelWidgets())
      if (auto* d = dynamic_cast<platform::MessageBoxDialog*>(w); d && d->isVisible()) found.push_back(d);
    return found;
  };
  bool answered = false;
  QTimer::singleShot(0, [&] {
    for (platform::MessageBoxDialog* d : boxes()) {
      // The tick must come before the click, because the click closes the box and its state is
      // then read.
      if (d->CheckBox()) d->CheckBox()->setChecked(true);
      for (const auto& [id, button] : d->Buttons())
        if (id == MessageBox::IdYes) button->click();
      answered = true;
    }
  });
  QTimer::singleShot(5000, [&] {
    for (platform::MessageBoxDialog* d : boxes()) d->done(MessageBox::IdOk);
  });
  int32_t buttons = 64;
  std::string title = "信息";
  // The check text says not to show the box again, so ticking it turns this from true to false.
  bool showAgain = true;
  const int32_t id = MessageBox::ShowMessageBox("要继续吗？", buttons, title, 2, 0, "不再提示", showAgain);
  MessageBox::SetPresenter(recorder);
  EXPECT_TRUE(answered);
  EXPECT_EQ(id, MessageBox::IdYes);
  EXPECT_FALSE(showAgain);
}

}  // namespace
