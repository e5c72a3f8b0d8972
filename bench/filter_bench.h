#pragma once
// The pictures and the timing loop shared by the filter benchmarks: 4000 x 3000 with
// everything selected, restored before each iteration outside the timing, run on a
// chosen number of pool threads (0: one a processor).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <random>
#include <vector>

#include "bench_support.h"
#include "opencv_peer.h"
#include "image/ops/thread_pool.h"
#include "image/selection/cselection.h"

namespace bench {

struct FilterPicture {
  CImage img;
  CSelection sel;
  std::vector<uint8_t> original;
  // A copy of `from`, a picture of `bits` per pixel.
  FilterPicture(const CImage& from, int32_t bits) {
    img.CreateNewImage(from.Width(), from.Height(), bits, 0);
    std::memcpy(img.Pointer(), from.Pointer(), size_t(from.Stride()) * size_t(from.Height()));
    sel.CreateNewSelection(img.Width(), img.Height());
    img.SetSelection(&sel);
    original.assign(img.Pointer(), img.Pointer() + size_t(img.Stride()) * size_t(img.Height()));
  }
  void Restore() { std::memcpy(img.Pointer(), original.data(), original.size()); }
};

// The smooth colour picture of the format benchmarks.
inline FilterPicture& ColourFilterPicture() {
  static FilterPicture p(ColourPicture(), 24);
  return p;
}

// Ramps, products and a coarse checker of 8 or 24 bits: edges of every strength.
inline FilterPicture& CheckeredFilterPicture(int32_t bits) {
  auto make = [](CImage& img, int32_t b) -> const CImage& {
    const int32_t bytes = b / 8;
    return MakeOnce(img, b, [bytes](int32_t x, int32_t y, uint8_t* p) {
      for (int32_t c = 0; c < bytes; ++c)
        p[c] = uint8_t((x / 7 + y / 5) * (c + 1) + ((x * y) >> (8 + c)) + ((x / 200 + y / 150) % 2) * 90);
    });
  };
  static CImage greySource, colourSource;
  static FilterPicture grey(make(greySource, 8), 8), colour(make(colourSource, 24), 24);
  return bits == 8 ? grey : colour;
}

// A grey picture with the parts a photograph has: broad shading, shapes of many sizes,
// texture and grain.
inline const CImage& PhotoLikeGrey() {
  static CImage img;
  if (!img.Pointer()) {
    std::mt19937 gen(11);
    MakeOnce(img, 8, [&](int32_t x, int32_t y, uint8_t* px) {
      const double shade = 50 * std::sin(x / 410.0 + 1) * std::cos(y / 330.0 - 0.5);
      const double shapes = 35 * std::sin(x / 61.0 + std::sin(y / 47.0) * 2) * std::cos(y / 37.0);
      const double texture = 20 * std::sin((x + 2 * y) / 7.0) * std::sin((3 * x - y) / 11.0);
      const double grain = int(gen() % 41) - 20;
      px[0] = uint8_t(std::clamp(128 + shade + shapes + texture + grain, 0.0, 255.0));
    });
  }
  return img;
}

inline FilterPicture& PhotoLikeGreyPicture() {
  static FilterPicture p(PhotoLikeGrey(), 8);
  return p;
}

template <class Op>
void TimeFilter(benchmark::State& state, FilterPicture& p, int64_t threads, Op op) {
  ThreadPool::SetThreadCount(int32_t(threads));
  for (auto _ : state) {
    state.PauseTiming();
    p.Restore();
    state.ResumeTiming();
    op(p.img);
  }
  p.Restore();
  ThreadPool::SetThreadCount(0);
}

// The colour picture with argument 0 of the benchmark handed to run(img, argument) (a
// radius or an amount) and argument 1 the thread count.
template <class Run>
void TimeColourFilter(benchmark::State& state, Run run) {
  const int32_t argument = int32_t(state.range(0));
  TimeFilter(state, ColourFilterPicture(), state.range(1), [&](CImage& img) { run(img, argument); });
}

#ifdef TL_HAVE_OPENCV
// The colour picture's original bytes as a matrix of its own, for the peers.
inline cv::Mat& PeerPicture() {
  static cv::Mat m = [] {
    FilterPicture& p = ColourFilterPicture();
    cv::Mat wrap(p.img.Height(), p.img.Width(), CV_8UC3, p.original.data(), size_t(p.img.Stride()));
    return wrap.clone();
  }();
  return m;
}
// Argument 1 of the colour filter benchmarks: the thread count, 0 for all.
inline void PeerThreads(const benchmark::State& s) { cv::setNumThreads(s.range(1) == 0 ? -1 : int(s.range(1))); }
#endif

}  // namespace bench
