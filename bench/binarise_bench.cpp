// Binarisation of a 4000 x 3000 grey page, beside the peer's Otsu threshold, adaptive
// mean threshold and erode plus dilate (the extremes Bernsen needs) when it is installed.
// Every run starts from the same page: the copy back is timed apart.
#include <benchmark/benchmark.h>

#include <cstring>
#include <functional>
#include <random>
#include <vector>

#include "image/cimage.h"
#include "image/selection/cselection.h"
#include "ratio_report.h"

#ifdef TL_HAVE_OPENCV
#include <opencv2/imgproc.hpp>
#endif

namespace {

// Times the editor's binarisations on a synthetic grey page, and OpenCV's nearest operations on
// the same grey levels. A single Page holds the untouched levels and the image the editor works
// on; Run copies the levels into the image before each pass, with the clock stopped. The peers
// read a clone of the levels and write to matrices of their own, so they need no such copy. Window
// methods take their radius from the benchmark argument.
constexpr int32_t kWidth = 4000, kHeight = 3000;

// A page: light background with a slow shading, dark strokes and noise.
struct Page {
  // The master copy, packed at kWidth bytes a row; nothing writes to it after the constructor.
  std::vector<uint8_t> levels;
  CImage image;
  CSelection selection;
  Page() : levels(size_t(kWidth) * kHeight) {
    // A fixed seed gives the same noise, and so the same page, in every run of the program.
    std::mt19937 gen(5);
    for (int32_t y = 0; y < kHeight; ++y)
      for (int32_t x = 0; x < kWidth; ++x) {
        // Strokes are blocks of 7 x 11 pixels, one in nine along a row: x 0 to 6 and 63 to 69 for
        // y below 11.
        const bool stroke = (x / 7 + y / 11) % 9 == 0;
        // Shading adds 0 to 39 across and takes off 0 to 19 downwards, noise adds 0 to 15. Strokes
        // thus span 21 to 94 and background 181 to 254, so the cast to a byte never wraps.
        levels[size_t(y) * kWidth + x] = uint8_t((stroke ? 40 : 200) + x / 100 - y / 150 + int(gen() & 15));
      }
    image.CreateNewImage(kWidth, kHeight, 8, 0);
    selection.CreateNewSelection(kWidth, kHeight);
    image.SetSelection(&selection);
  }
  void Restore() {
    // Row by row, because the image's stride need not equal kWidth. The constructor leaves the
    // image without the page, so this must run before the first operation.
    for (int32_t y = 0; y < kHeight; ++y)
      std::memcpy(image.Pointer() + int64_t(y) * image.Stride(), levels.data() + size_t(y) * kWidth, kWidth);
  }
};

Page& ThePage() {
  static Page p;
  return p;
}

void Run(benchmark::State& state, const std::function<void(CImage&)>& op) {
  // The first call builds the page, here ahead of the timed loop.
  Page& p = ThePage();
  for (auto _ : state) {
    state.PauseTiming();
    p.Restore();
    state.ResumeTiming();
    op(p.image);
  }
}

void BM_Otsu(benchmark::State& s) { Run(s, [](CImage& i) { i.BinaryzationByOTSU(); }); }
void BM_Kittler(benchmark::State& s) { Run(s, [](CImage& i) { i.BinaryzationByKittler(); }); }
void BM_MaxEntropy(benchmark::State& s) { Run(s, [](CImage& i) { i.BinaryzationBy1DMaxEntropy(); }); }
void BM_Sis(benchmark::State& s) { Run(s, [](CImage& i) { i.BinaryzationBySIS(); }); }
void BM_Swatanabe(benchmark::State& s) { Run(s, [](CImage& i) { i.BinaryzationBySwatanabe(); }); }
void BM_Hcm(benchmark::State& s) { Run(s, [](CImage& i) { i.BinaryzationByHcm(50); }); }
void BM_Niblack(benchmark::State& s) {
  const int32_t r = int32_t(s.range(0));
  Run(s, [r](CImage& i) { i.BinaryzationByNiblack(r, 10); });
}
void BM_Bernsen(benchmark::State& s) {
  const int32_t r = int32_t(s.range(0));
  Run(s, [r](CImage& i) { i.BinaryzationByBernsen(r, r, 15); });
}
void BM_KamelZhao(benchmark::State& s) {
  const int32_t r = int32_t(s.range(0));
  Run(s, [r](CImage& i) { i.BinaryzationByKamelZhao(r, 20); });
}
void BM_Levbb(benchmark::State& s) {
  const int32_t r = int32_t(s.range(0));
  Run(s, [r](CImage& i) { i.BinaryzationByLEVBB(r); });
}
void BM_Wellner(benchmark::State& s) {
  const int32_t r = int32_t(s.range(0));
  Run(s, [r](CImage& i) { i.BinaryzationByWellneradaptiveThreshold(r, 15); });
}

BENCHMARK(BM_Otsu)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Kittler)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MaxEntropy)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Sis)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Swatanabe)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Hcm)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Niblack)->Arg(15)->Arg(100)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Bernsen)->Arg(2)->Arg(15)->Arg(100)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_KamelZhao)->Arg(5)->Arg(100)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Levbb)->Arg(5)->Arg(100)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Wellner)->Arg(10)->Arg(200)->Unit(benchmark::kMillisecond);

#ifdef TL_HAVE_OPENCV
cv::Mat PageMat() { return cv::Mat(kHeight, kWidth, CV_8UC1, ThePage().levels.data()).clone(); }

void BM_PeerOtsu(benchmark::State& s) {
  const cv::Mat src = PageMat();
  cv::Mat dst;
  // With THRESH_OTSU the threshold passed, 0, is ignored and computed from the histogram.
  for (auto _ : s) cv::threshold(src, dst, 0, 255, cv::THRESH_BINARY | cv::THRESH_OTSU);
}
void BM_PeerAdaptiveMean(benchmark::State& s) {
  const cv::Mat src = PageMat();
  cv::Mat dst;
  // A radius becomes an odd side, as adaptiveThreshold requires: 15 gives 31 and 100 gives 201.
  const int side = int(2 * s.range(0) + 1);
  for (auto _ : s) cv::adaptiveThreshold(src, dst, 255, cv::ADAPTIVE_THRESH_MEAN_C, cv::THRESH_BINARY, side, 0);
}
void BM_PeerErodeDilate(benchmark::State& s) {
  const cv::Mat src = PageMat();
  cv::Mat lo, hi;
  const int side = int(2 * s.range(0) + 1);
  // Built once outside the loop, so only the two filters are timed.
  const cv::Mat kernel = cv::getStructuringElement(cv::MORPH_RECT, cv::Size(side, side));
  for (auto _ : s) {
    cv::erode(src, lo, kernel);
    cv::dilate(src, hi, kernel);
  }
}
BENCHMARK(BM_PeerOtsu)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PeerAdaptiveMean)->Arg(15)->Arg(100)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PeerErodeDilate)->Arg(2)->Arg(15)->Arg(100)->Unit(benchmark::kMillisecond);
#endif

}  // namespace

int main(int argc, char** argv) {
  // The names must match the registered ones exactly; these two carry no argument suffix because
  // they are registered without Arg.
  return bench::RunAndPrintRatios(argc, argv, {{"Otsu / threshold OTSU", "BM_Otsu", "BM_PeerOtsu"}});
}
