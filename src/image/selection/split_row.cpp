#include "image/selection/split_row.h"

#include <algorithm>

#include "base/simd.h"
#include "base/lanes512.h"
#include "image/selection/mask_runs.h"
#include "image/selection/selection_protocol.h"

namespace splitrow {

namespace {

// Runs of one row appended in order, a run that starts where the last ends joining it.
struct RowRuns {
  std::vector<platform::Rect>& rects;
  int32_t y;
  size_t rowStart = rects.size();
  void Add(int32_t left, int32_t right) {
    if (rects.size() > rowStart && rects.back().Right == left) rects.back().Right = right;
    else rects.push_back({left, y, right, y + 1});
  }
};

// The row's runs, left to right: the inside run put in before the first edge rectangle
// right of it, and each rectangle's own runs from edgeRuns(rectangle, out).
template <class EdgeRuns>
void JoinRowRuns(RowRuns& out, platform::RowRun inside, EdgeIt first, EdgeIt end, EdgeRuns&& edgeRuns) {
  bool pending = inside.First < inside.End;
  for (EdgeIt e = first; e != end; ++e) {
    if (pending && inside.First <= e->Left) {
      out.Add(inside.First, inside.End);
      pending = false;
    }
    edgeRuns(*e, out);
  }
  if (pending) out.Add(inside.First, inside.End);
}

#ifdef TL_LANES512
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

// Each rectangle 64 bytes at a time, the runs taken from the bits of the clamped bytes
// above 0.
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
#endif

}  // namespace

void AppendRuns(const uint8_t* row, int32_t y, platform::RowRun inside, EdgeIt first, EdgeIt end,
                std::vector<platform::Rect>& rects) {
  RowRuns out{rects, y};
  JoinRowRuns(out, inside, first, end, [row](const platform::Rect& e, RowRuns& to) {
    for (int32_t x = maskruns::RunEnd(row, e.Left, e.Right, 0, true); x < e.Right;) {
      const int32_t start = x;
      x = maskruns::RunEnd(row, x, e.Right, 0, false);
      to.Add(start, x);
      x = maskruns::RunEnd(row, x, e.Right, 0, true);
    }
  });
}

void ClampAndAppendRunsPlain(uint8_t* row, int32_t y, platform::RowRun inside, EdgeIt first, EdgeIt end,
                             std::vector<platform::Rect>* runs) {
  for (EdgeIt e = first; e != end; ++e) SelectionSteps::ClampEdgeBytes(row, e->Left, e->Right);
  if (runs) AppendRuns(row, y, inside, first, end, *runs);
}

void ClampAndAppendRuns(uint8_t* row, int32_t y, platform::RowRun inside, EdgeIt first, EdgeIt end,
                        std::vector<platform::Rect>* runs) {
#ifdef TL_LANES512
  if (Simd::At(Simd::kAvx512)) return ClampAndAppendRunsWidest(row, y, inside, first, end, runs);
#endif
  ClampAndAppendRunsPlain(row, y, inside, first, end, runs);
}

}  // namespace splitrow
