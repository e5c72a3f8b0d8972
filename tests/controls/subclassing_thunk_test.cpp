/*
 * Checks how a hook sits between a window and the procedure it replaced: a message goes to the
 * receiver's Before, then to the replaced procedure, then to After, and the hook's lists decide
 * which messages the receiver sees. The fixture's window has a recording procedure of its own at
 * the bottom of the chain, so comparing its log with that of the RecordingSink shows who got a
 * message and when. Hooks can be stacked, the newest on top. A hook serves one window in its life:
 * after Unsubclass or the end of the window it is spent.
 */
#include "controls/messages/subclassing_thunk.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include <QWidget>

#include "controls/messages/message_layer.h"
#include "recording_sink.h"

namespace {

using platform::HWND;
using platform::LRESULT;
using platform::SendMessage;

// The low four bits differ, so the window's own answers are 40, 41 and 42, and a result tells
// which message got through to it.
constexpr uint32_t kMsgA = 0x400;
constexpr uint32_t kMsgB = 0x401;
constexpr uint32_t kMsgC = 0x402;

// A window whose own procedure answers 40 + the low bits of the message and records
// what reached it.
class SubclassingThunkTest : public ::testing::Test {
 protected:
  void SetUp() override {
    window = std::make_unique<QWidget>();
    h = platform::HandleOf(window.get());
    platform::SetDefaultHandler(h, [this](uint32_t msg, platform::WPARAM wParam, platform::LPARAM, LRESULT& r) {
      own.push_back({msg, wParam});
      r = 40 + LRESULT(msg & 0xF);
      return true;
    });
  }
  // Follows the Previous links from the top procedure down. The window's own procedure counts too,
  // so a window without hooks gives 1 and a hook adds 1.
  int ChainLength() const {
    int n = 0;
    for (auto p = platform::GetWindowProc(h); p; p = p->Previous) ++n;
    return n;
  }

  struct OwnCall {
    uint32_t Message;
    platform::WPARAM WParam;
  };
  std::unique_ptr<QWidget> window;
  HWND h = 0;
  std::vector<OwnCall> own;
};

TEST_F(SubclassingThunkTest, UnlistedMessagePassesUnchanged) {
  test::RecordingSink sink;
  SubclassingThunk hook;
  ASSERT_TRUE(hook.Subclass(h, &sink, true));
  hook.AddBeforeMessages({kMsgA});
  hook.AddAfterMessages({kMsgA});
  EXPECT_EQ(SendMessage(h, kMsgB, 7, 8), 41);
  EXPECT_TRUE(sink.Calls.empty());
  ASSERT_EQ(own.size(), 1u);
  EXPECT_EQ(own[0].WParam, 7u);
}

TEST_F(SubclassingThunkTest, BeforeResultAndHandledFlag) {
  struct Case {
    bool handled;
    LRESULT expected;
    size_t ownCalls;
    int afterCalls;
  };
  // When handled, the 5 from Before is the result, and neither the window nor After is called.
  // When not handled, the 5 is dropped and the window's 40 counts.
  for (const Case c : {Case{true, 5, 0, 0}, Case{false, 40, 1, 1}}) {
    own.clear();
    test::RecordingSink sink;
    sink.OnBefore = [&](bool& handled, LRESULT& r, uint32_t, platform::WPARAM&) {
      handled = c.handled;
      r = 5;
    };
    // Declared after the sink and so destroyed before it: the hook does not outlive the receiver
    // it was given.
    SubclassingThunk hook;
    ASSERT_TRUE(hook.Subclass(h, &sink, true));
    hook.AddBeforeMessages({kMsgA});
    hook.AddAfterMessages({kMsgA});
    EXPECT_EQ(SendMessage(h, kMsgA, 0, 0), c.expected) << c.handled;
    EXPECT_EQ(own.size(), c.ownCalls);
    EXPECT_EQ(sink.Count(false, kMsgA), c.afterCalls);
  }
}

TEST_F(SubclassingThunkTest, BothListsRunBeforeOwnAfterInOrderAndAfterDecides) {
  test::RecordingSink sink;
  sink.OnBefore = [&](bool&, LRESULT&, uint32_t, platform::WPARAM& wParam) {
    EXPECT_TRUE(own.empty());
    wParam = 99;  // what Before leaves is what the window gets
  };
  // The window has run once by now and r holds its answer; the 7 written here replaces it as the
  // result of SendMessage.
  sink.OnAfter = [&](LRESULT& r, uint32_t) {
    EXPECT_EQ(own.size(), 1u);
    EXPECT_EQ(r, 40);
    r = 7;
  };
  SubclassingThunk hook;
  hook.AddBeforeMessages({kMsgA});  // lists may be filled before Subclass
  hook.AddAfterMessages({kMsgA});
  ASSERT_TRUE(hook.Subclass(h, &sink, true));
  EXPECT_EQ(SendMessage(h, kMsgA, 1, 2), 7);
  ASSERT_EQ(own.size(), 1u);
  EXPECT_EQ(own[0].WParam, 99u);
  ASSERT_EQ(sink.Calls.size(), 2u);
  EXPECT_TRUE(sink.Calls[0].Before);
  EXPECT_FALSE(sink.Calls[1].Before);
  EXPECT_EQ(sink.Calls[0].Window, h);
}

TEST_F(SubclassingThunkTest, AllBeforeWithAfterListCallsAfterOnlyForListed) {
  test::RecordingSink sink;
  SubclassingThunk hook;
  ASSERT_TRUE(hook.Subclass(h, &sink, true));
  // The flag shows Before each message without a list, while After still goes by its own list.
  // kMsgC therefore gets a Before but no After.
  hook.SetAllBeforeMessages(true);
  hook.AddAfterMessages({kMsgA, kMsgB});
  for (uint32_t m : {kMsgA, kMsgB, kMsgC}) SendMessage(h, m, 0, 0);
  EXPECT_EQ(sink.Count(true, kMsgA) + sink.Count(true, kMsgB) + sink.Count(true, kMsgC), 3);
  EXPECT_EQ(sink.Count(false, kMsgA), 1);
  EXPECT_EQ(sink.Count(false, kMsgB), 1);
  EXPECT_EQ(sink.Count(false, kMsgC), 0);
  // Switching the flag off again brings the (still empty) before list back.
  hook.SetAllBeforeMessages(false);
  SendMessage(h, kMsgC, 0, 0);
  // Still the single call from the loop above; the last send went past the receiver.
  EXPECT_EQ(sink.Count(true, kMsgC), 1);
}

TEST_F(SubclassingThunkTest, AddMessagesReportsDuplicatesButAddsTheRest) {
  SubclassingThunk hook;
  EXPECT_TRUE(hook.AddBeforeMessages(std::vector<uint32_t>{}));
  EXPECT_TRUE(hook.AddBeforeMessages({kMsgA}));
  // kMsgA is already listed and also stands twice in the call, hence False. kMsgB behind it is
  // added all the same, and no entry is doubled.
  EXPECT_FALSE(hook.AddBeforeMessages({kMsgA, kMsgA, kMsgB}));
  EXPECT_EQ(hook.BeforeMessages(), (std::vector<uint32_t>{kMsgA, kMsgB}));
  EXPECT_TRUE(hook.AfterMessages().empty());
  EXPECT_TRUE(hook.AddAfterMessages({kMsgA}));  // the lists are separate
  EXPECT_FALSE(hook.AddMessage(SubclassingThunk::MessageList::After, kMsgA));
}

TEST_F(SubclassingThunkTest, SecondSubclassIsRefusedBeforeAndAfterUnsubclass) {
  QWidget other;
  const HWND h2 = platform::HandleOf(&other);
  test::RecordingSink sink;
  SubclassingThunk hook;
  EXPECT_FALSE(hook.Unsubclass());  // never hooked
  ASSERT_TRUE(hook.Subclass(h, &sink, true));
  EXPECT_FALSE(hook.Subclass(h2, &sink, true));
  EXPECT_EQ(hook.hWnd(), h);
  EXPECT_TRUE(hook.Unsubclass());
  // Unsubclass does not free the hook for another window, and it goes on naming the first one.
  EXPECT_FALSE(hook.Subclass(h2, &sink, true));
  EXPECT_EQ(hook.hWnd(), h);
  EXPECT_TRUE(hook.Unsubclass());  // spent: True without effect
  EXPECT_EQ(ChainLength(), 1);
}

TEST_F(SubclassingThunkTest, RemovingALowerHookKeepsTheChainWorkingAndFreesTheRecord) {
  test::RecordingSink sinkA, sinkB;
  auto a = std::make_unique<SubclassingThunk>();
  SubclassingThunk b;
  ASSERT_TRUE(a->Subclass(h, &sinkA, true));
  a->AddBeforeMessages({kMsgA});
  ASSERT_TRUE(b.Subclass(h, &sinkB, true));
  b.AddBeforeMessages({kMsgA});
  // Two hooks and the window's own procedure.
  EXPECT_EQ(ChainLength(), 3);
  EXPECT_EQ(SendMessage(h, kMsgA, 0, 0), 40);
  EXPECT_EQ(sinkA.Count(true, kMsgA), 1);
  EXPECT_EQ(sinkB.Count(true, kMsgA), 1);

  // a lies beneath b, so it cannot be removed by just resetting the top of the chain: b has to be
  // left passing its messages to the window's own procedure.
  EXPECT_TRUE(a->Unsubclass());
  // Destroying the hook at once shows that the chain no longer needs it when the next message is
  // sent.
  a.reset();
  EXPECT_EQ(ChainLength(), 2);  // no pass-through left behind
  EXPECT_EQ(SendMessage(h, kMsgA, 0, 0), 40);
  EXPECT_EQ(sinkA.Count(true, kMsgA), 1);
  EXPECT_EQ(sinkB.Count(true, kMsgA), 2);
  EXPECT_EQ(own.size(), 2u);

  // The top hook leaving puts the window's own procedure back.
  EXPECT_TRUE(b.Unsubclass());
  EXPECT_EQ(ChainLength(), 1);
  EXPECT_EQ(SendMessage(h, kMsgA, 0, 0), 40);
}

TEST_F(SubclassingThunkTest, CallOrigWndProcRunsTheReplacedProcedure) {
  test::RecordingSink lower;
  SubclassingThunk first, second;
  SubclassingThunk unhooked;
  // Without a hooked window there is no replaced procedure to run, and the answer is 0.
  EXPECT_EQ(unhooked.CallOrigWndProc(kMsgA, 0, 0), 0);
  ASSERT_TRUE(first.Subclass(h, &lower, true));
  first.AddBeforeMessages({kMsgB});
  test::RecordingSink upper;
  upper.OnBefore = [&](bool& handled, LRESULT& r, uint32_t, platform::WPARAM&) {
    r = second.CallOrigWndProc(kMsgB, 0, 0) + 100;  // through the lower hook to the window
    handled = true;
  };
  ASSERT_TRUE(second.Subclass(h, &upper, true));
  second.AddBeforeMessages({kMsgA});
  // The inner kMsgB passes the lower hook and earns 41 from the window, and 100 is added. The
  // handled flag stops kMsgA in the upper hook, so the window sees kMsgB only.
  EXPECT_EQ(SendMessage(h, kMsgA, 0, 0), 141);
  EXPECT_EQ(lower.Count(true, kMsgB), 1);
  ASSERT_EQ(own.size(), 1u);
  EXPECT_EQ(own[0].Message, kMsgB);
}

TEST_F(SubclassingThunkTest, UnsubclassInsideBeforeCompletesTheMessageWithoutAfter) {
  test::RecordingSink sink;
  SubclassingThunk hook;
  // The hook is removed while its own Before is still running. The message must go on to the
  // window and bring back 40, but After is skipped.
  sink.OnBefore = [&](bool&, LRESULT&, uint32_t, platform::WPARAM&) { EXPECT_TRUE(hook.Unsubclass()); };
  ASSERT_TRUE(hook.Subclass(h, &sink, true));
  hook.AddBeforeMessages({kMsgA});
  hook.AddAfterMessages({kMsgA});
  EXPECT_EQ(SendMessage(h, kMsgA, 0, 0), 40);
  EXPECT_EQ(own.size(), 1u);
  EXPECT_EQ(sink.Count(false, kMsgA), 0);
  EXPECT_EQ(ChainLength(), 1);
  EXPECT_EQ(SendMessage(h, kMsgA, 0, 0), 40);
  // The second send no longer meets the receiver, so its count stays at 1.
  EXPECT_EQ(sink.Count(true, kMsgA), 1);
}

TEST_F(SubclassingThunkTest, ReceiverMaySendToItsOwnWindowFromBefore) {
  test::RecordingSink sink;
  SubclassingThunk hook;
  sink.OnBefore = [&](bool&, LRESULT&, uint32_t msg, platform::WPARAM&) {
    // The inner message passes through this same hook and calls this action again. Without the
    // test for kMsgA it would send kMsgB without end.
    if (msg == kMsgA) {
      EXPECT_EQ(SendMessage(h, kMsgB, 0, 0), 41);
    }
  };
  ASSERT_TRUE(hook.Subclass(h, &sink, true));
  hook.AddBeforeMessages({kMsgA, kMsgB});
  EXPECT_EQ(SendMessage(h, kMsgA, 0, 0), 40);
  EXPECT_EQ(sink.Count(true, kMsgB), 1);
  EXPECT_EQ(own.size(), 2u);
}

TEST_F(SubclassingThunkTest, DestroyedWindowReleasesTheRecordAndLeavesTheHookSpent) {
  test::RecordingSink sink;
  SubclassingThunk hook;
  ASSERT_TRUE(hook.Subclass(h, &sink, true));
  // WM_NCDESTROY is the last message a window gets, so the hook has to let go of the window after
  // it, yet still deliver both calls.
  hook.AddBeforeMessages({platform::WM_NCDESTROY});
  hook.AddAfterMessages({platform::WM_NCDESTROY});
  EXPECT_NE(hook.ThunkAddress(), nullptr);
  platform::DestroyWindow(h);
  EXPECT_EQ(sink.Count(true, platform::WM_NCDESTROY), 1);
  EXPECT_EQ(sink.Count(false, platform::WM_NCDESTROY), 1);
  EXPECT_FALSE(platform::IsWindow(h));
  // The address was there while the hook was in place; null shows that the record went with the
  // window, without a call to Unsubclass.
  EXPECT_EQ(hook.ThunkAddress(), nullptr);
  EXPECT_TRUE(hook.AddBeforeMessages({kMsgC}));  // reaches no window
  EXPECT_EQ(SendMessage(h, kMsgC, 0, 0), 0);
  EXPECT_TRUE(hook.Unsubclass());
  EXPECT_EQ(hook.hWnd(), h);
  // The widget itself lives on and gets a fresh handle when asked.
  const HWND again = platform::HandleOf(window.get());
  // The new handle differs from the old one, so the spent hook, which still names h, does not
  // refer to the new window by accident.
  EXPECT_NE(again, h);
  EXPECT_TRUE(platform::IsWindow(again));
}

TEST_F(SubclassingThunkTest, DeletingTheWidgetEndsItsChainWithoutTouchingIt) {
  test::RecordingSink sink;
  SubclassingThunk hook;
  bool widgetGoneDuringMessage = false;
  sink.OnBefore = [&](bool&, LRESULT&, uint32_t msg, platform::WPARAM&) {
    // The handle no longer leads to the widget when the message arrives, so a receiver cannot
    // reach an object that is being destroyed.
    if (msg == platform::WM_NCDESTROY) widgetGoneDuringMessage = platform::WidgetOf(h) == nullptr;
  };
  ASSERT_TRUE(hook.Subclass(h, &sink, true));
  hook.AddBeforeMessages({platform::WM_NCDESTROY});
  window.reset();
  EXPECT_EQ(sink.Count(true, platform::WM_NCDESTROY), 1);
  EXPECT_TRUE(widgetGoneDuringMessage);
  EXPECT_FALSE(platform::IsWindow(h));
  EXPECT_TRUE(hook.Unsubclass());
}

TEST_F(SubclassingThunkTest, SubclassOfNoWindowIsRefused) {
  test::RecordingSink sink;
  SubclassingThunk hook;
  EXPECT_FALSE(hook.Subclass(0, &sink, true));
  // A nonzero number that belongs to no window is refused just like 0.
  EXPECT_FALSE(hook.Subclass(0x7FFFFFF0u, &sink, true));
  EXPECT_EQ(hook.hWnd(), 0u);
  // A refused attempt does not use the hook up; only a successful one does.
  EXPECT_TRUE(hook.Subclass(h, &sink, true));
}

}  // namespace
