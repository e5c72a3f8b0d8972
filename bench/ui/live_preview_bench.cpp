// One preview cycle of the tone dialogs on a 4000 x 3000 document shown in a 1600 x 1000
// view, without the operation: the backup copied back and the view redrawn. Beside it,
// a plain memcpy of the same bytes in the same run, and the commit of OK (clone, restore,
// one history step).
#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>
#include <vector>

#include "adjust/ui/live_preview.h"
#include "view/canvas.h"
#include "view_bench_main.h"

namespace {

constexpr int32_t kW = 4000, kH = 3000, kViewW = 1600, kViewH = 1000;

struct PreviewFixture : BenchView {
  explicit PreviewFixture(int bits) : BenchView(bits, kW, kH, kViewW, kViewH) { canvas->SetZoomFactor(2, 1.0); }
};

PreviewFixture& Fixture(int bits) {
  static PreviewFixture& f24 = KeptFixture<PreviewFixture>(24);
  static PreviewFixture& f32 = KeptFixture<PreviewFixture>(32);
  return bits == 24 ? f24 : f32;
}

const adjust_ui::LivePreview::Operation kNoOperation = [](CImage&) { return true; };

void BM_PreviewRestore(benchmark::State& state) {
  PreviewFixture& f = Fixture(int(state.range(0)));
  adjust_ui::LivePreview preview;
  preview.Open(*f.canvas, false);
  preview.Restore(false);  // the pages touched once before timing
  for (auto _ : state) {
    preview.Restore(false);
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(state.iterations() * int64_t(f.canvas->Cimg->Stride()) * kH);
}

void BM_PlainMemcpy(benchmark::State& state) {
  PreviewFixture& f = Fixture(int(state.range(0)));
  PlainCopyLoop(state, *f.canvas->Cimg);
}

void BM_PreviewCycle(benchmark::State& state) {
  PreviewFixture& f = Fixture(int(state.range(0)));
  adjust_ui::LivePreview preview;
  preview.Open(*f.canvas, false);
  preview.Run(kNoOperation, true);
  for (auto _ : state) preview.Run(kNoOperation, true);
}

void BM_Commit(benchmark::State& state) {
  PreviewFixture& f = Fixture(int(state.range(0)));
  for (auto _ : state) {
    state.PauseTiming();
    f.canvas->PurgeHistory();
    adjust_ui::LivePreview preview;
    preview.Open(*f.canvas, false);
    state.ResumeTiming();
    preview.Commit("");
    state.PauseTiming();
    preview.Close();
    state.ResumeTiming();
  }
}

BENCHMARK(BM_PreviewRestore)->Arg(24)->Arg(32)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainMemcpy)->Arg(24)->Arg(32)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PreviewCycle)->Arg(24)->Arg(32)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Commit)->Arg(24)->Arg(32)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

int main(int argc, char** argv) { return RunViewBenchmarks(argc, argv); }
