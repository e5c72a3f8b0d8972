#pragma once
// The hysteresis of the edge tracer: every candidate joined to a strong one through
// candidates at or above the low threshold (eight neighbours a pixel) becomes an edge.
#include <cstddef>
#include <cstdint>

#include "filters/analysis/canny_edge_rows.h"

namespace canny {

// The trace's working memory for a w x h picture, in bytes: two planes of bits, a few
// rows of bits for each band of rows, and a stack whose pages are touched only as deep
// as a walk goes.
int64_t TraceBytes(int32_t w, int32_t h);

// Writes 255 to every edge pixel and 0 to every other of the w x h pixels (rows of
// `stride` bytes), from the candidates' magnitudes (rows of `cStride` entries, 0 for
// no candidate and along the picture's border). `work` holds TraceBytes(w, h) bytes.
// Candidates at or above `high` are strong, those at or above `low` (or `high`, if
// that is less) join the strong ones they touch; both are at least 1.
void TraceEdges(const RowForms& forms, const uint16_t* candidates, ptrdiff_t cStride, int32_t w, int32_t h,
                uint16_t low, uint16_t high, uint8_t* work, uint8_t* pixels, ptrdiff_t stride);

}  // namespace canny
