// The live preview as the user feels it: from a value set in a dialog to the document
// view painted again, in the program's own main window (started by its own start-up,
// with a 4000 x 3000 photograph on its command line and the window at 1600 x 1000), at
// 29 % and at 100 % zoom. The countdown runs on the real timer and clock, so the figure
// holds the wait the dialog chooses from its last run as well as the run and the paint.
// Beside it, the parts of that path on the same view: the backup copied back, the
// operation, the back buffer rebuilt (background, scaling), its copy to the screen
// picture, and the paint; for the whole document and for the sample of the pixels the
// view shows, on which the point adjustments preview.
//
// Runs headless (offscreen) unless QT_QPA_PLATFORM names another platform, e.g. xcb
// under Xvfb for the paint of a real X server.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QImage>
#include <QMouseEvent>
#include <QPainter>
#include <QThread>
#include <QTimer>

#include "adjust/ui/adjust_dialog.h"
#include "adjust/ui/curves_dialog.h"
#include "adjust/ui/screen_sample.h"
#include "app/document_view.h"
#include "app/frm_main.h"
#include "app/long_load.h"
#include "app/main_menu.h"
#include "app/startup.h"
#include "controls/text_box.h"
#include "filterui/frm_preview_filters.h"
#include "filterui/filter_state.h"
#include "image/ops/thread_pool.h"
#include "view/canvas.h"
#include "view/surface_widget.h"

namespace {

constexpr int kPhotoW = 4000, kPhotoH = 3000, kWindowW = 1600, kWindowH = 1000;

// A photograph-like picture: smooth colour fields with fine grain, as a JPEG.
std::string MakePhoto(const std::string& dir) {
  const std::string path = dir + "/photo.jpg";
  QImage img(kPhotoW, kPhotoH, QImage::Format_RGB888);
  uint32_t seed = 12345;
  for (int y = 0; y < kPhotoH; ++y) {
    uchar* row = img.scanLine(y);
    for (int x = 0; x < kPhotoW; ++x) {
      seed = seed * 1664525u + 1013904223u;
      const int grain = int(seed >> 28) - 8;
      row[x * 3] = uchar(std::clamp(x * 255 / kPhotoW + grain, 0, 255));
      row[x * 3 + 1] = uchar(std::clamp(y * 255 / kPhotoH + grain, 0, 255));
      row[x * 3 + 2] = uchar(std::clamp(((x + y) / 23) % 256 + grain, 0, 255));
    }
  }
  img.save(QString::fromStdString(path), "JPEG", 92);
  return path;
}

FrmMain* Window() {
  for (QWidget* w : QApplication::topLevelWidgets())
    if (auto* main = qobject_cast<FrmMain*>(w)) return main;
  return nullptr;
}

Canvas& View() { return *Window()->ActiveCanvas().CanvasView(); }

// Waits in the event loop for up to `ms`, or until `done` holds.
void Pump(int ms, const std::function<bool()>& done = {}) {
  QElapsedTimer t;
  t.start();
  while (t.elapsed() < ms && !(done && done())) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
}

// Counts the paints of the view's drawing surface. A change waits on the next one: the
// loop ends from a queued call, after the paint and the flush of the window are done.
class PaintWatch : public QObject {
 public:
  explicit PaintWatch(QWidget* surface) : surface_(surface) { surface_->installEventFilter(this); }
  ~PaintWatch() override { surface_->removeEventFilter(this); }

  // Seconds from `change` to the end of the paint that follows it; negative when none
  // came within five seconds.
  double TimeChange(const std::function<void()>& change) {
    QEventLoop loop;
    loop_ = &loop;
    QTimer timeout;
    timeout.setSingleShot(true);
    bool timedOut = false;
    QObject::connect(&timeout, &QTimer::timeout, &loop, [&] {
      timedOut = true;
      loop.quit();
    });
    const auto t0 = std::chrono::steady_clock::now();
    change();
    timeout.start(5000);
    loop.exec();
    loop_ = nullptr;
    const auto t1 = std::chrono::steady_clock::now();
    return timedOut ? -1.0 : std::chrono::duration<double>(t1 - t0).count();
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched == surface_ && event->type() == QEvent::Paint && loop_)
      QMetaObject::invokeMethod(loop_, &QEventLoop::quit, Qt::QueuedConnection);
    return false;
  }

 private:
  QWidget* surface_;
  QEventLoop* loop_ = nullptr;
};

// A menu item of the main window clicked, as the user clicks it.
void ClickMenu(const char* array, int16_t index) {
  if (QAction* item = Window()->Menu().Item(array, index)) item->trigger();
}

// Zoom of the active view in percent, the view drawn and painted.
void SetZoom(int64_t percent) {
  Canvas& v = View();
  v.SetZoomFactor(2, double(percent) / 100.0);
  v.UpdateBufferImage();
  v.UpdateGraphics();
  Pump(50);
}

// Opens a dialog through the main window's menu and runs `body` on it while it is
// shown modally; the dialog is cancelled afterwards. False when no modal dialog came
// up (the menu item missing or disabled, or a dialog that is not modal).
bool WithModalDialog(const std::function<void()>& open, const std::function<void(QWidget&)>& body) {
  bool ran = false;
  QTimer poll;
  poll.setInterval(10);
  QObject::connect(&poll, &QTimer::timeout, [&] {
    QWidget* dlg = QApplication::activeModalWidget();
    if (!dlg || ran) return;
    ran = true;
    poll.stop();
    Pump(100);  // the opening's own run and paint are over
    body(*dlg);
    if (auto* d = qobject_cast<QDialog*>(dlg)) d->reject();
  });
  poll.start();
  open();
  poll.stop();
  return ran;
}

// The same for a benchmark: a run whose dialog did not come up is reported as such.
void WithModalDialog(benchmark::State& state, const std::function<void()>& open,
                     const std::function<void(QWidget&)>& body) {
  if (!WithModalDialog(open, body)) state.SkipWithError("the dialog did not come up");
}

// The first changes after the opening wait the dialog's starting delay and measure the
// run on a sample not yet taken; they are timed apart (FirstMs, the first one), so that
// the figure is the one of a user already at work in the dialog.
constexpr int kWarmUpChanges = 3;

void TimeChanges(benchmark::State& state, const std::function<void(int64_t)>& change) {
  PaintWatch watch(View().PicCanvas());
  int64_t step = 0, missed = 0;
  double first = 0;
  for (int i = 0; i < kWarmUpChanges; ++i) {
    const double s = watch.TimeChange([&] { change(step++); });
    if (i == 0) first = s;
    Pump(5);
  }
  for (auto _ : state) {
    const double s = watch.TimeChange([&] { change(step++); });
    if (s < 0) ++missed;
    state.SetIterationTime(s < 0 ? 5.0 : s);
    // Let the repeating timer settle before the next change, as between pointer moves.
    Pump(5);
  }
  state.counters["Missed"] = double(missed);
  state.counters["FirstMs"] = first * 1e3;
}

void UseThreads(int64_t threads) { ThreadPool::SetThreadCount(int32_t(threads)); }

// ---- curves: one drag step of the middle point ----

void BM_CurvesValueToPaint(benchmark::State& state) {
  UseThreads(state.range(1));
  SetZoom(state.range(0));
  int32_t delay = -1;
  WithModalDialog(state, [] { ClickMenu("Adjust", 4); },
                  [&](QWidget& w) {
                    auto* dlg = qobject_cast<adjust_ui::CurvesDialog*>(&w);
                    if (!dlg) return state.SkipWithError("no curves dialog");
                    QWidget* box = dlg->PicCurve();
                    auto send = [box](QEvent::Type type, int y, Qt::MouseButtons buttons) {
                      const QPointF p(128, 255 - y);
                      QMouseEvent e(type, p, box->mapToGlobal(p),
                                    type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton, buttons,
                                    Qt::NoModifier);
                      QApplication::sendEvent(box, &e);
                    };
                    send(QEvent::MouseButtonPress, 128, Qt::LeftButton);
                    TimeChanges(state, [&](int64_t step) {
                      send(QEvent::MouseMove, 140 + int(step % 40), Qt::LeftButton);
                    });
                    send(QEvent::MouseButtonRelease, 140, Qt::NoButton);
                    delay = dlg->Debounce()->RefreshDelay();
                  });
  state.counters["WaitTicks"] = delay;
}

// ---- the dialogs with number boxes: the first box typed ----

// Types into the dialog's first number box, between two values.
void TypeFirstBox(QWidget& dlg, int64_t step, const std::string& a, const std::string& b) {
  const QList<controls::TextBox*> boxes = dlg.findChildren<controls::TextBox*>();
  for (controls::TextBox* box : boxes) {
    if (!box->isVisible() || !box->isEnabled()) continue;
    box->SetText(step % 2 ? b : a);
    return;
  }
}

struct BoxCase {
  const char* Name;
  const char* Array;
  int16_t Index;
  const char* First;
  const char* Second;
};

const BoxCase kBoxCases[] = {
    {"levels", "Adjust", 3, "10", "20"},
    {"brightness/contrast", "Adjust", 5, "10", "20"},
    {"hue/saturation", "Adjust", 8, "10", "20"},
    {"channel mixer", "Adjust", 11, "90", "80"},
    {"selective colour", "Adjust", 17, "10", "20"},
    {"shadows/highlights", "Adjust", 23, "30", "40"},
};

void BM_BoxValueToPaint(benchmark::State& state) {
  const BoxCase& c = kBoxCases[state.range(2)];
  state.SetLabel(c.Name);
  UseThreads(state.range(1));
  SetZoom(state.range(0));
  WithModalDialog(state, [&c] { ClickMenu(c.Array, c.Index); },
                  [&](QWidget& dlg) {
                    TimeChanges(state, [&](int64_t step) { TypeFirstBox(dlg, step, c.First, c.Second); });
                    if (auto* a = qobject_cast<adjust_ui::AdjustDialog*>(&dlg))
                      state.counters["WaitTicks"] = a->Debounce()->RefreshDelay();
                  });
}

// ---- the filter dialog: Gaussian blur, radius typed ----

void BM_FilterValueToPaint(benchmark::State& state) {
  UseThreads(state.range(1));
  SetZoom(state.range(0));
  WithModalDialog(state, [] { ClickMenu("Blur", 2); },
                  [&](QWidget& dlg) { TimeChanges(state, [&](int64_t step) { TypeFirstBox(dlg, step, "20", "21"); }); });
}

// The operation alone on the document, the yardstick of the filter's path.
void BM_GaussianAlone(benchmark::State& state) {
  UseThreads(state.range(1));
  Canvas& v = View();
  CImage& img = *v.Cimg;
  const std::vector<uint8_t> backup(img.Pointer(), img.Pointer() + size_t(img.Stride()) * size_t(img.Height()));
  v.SetNeedWriteToHistory(false);
  for (auto _ : state) {
    state.PauseTiming();
    std::memcpy(img.Pointer(), backup.data(), backup.size());
    state.ResumeTiming();
    img.GaussianBlur(20);
  }
  std::memcpy(img.Pointer(), backup.data(), backup.size());
  v.SetNeedWriteToHistory(true);
}

// ---- the parts of the path, each on its own ----

// Times each part of one run: the pixels put back, the curve on them, the back buffer
// rebuilt from them, its copy to the screen picture, and the paint.
void TimeParts(benchmark::State& state, Canvas& v, const std::function<void()>& putBack,
               const std::function<void()>& curve, const std::function<void()>& buffer) {
  double restore = 0, op = 0, rebuild = 0, screen = 0, paint = 0;
  using Clock = std::chrono::steady_clock;
  auto ms = [](Clock::time_point a, Clock::time_point b) { return std::chrono::duration<double, std::milli>(b - a).count(); };
  for (auto _ : state) {
    const auto t0 = Clock::now();
    putBack();
    const auto t1 = Clock::now();
    curve();
    const auto t2 = Clock::now();
    buffer();
    const auto t3 = Clock::now();
    v.UpdateGraphics();
    const auto t4 = Clock::now();
    v.PicCanvas()->repaint();
    const auto t5 = Clock::now();
    restore += ms(t0, t1);
    op += ms(t1, t2);
    rebuild += ms(t2, t3);
    screen += ms(t3, t4);
    paint += ms(t4, t5);
  }
  const double n = double(state.iterations());
  state.counters["RestoreMs"] = restore / n;
  state.counters["CurveMs"] = op / n;
  state.counters["BufferMs"] = rebuild / n;
  state.counters["ScreenMs"] = screen / n;
  state.counters["PaintMs"] = paint / n;
}

ToneTable Inverting() {
  ToneTable t;
  for (size_t i = 0; i < 256; ++i) t[i] = uint8_t(255 - i);
  return t;
}

// The whole document: the backup copied back, the curve on every pixel, the view drawn.
void BM_PathParts(benchmark::State& state) {
  UseThreads(state.range(1));
  SetZoom(state.range(0));
  Canvas& v = View();
  CImage& img = *v.Cimg;
  const size_t bytes = size_t(img.Stride()) * size_t(img.Height());
  const std::vector<uint8_t> backup(img.Pointer(), img.Pointer() + bytes);
  const ToneTable t = Inverting();
  v.SetNeedWriteToHistory(false);
  TimeParts(
      state, v, [&] { std::memcpy(img.Pointer(), backup.data(), bytes); }, [&] { img.Curve(t, t, t); },
      [&] { v.UpdateBufferImage(); });
  std::memcpy(img.Pointer(), backup.data(), bytes);
  v.SetNeedWriteToHistory(true);
}

// The path the point adjustments take: the pixels the view shows, sampled once from a
// copy of the document, put back, toned, and drawn from.
void BM_ScreenPathParts(benchmark::State& state) {
  UseThreads(state.range(1));
  SetZoom(state.range(0));
  Canvas& v = View();
  const CImagePtr backup = v.Cimg->CloneImage();
  adjust_ui::ScreenSample sample;
  if (!backup || sample.Take(v, *backup) != adjust_ui::ScreenSample::Taking::Taken)
    return state.SkipWithError("no sample of the screen");
  const ToneTable t = Inverting();
  TimeParts(
      state, v, [&] { sample.Reset(); }, [&] { sample.Image().Curve(t, t, t); },
      [&] { v.UpdateBufferImageFromSample(sample.Image(), sample.Map()); });
  state.counters["SamplePixels"] = double(sample.Image().Width()) * double(sample.Image().Height());
  v.UpdateBufferImage();
  v.UpdateGraphics();
  backup->DisposeResource();
}

void ZoomsAndThreads(benchmark::internal::Benchmark* b) {
  for (int64_t zoom : {29, 100})
    for (int64_t threads : {2, 0}) b->Args({zoom, threads});
}

void BoxCases(benchmark::internal::Benchmark* b) {
  for (int64_t zoom : {29, 100})
    for (int64_t i = 0; i < int64_t(std::size(kBoxCases)); ++i) b->Args({zoom, 2, i});
}

BENCHMARK(BM_PathParts)->Apply(ZoomsAndThreads)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ScreenPathParts)->Apply(ZoomsAndThreads)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CurvesValueToPaint)->Apply(ZoomsAndThreads)->UseManualTime()->Iterations(40)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BoxValueToPaint)->Apply(BoxCases)->UseManualTime()->Iterations(20)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FilterValueToPaint)->Args({29, 2})->Args({100, 2})->UseManualTime()->Iterations(10)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GaussianAlone)->Args({29, 2})->Iterations(10)->Unit(benchmark::kMillisecond);

int g_argc = 0;
char** g_argv = nullptr;

// Runs once the program's application object stands: waits until the main window has
// read its document and its own event loop is the one running, runs the benchmarks, and
// ends the program's event loop. The reading of a file runs a loop of its own, the only
// one while the start-up reads the command line's files, so the loop's depth alone does
// not tell.
void RunWhenReady() {
  FrmMain* w = Window();
  if (LongLoad::Busy() || QThread::currentThread()->loopLevel() != 1 || !w || !w->isVisible() ||
      !w->ActiveCanvas().Cimg() || QApplication::activeModalWidget()) {
    QTimer::singleShot(50, RunWhenReady);
    return;
  }
  w->showNormal();
  w->setGeometry(0, 0, kWindowW, kWindowH);
  Pump(200);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  QCoreApplication::exit(0);
}

void StartBenchmarks() { QTimer::singleShot(0, RunWhenReady); }

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  benchmark::Initialize(&argc, argv);
  // A settings folder of its own, so the run never touches a user's settings.
  const std::string dir = (std::filesystem::temp_directory_path() / ("preview_path_bench_" + std::to_string(getpid()))).string();
  std::filesystem::create_directories(dir + "/config");
  qputenv("XDG_CONFIG_HOME", QByteArray::fromStdString(dir + "/config"));
  int rc;
  {
    // QImage needs an application for its JPEG writer; this one goes before the program's.
    int n = 1;
    QCoreApplication maker(n, argv);
    const std::string photo = MakePhoto(dir);
    g_argc = 2;
    static std::string prog = argv[0], file = photo;
    static char* args[] = {prog.data(), file.data(), nullptr};
    g_argv = args;
  }
  qAddPreRoutine(StartBenchmarks);
  rc = StartUp::Main(g_argc, g_argv);
  std::error_code ec;
  std::filesystem::remove_all(dir, ec);
  return rc;
}
