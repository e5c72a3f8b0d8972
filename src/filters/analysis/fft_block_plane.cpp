/*
 * Moves data between lane buffers and a plane stored in blocks of 16 columns, for both passes of a
 * two-dimensional transform. The column side copies one block, whose rows follow one another in
 * memory; the row side goes through the blocks in turn and takes a tile from each. Gathers place
 * elements by the caller's order, while stores and scatters read their buffers in natural order.
 */
#include "filters/analysis/fft_block_plane.h"

#include <algorithm>
#include <cassert>
#include <cstring>

namespace fft {

// The last block is stored at full width even when it is only partly used: 100 columns make 7
// blocks, so each part holds 7 * rows * 16 floats.
BlockPlane::BlockPlane(int32_t rows, int32_t columns) : Rows(rows), Columns(columns) {
  const size_t floats = size_t(Blocks()) * size_t(rows) * kBlockLanes;
  Re.resize(floats);
  Im.resize(floats);
}

void StoreColumnBlock(BlockPlane& p, int32_t block, int32_t lanes, const float* re, const float* im, int32_t first,
                      int32_t length, const Forms& forms) {
  const size_t L = size_t(lanes);
  // A plane this large has left the caches before the row pass comes to it.
  const bool stream = L == kBlockLanes && forms.StreamColumnBlock && p.Re.size() * sizeof(float) >= kStreamedPartBytes;
  // Copies in runs that stop where the lane buffer wraps. With first 6, length 8 and 4 rows, the
  // first run puts elements 6 and 7 in rows 0 and 1, the second elements 0 and 1 in rows 2 and 3.
  for (int32_t j = 0; j < p.Rows;) {
    const int32_t from = (first + j) % length, run = std::min(p.Rows - j, length - from);
    float* toRe = p.Re.data() + p.At(block, j);
    float* toIm = p.Im.data() + p.At(block, j);
    const float* fromRe = re + size_t(from) * L;
    const float* fromIm = im + size_t(from) * L;
    if (stream) {
      assert(Simd::AlignedTo(toRe, 64) && Simd::AlignedTo(toIm, 64));
      forms.StreamColumnBlock(fromRe, run, toRe, kBlockLanes);
      forms.StreamColumnBlock(fromIm, run, toIm, kBlockLanes);
    } else if (L == kBlockLanes) {
      std::memcpy(toRe, fromRe, size_t(run) * kBlockLanes * sizeof(float));
      std::memcpy(toIm, fromIm, size_t(run) * kBlockLanes * sizeof(float));
    } else {
      // The buffer is packed at L floats a row but the plane keeps its pitch of 16, so rows are
      // copied singly and the plane's lanes past L stay unwritten.
      for (size_t k = 0; k < size_t(run); ++k) {
        std::memcpy(toRe + k * kBlockLanes, fromRe + k * L, L * sizeof(float));
        std::memcpy(toIm + k * kBlockLanes, fromIm + k * L, L * sizeof(float));
      }
    }
    j += run;
  }
}

void GatherColumnBlock(const BlockPlane& p, int32_t block, int32_t lanes, const int32_t* order, float* re,
                       float* im) {
  const float* fromRe = p.Re.data() + p.At(block, 0);
  const float* fromIm = p.Im.data() + p.At(block, 0);
  const size_t L = size_t(lanes);
  if (L == kBlockLanes) {
    // No tail is zeroed here, unlike in GatherBlockRows: the lane buffer is complete only when
    // Rows equals the length that order covers.
    for (int32_t k = 0; k < p.Rows; ++k) {
      const size_t to = size_t(order[k]) * kBlockLanes, from = size_t(k) * kBlockLanes;
      std::memcpy(re + to, fromRe + from, kBlockLanes * sizeof(float));
      std::memcpy(im + to, fromIm + from, kBlockLanes * sizeof(float));
    }
    return;
  }
  for (int32_t k = 0; k < p.Rows; ++k) {
    const size_t to = size_t(order[k]) * L, from = size_t(k) * kBlockLanes;
    std::memcpy(re + to, fromRe + from, L * sizeof(float));
    std::memcpy(im + to, fromIm + from, L * sizeof(float));
  }
}

namespace {
constexpr int32_t kTilesAhead = 2;

// Lane l of a block of rows in column block b: the row's 16 columns there.
template <class Floats, class T>
void TileRows(Floats& part, const BlockPlane& p, int32_t b, const int32_t* rows, int32_t lanes, T** lines) {
  for (int32_t l = 0; l < lanes; ++l) lines[l] = part.data() + p.At(b, rows[l]);
}
}  // namespace

void GatherBlockRows(const BlockPlane& p, const int32_t* rows, int32_t lanes, const int32_t* order, int32_t length,
                     float* re, float* im, const Forms& forms) {
  const float* r[kLanes];
  const float* i[kLanes];
  for (int32_t b = 0; b < p.Blocks(); ++b) {
    const int32_t c0 = b * kLanes, count = std::min(kLanes, p.Columns - c0);
    // Each tile lies a column block from the one before, where the processor's own
    // prefetching stops: the lines of the tiles two blocks on are asked for now.
    if (b + kTilesAhead < p.Blocks())
      for (int32_t l = 0; l < lanes; ++l) {
        __builtin_prefetch(p.Re.data() + p.At(b + kTilesAhead, rows[l]));
        __builtin_prefetch(p.Im.data() + p.At(b + kTilesAhead, rows[l]));
      }
    TileRows(p.Re, p, b, rows, lanes, r);
    TileRows(p.Im, p, b, rows, lanes, i);
    // GatherLanes counts from 0 within the tile, so order is advanced by c0: element 3 of block 2
    // lands at order[35]. Passing count as the length too keeps it from zeroing anything, which is
    // left to ZeroTail after the last block.
    GatherLanes(r, 1, lanes, count, order + c0, count, re, forms);
    GatherLanes(i, 1, lanes, count, order + c0, count, im, forms);
  }
  ZeroTail(re, size_t(lanes), p.Columns, length, order);
  ZeroTail(im, size_t(lanes), p.Columns, length, order);
}

void ScatterBlockRows(BlockPlane& p, const int32_t* rows, int32_t lanes, const float* re, const float* im,
                      const Forms& forms) {
  float* r[kLanes];
  float* i[kLanes];
  for (int32_t b = 0; b < p.Blocks(); ++b) {
    const int32_t c0 = b * kLanes, count = std::min(kLanes, p.Columns - c0);
    TileRows(p.Re, p, b, rows, lanes, r);
    TileRows(p.Im, p, b, rows, lanes, i);
    ScatterLanes(re + size_t(c0) * size_t(lanes), lanes, count, r, 1, forms);
    ScatterLanes(im + size_t(c0) * size_t(lanes), lanes, count, i, 1, forms);
  }
}

}  // namespace fft
