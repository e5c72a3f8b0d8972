/*
 * Drives a styled text box through real Qt events and checks which input it takes, what it
 * announces and how it corrects a number. A fixture holds the box in a dialog between setup and
 * teardown, and each test first fixes style, text and caret with Prepare, then acts through Key,
 * Type, Paste or LeaveBy. The outcome is read from the box's text, from the running beep count,
 * from counters fed by signals, and from a recorder that stands in for message boxes. The last
 * test needs no window and checks how the box is read from and written to a property bag.
 */
#include "controls/text_box.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <QWheelEvent>

#include "controls/messages/message_layer.h"
#include "image/utility_text.h"
#include "platform/sound.h"
#include "support/recording_message_box.h"

// The platform's access-key pass over a key press: true when a shortcut of the window took it.
Q_GUI_EXPORT bool qt_sendShortcutOverrideEvent(QObject* o, ulong timestamp, int k, Qt::KeyboardModifiers mods,
                                               const QString& text = QString(), bool autorep = false,
                                               ushort count = 1);

namespace {

using controls::PropertyBag;
using controls::TextBox;

// A shown, active window with a box and a plain edit after it.
class TextBoxTest : public ::testing::Test {
 protected:
  void SetUp() override {
    window = std::make_unique<QDialog>();
    auto* layout = new QVBoxLayout(window.get());
    box = new TextBox;
    next = new QLineEdit;
    okButton = new QPushButton("OK");
    okButton->setDefault(true);
    QObject::connect(okButton, &QPushButton::clicked, [this] { ++okPresses; });
    // The order of adding makes the order of the focus chain: box, next, OK button. Tests that
    // expect focus to move on look for it in next, so a widget added between the two would break
    // them.
    layout->addWidget(box);
    layout->addWidget(next);
    layout->addWidget(okButton);
    window->show();
    window->activateWindow();
    // Qt gives keyboard focus just within the active window. Without this, SetFocus would be
    // remembered but hasFocus would stay false and no focus events would arrive.
    QApplication::setActiveWindow(window.get());
    QObject::connect(box, &TextBox::Change, [this] { ++changes; });
    // The recorder is shared between tests, so messages left by an earlier one are dropped here.
    test::MessageBoxes().Clear();
    Focus();
  }
  // Deleting the dialog deletes box, next and okButton, its children through the layout. The raw
  // pointers are dangling from here on.
  void TearDown() override { window.reset(); }

  void Focus() {
    box->SetFocus();
    QApplication::processEvents();
  }
  QLineEdit* Edit() const { return box->EditWindow(); }
  // Sets the box up without events: style, text, and caret or selection.
  void Prepare(int32_t style, const std::string& text, int selStart = -1, int selLength = 0) {
    // The style goes first and the text is then set on the inner edit, not through SetText, so a
    // test can start from text the style would refuse, such as "300" above Max.
    box->SetTextStyle(style);
    Edit()->setText(QString::fromStdString(text));
    // A negative start means the end of the text, where a user would go on typing.
    if (selStart < 0) selStart = int(Edit()->text().size());
    Edit()->setSelection(selStart, selLength);
    if (selLength == 0) Edit()->setCursorPosition(selStart);
    // Reset last, so that changes raised by the preparation itself are not counted.
    changes = 0;
  }
  // Sends press and release straight to the inner edit, synchronously. That skips the window's
  // access-key pass, which a test has to run itself if it matters.
  void Key(int key, const QString& text = QString(), Qt::KeyboardModifiers mods = Qt::NoModifier) {
    QKeyEvent press(QEvent::KeyPress, key, mods, text);
    QApplication::sendEvent(Edit(), &press);
    QKeyEvent release(QEvent::KeyRelease, key, mods, text);
    QApplication::sendEvent(Edit(), &release);
  }
  void Type(const QString& text) {
    // Qt's key codes for Latin letters are those of the capitals, so 'x' is sent as key X with the
    // text "x". Each character is a key press of its own.
    for (QChar c : text) Key(c.toUpper().unicode(), QString(c));
  }
  void Paste(const QString& clip) {
    QApplication::clipboard()->setText(clip);
    // Pastes by message to the edit's handle, with no key event involved, so the key filter plays
    // no part in the result.
    platform::SendMessage(platform::FindHandle(Edit()), platform::WM_PASTE, 0, 0);
  }
  void LeaveBy(Qt::FocusReason reason) {
    // The reason travels with the focus event and decides whether the range check runs, so it has
    // to be the one a real user action would give. Processing events then lets queued work finish
    // before the caller looks.
    next->setFocus(reason);
    QApplication::processEvents();
  }
  // A running total for the whole process. Tests take the value before acting and compare the
  // difference.
  int Beeps() const { return platform::Sound::PlayCount(); }
  std::string Text() const { return box->Text(); }

  std::unique_ptr<QDialog> window;
  TextBox* box = nullptr;
  QLineEdit* next = nullptr;
  QPushButton* okButton = nullptr;
  int changes = 0;
  int okPresses = 0;
};

// In styles 2 and 3 a sign needs an empty box: "+" before "5" is refused at caret 0, and "-" is
// refused even with the "5" selected. Style 1 does take a sign before "12", but not inside it. Its
// percent sign has to follow a digit at the end, so "12" becomes "12%" while "1." and an empty box
// refuse it.
TEST_F(TextBoxTest, KeyFilterByStyle) {
  struct Case {
    int32_t style;
    std::string text;
    int selStart, selLength;
    QString key;
    std::string expected;
    bool beep;
  };
  const Case cases[] = {
      {1, "", 0, 0, "%", "", true},           {1, "12", 2, 0, "%", "12%", false},
      {1, "1.2", 3, 0, ".", "1.2", true},     {1, "12", 1, 0, "-", "12", true},
      {1, "12", 0, 0, "-", "-12", false},     {1, "12", 0, 0, "+", "+12", false},
      {1, "12%", 3, 0, "%", "12%", true},     {1, "1.", 2, 0, "%", "1.", true},
      {1, "12", 1, 0, "%", "12", true},       {1, "1", 1, 0, "x", "1", true},
      {2, "", 0, 0, "+", "+", false},         {2, "", 0, 0, "-", "", true},
      {2, "5", 0, 0, "+", "5", true},         {2, "5", 1, 0, "7", "57", false},
      {3, "", 0, 0, "-", "-", false},         {3, "5", 0, 1, "-", "5", true},
      {3, "12", 2, 0, QString::fromUtf8("中"), "12", true},
      {0, "ab", 2, 0, "x", "abx", false},     {0, "", 0, 0, QString::fromUtf8("中"), "中", false},
      {7, "a", 1, 0, "%", "a%", false},  // an unknown style filters nothing
  };
  for (const Case& c : cases) {
    Prepare(c.style, c.text, c.selStart, c.selLength);
    const int before = Beeps();
    Type(c.key);
    EXPECT_EQ(Text(), c.expected) << c.style << " '" << c.text << "' + " << c.key.toStdString();
    // Compared with exactly one, so a refusal that beeps twice fails as well.
    EXPECT_EQ(Beeps() - before, c.beep ? 1 : 0) << c.style << " '" << c.text << "' + " << c.key.toStdString();
  }
}

// A refused character is no silent loss: the tip under the box says what it takes, the
// text stays as typed, and the next key or the focus leaving takes the tip away. Keys
// without a character (Ctrl+Z) only beep.
TEST_F(TextBoxTest, ARefusedCharacterShowsWhatTheBoxTakes) {
  // Looked up anew at each call, because the label need not exist before the first refusal;
  // findChild then gives null.
  auto tip = [this] { return Edit()->findChild<QLabel*>("refusedKeyTip"); };
  for (int32_t style : {1, 2, 3}) {
    Prepare(style, "");
    // Style 1 takes one decimal point, so it needs a second to be refused: "7.." leaves "7.", and
    // the later "5" makes "7.5". Styles 2 and 3 refuse the first point, and "5" makes "75".
    Type(style == 1 ? "7.." : "7.");
    EXPECT_EQ(Text(), style == 1 ? "7." : "7") << style;
    ASSERT_TRUE(tip()) << style;
    EXPECT_TRUE(tip()->isVisible()) << style << ": the key's release leaves it up";
    EXPECT_TRUE(tip()->text().contains(QString::fromUtf8("不能接受的字符"))) << style;
    // Both sides are screen coordinates, which holds for the tip's y as long as the tip is a
    // window of its own and not placed inside the edit.
    EXPECT_GE(tip()->y(), Edit()->mapToGlobal(QPoint(0, Edit()->height())).y()) << "under the box";
    Type("5");
    EXPECT_FALSE(tip()->isVisible()) << style;
    EXPECT_EQ(Text(), style == 1 ? "7.5" : "75") << style;
  }
  Prepare(2, "1");
  Type("x");
  ASSERT_TRUE(tip()->isVisible());
  LeaveBy(Qt::TabFocusReason);
  EXPECT_FALSE(tip()->isVisible());
  Focus();
  Prepare(3, "1");
  const int before = Beeps();
  Key(Qt::Key_Z, QString(QChar(26)), Qt::ControlModifier);
  EXPECT_EQ(Beeps() - before, 1);
  EXPECT_FALSE(tip()->isVisible()) << "a control code only beeps";
  Prepare(0, "");
  Type(".");
  EXPECT_FALSE(tip()->isVisible()) << "free text takes any character";
}

// One key event may carry several characters, and they are judged one after another against the
// text so far. Of "1a-2" the 1 goes in, a is refused, the minus is refused because the box is no
// longer empty, and 2 goes in: "12" with two beeps.
TEST_F(TextBoxTest, EveryCharacterOfAKeyTextIsFiltered) {
  Prepare(3, "");
  const int before = Beeps();
  Key(0, "1a-2");
  EXPECT_EQ(Text(), "12");
  EXPECT_EQ(Beeps() - before, 2);
}

TEST_F(TextBoxTest, EnterPressesTheDefaultButtonInEveryStyleAndTypesNothing) {
  for (int32_t style : {0, 1, 2, 3}) {
    Prepare(style, "12");
    // Both Enter keys are tried, main and keypad, hence two presses of the button per style.
    const int before = Beeps(), pressed = okPresses;
    Key(Qt::Key_Return, "\r");
    Key(Qt::Key_Enter, "\r", Qt::KeypadModifier);
    EXPECT_EQ(okPresses - pressed, 2) << style;
    EXPECT_EQ(Beeps() - before, 0) << style;
    EXPECT_EQ(Text(), "12") << style;
  }
}

// Without a default button, or in a window whose boxes keep Enter (the adjustment dialogs).
class TextBoxKeepingEnter : public TextBoxTest, public ::testing::WithParamInterface<bool> {};

TEST_P(TextBoxKeepingEnter, EnterBeepsInNumericStylesAndMovesOnInFreeText) {
  // True marks the window and leaves its default button in place; false leaves the window unmarked
  // and takes the default away. The expectations below are the same for both.
  if (GetParam()) {
    TextBox::KeepEnterInBoxes(*window);
  } else {
    okButton->setDefault(false);
    // A push button in a QDialog is auto-default, and the dialog may make such a button its
    // default again. Clearing the default flag alone would not be enough.
    okButton->setAutoDefault(false);
  }
  Prepare(3, "12");
  int before = Beeps();
  Key(Qt::Key_Return, "\r");
  EXPECT_EQ(Beeps() - before, 1);
  EXPECT_TRUE(Edit()->hasFocus());
  EXPECT_EQ(Text(), "12");

  // A host acting on Enter and leaving the code as it is still hears the beep.
  Prepare(1, "3");
  int seen = 0;
  auto connection = QObject::connect(box, &TextBox::KeyPress, [&](uint16_t& k) { seen += k == 13; });
  before = Beeps();
  Key(Qt::Key_Enter, "\r");
  EXPECT_EQ(seen, 1);
  EXPECT_EQ(Beeps() - before, 1);
  QObject::disconnect(connection);

  Prepare(0, "ab");
  before = Beeps();
  Key(Qt::Key_Return, "\r");
  EXPECT_EQ(Beeps() - before, 0);
  EXPECT_TRUE(next->hasFocus());
  EXPECT_EQ(Text(), "ab");
  EXPECT_EQ(okPresses, 0);
}

INSTANTIATE_TEST_SUITE_P(MarkedOrNoDefault, TextBoxKeepingEnter, ::testing::Bool());

TEST_F(TextBoxTest, AltKeysAreNeverTextAndReachTheAccessKeys) {
  for (int32_t style : {0, 3}) {
    // Owned by the test although the layout makes the window its parent. Deleting it at the end of
    // each pass takes it off the window, so the second pass does not meet two check boxes sharing
    // Alt+P, which would make the shortcut ambiguous.
    auto check = std::make_unique<QCheckBox>(QStringLiteral(" 预览(&P)"));
    window->layout()->addWidget(check.get());
    check->show();
    Focus();
    Prepare(style, "12");
    const int before = Beeps();
    // As the platform delivers them: the window's access keys first, then the focus widget.
    for (const auto& [key, text] : {std::pair{Qt::Key_Q, "q"}, {Qt::Key_W, "w"}, {Qt::Key_P, "p"}}) {
      // A key taken by an access key does not go on to the edit. Q and W are taken by none, so
      // they do reach it, with Alt held and a letter as their text, and must still insert nothing.
      if (!qt_sendShortcutOverrideEvent(Edit(), 0, key, Qt::AltModifier, text)) Key(key, text, Qt::AltModifier);
    }
    EXPECT_EQ(Text(), "12") << style;
    EXPECT_EQ(Beeps() - before, 0) << style;
    EXPECT_TRUE(check->isDown()) << style;  // Alt+P went to its access key: the click is on its way
  }
}

TEST_F(TextBoxTest, CtrlASelectsTheBoxsWholeTextInEveryStyle) {
  for (int32_t style : {0, 1, 2, 3}) {
    // The caret starts after the first digit, so the full selection can't be left over from the
    // preparation. The "3" typed afterwards is valid in all four styles and replaces it.
    Prepare(style, "600", 1);
    const int before = Beeps();
    Key(Qt::Key_A, "\x01", Qt::ControlModifier);
    EXPECT_EQ(Edit()->selectedText().toStdString(), "600") << style;
    EXPECT_EQ(Beeps() - before, 0) << style;
    Type("3");
    EXPECT_EQ(Text(), "3") << style;
  }
}

TEST_F(TextBoxTest, HostMayChangeOrCancelTheKey) {
  uint16_t replacement = '5';
  // The handler gets the key code by reference and runs before the filter: "a" would be refused in
  // style 3, but it arrives there as "5". It reads the variable at each call, so later assignments
  // take effect without reconnecting.
  QObject::connect(box, &TextBox::KeyPress, [&](uint16_t& k) { k = replacement; });
  Prepare(3, "");
  Type("a");
  EXPECT_EQ(Text(), "5");
  replacement = 0;  // cancelled: numeric styles still beep, free text does not
  int before = Beeps();
  Type("7");
  EXPECT_EQ(Text(), "5");
  EXPECT_EQ(Beeps() - before, 1);
  Prepare(0, "x");
  before = Beeps();
  Type("7");
  EXPECT_EQ(Text(), "x");
  EXPECT_EQ(Beeps() - before, 0);
}

TEST_F(TextBoxTest, ControlKeys) {
  QApplication::clipboard()->setText("12");
  // Ctrl+V and Ctrl+Z are refused keys in the numeric styles; copy, cut and
  // Backspace always pass.
  Prepare(3, "34");
  int before = Beeps();
  Key(Qt::Key_V, "\x16", Qt::ControlModifier);
  EXPECT_EQ(Text(), "34");
  EXPECT_EQ(Beeps() - before, 1);
  Edit()->selectAll();
  Key(Qt::Key_C, "\x03", Qt::ControlModifier);
  EXPECT_EQ(QApplication::clipboard()->text().toStdString(), "34");
  // Drops the selection made for the copy, so Backspace removes one character, "34" to "3", and
  // not the whole text.
  Edit()->setCursorPosition(2);
  Key(Qt::Key_Backspace, "\b");
  EXPECT_EQ(Text(), "3");
  EXPECT_EQ(Beeps() - before, 1);

  Prepare(0, "ab");
  Key(Qt::Key_V, "\x16", Qt::ControlModifier);
  // The clipboard holds "34" by now, since the copy above replaced the "12" set at the start.
  EXPECT_EQ(Text(), "ab34");
}

// A clip goes in whole or not at all. "-5" is fine in an empty box of style 3, but after "3" the
// result would be "3-5", so it is refused; likewise "1.2" after "3.4" would give a second point. A
// selection is replaced before the result is judged: "12" over the selected "35" gives "12".
TEST_F(TextBoxTest, PasteFilterTestsTheClipAndTheResultSilently) {
  struct Case {
    int32_t style;
    std::string text;
    int selStart, selLength;
    QString clip;
    std::string expected;
  };
  const Case cases[] = {
      {2, "", 0, 0, "abc", ""},      {2, "35", 1, 0, "12", "3125"},  {2, "35", 0, 2, "12", "12"},
      {1, "3.4", 3, 0, "1.2", "3.4"}, {1, "3", 1, 0, ".5", "3.5"},  {3, "3", 1, 0, "-5", "3"},
      {3, "", 0, 0, "-5", "-5"},     {3, "12", 2, 0, "%", "12"},     {0, "a", 1, 0, "b-c", "ab-c"},
  };
  for (const Case& c : cases) {
    Prepare(c.style, c.text, c.selStart, c.selLength);
    const int before = Beeps();
    Paste(c.clip);
    EXPECT_EQ(Text(), c.expected) << c.style << " '" << c.text << "' + " << c.clip.toStdString();
    EXPECT_EQ(Beeps(), before);
  }
}

TEST_F(TextBoxTest, EveryPasteRouteGoesThroughTheFilter) {
  QApplication::clipboard()->setText("x9");
  Prepare(3, "1");
  Key(Qt::Key_Insert, QString(), Qt::ShiftModifier);
  // "x9" is refused as a whole; the valid 9 is not picked out of it.
  EXPECT_EQ(Text(), "1");
  QApplication::clipboard()->setText("9");
  Key(Qt::Key_Insert, QString(), Qt::ShiftModifier);
  EXPECT_EQ(Text(), "19");
  // Drag and drop and input methods could bring in text without a key press or a paste, so both
  // are switched off.
  EXPECT_FALSE(Edit()->acceptDrops());
  EXPECT_FALSE(Edit()->testAttribute(Qt::WA_InputMethodEnabled));
}

TEST_F(TextBoxTest, PastesOfAnyLengthAreFiltered) {
  Prepare(2, "");
  // The one bad character lies far beyond the length limit and still stops the paste, so the clip
  // is tested before it is cut to length.
  Paste(QString(100000, u'7') + "x");
  EXPECT_EQ(Text(), "");
  Paste(QString(100000, u'7'));
  EXPECT_EQ(Text(), std::string(32767, '7'));  // the edit's length limit
}

TEST_F(TextBoxTest, SettingText) {
  Prepare(3, "4");
  std::vector<QString> stored;
  QObject::connect(box, &TextBox::PropertyChanged, [&](const QString& n) { stored.push_back(n); });
  box->SetText("1.5");
  EXPECT_EQ(Text(), "4");
  EXPECT_EQ(changes, 0);
  box->SetText("7");
  EXPECT_EQ(Text(), "7");
  // One assignment raises Change twice but reports the property once. Setting the same text again
  // raises neither.
  EXPECT_EQ(changes, 2);
  EXPECT_EQ(stored, std::vector<QString>{"Text"});
  box->SetText("7");
  EXPECT_EQ(changes, 2);

  // An unknown style takes the value like free text instead of pretending it did.
  Prepare(9, "4");
  box->SetText("abc");
  EXPECT_EQ(Text(), "abc");
  // Two again and not four, because Prepare reset the counter.
  EXPECT_EQ(changes, 2);

  // A disabled box takes anything, silently, and keeps its Tag.
  Prepare(3, "4");
  box->SetTag("4");
  box->SetEnabled(false);
  EXPECT_FALSE(box->Enabled());
  box->SetText("xyz");
  EXPECT_EQ(Text(), "xyz");
  EXPECT_EQ(changes, 0);
  EXPECT_EQ(box->Tag(), "4");
}

TEST_F(TextBoxTest, TagFollowsValidIntegerTextsOnly) {
  struct Case {
    int32_t style;
    QString typed;
    std::string tag;
  };
  for (const Case& c : {Case{3, "-35", "-35"}, Case{2, "+7", "+7"}, Case{1, "12", ""}, Case{0, "12", ""}}) {
    Prepare(c.style, "");
    // Cleared after Prepare, so the Tag compared below can come from the typed keys alone.
    box->SetTag("");
    Type(c.typed);
    EXPECT_EQ(box->Tag(), c.tag) << c.style;
  }
}

TEST_F(TextBoxTest, RangeCheckOnLeaving) {
  struct Case {
    int32_t style;
    double min, max;
    std::string tag;
    std::string text;
    std::string expected;
    std::string message;  // empty: none
  };
  // An integer outside the range goes to the nearest bound: 300 becomes 250, and a lone "+" ends
  // as Min, 2. An empty box gets the last valid number back from its Tag, 35. "+007" is 7, lies
  // within 1 to 250 and stays as typed. Styles 1 and 0 are not checked, so 99 above a Max of 5
  // stays.
  const Case cases[] = {
      {3, 1, 250, "", "300", "250", "要求1和250之间的整数。已插入最接近的数值。"},
      {2, 2, 200, "", "+", "2", "要求2和200之间的整数。已插入最接近的数值。"},
      {3, 2, 200, "35", "", "35", "无效数字项，要求数字必须在2和200之间的整数。已恢复原来的有效数字。"},
      {3, 0.5, 7.25, "", "-3", "0.5", "要求0.5和7.25之间的整数。已插入最接近的数值。"},
      {3, 1, 250, "", "+007", "+007", ""},
      {1, 1, 5, "", "99", "99", ""},
      {0, 1, 5, "", "", "", ""},
  };
  for (const Case& c : cases) {
    // The row before may have left the focus in next, and without focus there would be nothing to
    // leave.
    Focus();
    Prepare(c.style, c.text);
    box->SetMin(c.min);
    box->SetMax(c.max);
    // Set after the text, so that the Tag is the row's own when the box is left.
    box->SetTag(c.tag);
    test::MessageBoxes().Clear();
    LeaveBy(Qt::TabFocusReason);
    EXPECT_EQ(Text(), c.expected) << c.text;
    if (c.message.empty()) {
      EXPECT_TRUE(test::MessageBoxes().Shown.empty()) << c.text;
      EXPECT_TRUE(next->hasFocus());
      continue;
    }
    ASSERT_EQ(test::MessageBoxes().Shown.size(), 1u) << c.text;
    const MessageBox::Request& r = test::MessageBoxes().Shown[0];
    EXPECT_EQ(r.Prompt, c.message);
    EXPECT_EQ(r.Style, 16);
    EXPECT_EQ(r.IconId, 0);
    EXPECT_EQ(r.Title, MessageBox::kDefaultTitle);
    EXPECT_EQ(r.ButtonCaptions[MessageBox::IdOk], "确定");
    EXPECT_TRUE(r.CheckText.empty());
    // After a correction the focus comes back with the whole text selected, so the next key
    // replaces the number.
    EXPECT_TRUE(Edit()->hasFocus()) << c.text;
    EXPECT_EQ(Edit()->selectedText().toStdString(), c.expected);
  }
}

TEST_F(TextBoxTest, NoRangeCheckWhenAMenuOrAnotherWindowTakesTheFocus) {
  for (const Qt::FocusReason reason : {Qt::PopupFocusReason, Qt::ActiveWindowFocusReason}) {
    Focus();
    Prepare(3, "300");
    box->SetMax(250);
    test::MessageBoxes().Clear();
    // The same 300 above a Max of 250 would be corrected on Tab. Here the user has not finished
    // with the box, so the text stays and no message appears.
    LeaveBy(reason);
    EXPECT_EQ(Text(), "300");
    EXPECT_TRUE(test::MessageBoxes().Shown.empty());
  }
}

TEST_F(TextBoxTest, WheelNotchesAreAnnouncedWithTheirParameters) {
  std::vector<platform::WPARAM> seen;
  QObject::connect(box, &TextBox::MouseWheel, [&](platform::WPARAM w, platform::LPARAM) { seen.push_back(w); });
  // The middle event has no vertical movement and must not be announced, hence two entries from
  // three events.
  for (int delta : {-120, 0, 120}) {
    QWheelEvent e(QPointF(3, 3), QPointF(Edit()->mapToGlobal(QPoint(3, 3))), QPoint(), QPoint(0, delta),
                  Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(Edit(), &e);
  }
  ASSERT_EQ(seen.size(), 2u);
  // Read as a signed 32-bit number, the parameter keeps the direction of the wheel: -120 gives a
  // negative value, 120 a positive one.
  EXPECT_LT(int32_t(seen[0]), 0);
  EXPECT_GT(int32_t(seen[1]), 0);
}

TEST_F(TextBoxTest, TheUtilityRangeCheckWorksOnTheBox) {
  Prepare(3, "250");
  // The bounds come from the call, not from the box's Min and Max: 250 is cut to 100, with one
  // message.
  Utility::CheckTextBoxRange(*box, 1, 100);
  EXPECT_EQ(Text(), "100");
  ASSERT_EQ(test::MessageBoxes().Shown.size(), 1u);
}

TEST(TextBoxPersistence, ReadInOrderWithoutEventsAndWrittenInFull) {
  TextBox box;
  int changes = 0;
  std::vector<QString> stored;
  QObject::connect(&box, &TextBox::Change, [&] { ++changes; });
  QObject::connect(&box, &TextBox::PropertyChanged, [&](const QString& n) { stored.push_back(n); });
  const PropertyBag description{{"TextStyle", 3}, {"Text", "35"}, {"Max", 200}, {"Min", 2},
                                {"ToolTip", "半径"}, {"TextType", 3}};
  box.ReadProperties(description);
  EXPECT_EQ(changes, 0);
  EXPECT_TRUE(stored.empty());
  EXPECT_EQ(box.TextStyle(), 3);
  EXPECT_EQ(box.Tag(), "35");
  EXPECT_EQ(box.Min(), 2);
  EXPECT_EQ(box.Max(), 200);
  EXPECT_EQ(box.Tooltip(), QString::fromUtf8("半径"));

  PropertyBag written;
  box.WriteProperties(written);
  std::vector<QString> names;
  for (const auto& e : written.Entries()) names.push_back(e.first);
  // Written in full means that Enabled and MaxLength appear too, although the description did not
  // name them. The comparison also fixes the order of the entries.
  EXPECT_EQ(names, (std::vector<QString>{"TextStyle", "Enabled", "Text", "Max", "Min", "MaxLength", "ToolTip",
                                         "TextType"}));
  EXPECT_EQ(written.ReadProperty("texttype", 0).toInt(), 3);  // names without regard to case
  EXPECT_EQ(written.ReadProperty("Max", 0).toDouble(), 200);

  // "TextType" is read last and decides.
  box.ReadProperties(PropertyBag{{"TextStyle", 3}});
  EXPECT_EQ(box.TextStyle(), 0);
  EXPECT_EQ(box.Text(), "0");
  EXPECT_EQ(box.Min(), 0);
  EXPECT_EQ(box.Max(), 100);
}

}  // namespace
