// Oil painting, soft glow, soften portrait, illusion, grid and weave on a 4000 x 3000
// 24-bit picture, on one thread and on all (argument 1: thread count, 0 for one a
// processor). Oil painting runs beside OpenCV's oil painting (when the benchmarks are
// built with its photo extras) and the converter's -paint; the composites beside the
// plain blur they run inside, which is most of their time.
#include <benchmark/benchmark.h>

#include <string>

#include "filter_bench.h"

#ifdef TL_HAVE_OPENCV_XPHOTO
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-enum-enum-conversion"
#include <opencv2/xphoto/oilpainting.hpp>
#pragma GCC diagnostic pop
#endif

namespace {

// Argument 0: the brush size; argument 2: the smoothness.
void OilPainting(benchmark::State& s) {
  const int32_t smoothness = int32_t(s.range(2));
  bench::TimeColourFilter(s, [&](CImage& i, int32_t brush) {
    int32_t b = brush, m = smoothness;
    i.OilPainting(b, m);
  });
}
BENCHMARK(OilPainting)->Args({3, 1, 100})->Args({3, 0, 100})->Args({10, 1, 255})->Args({10, 0, 255})
    ->Unit(benchmark::kMillisecond)->UseRealTime();

// Argument 0: the blur radius of the composite.
void GaussianBlur(benchmark::State& s) { bench::TimeColourFilter(s, [](CImage& i, int32_t r) { i.GaussianBlur(r); }); }
void SoftGlow(benchmark::State& s) {
  bench::TimeColourFilter(s, [](CImage& i, int32_t r) {
    int32_t radius = r, b = 10, c = 20;
    i.SoftGlow(radius, b, c);
  });
}
// Softness r / 3: a blur of radius r.
void SoftenPortrait(benchmark::State& s) {
  bench::TimeColourFilter(s, [](CImage& i, int32_t r) {
    int32_t softness = r / 3, l = 5, w = 10;
    i.SoftenPortrait(softness, l, w);
  });
}
void Illusion(benchmark::State& s) {
  bench::TimeColourFilter(s, [](CImage& i, int32_t) {
    int32_t d = 10, x = 2000, y = 1500;
    i.Illusion(d, x, y);
  });
}
void FillGrid(benchmark::State& s) {
  bench::TimeColourFilter(s, [](CImage& i, int32_t type) {
    int32_t t = type, n = 20, d = 100, b = 0, f = 0xFFFFFF;
    i.FillGrid(t, n, d, b, f);
  });
}
void Weave(benchmark::State& s) {
  bench::TimeColourFilter(s, [](CImage& i, int32_t) {
    int32_t dx = 32, dy = 32, gx = 16, gy = 16, b = 0xFFFFFF;
    bool round = true, shade = true;
    i.Weave(dx, dy, gx, gy, b, round, shade);
  });
}

#define TL_ARGS(name, ...) BENCHMARK(name)->ArgsProduct({{__VA_ARGS__}, {1, 0}})->Unit(benchmark::kMillisecond)->UseRealTime()
TL_ARGS(GaussianBlur, 15, 100);
TL_ARGS(SoftGlow, 15, 100);
TL_ARGS(SoftenPortrait, 15, 99);
TL_ARGS(Illusion, 0);
TL_ARGS(FillGrid, 0, 1);
TL_ARGS(Weave, 0);

#ifdef TL_HAVE_OPENCV_XPHOTO
// Argument 0: the neighbourhood's half size; argument 2: the divider of the levels
// (3 keeps about 85 levels, like smoothness 100; 1 all 256).
void PeerOilPainting(benchmark::State& s) {
  bench::PeerThreads(s);
  cv::Mat out;
  for (auto _ : s) cv::xphoto::oilPainting(bench::PeerPicture(), out, int(s.range(0)), int(s.range(2)));
}
BENCHMARK(PeerOilPainting)->Args({3, 1, 3})->Args({3, 0, 3})->Args({10, 1, 1})->Args({10, 0, 1})
    ->Unit(benchmark::kMillisecond)->UseRealTime();
#endif

// The converter's paint effect on one thread, from its own pixel cache (argument: radius).
void ConvertPaint(benchmark::State& s) {
  static const std::string cache = bench::MagickCache(bench::ColourFilterPicture().img, bench::RunFolder("painting"));
  bench::RunMagickOnOneThread(s, cache, "-paint " + std::to_string(s.range(0)));
}
BENCHMARK(ConvertPaint)->Arg(3)->Arg(10)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

}  // namespace

int main(int argc, char** argv) { return bench::RunAndRemove(argc, argv, bench::RunFolder("painting")); }
