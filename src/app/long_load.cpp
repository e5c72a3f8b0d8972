#include "app/long_load.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QProgressDialog>
#include <QThread>
#include <QTimer>
#include <QWidget>
#include <thread>

#include "platform/message_box.h"

namespace LongLoad {

namespace {

int g_running = 0;

// Hands a box asked for on the worker thread to the presenter on the interface thread
// and waits for the answer there.
class ForwardingPresenter : public MessageBox::Presenter {
 public:
  explicit ForwardingPresenter(MessageBox::Presenter* target) : target_(target) {}
  MessageBox::Reply Show(const MessageBox::Request& request) override {
    if (QThread::currentThread() == qApp->thread()) return target_->Show(request);
    MessageBox::Reply reply;
    QMetaObject::invokeMethod(
        qApp, [&] { reply = target_->Show(request); }, Qt::BlockingQueuedConnection);
    return reply;
  }

 private:
  MessageBox::Presenter* target_;
};

}  // namespace

bool Busy() { return g_running > 0; }

bool Run(QWidget* window, const std::function<bool()>& work) {
  if (window && window->isVisible()) window->repaint();

  MessageBox::Presenter* presenter = MessageBox::SetPresenter(nullptr);
  ForwardingPresenter forwarding(presenter);
  // Without a presenter a box answers by itself on any thread.
  MessageBox::SetPresenter(presenter ? &forwarding : nullptr);

  QEventLoop loop;
  bool done = false, result = false;
  QProgressDialog* progress = nullptr;
  QTimer showLater;
  showLater.setSingleShot(true);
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
