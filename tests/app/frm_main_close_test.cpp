/*
 * Closes dirty and unchanged documents through the window close, the tab close box and the menu
 * commands, and checks the prompts, the saves and what stays open. Replies are queued in the
 * recording message box before each closing step, because the prompt takes its answer from that
 * queue while the close is running. Afterwards the tests compare the remaining tabs, the recorded
 * saves, the quit count and the music calls.
 */
#include <QCloseEvent>

#include "frm_main_fixture.h"
#include "platform/message_box.h"

namespace frm_main_test {
namespace {

using Close = FrmMainFixture;
using MessageBox::IdCancel;
using MessageBox::IdNo;
using MessageBox::IdYes;

// Closing the window with three documents: which are dirty, which tab is current, how
// the prompts are answered and whether a save works; then what is left and what was
// saved, and which document was in front while it was saved.
TEST_F(Close, FrmMainWindowClosePromptMatrix) {
  struct Case {
    const char* name;
    std::vector<bool> dirty;
    int16_t current;
    std::vector<int32_t> answers;
    bool saveSucceeds;
    std::vector<int> left;   // tab numbers still open
    std::vector<int> saved;  // documents handed to the save, in order
    bool unloaded;
  };
  // The expected values follow from a walk that starts at the last tab, whichever tab is current.
  // In "cancel stops the walk" tab 2 gets No and closes, tab 1 is unchanged and closes unasked,
  // and tab 0 gets Cancel, so only tab 0 is left. In the failed save tab 1 is handed to the save
  // and stays, and tab 0 is not reached.
  const std::vector<Case> cases = {
      {"nothing changed", {false, false, false}, 2, {}, true, {}, {}, true},
      {"cancel on the first tab", {true, false, false}, 2, {IdCancel}, true, {0}, {}, false},
      {"cancel stops the walk", {true, false, true}, 0, {IdNo, IdCancel}, true, {0}, {}, false},
      {"no and yes", {true, false, true}, 1, {IdNo, IdYes}, true, {}, {0}, true},
      {"yes on a tab behind the current one", {true, false, false}, 2, {IdYes}, true, {}, {0}, true},
      {"a failed save keeps the document", {true, true, false}, 2, {IdYes}, false, {0, 1}, {1}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::string> files;
    for (int i = 0; i < 3; ++i) files.push_back(Picture(std::to_string(i) + ".bmp"));
    Start(files);
    // Canvases are found by slot, not by tab number, so the map turns tab i into its slot first.
    for (int i = 0; i < 3; ++i) W().Canvas(Shell::TabCanvasMap[size_t(i)])->SetImageChanged(c.dirty[size_t(i)]);
    W().TabDocument()->SetCurrentPanel(c.current);
    commands.Saved.clear();
    commands.ActiveAtSave.clear();
    commands.SaveSucceeds = c.saveSucceeds;
    // All cases share one fixture, so counters and recorded calls from the previous case have to
    // be cleared before the close.
    quits = 0;
    test::MessageBoxes().Clear();
    for (int32_t a : c.answers) test::MessageBoxes().QueuedReplies.push_back({a, false});

    EXPECT_EQ(W().close(), c.unloaded);

    std::vector<std::string> left, saved;
    for (int i : c.left) left.push_back(files[size_t(i)]);
    for (int i : c.saved) saved.push_back(files[size_t(i)]);
    EXPECT_EQ(TabFiles(), left);
    EXPECT_EQ(commands.Saved, saved);
    EXPECT_EQ(commands.ActiveAtSave, saved) << "the document saved is the one in front";
    EXPECT_EQ(quits, c.unloaded ? 1 : 0);
    // One box per queued answer also proves that unchanged documents closed without asking.
    EXPECT_EQ(test::MessageBoxes().Shown.size(), c.answers.size());
    // Destroying the window here keeps two from existing at once: Start builds the new window
    // before its assignment would delete the old one.
    window_.reset();
  }
}

TEST_F(Close, FrmMainPromptNamesTheFileAndANeverSavedDocumentAsks) {
  const std::string a = Picture("文档 一.bmp");
  Start({a});
  // The changed flag is not set here; the raw format of 0 alone is what makes the close ask.
  W().Canvas(0)->Cimg()->SetRawImageFormat(0);  // as a new or pasted image
  test::MessageBoxes().QueuedReplies.push_back({IdNo, false});
  EXPECT_EQ(W().CloseDocument(0), IdNo);
  ASSERT_EQ(test::MessageBoxes().Shown.size(), 1u);
  const MessageBox::Request& r = test::MessageBoxes().Shown[0];
  EXPECT_EQ(r.Prompt, "要在关闭之前存储对Dravn TessaLine文档文档 一.bmp的更改吗？");
  EXPECT_EQ(r.Style & MessageBox::StyleIconMask, 0x40);
  EXPECT_EQ(r.Style & MessageBox::StyleButtonMask, 3) << "yes, no and cancel";
  EXPECT_EQ(W().TabDocument()->PanelCount(), 0);
}

TEST_F(Close, FrmMainTabCloseBoxOnABackTabSavesThatTab) {
  const std::string a = Picture("a.bmp"), b = Picture("b.bmp");
  Start({a, b});
  W().Canvas(Shell::TabCanvasMap[0])->SetImageChanged(true);
  test::MessageBoxes().QueuedReplies.push_back({IdYes, false});
  emit W().TabDocument()->CloseImage(0);
  EXPECT_EQ(commands.Saved, (std::vector<std::string>{a}));
  EXPECT_EQ(TabFiles(), (std::vector<std::string>{b}));
  // With a's tab gone, b has moved from tab 1 to tab 0, so entry 0 of the map now gives b's slot.
  EXPECT_EQ(Shell::ActiveCanvasIndex, Shell::TabCanvasMap[0]);
}

TEST_F(Close, FrmMainExitKeyAndCloseAllGoThroughThePrompts) {
  Start({Picture("a.bmp"), Picture("b.bmp")});
  W().Canvas(Shell::TabCanvasMap[0])->SetImageChanged(true);
  test::MessageBoxes().QueuedReplies.push_back({IdCancel, false});
  W().OnAcceleratorCommand(1005);  // close all
  // The unchanged b closes without a prompt, and Cancel keeps the dirty a, which therefore asks
  // again on exit.
  EXPECT_EQ(W().TabDocument()->PanelCount(), 1);
  test::MessageBoxes().QueuedReplies.push_back({IdNo, false});
  W().OnAcceleratorCommand(1007);  // exit
  EXPECT_EQ(W().TabDocument()->PanelCount(), 0);
  EXPECT_EQ(quits, 1);
  EXPECT_EQ(Shell::FrmMainInstance, nullptr);
}

TEST_F(Close, FrmMainUnloadStopsTheMusicThenWritesSettingsThenClosesTheDevice) {
  Start();
  EXPECT_EQ(music.Calls, (std::vector<std::string>{"start2"}));
  EXPECT_TRUE(W().close());
  // Only the last entry carries "+settings", so the settings file did not yet exist at the stop
  // and was written before the device closed.
  EXPECT_EQ(music.Calls, (std::vector<std::string>{"start2", "stop5", "close+settings"}));
}

}  // namespace
}  // namespace frm_main_test
