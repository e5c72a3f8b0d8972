// Opening the filter dialog on a 4000 x 3000 document with a filter that changes nothing:
// the clone, the set-up from the catalogue, the pane's layout, the checkerboard of
// 32-bit images and the first redraw; then the same for each key of the catalogue with its
// run so replaced (the texture filter with its texture's decode). Beside it, the plain clone
// the opening makes.
#include <benchmark/benchmark.h>

#include <memory>
#include <span>
#include <string>
#include <vector>

#include "filterui/filter_catalogue.h"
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
  static BenchView& f24 = KeptFixture<BenchView>(24, kW, kH, kViewW, kViewH);
  static BenchView& f32 = KeptFixture<BenchView>(32, kW, kH, kViewW, kViewH);
  return bits == 24 ? f24 : f32;
}

// Every entry of the catalogue, each with a run that changes nothing.
const std::vector<filterui::FilterEntry>& FamilyStubs() {
  static const std::vector<filterui::FilterEntry> out = [] {
    std::vector<filterui::FilterEntry> v(filterui::FilterCatalogue().begin(), filterui::FilterCatalogue().end());
    for (filterui::FilterEntry& e : v) e.run = NoChange;
    return v;
  }();
  return out;
}

void TimeOpening(benchmark::State& state, BenchView& f, std::string_view key,
                 std::span<const filterui::FilterEntry> catalogue) {
  FilterState::CurrentFilterKey = std::string(key);
  for (auto _ : state) {
    auto dlg = std::make_unique<FrmPreViewFilters>(*f.canvas, catalogue);
    dlg->Load();
    state.PauseTiming();
    dlg->reject();
    dlg.reset();
    state.ResumeTiming();
  }
}

void BM_OpenFilterDialog(benchmark::State& state) {
  TimeOpening(state, Fixture(int(state.range(0))), "BenchStub", kStub);
}

// Argument: the key's place in the catalogue (32-bit document).
void BM_OpenFamilyKey(benchmark::State& state) {
  const filterui::FilterEntry& e = FamilyStubs()[size_t(state.range(0))];
  state.SetLabel(std::string(e.key));
  TimeOpening(state, Fixture(32), e.key, FamilyStubs());
}

void BM_CloneImage(benchmark::State& state) {
  BenchView& f = Fixture(int(state.range(0)));
  benchmark::DoNotOptimize(f.canvas->Cimg->CloneImage());
  for (auto _ : state) benchmark::DoNotOptimize(f.canvas->Cimg->CloneImage());
}

BENCHMARK(BM_OpenFilterDialog)->Arg(24)->Arg(32)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenFamilyKey)->DenseRange(0, 88)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CloneImage)->Arg(24)->Arg(32)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return RunViewBenchmarks(argc, argv); }
