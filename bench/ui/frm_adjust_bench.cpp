// The multi-mode adjustment dialog on a 4000 x 3000 24-bit document shown in a 1600 x
// 1000 view: one preview cycle of each slider mode (restore, operation, redraw) beside
// the mode's operation alone in the same run, and the threshold histogram of the opening
// (counts, selected pixels, picture) beside OpenCV's calcHist when it is installed.
#include <benchmark/benchmark.h>

#include <array>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "adjust/ui/adjust_pictures.h"
#include "adjust/ui/curves_levels_frame.h"
#include "adjust/ui/frm_adjust.h"
#include "image/histogram_channel.h"
#include "view/canvas.h"
#include "view_bench_main.h"

#ifdef TL_HAVE_OPENCV
#include <opencv2/imgproc.hpp>
#endif

namespace {

constexpr int32_t kW = 4000, kH = 3000, kViewW = 1600, kViewH = 1000;

const char* const kModes[] = {"BrightAndContrast", "Exposure", "Posterize", "Threshold", "Equalize",
                              "ColorBalance",      "GradientMap", "AdjustHSB", "HighLow"};

struct Fixture : BenchView {
  Fixture() : BenchView(24, kW, kH, kViewW, kViewH) { canvas->SetZoomFactor(2, 1.0); }
};

Fixture& View() {
  static Fixture& f = KeptFixture<Fixture>();
  return f;
}

// The dialog with its preview run and its operation within reach.
class BenchDialog : public adjust_ui::FrmAdjust {
 public:
  using FrmAdjust::FrmAdjust;
  void Cycle() { ApplyAdjustment(); }
  bool Operation(CImage& img) { return ApplyOperation(img); }
};

adjust_ui::FrmAdjustServices& Services() {
  static adjust_ui::FrmAdjustServices services;
  return services;
}

void BM_PreviewCycle(benchmark::State& state) {
  UseThreads(state.range(1));
  BenchDialog dlg(*View().canvas, kModes[state.range(0)], Services());
  dlg.Load();
  dlg.Cycle();
  for (auto _ : state) dlg.Cycle();
  state.SetLabel(kModes[state.range(0)]);
}

void BM_OperationAlone(benchmark::State& state) {
  UseThreads(state.range(1));
  BenchDialog dlg(*View().canvas, kModes[state.range(0)], Services());
  dlg.Load();
  CImage& img = *View().canvas->Cimg;
  // Each run on the picture as the dialog found it, as each preview run is: some
  // operations take longer on their own output.
  const size_t bytes = size_t(img.Stride()) * size_t(img.Height());
  const std::vector<uint8_t> original(img.Pointer(), img.Pointer() + bytes);
  dlg.Operation(img);
  for (auto _ : state) {
    state.PauseTiming();
    std::memcpy(img.Pointer(), original.data(), bytes);
    state.ResumeTiming();
    dlg.Operation(img);
  }
  std::memcpy(img.Pointer(), original.data(), bytes);
  state.SetLabel(kModes[state.range(0)]);
}


void BM_ThresholdHistogram(benchmark::State& state) {
  UseThreads(state.range(0));
  const CImage& img = *View().canvas->Cimg;
  for (auto _ : state) {
    std::vector<int32_t> h;
    img.GetHistgramArray(h, HistogramChannel::AllInOne, 1);
    std::array<int32_t, 256> counts{};
    std::copy(h.begin(), h.begin() + 256, counts.begin());
    const QImage picture = adjust_ui::HistogramPicture(
        counts, adjust_ui::HistogramScale(counts, img.GetSelectedPixelCount(1), 6400), Qt::black);
    benchmark::DoNotOptimize(picture.constBits());
  }
}

#ifdef TL_HAVE_OPENCV
void BM_PeerCalcHist(benchmark::State& state) {
  UseThreads(state.range(0));
  const CImage& img = *View().canvas->Cimg;
  // The three channels counted into one histogram, as the dialog counts them.
  const cv::Mat src(kH, kW * 3, CV_8UC1, img.Pointer(), size_t(img.Stride()));
  const int channels[] = {0};
  const int size[] = {256};
  const float range[] = {0, 256};
  const float* ranges[] = {range};
  for (auto _ : state) {
    cv::Mat hist;
    cv::calcHist(&src, 1, channels, cv::Mat(), hist, 1, size, ranges);
    benchmark::DoNotOptimize(hist.data);
  }
}
BENCHMARK(BM_PeerCalcHist)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);
#endif

// Argument 0 the mode, argument 1 the threads (1, or 0 for all).
BENCHMARK(BM_PreviewCycle)->ArgsProduct({benchmark::CreateDenseRange(0, 8, 1), {1, 0}})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OperationAlone)->ArgsProduct({benchmark::CreateDenseRange(0, 8, 1), {1, 0}})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ThresholdHistogram)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return RunViewBenchmarks(argc, argv); }
