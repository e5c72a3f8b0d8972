/*
 * Checks a picture button that shows one of several images depending on its state, and passes
 * mouse and key input on to its host. The fixture gives each state a plain colour, so a single
 * pixel tells which picture is drawn, and it records the button's signals by name in the order
 * they arrive. Tests move a simulated pointer or set the state as a host would, then compare
 * state, pixel and recorded signals. Separate tests cover saving and loading through a property
 * bag and the translation of Qt keys into virtual key codes.
 */
#include "controls/tool_button.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "control_test_events.h"
#include "controls/property_bag.h"
#include "controls/messages/virtual_key_code.h"

namespace {

using controls::PropertyBag;
using controls::ToolButton;
namespace State = controls::ToolButtonState;

// The four colours must stay distinct, since tests recognise a picture by its colour alone.
const QColor kNormal(10, 10, 200), kOver(10, 200, 10), kSelected(200, 10, 10), kDisabled(128, 128, 128);

struct ToolButtonFixture : ::testing::Test {
  ToolButton button;
  std::vector<std::string> events;

  ToolButtonFixture() {
    button.SetNormalPicture(test::Solid(24, 22, kNormal));
    button.SetMouseOverPicture(test::Solid(24, 22, kOver));
    button.SetSelectedPicture(test::Solid(24, 22, kSelected));
    button.SetDisabledPicture(test::Solid(24, 22, kDisabled));
    // Same size as the pictures, so the pixel read at 12, 11 lies in the middle of the one shown.
    button.resize(24, 22);
    for (auto [signal, name] : {std::pair{&ToolButton::Click, "Click"}, std::pair{&ToolButton::MouseIn, "MouseIn"},
                                std::pair{&ToolButton::MouseLeave, "MouseLeave"},
                                std::pair{&ToolButton::MouseUp, "MouseUp"},
                                std::pair{&ToolButton::MouseDown, "MouseDown"}}) {
      // The name is copied into the handler, which stays connected long after the loop variable is
      // gone.
      QObject::connect(&button, signal, [this, n = std::string(name)] { events.push_back(n); });
    }
    button.show();
  }
  QColor Shown() { return test::PixelOf(&button, 12, 11); }
  void Enter(Qt::MouseButtons held = Qt::NoButton) {
    // Placing the cursor moves it with no button down, so a drag comes in by itself.
    if (held == Qt::NoButton) test::PointerAt(&button, {12, 11});
    test::Move(&button, {12, 11}, held);
  }
};

TEST_F(ToolButtonFixture, NormalButtonShowsHoverUntilThePointerLeaves) {
  EXPECT_EQ(Shown(), kNormal);
  Enter();
  EXPECT_EQ(button.ButtonState(), State::MouseOver);
  EXPECT_EQ(Shown(), kOver);
  // A further move inside the button raises no second MouseIn, as the event list below shows.
  test::Move(&button, {3, 3});
  test::Leave(&button);
  EXPECT_EQ(button.ButtonState(), State::Normal);
  EXPECT_EQ(Shown(), kNormal);
  EXPECT_EQ(events, (std::vector<std::string>{"MouseIn", "MouseLeave"}));
}

TEST_F(ToolButtonFixture, SelectedButtonStaysSelectedAcrossEnterAndLeave) {
  button.SetButtonState(State::Selected);
  Enter();
  EXPECT_EQ(Shown(), kSelected);
  test::Leave(&button);
  EXPECT_EQ(button.ButtonState(), State::Selected);
  EXPECT_EQ(events, (std::vector<std::string>{"MouseIn", "MouseLeave"}));
}

// Leaving while selected does not clear the button's note that the pointer is inside. The next
// entry therefore raises MouseIn but shows no hover; the leave after it clears the note, and the
// entry after that hovers again.
TEST_F(ToolButtonFixture, ButtonSelectedUnderThePointerShowsNoHoverOnItsNextEntry) {
  Enter();
  button.SetButtonState(State::Selected);  // the host's Click handler
  test::Leave(&button);
  button.SetButtonState(State::Normal);  // another button of the group was chosen
  events.clear();
  Enter();
  EXPECT_EQ(events, std::vector<std::string>{"MouseIn"});
  EXPECT_EQ(button.ButtonState(), State::Normal) << "entered was still set";
  test::Leave(&button);
  Enter();
  EXPECT_EQ(button.ButtonState(), State::MouseOver);
}

TEST_F(ToolButtonFixture, EnteringWithAButtonHeldShowsNoHoverUntilLeftOnce) {
  Enter(Qt::LeftButton);
  EXPECT_EQ(button.ButtonState(), State::Normal);
  // No button is held any more, yet hover stays off: letting go inside is not enough, the pointer
  // has to leave first.
  test::Move(&button, {5, 5});
  EXPECT_EQ(button.ButtonState(), State::Normal);
  test::Leave(&button);
  Enter();
  EXPECT_EQ(button.ButtonState(), State::MouseOver);
}

TEST_F(ToolButtonFixture, DisabledStateDisablesTheControlUntilTheHostEnablesIt) {
  button.SetButtonState(State::Disabled);
  EXPECT_FALSE(button.isEnabled());
  EXPECT_EQ(Shown(), kDisabled);
  Enter();
  test::Click(&button, {12, 11});
  test::Leave(&button);
  EXPECT_EQ(button.ButtonState(), State::Disabled) << "leaving does not re-enable it";
  // Just these two names are counted, so the test says nothing about other signals a disabled
  // button may raise.
  EXPECT_EQ(std::count(events.begin(), events.end(), "MouseIn"), 0);
  EXPECT_EQ(std::count(events.begin(), events.end(), "Click"), 0);
  button.SetButtonState(State::Normal);
  EXPECT_TRUE(button.isEnabled());
  EXPECT_EQ(Shown(), kNormal);
}

TEST_F(ToolButtonFixture, ClicksRaiseEventsButChangeNoState) {
  test::Click(&button, {12, 11});
  test::Click(&button, {12, 11}, Qt::RightButton);
  test::Press(&button, {12, 11});
  // The button is 24 wide, so x = 40 is outside it. MouseUp still arrives there, but no Click.
  test::Release(&button, {40, 11});  // dragged off: no click
  // The left click gives MouseDown, MouseUp and Click, in that order. The right click and the drag
  // give the first two alone.
  EXPECT_EQ(events, (std::vector<std::string>{"MouseDown", "MouseUp", "Click", "MouseDown", "MouseUp", "MouseDown",
                                              "MouseUp"}));
  EXPECT_EQ(button.ButtonState(), State::Normal);
}

TEST_F(ToolButtonFixture, StateChangesAreReportedOnlyWhenTheyChange) {
  std::vector<QString> changed;
  QObject::connect(&button, &ToolButton::PropertyChanged, [&](const QString& n) { changed.push_back(n); });
  button.SetButtonState(State::Normal);
  button.SetButtonState(State::Selected);
  button.SetButtonState(State::Selected);
  button.SetButtonState(7);  // no picture of its own: the selected one stays
  // Four calls, two reports: Normal was already set, Selected is new, the second Selected is not,
  // and 7 is new although it has no picture.
  EXPECT_EQ(changed, (std::vector<QString>{"ButtonState", "ButtonState"}));
  EXPECT_EQ(Shown(), kSelected);
  EXPECT_TRUE(button.isEnabled());
}

// Writes each call down as direction, key code and shift bits, so one list checks order and
// arguments together.
struct KeyRecorder : controls::ToolButtonKeyTarget {
  std::vector<std::string> Keys;
  void Form_KeyDown(int16_t code, int16_t shift) override {
    Keys.push_back("down " + std::to_string(code) + " " + std::to_string(shift));
  }
  void Form_KeyUp(int16_t code, int16_t shift) override {
    Keys.push_back("up " + std::to_string(code) + " " + std::to_string(shift));
  }
};

TEST_F(ToolButtonFixture, KeysGoToTheTargetWithTheirShiftState) {
  KeyRecorder target;
  button.SetKeyTarget(&target);
  test::Key(&button, QEvent::KeyPress, Qt::Key_Delete);
  test::Key(&button, QEvent::KeyRelease, Qt::Key_Delete);
  test::Key(&button, QEvent::KeyPress, Qt::Key_M, Qt::ShiftModifier | Qt::ControlModifier);
  test::Key(&button, QEvent::KeyRelease, Qt::Key_M, Qt::AltModifier, true);  // a repeat: not up yet
  test::Key(&button, QEvent::KeyPress, Qt::Key_M, Qt::AltModifier, true);
  test::Key(&button, QEvent::KeyRelease, Qt::Key_M, Qt::AltModifier);
  // Six events give five calls, since the release belonging to a key repeat is dropped while the
  // repeated press goes through. The last number adds up Shift 1, Ctrl 2 and Alt 4, so Shift with
  // Ctrl gives 3.
  EXPECT_EQ(target.Keys, (std::vector<std::string>{"down 46 0", "up 46 0", "down 77 3", "down 77 4", "up 77 4"}));
}

TEST_F(ToolButtonFixture, WithoutATargetKeysReachNoHandler) {
  // A dialog's tool buttons have no target: Delete must not act on the document behind it.
  QKeyEvent e(QEvent::KeyPress, Qt::Key_Delete, Qt::NoModifier);
  QCoreApplication::sendEvent(&button, &e);
  EXPECT_FALSE(e.isAccepted()) << "the key goes on to the parent as usual";
}

TEST(ToolButton, ReadsStateAndPicturesSilentlyAndWritesOnlyWhatDiffers) {
  ToolButton b;
  int changes = 0;
  QObject::connect(&b, &ToolButton::PropertyChanged, [&] { ++changes; });
  b.ReadProperties(PropertyBag{{"State", 1}, {"SelectedPicture", QVariant::fromValue(test::Solid(8, 8, kSelected))}});
  // Sized after reading, to match the 8 by 8 picture from the bag, so that the pixel at 4, 4 is
  // inside it.
  b.resize(8, 8);
  b.show();
  EXPECT_EQ(changes, 0);
  EXPECT_EQ(b.ButtonState(), State::Selected);
  EXPECT_EQ(test::PixelOf(&b, 4, 4), kSelected);
  PropertyBag out;
  b.WriteProperties(out);
  // Stops the test here if the count is wrong, because the next lines index both entries. The
  // other pictures and properties are at their defaults and are left out.
  ASSERT_EQ(out.Entries().size(), 2u);
  EXPECT_EQ(out.Entries()[0].first, "State");
  EXPECT_EQ(out.Entries()[1].first, "SelectedPicture");
}

TEST(ToolButtonKeys, VirtualKeyCodesOfQtKeys) {
  struct Case {
    int key;
    Qt::KeyboardModifiers mods;
    int16_t code;
  };
  // The code names the key and not the character: "!" with Shift gives 0x31, the code of the 1
  // key. The keypad modifier tells 5 on the pad, 0x65, from 5 in the top row, 0x35. A key without
  // a code, such as é, gives 0.
  for (const Case c : {Case{Qt::Key_A, {}, 0x41}, Case{Qt::Key_Z, Qt::ShiftModifier, 0x5A}, Case{Qt::Key_5, {}, 0x35},
                       Case{Qt::Key_5, Qt::KeypadModifier, 0x65}, Case{Qt::Key_Exclam, Qt::ShiftModifier, 0x31},
                       Case{Qt::Key_PageUp, {}, 0x21}, Case{Qt::Key_Down, {}, 0x28}, Case{Qt::Key_Delete, {}, 0x2E},
                       Case{Qt::Key_F1, {}, 0x70}, Case{Qt::Key_Escape, {}, 0x1B}, Case{Qt::Key_BracketLeft, {}, 0xDB},
                       Case{Qt::Key_Eacute, {}, 0}}) {
    const QKeyEvent e(QEvent::KeyPress, c.key, c.mods);
    EXPECT_EQ(controls::VirtualKeyOf(e), c.code) << "key " << c.key;
  }
  // Shift 1 and Alt 4 make 5. The keypad modifier adds no bit, so with Ctrl it stays 2.
  EXPECT_EQ(controls::ShiftBitsOf(Qt::ShiftModifier | Qt::AltModifier), 5);
  EXPECT_EQ(controls::ShiftBitsOf(Qt::ControlModifier | Qt::KeypadModifier), 2);
}

}  // namespace
