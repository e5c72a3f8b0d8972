#include "app/long_load.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QProgressDialog>
#include <QThread>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <thread>

#include "platform/message_box.h"

namespace LongLoad {

namespace {

int g_running = 0;

// Hands a box asked for on the worker thread to the presenter on the interface thread
// and waits for the answer there.
// While a box is up, `around` is told (true before, false after) on the interface thread.
class ForwardingPresenter : public MessageBox::Presenter {
 public:
  ForwardingPresenter(MessageBox::Presenter* target, std::function<void(bool)> around)
      : target_(target), around_(std::move(around)) {}
  MessageBox::Reply Show(const MessageBox::Request& request) override {
    if (QThread::currentThread() == qApp->thread()) return Shown(request);
    MessageBox::Reply reply;
    QMetaObject::invokeMethod(
        qApp, [&] { reply = Shown(request); }, Qt::BlockingQueuedConnection);
    return reply;
  }

 private:
  MessageBox::Reply Shown(const MessageBox::Request& request) {
    around_(true);
    const MessageBox::Reply reply = target_->Show(request);
    around_(false);
    return reply;
  }

  MessageBox::Presenter* target_;
  std::function<void(bool)> around_;
};

}  // namespace

bool Busy() { return g_running > 0; }

bool Run(QWidget* window, const std::function<bool()>& work) {
  if (window && window->isVisible()) window->repaint();

  QEventLoop loop;
  bool done = false, result = false;
  QProgressDialog* progress = nullptr;
  QTimer showLater;
  showLater.setSingleShot(true);

  // No busy bar over a message of the reading: the box would sit under it unseen while
  // the reading waits for its answer. The bar comes back, if it was up, once it is answered.
  MessageBox::Presenter* presenter = MessageBox::SetPresenter(nullptr);
  bool barWasUp = false;
  ForwardingPresenter forwarding(presenter, [&](bool boxUp) {
    if (boxUp) {
      barWasUp = progress && progress->isVisible();
      showLater.stop();
      if (progress) progress->hide();
    } else if (!done) {
      if (barWasUp) progress->show();
      else if (!progress) showLater.start(kShowProgressAfterMs);
    }
  });
  // Without a presenter a box answers by itself on any thread.
  MessageBox::SetPresenter(presenter ? &forwarding : nullptr);
  QObject::connect(&showLater, &QTimer::timeout, &loop, [&] {
    progress = new QProgressDialog(QStringLiteral("正在打开图像，请稍候..."), QString(), 0, 0, window);
    progress->setObjectName(QStringLiteral("LoadProgress"));
    progress->setWindowTitle(QStringLiteral("打开"));
    progress->setCancelButton(nullptr);
    progress->setMinimumDuration(0);
    progress->show();
  });
  ++g_running;
  showLater.start(kShowProgressAfterMs);
  std::thread worker([&] {
    const bool ok = work();
    QMetaObject::invokeMethod(
        &loop,
        [&, ok] {
          result = ok;
          done = true;
          loop.quit();
        },
        Qt::QueuedConnection);
  });
  // Input waits until the file is in; painting, timers and message boxes go on.
  if (!done) loop.exec(QEventLoop::ExcludeUserInputEvents);
  worker.join();
  --g_running;
  showLater.stop();
  delete progress;
  MessageBox::SetPresenter(presenter);
  return result;
}

}  // namespace LongLoad
