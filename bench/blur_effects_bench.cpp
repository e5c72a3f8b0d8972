// Photocopy, neon glow and tilt-shift on the 4000 x 3000 24-bit picture (one thread and
// the pool) beside the peer library's nearest pipelines: two Gaussian blurs of the grey
// plane; a Gaussian blur with the two Sobel passes; a Gaussian blur mixed back by a
// weight map. The tent blur of the same radius stands beside the tilt-shift. Each
// iteration restores the picture first, outside the timing.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>

#include "filter_bench.h"
#include "image/cimage.h"
#include "opencv_peer.h"

namespace {

bench::FilterPicture& ThePicture() { return bench::ColourFilterPicture(); }

// Argument 0: the radius; argument 1: the thread count (0: one a processor).
template <class Op>
void Run(benchmark::State& state, Op op) {
  const int32_t r = int32_t(state.range(0));
  bench::TimeFilter(state, ThePicture(), state.range(1), [&](CImage& i) { op(i, r); });
}

void PhotoCopy(benchmark::State& s) { Run(s, [](CImage& i, int32_t r) { i.PhotoCopy(r, 20, 0xFFFFFF, 0); }); }
void Neon(benchmark::State& s) { Run(s, [](CImage& i, int32_t r) { i.Neon(r, 10); }); }
void TiltShift(benchmark::State& s) { Run(s, [](CImage& i, int32_t r) { i.TiltShift(r, 45, 10, 0); }); }
void Gaussian(benchmark::State& s) { Run(s, [](CImage& i, int32_t r) { i.GaussianBlur(r); }); }

#define TL_RADII(name, ...) BENCHMARK(name)->ArgsProduct({{__VA_ARGS__}, {1, 0}})->Unit(benchmark::kMillisecond)->UseRealTime()
TL_RADII(PhotoCopy, 16, 51);
TL_RADII(Neon, 1, 10, 100);
TL_RADII(TiltShift, 10, 100);
TL_RADII(Gaussian, 10, 100);

#ifdef TL_HAVE_OPENCV
const cv::Mat& PeerMat() {
  static const cv::Mat m = [] {
    bench::FilterPicture& p = ThePicture();
    return cv::Mat(p.img.Height(), p.img.Width(), CV_8UC3, p.img.Pointer(), size_t(p.img.Stride())).clone();
  }();
  return m;
}

// The tent blur of radius r spreads like a Gaussian of sigma sqrt(r (r + 2) / 6).
double SigmaOf(int64_t r) { return std::sqrt(double(r * (r + 2)) / 6.0); }

void PeerThreads(benchmark::State& s) { cv::setNumThreads(s.range(1) == 1 ? 1 : -1); }

void PeerPhotoCopy(benchmark::State& s) {
  PeerThreads(s);
  cv::Mat grey, light, strong;
  for (auto _ : s) {
    cv::cvtColor(PeerMat(), grey, cv::COLOR_BGR2GRAY);
    cv::GaussianBlur(grey, light, cv::Size(0, 0), SigmaOf(1), 0, cv::BORDER_REPLICATE);
    cv::GaussianBlur(grey, strong, cv::Size(0, 0), SigmaOf(s.range(0)), 0, cv::BORDER_REPLICATE);
  }
}
void PeerNeon(benchmark::State& s) {
  PeerThreads(s);
  cv::Mat smooth, gx, gy, mag;
  for (auto _ : s) {
    cv::GaussianBlur(PeerMat(), smooth, cv::Size(0, 0), (double(s.range(0)) + 1) / 3.329, 0, cv::BORDER_REPLICATE);
    bench::PeerSobelMagnitude(smooth, gx, gy, mag);
  }
}
void PeerTiltShift(benchmark::State& s) {
  PeerThreads(s);
  static const cv::Mat weights = [] {
    cv::Mat w(PeerMat().rows, PeerMat().cols, CV_32F);
    for (int y = 0; y < w.rows; ++y)
      for (int x = 0; x < w.cols; ++x) w.at<float>(y, x) = std::min(1.0f, std::abs(float(x + y - 3500)) / 424.0f);
    return w;
  }();
  cv::Mat blurred, out, inverse = 1.0 - weights;
  for (auto _ : s) {
    cv::GaussianBlur(PeerMat(), blurred, cv::Size(0, 0), SigmaOf(s.range(0)), 0, cv::BORDER_REPLICATE);
    cv::blendLinear(blurred, PeerMat(), weights, inverse, out);
  }
}
TL_RADII(PeerPhotoCopy, 16, 51);
TL_RADII(PeerNeon, 1, 10, 100);
TL_RADII(PeerTiltShift, 10, 100);
#endif

}  // namespace

BENCHMARK_MAIN();
