// The pixelate and cell filters on the 4000 x 3000 24-bit picture (argument: the thread
// count, 0 all): crystallize, stained glass and pointillize at cell size 10, colour
// halftone at its defaults, cubism at saturations 5 and 10 (its draws on one thread, its
// painting in bands) and fragment with 50 copies beside a plain copy of the pixels.
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "filter_bench.h"
#include "image/cimage.h"
#include "platform/clock.h"
#include "platform/rnd.h"

namespace {

constexpr COLORREF kBack = 0x00FFFFFF;

template <class Op>
void Run(benchmark::State& s, Op op) {
  platform::Rnd::Seed(1);
  platform::Clock::FreezeTickCount(7);
  bench::TimeFilter(s, bench::ColourFilterPicture(), s.range(0), op);
  platform::Clock::UnfreezeTickCount();
}

void BM_Crystalize(benchmark::State& s) { Run(s, [](CImage& i) { i.Crystalize(10); }); }
void BM_StainedGlass(benchmark::State& s) { Run(s, [](CImage& i) { i.StainedGlass(10, 0.1, 0.3, 30, true, 2, kBack); }); }
void BM_Pointillize(benchmark::State& s) { Run(s, [](CImage& i) { i.Pointillize(10, 0.1, 0.1, 30, false, 2, kBack); }); }
void BM_ColorHalftone(benchmark::State& s) { Run(s, [](CImage& i) { i.ColorHalftone(8, 108, 162, 90); }); }
void BM_CubismSaturation5(benchmark::State& s) { Run(s, [](CImage& i) { i.Cubism(5, 5); }); }
void BM_CubismSaturation10(benchmark::State& s) { Run(s, [](CImage& i) { i.Cubism(5, 10); }); }
void BM_Fragment50(benchmark::State& s) { Run(s, [](CImage& i) { i.Fragment(50, 8, 0); }); }

// The floor under any filter: one copy of the picture's bytes.
void BM_PlainCopy(benchmark::State& s) {
  bench::FilterPicture& p = bench::ColourFilterPicture();
  std::vector<uint8_t> copy(p.original.size());
  std::memcpy(copy.data(), p.original.data(), copy.size());
  for (auto _ : s) {
    std::memcpy(copy.data(), p.original.data(), copy.size());
    benchmark::DoNotOptimize(copy.data());
  }
}

BENCHMARK(BM_Crystalize)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StainedGlass)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Pointillize)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ColorHalftone)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CubismSaturation5)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CubismSaturation10)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_Fragment50)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainCopy)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return bench::RunAndRemove(argc, argv, bench::RunFolder("cell_filters")); }
