// The cloud renders on a 4000 x 3000 24-bit picture (one thread and the pool) beside the
// peer's Perlin-noise render through its command-line tool at the same size. The tool's
// run includes its start and writing the picture out; timing it with one octave and with
// six sets that overhead apart: the difference over five is its cost of one octave over
// the whole picture, to compare with ours divided by our octaves (six at 250 and 0.5).
#include <benchmark/benchmark.h>

#include <cstdlib>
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

// Argument 0: the peer's octave count.
void PeerPerlinNoise(benchmark::State& s) {
  const std::string out = bench::RunFolder("render") + "/noise.ppm";
  const std::string command = "gegl -o " + out + " -- gegl:perlin-noise n=" + std::to_string(s.range(0)) +
                              " gegl:crop width=" + std::to_string(bench::kWidth) +
                              " height=" + std::to_string(bench::kHeight) + " >/dev/null 2>&1";
  if (std::system("command -v gegl >/dev/null 2>&1") != 0) {
    s.SkipWithError("gegl is not installed (scripts/setup --bench)");
    return;
  }
  bench::RunTool(s, command, "gegl failed");
}
BENCHMARK(PeerPerlinNoise)->Arg(1)->Arg(6)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);

}  // namespace

int main(int argc, char** argv) { return bench::RunAndRemove(argc, argv, bench::RunFolder("render")); }
