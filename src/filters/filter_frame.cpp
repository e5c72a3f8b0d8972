/*
 * Works out which pixels a filter covers and makes the copies it reads while it overwrites the
 * image. WorkBoxOf reduces the selected rectangles to one inclusive box, and WorkBoxRows turns
 * that into one span per row. Bordered lays out the zero-bordered copy, which ZeroBorder returns
 * as it is and Replicated then fills with edge pixels. For an image without a usable format or
 * pixels the copies come back empty with Bpp 0, so At must not be used on them.
 */
#include "filters/filter_frame.h"

#include <cstring>

#include "image/pixel_format.h"
#include "image/utility_pixel.h"

int32_t FilterBytesPerPixel(const CImage& img) {
  if (!img.Pointer() || img.Width() <= 0 || img.Height() <= 0) return 0;
  switch (img.PixelFormat()) {
    case PixelFormat24bppRGB: return 3;
    case PixelFormat32bppARGB: return 4;
    case PixelFormat8bppGray: return 1;
    default: return 0;
  }
}

int32_t WholeBytesPerPixel(const CImage& img) {
  if (!img.Pointer() || img.Width() <= 0 || img.Height() <= 0) return 0;
  const int32_t bytes = Utility::GetPixelFormatBits(img.PixelFormat()) / 8;
  // The size comes from the bit count, not from a list of formats: 16 bits make 2 and 1 bit makes
  // 0, and both end as 0.
  return bytes == 1 || bytes == 3 || bytes == 4 ? bytes : 0;
}

platform::Rect WorkBoxOf(const CImage& img) {
  const std::vector<platform::Rect>& rects = img.DealRects();
  platform::Rect box{0, 0, -1, -1};
  if (rects.empty()) return box;
  // Start from the first rectangle: no fixed bound can stand for "larger than any image".
  box = rects.front();
  for (const platform::Rect& r : rects) {
    box.Left = std::min(box.Left, r.Left);
    box.Top = std::min(box.Top, r.Top);
    box.Right = std::max(box.Right, r.Right);
    box.Bottom = std::max(box.Bottom, r.Bottom);
  }
  // Clipping can turn the box inside out, which marks it as empty: columns 12..15 on an image 10
  // wide become 12..9 and are caught below.
  box.Left = std::max(box.Left, 0);
  box.Top = std::max(box.Top, 0);
  box.Right = std::min(box.Right, img.Width() - 1);
  box.Bottom = std::min(box.Bottom, img.Height() - 1);
  if (box.Left > box.Right || box.Top > box.Bottom) return {0, 0, -1, -1};
  return box;
}

std::vector<SelectedRow> WorkBoxRows(const platform::Rect& box) {
  std::vector<SelectedRow> rows;
  if (box.Left > box.Right) return rows;
  rows.reserve(size_t(std::max(box.Bottom - box.Top + 1, 0)));
  for (int32_t y = box.Top; y <= box.Bottom; ++y) rows.push_back({y, box.Left, box.Right});
  return rows;
}

namespace {

// The image rows at border k of a zero-initialised copy.
SourceCopy Bordered(const CImage& img, int32_t k) {
  SourceCopy c;
  c.Bpp = FilterBytesPerPixel(img);
  if (c.Bpp == 0) return c;
  c.Border = std::max(k, 0);
  c.Stride = int64_t(img.Stride()) + 2 * int64_t(c.Border) * c.Bpp;
  const int64_t h = img.Height(), b = c.Border;
  c.Bytes.Resize(size_t(c.Stride * (h + 2 * b)));
  // Only the border and the row padding are zeroed; the image rows are copied over.
  const size_t rowBytes = size_t(img.Width()) * size_t(c.Bpp);
  // The right part holds the border and the alignment bytes. Five 24-bit pixels with stride 16 and
  // border 2 give a row of 28 bytes: 6 left, 15 of pixels and 7 right.
  const size_t left = size_t(b * c.Bpp), right = size_t(c.Stride) - left - rowBytes;
  uint8_t* base = c.Bytes.data();
  std::memset(base, 0, size_t(b * c.Stride));
  std::memset(base + (h + b) * c.Stride, 0, size_t(b * c.Stride));
  ForEachRowBand(int32_t(h), c.Stride, [&](int32_t y0, int32_t y1) {
    for (int64_t y = y0; y < y1; ++y) {
      uint8_t* row = base + (y + b) * c.Stride;
      std::memset(row, 0, left);
      std::memcpy(row + left, img.Pointer() + y * img.Stride(), rowBytes);
      std::memset(row + left + rowBytes, 0, right);
    }
  });
  return c;
}

}  // namespace

SourceCopy SourceCopy::Plain(const CImage& img) {
  SourceCopy c;
  c.Bpp = FilterBytesPerPixel(img);
  if (c.Bpp == 0) return c;
  c.Stride = img.Stride();
  c.Bytes.Resize(size_t(c.Stride * img.Height()));
  ForEachRowBand(img.Height(), c.Stride, [&](int32_t y0, int32_t y1) {
    // Both sides have the same stride, so a band is one contiguous block, alignment bytes
    // included.
    std::memcpy(c.Bytes.data() + y0 * c.Stride, img.Pointer() + y0 * c.Stride, size_t((y1 - y0) * c.Stride));
  });
  return c;
}

SourceCopy SourceCopy::ZeroBorder(const CImage& img, int32_t k) { return Bordered(img, k); }

SourceCopy SourceCopy::Replicated(const CImage& img, int32_t k) {
  SourceCopy c = Bordered(img, k);
  if (c.Bpp == 0) return c;
  const int32_t w = img.Width(), h = img.Height(), b = c.Border, bpp = c.Bpp;
  ForEachRowBand(h, c.Stride, [&](int32_t y0, int32_t y1) {
    for (int32_t y = y0; y < y1; ++y) {
      uint8_t* first = const_cast<uint8_t*>(c.At(0, y));
      uint8_t* last = const_cast<uint8_t*>(c.At(w - 1, y));
      // Starts at 1 because 0 is the edge pixel itself, already in the copy; the zeros that
      // Bordered wrote beside it are overwritten.
      for (int32_t i = 1; i <= b; ++i) {
        std::memcpy(first - int64_t(i) * bpp, first, size_t(bpp));
        std::memcpy(last + int64_t(i) * bpp, last, size_t(bpp));
      }
    }
  });
  // The side borders have to be filled by now: whole rows are repeated up and down, and that is
  // what puts the corner pixels into the corners.
  const size_t row = size_t(c.Stride);
  uint8_t* top = c.Bytes.data() + int64_t(b) * c.Stride;
  uint8_t* bottom = c.Bytes.data() + (int64_t(h) + b - 1) * c.Stride;
  for (int32_t i = 1; i <= b; ++i) {
    std::memcpy(top - int64_t(i) * c.Stride, top, row);
    std::memcpy(bottom + int64_t(i) * c.Stride, bottom, row);
  }
  return c;
}
