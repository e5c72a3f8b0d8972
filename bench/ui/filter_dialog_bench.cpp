// Opening the filter dialog on a 4000 x 3000 document with a filter that changes nothing:
// the clone, the set-up from the catalogue, the pane's layout, the checkerboard of
// 32-bit images and the first redraw. Beside it, the plain clone the opening makes.
#include <benchmark/benchmark.h>

#include <memory>

#include "filterui/filter_state.h"
#include "filterui/frm_preview_filters.h"
#include "view/canvas.h"
#include "view_bench_main.h"

namespace {

constexpr int32_t kW = 4000, kH = 3000, kViewW = 1600, kViewH = 1000;

bool NoChange(CImage&, const filterui::FilterInputs&) { return true; }

constexpr filterui::FilterEntry kStub[] = {
    {.key = "BenchStub", .caption = "测试", .widthTwips = 5650, .heightTwips = 7000,
     .rows = {{.range = {1, 100}, .setting = "Amount", .setupDefault = 10},
              {.slot = filterui::RowSlot::Two, .range = {1, 100}, .setting = "Size", .setupDefault = 5, .at = {10, 348}}},
     .angle = filterui::AngleSpec{.setupDefault = 45, .at = {10, 394}}, .hasCenter = true, .run = NoChange},
};

BenchView& Fixture(int bits) {
  static BenchView f24(24, kW, kH, kViewW, kViewH), f32(32, kW, kH, kViewW, kViewH);
  return bits == 24 ? f24 : f32;
}

void BM_OpenFilterDialog(benchmark::State& state) {
  BenchView& f = Fixture(int(state.range(0)));
  FilterState::CurrentFilterKey = "BenchStub";
  for (auto _ : state) {
    auto dlg = std::make_unique<FrmPreViewFilters>(*f.canvas, kStub);
    dlg->Load();
    state.PauseTiming();
    dlg->reject();
    dlg.reset();
    state.ResumeTiming();
  }
}

void BM_CloneImage(benchmark::State& state) {
  BenchView& f = Fixture(int(state.range(0)));
  benchmark::DoNotOptimize(f.canvas->Cimg->CloneImage());
  for (auto _ : state) benchmark::DoNotOptimize(f.canvas->Cimg->CloneImage());
}

BENCHMARK(BM_OpenFilterDialog)->Arg(24)->Arg(32)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CloneImage)->Arg(24)->Arg(32)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return RunViewBenchmarks(argc, argv); }
