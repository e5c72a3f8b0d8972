/*
 * Builds the bordered image copy that neighbourhood operators read, plus the root table and row
 * list that go with it. EdgeBytesPerPixel decides whether an image can be worked on, and
 * MakePaddedCopy uses its answer without testing for 0, so callers check first, as RunEdgeFrame
 * does. The copy is complete before results are written, so operators can write straight into the
 * image.
 */
#include "filters/edge_frame.h"

#include <cmath>
#include <cstring>
#include <new>

#include "image/utility_pixel.h"
#include "platform/message_box.h"

bool MakePaddedCopy(const CImage& img, const EdgeBorder& border, PaddedCopy& copy) {
  const int32_t w = img.Width(), h = img.Height(), b = EdgeBytesPerPixel(img);
  copy.Bpp = b;
  copy.Border = border;
  // With a stride of 16 for five 24-bit pixels and one border column on each side, a row takes 16
  // + 2 x 3 = 22 bytes: 3 left, 15 of pixels, 3 right and 1 of alignment.
  copy.RowBytes = ptrdiff_t(img.Stride()) + ptrdiff_t(border.Left + border.Right) * b;
  const int64_t rows = int64_t(h) + border.Top + border.Bottom;
  try {
    copy.Bytes.Resize(size_t(rows) * size_t(copy.RowBytes));
  } catch (const std::bad_alloc&) {
    copy.Bytes = {};
    return false;
  }
  const size_t pixelBytes = size_t(w) * size_t(b), left = size_t(border.Left) * size_t(b);
  // Everything but the pixels starts black: the border rows, and in each image row the
  // border columns and the alignment bytes, which are not pixels and are not copied.
  const size_t topBytes = size_t(border.Top) * size_t(copy.RowBytes);
  std::memset(copy.Bytes.data(), 0, topBytes);
  std::memset(copy.Bytes.data() + topBytes + size_t(h) * size_t(copy.RowBytes), 0,
              size_t(border.Bottom) * size_t(copy.RowBytes));
  // Rows are copied in bands on the pool: each writes only its own row of the copy.
  ForEachRowBand(h, int64_t(copy.RowBytes), [&](int32_t firstRow, int32_t endRow) {
    for (int32_t y = firstRow; y < endRow; ++y) {
      const uint8_t* src = img.Pointer() + ptrdiff_t(y) * img.Stride();
      uint8_t* row = copy.Bytes.data() + ptrdiff_t(y + border.Top) * copy.RowBytes;
      std::memset(row, 0, left);
      std::memcpy(row + left, src, pixelBytes);
      std::memset(row + left + pixelBytes, 0, size_t(copy.RowBytes) - left - pixelBytes);
      if (border.Black) continue;
      for (int32_t i = 0; i < border.Left; ++i) std::memcpy(row + ptrdiff_t(i) * b, src, size_t(b));
      uint8_t* right = row + ptrdiff_t(border.Left + w) * b;
      for (int32_t i = 0; i < border.Right; ++i) std::memcpy(right + ptrdiff_t(i) * b, src + pixelBytes - b, size_t(b));
    }
  });
  // This must follow the bands, because it copies whole finished rows: their side borders come
  // along, so each corner repeats the nearest corner pixel.
  if (!border.Black && h > 0) {
    const uint8_t* first = copy.Bytes.data() + ptrdiff_t(border.Top) * copy.RowBytes;
    const uint8_t* last = copy.Bytes.data() + ptrdiff_t(border.Top + h - 1) * copy.RowBytes;
    for (int32_t i = 0; i < border.Top; ++i)
      std::memcpy(copy.Bytes.data() + ptrdiff_t(i) * copy.RowBytes, first, size_t(copy.RowBytes));
    for (int32_t i = 0; i < border.Bottom; ++i)
      std::memcpy(copy.Bytes.data() + ptrdiff_t(border.Top + h + i) * copy.RowBytes, last, size_t(copy.RowBytes));
  }
  return true;
}

// Entries past cap repeat its root, and a count of zero or less gives an empty table. With cap at
// least 7, entry 6 is 2 (from 2.449) and entry 7 is 3 (from 2.646).
std::vector<int32_t> RoundedSqrtTable(int32_t entries, int32_t cap) {
  std::vector<int32_t> table(size_t(std::max(entries, 0)));
  // No integer has a square root exactly half-way between two integers, so the
  // rounding needs no rule for ties.
  for (int32_t i = 0; i < entries; ++i) table[size_t(i)] = int32_t(std::lround(std::sqrt(double(std::min(i, cap)))));
  return table;
}

int32_t EdgeBytesPerPixel(const CImage& img) {
  const int32_t f = img.PixelFormat();
  if (f != PixelFormat8bppGray && f != PixelFormat24bppRGB && f != PixelFormat32bppARGB) return 0;
  if (img.Width() <= 0 || img.Height() <= 0 || !img.Pointer()) return 0;
  return Utility::GetPixelFormatBits(f) / 8;
}

std::vector<SelectedRow> BoundingBoxRows(const CImage& img) {
  const std::vector<SelectedRow> rows = SelectedRows(img);
  std::vector<SelectedRow> box;
  if (rows.empty()) return box;
  int32_t x0 = rows[0].X0, x1 = rows[0].X1, y0 = rows[0].Y, y1 = rows[0].Y;
  for (const SelectedRow& r : rows) {
    x0 = std::min(x0, r.X0);
    x1 = std::max(x1, r.X1);
    y0 = std::min(y0, r.Y);
    y1 = std::max(y1, r.Y);
  }
  // Rows without a selected pixel are listed too, and several spans on one row become one. Spans
  // 3..5 on row 2 and 8..9 on row 4 give rows 2, 3 and 4, each 3..9.
  for (int32_t y = y0; y <= y1; ++y) box.push_back({y, x0, x1});
  return box;
}
