#pragma once
// Ranks of small square windows counted directly, lane by lane: for each byte of a run of
// a row, the samples of the same channel in its window at or below a level. The counts
// fit in a byte up to radius 7 (225 samples), so wide forms compare 32 or 64 lanes at
// once against every sample of the window; a value of a rank is found bit by bit, from
// the top, by counting the samples at or below the largest value each bit leaves. The
// plain kernels below are what the wide forms (window_rank_lanes.cpp) must equal.
#include <cstdint>

#include "base/simd.h"

namespace windowrank {

// The largest radius whose window counts in a byte.
inline constexpr int32_t kMostRadius = 7;

// The windows of a run of lanes: Rows[k] (k < RowCount) points at the run's first lane
// in each row of the window, and lane i's window holds the bytes Rows[k][i + d Bpp] for
// d from -Radius to Radius. Every such byte must be readable.
struct Window {
  const uint8_t* const* Rows;
  int32_t RowCount, Radius, Bpp;
  int32_t Samples() const { return RowCount * (2 * Radius + 1); }
};

// The plain kernels, of lanes [begin, end):
// out[i] = the smallest value at or below which at least `rank` samples of lane i's
// window lie: 0 for a rank of 0 or less, 255 when the window has fewer samples.
void ValueAtRankPlain(const Window& w, int64_t begin, int64_t end, int32_t rank, uint8_t* out);
// out[i] = the number of samples of lane i's window at or below levels[i].
void CountAtOrBelowPlain(const Window& w, int64_t begin, int64_t end, const uint8_t* levels, uint8_t* out);
// out[i] = the smallest sample of lane i's window.
void MinimumPlain(const Window& w, int64_t begin, int64_t end, uint8_t* out);

// The forms of the kernels that run at one level, each for lanes [begin, end): the wide
// ones take whole steps of their lanes and hand the rest to the narrower forms. Picked
// once when an operation starts, by RankFormsAt(Simd::Active()).
struct RankForms {
  void (*ValueAtRank)(const Window& w, int64_t begin, int64_t end, int32_t rank, uint8_t* out);
  void (*CountAtOrBelow)(const Window& w, int64_t begin, int64_t end, const uint8_t* levels, uint8_t* out);
  void (*Minimum)(const Window& w, int64_t begin, int64_t end, uint8_t* out);
  bool Wide;  // whether wide lanes run them
};
RankForms RankFormsAt(Simd::Level level);

}  // namespace windowrank
