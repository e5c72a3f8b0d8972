#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "image/cimage.h"
#include "image/modes/mode_codes.h"
#include "image/modes/mode_index_lookup.h"
#include "image/ops/row_bands.h"
#include "image/modes/mode_source.h"
#include "image/ops/operation_frame.h"

using ModeIndex::PaletteLookup;
using ModePixels::MutableRow;
using ModePixels::Row;

namespace {

struct IndexJob {
  const PaletteLookup& Lookup;
  int32_t Dither;
  bool PreserveExactColors, UseOpacity;
  int32_t Amount;
  uint8_t TransparentIndex;
};

inline uint8_t OverWhite(int32_t c, int32_t a) { return uint8_t(c * a / 255 + 255 - a); }

// The pattern index of colour (r, g, b) at (x, y): each channel moved by 8 - offset.
inline uint8_t PatternIndex(const PaletteLookup& lut, int32_t x, int32_t y, int32_t r, int32_t g, int32_t b) {
  const int32_t shift = 8 - ModeIndex::PatternOffset4[(x & 3) * 4 + (y & 3)];
  return lut.Lookup(r + shift, g + shift, b + shift);
}

// Dither 0 and 3 need no working copy: every pixel is mapped on its own.
void MapPixels(const CImage& src, CImage& dst, int bpp, const IndexJob& job) {
  const PaletteLookup& lut = job.Lookup;
  ForEachRowBand(src.Height(), src.Stride(), [&](int32_t y0, int32_t y1) {
    for (int32_t y = y0; y < y1; ++y) {
      const uint8_t* s = Row(src, y);
      uint8_t* d = MutableRow(dst, y);
      for (int32_t x = 0; x < src.Width(); ++x, s += bpp) {
        int32_t b = s[0], g = s[1], r = s[2];
        if (bpp == 4) {
          const int32_t a = s[3];
          if (job.UseOpacity) {
            if (a < 127) {
              d[x] = job.TransparentIndex;
              continue;
            }
          } else if (a != 255) {
            b = OverWhite(b, a);
            g = OverWhite(g, a);
            r = OverWhite(r, a);
          }
        }
        if (job.Dither == IndexDitherMethod::None) {
          d[x] = lut.Lookup(r, g, b);
          continue;
        }
        if (job.PreserveExactColors) {
          const uint8_t i = lut.Lookup(r, g, b);
          if (lut.Equals(i, r, g, b)) {
            d[x] = i;
            continue;
          }
        }
        d[x] = PatternIndex(lut, x, y, r, g, b);
      }
    }
  });
}

// Error diffusion on a working copy of the pixels, in scan order.
void DiffusePixels(const CImage& src, CImage& dst, int bpp, const IndexJob& job) {
  const PaletteLookup& lut = job.Lookup;
  const int32_t w = src.Width(), h = src.Height(), stride = src.Stride();
  std::vector<uint8_t> work(src.Pointer(), src.Pointer() + int64_t(stride) * h);
  if (bpp == 4 && !job.UseOpacity) {
    for (int32_t y = 0; y < h; ++y) {
      uint8_t* p = work.data() + int64_t(y) * stride;
      for (int32_t x = 0; x < w; ++x, p += 4) {
        const int32_t a = p[3];
        if (a == 255) continue;
        for (int c = 0; c < 3; ++c) p[c] = OverWhite(p[c], a);
      }
    }
  }
  // Every share of every possible error (-255..255), worked out once in 64 bits so no
  // Amount can overflow; a share beyond a byte only ever clamps.
  const int64_t right = job.Amount, down = (100 - int64_t(job.Amount)) / 2;
  int16_t rightShare[511], downShare[511];
  for (int32_t err = -255; err <= 255; ++err) {
    const int64_t r = right * err / 100, d = down * err / 100;
    rightShare[err + 255] = int16_t(r < -255 ? -255 : (r > 255 ? 255 : r));
    downShare[err + 255] = int16_t(d < -255 ? -255 : (d > 255 ? 255 : d));
  }
  auto add = [](uint8_t* p, const int32_t* share) {
    for (int c = 0; c < 3; ++c) {
      const int32_t v = p[c] + share[c];
      p[c] = uint8_t(v < 0 ? 0 : (v > 255 ? 255 : v));
    }
  };
  for (int32_t y = 0; y < h; ++y) {
    const uint8_t* s = Row(src, y);
    uint8_t* wp = work.data() + int64_t(y) * stride;
    uint8_t* d = MutableRow(dst, y);
    for (int32_t x = 0; x < w; ++x, s += bpp, wp += bpp) {
      if (bpp == 4 && job.UseOpacity && s[3] < 127) {
        d[x] = job.TransparentIndex;
        continue;
      }
      uint8_t i;
      if (bpp == 3) {
        if (job.PreserveExactColors) {
          i = lut.Lookup(s[2], s[1], s[0]);
          if (lut.Equals(i, s[2], s[1], s[0])) {
            d[x] = i;  // the error gathered here is dropped
            continue;
          }
        }
        i = lut.Lookup(wp[2], wp[1], wp[0]);
      } else {
        i = lut.Lookup(wp[2], wp[1], wp[0]);
        if (job.PreserveExactColors && lut.Equals(i, s[2], s[1], s[0])) {
          d[x] = i;
          continue;
        }
      }
      d[x] = i;
      const uint8_t* e = lut.Bgr(i);
      const int32_t err[3] = {wp[0] - e[0], wp[1] - e[1], wp[2] - e[2]};
      std::memcpy(wp, e, 3);
      if (std::abs(err[0]) + std::abs(err[1]) + std::abs(err[2]) <= 3) continue;
      const bool hasRight = x < w - 1;
      if (hasRight) {
        const int32_t r[3] = {rightShare[err[0] + 255], rightShare[err[1] + 255], rightShare[err[2] + 255]};
        add(wp + bpp, r);
      }
      if (y < h - 1) {
        const int32_t dn[3] = {downShare[err[0] + 255], downShare[err[1] + 255], downShare[err[2] + 255]};
        uint8_t* below = wp + stride;
        add(below, dn);
        if (hasRight) add(below + bpp, dn);
      }
    }
  }
}

// The label of an 8-bit result: the grey code for the grey ramp, indexed otherwise,
// whatever smaller depth the palette would fit.
int32_t EightBitFormatOf(const ColorPalette& p) {
  return Utility::GetPalettePixelFormat(p) == PixelFormat8bppGray ? PixelFormat8bppGray : PixelFormat8bppIndexed;
}

}  // namespace

CImagePtr CImage::GetIndexedImage(const std::vector<uint32_t>& palette, int32_t dither,
                                  bool preserveExactColors, bool useOpacity, int32_t amount) const {
  if (!section_ || pixelFormat_ == PixelFormat8bppIndexed || palette.size() > 256) return nullptr;
  if (pixelFormat_ == PixelFormat8bppGray) {
    CImagePtr out = CImage::New();
    if (!out->CreateNewImage(width_, height_, 8, 0)) return nullptr;
    if (section_->BitCount() == 8) std::memcpy(out->Pointer(), Pointer(), size_t(section_->ByteSize()));
    out->SetPalette(palette_);
    out->SetPixelFormat(PixelFormat8bppIndexed);
    return out;
  }
  // Without an entry to search every pixel would get an arbitrary index.
  const int32_t n = int32_t(palette.size());
  const int32_t searched = useOpacity ? n - 1 : n;
  if (searched < 1) return nullptr;

  if (pixelFormat_ == PixelFormat1bppIndexed || pixelFormat_ == PixelFormat4bppIndexed) {
    // Each pixel's palette colour, its alpha included, is mapped as a 32-bit pixel.
    CImagePtr trueColour = GetRGB32Image();
    if (!trueColour) return nullptr;
    return trueColour->GetIndexedImage(palette, dither, preserveExactColors, useOpacity, amount);
  }

  CImagePtr out = CImage::New();
  if (!out->CreateNewImage(width_, height_, 8, 0)) return nullptr;
  const int bpp = pixelFormat_ == PixelFormat24bppRGB ? 3 : (pixelFormat_ == PixelFormat32bppARGB ? 4 : 0);
  if (bpp != 0 && ModePixels::PixelsMatchFormat(*this)) {
    const PaletteLookup lut(palette, searched);
    const IndexJob job{lut, dither, preserveExactColors, useOpacity, amount, uint8_t(n - 1)};
    if (dither == IndexDitherMethod::None || dither == IndexDitherMethod::Pattern) MapPixels(*this, *out, bpp, job);
    else if (dither == IndexDitherMethod::Diffusion) DiffusePixels(*this, *out, bpp, job);
  }
  ColorPalette record;
  record.Flags = 1;
  record.Count = uint32_t(n);
  for (int32_t i = 0; i < n; ++i) record.Entries[i] = palette[size_t(i)];
  out->SetPalette(record);
  out->SetPixelFormat(EightBitFormatOf(record));
  return out;
}

bool CImage::ChangeToIndexMode(const std::vector<uint32_t>& palette, int32_t dither,
                               bool preserveExactColors, bool useOpacity, int32_t amount) {
  if (pixelFormat_ == PixelFormat8bppIndexed) return true;
  if (palette.size() > 256) return false;
  if (pixelFormat_ == PixelFormat8bppGray) {
    // Pixels, grey palette (with any transparent level) and drawing stay as they are.
    OperationScope scope(*this, "Index模式", ChangeKind::Mode);
    pixelFormat_ = PixelFormat8bppIndexed;
    return true;
  }
  CImagePtr copy = GetIndexedImage(palette, dither, preserveExactColors, useOpacity, amount);
  if (!copy) return false;
  OperationScope scope(*this, "Index模式", ChangeKind::Mode);
  AdoptPixelMemory(*copy, true);
  pixelFormat_ = PixelFormat8bppIndexed;
  return true;
}
