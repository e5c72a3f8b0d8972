// Fills and gradients on a 4000 x 3000 24-bit image, beside a plain pass that turns
// every byte of the same image over once.
#include <benchmark/benchmark.h>

#include <vector>

#include "image/cimage.h"
#include "image/selection/cselection.h"

namespace {

constexpr int32_t kW = 4000, kH = 3000;

struct Fixture {
  CImage img;
  CSelection sel;
  Fixture() {
    img.CreateNewImage(kW, kH, 24, 0x336699);
    sel.CreateNewSelection(kW, kH);
    img.SetSelection(&sel);
  }
};

Fixture& Shared() {
  // Built on the first call, which each benchmark makes before its loop, so the set-up is not
  // timed. The image is shared and never restored: every iteration works on what the last one
  // left.
  static Fixture f;
  return f;
}

// Colours and positions pair up by index, so both lists need the same length. The casts are needed
// because values from 0x80000000 up do not fit int32_t without narrowing.
const std::vector<int32_t> kColors = {int32_t(0xFF102030), int32_t(0xFFF0A050), int32_t(0xFF20FF90)};
const std::vector<float> kPositions = {0.0f, 0.4f, 1.0f};

void BM_PlainPass(benchmark::State& state) {
  CImage& img = Shared().img;
  const int64_t n = int64_t(img.Stride()) * img.Height();
  for (auto _ : state) {
    uint8_t* p = img.Pointer();
    // Two passes cancel out: 0x33 becomes 0xCC, then 0x33 again.
    for (int64_t i = 0; i < n; ++i) p[i] = uint8_t(255 - p[i]);
    // Makes the compiler treat the bytes as read, so it cannot drop or merge passes.
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_PlainPass)->Unit(benchmark::kMillisecond);

void BM_FillWithColor(benchmark::State& state) {
  CImage& img = Shared().img;
  const int32_t mode = int32_t(state.range(0));
  for (auto _ : state) img.FillWithColor(0x4080C0, 200, mode, true);
}
BENCHMARK(BM_FillWithColor)->Arg(0)->Arg(28)->Unit(benchmark::kMillisecond);

void BM_Gradient(benchmark::State& state) {
  CImage& img = Shared().img;
  const int32_t kind = int32_t(state.range(0));
  for (auto _ : state)
    img.FillGradient(1000, 1200, 3100, 2000, kColors, kPositions, kind, 0, 230, false, false, true, 4);
}
// The range includes both ends: kinds 0 to 4, five runs.
BENCHMARK(BM_Gradient)->DenseRange(0, 4)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
