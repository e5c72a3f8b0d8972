// Hard and fuzzy c-means on a 4000 x 3000 24-bit picture beside the peer library's
// k-means (K 3, 10 iterations). Each run reports its pass count and the time a pass
// takes; the picture is restored before every run, outside the timing.
#include <benchmark/benchmark.h>

#include <cstring>
#include <string>
#include <vector>

#include "bench_support.h"
#include "image/cimage.h"
#include "image/image_events.h"
#include "image/ops/thread_pool.h"
#include "platform/clock.h"
#include "platform/rnd.h"

#ifdef TL_HAVE_OPENCV
#include <opencv2/core.hpp>
#endif

namespace {

constexpr int32_t kW = bench::kWidth, kH = bench::kHeight;

// A working copy of the shared 24-bit picture, put back before every run.
struct Picture {
  CImagePtr img = bench::ColourPicture().CloneImage();
  void Restore() {
    const CImage& original = bench::ColourPicture();
    std::memcpy(img->Pointer(), original.Pointer(), size_t(original.Stride()) * size_t(kH));
  }
};

Picture& ThePicture() {
  static Picture p;
  return p;
}

// The pass count from the end event's report.
struct PassCount : IImageEvents {
  int32_t Passes = 0;
  void ProgressStart(bool, const std::string&, int32_t) override {}
  void ProgressEnd(bool, const std::string&, int32_t, const std::string& info) override {
    const size_t at = info.find("代");
    if (at != std::string::npos) Passes = std::stoi(info.substr(at + std::strlen("代")));
  }
};

template <class Op>
void Run(benchmark::State& state, Op op) {
  Picture& p = ThePicture();
  PassCount passes;
  p.img->AddListener(&passes);
  platform::Clock::FreezeSecondsSinceMidnight(3600);
  int64_t total = 0;
  for (auto _ : state) {
    state.PauseTiming();
    p.Restore();
    state.ResumeTiming();
    op(*p.img);
    total += passes.Passes >= 100 ? 100 : passes.Passes + 1;  // the report counts from 0
  }
  platform::Clock::UnfreezeSecondsSinceMidnight();
  p.img->RemoveListener(&passes);
  state.counters["passes"] = double(passes.Passes);
  state.counters["s_per_pass"] =
      benchmark::Counter(double(total), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// Arguments: start mode, distance, data source, K.
void BM_Hcm24(benchmark::State& s) {
  Run(s, [&](CImage& img) {
    std::vector<int32_t> r, g, b;
    img.Hcm(uint8_t(s.range(3)), r, g, b, int32_t(s.range(0)), int32_t(s.range(1)), int32_t(s.range(2)));
  });
}
BENCHMARK(BM_Hcm24)->Args({0, 0, 0, 3})->Args({2, 0, 0, 3})->Args({3, 0, 0, 3})->Args({0, 0, 1, 3})
    ->Args({0, 3, 0, 10})->Unit(benchmark::kMillisecond)->Iterations(2)->UseRealTime();

void BM_Fcm24(benchmark::State& s) {
  Run(s, [&](CImage& img) {
    std::vector<int32_t> r, g, b;
    img.Fcm(uint8_t(s.range(3)), r, g, b, int32_t(s.range(0)), int32_t(s.range(1)), int32_t(s.range(2)), 0);
  });
}
BENCHMARK(BM_Fcm24)->Args({3, 0, 0, 10})->Args({3, 0, 1, 10})->Args({3, 0, 0, 3})
    ->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

#ifdef TL_HAVE_OPENCV
void BM_PeerKmeans24(benchmark::State& state) {
  const Picture& p = ThePicture();
  cv::Mat samples(kW * kH, 3, CV_32F);
  for (int32_t y = 0; y < kH; ++y) {
    const uint8_t* row = bench::ColourPicture().Pointer() + size_t(y) * size_t(p.img->Stride());
    for (int32_t x = 0; x < kW; ++x)
      for (int c = 0; c < 3; ++c) samples.at<float>(y * kW + x, c) = row[x * 3 + c];
  }
  cv::Mat labels, centres;
  for (auto _ : state) {
    cv::kmeans(samples, 3, labels, cv::TermCriteria(cv::TermCriteria::MAX_ITER, 10, 0), 1, cv::KMEANS_RANDOM_CENTERS,
               centres);
    benchmark::DoNotOptimize(centres.data);
  }
  state.counters["s_per_pass"] =
      benchmark::Counter(double(state.iterations()) * 10, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_PeerKmeans24)->Unit(benchmark::kMillisecond)->Iterations(2)->UseRealTime();
#endif

}  // namespace

BENCHMARK_MAIN();
