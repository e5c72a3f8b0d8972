// The texture menu on the 4000 x 3000 24-bit picture: the gradient noise alone (12 M
// points), the four noise textures, the checkerboard and brushed metal (argument: the
// thread count, 0 all), and texturize at zoom 50, 100 and 200 beside the converter's
// resize of a tiled canvas of the same size to the picture's size (texturize's own
// scaling step; the converter's run includes reading its cache, ours the tiling and
// the relief as well). Caustics on two threads stands beside the tool's gradient noise of
// 20 octaves on two threads: 20 points of 3-D gradient noise a pixel, the points
// caustics evaluates (five rays a pixel, four points a ray), less the tool's run of an
// empty chain of the same size.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "filter_bench.h"
#include "gegl_peer.h"
#include "ratio_report.h"
#include "filters/perlin_noise.h"
#include "image/cimage.h"
#include "platform/rnd.h"

namespace {

constexpr COLORREF kBack = 0x00C08040, kFore = 0x00203040;

void BM_SmoothNoise2D(benchmark::State& s) {
  const PerlinNoise noise(0.5);
  for (auto _ : s) {
    double sum = 0;
    for (int32_t y = 0; y < bench::kHeight; ++y)
      for (int32_t x = 0; x < bench::kWidth; ++x) sum += noise.SmoothNoise2D(x / 37.0, y / 29.0);
    benchmark::DoNotOptimize(sum);
  }
}
BENCHMARK(BM_SmoothNoise2D)->Unit(benchmark::kMillisecond);

template <class Op>
void Run(benchmark::State& s, Op op) {
  platform::Rnd::Seed(1);
  bench::TimeFilter(s, bench::ColourFilterPicture(), s.range(0), op);
}

void BM_Wood(benchmark::State& s) { Run(s, [](CImage& i) { i.Wood(100, 3, 50, 90, kBack); }); }
void BM_Texture(benchmark::State& s) { Run(s, [](CImage& i) { i.Texture(50, 1, 2, 45, kBack); }); }
void BM_Marble(benchmark::State& s) { Run(s, [](CImage& i) { i.Marble(20, 10, 1); }); }
// The counter cpu_ms: the processor time of all threads a run (the restoring of the
// picture included), which a busy machine inflates less than the time.
void BM_Caustics(benchmark::State& s) {
  const double before = bench::SelfCpuSeconds();
  Run(s, [](CImage& i) { i.Caustics(32, 50, 0, kBack); });
  s.counters["cpu_ms"] = (bench::SelfCpuSeconds() - before) * 1e3 / double(s.iterations());
}
void BM_Checkerboard(benchmark::State& s) { Run(s, [](CImage& i) { i.Checkerboard(40, 40, 20, 30, kBack, kFore); }); }
void BM_BrushedMetal(benchmark::State& s) { Run(s, [](CImage& i) { i.BrushedMetal(kFore, 40, 30, 100, false); }); }

BENCHMARK(BM_Wood)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Texture)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Marble)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Caustics)->Arg(0)->Arg(2)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_Checkerboard)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BrushedMetal)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

// A 96 x 96 tile of bricks and noise, standing in for a built-in texture.
const CImage& Tile() {
  static CImage tile;
  if (!tile.Pointer()) {
    tile.CreateNewImage(96, 96, 24, 0);
    for (int32_t y = 0; y < 96; ++y)
      for (int32_t x = 0; x < 96; ++x)
        for (int32_t c = 0; c < 3; ++c)
          tile.Pointer()[y * tile.Stride() + x * 3 + c] =
              uint8_t((y % 24 == 0 || (x + (y / 24) * 16) % 32 == 0) ? 60 : 150 + ((x * 7 + y * 13 + c) % 40));
  }
  return tile;
}

// Argument 0: the zoom.
void BM_AddTexture(benchmark::State& s) {
  const int32_t zoom = int32_t(s.range(0));
  bench::TimeFilter(s, bench::ColourFilterPicture(), 0, [&](CImage& i) { i.AddTexture(Tile(), zoom, 50, 0, false); });
}
BENCHMARK(BM_AddTexture)->Arg(50)->Arg(100)->Arg(200)->Unit(benchmark::kMillisecond);

// The converter resizing the canvas of a zoom to the picture's size.
void PeerResizeCanvas(benchmark::State& s) {
  const int32_t zoom = int32_t(s.range(0));
  const int32_t cw = bench::kWidth * 100 / zoom, ch = bench::kHeight * 100 / zoom;
  CImage canvas;
  canvas.CreateNewImage(cw, ch, 24, 0);
  const CImage& tile = Tile();
  for (int32_t y = 0; y < ch; ++y)
    for (int32_t x = 0; x < cw; ++x)
      for (int32_t c = 0; c < 3; ++c)
        canvas.Pointer()[int64_t(y) * canvas.Stride() + x * 3 + c] = tile.Pointer()[(y % 96) * tile.Stride() + (x % 96) * 3 + c];
  const std::string cache = bench::MagickCache(canvas, bench::RunFolder("texture"));
  if (cache.empty()) {
    s.SkipWithError("ImageMagick not found");
    return;
  }
  bench::RunTool(s, std::string(bench::kConvert) + " " + cache + " -resize " + std::to_string(bench::kWidth) + "x" +
                        std::to_string(bench::kHeight) + "! null: 2>/dev/null");
}
BENCHMARK(PeerResizeCanvas)->Arg(50)->Arg(100)->Arg(200)->Unit(benchmark::kMillisecond)->UseRealTime();

// ---- GEGL on two threads ----

std::string Size() { return "width=" + std::to_string(bench::kWidth) + " height=" + std::to_string(bench::kHeight); }
void Gegl(benchmark::State& s, const std::string& operations, const std::string& chain) {
  bench::RunGegl(s, operations, chain, 2, bench::GeglNullSink(bench::RunFolder("texture")));
}
void PeerGeglEmptySource(benchmark::State& s) { Gegl(s, "gegl:color gegl:crop", "gegl:color gegl:crop " + Size()); }
void PeerGeglNoise20(benchmark::State& s) {
  Gegl(s, "gegl:perlin-noise gegl:crop", "gegl:perlin-noise n=20 gegl:crop " + Size());
}
BENCHMARK(PeerGeglEmptySource)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);
BENCHMARK(PeerGeglNoise20)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  bench::RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  reporter.PrintRatios({{"caustics, 2 threads / gegl noise 20 octaves", "BM_Caustics/2/iterations:2",
                         "PeerGeglNoise20/iterations:2/real_time", "PeerGeglEmptySource/iterations:2/real_time"}});
  std::printf("  (gegl: its run less the tool's run of an empty chain of the same size)\n");
  const double ours = reporter.Counter("BM_Caustics/2/iterations:2", "cpu_ms");
  const double peer = reporter.Counter("PeerGeglNoise20/iterations:2/real_time", "child_cpu_ms") -
                      reporter.Counter("PeerGeglEmptySource/iterations:2/real_time", "child_cpu_ms");
  if (ours > 0 && peer > 0)
    std::printf("  %-44s %9.2f ms  %9.2f ms  %6.2f  (processor time, all threads)\n", "caustics / gegl noise 20 octaves",
                ours, peer, ours / peer);
  benchmark::Shutdown();
  std::filesystem::remove_all(bench::RunFolder("texture"));
  return 0;
}
