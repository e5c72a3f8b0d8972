// Gradient blocks, blinds, smear, ink sketch and pencil sketch on a 4000 x 3000 24-bit
// picture, on one thread and on all (argument 1: thread count, 0 for one a processor),
// beside the inner blur the sketches rest on and, when installed, the peer library's
// nearest operations: a bilinear resize of the block corners, a weighted sum with a
// flat colour, a plain copy, and the blur, 5 x 5 filter and divide of a pencil sketch.
#include <benchmark/benchmark.h>

#include <cstring>

#include "filter_bench.h"
#include "image/cimage.h"

namespace {

void GradientBlocks(benchmark::State& s) {
  bench::TimeColourFilter(s, [](CImage& i, int32_t r) {
    int32_t rx = r, ry = r;
    bool match = false;
    i.GradientBlocks(rx, ry, match);
  });
}
void Blinds(benchmark::State& s) {
  bench::TimeColourFilter(s, [](CImage& i, int32_t w) {
    int32_t width = w, blend = 80;
    bool vertical = true;
    COLORREF back = 0xFFFFFF;
    i.Blinds(width, blend, vertical, back);
  });
}
// Argument 0: the shape (0 cross, 1 disc, 2 square, 3 line), 2000 strokes of size 32
// (the disc and the square at their dialog's limits, 100 strokes of 50).
void SmearIt(benchmark::State& s) {
  bench::TimeColourFilter(s, [](CImage& i, int32_t shape) {
    const bool block = shape == 1 || shape == 2;
    int32_t amount = block ? 100 : 2000, distance = block ? 50 : 32, smear = shape, angle = 30;
    i.SmearIt(amount, distance, smear, angle);
  });
}
void PlainCopy(benchmark::State& s) {
  bench::TimeColourFilter(s, [](CImage& i, int32_t) {
    static std::vector<uint8_t> copy;
    copy.assign(i.Pointer(), i.Pointer() + size_t(i.Stride()) * size_t(i.Height()));
    benchmark::DoNotOptimize(copy.data());
  });
}
void InkSketch(benchmark::State& s) {
  bench::TimeColourFilter(s, [](CImage& i, int32_t) {
    int32_t outline = 10, coloring = 10;
    i.InkSketch(outline, coloring);
  });
}
// Argument 0: the pencil tip (the inner blur's radius).
void PencilSketch(benchmark::State& s) {
  bench::TimeColourFilter(s, [](CImage& i, int32_t tip) {
    int32_t t = tip, range = 0;
    i.PencilSketch(t, range);
  });
}
void InnerBlur(benchmark::State& s) { bench::TimeColourFilter(s, [](CImage& i, int32_t r) { i.GaussianBlur(r); }); }

#define TL_ARGS(name, ...) BENCHMARK(name)->ArgsProduct({{__VA_ARGS__}, {1, 0}})->Unit(benchmark::kMillisecond)->UseRealTime()
TL_ARGS(GradientBlocks, 20, 2);
TL_ARGS(Blinds, 10);
TL_ARGS(SmearIt, 0, 1, 2, 3);
TL_ARGS(PlainCopy, 0);
TL_ARGS(InkSketch, 0);
TL_ARGS(PencilSketch, 2, 20);
TL_ARGS(InnerBlur, 2, 6, 20);

#ifdef TL_HAVE_OPENCV
using bench::PeerPicture;
using bench::PeerThreads;
void PeerBlockResize(benchmark::State& s) {
  PeerThreads(s);
  const cv::Mat& src = PeerPicture();
  const int r = int(s.range(0));
  cv::Mat corners, out;
  for (auto _ : s) {
    cv::resize(src, corners, cv::Size(src.cols / r + 1, src.rows / r + 1), 0, 0, cv::INTER_NEAREST);
    cv::resize(corners, out, src.size(), 0, 0, cv::INTER_LINEAR);
  }
}
void PeerWeightedFlat(benchmark::State& s) {
  PeerThreads(s);
  const cv::Mat& src = PeerPicture();
  const cv::Mat flat(src.size(), src.type(), cv::Scalar(255, 255, 255));
  cv::Mat out;
  for (auto _ : s) cv::addWeighted(src, 0.6, flat, 0.4, 0, out);
}
void PeerCopy(benchmark::State& s) {
  PeerThreads(s);
  cv::Mat out;
  for (auto _ : s) PeerPicture().copyTo(out);
}
void PeerFilter5x5(benchmark::State& s) {
  PeerThreads(s);
  cv::Mat kernel(5, 5, CV_32F, cv::Scalar(-1));
  kernel.at<float>(2, 2) = 30;
  kernel.at<float>(4, 2) = -5;
  cv::Mat out;
  for (auto _ : s) cv::filter2D(PeerPicture(), out, -1, kernel, cv::Point(-1, -1), 0, cv::BORDER_CONSTANT);
}
// The usual dodge recipe: grey, inverted, blurred, then grey * 256 / (255 - blur).
void PeerPencilDodge(benchmark::State& s) {
  PeerThreads(s);
  const int k = int(2 * s.range(0) + 1);
  cv::Mat grey, inverted, blurred, out;
  for (auto _ : s) {
    cv::cvtColor(PeerPicture(), grey, cv::COLOR_BGR2GRAY);
    cv::bitwise_not(grey, inverted);
    cv::GaussianBlur(inverted, blurred, cv::Size(k, k), 0);
    cv::bitwise_not(blurred, inverted);
    cv::divide(grey, inverted, out, 256.0);
  }
}
TL_ARGS(PeerBlockResize, 20);
TL_ARGS(PeerWeightedFlat, 0);
TL_ARGS(PeerCopy, 0);
TL_ARGS(PeerFilter5x5, 0);
TL_ARGS(PeerPencilDodge, 2, 20);
#endif

}  // namespace

int main(int argc, char** argv) { return bench::RunAndRemove(argc, argv, bench::RunFolder("blocks_smear_sketch")); }
