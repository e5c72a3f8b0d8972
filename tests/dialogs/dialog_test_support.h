#pragma once
#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QThread>
#include <QTimer>
#include <atomic>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "dialogs/file_dialog_preview_worker.h"
#include "support/test_environment.h"

namespace dialog_test {

inline std::string Fixture(const std::string& name) { return std::string(TL_FIXTURES_DIR) + "/dialogs/" + name; }

// A fresh folder under the test run's temporary folder.
inline std::string MakeDir(const std::string& name) {
  const std::string dir = test::TempDir() + "/" + name;
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  return dir;
}

inline void WriteFile(const std::string& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

// Runs the event loop until pred holds or ms have passed; the result of pred.
inline bool WaitFor(const std::function<bool()>& pred, int ms = 5000) {
  QElapsedTimer clock;
  clock.start();
  while (!pred()) {
    if (clock.elapsed() > ms) return false;
    QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    QThread::msleep(1);
  }
  return true;
}

// Returns once every preview the shared worker had started has been handed back to
// the interface thread and handled: the worker runs one job at a time and posts its
// results in order, so a marker job's result comes last.
inline void DrainPreviewWorker() {
  QObject receiver;
  std::atomic<bool> done{false};
  CommonDialog::PreviewRequest marker;
  CommonDialog::PreviewWorker::Shared().Submit(marker, [&](CommonDialog::PreviewResult) {
    QMetaObject::invokeMethod(&receiver, [&] { done = true; }, Qt::QueuedConnection);
  });
  ASSERT_TRUE(WaitFor([&] { return done.load(); }));
}

// Calls act with the modal window as soon as one is shown (from inside its exec()).
inline void OnModal(std::function<void(QWidget*)> act) {
  auto* timer = new QTimer;
  timer->setInterval(5);
  QObject::connect(timer, &QTimer::timeout, [timer, act] {
    QWidget* modal = QApplication::activeModalWidget();
    if (!modal || !modal->isVisible()) return;
    timer->stop();
    timer->deleteLater();
    act(modal);
  });
  timer->start();
}

}  // namespace dialog_test
