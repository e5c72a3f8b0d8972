// The operation frame against a plain copy of the same bytes, on a 4000 x 3000
// 24-bit image: in the default state and with a mask that is half partial, rows in
// order on one thread and in bands on the pool (argument: thread count, 0 for one a
// processor). Last, what the pool costs to hand out a job whose bands do nothing.
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "image/cimage.h"
#include "image/selection/cselection.h"
#include "image/ops/operation_frame.h"
#include "image/ops/thread_pool.h"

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

void InvertInFrame(CImage& img, RowOrder order) {
  RunOperation(img, "反相", ChangeKind::Pixels, [&](OperationScope&) {
    ForEachSelectedRow(img, order, [&](int32_t y, int32_t x0, int32_t x1, const uint8_t* mask) {
      thread_local std::vector<uint8_t> result;
      uint8_t* row = img.Pointer() + int64_t(y) * img.Stride() + x0 * 3;
      const int32_t n = (x1 - x0 + 1) * 3;
      result.resize(size_t(n));
      uint8_t* out = result.data();
      for (int32_t i = 0; i < n; ++i) out[i] = uint8_t(255 - row[i]);
      BlendRowByMask(row, out, mask, x1 - x0 + 1, 3, 3);
    });
    return true;
  });
}

// The frame with its rows in order, then in bands on the pool of state.range(0) threads.
void RunFrame(benchmark::State& state, bool masked) {
  Fixture f(masked);
  ThreadPool::SetThreadCount(int32_t(state.range(0)));
  const RowOrder order = state.range(1) ? RowOrder::Bands : RowOrder::InOrder;
  InvertInFrame(f.img, order);  // the pool's threads and their scratch rows start here
  for (auto _ : state) InvertInFrame(f.img, order);
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(f.copy.size()));
  ThreadPool::SetThreadCount(0);
}

void BM_PlainCopy(benchmark::State& state) {
  Fixture f(false);
  for (auto _ : state) {
    std::memcpy(f.copy.data(), f.img.Pointer(), f.copy.size());
    benchmark::DoNotOptimize(f.copy.data());
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(f.copy.size()));
}

void BM_FrameDefaultState(benchmark::State& state) { RunFrame(state, false); }

void BM_FrameHalfPartialMask(benchmark::State& state) { RunFrame(state, true); }

// A job of state.range(0) empty bands on the pool of one thread a processor: waking
// the workers and waiting for them is all there is.
void BM_PoolEmptyJob(benchmark::State& state) {
  const int32_t bands = int32_t(state.range(0));
  ThreadPool::Run(64, [](int32_t) {});  // start the workers
  for (auto _ : state) ThreadPool::Run(bands, [](int32_t i) { benchmark::DoNotOptimize(i); });
}

void BM_CloneImage(benchmark::State& state) {
  Fixture f(false);
  for (auto _ : state) benchmark::DoNotOptimize(f.img.CloneImage());
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(f.copy.size()));
}

}  // namespace

BENCHMARK(BM_PlainCopy)->Unit(benchmark::kMillisecond);
// {threads, banded}: one thread in order, one thread in bands, the whole pool in bands.
BENCHMARK(BM_FrameDefaultState)->Args({1, 0})->Args({1, 1})->Args({0, 1})->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_FrameHalfPartialMask)->Args({1, 0})->Args({1, 1})->Args({0, 1})->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_CloneImage)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PoolEmptyJob)->Arg(0)->Arg(1)->Arg(8)->Arg(64)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK_MAIN();
