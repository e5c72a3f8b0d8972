// The cloud renders on a 4000 x 3000 24-bit picture, on one thread and on the pool.
#include <benchmark/benchmark.h>

#include <string>

#include "filter_bench.h"
#include "image/cimage.h"

namespace {

bench::FilterPicture& ThePicture() { return bench::ColourFilterPicture(); }

constexpr COLORREF kBlack = 0, kWhite = 0x00FFFFFF;

// Argument 0: the thread count.
template <class Op>
void Run(benchmark::State& state, Op op) {
  bench::TimeFilter(state, ThePicture(), state.range(0), op);
}

void BM_Clouds(benchmark::State& s) { Run(s, [](CImage& i) { i.Clouds(250, 0.5f, 128, 255, 0, kBlack, kWhite); }); }
void BM_CloudsHue(benchmark::State& s) {
  Run(s, [](CImage& i) { i.Clouds(250, 0.5f, 128, 200, 28, kBlack, 0x0030A0F0); });
}
void BM_DifferentClouds(benchmark::State& s) { Run(s, [](CImage& i) { i.DifferentClouds(77, kBlack, kWhite); }); }
void BM_Fires(benchmark::State& s) { Run(s, [](CImage& i) { i.Fires(250, 0.5f, 4, 99); }); }

BENCHMARK(BM_Clouds)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CloudsHue)->Arg(0)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DifferentClouds)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Fires)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return bench::RunAndRemove(argc, argv, bench::RunFolder("render")); }
