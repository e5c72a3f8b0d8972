#pragma once
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "base/pixel_math.h"
#include "filters/scratch_bytes.h"
#include "image/cimage.h"
#include "image/ops/operation_frame.h"
#include "image/ops/row_bands.h"

// The frame the neighbourhood edge detectors share: refuse an empty selection, raise
// the events, copy the image with a border so every neighbour sits at a fixed offset
// and is read as it was before the operation, compute each selected row into a
// scratch row, and blend it into the pixels by the selection mask.

// How many pixels the copy adds on each side, and whether they repeat the nearest
// image pixel or are black.
struct EdgeBorder {
  int32_t Left = 0, Top = 0, Right = 0, Bottom = 0;
  bool Black = false;
  static EdgeBorder Around(int32_t r) { return {r, r, r, r, false}; }
  static EdgeBorder BlackAround(int32_t r) { return {r, r, r, r, true}; }
};

// The image with its border. Pixel (x, y) of the image is at At(x, y).
struct PaddedCopy {
  ScratchBytes Bytes;
  ptrdiff_t RowBytes = 0;  // Stride of the image plus the border's bytes
  int32_t Bpp = 1;
  EdgeBorder Border;
  const uint8_t* At(int32_t x, int32_t y) const {
    return Bytes.data() + ptrdiff_t(y + Border.Top) * RowBytes + ptrdiff_t(x + Border.Left) * Bpp;
  }
};

// Builds the copy; false (and nothing kept) when its memory cannot be had.
bool MakePaddedCopy(const CImage& img, const EdgeBorder& border, PaddedCopy& copy);

// Entry i is round(sqrt(min(i, cap))), for i in [0, entries).
std::vector<int32_t> RoundedSqrtTable(int32_t entries, int32_t cap);
// The magnitude table of the gradient operators: 65026 entries, 255 at the last,
// indexed by a sum of squares lowered to 65025.
constexpr int32_t kSquares255 = 255 * 255;
inline std::vector<int32_t> MagnitudeTable() { return RoundedSqrtTable(kSquares255 + 1, kSquares255); }
// round(sqrt(n)) computed, for loops the vectoriser can take: the square root of a
// whole number never lies within many single-precision steps of a half, so adding a
// half and truncating rounds it as the table does (for n up to 2 x 255^2 at least).
// MagnitudeOf(m) is the magnitude table's entry m.
inline int32_t RoundedSqrtOf(int32_t n) { return int32_t(__builtin_sqrtf(float(n)) + 0.5f); }
inline int32_t MagnitudeOf(int32_t m) { return RoundedSqrtOf(m < kSquares255 ? m : kSquares255); }

// Bytes per pixel of the formats the detectors work on; 0 for every other format.
int32_t EdgeBytesPerPixel(const CImage& img);

// Which pixels an operator walks: the selected rows, or every row of their bounding
// box (the box's pixels outside the selection have weight 0 and keep their value).
enum class EdgeWalk { Rects, BoundingBox };

std::vector<SelectedRow> BoundingBoxRows(const CImage& img);

// Runs an operator in the frame. rowFn(copy, y, x0, n, out) writes the n pixels of row y
// from x0 on into out (n x Bpp bytes; bytes past the colour channels are ignored).
// Rows run in bands on the pool: they read only the copy and write only their pixels.
template <class RowFn>
bool RunEdgeFrame(CImage& img, const std::string& caption, const EdgeBorder& border, EdgeWalk walk,
                  RowFn&& rowFn) {
  return RunOperation(img, caption, ChangeKind::Pixels, [&](OperationScope&) {
    const int32_t b = EdgeBytesPerPixel(img);
    if (b == 0) return true;  // other formats: the step is recorded, nothing changes
    PaddedCopy copy;
    // The frame refuses with the out-of-memory message and records nothing.
    if (!MakePaddedCopy(img, border, copy)) throw std::bad_alloc();
    const std::vector<SelectedRow> rows = walk == EdgeWalk::Rects ? SelectedRows(img) : BoundingBoxRows(img);
    if (rows.empty()) return true;
    const MaskReader mask = MaskReader::Of(img);
    const int channels = std::min<int>(b, 3);
    uint8_t* const pixels = img.Pointer();
    const ptrdiff_t stride = img.Stride();
    ForEachRowBand(int32_t(rows.size()), SelectedRowBytes(img, rows), [&](int32_t first, int32_t end) {
      std::vector<uint8_t> out;
      auto row = [&](int32_t y, int32_t x0, int32_t x1, const uint8_t* m) {
        const int32_t n = x1 - x0 + 1;
        uint8_t* dst = pixels + ptrdiff_t(y) * stride + ptrdiff_t(x0) * b;
        // A fully selected row whose every byte is a colour byte takes the results in
        // place: the row functions read only the copy.
        if (!m && channels == b) {
          rowFn(copy, y, x0, n, dst);
          return;
        }
        out.resize(size_t(n) * size_t(b));
        rowFn(copy, y, x0, n, out.data());
        BlendRowByMask(dst, out.data(), m, n, b, channels);
      };
      RunSelectedRows(mask, rows.data(), first, end, row);
    });
    return true;
  });
}

// A row function from a per-channel operator op(p, b, s) -> raw response, where p points
// at one channel byte of the pixel in the copy, b is the step to the next pixel and s
// the step to the next row. The response is clamped to 0..255.
template <class Op>
auto PointRow(Op op) {
  return [op](const PaddedCopy& copy, int32_t y, int32_t x0, int32_t n, uint8_t* out) {
    const uint8_t* p = copy.At(x0, y);
    const ptrdiff_t b = copy.Bpp, s = copy.RowBytes;
    const int32_t bytes = n * copy.Bpp;
    for (int32_t j = 0; j < bytes; ++j) out[j] = ClampToByte(int32_t(op(p + j, b, s)));
  };
}
