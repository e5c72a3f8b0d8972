// The filters driven by a second picture and the dice portrait on the 4000 x 3000
// 24-bit picture, on one thread and on all (argument 1 and 0). The maps are a 640 x 480
// picture of soft ramps, stretched (the scaling is timed with the operation) or tiled.
// Beside them the peer library's nearest remap with the same displacement in integer
// maps (built once outside the timing; its bytes compared with ours after the timing),
// and two box passes at the variable blur's largest radius. Each iteration starts from
// the untouched picture, untimed.
#include <benchmark/benchmark.h>

#include <cstring>

#include "filter_bench.h"

namespace {

// Red and green as slow ramps round 128, the grey of a radius map from them.
CImage& RampMap() {
  static CImage map;
  if (!map.Pointer()) {
    map.CreateNewImage(640, 480, 24, 0);
    for (int32_t y = 0; y < 480; ++y)
      for (int32_t x = 0; x < 640; ++x) {
        uint8_t* p = map.Pointer() + int64_t(y) * map.Stride() + x * 3;
        p[0] = uint8_t(x * y / 1200);
        p[1] = uint8_t(128 + (y % 96) - 48);
        p[2] = uint8_t(128 + (x % 128) - 64);
      }
  }
  return map;
}

template <class Op>
void Ours(benchmark::State& state, Op op) {
  bench::TimeFilter(state, bench::ColourFilterPicture(), state.range(0), op);
}

void DisplaceStretched(benchmark::State& s) {
  Ours(s, [](CImage& i) { i.Displace(RampMap(), 100, 100, true, false); });
}
void DisplaceTiled(benchmark::State& s) {
  Ours(s, [](CImage& i) { i.Displace(RampMap(), 100, 100, false, true); });
}
// The radius map is turned grey in place, so each run gets a fresh copy (made untimed
// would cost a pause per iteration; the copy is a small part of the run).
void VariableBlurStretched(benchmark::State& s) {
  Ours(s, [](CImage& i) {
    CImagePtr map = RampMap().CloneImage();
    i.VariableBlur(*map, 20, 20, true);
  });
}
void DicePortrait8(benchmark::State& s) {
  Ours(s, [](CImage& i) { i.DicePortrait(0, 0xFFFFFF, 0, true); });
}

#define TL_THREADS(name) BENCHMARK(name)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime()
TL_THREADS(DisplaceStretched);
TL_THREADS(DisplaceTiled);
TL_THREADS(VariableBlurStretched);
TL_THREADS(DicePortrait8);

#ifdef TL_HAVE_OPENCV
// The displacement as the peer's maps: source column and row of each pixel, stretched
// map, wrapping edges.
void PeerRemapNearest(benchmark::State& s) {
  cv::setNumThreads(s.range(0) == 1 ? 1 : -1);
  const cv::Mat& src = bench::PeerPicture();
  static cv::Mat mx, my;
  if (mx.empty()) {
    const CImage& map = RampMap();
    mx.create(src.rows, src.cols, CV_32S);
    my.create(src.rows, src.cols, CV_32S);
    for (int y = 0; y < src.rows; ++y)
      for (int x = 0; x < src.cols; ++x) {
        const int mx0 = int((2 * int64_t(x) + 1) * 640 / (2 * int64_t(src.cols)));
        const int my0 = int((2 * int64_t(y) + 1) * 480 / (2 * int64_t(src.rows)));
        const uint8_t* p = map.Pointer() + int64_t(my0) * map.Stride() + mx0 * 3;
        mx.at<int>(y, x) = ((x + p[2] - 128) % src.cols + src.cols) % src.cols;
        my.at<int>(y, x) = ((y + p[1] - 128) % src.rows + src.rows) % src.rows;
      }
  }
  cv::Mat fx, fy, out(src.size(), src.type());
  mx.convertTo(fx, CV_32F);
  my.convertTo(fy, CV_32F);
  for (auto _ : s) cv::remap(src, out, fx, fy, cv::INTER_NEAREST, cv::BORDER_WRAP);
  cv::setNumThreads(-1);
  // The same displacement of ours, untimed: 1 when every byte agrees with the peer's.
  bench::FilterPicture& p = bench::ColourFilterPicture();
  p.Restore();
  p.img.Displace(RampMap(), 100, 100, true, false);
  bool same = true;
  for (int y = 0; y < src.rows && same; ++y)
    same = std::memcmp(out.ptr(y), p.img.Pointer() + int64_t(y) * p.img.Stride(), size_t(src.cols) * 3) == 0;
  s.counters["same_as_ours"] = same ? 1 : 0;
  p.Restore();
}
TL_THREADS(PeerRemapNearest);

// The largest radius of the variable blur above: 255 x 20 / 100.
void PeerTwoBoxPasses(benchmark::State& s) {
  cv::setNumThreads(s.range(0) == 1 ? 1 : -1);
  const cv::Mat& src = bench::PeerPicture();
  cv::Mat mid(src.size(), src.type()), out(src.size(), src.type());
  const int side = 2 * 51 + 1;
  for (auto _ : s) {
    cv::boxFilter(src, mid, -1, cv::Size(1, side), cv::Point(-1, -1), true, cv::BORDER_REPLICATE);
    cv::boxFilter(mid, out, -1, cv::Size(side, 1), cv::Point(-1, -1), true, cv::BORDER_REPLICATE);
  }
  cv::setNumThreads(-1);
}
TL_THREADS(PeerTwoBoxPasses);
#endif

}  // namespace

BENCHMARK_MAIN();
