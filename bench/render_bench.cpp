// The cloud renders on a 4000 x 3000 24-bit picture, on one thread and on the pool, beside
// the GEGL tool's Perlin noise render at the same size (one thread, one and six octaves,
// start-up and file writing included). Start-up and writing cancel out of the difference
// between six octaves and one, so the figures printed last compare one octave of ours
// with one of the tool's, with the clouds' one- and six-octave renders. Fire on two threads
// (four wisps of 13 octaves: 52 points of 2-D gradient noise a pixel) stands beside four
// times the tool's 2-D simplex noise of 13 octaves on two threads, less the tool's run of
// an empty chain of the same size.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "filter_bench.h"
#include "gegl_peer.h"
#include "image/cimage.h"
#include "ratio_report.h"

namespace {

bench::FilterPicture& ThePicture() { return bench::ColourFilterPicture(); }

constexpr COLORREF kBlack = 0, kWhite = 0x00FFFFFF;

// Argument 0: the thread count.
template <class Op>
void Run(benchmark::State& state, Op op) {
  bench::TimeFilter(state, ThePicture(), state.range(0), op);
}

void BM_Clouds(benchmark::State& s) { Run(s, [](CImage& i) { i.Clouds(250, 0.5f, 128, 255, 0, kBlack, kWhite); }); }
// A persistence of 0.03 leaves one octave.
void BM_CloudsOneOctave(benchmark::State& s) {
  Run(s, [](CImage& i) { i.Clouds(250, 0.03f, 128, 255, 0, kBlack, kWhite); });
}
void BM_CloudsHue(benchmark::State& s) {
  Run(s, [](CImage& i) { i.Clouds(250, 0.5f, 128, 200, 28, kBlack, 0x0030A0F0); });
}
void BM_DifferentClouds(benchmark::State& s) { Run(s, [](CImage& i) { i.DifferentClouds(77, kBlack, kWhite); }); }
void BM_Fires(benchmark::State& s) { Run(s, [](CImage& i) { i.Fires(250, 0.5f, 4, 99); }); }

BENCHMARK(BM_Clouds)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_CloudsOneOctave)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_CloudsHue)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_DifferentClouds)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Fires)->Arg(1)->Arg(0)->Arg(2)->Unit(benchmark::kMillisecond)->UseRealTime();

// The tool's render of range(0) octaves, written as a PPM into the run's folder.
void BM_PeerGeglPerlin(benchmark::State& s) {
  const CImage& img = ThePicture().img;
  bench::RunGegl(s, "gegl:perlin-noise gegl:crop",
                 "gegl:perlin-noise n=" + std::to_string(s.range(0)) + " gegl:crop width=" +
                     std::to_string(img.Width()) + " height=" + std::to_string(img.Height()),
                 1, bench::RunFolder("render") + "/perlin.ppm");
}
BENCHMARK(BM_PeerGeglPerlin)->Arg(1)->Arg(6)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);

// The tool on two threads: its 2-D simplex noise of 13 octaves, and an empty chain of the
// same size, both into a sink that drops the bytes.
std::string Size() { return "width=" + std::to_string(bench::kWidth) + " height=" + std::to_string(bench::kHeight); }
void BM_PeerGeglEmptySource(benchmark::State& s) {
  bench::RunGegl(s, "gegl:color gegl:crop", "gegl:color gegl:crop " + Size(), 2,
                 bench::GeglNullSink(bench::RunFolder("render")));
}
void BM_PeerGeglSimplex13(benchmark::State& s) {
  bench::RunGegl(s, "gegl:simplex-noise gegl:crop", "gegl:simplex-noise iterations=13 gegl:crop " + Size(), 2,
                 bench::GeglNullSink(bench::RunFolder("render")));
}
BENCHMARK(BM_PeerGeglEmptySource)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);
BENCHMARK(BM_PeerGeglSimplex13)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  bench::RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  reporter.PrintRatios({{"clouds, 6 octaves, 1 thread / gegl 6 octaves", "BM_Clouds/1/real_time",
                         "BM_PeerGeglPerlin/6/iterations:2/real_time"}});
  const double ours6 = reporter.Seconds("BM_Clouds/1/real_time");
  const double ours1 = reporter.Seconds("BM_CloudsOneOctave/1/real_time");
  const double peer6 = reporter.Seconds("BM_PeerGeglPerlin/6/iterations:2/real_time");
  const double peer1 = reporter.Seconds("BM_PeerGeglPerlin/1/iterations:2/real_time");
  if (ours6 > 0 && ours1 > 0 && peer6 > 0 && peer1 > 0) {
    const double ours = (ours6 - ours1) / 5, peer = (peer6 - peer1) / 5;
    std::printf("  %-44s %9.2f ms  %9.2f ms  %6.2f\n", "one octave, 1 thread / gegl one octave", ours * 1e3,
                peer * 1e3, peer > 0 ? ours / peer : 0.0);
  }
  const double fires = reporter.Seconds("BM_Fires/2/real_time");
  const double simplex = reporter.Seconds("BM_PeerGeglSimplex13/iterations:2/real_time") -
                         reporter.Seconds("BM_PeerGeglEmptySource/iterations:2/real_time");
  if (fires > 0 && simplex > 0)
    std::printf("  %-44s %9.2f ms  %9.2f ms  %6.2f\n", "fires 4 wisps, 2 threads / 4 x gegl simplex 13", fires * 1e3,
                4 * simplex * 1e3, fires / (4 * simplex));
  std::filesystem::remove_all(bench::RunFolder("render"));
  return 0;
}
