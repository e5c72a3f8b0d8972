// The noise, video and "other" filters on a 4000 x 3000 24-bit picture, on one thread
// and on all (argument 1: thread count, 0 for one a processor), beside OpenCV and the
// converter when they are installed; the median also on two threads, with its ratio to
// the peer's.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "filter_bench.h"
#include "ratio_report.h"
#include "image/ops/thread_pool.h"

namespace {

// Argument 0: the radius or amount; argument 1: the thread count.
template <class Run>
void Ours(benchmark::State& state, Run run) {
  bench::TimeColourFilter(state, run);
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
// The median's radii: 1 (the sorting network) and 5 (the catalogue's default), then larger.
constexpr int64_t kMedianRadii[] = {1, 5, 10, 50};
#define TL_MEDIAN_ARGS(name) \
  BENCHMARK(name)->ArgsProduct({{std::begin(kMedianRadii), std::end(kMedianRadii)}, {1, 2, 0}}) \
      ->Unit(benchmark::kMillisecond)->UseRealTime()
TL_MEDIAN_ARGS(Median);
TL_ARGS(MaxFilters, 5, 50);
TL_ARGS(MinFilters, 5, 50);
TL_ARGS(Convolute, 0);
TL_ARGS(ShowMeanSquareError, 1, 10);
TL_ARGS(AddNoise, 0);
TL_ARGS(ReduceNoise, 2);
// The catalogue's defaults on one thread and on two, beside the peer's median of the same window.
BENCHMARK(ReduceNoise)->ArgsProduct({{5}, {1, 2}})->Unit(benchmark::kMillisecond)->UseRealTime();
TL_ARGS(Video, 0);
TL_ARGS(NtscAndPal, 0);
TL_ARGS(DeInterlace, 0);
TL_ARGS(Offset, 0);
TL_ARGS(RemoveRedEye, 0);
TL_ARGS(AntiAlias, 0);

#ifdef TL_HAVE_OPENCV
using bench::PeerPicture;
using bench::PeerThreads;
void PeerMedian(benchmark::State& s) {
  PeerThreads(s);
  cv::Mat out;
  for (auto _ : s) cv::medianBlur(PeerPicture(), out, int(2 * s.range(0) + 1));
}
// Argument 0: the radius of the square element; argument 2: 1 dilates, 0 erodes.
void PeerMorphology(benchmark::State& s) {
  PeerThreads(s);
  const int k = int(2 * s.range(0) + 1);
  const cv::Mat element = cv::getStructuringElement(cv::MORPH_RECT, cv::Size(k, k));
  cv::Mat out;
  for (auto _ : s) cv::morphologyEx(PeerPicture(), out, s.range(2) ? cv::MORPH_DILATE : cv::MORPH_ERODE, element);
}
void PeerFilter2D(benchmark::State& s) {
  PeerThreads(s);
  const cv::Mat k = cv::Mat::ones(5, 5, CV_32F) / 25.0f;
  cv::Mat out;
  for (auto _ : s) cv::filter2D(PeerPicture(), out, -1, k, cv::Point(-1, -1), 0, cv::BORDER_CONSTANT);
}
TL_MEDIAN_ARGS(PeerMedian);
BENCHMARK(PeerMorphology)->ArgsProduct({{5, 50}, {1, 0}, {1, 0}})->Unit(benchmark::kMillisecond)->UseRealTime();
TL_ARGS(PeerFilter2D, 0);
#endif

// The converter's median on one thread, from its own pixel cache (argument: radius; at
// radius 5 it takes about a minute).
void ConvertMedian(benchmark::State& s) {
  static const std::string cache = bench::MagickCache(bench::ColourFilterPicture().img, bench::RunFolder("noise_other"));
  const int32_t k = int32_t(2 * s.range(0) + 1);
  bench::RunMagickOnOneThread(s, cache, "-statistic Median " + std::to_string(k) + "x" + std::to_string(k));
}
BENCHMARK(ConvertMedian)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

}  // namespace

int main(int argc, char** argv) {
  std::vector<bench::RatioReporter::Pair> pairs;
  for (const int64_t r : kMedianRadii)
    for (const char* threads : {"1", "2", "0"}) {
      const std::string args = std::to_string(r) + "/" + threads + "/real_time";
      pairs.push_back({"Median " + std::to_string(r) + " 50/" + threads + " / medianBlur", "Median/" + args,
                       "PeerMedian/" + args});
    }
  // A rank count of each channel in an 11 x 11 window is the work of an 11 x 11 median.
  for (const char* threads : {"1", "2"})
    pairs.push_back({std::string("reduce noise r 5/") + threads + " / median 11x11",
                     std::string("ReduceNoise/5/") + threads + "/real_time",
                     std::string("PeerMedian/5/") + threads + "/real_time"});
  return bench::RunAndPrintRatios(argc, argv, pairs, bench::RunFolder("noise_other"));
}
