#include "image/selection/split_row.h"

#include <algorithm>

#include "base/cpu_features.h"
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

#ifdef TL_LANES512
// Each rectangle 64 bytes at a time: the bytes clamped by two compares, stored under the
// mask of the rectangle's bytes, and the runs taken from the bits of those above 0.
TL_LANES512 void ClampAndAppendRunsWidest(uint8_t* row, int32_t y, platform::RowRun inside, EdgeIt first,
                                          EdgeIt end, std::vector<platform::Rect>* runs) {
  const __m512i full = _mm512_set1_epi8(char(255)), zero = _mm512_setzero_si512();
  const __m512i nearFull = _mm512_set1_epi8(char(252)), nearEmpty = _mm512_set1_epi8(char(4));
  if (!runs) {
    for (EdgeIt e = first; e != end; ++e)
      for (int32_t x = e->Left; x < e->Right; x += 64) {
        const int32_t n = std::min(64, e->Right - x);
        const __mmask64 in = n == 64 ? ~__mmask64(0) : (__mmask64(1) << n) - 1;
        const __m512i v = _mm512_maskz_loadu_epi8(in, row + x);
        __m512i c = _mm512_mask_mov_epi8(v, _mm512_cmpeq_epi8_mask(v, nearFull), full);
        c = _mm512_mask_mov_epi8(c, _mm512_cmpeq_epi8_mask(v, nearEmpty), zero);
        _mm512_mask_storeu_epi8(row + x, in, c);
      }
    return;
  }
  RowRuns out{*runs, y};
  bool pending = inside.First < inside.End;
  for (EdgeIt e = first; e != end; ++e) {
    if (pending && inside.First <= e->Left) {
      out.Add(inside.First, inside.End);
      pending = false;
    }
    bool open = false;
    int32_t start = 0;
    for (int32_t x = e->Left; x < e->Right; x += 64) {
      const int32_t n = std::min(64, e->Right - x);
      const __mmask64 in = n == 64 ? ~__mmask64(0) : (__mmask64(1) << n) - 1;
      const __m512i v = _mm512_maskz_loadu_epi8(in, row + x);
      __m512i c = _mm512_mask_mov_epi8(v, _mm512_cmpeq_epi8_mask(v, nearFull), full);
      c = _mm512_mask_mov_epi8(c, _mm512_cmpeq_epi8_mask(v, nearEmpty), zero);
      _mm512_mask_storeu_epi8(row + x, in, c);
      // Bytes past the rectangle were loaded as 0, so their bits are clear.
      const uint64_t set = _mm512_test_epi8_mask(c, c);
      int32_t p = 0;
      while (p < n) {
        if (open) {
          const uint64_t gaps = ~set >> p;
          if (!gaps) break;
          p += __builtin_ctzll(gaps);
          if (p >= n) break;
          out.Add(start, x + p);
          open = false;
        } else {
          const uint64_t on = p < 64 ? set >> p : 0;
          if (!on) break;
          p += __builtin_ctzll(on);
          start = x + p;
          open = true;
        }
      }
    }
    if (open) out.Add(start, e->Right);
  }
  if (pending) out.Add(inside.First, inside.End);
}
#endif

}  // namespace

void AppendRuns(const uint8_t* row, int32_t y, platform::RowRun inside, EdgeIt first, EdgeIt end,
                std::vector<platform::Rect>& rects) {
  RowRuns out{rects, y};
  bool pending = inside.First < inside.End;
  for (EdgeIt e = first; e != end; ++e) {
    if (pending && inside.First <= e->Left) {
      out.Add(inside.First, inside.End);
      pending = false;
    }
    for (int32_t x = maskruns::RunEnd(row, e->Left, e->Right, 0, true); x < e->Right;) {
      const int32_t start = x;
      x = maskruns::RunEnd(row, x, e->Right, 0, false);
      out.Add(start, x);
      x = maskruns::RunEnd(row, x, e->Right, 0, true);
    }
  }
  if (pending) out.Add(inside.First, inside.End);
}

void ClampAndAppendRunsPlain(uint8_t* row, int32_t y, platform::RowRun inside, EdgeIt first, EdgeIt end,
                             std::vector<platform::Rect>* runs) {
  for (EdgeIt e = first; e != end; ++e) SelectionSteps::ClampEdgeBytes(row, e->Left, e->Right);
  if (runs) AppendRuns(row, y, inside, first, end, *runs);
}

void ClampAndAppendRuns(uint8_t* row, int32_t y, platform::RowRun inside, EdgeIt first, EdgeIt end,
                        std::vector<platform::Rect>* runs) {
#ifdef TL_LANES512
  if (WidestLanesAvailable()) return ClampAndAppendRunsWidest(row, y, inside, first, end, runs);
#endif
  ClampAndAppendRunsPlain(row, y, inside, first, end, runs);
}

}  // namespace splitrow
