// Selection passes on a 4000 x 3000 mask: the anti-aliased ellipse, invert, square
// expansion, feather and the contiguous magic wand, beside OpenCV's nearest operations
// (filled ellipse, bitwise not, rectangular dilation, Gaussian blur, flood fill) when the
// benchmarks are built with it. Argument 0 is the thread count (0: all, for both us and
// the peer); the ratio of ours to the peer's at the same count is printed at the end.
// The same passes on a 100 x 100 mask show what a small preview pays.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "bench_support.h"
#include "image/cimage.h"
#include "image/ops/thread_pool.h"
#include "image/selection/cselection.h"
#include "image/selection/selection_codes.h"
#include "opencv_peer.h"
#include "ratio_report.h"

namespace {

using bench::kHeight;
using bench::kWidth;

constexpr int32_t kSmall = 100;

CSelection& Mask(int32_t w, int32_t h) {
  static std::map<int32_t, CSelection> masks;
  CSelection& sel = masks[w];
  if (!sel.Pointer()) sel.CreateNewSelection(w, h);
  return sel;
}

// An ellipse inside the mask, anti-aliased, as the marquee draws it.
void DrawEllipse(CSelection& sel) {
  sel.SetSelectionMode(0);
  sel.SetAntiAlias(true);
  const int32_t mx = sel.Width() / 10, my = sel.Height() / 10;
  int32_t x1 = mx, y1 = my, x2 = sel.Width() - mx, y2 = sel.Height() - my;
  sel.AddEllipse(x1, y1, x2, y2);
}

// Times op on the mask of the benchmark's size on its thread count; prepare (not timed)
// runs before each iteration.
template <class Prepare, class Op>
void Time(benchmark::State& state, int32_t w, int32_t h, Prepare prepare, Op op) {
  CSelection& sel = Mask(w, h);
  ThreadPool::SetThreadCount(int32_t(state.range(0)));
  // Once untimed: the pool's threads and the scratch buffers are then warm.
  prepare(sel);
  op(sel);
  for (auto _ : state) {
    state.PauseTiming();
    prepare(sel);
    state.ResumeTiming();
    op(sel);
  }
  ThreadPool::SetThreadCount(0);
}

void Nothing(CSelection&) {}

void Ellipse(benchmark::State& s, int32_t w, int32_t h) { Time(s, w, h, Nothing, DrawEllipse); }
// A second ellipse intersected with the first: the shape goes through a scratch mask
// and the combine step (no peer).
void EllipseIntersect(benchmark::State& s, int32_t w, int32_t h) {
  Time(s, w, h, DrawEllipse, [](CSelection& sel) {
    sel.SetSelectionMode(SelectionCombineMode::Intersect);
    int32_t x1 = sel.Width() / 4, y1 = sel.Height() / 4, x2 = sel.Width(), y2 = sel.Height();
    sel.AddEllipse(x1, y1, x2, y2);
  });
}
// Inverts the ellipse and its complement in turn, as the peer does.
void Invert(benchmark::State& s, int32_t w, int32_t h) {
  DrawEllipse(Mask(w, h));
  Time(s, w, h, Nothing, [](CSelection& sel) { sel.InvertSelect(); });
}
void ExpandSquare(benchmark::State& s, int32_t w, int32_t h) {
  Time(s, w, h, DrawEllipse, [](CSelection& sel) { sel.ExpandRect(10); });
}
void ExpandRound(benchmark::State& s, int32_t w, int32_t h) {
  Time(s, w, h, DrawEllipse, [](CSelection& sel) { sel.ExpandRound(10); });
}
void Feather(benchmark::State& s, int32_t w, int32_t h) {
  Time(s, w, h, DrawEllipse, [](CSelection& sel) {
    int32_t radius = 10;
    sel.Feather(radius);
  });
}

CImage& SmallPicture() {
  static CImage img;
  if (!img.Pointer()) {
    img.CreateNewImage(kSmall, kSmall, 24, 0);
    const CImage& big = bench::ColourPicture();
    for (int32_t y = 0; y < kSmall; ++y)
      std::memcpy(img.Pointer() + int64_t(y) * img.Stride(), big.Pointer() + int64_t(y + 1450) * big.Stride() + 1950 * 3,
                  size_t(kSmall) * 3);
  }
  return img;
}

void MagicWand(benchmark::State& s, int32_t w, int32_t h) {
  CImage& img = w == kSmall ? SmallPicture() : bench::ColourPicture();
  Time(s, w, h, Nothing, [&](CSelection& sel) { sel.FillMagicWandRegion(img, w / 2, h / 2, 32, true); });
}

#define TL_SELECTION_BENCH(name)                                                                    \
  void BM_##name(benchmark::State& s) { name(s, kWidth, kHeight); }                                 \
  BENCHMARK(BM_##name)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();               \
  void BM_Small##name(benchmark::State& s) { name(s, kSmall, kSmall); }                             \
  BENCHMARK(BM_Small##name)->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond)->UseRealTime();

TL_SELECTION_BENCH(Ellipse)
TL_SELECTION_BENCH(EllipseIntersect)
TL_SELECTION_BENCH(Invert)
TL_SELECTION_BENCH(ExpandSquare)
TL_SELECTION_BENCH(ExpandRound)
TL_SELECTION_BENCH(Feather)
TL_SELECTION_BENCH(MagicWand)

#ifdef TL_HAVE_OPENCV
void PeerThreads(const benchmark::State& s) { cv::setNumThreads(s.range(0) == 1 ? 1 : -1); }

cv::Mat PeerEllipseMask() {
  cv::Mat mask(kHeight, kWidth, CV_8UC1, cv::Scalar(0));
  cv::ellipse(mask, cv::Point(kWidth / 2, kHeight / 2), cv::Size(kWidth * 2 / 5, kHeight * 2 / 5), 0, 0, 360,
              cv::Scalar(255), cv::FILLED, cv::LINE_AA);
  return mask;
}

// Clearing the mask belongs to drawing a new ellipse on both sides.
void Peer_Ellipse(benchmark::State& state) {
  PeerThreads(state);
  cv::Mat mask(kHeight, kWidth, CV_8UC1, cv::Scalar(0));
  for (auto _ : state) {
    mask.setTo(0);
    cv::ellipse(mask, cv::Point(kWidth / 2, kHeight / 2), cv::Size(kWidth * 2 / 5, kHeight * 2 / 5), 0, 0, 360,
                cv::Scalar(255), cv::FILLED, cv::LINE_AA);
  }
}
BENCHMARK(Peer_Ellipse)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();

void Peer_Invert(benchmark::State& state) {
  PeerThreads(state);
  cv::Mat mask = PeerEllipseMask();
  for (auto _ : state) cv::bitwise_not(mask, mask);
}
BENCHMARK(Peer_Invert)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();

void PeerDilate(benchmark::State& state, int shape) {
  PeerThreads(state);
  cv::Mat mask = PeerEllipseMask(), out;
  const cv::Mat kernel = cv::getStructuringElement(shape, cv::Size(21, 21));
  for (auto _ : state) cv::dilate(mask, out, kernel);
}
void Peer_ExpandSquare(benchmark::State& state) { PeerDilate(state, cv::MORPH_RECT); }
BENCHMARK(Peer_ExpandSquare)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();
void Peer_ExpandRound(benchmark::State& state) { PeerDilate(state, cv::MORPH_ELLIPSE); }
BENCHMARK(Peer_ExpandRound)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();

void Peer_Feather(benchmark::State& state) {
  PeerThreads(state);
  cv::Mat mask = PeerEllipseMask(), out;
  for (auto _ : state) cv::GaussianBlur(mask, out, cv::Size(21, 21), 0);
}
BENCHMARK(Peer_Feather)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();

void Peer_MagicWand(benchmark::State& state) {
  PeerThreads(state);
  const CImage& img = bench::ColourPicture();
  cv::Mat picture(kHeight, kWidth, CV_8UC3, const_cast<uint8_t*>(img.Pointer()), size_t(img.Stride()));
  cv::Mat mask(kHeight + 2, kWidth + 2, CV_8UC1);
  for (auto _ : state) {
    mask.setTo(0);
    cv::floodFill(picture, mask, cv::Point(kWidth / 2, kHeight / 2), cv::Scalar(), nullptr, cv::Scalar(32, 32, 32),
                  cv::Scalar(32, 32, 32), 4 | cv::FLOODFILL_MASK_ONLY | (255 << 8));
  }
}
BENCHMARK(Peer_MagicWand)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();
#endif

// Each of our figures over the peer's at the same thread count.
std::vector<bench::RatioReporter::Pair> Pairs() {
  std::vector<bench::RatioReporter::Pair> pairs;
  for (const char* op : {"Ellipse", "Invert", "ExpandSquare", "ExpandRound", "Feather", "MagicWand"})
    for (const char* threads : {"1", "0"}) {
      const std::string suffix = std::string("/") + threads + "/real_time";
      pairs.push_back({std::string(op) + (threads[0] == '1' ? ", one thread" : ", all threads"),
                       std::string("BM_") + op + suffix, std::string("Peer_") + op + suffix});
    }
  return pairs;
}

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  bench::RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  reporter.PrintRatios(Pairs());
  benchmark::Shutdown();
  return 0;
}
