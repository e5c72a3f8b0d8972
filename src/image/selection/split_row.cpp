/*
 * Clamps a split shape's row and collects its runs above 0, with FormsAt choosing by SIMD level
 * between this form and the 512-bit one; both join runs through JoinRowRuns.
 */
#include "image/selection/split_row.h"

#include <algorithm>

#include "base/simd.h"
#include "image/selection/mask_runs.h"
#include "image/selection/selection_protocol.h"
#include "image/selection/split_row_lanes.h"

namespace splitrow {

void AppendRuns(const uint8_t* row, int32_t y, platform::RowRun inside, EdgeIt first, EdgeIt end,
                std::vector<platform::Rect>& rects) {
  RowRuns out{rects, y};
  JoinRowRuns(out, inside, first, end, [row](const platform::Rect& e, RowRuns& to) {
    // Bytes 0 0 9 9 0 7 in columns 10 to 15 add runs 12-14 and 15-16, ends exclusive.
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
  // Clamping precedes the scan, since a byte it empties must not count in a run.
  for (EdgeIt e = first; e != end; ++e) SelectionSteps::ClampEdgeBytes(row, e->Left, e->Right);
  if (runs) AppendRuns(row, y, inside, first, end, *runs);
}

Forms FormsAt(Simd::Level level) {
#ifdef TL_HAVE_LANES
  if (level >= Simd::kAvx512) return {ClampAndAppendRunsWidest};
#endif
  (void)level;
  return {ClampAndAppendRunsPlain};
}

}  // namespace splitrow
