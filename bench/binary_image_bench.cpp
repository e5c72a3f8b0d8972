// Binary images on 4000 x 3000 grey pictures: the medial axis of a black disc of 2000 px
// across, every thinning, speck removal and the outline on a binarised photograph, and
// the Hough line space of a picture with 5 % white pixels on one thread and on all.
// Beside them, when installed, the peer's two-step parallel thinning (its contrib
// module) and its standard Hough transform with the same angle step. Each run starts
// from the same picture: the copy back is not timed.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstring>
#include <random>
#include <string>

#include "filter_bench.h"
#include "ratio_report.h"

#ifdef TL_HAVE_OPENCV_XIMGPROC
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-enum-enum-conversion"
#include <opencv2/ximgproc.hpp>
#pragma GCC diagnostic pop
#endif

namespace {

constexpr int32_t kW = bench::kWidth, kH = bench::kHeight;

// A black disc of radius 1000 in the middle of a white picture.
bench::FilterPicture& Disc() {
  static CImage source;
  static bench::FilterPicture p(bench::MakeOnce(source, 8, [](int32_t x, int32_t y, uint8_t* px) {
                                  const int64_t dx = x - kW / 2, dy = y - kH / 2;
                                  px[0] = dx * dx + dy * dy <= 1000 * 1000 ? 0 : 255;
                                }),
                                8);
  return p;
}

// The photograph-like grey picture binarised by the editor's own Otsu threshold.
bench::FilterPicture& Photograph() {
  static CImage source;
  static bench::FilterPicture p(
      [&]() -> const CImage& {
        source.CreateNewImage(kW, kH, 8, 0);
        const CImage& grey = bench::PhotoLikeGrey();
        std::memcpy(source.Pointer(), grey.Pointer(), size_t(grey.Stride()) * size_t(kH));
        CSelection sel;
        sel.CreateNewSelection(kW, kH);
        source.SetSelection(&sel);
        source.BinaryzationByOTSU();
        source.SetSelection(nullptr);
        return source;
      }(),
      8);
  return p;
}

// Random white pixels, one in twenty, and a few long lines, on black.
bench::FilterPicture& Sparse() {
  static CImage source;
  static bench::FilterPicture p(
      [&]() -> const CImage& {
        std::mt19937 gen(3);
        bench::MakeOnce(source, 8, [&](int32_t x, int32_t y, uint8_t* px) {
          const bool line = y == 700 || x == 2500 || x + y == 3900;
          px[0] = line || gen() % 20 == 0 ? 255 : 0;
        });
        return source;
      }(),
      8);
  return p;
}

void BM_MedialAxisDisc(benchmark::State& s) {
  bench::TimeFilter(s, Disc(), 1, [](CImage& img) { img.BinaryzationMAT(); });
}
BENCHMARK(BM_MedialAxisDisc)->Unit(benchmark::kMillisecond)->Iterations(2)->UseRealTime();

// Argument: 0 index table, 1 LangRui, 2 Rosenfeld, 3 Hilditch, 4 medial axis.
void BM_ThinPhotograph(benchmark::State& s) {
  const int64_t method = s.range(0);
  bench::TimeFilter(s, Photograph(), 1, [method](CImage& img) {
    switch (method) {
      case 0: img.BinaryzationThinByIndexTable(); break;
      case 1: img.BinaryzationThinByLangRui(); break;
      case 2: img.BinaryzationThinRosenfeld(); break;
      case 3: img.BinaryzationThinHilditch(); break;
      default: img.BinaryzationMAT(); break;
    }
  });
}
BENCHMARK(BM_ThinPhotograph)->DenseRange(0, 4)->Unit(benchmark::kMillisecond)->Iterations(2)->UseRealTime();

void BM_SpecksPhotograph(benchmark::State& s) {
  bench::TimeFilter(s, Photograph(), 0, [](CImage& img) { img.BinaryzationClearIsolatePoint(400, 400); });
}
void BM_OutlinePhotograph(benchmark::State& s) {
  bench::TimeFilter(s, Photograph(), s.range(0), [](CImage& img) { img.BinaryzationGetOutLine(); });
}
BENCHMARK(BM_SpecksPhotograph)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_OutlinePhotograph)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();

// Argument: the thread count (0: one a processor).
void BM_Hough(benchmark::State& s) {
  bench::TimeFilter(s, Sparse(), s.range(0), [](CImage& img) { img.HoughLineTransformation(0x000000, 0xFFFFFF); });
}
BENCHMARK(BM_Hough)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->Iterations(2)->UseRealTime();

#ifdef TL_HAVE_OPENCV
// The picture's original bytes as a matrix, white shapes on black when `invert` (the
// peer thins the non-zero pixels).
cv::Mat PeerMat(bench::FilterPicture& p, bool invert) {
  const cv::Mat wrap(p.img.Height(), p.img.Width(), CV_8UC1, p.original.data(), size_t(p.img.Stride()));
  cv::Mat m = wrap.clone();
  if (invert) cv::bitwise_not(m, m);
  return m;
}

// The same angle step as ours: 180 x ceil(height / 180) angles over half a turn.
void BM_PeerHoughLines(benchmark::State& s) {
  cv::setNumThreads(1);
  const cv::Mat src = PeerMat(Sparse(), false);
  const double step = CV_PI / (180.0 * std::ceil(kH / 180.0));
  std::vector<cv::Vec2f> lines;
  for (auto _ : s) {
    cv::HoughLines(src, lines, 1, step, 2000);
    benchmark::DoNotOptimize(lines.data());
  }
  s.counters["lines"] = double(lines.size());
  cv::setNumThreads(-1);
}
BENCHMARK(BM_PeerHoughLines)->Unit(benchmark::kMillisecond)->Iterations(2)->UseRealTime();
#endif

#ifdef TL_HAVE_OPENCV_XIMGPROC
void PeerThinning(benchmark::State& s, bench::FilterPicture& p) {
  cv::setNumThreads(1);
  const cv::Mat src = PeerMat(p, true);
  cv::Mat dst;
  for (auto _ : s) cv::ximgproc::thinning(src, dst, cv::ximgproc::THINNING_ZHANGSUEN);
  s.counters["kept"] = double(cv::countNonZero(dst));
  cv::setNumThreads(-1);
}
void BM_PeerThinDisc(benchmark::State& s) { PeerThinning(s, Disc()); }
void BM_PeerThinPhotograph(benchmark::State& s) { PeerThinning(s, Photograph()); }
BENCHMARK(BM_PeerThinDisc)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();
BENCHMARK(BM_PeerThinPhotograph)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();
#endif

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  bench::RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  const std::string all = std::to_string(ThreadPool::ThreadCount()) + " threads";
  const char* const peerThin = "BM_PeerThinPhotograph/iterations:1/real_time";
  reporter.PrintRatios({
      {"medial axis, disc / peer thinning", "BM_MedialAxisDisc/iterations:2/real_time",
       "BM_PeerThinDisc/iterations:1/real_time"},
      {"index table, photograph / peer thinning", "BM_ThinPhotograph/0/iterations:2/real_time", peerThin},
      {"LangRui, photograph / peer thinning", "BM_ThinPhotograph/1/iterations:2/real_time", peerThin},
      {"Rosenfeld, photograph / peer thinning", "BM_ThinPhotograph/2/iterations:2/real_time", peerThin},
      {"Hilditch, photograph / peer thinning", "BM_ThinPhotograph/3/iterations:2/real_time", peerThin},
      {"medial axis, photograph / peer thinning", "BM_ThinPhotograph/4/iterations:2/real_time", peerThin},
      {"Hough, 1 thread / HoughLines", "BM_Hough/1/iterations:2/real_time",
       "BM_PeerHoughLines/iterations:2/real_time"},
      {"Hough, " + all + " / HoughLines", "BM_Hough/0/iterations:2/real_time",
       "BM_PeerHoughLines/iterations:2/real_time"},
  });
  benchmark::Shutdown();
  return 0;
}
