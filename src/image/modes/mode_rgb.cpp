/*
 * Makes 24-bit and 32-bit copies of an image and converts an image in place through them. The copy
 * functions create the target and fill it by source format, and the mode changes then take over
 * the copy's pixel memory. Transparency is blended over a background or dropped on the way to 24
 * bits, and carried along on the way to 32 bits.
 */
#include <cstdint>
#include <new>
#include <cstring>
#include <memory>

#include "image/cimage.h"
#include "image/geometry/geometry_pixels.h"
#include "image/ops/row_bands.h"
#include "image/modes/mode_source.h"
#include "image/ops/operation_frame.h"
#include "image/utility_color.h"
#include "platform/pixel_access.h"


namespace {

// c over bg with alpha a: bg + (c - bg) x a / 255, truncated toward zero.
inline uint8_t Over(int32_t c, int32_t bg, int32_t a) { return uint8_t(bg + (c - bg) * a / 255); }

// Every channel value over the background at every alpha: blue, green, red.
struct CompositeTable {
  using Row = uint8_t[3][256];
  // Indexed by alpha, then channel, then value, so a pixel picks its alpha once and reads three
  // bytes. At alpha 100 over 255, value 10 gives 255 - 96 = 159.
  Row ByAlpha[256];
  CompositeTable(int32_t bgB, int32_t bgG, int32_t bgR) {
    const int32_t bg[3] = {bgB, bgG, bgR};
    for (int32_t a = 0; a < 256; ++a)
      for (int c = 0; c < 3; ++c)
        for (int32_t v = 0; v < 256; ++v) ByAlpha[a][c][v] = Over(v, bg[c], a);
  }
};

// Zero marks a format without a palette index, which makes the else-if tests in the fill functions
// fail.
int IndexBits(int32_t format) {
  switch (format) {
    case PixelFormat8bppIndexed: return 8;
    case PixelFormat4bppIndexed: return 4;
    case PixelFormat1bppIndexed: return 1;
    default: return 0;
  }
}

void FillRgb24(const CImage& src, CImage& dst, COLORREF backColor, bool ignoreAlpha) {
  const int32_t w = src.Width();
  int32_t bgR = 0, bgG = 0, bgB = 0;
  Utility::SplitRgb(backColor, bgR, bgG, bgB);
  const int32_t format = src.PixelFormat();
  if (format == PixelFormat24bppRGB) {
    // One block copy, padding included, relies on both images having the same stride, as the
    // target has the same width and depth.
    std::memcpy(dst.Pointer(), src.Pointer(), size_t(src.Stride()) * size_t(src.Height()));
  } else if (format == PixelFormat32bppARGB && ignoreAlpha) {
    ForEachRowPair(src, dst, [w](const uint8_t* s, uint8_t* d) {
      for (int32_t x = 0; x < w; ++x, s += 4, d += 3) { d[0] = s[0]; d[1] = s[1]; d[2] = s[2]; }
    });
  } else if (format == PixelFormat32bppARGB) {
    // Built once before the rows start and only read by them. At 256 x 3 x 256 bytes, 192 KB, it
    // is kept on the heap rather than the stack.
    const auto over = std::make_unique<CompositeTable>(bgB, bgG, bgR);
    ForEachRowPair(src, dst, [w, &over](const uint8_t* s, uint8_t* d) {
      for (int32_t x = 0; x < w; ++x, s += 4, d += 3) {
        const CompositeTable::Row& t = over->ByAlpha[s[3]];
        d[0] = t[0][s[0]]; d[1] = t[1][s[1]]; d[2] = t[2][s[2]];
      }
    });
  } else if (format == PixelFormat8bppGray) {
    ForEachRowPair(src, dst, [w](const uint8_t* s, uint8_t* d) {
      for (int32_t x = 0; x < w; ++x, d += 3) d[0] = d[1] = d[2] = s[x];
    });
  } else if (const int bits = IndexBits(format)) {
    uint8_t bgr[256][3];
    // All 256 entries are blended whatever the depth, so every index of up to 8 bits finds a
    // colour. The blending is done per entry, leaving only a copy per pixel.
    for (int i = 0; i < 256; ++i) {
      int32_t a, r, g, b;
      Utility::UnpackColor(src.Palette().Entries[i], a, r, g, b);
      // With alpha 255, Over returns the colour itself, so the background drops out.
      if (ignoreAlpha) a = 255;
      bgr[i][0] = Over(b, bgB, a);
      bgr[i][1] = Over(g, bgG, a);
      bgr[i][2] = Over(r, bgR, a);
    }
    ForEachRowPair(src, dst, [w, bits, &bgr](const uint8_t* s, uint8_t* d) {
      for (int32_t x = 0; x < w; ++x, d += 3) std::memcpy(d, bgr[platform::ReadIndex(s, x, bits)], 3);
    });
  }
  // No document holds other formats; their copy stays black.
}

void FillRgb32(const CImage& src, CImage& dst) {
  const int32_t w = src.Width();
  const int32_t format = src.PixelFormat();
  if (format == PixelFormat32bppARGB) {
    std::memcpy(dst.Pointer(), src.Pointer(), size_t(src.Stride()) * size_t(src.Height()));
  } else if (format == PixelFormat24bppRGB) {
    ForEachRowPair(src, dst, [w](const uint8_t* s, uint8_t* d) {
      // Whole little-endian words where a fourth source byte may be read; the last
      // pixel of the row by bytes.
      int32_t x = 0;
      // The bound keeps the four-byte read inside the row's pixels: its fourth byte is the next
      // pixel's blue. A row of one pixel skips the loop.
      for (; x + 1 < w; ++x, s += 3, d += 4) {
        uint32_t v;
        std::memcpy(&v, s, 4);
        // Setting all top bits replaces the borrowed blue with alpha 255.
        v |= 0xFF000000u;
        std::memcpy(d, &v, 4);
      }
      d[0] = s[0]; d[1] = s[1]; d[2] = s[2]; d[3] = 255;
    });
  } else if (format == PixelFormat8bppGray) {
    ForEachRowPair(src, dst, [w](const uint8_t* s, uint8_t* d) {
      for (int32_t x = 0; x < w; ++x, d += 4) { d[0] = d[1] = d[2] = s[x]; d[3] = 255; }
    });
  } else if (const int bits = IndexBits(format)) {
    const uint32_t* entries = src.Palette().Entries;  // 0xAARRGGBB: bytes B, G, R, A in memory
    // The entry is copied whole, so a palette colour's own alpha reaches the pixel.
    // GetIndexedImage depends on this for 1-bit and 4-bit images.
    ForEachRowPair(src, dst, [w, bits, entries](const uint8_t* s, uint8_t* d) {
      for (int32_t x = 0; x < w; ++x, d += 4) std::memcpy(d, &entries[platform::ReadIndex(s, x, bits)], 4);
    });
  }
}

}  // namespace

// Returns null without pixel memory or when the target can't be created. If the pixels don't match
// the format, the new image is returned unfilled, so a non-null result does not prove that
// anything was converted.
CImagePtr CImage::GetRGB24Image(COLORREF backColor, bool ignore24Alpha) const {
  if (!section_) return nullptr;
  CImagePtr out = CImage::New();
  if (!out->CreateNewImage(width_, height_, 24, 0)) return nullptr;
  if (ModePixels::PixelsMatchFormat(*this)) FillRgb24(*this, *out, backColor, ignore24Alpha);
  return out;
}

CImagePtr CImage::GetRGB32Image() const {
  if (!section_) return nullptr;
  CImagePtr out = CImage::New();
  if (!out->CreateNewImage(width_, height_, 32, 0)) return nullptr;
  if (ModePixels::PixelsMatchFormat(*this)) FillRgb32(*this, *out);
  return out;
}

// An image already in 24 bits, without pixel memory or too large for the new depth is left alone,
// and no operation is recorded.
void CImage::ChangeToRGB24Mode(COLORREF backColor, bool ignore24Alpha) {
  if (pixelFormat_ == PixelFormat24bppRGB || !section_ || !GeometryPixels::SizeFits(width_, height_, 24)) return;
  // The conversion runs between the two events, so that the time shown is its own.
  RunInScope(*this, "RGB24模式", ChangeKind::Mode, [&](OperationScope&) {
    // The copy is complete before this image gives up its own memory, so a failed conversion
    // leaves the pixels as they were.
    CImagePtr copy = GetRGB24Image(backColor, ignore24Alpha);
    if (!copy) throw std::bad_alloc();
    // The palette record stays as it was, though it no longer describes the pixels.
    AdoptPixelMemory(*copy, false);
    return true;
  });
}

void CImage::ChangeToRGBA32Mode() {
  if (pixelFormat_ == PixelFormat32bppARGB || !section_ || !GeometryPixels::SizeFits(width_, height_, 32)) return;
  RunInScope(*this, "RGB32模式", ChangeKind::Mode, [&](OperationScope&) {
    CImagePtr copy = GetRGB32Image();
    if (!copy) throw std::bad_alloc();
    // This also takes over the copy's size, stride and pixel format, so the format needs no
    // separate assignment. Passing false keeps this image's palette record.
    AdoptPixelMemory(*copy, false);
    return true;
  });
}
