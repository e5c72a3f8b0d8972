// The plain window-rank kernels, and the forms each level runs.
#include "filters/window_rank.h"

#include <algorithm>

#include "filters/window_rank_lanes.h"

namespace windowrank {

namespace {

// The samples of lane i's window, row by row; returns their number.
int32_t Samples(const Window& w, int64_t i, uint8_t* v) {
  int32_t n = 0;
  // Stepping by Bpp keeps to one channel: with Bpp 3 and Radius 1, lane 4 reads bytes 1, 4 and 7
  // of each row.
  for (int32_t k = 0; k < w.RowCount; ++k)
    for (int32_t d = -w.Radius; d <= w.Radius; ++d) v[n++] = w.Rows[k][i + int64_t(d) * w.Bpp];
  return n;
}

// 15 * 15 = 225 bytes at radius 7; RowCount * (2 * Radius + 1) must not exceed this, as Samples
// does no bounds check.
constexpr int32_t kMostSamples = (2 * kMostRadius + 1) * (2 * kMostRadius + 1);

}  // namespace

void ValueAtRankPlain(const Window& w, int64_t begin, int64_t end, int32_t rank, uint8_t* out) {
  uint8_t v[kMostSamples];
  for (int64_t i = begin; i < end; ++i) {
    const int32_t n = Samples(w, i, v);
    // Ranks outside 1 .. n are settled first, since rank - 1 would index outside the samples.
    if (rank <= 0) {
      out[i] = 0;
    } else if (rank > n) {
      out[i] = 255;
    } else {
      // Partial sorting suffices: of 9, 5, 200, 9, rank 2 gives 9. The reordering of v is
      // harmless, as each lane refills it.
      std::nth_element(v, v + rank - 1, v + n);
      out[i] = v[rank - 1];
    }
  }
}

void CountAtOrBelowPlain(const Window& w, int64_t begin, int64_t end, const uint8_t* levels, uint8_t* out) {
  uint8_t v[kMostSamples];
  for (int64_t i = begin; i < end; ++i) {
    const int32_t n = Samples(w, i, v);
    // At most 225, so the cast loses nothing.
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

RankForms RankFormsAt([[maybe_unused]] Simd::Level level) {
#ifdef TL_HAVE_LANES
  // Tested before kAvx2, which this level would also pass.
  if (level >= Simd::kAvx512) return {ValueAtRank512, CountAtOrBelow512, Minimum512, true};
  if (level >= Simd::kAvx2) return {ValueAtRank256, CountAtOrBelow256, Minimum256, true};
#endif
  return {ValueAtRankPlain, CountAtOrBelowPlain, MinimumPlain, false};
}

}  // namespace windowrank
