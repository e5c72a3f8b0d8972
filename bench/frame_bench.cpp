// The operation frame against a plain copy of the same bytes, on a 4000 x 3000
// 24-bit image: in the default state and with a mask that is half partial.
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "image/cimage.h"
#include "image/selection/cselection.h"
#include "image/ops/operation_frame.h"

namespace {

constexpr int32_t kW = 4000, kH = 3000;

struct Fixture {
  CImage img;
  CSelection sel;
  std::vector<uint8_t> copy;
  explicit Fixture(bool masked) {
    img.CreateNewImage(kW, kH, 24, 0x336699);
    sel.CreateNewSelection(kW, kH);
    if (masked) {
      // Left half fully selected, right half at 128.
      for (int32_t y = 0; y < kH; ++y) {
        uint8_t* row = sel.Pointer() + int64_t(y) * sel.Stride();
        std::memset(row, 255, kW / 2);
        std::memset(row + kW / 2, 128, kW - kW / 2);
      }
      sel.SetUseDefaultSetting(false);
      sel.UpdateSelectionRegion();
    }
    img.SetSelection(&sel);
    copy.resize(size_t(img.Stride()) * kH);
  }
};

void InvertInFrame(CImage& img) {
  std::vector<uint8_t> result;
  RunOperation(img, "反相", ChangeKind::Pixels, [&](OperationScope&) {
    ForEachSelectedRow(img, [&](int32_t y, int32_t x0, int32_t x1, const uint8_t* mask) {
      uint8_t* row = img.Pointer() + int64_t(y) * img.Stride() + x0 * 3;
      const int32_t n = (x1 - x0 + 1) * 3;
      result.resize(size_t(n));
      for (int32_t i = 0; i < n; ++i) result[size_t(i)] = uint8_t(255 - row[i]);
      BlendRowByMask(row, result.data(), mask, x1 - x0 + 1, 3, 3);
    });
    return true;
  });
}

void BM_PlainCopy(benchmark::State& state) {
  Fixture f(false);
  for (auto _ : state) {
    std::memcpy(f.copy.data(), f.img.Pointer(), f.copy.size());
    benchmark::DoNotOptimize(f.copy.data());
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(f.copy.size()));
}

void BM_FrameDefaultState(benchmark::State& state) {
  Fixture f(false);
  for (auto _ : state) InvertInFrame(f.img);
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(f.copy.size()));
}

void BM_FrameHalfPartialMask(benchmark::State& state) {
  Fixture f(true);
  for (auto _ : state) InvertInFrame(f.img);
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(f.copy.size()));
}

void BM_CloneImage(benchmark::State& state) {
  Fixture f(false);
  for (auto _ : state) benchmark::DoNotOptimize(f.img.CloneImage());
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(f.copy.size()));
}

}  // namespace

BENCHMARK(BM_PlainCopy)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FrameDefaultState)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FrameHalfPartialMask)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CloneImage)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
