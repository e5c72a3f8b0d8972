// The curves dialog on a 4000 x 3000 24-bit document shown in a 1600 x 1000 view: one
// preview run as the countdown times it (restore, the three tables, the visible part
// redrawn) with the wait it leads to, beside a memcpy of the same bytes plus OpenCV's
// LUT over them in the same run, on one thread and on all. Then a drag on a 10000 x
// 8000 document with the real timer and clock: the wait grows with the run, and no
// pause of the pointer gets more than one run.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include <QElapsedTimer>
#include <QEventLoop>
#include <QMouseEvent>
#include <QTimer>

#include "adjust/ui/curves_dialog.h"
#include "controls/xp_combox.h"
#include "../ratio_report.h"
#include "view/canvas.h"
#include "view_bench_main.h"

#ifdef TL_HAVE_OPENCV
#include <opencv2/core.hpp>
#endif

namespace {

constexpr int32_t kW = 4000, kH = 3000, kViewW = 1600, kViewH = 1000;
// A preset with its own red, green and blue curves, so that every table is at work.
constexpr int32_t kPreset = 3;

struct Fixture : BenchView {
  Fixture(int32_t w, int32_t h) : BenchView(24, w, h, kViewW, kViewH) { canvas->SetZoomFactor(2, 1.0); }
};

Fixture& View() {
  static Fixture& f = KeptFixture<Fixture>(kW, kH);
  return f;
}

// The dialog with its run within reach, counting the runs of its operation.
class BenchCurves : public adjust_ui::CurvesDialog {
 public:
  using CurvesDialog::CurvesDialog;
  int32_t Runs = 0;

 protected:
  bool ApplyOperation(CImage& img) override {
    ++Runs;
    return CurvesDialog::ApplyOperation(img);
  }
};


void BM_CurvesPreviewRun(benchmark::State& state) {
  UseThreads(state.range(0));
  BenchCurves dlg(*View().canvas);
  dlg.Load();
  dlg.CmbPreSet()->SetListIndex(kPreset);  // one untimed run: the pages touched
  int32_t delay = 0;
  for (auto _ : state) {
    // A change, then its tick: the run is timed by the platform clock as the dialog times it.
    dlg.Debounce()->Restart();
    dlg.Debounce()->Flush();
    delay = std::max(delay, dlg.Debounce()->RefreshDelay());
  }
  state.counters["RefreshDelay"] = delay;
  dlg.reject();
}

void BM_CurveAlone(benchmark::State& state) {
  UseThreads(state.range(0));
  // Without a dialog holding it, the document would record a history step each time.
  View().canvas->SetNeedWriteToHistory(false);
  CImage& img = *View().canvas->Cimg;
  ToneTable t;
  for (size_t i = 0; i < 256; ++i) t[i] = uint8_t(255 - i);
  img.Curve(t, t, t);
  for (auto _ : state) img.Curve(t, t, t);
  View().canvas->SetNeedWriteToHistory(true);
}

#ifdef TL_HAVE_OPENCV
void BM_PeerCopyAndLut(benchmark::State& state) {
  UseThreads(state.range(0));
  CImage& img = *View().canvas->Cimg;
  const size_t bytes = size_t(img.Stride()) * size_t(img.Height());
  const std::vector<uint8_t> backup(img.Pointer(), img.Pointer() + bytes);
  cv::Mat work(img.Height(), img.Width(), CV_8UC3, img.Pointer(), size_t(img.Stride()));
  cv::Mat lut(1, 256, CV_8UC3);
  for (int i = 0; i < 256; ++i) lut.at<cv::Vec3b>(0, i) = cv::Vec3b(uint8_t(255 - i), uint8_t(i / 2), uint8_t(i));
  cv::LUT(work, lut, work);
  for (auto _ : state) {
    std::memcpy(img.Pointer(), backup.data(), bytes);
    cv::LUT(work, lut, work);
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_PeerCopyAndLut)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);
#endif

// A drag of the middle point in bursts of moves 10 ms apart, with pauses between the
// bursts; each pause should end in at most one run.
void BM_LargeDocumentDrag(benchmark::State& state) {
  static Fixture& big = KeptFixture<Fixture>(10000, 8000);
  // Pauses in milliseconds after each burst of 8 moves: shorter and longer than a run.
  const std::vector<int> pauses = {0, 30, 80, 150, 400, 700, 60, 1000, 20, 500, 0, 900};
  UseThreads(0);
  for (auto _ : state) {
    BenchCurves dlg(*big.canvas);
    dlg.Load();
    QWidget* box = dlg.PicCurve();
    auto send = [box](QEvent::Type type, int y, Qt::MouseButtons buttons) {
      const QPointF p(128, 255 - y);
      QMouseEvent e(type, p, box->mapToGlobal(p), type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton,
                    buttons, Qt::NoModifier);
      QApplication::sendEvent(box, &e);
    };
    const int32_t startDelay = dlg.Debounce()->RefreshDelay();
    send(QEvent::MouseButtonPress, 128, Qt::LeftButton);
    int32_t mostRunsInAPause = 0, moves = 0;
    QEventLoop loop;
    QElapsedTimer clock;
    clock.start();
    for (const int pause : pauses) {
      const int32_t runsBefore = dlg.Runs;
      for (int k = 0; k < 8; ++k) {
        send(QEvent::MouseMove, 100 + (moves++ % 56), Qt::LeftButton);
        QTimer::singleShot(10, &loop, &QEventLoop::quit);
        loop.exec();
      }
      if (pause > 0) {
        QTimer::singleShot(pause, &loop, &QEventLoop::quit);
        loop.exec();
      }
      mostRunsInAPause = std::max(mostRunsInAPause, dlg.Runs - runsBefore);
    }
    const int32_t runsInDrag = dlg.Runs;
    send(QEvent::MouseButtonRelease, 100 + (moves % 56), Qt::NoButton);
    state.counters["StartDelay"] = startDelay;
    state.counters["RefreshDelay"] = dlg.Debounce()->RefreshDelay();
    state.counters["RunsInDrag"] = runsInDrag;
    state.counters["MostRunsInAPause"] = mostRunsInAPause;
    state.counters["RunsAtRelease"] = dlg.Runs - runsInDrag;
    state.counters["DragMs"] = double(clock.elapsed());
    dlg.reject();
  }
}

BENCHMARK(BM_CurvesPreviewRun)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CurveAlone)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LargeDocumentDrag)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

int main(int argc, char** argv) {
  bench::RatioReporter reporter;
  return RunViewBenchmarks(argc, argv, &reporter, [&reporter] {
    reporter.PrintRatios(
        {{"curves preview run / memcpy + LUT, 1 thread", "BM_CurvesPreviewRun/1", "BM_PeerCopyAndLut/1"},
         {"curves preview run / memcpy + LUT, all", "BM_CurvesPreviewRun/0", "BM_PeerCopyAndLut/0"},
         {"Curve alone / memcpy + LUT, 1 thread", "BM_CurveAlone/1", "BM_PeerCopyAndLut/1"},
         {"Curve alone / memcpy + LUT, all", "BM_CurveAlone/0", "BM_PeerCopyAndLut/0"}});
  });
}
