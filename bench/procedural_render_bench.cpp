// The procedural renders on a 4000 x 3000 24-bit picture (one thread and the pool) beside
// the converter's fractal plasma at the same size (its run includes the tool's start) and
// the GEGL tool's counterparts on one thread and on one a processor: its plasma and its
// fractal explorer over the same view of the plane, and its lens flare and supernova on
// the same picture. The tool's figures printed last are its runs less an empty chain of
// the same size (start-up, the picture's loading and the sink).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "filter_bench.h"
#include "gegl_peer.h"
#include "image/cimage.h"
#include "platform/rnd.h"
#include "ratio_report.h"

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

// ---- GEGL (argument 0: 1 thread, otherwise one a processor) ----

int ProcessorCount() { return int(std::max(1u, std::thread::hardware_concurrency())); }

void Gegl(benchmark::State& s, const std::string& operations, const std::string& chain) {
  bench::RunGegl(s, operations, chain, s.range(0) == 1 ? 1 : ProcessorCount(), bench::GeglNullSink(Folder()));
}

std::string Size() { return "width=" + std::to_string(bench::kWidth) + " height=" + std::to_string(bench::kHeight); }
// The picture of our runs, as the tool loads it.
std::string LoadPicture() {
  static const std::string ppm = bench::WritePpm(bench::ColourPicture(), Folder() + "/picture.ppm");
  return "gegl:load path=" + ppm;
}

// The empty chains: a plain colour of the picture's size, and the picture as loaded.
void PeerGeglEmptySource(benchmark::State& s) { Gegl(s, "gegl:color gegl:crop", "gegl:color gegl:crop " + Size()); }
void PeerGeglEmptyPicture(benchmark::State& s) { Gegl(s, "gegl:load", LoadPicture()); }
void PeerGeglPlasma(benchmark::State& s) { Gegl(s, "gegl:plasma", "gegl:plasma turbulence=2 " + Size()); }
// Its view at 1000 pixels a unit with the top-left corner at (-2.5, -1.5): ours above.
void PeerGeglFractal(benchmark::State& s) {
  Gegl(s, "gegl:fractal-explorer gegl:crop",
       "gegl:fractal-explorer iter=100 zoom=1000 shiftx=-2500 shifty=-1500 gegl:crop " + Size());
}
// The light point and the nova's centre as fractions of the picture's size.
void PeerGeglLensFlare(benchmark::State& s) {
  Gegl(s, "gegl:load gegl:lens-flare", LoadPicture() + " gegl:lens-flare pos-x=0.3 pos-y=0.266667");
}
void PeerGeglSupernova(benchmark::State& s) {
  Gegl(s, "gegl:load gegl:supernova",
       LoadPicture() + " gegl:supernova center-x=0.5 center-y=0.5 radius=20 spokes-count=100 random-hue=30 "
                       "color=#4080ff");
}

BENCHMARK(PeerGeglEmptySource)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);
BENCHMARK(PeerGeglEmptyPicture)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);
BENCHMARK(PeerGeglPlasma)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);
BENCHMARK(PeerGeglFractal)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);
BENCHMARK(PeerGeglLensFlare)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);
BENCHMARK(PeerGeglSupernova)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  bench::RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  std::vector<bench::RatioReporter::Pair> pairs;
  const std::string all = std::to_string(ProcessorCount());
  for (const std::string arg : {"1", "0"}) {
    const std::string label = arg == "1" ? "1 thread" : all + " threads";
    auto peer = [&](const std::string& name) { return name + "/" + arg + "/iterations:2/real_time"; };
    auto ours = [&](const std::string& name) { return name + "/" + arg; };
    const std::string source = peer("PeerGeglEmptySource"), picture = peer("PeerGeglEmptyPicture");
    pairs.push_back({"fractal, " + label + " / gegl fractal explorer", ours("BM_Fractal"), peer("PeerGeglFractal"), source});
    pairs.push_back({"plasma, " + label + " / gegl plasma", ours("BM_Plasma"), peer("PeerGeglPlasma"), source});
    pairs.push_back({"lens flare, " + label + " / gegl lens flare", ours("BM_LenFlares"), peer("PeerGeglLensFlare"), picture});
    pairs.push_back({"nova, " + label + " / gegl supernova", ours("BM_Nova"), peer("PeerGeglSupernova"), picture});
  }
  pairs.push_back({"plasma, 1 thread / converter plasma:fractal", "BM_Plasma/1", "PeerMagickPlasma/iterations:2/real_time"});
  reporter.PrintRatios(pairs);
  std::printf("  (gegl: each run less the tool's run of an empty chain of the same size)\n");
  benchmark::Shutdown();
  std::filesystem::remove_all(Folder());
  return 0;
}
