// The clamp and runs of a split shape's row in the 512-bit lanes: each rectangle 64
// bytes at a time, the runs taken from the bits of the clamped bytes above 0. It gives
// the bytes and rectangles of ClampAndAppendRunsPlain (split_row.cpp).
#include "image/selection/split_row_lanes.h"

#ifdef TL_HAVE_LANES
#include <algorithm>

#include "base/lanes512.h"
#include "image/selection/mask_runs.h"

namespace splitrow {

namespace {

// The n bytes (up to 64) from x clamped by two compares and stored under the mask of
// those bytes; returns them, 0 past the n.
TL_LANES512 inline __m512i ClampPartWidest(uint8_t* row, int32_t x, int32_t n) {
  const __mmask64 in = n == 64 ? ~__mmask64(0) : (__mmask64(1) << n) - 1;
  const __m512i v = _mm512_maskz_loadu_epi8(in, row + x);
  __m512i c = _mm512_mask_mov_epi8(v, _mm512_cmpeq_epi8_mask(v, _mm512_set1_epi8(char(252))), _mm512_set1_epi8(char(255)));
  c = _mm512_mask_mov_epi8(c, _mm512_cmpeq_epi8_mask(v, _mm512_set1_epi8(char(4))), _mm512_setzero_si512());
  _mm512_mask_storeu_epi8(row + x, in, c);
  return c;
}

}  // namespace

TL_LANES512 void ClampAndAppendRunsWidest(uint8_t* row, int32_t y, platform::RowRun inside, EdgeIt first,
                                          EdgeIt end, std::vector<platform::Rect>* runs) {
  if (!runs) {
    for (EdgeIt e = first; e != end; ++e)
      for (int32_t x = e->Left; x < e->Right; x += 64) ClampPartWidest(row, x, std::min(64, e->Right - x));
    return;
  }
  RowRuns out{*runs, y};
  JoinRowRuns(out, inside, first, end, [row](const platform::Rect& e, RowRuns& to) TL_LANES512 {
    maskruns::BitRuns bits{[&to](int32_t left, int32_t right) { to.Add(left, right); }};
    for (int32_t x = e.Left; x < e.Right; x += 64) {
      const int32_t n = std::min(64, e.Right - x);
      const __m512i c = ClampPartWidest(row, x, n);
      // Bytes past the rectangle were loaded as 0, so their bits are clear.
      bits.Take(_mm512_test_epi8_mask(c, c), x, n);
    }
    bits.End(e.Right);
  });
}

}  // namespace splitrow
#endif
