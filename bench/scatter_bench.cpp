// The random scatter effects on the 4000 x 3000 24-bit picture: glass, shift, jumble and
// splash on one thread and on all (argument 1 and 0), wind and blast (one thread by
// nature), beside the converter's random displacement at the glass's and the splash's
// radius (one thread, from its own pixel cache, the whole command timed). Each
// iteration starts from the untouched picture, untimed.
#include <benchmark/benchmark.h>

#include <string>

#include "filter_bench.h"

namespace {

template <class Op>
void Ours(benchmark::State& state, Op op) {
  bench::TimeFilter(state, bench::ColourFilterPicture(), state.range(0), op);
}

void Glass(benchmark::State& s) { Ours(s, [](CImage& i) { i.LookThroughGlass(10, 10); }); }
void ShiftRows(benchmark::State& s) { Ours(s, [](CImage& i) { i.Shift(5, 0); }); }
void ShiftColumns(benchmark::State& s) { Ours(s, [](CImage& i) { i.Shift(5, 1); }); }
void Jumble(benchmark::State& s) { Ours(s, [](CImage& i) { i.Jumble(20, 20); }); }
void Splash(benchmark::State& s) { Ours(s, [](CImage& i) { i.Splash(10, 0); }); }
void SplashHalfway(benchmark::State& s) { Ours(s, [](CImage& i) { i.Splash(10, 3); }); }
void Winds(benchmark::State& s) { Ours(s, [](CImage& i) { i.Wind(0, 10, 10, 1, 0); }); }
void WindsLeftward(benchmark::State& s) { Ours(s, [](CImage& i) { i.Wind(0, 10, 10, 0, 0); }); }
void Blast(benchmark::State& s) { Ours(s, [](CImage& i) { i.Wind(1, 10, 10, 1, 0); }); }

#define TL_THREADS(name) BENCHMARK(name)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime()
#define TL_ONE_THREAD(name) BENCHMARK(name)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime()
TL_THREADS(Glass);
TL_THREADS(ShiftRows);
TL_THREADS(ShiftColumns);
TL_THREADS(Jumble);
TL_THREADS(Splash);
TL_THREADS(SplashHalfway);
TL_ONE_THREAD(Winds);
TL_ONE_THREAD(WindsLeftward);
TL_ONE_THREAD(Blast);

const std::string& Cache() {
  static const std::string cache = bench::MagickCache(bench::ColourFilterPicture().img, bench::RunFolder("scatter"));
  return cache;
}
void ConvertSpread5(benchmark::State& s) { bench::RunMagickOnOneThread(s, Cache(), "-spread 5"); }
void ConvertSpread10(benchmark::State& s) { bench::RunMagickOnOneThread(s, Cache(), "-spread 10"); }
BENCHMARK(ConvertSpread5)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);
BENCHMARK(ConvertSpread10)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);

}  // namespace

int main(int argc, char** argv) { return bench::RunAndRemove(argc, argv, bench::RunFolder("scatter")); }
