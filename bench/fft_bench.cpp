// The frequency-domain operations on a 4000 x 3000 24-bit picture (padded to 4096 x
// 4096), on one thread and on all (argument: thread count, 0 for one a processor),
// beside OpenCV's dft of the same three padded planes when it is installed.
#include <benchmark/benchmark.h>

#include <vector>

#include "bench_support.h"
#include "image/cimage.h"
#include "image/ops/thread_pool.h"

#ifdef TL_HAVE_OPENCV
#include <opencv2/core.hpp>
#endif

namespace {

template <class Op>
void RunOp(benchmark::State& state, Op op) {
  ThreadPool::SetThreadCount(int32_t(state.range(0)));
  CImagePtr img = bench::ColourPicture().CloneImage();
  if (!op(*img)) state.SkipWithError("refused");  // also warms the pages and the pool
  for (auto _ : state) {
    state.PauseTiming();
    img = bench::ColourPicture().CloneImage();
    state.ResumeTiming();
    benchmark::DoNotOptimize(op(*img));
  }
  ThreadPool::SetThreadCount(0);
}

void BM_FourierSpectrum(benchmark::State& s) { RunOp(s, [](CImage& i) { return i.FourierTransform(false, false, 0, 0); }); }
void BM_WienerFilter(benchmark::State& s) { RunOp(s, [](CImage& i) { return i.FFTWienerFilter(250, 5, false); }); }
void BM_DctSpectrum(benchmark::State& s) { RunOp(s, [](CImage& i) { return i.DCT(false, false, 0, 0); }); }
void BM_WalshSpectrum(benchmark::State& s) { RunOp(s, [](CImage& i) { return i.Walsh(false, false, 0, 0); }); }
BENCHMARK(BM_FourierSpectrum)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_WienerFilter)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_DctSpectrum)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_WalshSpectrum)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();

#ifdef TL_HAVE_OPENCV
// Forward and inverse complex dft of three 4096 x 4096 float planes (what a filter does).
void BM_OpenCvDftForwardInverse(benchmark::State& state) {
  cv::setNumThreads(int(state.range(0)));
  std::vector<cv::Mat> planes(3, cv::Mat(4096, 4096, CV_32FC2, cv::Scalar(1, 1)));
  for (auto& p : planes) p = p.clone();
  cv::Mat out;
  for (auto _ : state)
    for (auto& p : planes) {
      cv::dft(p, out);
      cv::dft(out, p, cv::DFT_INVERSE | cv::DFT_SCALE);
    }
}
BENCHMARK(BM_OpenCvDftForwardInverse)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();
#endif

}  // namespace

BENCHMARK_MAIN();
