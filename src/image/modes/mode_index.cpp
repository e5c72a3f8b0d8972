#include <cstdint>
#include <new>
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

// The plain mapping of 24-bit rows; the table pointers are held apart from the output
// bytes, which the compiler must otherwise assume may overwrite them.
void MapRgbRows(const CImage& src, CImage& dst, const PaletteLookup& lut) {
  const int32_t w = src.Width();
  ForEachRowBand(src.Height(), src.Stride(), [&](int32_t y0, int32_t y1) {
    const uint16_t *const placedR = lut.Placed(0), *const placedG = lut.Placed(1), *const placedB = lut.Placed(2);
    for (int32_t y = y0; y < y1; ++y) {
      const uint8_t* s = Row(src, y);
      uint8_t* const d = MutableRow(dst, y);
      for (int32_t x = 0; x < w; ++x, s += 3)
        d[x] = lut.CellLookup(placedR[s[2]] + placedG[s[1]] + placedB[s[0]], s[2], s[1], s[0]);
    }
  });
}

// Dither 0 and 3 need no working copy: every pixel is mapped on its own.
template <int Bpp, bool Patterned>
void MapPixels(const CImage& src, CImage& dst, const IndexJob& job) {
  const PaletteLookup& lut = job.Lookup;
  ForEachRowBand(src.Height(), src.Stride(), [&](int32_t y0, int32_t y1) {
    const int32_t w = src.Width();
    const bool opacity = job.UseOpacity, preserve = job.PreserveExactColors;
    const uint8_t transparent = job.TransparentIndex;
    for (int32_t y = y0; y < y1; ++y) {
      const uint8_t* s = Row(src, y);
      uint8_t* d = MutableRow(dst, y);
      for (int32_t x = 0; x < w; ++x, s += Bpp) {
        int32_t b = s[0], g = s[1], r = s[2];
        if (Bpp == 4) {
          const int32_t a = s[3];
          if (opacity) {
            if (a < 127) {
              d[x] = transparent;
              continue;
            }
          } else if (a != 255) {
            b = OverWhite(b, a);
            g = OverWhite(g, a);
            r = OverWhite(r, a);
          }
        }
        if (!Patterned) {
          d[x] = lut.LookupByte(r, g, b);
          continue;
        }
        if (preserve) {
          const uint8_t i = lut.LookupByte(r, g, b);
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

template <int Bpp>
void MapAs(const CImage& src, CImage& dst, const IndexJob& job) {
  if (job.Dither == IndexDitherMethod::Pattern) MapPixels<Bpp, true>(src, dst, job);
  else if constexpr (Bpp == 3) MapRgbRows(src, dst, job.Lookup);
  else MapPixels<Bpp, false>(src, dst, job);
}

// The working rows of the diffusion: a row's pixels with the error spread into them
// so far. Errors reach the next row only, so two rows serve in turn. Each row has one
// spare pixel at its end, so the last pixel may read and spread past itself unchecked.
class DiffusionRows {
 public:
  DiffusionRows(const CImage& src, int bpp, bool overWhite)
      : src_(src), overWhite_(overWhite), rowBytes_(int64_t(src.Width()) * bpp), slotBytes_(rowBytes_ + bpp),
        rows_(size_t(slotBytes_) * 2) {}
  uint8_t* Slot(int32_t y) { return rows_.data() + int64_t(y & 1) * slotBytes_; }
  // Fills the slot of row y with the source row, semi-transparent pixels over white
  // unless alpha decides the index.
  void Start(int32_t y) {
    uint8_t* p = Slot(y);
    std::memcpy(p, Row(src_, y), size_t(rowBytes_));
    if (!overWhite_) return;
    for (int64_t i = 0; i < rowBytes_; i += 4) {
      const int32_t a = p[i + 3];
      if (a == 255) continue;
      for (int c = 0; c < 3; ++c) p[i + c] = OverWhite(p[i + c], a);
    }
  }

 private:
  const CImage& src_;
  const bool overWhite_;
  const int64_t rowBytes_, slotBytes_;
  std::vector<uint8_t> rows_;
};

inline int32_t ClampChannel(int32_t v) { return v < 0 ? 0 : (v > 255 ? 255 : v); }

// Error diffusion in scan order: the right neighbour takes Amount % of a pixel's error,
// the pixels below and below right (100 - Amount) / 2 % each. Every pixel waits on the
// one before it, so the walk stays on one thread; the pixel in hand and the next are
// kept in registers, the row below in memory.
template <int Bpp, bool Preserve, bool Opacity>
void DiffusePixels(const CImage& src, CImage& dst, const IndexJob& job) {
  const PaletteLookup& lut = job.Lookup;
  const int32_t w = src.Width(), h = src.Height();
  DiffusionRows rows(src, Bpp, Bpp == 4 && !Opacity);
  // Every share of every possible error (-255..255), worked out once in 64 bits so no
  // Amount can overflow; a share beyond a byte only ever clamps.
  const int64_t right = job.Amount, down = (100 - int64_t(job.Amount)) / 2;
  int16_t rightShare[511], downShare[511];
  for (int32_t err = -255; err <= 255; ++err) {
    const int64_t r = right * err / 100, d = down * err / 100;
    rightShare[err + 255] = int16_t(r < -255 ? -255 : (r > 255 ? 255 : r));
    downShare[err + 255] = int16_t(d < -255 ? -255 : (d > 255 ? 255 : d));
  }
  const int16_t* const rs = rightShare + 255;
  const int16_t* const ds = downShare + 255;
  const uint32_t* const entries = lut.CubeEntries();
  const uint16_t *const placedR = lut.Placed(0), *const placedG = lut.Placed(1), *const placedB = lut.Placed(2);
  const uint8_t transparent = job.TransparentIndex;
  rows.Start(0);
  for (int32_t y = 0; y < h; ++y) {
    const bool last = y + 1 == h;
    if (!last) rows.Start(y + 1);
    const uint8_t* sp = Row(src, y);
    const uint8_t* next = rows.Slot(y) + Bpp;
    // The last row spreads downward into the other slot, which nothing reads again.
    uint8_t* below = rows.Slot(y + 1);
    uint8_t* const d = MutableRow(dst, y);
    int32_t b = next[-Bpp], g = next[1 - Bpp], r = next[2 - Bpp];
    for (int32_t x = 0; x < w; ++x, sp += Bpp, next += Bpp, below += Bpp) {
      const int32_t nb = next[0], ng = next[1], nr = next[2];
      if (Opacity && Bpp == 4 && sp[3] < 127) {
        d[x] = transparent;
        b = nb, g = ng, r = nr;
        continue;
      }
      if (Preserve && Bpp == 3) {
        const uint8_t i = lut.LookupByte(sp[2], sp[1], sp[0]);
        if (lut.Equals(i, sp[2], sp[1], sp[0])) {
          d[x] = i;  // the error gathered here is dropped
          b = nb, g = ng, r = nr;
          continue;
        }
      }
      const uint32_t entry = entries[placedR[r] + placedG[g] + placedB[b]];
      const uint8_t i = uint8_t(entry >> 24);
      d[x] = i;
      if (Preserve && Bpp == 4 && lut.Equals(i, sp[2], sp[1], sp[0])) {
        b = nb, g = ng, r = nr;
        continue;
      }
      const int32_t eb = b - int32_t(entry & 0xFF), eg = g - int32_t(entry >> 8 & 0xFF),
                    er = r - int32_t(entry >> 16 & 0xFF);
      if (std::abs(eb) + std::abs(eg) + std::abs(er) <= 3) {
        b = nb, g = ng, r = nr;
        continue;
      }
      b = ClampChannel(nb + rs[eb]);
      g = ClampChannel(ng + rs[eg]);
      r = ClampChannel(nr + rs[er]);
      if (!last) {
        const int32_t db = ds[eb], dg = ds[eg], dr = ds[er];
        below[0] = uint8_t(ClampChannel(below[0] + db));
        below[1] = uint8_t(ClampChannel(below[1] + dg));
        below[2] = uint8_t(ClampChannel(below[2] + dr));
        below[Bpp] = uint8_t(ClampChannel(below[Bpp] + db));
        below[Bpp + 1] = uint8_t(ClampChannel(below[Bpp + 1] + dg));
        below[Bpp + 2] = uint8_t(ClampChannel(below[Bpp + 2] + dr));
      }
    }
  }
}

template <int Bpp>
void DiffuseAs(const CImage& src, CImage& dst, const IndexJob& job) {
  if (job.PreserveExactColors) {
    if (job.UseOpacity) DiffusePixels<Bpp, true, true>(src, dst, job);
    else DiffusePixels<Bpp, true, false>(src, dst, job);
  } else {
    if (job.UseOpacity) DiffusePixels<Bpp, false, true>(src, dst, job);
    else DiffusePixels<Bpp, false, false>(src, dst, job);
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
    const bool mapped = dither == IndexDitherMethod::None || dither == IndexDitherMethod::Pattern;
    if (mapped && bpp == 3) MapAs<3>(*this, *out, job);
    else if (mapped) MapAs<4>(*this, *out, job);
    else if (dither == IndexDitherMethod::Diffusion && bpp == 3) DiffuseAs<3>(*this, *out, job);
    else if (dither == IndexDitherMethod::Diffusion) DiffuseAs<4>(*this, *out, job);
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
  // Without an entry to search every pixel would get an arbitrary index.
  if ((useOpacity ? int32_t(palette.size()) - 1 : int32_t(palette.size())) < 1 || !section_) return false;
  // The conversion runs between the two events, so that the time shown is its own.
  return RunInScope(*this, "Index模式", ChangeKind::Mode, [&](OperationScope&) {
    CImagePtr copy = GetIndexedImage(palette, dither, preserveExactColors, useOpacity, amount);
    if (!copy) throw std::bad_alloc();
    AdoptPixelMemory(*copy, true);
    pixelFormat_ = PixelFormat8bppIndexed;
    return true;
  });
}
