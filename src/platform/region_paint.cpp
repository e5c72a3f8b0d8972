/*
 * Paints regions and rectangles into the bitmap section selected into a device context. Solid
 * fills go through the context's own FillRect, while pattern fills first turn both colours into
 * stored pixel values and then write pixel by pixel. Inversion flips the stored bits, so no colour
 * is converted. Without a section the functions return false; a shape wholly outside the bitmap
 * still returns true.
 */
#include "platform/region_paint.h"

#include <algorithm>
#include <cstring>
#include <memory>

#include "platform/pixel_access.h"

namespace platform {

namespace {

// Cuts r down to the section in place; on false nothing is left and r may have crossed edges.
bool Clip(const DibSection& s, Rect& r) {
  r.Left = std::max(r.Left, 0);
  r.Top = std::max(r.Top, 0);
  r.Right = std::min(r.Right, s.Width());
  r.Bottom = std::min(r.Bottom, s.Height());
  return r.Left < r.Right && r.Top < r.Bottom;
}

// The bytes (or palette index) a colour becomes in a section's format, found by
// letting FillRect write it into one pixel of a section of the same kind.
struct PixelValue {
  uint8_t Bytes[4] = {};
  uint32_t Index = 0;
};

PixelValue ValueOf(const DibSection& target, COLORREF color) {
  PixelValue v;
  std::unique_ptr<DibSection> probe = DibSection::Create(1, 1, target.BitCount());
  if (!probe) return v;
  // The probe shares the target's colour table, so the index read back means the same colour in
  // the target.
  if (target.BitCount() <= 8) probe->SetColorTable(0, 256, target.ColorTable());
  Dc dc;
  dc.Select(probe.get());
  dc.FillRect({0, 0, 1, 1}, color);
  if (target.BitCount() <= 8) v.Index = ReadIndex(probe->Bits(), 0, target.BitCount());
  else std::memcpy(v.Bytes, probe->Bits(), size_t(target.BitCount() / 8));
  return v;
}

void PutPixel(DibSection& s, uint8_t* row, int32_t x, const PixelValue& v) {
  const int bits = s.BitCount();
  if (bits <= 8) WriteIndex(row, x, bits, v.Index);
  else std::memcpy(row + x * (bits / 8), v.Bytes, size_t(bits / 8));
}

}  // namespace

bool FillRgn(Dc& dc, const Region& region, COLORREF color) {
  if (!dc.Section()) return false;
  for (const Rect& r : region.Rects()) dc.FillRect(r, color);
  return true;
}

bool FillRgn(Dc& dc, const Region& region, const PatternBrush& brush) {
  DibSection* s = dc.Section();
  if (!s) return false;
  const PixelValue set = ValueOf(*s, dc.BkColor());
  const PixelValue clear = ValueOf(*s, dc.TextColor());
  for (Rect r : region.Rects()) {
    if (!Clip(*s, r)) continue;
    for (int32_t y = r.Top; y < r.Bottom; ++y) {
      uint8_t* row = s->Bits() + int64_t(y) * s->Stride();
      const uint8_t bits = brush.Rows[y & 7];
      // Clipping leaves x and y non-negative, so & 7 is mod 8: x = 10 tests bit 7 - 2 = 5.
      for (int32_t x = r.Left; x < r.Right; ++x)
        PutPixel(*s, row, x, (bits >> (7 - (x & 7))) & 1 ? set : clear);
    }
  }
  return true;
}

bool InvertRect(Dc& dc, const Rect& rect) {
  DibSection* s = dc.Section();
  if (!s) return false;
  Rect r = rect;
  if (!Clip(*s, r)) return true;
  const int bits = s->BitCount();
  for (int32_t y = r.Top; y < r.Bottom; ++y) {
    uint8_t* row = s->Bits() + int64_t(y) * s->Stride();
    if (bits >= 8) {
      const int bpp = bits / 8;
      uint8_t* p = row + int64_t(r.Left) * bpp;
      const int64_t n = int64_t(r.Right - r.Left) * bpp;
      for (int64_t i = 0; i < n; ++i) p[i] = uint8_t(~p[i]);
    } else {
      // Pixels share bytes here, so each is flipped alone: at 4 bits the mask is 15 and index 3
      // becomes 12.
      const uint32_t all = (1u << bits) - 1;
      for (int32_t x = r.Left; x < r.Right; ++x) WriteIndex(row, x, bits, ReadIndex(row, x, bits) ^ all);
    }
  }
  return true;
}

}  // namespace platform
