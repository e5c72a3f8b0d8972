// Histogram and colour-count speed on a 4000 x 3000 photograph-sized image, beside a
// plain single-pass count of the same bytes (the floor any histogram code can reach).
#include <benchmark/benchmark.h>

#include <cstdint>
#include <random>
#include <vector>

#include "image/cimage.h"
#include "image/selection/cselection.h"
#include "image/histogram_channel.h"

namespace {

constexpr int32_t kWidth = 4000, kHeight = 3000;

struct Fixture {
  CImage image;
  CSelection selection;
  Fixture() {
    image.CreateNewImage(kWidth, kHeight, 24, 0);
    // Smooth gradients with noise, so neighbouring pixels differ like in a photograph.
    std::mt19937 gen(3);
    for (int32_t y = 0; y < kHeight; ++y) {
      uint8_t* row = image.Pointer() + int64_t(y) * image.Stride();
      for (int32_t x = 0; x < kWidth; ++x) {
        row[x * 3] = uint8_t(x / 16 + (gen() & 7));
        row[x * 3 + 1] = uint8_t(y / 12 + (gen() & 7));
        row[x * 3 + 2] = uint8_t((x + y) / 28 + (gen() & 7));
      }
    }
    selection.CreateNewSelection(kWidth, kHeight);
    image.SetSelection(&selection);
  }
};

Fixture& TheFixture() {
  static Fixture f;
  return f;
}

void BM_GetHistgramArray(benchmark::State& state) {
  Fixture& f = TheFixture();
  const int32_t channel = int32_t(state.range(0)), level = int32_t(state.range(1));
  std::vector<int32_t> h;
  for (auto _ : state) {
    f.image.GetHistgramArray(h, channel, level);
    benchmark::DoNotOptimize(h.data());
  }
  state.SetItemsProcessed(state.iterations() * (int64_t(kWidth) / level) * (kHeight / level));
}
BENCHMARK(BM_GetHistgramArray)
    ->ArgNames({"channel", "level"})
    ->ArgsProduct({{HistogramChannel::Blue, HistogramChannel::Luminosity, HistogramChannel::Separate}, {1, 2, 4}})
    ->Unit(benchmark::kMillisecond);

// The reference: one channel of every pixel counted in the simplest loop.
void BM_PlainCountOneChannel(benchmark::State& state) {
  Fixture& f = TheFixture();
  std::vector<int32_t> h(256);
  for (auto _ : state) {
    std::fill(h.begin(), h.end(), 0);
    for (int32_t y = 0; y < kHeight; ++y) {
      const uint8_t* row = f.image.Pointer() + int64_t(y) * f.image.Stride();
      for (int32_t x = 0; x < kWidth; ++x) ++h[row[x * 3]];
    }
    benchmark::DoNotOptimize(h.data());
  }
  state.SetItemsProcessed(state.iterations() * int64_t(kWidth) * kHeight);
}
BENCHMARK(BM_PlainCountOneChannel)->Unit(benchmark::kMillisecond);

void BM_GetUsedColorAmount(benchmark::State& state) {
  Fixture& f = TheFixture();
  for (auto _ : state) benchmark::DoNotOptimize(f.image.GetUsedColorAmount());
  state.SetItemsProcessed(state.iterations() * int64_t(kWidth) * kHeight);
}
BENCHMARK(BM_GetUsedColorAmount)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
