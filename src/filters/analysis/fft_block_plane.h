#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

#include "filters/analysis/fft_frame.h"
#include "platform/zeroed_allocator.h"

// A plane between the column pass and the row pass laid out in blocks of columns: the
// kBlockLanes columns of a block, row after row (row k of block b at (b * Rows + k) * 16).
// A column pass then writes and reads its block straight along memory, and the row pass
// finds the 16 columns of a block of its rows in one tile of 16 lines. Only what the
// passes write is ever read, so nothing in it is cleared.
namespace fft {

struct BlockPlane {
  using Floats = std::vector<float, platform::ZeroedAllocator<float>>;
  int32_t Rows = 0, Columns = 0;
  Floats Re, Im;
  BlockPlane(int32_t rows, int32_t columns);
  int32_t Blocks() const { return (Columns + kLanes - 1) / kLanes; }
  size_t At(int32_t block, int32_t row) const {
    return (size_t(block) * size_t(Rows) + size_t(row)) * kBlockLanes;
  }
};

// Column block `block` (its first `lanes` columns) from a column pass's lane buffers of
// `length` elements a lane (element k of lane l at k * lanes + l): plane row j takes
// element (first + j) % length, so that a plane of fewer rows keeps a run of them that
// may go round the end.
void StoreColumnBlock(BlockPlane& p, int32_t block, int32_t lanes, const float* re, const float* im, int32_t first,
                      int32_t length, const Forms& forms);

// Column block `block` (its first `lanes` columns) into lane buffers for the column pass:
// element k of lane l at order[k] * lanes + l, every row.
void GatherColumnBlock(const BlockPlane& p, int32_t block, int32_t lanes, const int32_t* order, float* re,
                       float* im);

// The plane rows rows[0 .. lanes - 1] into lane buffers for the row pass, element m of lane
// l at order[m] * lanes + l: the plane's columns, then zeros up to `length`.
void GatherBlockRows(const BlockPlane& p, const int32_t* rows, int32_t lanes, const int32_t* order, int32_t length,
                     float* re, float* im, const Forms& forms);

// The row pass's results back (element m of lane l at m * lanes + l) into the plane's
// columns of rows rows[0 .. lanes - 1].
void ScatterBlockRows(BlockPlane& p, const int32_t* rows, int32_t lanes, const float* re, const float* im,
                      const Forms& forms);

}  // namespace fft
