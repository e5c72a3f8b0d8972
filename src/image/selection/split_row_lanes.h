#pragma once
// The row runs of a split shape that the plain form and the 512-bit form share, and the
// 512-bit form.
#include <cstdint>
#include <vector>

#include "base/simd.h"
#include "image/selection/split_row.h"

namespace splitrow {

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
inline void JoinRowRuns(RowRuns& out, platform::RowRun inside, EdgeIt first, EdgeIt end, EdgeRuns&& edgeRuns) {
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

#ifdef TL_HAVE_LANES
TL_LANES512 void ClampAndAppendRunsWidest(uint8_t* row, int32_t y, platform::RowRun inside, EdgeIt first,
                                          EdgeIt end, std::vector<platform::Rect>* runs);
#endif

}  // namespace splitrow
