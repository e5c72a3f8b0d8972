// Opening the filter dialog for each key of the blur, distortion, stylize and render
// families on a 4000 x 3000 document, every run replaced by one that changes nothing:
// the set-up from the key's entry and the layout. Beside it, the plain clone.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "filterui/catalogue_families.h"
#include "filterui/filter_state.h"
#include "filterui/frm_preview_filters.h"
#include "view/canvas.h"
#include "view_bench_main.h"

namespace {

constexpr int32_t kW = 4000, kH = 3000, kViewW = 1600, kViewH = 1000;

bool NoChange(CImage&, const filterui::FilterInputs&) { return true; }

const std::vector<filterui::FilterEntry>& Stubs() {
  static const std::vector<filterui::FilterEntry> out = [] {
    std::vector<filterui::FilterEntry> v;
    for (std::span<const filterui::FilterEntry> family : {filterui::families::Blur(), filterui::families::Distortion(),
                                                          filterui::families::Stylize(), filterui::families::Render()})
      v.insert(v.end(), family.begin(), family.end());
    for (filterui::FilterEntry& e : v) e.run = NoChange;
    return v;
  }();
  return out;
}

BenchView& Fixture() {
  static BenchView f(32, kW, kH, kViewW, kViewH);
  return f;
}

void BM_OpenKey(benchmark::State& state) {
  BenchView& f = Fixture();
  const filterui::FilterEntry& e = Stubs()[size_t(state.range(0))];
  state.SetLabel(std::string(e.key));
  FilterState::CurrentFilterKey = std::string(e.key);
  for (auto _ : state) {
    auto dlg = std::make_unique<FrmPreViewFilters>(*f.canvas, Stubs());
    dlg->Load();
    state.PauseTiming();
    dlg->reject();
    dlg.reset();
    state.ResumeTiming();
  }
}

void BM_CloneImage(benchmark::State& state) {
  BenchView& f = Fixture();
  for (auto _ : state) benchmark::DoNotOptimize(f.canvas->Cimg->CloneImage());
}

BENCHMARK(BM_OpenKey)->DenseRange(0, 31)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CloneImage)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return RunViewBenchmarks(argc, argv); }
