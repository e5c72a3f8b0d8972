#pragma once
// The rows of a mask that holds nothing but a split shape (an ellipse's wholly covered
// run of each row and the edge rectangles along its outline, every other byte 0): the
// clamp of a row's edge bytes and the runs of its bytes above 0, taken while the row
// is in the cache.
#include <cstdint>
#include <vector>

#include "base/simd.h"
#include "platform/geometry.h"
#include "platform/gp_ellipse_coverage.h"

namespace splitrow {

using EdgeIt = std::vector<platform::Rect>::const_iterator;
using ClampRow = void (*)(uint8_t* row, int32_t y, platform::RowRun inside, EdgeIt first, EdgeIt end,
                          std::vector<platform::Rect>* runs);

// Appends the runs above 0 of row y: its inside run and the runs of the bytes of its
// edge rectangles [first, end), joined where they touch, which are the runs a scan of
// the whole row finds.
void AppendRuns(const uint8_t* row, int32_t y, platform::RowRun inside, EdgeIt first, EdgeIt end,
                std::vector<platform::Rect>& rects);

// The nearly-full and nearly-empty bytes of the edge rectangles [first, end) of row y
// made full and empty (SelectionSteps::ClampEdgeBytes), and then, where `runs` is given,
// the row's runs appended as AppendRuns appends them. The plain form goes one byte at a
// time; the 512-bit one makes one pass over each rectangle.
void ClampAndAppendRunsPlain(uint8_t* row, int32_t y, platform::RowRun inside, EdgeIt first, EdgeIt end,
                             std::vector<platform::Rect>* runs);

// The form of a run, filled once where the run starts.
struct Forms {
  ClampRow ClampAndAppendRuns;
};
Forms FormsAt(Simd::Level level);

}  // namespace splitrow
