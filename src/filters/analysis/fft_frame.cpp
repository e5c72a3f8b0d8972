/*
 * Carries image channels through padded float planes and back to bytes. LoadChannels fills the
 * planes MakePlanes sized, or GatherImageColumns feeds a column block straight from the pixels;
 * the column and row passes work on interleaved lane buffers, and WriteResultColumns turns the
 * floats into bytes. Gathers put elements where order says, while write-backs read natural order.
 * Full blocks of 16 lanes can go through the forms the caller picked; narrower ones use the loops
 * here.
 */
#include "filters/analysis/fft_frame.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "image/cimage.h"
#include "image/ops/row_bands.h"
#include "image/utility_pixel.h"

namespace fft {

ChannelLayout ChannelsOf(const CImage& img) {
  const int32_t bits = Utility::GetPixelFormatBits(img.PixelFormat());
  ChannelLayout layout;
  // Channels stays 0 here, so MakePlanes returns an empty list and the loops over channels do
  // nothing.
  if (bits < 8) return layout;
  const int32_t bytes = bits / 8;
  if (bytes == 3 || bytes == 4) {
    layout.BytesPerPixel = bytes;
    layout.Channels = 3;
  } else {
    layout.Channels = 1;
  }
  return layout;
}

std::vector<Plane> MakePlanes(const CImage& img, const ChannelLayout& layout, bool complex, int32_t rows) {
  std::vector<Plane> planes(size_t(layout.Channels));
  for (Plane& p : planes) {
    p.Cols = PadToPowerOfTwo(img.Width());
    p.PadRows = PadToPowerOfTwo(img.Height());
    // Rows limits what is stored, not the transform: columns are still transformed over
    // PadRows.Size elements.
    p.Rows = rows;
    p.Re.resize(size_t(rows) * size_t(p.Cols.Size));
    // Without complex, Im stays empty, so fillImag and both passes need planes made with it.
    if (complex) p.Im.resize(p.Re.size());
  }
  return planes;
}

namespace {
// Writes the first Width floats of plane row y, which must be below p.Rows; the padding to the
// right keeps the zeros it was created with.
void LoadRow(const CImage& img, const ChannelLayout& layout, int32_t y, int32_t ch, Plane& p, bool fillImag) {
  const uint8_t* src = img.Pointer() + int64_t(y) * img.Stride();
  const int32_t w = img.Width(), bpp = layout.BytesPerPixel;
  float* re = p.ReRow(y);
  for (int32_t x = 0; x < w; ++x) re[x] = float(src[x * bpp + ch]);
  if (fillImag) std::memcpy(p.ImRow(y), re, size_t(w) * sizeof(float));
}
}  // namespace

void LoadChannels(const CImage& img, const ChannelLayout& layout, std::vector<Plane>& planes, bool fillImag) {
  ForEachRowBand(img.Height(), int64_t(img.Stride()), [&](int32_t y0, int32_t y1) {
    for (int32_t y = y0; y < y1; ++y)
      for (int32_t ch = 0; ch < layout.Channels; ++ch) LoadRow(img, layout, y, ch, planes[size_t(ch)], fillImag);
  });
}

namespace {
// How many rows ahead a walk down a block of columns asks for its line: each row lies a
// page or more from the one before, where the processor's own prefetching stops.
constexpr int32_t kRowsAhead = 8;

// Whether lane l starts at lines[0] + l, as the lanes of a column block do.
template <class T>
bool Adjacent(T* const* lines, size_t lanes) {
  // A single lane has nothing to compare and counts as adjacent.
  for (size_t l = 1; l < lanes; ++l)
    if (lines[l] != lines[0] + l) return false;
  return true;
}

// Elements [done, count) of the lanes, in tiles of 16 elements, so that the 16 groups a
// tile writes stay in the first-level cache while every lane adds its element to each
// of them.
constexpr int32_t kTile = 16;
// Starts at done because a wide form may have handled the leading elements: with count 100 and
// done 96, one tile of 4 is left. A null order means natural order.
void GatherTiles(const float* const* src, size_t step, size_t L, int32_t done, int32_t count, const int32_t* order,
                 float* buf) {
  for (int32_t n0 = done; n0 < count; n0 += kTile) {
    const int32_t n1 = std::min(count, n0 + kTile);
    for (size_t l = 0; l < L; ++l) {
      const float* s = src[l];
      for (int32_t n = n0; n < n1; ++n) buf[(order ? size_t(order[n]) : size_t(n)) * L + l] = s[size_t(n) * step];
    }
  }
}
void ScatterTiles(const float* buf, size_t L, int32_t done, int32_t count, float* const* dst, size_t step) {
  for (int32_t n0 = done; n0 < count; n0 += kTile) {
    const int32_t n1 = std::min(count, n0 + kTile);
    for (size_t l = 0; l < L; ++l) {
      float* d = dst[l];
      for (int32_t n = n0; n < n1; ++n) d[size_t(n) * step] = buf[size_t(n) * L + l];
    }
  }
}
}  // namespace

// In natural order the tail is one contiguous run. Under an order it is scattered: with a bit
// reversal of length 8 and count 6, elements 6 and 7 sit at places 3 and 7, so each group of L
// floats is cleared on its own. A reused buffer would otherwise bring old values into the
// transform.
void ZeroTail(float* buf, size_t L, int32_t count, int32_t length, const int32_t* order) {
  if (!order) {
    if (count < length) std::memset(buf + size_t(count) * L, 0, size_t(length - count) * L * sizeof(float));
    return;
  }
  if (L == kBlockLanes) {
    for (int32_t n = count; n < length; ++n)
      std::memset(buf + size_t(order[n]) * kBlockLanes, 0, kBlockLanes * sizeof(float));
    return;
  }
  for (int32_t n = count; n < length; ++n) std::memset(buf + size_t(order[n]) * L, 0, L * sizeof(float));
}

// Returning count tells GatherLanes that no element is left for its own tiles.
int32_t PlainGatherRowBlock(const float* const* rows, int32_t count, const int32_t* order, float* buf) {
  GatherTiles(rows, 1, kBlockLanes, 0, count, order, buf);
  return count;
}

int32_t PlainScatterRowBlock(const float* buf, int32_t count, float* const* rows) {
  ScatterTiles(buf, kBlockLanes, 0, count, rows, 1);
  return count;
}

// Rows are read lane by lane, each one straight along memory. Adjacent columns are read
// a row at a time, all lanes of the row in one cache line, instead of one walk down the
// whole column per lane.
void GatherLanes(const float* const* src, size_t step, int32_t lanes, int32_t count, const int32_t* order,
                 int32_t length, float* buf, const Forms& forms) {
  const size_t L = size_t(lanes);
  // Clearing before the copy loses nothing as long as order is a permutation, since tail and data
  // then have separate places.
  ZeroTail(buf, L, count, length, order);
  if (step != 1 && Adjacent(src, L)) {
    // Does the same copy as the other branch, but with a size known at compile time, which lets
    // memcpy become a few moves instead of a call.
    if (L == kBlockLanes) {
      for (int32_t n = 0; n < count; ++n) {
        if (n + kRowsAhead < count) __builtin_prefetch(src[0] + size_t(n + kRowsAhead) * step);
        std::memcpy(buf + (order ? size_t(order[n]) : size_t(n)) * kBlockLanes, src[0] + size_t(n) * step,
                    kBlockLanes * sizeof(float));
      }
    } else {
      for (int32_t n = 0; n < count; ++n)
        std::memcpy(buf + (order ? size_t(order[n]) : size_t(n)) * L, src[0] + size_t(n) * step, L * sizeof(float));
    }
    return;
  }
  // Only a full block of contiguous rows has a form. In the other cases done is 0 and the tiles
  // copy everything.
  const int32_t done = step == 1 && L == kBlockLanes ? forms.GatherRowBlock(src, count, order, buf) : 0;
  GatherTiles(src, step, L, done, count, order, buf);
}

void ScatterLanes(const float* buf, int32_t lanes, int32_t count, float* const* dst, size_t step,
                  const Forms& forms) {
  const size_t L = size_t(lanes);
  if (step != 1 && Adjacent(dst, L)) {
    if (L == kBlockLanes) {
      for (int32_t n = 0; n < count; ++n) {
        // The second argument asks for the line with intent to write.
        if (n + kRowsAhead < count) __builtin_prefetch(dst[0] + size_t(n + kRowsAhead) * step, 1);
        std::memcpy(dst[0] + size_t(n) * step, buf + size_t(n) * kBlockLanes, kBlockLanes * sizeof(float));
      }
    } else {
      for (int32_t n = 0; n < count; ++n) std::memcpy(dst[0] + size_t(n) * step, buf + size_t(n) * L, L * sizeof(float));
    }
    return;
  }
  const int32_t done = step == 1 && L == kBlockLanes ? forms.ScatterRowBlock(buf, count, dst) : 0;
  ScatterTiles(buf, L, done, count, dst, step);
}

// Each thread has its own four buffers, so which must be 0 to 3. They grow but never shrink, and
// the contents are not cleared. A larger request for the same which can move the buffer, so a
// pointer from an earlier call must not be used after it.
float* LaneBuffer(int which, size_t floats) {
  thread_local std::vector<float> buffers[4];
  std::vector<float>& b = buffers[which];
  if (b.size() < floats) b.resize(floats);
  return b.data();
}

namespace {
// The lanes of a column block of a plane: columns first .. first + lanes - 1.
struct ColumnLanes {
  float* Re[kLanes];
  float* Im[kLanes];
  // Sets just the first `lanes` pointers; the others stay uninitialised and must not be read.
  ColumnLanes(Plane& p, int32_t first, int32_t lanes) {
    for (int32_t l = 0; l < lanes; ++l) {
      Re[l] = p.Re.data() + first + l;
      Im[l] = p.Im.data() + first + l;
    }
  }
};
}  // namespace

// Each block is gathered from columns c0 onward and stored back to the same ones, so blocks do not
// overlap in what they write.
void ColumnPass(std::vector<Plane>& planes, int32_t columns, bool inverse, const Forms& forms) {
  ColumnPassThrough(
      planes, columns, inverse,
      [&](int32_t ch, int32_t c0, int32_t n, const int32_t* order, float* re, float* im) {
        GatherColumns(planes[size_t(ch)], c0, n, order, re, im, forms);
      },
      [&](int32_t ch, int32_t c0, int32_t n, const float* re, const float* im) {
        StoreColumns(planes[size_t(ch)], c0, n, re, im, forms);
      },
      forms);
}

void GatherColumns(Plane& p, int32_t first, int32_t lanes, const int32_t* order, float* re, float* im,
                   const Forms& forms) {
  const ColumnLanes lines(p, first, lanes);
  // Rows is the count and the padded height the length: a plane keeping 64 rows of a height of 256
  // gives each lane 192 zeros.
  GatherLanes(lines.Re, size_t(p.Cols.Size), lanes, p.Rows, order, p.PadRows.Size, re, forms);
  GatherLanes(lines.Im, size_t(p.Cols.Size), lanes, p.Rows, order, p.PadRows.Size, im, forms);
}

namespace {
// Streaming needs each row's destination on a 64-byte line, so both the start of the block and the
// row pitch are checked; a pitch of 8 floats is 32 bytes and fails. The size is that of one part:
// 2048 x 2048 floats are 16 MiB and just reach the limit.
bool StreamsColumns(const Plane& p, int32_t first, int32_t lanes, const Forms& forms) {
  const size_t rowBytes = size_t(p.Cols.Size) * sizeof(float);
  return forms.StreamColumnBlock && lanes == kLanes && p.Re.size() * sizeof(float) >= kStreamedPartBytes &&
         rowBytes % 64 == 0 && reinterpret_cast<uintptr_t>(p.Re.data() + first) % 64 == 0 &&
         reinterpret_cast<uintptr_t>(p.Im.data() + first) % 64 == 0;
}
}  // namespace

void StoreColumns(Plane& p, int32_t first, int32_t lanes, const float* re, const float* im, const Forms& forms) {
  if (StreamsColumns(p, first, lanes, forms)) {
    forms.StreamColumnBlock(re, p.Rows, p.Re.data() + first, size_t(p.Cols.Size));
    forms.StreamColumnBlock(im, p.Rows, p.Im.data() + first, size_t(p.Cols.Size));
    return;
  }
  const ColumnLanes lines(p, first, lanes);
  // Results below row p.Rows are dropped here, which is how a plane with fewer rows keeps only the
  // top of its columns.
  ScatterLanes(re, lanes, p.Rows, lines.Re, size_t(p.Cols.Size), forms);
  ScatterLanes(im, lanes, p.Rows, lines.Im, size_t(p.Cols.Size), forms);
}

namespace {
// GatherImageColumns's loading of `L` lanes from src (the block's first pixel).
void GatherImageLanes(const uint8_t* src, int64_t stride, int32_t bpp, int32_t ch, int32_t count,
                      const int32_t* order, bool fillImag, float* re, float* im, size_t L) {
  // Moving to the channel's byte once leaves l * bpp as the whole offset within a row.
  src += ch;
  for (int32_t y = 0; y < count; ++y) {
    const uint8_t* row = src + int64_t(y) * stride;
    if (y + kRowsAhead < count) __builtin_prefetch(row + int64_t(kRowsAhead) * stride);
    float* out = re + size_t(order[y]) * L;
    for (size_t l = 0; l < L; ++l) out[l] = float(row[int64_t(l) * bpp]);
    if (fillImag) std::memcpy(im + size_t(order[y]) * L, out, L * sizeof(float));
  }
}
}  // namespace

void PlainGatherImageBlock(const uint8_t* src, int64_t stride, int32_t bpp, int32_t ch, int32_t count,
                           const int32_t* order, bool fillImag, float* re, float* im) {
  GatherImageLanes(src, stride, bpp, ch, count, order, fillImag, re, im, kBlockLanes);
}

void GatherImageColumns(const CImage& img, const ChannelLayout& layout, int32_t ch, int32_t first, int32_t lanes,
                        const int32_t* order, int32_t length, bool fillImag, float* re, float* im,
                        const Forms& forms) {
  const size_t L = size_t(lanes);
  // order has an entry for each of the length elements, so rows of a taller image must not index
  // past it.
  const int32_t count = std::min(img.Height(), length), bpp = layout.BytesPerPixel;
  ZeroTail(re, L, count, length, order);
  if (fillImag)
    ZeroTail(im, L, count, length, order);
  else
    std::memset(im, 0, size_t(length) * L * sizeof(float));
  const uint8_t* src = img.Pointer() + int64_t(first) * bpp;
  if (L == kBlockLanes) return forms.GatherImageBlock(src, img.Stride(), bpp, ch, count, order, fillImag, re, im);
  GatherImageLanes(src, img.Stride(), bpp, ch, count, order, fillImag, re, im, L);
}

// Lane l of a block goes back to the plane row it came from, rows[r0 + l]. The list may skip rows,
// but a row listed twice would have two lanes writing the same memory.
void RowPass(std::vector<Plane>& planes, const std::vector<int32_t>& rows, bool inverse, const Forms& forms) {
  RowPassTo(planes, rows, inverse, [&](int32_t ch, int32_t r0, int32_t n, const float* bufRe, const float* bufIm) {
    Plane& p = planes[size_t(ch)];
    float* re[kLanes];
    float* im[kLanes];
    for (int32_t l = 0; l < n; ++l) {
      re[l] = p.ReRow(rows[size_t(r0 + l)]);
      im[l] = p.ImRow(rows[size_t(r0 + l)]);
    }
    // The full padded width is written back, not just the image's columns.
    ScatterLanes(bufRe, n, p.Cols.Size, re, 1, forms);
    ScatterLanes(bufIm, n, p.Cols.Size, im, 1, forms);
  }, forms);
}

namespace {
void WriteResultLanes(const float* re, float scale, size_t L, int32_t rows, uint8_t* out, int64_t stride,
                      int32_t bpp) {
  for (int32_t y = 0; y < rows; ++y, out += stride)
    for (size_t l = 0; l < L; ++l) {
      // The product is rounded to float before ResultToByte widens it to double. Multiplying in
      // double could shift a value close to a half and give a different byte from the other forms.
      const float v = re[size_t(y) * L + l] * scale;
      out[int64_t(l) * bpp] = ResultToByte(v);
    }
}
}  // namespace

void PlainWriteResultColumns(const float* re, float scale, int32_t rows, uint8_t* out, int64_t stride,
                             int32_t bpp) {
  WriteResultLanes(re, scale, kBlockLanes, rows, out, stride, bpp);
}

void WriteResultColumns(const float* re, float scale, int32_t lanes, int32_t rows, uint8_t* out, int64_t stride,
                        int32_t bpp, const Forms& forms) {
  // The form assumes 16 interleaved lanes, so a narrower last block, packed at its own width, must
  // take the loop below.
  if (size_t(lanes) == kBlockLanes) return forms.WriteResultColumns(re, scale, rows, out, stride, bpp);
  WriteResultLanes(re, scale, size_t(lanes), rows, out, stride, bpp);
}

// A negative count gives an empty list; converted directly to size_t it would ask for an enormous
// one.
std::vector<int32_t> AllRows(int32_t count) {
  std::vector<int32_t> rows(size_t(count > 0 ? count : 0));
  for (size_t i = 0; i < rows.size(); ++i) rows[i] = int32_t(i);
  return rows;
}


}  // namespace fft
