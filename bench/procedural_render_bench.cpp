// The procedural renders on a 4000 x 3000 24-bit picture (one thread and the pool) beside
// the peer's fractal explorer, plasma, lens flare and supernova through its command-line
// tool, and the converter's fractal plasma, at the same size. A tool's run includes its
// start and the picture's reading and writing: the peer's baseline (a crop of the same
// size, or reading the picture and writing it again) sets that overhead apart.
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

bool HaveGegl(benchmark::State& s) {
  if (std::system("command -v gegl >/dev/null 2>&1") == 0) return true;
  s.SkipWithError("gegl is not installed (scripts/setup --bench)");
  return false;
}

std::string Size() {
  return " width=" + std::to_string(bench::kWidth) + " height=" + std::to_string(bench::kHeight);
}

// The peer drawing a picture of its own: `op` then a crop to the picture's size.
void PeerRender(benchmark::State& s, const std::string& op) {
  if (!HaveGegl(s)) return;
  const std::string command =
      "gegl -o " + Folder() + "/render.ppm -- " + op + " gegl:crop" + Size() + " >/dev/null 2>&1";
  bench::RunTool(s, command, "gegl failed");
}

// The peer filtering the picture: read it, run `op`, write it.
void PeerFilter(benchmark::State& s, const std::string& op) {
  if (!HaveGegl(s)) return;
  static const std::string input = bench::WritePpm(ThePicture().img, Folder() + "/picture.ppm");
  const std::string command = "gegl " + input + " -o " + Folder() + "/filtered.ppm -- " + op + " >/dev/null 2>&1";
  bench::RunTool(s, command, "gegl failed");
}

void PeerBaselineRender(benchmark::State& s) { PeerRender(s, "gegl:color value=black"); }
void PeerFractalExplorer(benchmark::State& s) {
  PeerRender(s, "gegl:fractal-explorer iter=100");
}
void PeerPlasma(benchmark::State& s) { PeerRender(s, "gegl:plasma turbulence=2" + Size()); }
void PeerBaselineFilter(benchmark::State& s) { PeerFilter(s, "gegl:nop"); }
void PeerLensFlare(benchmark::State& s) { PeerFilter(s, "gegl:lens-flare pos-x=0.3 pos-y=0.27"); }
void PeerSupernova(benchmark::State& s) { PeerFilter(s, "gegl:supernova center-x=0.5 center-y=0.5 radius=20"); }
void PeerMagickPlasma(benchmark::State& s) {
  bench::RunTool(s, std::string(bench::kConvert) + " -size " + std::to_string(bench::kWidth) + "x" +
                        std::to_string(bench::kHeight) + " plasma:fractal null: 2>/dev/null");
}

BENCHMARK(PeerBaselineRender)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);
BENCHMARK(PeerFractalExplorer)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);
BENCHMARK(PeerPlasma)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);
BENCHMARK(PeerBaselineFilter)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);
BENCHMARK(PeerLensFlare)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);
BENCHMARK(PeerSupernova)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);
BENCHMARK(PeerMagickPlasma)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);

}  // namespace

int main(int argc, char** argv) { return bench::RunAndRemove(argc, argv, Folder()); }
