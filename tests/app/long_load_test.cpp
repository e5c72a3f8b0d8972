// Reading a file off the interface thread: the window is painted first, a busy bar
// shows once the reading takes a while, and message boxes reach the interface thread.
#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QProgressDialog>
#include <QThread>
#include <QTimer>
#include <QWidget>
#include <atomic>
#include <chrono>
#include <thread>

#include "app/long_load.h"
#include "platform/message_box.h"
#include "support/recording_message_box.h"

namespace {

struct PaintCounter : QObject {
  std::atomic<int> Paints{0};
  bool eventFilter(QObject*, QEvent* e) override {
    if (e->type() == QEvent::Paint) ++Paints;
    return false;
  }
};

TEST(LongLoad, WindowIsPaintedFirstAndProgressShowsForALongReading) {
  QWidget window;
  window.resize(300, 200);
  window.show();
  QApplication::processEvents();
  PaintCounter counter;
  window.installEventFilter(&counter);

  int paintsWhenReadingStarted = -1;
  bool onWorker = false;
  bool progressShown = false;
  QTimer probe;
  QObject::connect(&probe, &QTimer::timeout, [&] {
    if (auto* p = window.findChild<QProgressDialog*>(QStringLiteral("LoadProgress")); p && p->isVisible())
      progressShown = true;
  });
  probe.start(50);
  const bool result = LongLoad::Run(&window, [&] {
    paintsWhenReadingStarted = counter.Paints;
    onWorker = QThread::currentThread() != qApp->thread();
    EXPECT_TRUE(LongLoad::Busy());
    std::this_thread::sleep_for(std::chrono::milliseconds(LongLoad::kShowProgressAfterMs + 400));
    return true;
  });
  probe.stop();
  EXPECT_TRUE(result);
  EXPECT_GT(paintsWhenReadingStarted, 0) << "painted before the reading";
  EXPECT_TRUE(onWorker);
  EXPECT_TRUE(progressShown);
  EXPECT_FALSE(LongLoad::Busy());
  EXPECT_EQ(window.findChild<QProgressDialog*>(QStringLiteral("LoadProgress")), nullptr) << "gone afterwards";

  // A quick reading shows no bar; its failure comes back as it was.
  progressShown = false;
  probe.start(10);
  EXPECT_FALSE(LongLoad::Run(&window, [] { return false; }));
  probe.stop();
  EXPECT_FALSE(progressShown);
}

TEST(LongLoad, MessageBoxesOfTheReadingAreAnsweredOnTheInterfaceThread) {
  test::MessageBoxes().Clear();
  test::MessageBoxes().QueuedReplies.push_back({MessageBox::IdNo, false});
  QWidget window;
  int32_t answer = 0;
  EXPECT_TRUE(LongLoad::Run(&window, [&] {
    answer = MessageBox::ShowMessageBox("目前不支持压缩的DICOM图像.", 4, "", 0);
    return true;
  }));
  EXPECT_EQ(answer, MessageBox::IdNo);
  ASSERT_EQ(test::MessageBoxes().Shown.size(), 1u);
  EXPECT_EQ(test::MessageBoxes().Shown[0].Prompt, "目前不支持压缩的DICOM图像.");
  test::MessageBoxes().Clear();
}

// A box that stays up a while, as one the user has not answered yet: it notes whether the
// busy bar shows meanwhile.
struct SlowPresenter : MessageBox::Presenter {
  QWidget* Window = nullptr;
  bool BarSeen = false;
  MessageBox::Reply Show(const MessageBox::Request&) override {
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < LongLoad::kShowProgressAfterMs + 300) {
      QApplication::processEvents(QEventLoop::AllEvents, 10);
      if (auto* p = Window->findChild<QProgressDialog*>(QStringLiteral("LoadProgress")); p && p->isVisible())
        BarSeen = true;
    }
    return {MessageBox::IdOk, false};
  }
};

TEST(LongLoad, NoBusyBarWhileAMessageOfTheReadingIsUp) {
  QWidget window;
  window.show();
  SlowPresenter slow;
  slow.Window = &window;
  MessageBox::Presenter* recorder = MessageBox::SetPresenter(&slow);
  EXPECT_FALSE(LongLoad::Run(&window, [] {
    MessageBox::ShowMessageBox("目前不支持压缩的DICOM图像.", 0, "", 5);
    return false;
  }));
  MessageBox::SetPresenter(recorder);
  EXPECT_FALSE(slow.BarSeen);
}

}  // namespace
