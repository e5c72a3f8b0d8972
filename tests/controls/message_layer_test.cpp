/*
 * Checks how Qt events become window messages, how hooks see or consume them, and what is left for
 * Qt's own handlers. Most tests attach a SubclassingThunk to a widget's handle, name the messages
 * wanted and send a synthetic event, then compare the sink's record with the widget's counters.
 * Other tests cover handle lifetime, calls from a second thread and the order in which windows
 * end. Hover and leave tracking also depend on the real pointer position and on processed events.
 */
#include "controls/messages/message_layer.h"

#include <gtest/gtest.h>

#include <memory>
#include <thread>
#include <vector>

#include <QCoreApplication>
#include <QCursor>
#include <QElapsedTimer>
#include <QMouseEvent>
#include <QWheelEvent>
#include <QWidget>

#include "controls/messages/hooked.h"
#include "controls/messages/subclassing_thunk.h"
#include "recording_sink.h"

namespace {

using namespace platform;

// Counts what Qt's own handling of the widget saw.
class CountingWidget : public Hooked<QWidget> {
 public:
  using Hooked<QWidget>::Hooked;
  int Moves = 0, Presses = 0, Wheels = 0;

 protected:
  void mouseMoveEvent(QMouseEvent*) override { ++Moves; }
  void mousePressEvent(QMouseEvent*) override { ++Presses; }
  void wheelEvent(QWheelEvent* e) override {
    ++Wheels;
    // Leaves the event unaccepted, as a widget without any use for the wheel would.
    e->ignore();
  }
};

// The same, reached through the layer's event filter instead of its own event().
class PlainCountingWidget : public QWidget {
 public:
  int Moves = 0, Presses = 0;

 protected:
  void mouseMoveEvent(QMouseEvent*) override { ++Moves; }
  void mousePressEvent(QMouseEvent*) override { ++Presses; }
};

// sendEvent delivers before it returns, so tests can read the sink and the counters straight away.
void SendMove(QWidget* w, QPoint p) {
  QMouseEvent e(QEvent::MouseMove, p, w->mapToGlobal(p), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
  QCoreApplication::sendEvent(w, &e);
}

void SendPress(QWidget* w, QPoint p) {
  QMouseEvent e(QEvent::MouseButtonPress, p, w->mapToGlobal(p), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
  QCoreApplication::sendEvent(w, &e);
}

// Qt counts the angle in eighths of a degree, so 120 is one notch of an ordinary wheel. The pixel
// delta stays empty.
void SendWheel(QWidget* w, int delta, Qt::KeyboardModifiers mods = Qt::NoModifier) {
  QWheelEvent e(QPointF(5, 5), QPointF(w->mapToGlobal(QPoint(5, 5))), QPoint(), QPoint(0, delta), Qt::NoButton, mods,
                Qt::NoScrollPhase, false);
  QCoreApplication::sendEvent(w, &e);
}

// Processes events until the condition holds or five seconds have passed. The last call counts a
// condition that became true in the final round.
bool WaitFor(const std::function<bool()>& done) {
  QElapsedTimer t;
  t.start();
  while (!done() && t.elapsed() < 5000) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
  return done();
}

TEST(MessageLayer, HandlesAreUniqueStableAndNeverReused) {
  QWidget a, b;
  const HWND ha = HandleOf(&a);
  EXPECT_NE(ha, 0u);
  EXPECT_EQ(HandleOf(&a), ha);
  EXPECT_NE(HandleOf(&b), ha);
  EXPECT_EQ(WidgetOf(ha), &a);
  EXPECT_EQ(HandleOf(nullptr), 0u);
  // Ends the handle but not the widget, which lives on the stack. Asking again gives a new handle,
  // larger than the one b received later, so an old number cannot come to mean another window.
  DestroyWindow(ha);
  EXPECT_FALSE(IsWindow(ha));
  // Unlike HandleOf, a search does not create a handle, so it shows that none is left.
  EXPECT_EQ(FindHandle(&a), 0u);
  const HWND again = HandleOf(&a);
  EXPECT_NE(again, ha);
  EXPECT_GT(again, HandleOf(&b));
}

TEST(MessageLayer, MouseMoveReachesQtOnceUnlessConsumed) {
  // Runs the same checks over both routes into the layer: the widget's own event() and the event
  // filter.
  for (const bool selfRouting : {true, false}) {
    CountingWidget hooked;
    PlainCountingWidget plain;
    QWidget* w = selfRouting ? static_cast<QWidget*>(&hooked) : &plain;
    const int& moves = selfRouting ? hooked.Moves : plain.Moves;
    test::RecordingSink sink;
    bool consume = false;
    // Captures the flag by reference, so one hook can first let a move pass and then consume the
    // next.
    sink.OnBefore = [&](bool& handled, LRESULT&, uint32_t, WPARAM&) { handled = consume; };
    SubclassingThunk hook;
    ASSERT_TRUE(hook.Subclass(HandleOf(w), &sink, true));
    hook.AddBeforeMessages({WM_MOUSEMOVE});
    // Without mouse tracking Qt reports moves only while a button is held, so a hooked window
    // needs it switched on.
    EXPECT_TRUE(w->hasMouseTracking());

    SendMove(w, QPoint(3, 5));
    ASSERT_EQ(sink.Calls.size(), 1u) << selfRouting;
    EXPECT_EQ(sink.Calls[0].Message, WM_MOUSEMOVE);
    // The position is packed into lParam, x in the low word and y in the high word.
    EXPECT_EQ(LowWord(sink.Calls[0].LParam), 3);
    EXPECT_EQ(HighWord(sink.Calls[0].LParam), 5);
    EXPECT_EQ(moves, 1);
    consume = true;
    SendMove(w, QPoint(4, 5));
    EXPECT_EQ(moves, 1) << selfRouting;
  }
}

TEST(MessageLayer, WheelTurnsBecomeWholeNotchesWithSignExtendedDelta) {
  struct Case {
    std::vector<int> deltas;
    std::vector<int> notches;
  };
  // Turns add up until a whole notch of 120 is reached: 60 and 60 give one, 60 and -60 cancel out,
  // -15 and -105 give one downwards. A turn of 240 is split into two messages and 0 sends none.
  const Case cases[] = {
      {{-120}, {-120}},      {{240}, {120, 120}}, {{0}, {}}, {{60, 60}, {120}},
      {{60, -60}, {}},       {{-15, -105}, {-120}},
  };
  for (const Case& c : cases) {
    CountingWidget w;
    test::RecordingSink sink;
    SubclassingThunk hook;
    ASSERT_TRUE(hook.Subclass(w.Handle(), &sink, true));
    hook.AddBeforeMessages({WM_MOUSEWHEEL});
    for (int d : c.deltas) SendWheel(&w, d, Qt::ControlModifier);
    // Stops before the loop below if the counts differ, since it indexes the recorded calls.
    ASSERT_EQ(sink.Calls.size(), c.notches.size());
    for (size_t i = 0; i < c.notches.size(); ++i) {
      const WPARAM wp = sink.Calls[i].WParam;
      // The high word carries the signed delta and the low word the keys held down.
      EXPECT_EQ(HighWord(intptr_t(wp)), c.notches[i]);
      EXPECT_EQ(LowWord(intptr_t(wp)), int16_t(MK_CONTROL));
      EXPECT_EQ(int32_t(wp) < 0, c.notches[i] < 0);
      EXPECT_EQ(intptr_t(wp) < 0, c.notches[i] < 0);  // sign-extended to the full width
    }
  }
}

TEST(MessageLayer, ConsumedWheelNeverReachesQtAndTwoNotchesReachItOnce) {
  CountingWidget w;
  test::RecordingSink sink;
  bool consume = true;
  sink.OnBefore = [&](bool& handled, LRESULT&, uint32_t, WPARAM&) { handled = consume; };
  SubclassingThunk hook;
  ASSERT_TRUE(hook.Subclass(w.Handle(), &sink, true));
  hook.AddBeforeMessages({WM_MOUSEWHEEL});
  SendWheel(&w, 120);
  EXPECT_EQ(w.Wheels, 0);
  consume = false;
  SendWheel(&w, 240);
  // One message from the consumed turn and two from the double one. Qt still gets its single event
  // once, not once per notch.
  EXPECT_EQ(sink.Calls.size(), 3u);
  EXPECT_EQ(w.Wheels, 1);
}

TEST(MessageLayer, MouseLeaveOnlyWhenRequestedAndOnce) {
  QWidget w;
  w.resize(50, 50);
  w.show();
  const HWND h = HandleOf(&w);
  test::RecordingSink sink;
  SubclassingThunk hook;
  ASSERT_TRUE(hook.Subclass(h, &sink, true));
  hook.AddBeforeMessages({WM_MOUSELEAVE});
  QEvent leave(QEvent::Leave);
  QCoreApplication::sendEvent(&w, &leave);
  // Nobody has asked for the leave yet, so Qt's event alone produces no message.
  EXPECT_EQ(sink.Count(true, WM_MOUSELEAVE), 0);

  // The pointer must be inside before tracking is requested, because a request made from outside
  // is answered with a leave straight away.
  QCursor::setPos(w.mapToGlobal(QPoint(25, 25)));
  ASSERT_TRUE(TrackMouseEvent(h, TME_LEAVE));
  QCoreApplication::processEvents();
  EXPECT_EQ(sink.Count(true, WM_MOUSELEAVE), 0);
  QCoreApplication::sendEvent(&w, &leave);
  QCoreApplication::sendEvent(&w, &leave);
  // A request is used up by the first leave; the second event finds none and reports nothing.
  EXPECT_EQ(sink.Count(true, WM_MOUSELEAVE), 1);

  // Asking while the pointer is outside reports the leave at once.
  QCursor::setPos(w.mapToGlobal(QPoint(500, 500)));
  ASSERT_TRUE(TrackMouseEvent(h, TME_LEAVE));
  // The message arrives while events are processed, so the test waits for the count to go from 1
  // to 2.
  EXPECT_TRUE(WaitFor([&] { return sink.Count(true, WM_MOUSELEAVE) == 2; }));
}

TEST(MessageLayer, HoverIsReportedOnceAfterTheHoverTime) {
  QWidget w;
  w.resize(50, 50);
  w.show();
  const HWND h = HandleOf(&w);
  test::RecordingSink sink;
  SubclassingThunk hook;
  ASSERT_TRUE(hook.Subclass(h, &sink, true));
  hook.AddBeforeMessages({WM_MOUSEHOVER});
  // Places the pointer before the request, since the reported position is expected to match it.
  QCursor::setPos(w.mapToGlobal(QPoint(10, 12)));
  ASSERT_TRUE(TrackMouseEvent(h, TME_HOVER));
  EXPECT_TRUE(WaitFor([&] { return sink.Count(true, WM_MOUSEHOVER) == 1; }));
  // Nothing else is subscribed, so a single call means the hover was not repeated.
  ASSERT_EQ(sink.Calls.size(), 1u);
  EXPECT_EQ(LowWord(sink.Calls[0].LParam), 10);
  EXPECT_EQ(HighWord(sink.Calls[0].LParam), 12);
}

TEST(MessageLayer, ButtonPressAsksTheParentChainForActivation) {
  QWidget parent;
  auto* child = new CountingWidget(&parent);
  const HWND hp = HandleOf(&parent);
  test::RecordingSink sink;
  LRESULT answer = 0;
  // An answer of 0 leaves the message unhandled, so one hook can play both an indifferent parent
  // and one that decides.
  sink.OnBefore = [&](bool& handled, LRESULT& r, uint32_t, WPARAM&) {
    handled = answer != 0;
    r = answer;
  };
  SubclassingThunk hook;
  ASSERT_TRUE(hook.Subclass(hp, &sink, true));
  hook.AddBeforeMessages({WM_MOUSEACTIVATE});

  SendPress(child, QPoint(2, 2));
  ASSERT_EQ(sink.Count(true, WM_MOUSEACTIVATE), 1);
  // The press went to the child, which has no hook, yet the question arrives at the parent's
  // window.
  EXPECT_EQ(sink.Calls[0].Window, hp);
  // The low word says where the pointer is and the high word which button message caused the
  // question.
  EXPECT_EQ(LowWord(sink.Calls[0].LParam), int16_t(HTCLIENT));
  EXPECT_EQ(HighWord(sink.Calls[0].LParam), int16_t(WM_LBUTTONDOWN));
  EXPECT_EQ(child->Presses, 1);

  answer = MA_NOACTIVATEANDEAT;  // the press is dropped
  SendPress(child, QPoint(2, 2));
  EXPECT_EQ(child->Presses, 1);
  // This answer refuses activation but lets the press through, so the child's count rises again.
  answer = MA_NOACTIVATE;
  SendPress(child, QPoint(2, 2));
  EXPECT_EQ(child->Presses, 2);
}

TEST(MessageLayer, ShowingAHookedWindowAppliesItsMinimumTrackSize) {
  QWidget w;
  test::RecordingSink lower;
  SubclassingThunk hookLower;
  // Attached first, so it lies below the writer, which is attached later and sees messages first.
  ASSERT_TRUE(hookLower.Subclass(HandleOf(&w), &lower, true));
  hookLower.AddBeforeMessages({WM_GETMINMAXINFO});
  // The record travels in lParam; the receiver writes the limits into it.
  struct Writer : ISubclassingSink {
    void After(LRESULT&, HWND, uint32_t, WPARAM, LPARAM) override {}
    void Before(bool& handled, LRESULT&, HWND&, uint32_t& msg, WPARAM&, LPARAM& lParam) override {
      if (msg != WM_GETMINMAXINFO) return;
      // lParam holds the address of the sender's record, so writing through it is how the limits
      // get back to the layer.
      reinterpret_cast<MINMAXINFO*>(lParam)->ptMinTrackSize = {150, 90};
      handled = true;
    }
  } writer;
  SubclassingThunk hookTop;
  ASSERT_TRUE(hookTop.Subclass(HandleOf(&w), &writer, true));
  hookTop.AddBeforeMessages({WM_GETMINMAXINFO});
  w.show();
  // Showing the window sends the query, and the answer becomes the widget's minimum size.
  EXPECT_EQ(w.minimumSize(), QSize(150, 90));
  EXPECT_EQ(lower.Count(true, WM_GETMINMAXINFO), 0);  // consumed above it
}

TEST(MessageLayer, OtherThreadsCannotSendOrHook) {
  QWidget w;
  const HWND h = HandleOf(&w);
  int seen = 0;
  SetDefaultHandler(h, [&](uint32_t, WPARAM, LPARAM, LRESULT& r) {
    ++seen;
    r = 9;
    return true;
  });
  EXPECT_EQ(SendMessage(h, 0x400, 0, 0), 9);
  // Both results start with values a refusal would change, so 0 and false must come from the calls
  // themselves.
  LRESULT fromThread = -1;
  bool hooked = true;
  std::thread t([&] {
    fromThread = SendMessage(h, 0x400, 0, 0);
    // Offers the procedure already in place, so success would alter nothing; a null result means
    // the call was refused.
    hooked = SetWindowProc(h, GetWindowProc(h)) != nullptr;
  });
  // The thread writes to local variables, so it has to finish before they are read.
  t.join();
  EXPECT_EQ(fromThread, 0);
  EXPECT_FALSE(hooked);
  // The handler ran for the first send alone; the one from the other thread never reached it.
  EXPECT_EQ(seen, 1);
}

TEST(MessageLayer, DestroyingAWindowEndsItsChildrenFirstWhileTheyAreWhole) {
  std::vector<HWND> order;
  std::vector<bool> whole;
  auto parent = std::make_unique<CountingWidget>();
  auto* child = new CountingWidget(parent.get());
  struct Sink : ISubclassingSink {
    std::vector<HWND>* Order;
    std::vector<bool>* Whole;
    void After(LRESULT&, HWND, uint32_t, WPARAM, LPARAM) override {}
    void Before(bool&, LRESULT&, HWND& h, uint32_t& msg, WPARAM&, LPARAM&) override {
      if (msg != WM_NCDESTROY) return;
      Order->push_back(h);
      // Tests whether the handle still leads to a widget during the message, so that a hook can
      // rely on it while cleaning up.
      Whole->push_back(WidgetOf(h) != nullptr);
    }
  } sink;
  sink.Order = &order;
  sink.Whole = &whole;
  // The hooks are declared outside the widgets and outlive them, so they are still attached when
  // the parent is destroyed.
  SubclassingThunk hp, hc;
  ASSERT_TRUE(hp.Subclass(parent->Handle(), &sink, true));
  ASSERT_TRUE(hc.Subclass(child->Handle(), &sink, true));
  hp.AddBeforeMessages({WM_NCDESTROY});
  hc.AddBeforeMessages({WM_NCDESTROY});
  // Saved beforehand, since the widgets can no longer be asked once the parent is gone.
  const HWND parentHandle = parent->Handle(), childHandle = child->Handle();
  // Deletes the child as well, which belongs to its parent. The child's message has to come first,
  // while both widgets can still be found.
  parent.reset();
  EXPECT_EQ(order, (std::vector<HWND>{childHandle, parentHandle}));
  EXPECT_EQ(whole, (std::vector<bool>{true, true}));
}

}  // namespace
