// The procedural renders on a 4000 x 3000 24-bit picture (one thread and the pool) beside
// the converter's fractal plasma at the same size (its run includes the tool's start).
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>

#include "filter_bench.h"
#include "image/cimage.h"
#include "platform/rnd.h"

namespace {

bench::FilterPicture& ThePicture() { return bench::ColourFilterPicture(); }

// Argument 0: the thread count.
template <class Op>
void Run(benchmark::State& state, Op op) {
  platform::Rnd::Seed(12345);
  bench::TimeFilter(state, ThePicture(), state.range(0), op);
}

// The standard view holds the most inside points: every one runs all 100 steps.
void BM_Fractal(benchmark::State& s) {
  Run(s, [](CImage& i) { i.Fractal(-0.5, 0, -0.81442, 0.19633, 2, 100, 0x00FFFFFF, 0); });
}
void BM_FractalJulia(benchmark::State& s) {
  Run(s, [](CImage& i) { i.Fractal(0, 0, -0.81442, 0.19633, 2, 100, 0x00FFFFFF, 3); });
}
void BM_Plasma(benchmark::State& s) { Run(s, [](CImage& i) { i.Plasma(2, 255, 0); }); }
void BM_Terrain(benchmark::State& s) { Run(s, [](CImage& i) { i.Generator2DTerrain(16, true, 255, 0, 0, 0); }); }
void BM_LenFlares(benchmark::State& s) { Run(s, [](CImage& i) { i.LenFlares(1200, 800, 100); }); }
void BM_Nova(benchmark::State& s) { Run(s, [](CImage& i) { i.Nova(0x00FF8040, 20, 100, 30, 2000, 1500); }); }

BENCHMARK(BM_Fractal)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FractalJulia)->Arg(0)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Plasma)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Terrain)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LenFlares)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Nova)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

const std::string& Folder() { return bench::RunFolder("procedural"); }

void PeerMagickPlasma(benchmark::State& s) {
  bench::RunTool(s, std::string(bench::kConvert) + " -size " + std::to_string(bench::kWidth) + "x" +
                        std::to_string(bench::kHeight) + " plasma:fractal null: 2>/dev/null");
}

BENCHMARK(PeerMagickPlasma)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);

}  // namespace

int main(int argc, char** argv) { return bench::RunAndRemove(argc, argv, Folder()); }
