// The repeat of the last filter on a 4000 x 3000 24-bit picture beside its operation
// alone: the difference is the repeat's own work (the settings reads, the centre, the
// dispatch). Goal: that difference well within 1 ms.
#include <benchmark/benchmark.h>

#include "app/filter_menu.h"
#include "../filter_bench.h"
#include "filterui/filter_pictures.h"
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

// A key of the dialog without preview, through its stored values and its row's run.
void BM_RepeatVideo(benchmark::State& state) {
  platform::SettingsStore::SaveSetting("Video", "PatternMode", "2");
  FilterState::LastFilterName = "栅格";
  bench::TimeFilter(state, bench::ColourFilterPicture(), 0, [](CImage& img) { FilterMenu::Repeat(img); });
}

void BM_VideoAlone(benchmark::State& state) {
  bench::TimeFilter(state, bench::ColourFilterPicture(), 0, [](CImage& img) {
    int32_t pattern = 2;
    bool additive = true, rotated = true;
    img.Video(pattern, additive, rotated);
  });
}

// The texture filter: its own work includes decoding the built-in texture.
void BM_RepeatAddTexture(benchmark::State& state) {
  platform::SettingsStore::SaveSetting("AddTexture", "TextureIndex", "3");
  FilterState::LastFilterName = "纹理化";
  bench::TimeFilter(state, bench::ColourFilterPicture(), 0, [](CImage& img) { FilterMenu::Repeat(img); });
}

void BM_AddTextureAlone(benchmark::State& state) {
  const CImagePtr texture = filterui::BuiltInTexture(3);
  bench::TimeFilter(state, bench::ColourFilterPicture(), 0,
                    [&texture](CImage& img) { img.AddTexture(*texture, 100, 50, 0, false); });
}

// What the texture filter's repeat adds to its operation: the picture loaded afresh.
void BM_BuiltInTextureLoad(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(filterui::BuiltInTexture(3));
}

BENCHMARK(BM_RepeatGaussianBlur)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_GaussianBlurAlone)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_RepeatDispatchOnly)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(BM_RepeatVideo)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_VideoAlone)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_RepeatAddTexture)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_AddTextureAlone)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_BuiltInTextureLoad)->Unit(benchmark::kMicrosecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) { return RunViewBenchmarks(argc, argv); }
