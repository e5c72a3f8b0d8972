/*
 * Fills, copies and reads pixels of memory bitmaps and lends their rows to QPainter. Drawing clips
 * first, so an area outside the bitmap counts as success and only a missing section gives false.
 * At 16 bits and up a pixel holds its colour, below that an index into the colour table, picked by
 * NearestColorIndex. BitBlt copies pixels raw when formats and tables agree and otherwise maps
 * them through colours.
 */
#include "platform/dc.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "platform/pixel_access.h"

namespace platform {

// Smallest squared RGB distance wins and a tie keeps the lower index. With a table of black and
// white, grey 128 is 49152 from black and 48387 from white, so it gives 1. An empty table gives 0.
int NearestColorIndex(const RgbQuad* table, int count, int r, int g, int b) {
  int best = 0;
  int64_t bestDist = INT64_MAX;
  for (int i = 0; i < count; ++i) {
    const int dr = table[i].Red - r, dg = table[i].Green - g, db = table[i].Blue - b;
    const int64_t d = int64_t(dr) * dr + int64_t(dg) * dg + int64_t(db) * db;
    if (d < bestDist) {
      bestDist = d;
      best = i;
      if (d == 0) break;
    }
  }
  return best;
}

// Only the pointer is swapped: the caller keeps ownership, and the section must outlive its
// selection here.
DibSection* Dc::Select(DibSection* section) {
  DibSection* old = section_;
  section_ = section;
  return old;
}

COLORREF Dc::SetTextColor(COLORREF c) {
  const COLORREF old = textColor_;
  textColor_ = c;
  return old;
}

FontHandle Dc::SelectFont(FontHandle font) {
  const FontHandle old = font_;
  font_ = font;
  return old;
}

COLORREF Dc::SetBkColor(COLORREF c) {
  const COLORREF old = bkColor_;
  bkColor_ = c;
  return old;
}

namespace {

// Trims r in place; false means no pixel is left, which also covers a rectangle whose edges are
// reversed.
bool ClipToSection(const DibSection& s, Rect& r) {
  r.Left = std::max(r.Left, 0);
  r.Top = std::max(r.Top, 0);
  r.Right = std::min(r.Right, s.Width());
  r.Bottom = std::min(r.Bottom, s.Height());
  return r.Left < r.Right && r.Top < r.Bottom;
}

// Writes one colour into pixel x of a row, in the section's own format.
void WritePixelColor(const DibSection& s, uint8_t* row, int32_t x, COLORREF c) {
  const int r = RedOf(c), g = GreenOf(c), b = BlueOf(c);
  switch (s.BitCount()) {
    case 32:
      row[x * 4] = uint8_t(b);
      row[x * 4 + 1] = uint8_t(g);
      row[x * 4 + 2] = uint8_t(r);
      row[x * 4 + 3] = 0;
      break;
    case 24:
      row[x * 3] = uint8_t(b);
      row[x * 3 + 1] = uint8_t(g);
      row[x * 3 + 2] = uint8_t(r);
      break;
    case 16: {
      const uint16_t v = PackRgb555(r, g, b);
      std::memcpy(row + x * 2, &v, 2);
      break;
    }
    default:
      // Searches the table again for each pixel written, so FillRect looks its index up once
      // instead.
      WriteIndex(row, x, s.BitCount(),
                 uint32_t(NearestColorIndex(s.ColorTable(), s.ColorCount(), r, g, b)));
      break;
  }
}

}  // namespace

COLORREF ReadPixelColor(const DibSection& s, int32_t x, int32_t y) {
  const uint8_t* row = s.Bits() + int64_t(y) * s.Stride();
  switch (s.BitCount()) {
    case 32:
    case 24: {
      const int bpp = s.BitCount() / 8;
      return Rgb(row[x * bpp + 2], row[x * bpp + 1], row[x * bpp]);
    }
    case 16: {
      uint16_t v;
      std::memcpy(&v, row + x * 2, 2);
      int r, g, b;
      UnpackRgb555(v, r, g, b);
      return Rgb(r, g, b);
    }
    default: {
      const RgbQuad q = s.ColorTable()[ReadIndex(row, x, s.BitCount())];
      return Rgb(q.Red, q.Green, q.Blue);
    }
  }
}

bool Dc::FillRect(const Rect& rect, COLORREF color) {
  if (!section_) return false;
  Rect r = rect;
  if (!ClipToSection(*section_, r)) return true;
  DibSection& s = *section_;
  const int bits = s.BitCount();
  const int32_t w = r.Right - r.Left;
  // Points at the start of the row, not at r.Left, so the x offsets below count from the bitmap's
  // left edge.
  uint8_t* first = s.Bits() + int64_t(r.Top) * s.Stride();
  if (bits >= 16) {
    // Build one row of the fill, then copy it down.
    WritePixelColor(s, first, r.Left, color);
    const int bpp = bits / 8;
    for (int32_t x = 1; x < w; ++x)
      std::memcpy(first + (r.Left + x) * bpp, first + r.Left * bpp, size_t(bpp));
  } else {
    const uint32_t index = uint32_t(NearestColorIndex(
        s.ColorTable(), s.ColorCount(), RedOf(color), GreenOf(color), BlueOf(color)));
    for (int32_t x = r.Left; x < r.Right; ++x) WriteIndex(first, x, bits, index);
  }
  for (int32_t y = r.Top + 1; y < r.Bottom; ++y) {
    uint8_t* row = s.Bits() + int64_t(y) * s.Stride();
    // Below 8 bits several pixels share a byte: a 4-bit fill from x = 1 starts in the middle of
    // one, and a byte copy would overwrite pixel 0.
    if (bits >= 8) {
      const int bpp = bits / 8;
      std::memcpy(row + r.Left * bpp, first + r.Left * bpp, size_t(w) * bpp);
    } else {
      for (int32_t x = r.Left; x < r.Right; ++x)
        WriteIndex(row, x, bits, ReadIndex(first, x, bits));
    }
  }
  return true;
}

bool Dc::BitBlt(Dc& dst, int32_t x, int32_t y, int32_t w, int32_t h, const Dc& src,
                int32_t sx, int32_t sy) {
  if (!dst.section_ || !src.section_) return false;
  if (w <= 0 || h <= 0) return true;
  DibSection& d = *dst.section_;
  const DibSection& s = *src.section_;
  // Clip against both bitmaps, moving source and destination together.
  if (x < 0) { sx -= x; w += x; x = 0; }
  if (y < 0) { sy -= y; h += y; y = 0; }
  // With x = 10, w = 20 and sx = -3 the copy becomes x = 13, w = 17, sx = 0. Raising x here cannot
  // undo the clipping above.
  if (sx < 0) { x -= sx; w += sx; sx = 0; }
  if (sy < 0) { y -= sy; h += sy; sy = 0; }
  w = std::min({w, d.Width() - x, s.Width() - sx});
  h = std::min({h, d.Height() - y, s.Height() - sy});
  if (w <= 0 || h <= 0) return true;

  // Overlapping copies within one section go through a copy of the source rows.
  std::vector<uint8_t> scratch;
  const uint8_t* srcBits = s.Bits();
  const int32_t srcStride = s.Stride();
  // Without the copy, a downward move would overwrite source rows before they are read. The base
  // pointer is set back by sy rows so that the loops can index either source alike.
  if (&d == &s) {
    scratch.assign(s.Bits() + int64_t(sy) * srcStride, s.Bits() + int64_t(sy + h) * srcStride);
    srcBits = scratch.data() - int64_t(sy) * srcStride;
  }

  const int sbits = s.BitCount(), dbits = d.BitCount();
  // All 256 entries must match, even those beyond ColorCount. A raw copy keeps indices exact,
  // where mapping would send duplicate colours to the lowest matching index.
  const bool samePalette =
      sbits == dbits && (sbits > 8 || std::memcmp(s.ColorTable(), d.ColorTable(),
                                                  sizeof(RgbQuad) * 256) == 0);
  if (samePalette) {
    for (int32_t row = 0; row < h; ++row) {
      const uint8_t* sr = srcBits + int64_t(sy + row) * srcStride;
      uint8_t* dr = d.Bits() + int64_t(y + row) * d.Stride();
      if (sbits >= 8) {
        const int bpp = sbits / 8;
        std::memcpy(dr + x * bpp, sr + sx * bpp, size_t(w) * bpp);
      } else {
        for (int32_t i = 0; i < w; ++i) WriteIndex(dr, x + i, dbits, ReadIndex(sr, sx + i, sbits));
      }
    }
    return true;
  }

  // Between formats or palettes: map through colours. Palette sources get a lookup.
  int indexMap[256];
  // An entry holds a destination index when the destination has a palette, else a COLORREF; the
  // pixel loop must read it by the same dbits test.
  if (sbits <= 8) {
    for (int i = 0; i < 256; ++i) {
      const RgbQuad q = s.ColorTable()[i];
      indexMap[i] = dbits <= 8 ? NearestColorIndex(d.ColorTable(), d.ColorCount(), q.Red, q.Green, q.Blue)
                               : Rgb(q.Red, q.Green, q.Blue);
    }
  }
  for (int32_t row = 0; row < h; ++row) {
    const uint8_t* sr = srcBits + int64_t(sy + row) * srcStride;
    uint8_t* dr = d.Bits() + int64_t(y + row) * d.Stride();
    for (int32_t i = 0; i < w; ++i) {
      if (sbits <= 8) {
        const int v = indexMap[ReadIndex(sr, sx + i, sbits)];
        if (dbits <= 8) WriteIndex(dr, x + i, dbits, uint32_t(v));
        else WritePixelColor(d, dr, x + i, v);
        continue;
      }
      COLORREF c;
      if (sbits == 16) {
        uint16_t v;
        std::memcpy(&v, sr + (sx + i) * 2, 2);
        int r, g, b;
        UnpackRgb555(v, r, g, b);
        c = Rgb(r, g, b);
      } else {
        const int bpp = sbits / 8;
        const uint8_t* p = sr + (sx + i) * bpp;
        c = Rgb(p[2], p[1], p[0]);
      }
      // With a palette destination this costs a table search per pixel, up to w * h * ColorCount
      // distances. A 32-bit source loses its alpha here.
      WritePixelColor(d, dr, x + i, c);
    }
  }
  return true;
}

QImage Dc::PaintView() const { return section_ ? PaintView(0, section_->Height()) : QImage(); }

// The image wraps the section's own memory without copying: painting on it changes the section,
// and it must not be used after the section is gone.
QImage Dc::PaintView(int32_t firstRow, int32_t endRow) const {
  if (!section_) return QImage();
  DibSection& s = *section_;
  if (firstRow < 0 || endRow > s.Height() || firstRow > endRow) return QImage();
  QImage::Format f;
  switch (s.BitCount()) {
    // The indices themselves serve as grey levels; the colour table is not consulted.
    case 8: f = QImage::Format_Grayscale8; break;
    case 16: f = QImage::Format_RGB555; break;
    case 24: f = QImage::Format_BGR888; break;
    // Alpha counts in this format, so pixels written by FillRect, with alpha 0, read as
    // transparent.
    case 32: f = QImage::Format_ARGB32; break;
    default: return QImage();
  }
  return QImage(s.Bits() + int64_t(firstRow) * s.Stride(), s.Width(), endRow - firstRow, s.Stride(), f);
}

}  // namespace platform
