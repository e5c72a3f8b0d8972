// Shadows and highlights, haze removal and the automatic white balances on a 4000 x 3000
// 24-bit picture (argument: the radius, then the thread count), beside the peer library's
// box means over the same squares on one thread, when it is installed.
#include <benchmark/benchmark.h>

#include "adjust/shadow_highlight.h"
#include "filter_bench.h"
#include "opencv_peer.h"

namespace {

bench::FilterPicture& ThePicture() { return bench::ColourFilterPicture(); }

void ShadowHighlight(benchmark::State& s) {
  const int32_t radius = int32_t(s.range(0));
  bench::TimeFilter(s, ThePicture(), s.range(1),
                    [&](CImage& i) { i.ShadowHighlight(35, 50, 90, 0, 50, 0, radius, 100, 100, 100); });
}
void HighlightsToo(benchmark::State& s) {
  const int32_t radius = int32_t(s.range(0));
  bench::TimeFilter(s, ThePicture(), s.range(1),
                    [&](CImage& i) { i.ShadowHighlight(35, 50, 90, 40, 50, 20, radius, 150, 100, 100); });
}
// The colour step alone, as a dialog's previews run it: the means measured once, outside
// the timing (argument: the radius, then the thread count).
void ShadowHighlightColourStep(benchmark::State& s) {
  bench::FilterPicture& p = ThePicture();
  const shadowhighlight::MeansPlane means = shadowhighlight::MeansOf(p.img, int32_t(s.range(0)));
  const shadowhighlight::Values v{35, 50, 90, 0, 50, 100, int32_t(s.range(0)), 100, 100, 100};
  bench::TimeFilter(s, p, s.range(1), [&](CImage& i) { shadowhighlight::ShadowHighlightWithMeans(i, v, means); });
}
void HazeRemoveal(benchmark::State& s) {
  const int32_t radius = int32_t(s.range(0));
  bench::TimeFilter(s, ThePicture(), s.range(1), [&](CImage& i) { i.HazeRemoveal(radius); });
}
void AutoWhiteBalance(benchmark::State& s) {
  bench::TimeFilter(s, ThePicture(), s.range(1), [](CImage& i) { i.AutoWhiteBalance(); });
}
void AutoNewWhiteBalance(benchmark::State& s) {
  int32_t radius = int32_t(s.range(0));
  bench::TimeFilter(s, ThePicture(), s.range(1), [&](CImage& i) { i.AutoNewWhiteBalance(radius); });
}
void AutoHighWhiteBalance(benchmark::State& s) {
  bench::TimeFilter(s, ThePicture(), s.range(1), [](CImage& i) { i.AutoHighWhiteBalance(); });
}

#define TL_ARGS(name, ...) BENCHMARK(name)->ArgsProduct({{__VA_ARGS__}, {1, 0}})->Unit(benchmark::kMillisecond)->UseRealTime()
// One, two and all threads.
BENCHMARK(ShadowHighlight)->ArgsProduct({{1, 30, 100}, {1, 2, 0}})->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(ShadowHighlightColourStep)->ArgsProduct({{30}, {1, 2}})->Unit(benchmark::kMillisecond)->UseRealTime();
TL_ARGS(HighlightsToo, 30);
TL_ARGS(HazeRemoveal, 1, 100);
TL_ARGS(AutoWhiteBalance, 0);
TL_ARGS(AutoNewWhiteBalance, 10, 100);
TL_ARGS(AutoHighWhiteBalance, 0);

#ifdef TL_HAVE_OPENCV
// The unnormalised box sums of every channel over (2r + 1)^2 squares with replicated
// edges, in doubles as the operations keep them.
void PeerBoxMeans(benchmark::State& s) {
  cv::setNumThreads(1);
  const CImage& img = ThePicture().img;
  const cv::Mat src(img.Height(), img.Width(), CV_8UC3, const_cast<uint8_t*>(img.Pointer()), size_t(img.Stride()));
  const int r = int(s.range(0));
  cv::Mat sums;
  for (auto _ : s) {
    cv::boxFilter(src, sums, CV_64F, cv::Size(2 * r + 1, 2 * r + 1), cv::Point(-1, -1), false, cv::BORDER_REPLICATE);
    benchmark::DoNotOptimize(sums.data);
  }
  cv::setNumThreads(-1);
}
BENCHMARK(PeerBoxMeans)->Arg(1)->Arg(30)->Arg(100)->Unit(benchmark::kMillisecond)->UseRealTime();
#endif

}  // namespace

BENCHMARK_MAIN();
