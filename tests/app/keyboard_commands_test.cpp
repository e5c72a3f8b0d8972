/*
 * Sends key and wheel events to the main window and checks which commands, tools and colour
 * actions they set off. Accelerators with modifiers act through the menu items and respect their
 * enabled state, whereas bare letters pick tools when the key is released. The tests read the
 * outcome from the fixture's recorders (file clicks, dialog calls, tool clicks, swaps) and from
 * the undo step count of the active document. InstallAccelerators has to run after Start and
 * before the first key.
 */
#include <QLineEdit>
#include <QScrollBar>
#include <QWheelEvent>

#include "app/keyboard_commands.h"
#include "platform/clipboard.h"
#include "menu_fixture.h"

namespace menu_test {
namespace {

class Keyboard : public MenuFixture {
 protected:
  // Aims at the main window; tests that type into a box call KeyClick with the box instead.
  void Key(Qt::Key key, Qt::KeyboardModifiers mods = Qt::NoModifier) { KeyClick(&W(), key, mods); }
};

struct KeyRow {
  Qt::Key Key;
  Qt::KeyboardModifiers Mods;
  uint16_t Id;
};

TEST_F(Keyboard, EveryIdRunsItsItemOnlyWhileItIsEnabled) {
  Start();
  Open();
  InstallAccelerators();
  // File ids reach the head of the chain; the others are seen by what they do.
  const std::vector<KeyRow> fileKeys = {{Qt::Key_N, Qt::ControlModifier, 1000},
                                        {Qt::Key_O, Qt::ControlModifier, 1001},
                                        {Qt::Key_S, Qt::ControlModifier, 1002},
                                        {Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier, 1003},
                                        {Qt::Key_W, Qt::ControlModifier, 1004},
                                        {Qt::Key_W, Qt::ControlModifier | Qt::AltModifier, 1005},
                                        {Qt::Key_P, Qt::ControlModifier, 1006},
                                        {Qt::Key_Q, Qt::ControlModifier, 1007}};
  // Matched to fileKeys by position: Ctrl+W stands at place 4, so it must click File item 12.
  const std::vector<int16_t> items = {0, 1, 5, 6, 12, 13, 8, 14};
  for (bool enabled : {true, false}) {
    fileMenu.Clicks.clear();
    for (size_t i = 0; i < fileKeys.size(); ++i) {
      Item("File", items[i])->setEnabled(enabled);
      Key(fileKeys[i].Key, fileKeys[i].Mods);
    }
    EXPECT_EQ(fileMenu.Clicks, enabled ? items : (std::vector<int16_t>{0, 1, 14})) << "new, open and exit always act";
  }

  // The dialog keys, on and off.
  const std::vector<std::tuple<Qt::Key, Qt::KeyboardModifiers, const char*, int16_t, const char*>> dialogKeys = {
      {Qt::Key_F5, Qt::ControlModifier, "Edit", 9, "MultiUse:Fill"},
      {Qt::Key_I, Qt::ControlModifier | Qt::AltModifier, "ImageS", 2, "MultiUse:ImageSize"},
      {Qt::Key_L, Qt::ControlModifier, "Adjust", 3, "Level:ImageSize"},
      {Qt::Key_M, Qt::ControlModifier, "Adjust", 4, "Curve:ImageSize"},
      {Qt::Key_U, Qt::ControlModifier, "Adjust", 8, "Adjust:AdjustHSB"},
      {Qt::Key_B, Qt::ControlModifier, "Adjust", 9, "Adjust:ColorBalance"},
      {Qt::Key_B, Qt::ControlModifier | Qt::ShiftModifier | Qt::AltModifier, "Adjust", 10, "BlackAndWhite:ColorBalance"},
      {Qt::Key_F6, Qt::ShiftModifier, "Selection", 10, "Selection:SelectionFeather"}};
  // The order of the rows matters. Level, Curve and BlackAndWhite store no key of their own, so
  // the text after the colon is the key left by an earlier row: Level shows ImageSize because the
  // image size dialog came just before it. Moving a row changes the strings expected of its
  // neighbours.
  for (bool enabled : {true, false}) {
    dialogs.Calls.clear();
    std::vector<std::string> expected;
    for (const auto& [key, mods, array, index, call] : dialogKeys) {
      Item(array, index)->setEnabled(enabled);
      Key(key, mods);
      if (enabled) expected.push_back(call);
    }
    EXPECT_EQ(dialogs.Calls, expected);
  }

  // The at-once keys: one undo step each while on, nothing while off.
  const std::vector<std::tuple<Qt::Key, Qt::KeyboardModifiers, int16_t>> adjustKeys = {
      {Qt::Key_L, Qt::ControlModifier | Qt::ShiftModifier, 0},
      {Qt::Key_L, Qt::ControlModifier | Qt::ShiftModifier | Qt::AltModifier, 1},
      {Qt::Key_B, Qt::ControlModifier | Qt::ShiftModifier, 2},
      {Qt::Key_I, Qt::ControlModifier, 13},
      {Qt::Key_U, Qt::ControlModifier | Qt::ShiftModifier, 19}};
  for (const auto& [key, mods, index] : adjustKeys) {
    SCOPED_TRACE(index);
    // The press with the item off goes first, so one count serves both checks: unchanged, then one
    // higher.
    Item("Adjust", index)->setEnabled(false);
    const int32_t steps = Steps();
    Key(key, mods);
    EXPECT_EQ(Steps(), steps);
    Item("Adjust", index)->setEnabled(true);
    Key(key, mods);
    EXPECT_EQ(Steps(), steps + 1);
  }

  // Undo and redo.
  const int32_t steps = Steps();
  // The at-once keys above left steps behind, so there is something to undo. Undoing also has to
  // enable redo, Edit item 1, or Ctrl+R would be refused.
  Key(Qt::Key_Z, Qt::ControlModifier);
  EXPECT_EQ(Steps(), steps - 1);
  EXPECT_TRUE(Item("Edit", 1)->isEnabled());
  Key(Qt::Key_R, Qt::ControlModifier);
  EXPECT_EQ(Steps(), steps);
  Item("Edit", 0)->setEnabled(false);
  Key(Qt::Key_Z, Qt::ControlModifier);
  EXPECT_EQ(Steps(), steps);

  // Selection keys.
  Key(Qt::Key_A, Qt::ControlModifier);
  // UseDefaultSetting is true while nothing is selected, so false here means that Ctrl+A made a
  // selection.
  EXPECT_FALSE(View().Selection->UseDefaultSetting());
  Key(Qt::Key_D, Qt::ControlModifier);
  EXPECT_TRUE(View().Selection->UseDefaultSetting());
  // Ctrl+D has just removed the selection, so staying without one shows that the disabled item
  // held Ctrl+A back.
  Item("Selection", 0)->setEnabled(false);
  Key(Qt::Key_A, Qt::ControlModifier);
  EXPECT_TRUE(View().Selection->UseDefaultSetting());

  // The ids without a command.
  dialogs.Calls.clear();
  const int32_t before = Steps();
  Key(Qt::Key_C, Qt::ControlModifier | Qt::ShiftModifier);
  Key(Qt::Key_V, Qt::ControlModifier | Qt::ShiftModifier);
  Key(Qt::Key_C, Qt::ControlModifier | Qt::AltModifier);
  EXPECT_TRUE(dialogs.Calls.empty());
  EXPECT_EQ(Steps(), before);
  EXPECT_EQ(W().TabDocument()->PanelCount(), 1);
  // These recorders are not cleared during the test, so the check covers all keys pressed above,
  // among them Ctrl+Z, Ctrl+B and Ctrl+D, whose bare letters do act.
  EXPECT_TRUE(toolClicks.empty()) << "letters released with modifiers pick no tool";
  EXPECT_EQ(swaps + defaultColours, 0);
}

TEST_F(Keyboard, PasteReadsTheClipboardWhenTheKeyArrives) {
  Start();
  InstallAccelerators();
  EXPECT_FALSE(Item("Edit", 6)->isEnabled());
  // A picture put on the clipboard behind the menu's back.
  CImage img;
  ASSERT_TRUE(img.CreateNewImage(6, 4, 24, 0x00FF00));
  ASSERT_TRUE(img.CopyToClipBoard());
  // The paste item was disabled a moment ago, yet the key must still open the picture as a new
  // document.
  Key(Qt::Key_V, Qt::ControlModifier);
  ASSERT_EQ(W().TabDocument()->PanelCount(), 1);
  EXPECT_EQ(View().Cimg->Width(), 6);
}

TEST_F(Keyboard, EveryIdWithoutADocumentDoesNothing) {
  Start();
  platform::Clipboard::SetText("text only");
  InstallAccelerators();
  // Covers the whole id range, including numbers with no command. New (1000), open (1001) and exit
  // (1007) are left out because they act without a document.
  for (uint16_t id = 1000; id < 2000; ++id)
    if (id != 1000 && id != 1001 && id != 1007) keys.OnAcceleratorCommand(id);
  Key(Qt::Key_H, Qt::ControlModifier);
  Key(Qt::Key_Delete);
  EXPECT_EQ(W().TabDocument()->PanelCount(), 0);
  EXPECT_TRUE(dialogs.Calls.empty());
  EXPECT_TRUE(fileMenu.Clicks.empty());
  EXPECT_TRUE(Prompts().empty());
}

TEST_F(Keyboard, CtrlHTogglesTheAntsOfTheActiveDocument) {
  Start();
  Open();
  InstallAccelerators();
  SelectRect(1, 1, 4, 3);
  // The state is read instead of assumed; two presses have to lead back to it.
  const bool shown = View().AntVisible();
  Key(Qt::Key_H, Qt::ControlModifier);
  EXPECT_EQ(View().AntVisible(), !shown);
  Key(Qt::Key_H, Qt::ControlModifier);
  EXPECT_EQ(View().AntVisible(), shown);
}

TEST_F(Keyboard, LettersPickToolsAndColoursOnReleaseButNotWhileTyping) {
  Start();
  Open();
  InstallAccelerators();
  // Tool 0 is the one M stands for, so pressing M records no click. Z then gives 12, B gives 8 and
  // Q gives nothing.
  AppSettings::LastSelectedTool = 0;
  Key(Qt::Key_M);  // the tool already
  Key(Qt::Key_Z);
  Key(Qt::Key_B);
  Key(Qt::Key_Q);  // no tool
  EXPECT_EQ(toolClicks, (std::vector<int16_t>{12, 8}));
  Key(Qt::Key_X);
  Key(Qt::Key_X);
  Key(Qt::Key_D);
  EXPECT_EQ(swaps, 2);
  EXPECT_EQ(defaultColours, 1);
  // Holding X repeats its release: one swap.
  QKeyEvent repeated(QEvent::KeyRelease, Qt::Key_X, Qt::NoModifier, "x", true);
  // The last argument of the event marks it as auto-repeated, as Qt does while a key is held down.
  QApplication::sendEvent(&W(), &repeated);
  EXPECT_EQ(swaps, 2);
  // Ctrl let go before Z: the accelerator's letter still picks no tool, and a release
  // whose press never came here picks none either.
  {
    // Sent to the widget with the focus, where real key events would arrive, or to the window if
    // there is none.
    QWidget* to = QApplication::focusWidget() ? QApplication::focusWidget() : &W();
    QKeyEvent ctrlDown(QEvent::KeyPress, Qt::Key_Control, Qt::ControlModifier);
    QKeyEvent zDown(QEvent::KeyPress, Qt::Key_Z, Qt::ControlModifier);
    QKeyEvent ctrlUp(QEvent::KeyRelease, Qt::Key_Control, Qt::NoModifier);
    QKeyEvent zUp(QEvent::KeyRelease, Qt::Key_Z, Qt::NoModifier, "z");
    QKeyEvent hUp(QEvent::KeyRelease, Qt::Key_H, Qt::NoModifier, "h");
    // Z was pressed with Ctrl and released without it, so the modifiers at release are not enough
    // to tell; the press must be remembered. H comes as a release alone.
    for (QKeyEvent* e : {&ctrlDown, &zDown, &ctrlUp, &zUp, &hUp}) QApplication::sendEvent(to, e);
    EXPECT_EQ(toolClicks, (std::vector<int16_t>{12, 8}));
    // A full press and release of H does pick tool 11, which proves that the missing press stopped
    // it before.
    Key(Qt::Key_H);
    EXPECT_EQ(toolClicks, (std::vector<int16_t>{12, 8, 11}));
  }

  // Delete clears a selection, once, as one step "清除"; not while a box is typed in.
  SelectRect(1, 1, 4, 3);
  const int32_t steps = Steps();
  Key(Qt::Key_Delete);
  EXPECT_EQ(Steps(), steps + 1);
  // The box sits inside the window's tool bar, so the window's key handling could get at its keys;
  // typing has to stay with the box.
  auto* box = new QLineEdit(W().PicToolBar());
  box->show();
  box->setFocus();
  QApplication::processEvents();
  KeyClick(box, Qt::Key_Delete);
  KeyClick(box, Qt::Key_Z);
  KeyClick(box, Qt::Key_X);
  EXPECT_EQ(Steps(), steps + 1);
  EXPECT_EQ(toolClicks.size(), 3u);
  EXPECT_EQ(swaps, 2);
  EXPECT_EQ(box->text(), "zx");
  // With the box gone, Delete is no longer taken as typing, so the unchanged count below is due to
  // the missing selection alone.
  delete box;
  // Without a selection Delete writes nothing.
  View().CancelSelect();
  const int32_t after = Steps();
  Key(Qt::Key_Delete);
  EXPECT_EQ(Steps(), after);
}

TEST_F(Keyboard, WheelStepsTheSwatchesOneRowPerNotchWithinTheRange) {
  Start();
  QScrollBar scroll(Qt::Vertical);
  scroll.setRange(0, 3);
  scroll.setValue(3);
  keys.WatchSwatchScroll(&scroll);
  // The delta is in Qt's angle units, where 120 is one notch and a positive value turns upward,
  // towards smaller scroll values.
  const auto wheel = [&](int delta) {
    QWheelEvent e(QPointF(1, 1), QPointF(1, 1), QPoint(), QPoint(0, delta), Qt::NoButton, Qt::NoModifier,
                  Qt::NoScrollPhase, false);
    QApplication::sendEvent(&scroll, &e);
  };
  wheel(-120);
  EXPECT_EQ(scroll.value(), 3) << "down at the end stays there";
  wheel(120);
  EXPECT_EQ(scroll.value(), 2);
  wheel(60);
  EXPECT_EQ(scroll.value(), 2) << "half a notch waits for the other half";
  // The second 60 completes the 120 begun above, so the bar moves one row, from 2 to 1.
  wheel(60);
  EXPECT_EQ(scroll.value(), 1);
  // Three notches from row 1 would reach -2; the range stops the bar at 0.
  wheel(360);
  EXPECT_EQ(scroll.value(), 0);
  // Ends the watch while the bar still exists, as it is a local of this test.
  keys.WatchSwatchScroll(nullptr);
}

}  // namespace
}  // namespace menu_test
