// The noise, video and "other" filters on a 4000 x 3000 24-bit picture, on one thread
// and on all (argument 1: thread count, 0 for one a processor), beside OpenCV and the
// converter when they are installed.
#include <benchmark/benchmark.h>

#include <cstring>
#include <string>
#include <vector>

#include "bench_support.h"
#include "image/ops/thread_pool.h"
#include "image/selection/cselection.h"
#include "opencv_peer.h"

namespace {

struct Picture {
  CImage img;
  CSelection sel;
  std::vector<uint8_t> original;
  Picture() {
    const CImage& from = bench::ColourPicture();
    img.CreateNewImage(from.Width(), from.Height(), 24, 0);
    std::memcpy(img.Pointer(), from.Pointer(), size_t(from.Stride()) * size_t(from.Height()));
    sel.CreateNewSelection(img.Width(), img.Height());
    img.SetSelection(&sel);
    original.assign(img.Pointer(), img.Pointer() + int64_t(img.Stride()) * img.Height());
  }
};

Picture& ThePicture() {
  static Picture p;
  return p;
}

// Each run starts from the original picture; the copy back is outside the timing.
template <class Run>
void Ours(benchmark::State& state, Run run) {
  Picture& p = ThePicture();
  ThreadPool::SetThreadCount(int32_t(state.range(1)));
  for (auto _ : state) {
    run(p.img, int32_t(state.range(0)));
    state.PauseTiming();
    std::memcpy(p.img.Pointer(), p.original.data(), p.original.size());
    state.ResumeTiming();
  }
}

void Median(benchmark::State& s) { Ours(s, [](CImage& i, int32_t r) { i.Median(r, 50); }); }
void MaxFilters(benchmark::State& s) { Ours(s, [](CImage& i, int32_t r) { i.MaxFilters(r, r); }); }
void MinFilters(benchmark::State& s) { Ours(s, [](CImage& i, int32_t r) { i.MinFilters(r, r); }); }
void Convolute(benchmark::State& s) {
  Ours(s, [](CImage& i, int32_t) {
    int32_t m[5][5], off = 0, div = 25;
    for (auto& row : m)
      for (int32_t& v : row) v = 1;
    i.Convolute(m, off, div);
  });
}
void ShowMeanSquareError(benchmark::State& s) { Ours(s, [](CImage& i, int32_t r) { i.ShowMeanSquareError(r); }); }
void AddNoise(benchmark::State& s) { Ours(s, [](CImage& i, int32_t) { i.AddNoise(40, 1, false); }); }
void ReduceNoise(benchmark::State& s) { Ours(s, [](CImage& i, int32_t r) { i.ReduceNoise(r, 100); }); }
void Video(benchmark::State& s) {
  Ours(s, [](CImage& i, int32_t) {
    int32_t mode = 7;
    bool add = true, turn = false;
    i.Video(mode, add, turn);
  });
}
void NtscAndPal(benchmark::State& s) {
  Ours(s, [](CImage& i, int32_t) {
    int32_t mode = 0, action = 1;
    i.NtscAndPal(mode, action);
  });
}
void DeInterlace(benchmark::State& s) {
  Ours(s, [](CImage& i, int32_t) {
    bool even = false, copy = false;
    i.DeInterlace(even, copy);
  });
}
void Offset(benchmark::State& s) {
  Ours(s, [](CImage& i, int32_t) {
    int32_t h = 123, v = -45, back = 2, colour = 0;
    i.Offset(h, v, back, colour);
  });
}
void RemoveRedEye(benchmark::State& s) {
  Ours(s, [](CImage& i, int32_t) {
    int32_t t = 10, sat = 40;
    i.RemoveRedEye(t, sat);
  });
}
void AntiAlias(benchmark::State& s) { Ours(s, [](CImage& i, int32_t) { i.AntiAlias(); }); }

#define TL_ARGS(name, ...) BENCHMARK(name)->ArgsProduct({{__VA_ARGS__}, {1, 0}})->Unit(benchmark::kMillisecond)->UseRealTime()
TL_ARGS(Median, 1, 5, 10, 50);
TL_ARGS(MaxFilters, 5, 50);
TL_ARGS(MinFilters, 5, 50);
TL_ARGS(Convolute, 0);
TL_ARGS(ShowMeanSquareError, 1, 10);
TL_ARGS(AddNoise, 0);
TL_ARGS(ReduceNoise, 2);
TL_ARGS(Video, 0);
TL_ARGS(NtscAndPal, 0);
TL_ARGS(DeInterlace, 0);
TL_ARGS(Offset, 0);
TL_ARGS(RemoveRedEye, 0);
TL_ARGS(AntiAlias, 0);

#ifdef TL_HAVE_OPENCV
cv::Mat& PeerMat() {
  static cv::Mat m = [] {
    Picture& p = ThePicture();
    cv::Mat wrap(p.img.Height(), p.img.Width(), CV_8UC3, p.img.Pointer(), size_t(p.img.Stride()));
    return wrap.clone();
  }();
  return m;
}
void PeerThreads(const benchmark::State& s) { cv::setNumThreads(s.range(1) == 1 ? 1 : -1); }
void PeerMedian(benchmark::State& s) {
  PeerThreads(s);
  cv::Mat out;
  for (auto _ : s) cv::medianBlur(PeerMat(), out, int(2 * s.range(0) + 1));
}
// Argument 0: the radius; the square element of the filters above.
void PeerDilate(benchmark::State& s) {
  PeerThreads(s);
  const int k = int(2 * s.range(0) + 1);
  const cv::Mat element = cv::getStructuringElement(cv::MORPH_RECT, cv::Size(k, k));
  cv::Mat out;
  for (auto _ : s) cv::dilate(PeerMat(), out, element);
}
void PeerErode(benchmark::State& s) {
  PeerThreads(s);
  const int k = int(2 * s.range(0) + 1);
  const cv::Mat element = cv::getStructuringElement(cv::MORPH_RECT, cv::Size(k, k));
  cv::Mat out;
  for (auto _ : s) cv::erode(PeerMat(), out, element);
}
void PeerFilter2D(benchmark::State& s) {
  PeerThreads(s);
  const cv::Mat k = cv::Mat::ones(5, 5, CV_32F) / 25.0f;
  cv::Mat out;
  for (auto _ : s) cv::filter2D(PeerMat(), out, -1, k, cv::Point(-1, -1), 0, cv::BORDER_CONSTANT);
}
TL_ARGS(PeerMedian, 1, 5, 10, 50);
TL_ARGS(PeerDilate, 5, 50);
TL_ARGS(PeerErode, 5, 50);
TL_ARGS(PeerFilter2D, 0);
#endif

// The converter's median on one thread, from its own pixel cache (argument: radius).
void ConvertMedian(benchmark::State& s) {
  static const std::string cache = bench::MagickCache(ThePicture().img, bench::RunFolder("noise_other"));
  const int32_t k = int32_t(2 * s.range(0) + 1);
  bench::RunMagickOnOneThread(s, cache, "-statistic Median " + std::to_string(k) + "x" + std::to_string(k));
}
BENCHMARK(ConvertMedian)->Arg(1)->Arg(5)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

}  // namespace

int main(int argc, char** argv) { return bench::RunAndRemove(argc, argv, bench::RunFolder("noise_other")); }
