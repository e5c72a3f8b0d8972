// Colour conversions and the plane blur over a 4000 x 3000 picture, each beside a plain
// pass over the same bytes (what touching the memory alone costs).
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "image/utility_color.h"
#include "filters/blur/tent_plane_blur.h"

namespace {

// Times the RGB-to-Lab and RGB-to-HSB conversions and the grey plane blur on generated pixels,
// next to loops that merely sum or invert the same number of bytes. The two conversions and the
// summing loop share one BGR buffer that they only read, while the inverting loop and the blur
// build a plane for themselves before timing starts. Byte rates are reported throughout, so a
// figure can be read directly against its baseline.
constexpr int32_t kWidth = 4000, kHeight = 3000;

// A smooth picture with some noise, so branches see mixed input as in a photograph.
std::vector<uint8_t> MakePixels(int channels) {
  std::vector<uint8_t> p(size_t(kWidth) * kHeight * channels);
  uint32_t noise = 12345;
  size_t i = 0;
  for (int32_t y = 0; y < kHeight; ++y)
    for (int32_t x = 0; x < kWidth; ++x)
      for (int c = 0; c < channels; ++c) {
        noise = noise * 1664525u + 1013904223u;
        // The shift leaves noise of 0 to 15 on a ramp that wraps at 256. At x 1600, y 120, channel
        // 0 gives 100 + 10 plus noise, so 110 to 125; channel 2 gives 300 + 10, which wraps to 54
        // to 69.
        p[i++] = uint8_t((x * (c + 1) / 16 + y / 12 + (noise >> 28)) & 0xFF);
      }
  return p;
}

const std::vector<uint8_t>& Bgr() {
  // Built on the first call, which the benchmarks make ahead of their timed loops.
  static const std::vector<uint8_t> pixels = MakePixels(3);
  return pixels;
}

void BM_PlainPassBgr(benchmark::State& state) {
  const std::vector<uint8_t>& p = Bgr();
  for (auto _ : state) {
    int64_t sum = 0;
    for (size_t i = 0; i < p.size(); i += 3) sum += p[i] + p[i + 1] + p[i + 2];
    benchmark::DoNotOptimize(sum);
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(p.size()));
}

void BM_RgbToLabFast(benchmark::State& state) {
  const std::vector<uint8_t>& p = Bgr();
  for (auto _ : state) {
    int64_t sum = 0;
    for (size_t i = 0; i < p.size(); i += 3) {
      int32_t l, a, b;
      // Bytes lie as blue, green, red, so the offsets run backwards to pass red first.
      Utility::RgbToLabFast(p[i + 2], p[i + 1], p[i], l, a, b);
      sum += l + a + b;
    }
    benchmark::DoNotOptimize(sum);
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(p.size()));
}

void BM_RgbToHsb(benchmark::State& state) {
  const std::vector<uint8_t>& p = Bgr();
  for (auto _ : state) {
    int64_t sum = 0;
    int32_t h = 0, s = 0, v = 0;
    for (size_t i = 0; i < p.size(); i += 3) {
      Utility::RgbToHsb(p[i + 2], p[i + 1], p[i], h, s, v);
      sum += h + s + v;
    }
    benchmark::DoNotOptimize(sum);
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(p.size()));
}

void BM_PlainPassPlane(benchmark::State& state) {
  std::vector<uint8_t> plane = MakePixels(1);
  for (auto _ : state) {
    for (uint8_t& v : plane) v = uint8_t(255 - v);
    benchmark::DoNotOptimize(plane.data());
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(plane.size()));
}

void BM_BlurGrayPlane(benchmark::State& state) {
  std::vector<uint8_t> plane = MakePixels(1);
  const int32_t radius = int32_t(state.range(0));
  for (auto _ : state) {
    // The same plane goes in again, so whatever one call leaves in it is the next call's input.
    Utility::BlurGrayPlane(plane, kWidth, kWidth, kHeight, radius);
    benchmark::DoNotOptimize(plane.data());
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(plane.size()));
}

}  // namespace

BENCHMARK(BM_PlainPassBgr)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RgbToLabFast)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RgbToHsb)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainPassPlane)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BlurGrayPlane)->Arg(2)->Arg(10)->Arg(100)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
