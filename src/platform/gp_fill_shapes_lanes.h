#pragma once
// The rows of a split ellipse, and their form in the 512-bit lanes.
#include <cstdint>

#include "base/simd.h"

namespace platform::splitellipse {

// The sizes of one row of a split ellipse: the wholly covered run [First, End) (none
// where First >= End) and, where the row meets the grown ellipse at all (Touched), the
// span [OutFirst, OutEnd) it meets.
struct SplitRow {
  int32_t First, End, OutFirst, OutEnd;
  bool Touched;
};

// The ellipse of centre (cx, cy), half-axes shrunk to (ai, bi) for the inside and grown to
// (ao, bo) for the edge, on a bitmap `bw` pixels wide.
struct SplitGeometry {
  double cx, cy, ai, bi, ao, bo;
  int32_t bw;
};

#ifdef TL_HAVE_LANES
// The rows j .. j + 7 into out[0 .. 7].
TL_LANES512 void SplitRowsWidest(const SplitGeometry& s, int32_t j, SplitRow* out);
#endif

// The form of `level`, filled once where a split starts: eight rows at a time, or null
// where it lacks the 512-bit lanes.
struct SplitForms {
  void (*EightRows)(const SplitGeometry& s, int32_t j, SplitRow* out) = nullptr;
};

inline SplitForms SplitFormsAt(Simd::Level level) {
#ifdef TL_HAVE_LANES
  if (level >= Simd::kAvx512) return {SplitRowsWidest};
#endif
  (void)level;
  return {};
}

}  // namespace platform::splitellipse
