// The repeat of the last filter on a 4000 x 3000 24-bit picture beside its operation
// alone: the difference is the repeat's own work (the settings reads, the centre, the
// dispatch). Goal: that difference well within 1 ms.
#include <benchmark/benchmark.h>

#include "app/filter_menu.h"
#include "../filter_bench.h"
#include "filterui/filter_state.h"
#include "platform/settings_store.h"
#include "view_bench_main.h"

namespace {

void BM_RepeatGaussianBlur(benchmark::State& state) {
  platform::SettingsStore::SaveSetting("GuassBlur", "Radius", "3");
  FilterState::LastFilterName = "高斯模糊";
  bench::TimeFilter(state, bench::ColourFilterPicture(), 0, [](CImage& img) { FilterMenu::Repeat(img); });
}

void BM_GaussianBlurAlone(benchmark::State& state) {
  bench::TimeFilter(state, bench::ColourFilterPicture(), 0, [](CImage& img) { img.GaussianBlur(3); });
}

// A caption no filter has: the reads and the dispatch with nothing to run.
void BM_RepeatDispatchOnly(benchmark::State& state) {
  FilterState::LastFilterName = "无此滤镜";
  bench::TimeFilter(state, bench::ColourFilterPicture(), 0, [](CImage& img) { FilterMenu::Repeat(img); });
}

BENCHMARK(BM_RepeatGaussianBlur)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_GaussianBlurAlone)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_RepeatDispatchOnly)->Unit(benchmark::kMicrosecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) { return RunViewBenchmarks(argc, argv); }
