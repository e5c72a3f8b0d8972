// Selection passes on a 4000 x 3000 mask: the anti-aliased ellipse, invert, square
// expansion, feather and the contiguous magic wand, beside OpenCV's nearest operations
// (filled ellipse, bitwise not, rectangular dilation, Gaussian blur, flood fill) when the
// benchmarks are built with it.
#include <benchmark/benchmark.h>

#include <cstdint>

#include "bench_support.h"
#include "image/cimage.h"
#include "image/selection/cselection.h"
#include "opencv_peer.h"

namespace {

using bench::kHeight;
using bench::kWidth;

CSelection& FreshSelection() {
  static CSelection sel;
  if (!sel.Pointer()) sel.CreateNewSelection(kWidth, kHeight);
  return sel;
}

// An ellipse inside the mask, anti-aliased, as the marquee draws it.
void DrawEllipse(CSelection& sel) {
  sel.SetSelectionMode(0);
  sel.SetAntiAlias(true);
  int32_t x1 = 400, y1 = 300, x2 = kWidth - 400, y2 = kHeight - 300;
  sel.AddEllipse(x1, y1, x2, y2);
}

void BM_Ellipse(benchmark::State& state) {
  CSelection& sel = FreshSelection();
  for (auto _ : state) DrawEllipse(sel);
}
BENCHMARK(BM_Ellipse)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_Invert(benchmark::State& state) {
  CSelection& sel = FreshSelection();
  DrawEllipse(sel);
  for (auto _ : state) sel.InvertSelect();
}
BENCHMARK(BM_Invert)->Unit(benchmark::kMillisecond)->UseRealTime();

// Times op on a fresh ellipse each iteration; drawing it is not timed.
template <class Op>
void OnEllipse(benchmark::State& state, Op&& op) {
  CSelection& sel = FreshSelection();
  for (auto _ : state) {
    state.PauseTiming();
    DrawEllipse(sel);
    state.ResumeTiming();
    op(sel);
  }
}

void BM_ExpandSquare(benchmark::State& state) {
  OnEllipse(state, [](CSelection& sel) { sel.ExpandRect(10); });
}
BENCHMARK(BM_ExpandSquare)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_Feather(benchmark::State& state) {
  OnEllipse(state, [](CSelection& sel) {
    int32_t radius = 10;
    sel.Feather(radius);
  });
}
BENCHMARK(BM_Feather)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_MagicWand(benchmark::State& state) {
  CImage& img = bench::ColourPicture();
  CSelection& sel = FreshSelection();
  for (auto _ : state) {
    sel.SetSelectionMode(0);
    sel.FillMagicWandRegion(img, kWidth / 2, kHeight / 2, 32, true);
  }
}
BENCHMARK(BM_MagicWand)->Unit(benchmark::kMillisecond)->UseRealTime();

#ifdef TL_HAVE_OPENCV
void Peer_Ellipse(benchmark::State& state) {
  cv::Mat mask(kHeight, kWidth, CV_8UC1);
  for (auto _ : state) {
    mask.setTo(0);
    cv::ellipse(mask, cv::Point(kWidth / 2, kHeight / 2), cv::Size(kWidth / 2 - 400, kHeight / 2 - 300), 0, 0, 360,
                cv::Scalar(255), cv::FILLED, cv::LINE_AA);
  }
}
BENCHMARK(Peer_Ellipse)->Unit(benchmark::kMillisecond)->UseRealTime();

void Peer_Invert(benchmark::State& state) {
  cv::Mat mask(kHeight, kWidth, CV_8UC1, cv::Scalar(128)), out;
  for (auto _ : state) cv::bitwise_not(mask, mask);
}
BENCHMARK(Peer_Invert)->Unit(benchmark::kMillisecond)->UseRealTime();

void Peer_DilateSquare(benchmark::State& state) {
  cv::Mat mask(kHeight, kWidth, CV_8UC1, cv::Scalar(0)), out;
  cv::ellipse(mask, cv::Point(kWidth / 2, kHeight / 2), cv::Size(kWidth / 2 - 400, kHeight / 2 - 300), 0, 0, 360,
              cv::Scalar(255), cv::FILLED, cv::LINE_AA);
  const cv::Mat kernel = cv::getStructuringElement(cv::MORPH_RECT, cv::Size(21, 21));
  for (auto _ : state) cv::dilate(mask, out, kernel);
}
BENCHMARK(Peer_DilateSquare)->Unit(benchmark::kMillisecond)->UseRealTime();

void Peer_GaussianBlur(benchmark::State& state) {
  cv::Mat mask(kHeight, kWidth, CV_8UC1, cv::Scalar(0)), out;
  cv::ellipse(mask, cv::Point(kWidth / 2, kHeight / 2), cv::Size(kWidth / 2 - 400, kHeight / 2 - 300), 0, 0, 360,
              cv::Scalar(255), cv::FILLED, cv::LINE_AA);
  for (auto _ : state) cv::GaussianBlur(mask, out, cv::Size(21, 21), 0);
}
BENCHMARK(Peer_GaussianBlur)->Unit(benchmark::kMillisecond)->UseRealTime();

void Peer_FloodFill(benchmark::State& state) {
  const CImage& img = bench::ColourPicture();
  cv::Mat picture(kHeight, kWidth, CV_8UC3, const_cast<uint8_t*>(img.Pointer()), size_t(img.Stride()));
  cv::Mat work, mask(kHeight + 2, kWidth + 2, CV_8UC1);
  for (auto _ : state) {
    mask.setTo(0);
    cv::floodFill(picture, mask, cv::Point(kWidth / 2, kHeight / 2), cv::Scalar(), nullptr, cv::Scalar(32, 32, 32),
                  cv::Scalar(32, 32, 32), 4 | cv::FLOODFILL_MASK_ONLY | (255 << 8));
  }
}
BENCHMARK(Peer_FloodFill)->Unit(benchmark::kMillisecond)->UseRealTime();
#endif

}  // namespace

BENCHMARK_MAIN();
