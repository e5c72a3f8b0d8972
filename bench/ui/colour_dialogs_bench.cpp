// The channel mixer, black-and-white and selective colour dialogs on a 4000 x 3000
// 24-bit document shown in a 1600 x 1000 view: one preview cycle of each (restore,
// operation, redraw) beside its operation alone in the same run, and the same channel
// mixing by OpenCV's transform when it is installed.
#include <benchmark/benchmark.h>

#include <memory>

#include "adjust/ui/frm_adjust.h"
#include "adjust/ui/frm_black_and_white.h"
#include "adjust/ui/frm_channel_mixer.h"
#include "adjust/ui/frm_selective_color.h"
#include "controls/text_box.h"
#include "controls/xp_combox.h"
#include "view/canvas.h"
#include "view_bench_main.h"

#ifdef TL_HAVE_OPENCV
#include "../opencv_peer.h"
#endif

namespace {

constexpr int32_t kW = 4000, kH = 3000, kViewW = 1600, kViewH = 1000;

struct Fixture : BenchView {
  Fixture() : BenchView(24, kW, kH, kViewW, kViewH) { canvas->SetZoomFactor(2, 1.0); }
};

Fixture& View() {
  static Fixture& f = KeptFixture<Fixture>();
  return f;
}

// Each dialog with its preview run and its operation within reach, set to values that
// make every part of the operation work.
template <class Base>
class Bench : public Base {
 public:
  using Base::Base;
  void Cycle() { this->ApplyAdjustment(); }
  bool Operation(CImage& img) { return this->ApplyOperation(img); }
};

std::unique_ptr<adjust_ui::AdjustDialog> MakeDialog(int kind, adjust_ui::FrmAdjustServices& services) {
  Canvas& canvas = *View().canvas;
  if (kind == 0) {
    auto d = std::make_unique<Bench<adjust_ui::FrmChannelMixer>>(canvas);
    d->Load();
    d->CmbPreset()->SetListIndex(2);  // infrared
    return d;
  }
  if (kind == 1) {
    auto d = std::make_unique<Bench<adjust_ui::FrmBlackAndWhite>>(canvas, services);
    d->Load();
    return d;
  }
  auto d = std::make_unique<Bench<adjust_ui::FrmSelectiveColor>>(canvas);
  d->Load();
  d->TxtSelColor(0)->SetText("-40");
  d->TxtSelColor(3)->SetText("25");
  return d;
}

const char* const kNames[3] = {"ChannelMixer", "BlackAndWhite", "SelectiveColor"};

template <class F>
void WithDialog(int kind, F f) {
  adjust_ui::FrmAdjustServices services;
  std::unique_ptr<adjust_ui::AdjustDialog> d = MakeDialog(kind, services);
  if (kind == 0) f(*static_cast<Bench<adjust_ui::FrmChannelMixer>*>(d.get()));
  else if (kind == 1) f(*static_cast<Bench<adjust_ui::FrmBlackAndWhite>*>(d.get()));
  else f(*static_cast<Bench<adjust_ui::FrmSelectiveColor>*>(d.get()));
}

void BM_PreviewCycle(benchmark::State& state) {
  WithDialog(int(state.range(0)), [&](auto& d) {
    d.Cycle();
    for (auto _ : state) d.Cycle();
  });
  state.SetLabel(kNames[state.range(0)]);
}

void BM_OperationAlone(benchmark::State& state) {
  WithDialog(int(state.range(0)), [&](auto& d) {
    CImage& img = *View().canvas->Cimg;
    d.Operation(img);
    for (auto _ : state) d.Operation(img);
  });
  state.SetLabel(kNames[state.range(0)]);
}

#ifdef TL_HAVE_OPENCV
void BM_PeerTransform(benchmark::State& state) {
  const CImage& img = *View().canvas->Cimg;
  const cv::Mat src(kH, kW, CV_8UC3, const_cast<uint8_t*>(img.Pointer()), size_t(img.Stride()));
  // The infrared preset on blue, green, red bytes: every output -0.30 B + 2.00 G - 0.70 R.
  const cv::Matx33f m(-0.30f, 2.00f, -0.70f, -0.30f, 2.00f, -0.70f, -0.30f, 2.00f, -0.70f);
  cv::Mat dst(kH, kW, CV_8UC3);
  for (auto _ : state) {
    cv::transform(src, dst, m);
    benchmark::DoNotOptimize(dst.data);
  }
}
BENCHMARK(BM_PeerTransform)->Unit(benchmark::kMillisecond);
#endif

BENCHMARK(BM_PreviewCycle)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OperationAlone)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return RunViewBenchmarks(argc, argv); }
