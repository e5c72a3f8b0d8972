// The plain window-rank kernels, and the dispatch that hands the leading lanes of a run
// to the widest form the active level offers.
#include "filters/window_rank.h"

#include <algorithm>

#include "filters/window_rank_lanes.h"

namespace windowrank {

namespace {

// The samples of lane i's window, row by row; returns their number.
int32_t Samples(const Window& w, int64_t i, uint8_t* v) {
  int32_t n = 0;
  for (int32_t k = 0; k < w.RowCount; ++k)
    for (int32_t d = -w.Radius; d <= w.Radius; ++d) v[n++] = w.Rows[k][i + int64_t(d) * w.Bpp];
  return n;
}

constexpr int32_t kMostSamples = (2 * kMostRadius + 1) * (2 * kMostRadius + 1);

}  // namespace

void ValueAtRankPlain(const Window& w, int64_t begin, int64_t end, int32_t rank, uint8_t* out) {
  uint8_t v[kMostSamples];
  for (int64_t i = begin; i < end; ++i) {
    const int32_t n = Samples(w, i, v);
    if (rank <= 0) {
      out[i] = 0;
    } else if (rank > n) {
      out[i] = 255;
    } else {
      std::nth_element(v, v + rank - 1, v + n);
      out[i] = v[rank - 1];
    }
  }
}

void CountAtOrBelowPlain(const Window& w, int64_t begin, int64_t end, const uint8_t* levels, uint8_t* out) {
  uint8_t v[kMostSamples];
  for (int64_t i = begin; i < end; ++i) {
    const int32_t n = Samples(w, i, v);
    out[i] = uint8_t(std::count_if(v, v + n, [&](uint8_t s) { return s <= levels[i]; }));
  }
}

void MinimumPlain(const Window& w, int64_t begin, int64_t end, uint8_t* out) {
  uint8_t v[kMostSamples];
  for (int64_t i = begin; i < end; ++i) {
    const int32_t n = Samples(w, i, v);
    out[i] = *std::min_element(v, v + n);
  }
}

void ValueAtRank(const Window& w, int64_t lanes, int32_t rank, uint8_t* out) {
  int64_t done = 0;
#ifdef TL_HAVE_LANES
  if (Simd::At(Simd::kAvx512)) done = ValueAtRank512(w, done, lanes, rank, out);
  if (Simd::At(Simd::kAvx2)) done = ValueAtRank256(w, done, lanes, rank, out);
#endif
  ValueAtRankPlain(w, done, lanes, rank, out);
}

void CountAtOrBelow(const Window& w, int64_t lanes, const uint8_t* levels, uint8_t* out) {
  int64_t done = 0;
#ifdef TL_HAVE_LANES
  if (Simd::At(Simd::kAvx512)) done = CountAtOrBelow512(w, done, lanes, levels, out);
  if (Simd::At(Simd::kAvx2)) done = CountAtOrBelow256(w, done, lanes, levels, out);
#endif
  CountAtOrBelowPlain(w, done, lanes, levels, out);
}

void Minimum(const Window& w, int64_t lanes, uint8_t* out) {
  int64_t done = 0;
#ifdef TL_HAVE_LANES
  if (Simd::At(Simd::kAvx512)) done = Minimum512(w, done, lanes, out);
  if (Simd::At(Simd::kAvx2)) done = Minimum256(w, done, lanes, out);
#endif
  MinimumPlain(w, done, lanes, out);
}

}  // namespace windowrank
