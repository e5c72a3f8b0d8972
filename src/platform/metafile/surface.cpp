#include "platform/metafile/surface.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include <QPainter>

#include "platform/blit_support.h"
#include "platform/metafile/picture_limits.h"
#include "platform/pixel_access.h"

namespace platform::metafile {

namespace {

QPainter::CompositionMode ModeOf(int32_t rop2) {
  switch (rop2) {
    case 1: return QPainter::RasterOp_ClearDestination;
    case 2: return QPainter::RasterOp_NotSourceAndNotDestination;
    case 3: return QPainter::RasterOp_NotSourceAndDestination;
    case 4: return QPainter::RasterOp_NotSource;
    case 5: return QPainter::RasterOp_SourceAndNotDestination;
    case 6: return QPainter::RasterOp_NotDestination;
    case 7: return QPainter::RasterOp_SourceXorDestination;
    case 8: return QPainter::RasterOp_NotSourceOrNotDestination;
    case 9: return QPainter::RasterOp_SourceAndDestination;
    case 10: return QPainter::RasterOp_NotSourceXorDestination;
    case 12: return QPainter::RasterOp_NotSourceOrDestination;
    case 14: return QPainter::RasterOp_SourceOrNotDestination;
    case 15: return QPainter::RasterOp_SourceOrDestination;
    case 16: return QPainter::RasterOp_SetDestination;
    default: return QPainter::CompositionMode_SourceOver;
  }
}

// The same shape in the coverage mask: opaque wherever the brush puts colour.
QBrush CoverageBrush(const QBrush& brush) {
  if (brush.style() != Qt::TexturePattern) return brush.style() == Qt::NoBrush ? brush : QBrush(Qt::black);
  QImage tile = brush.textureImage().convertToFormat(QImage::Format_ARGB32);
  for (int y = 0; y < tile.height(); ++y) {
    uint32_t* p = reinterpret_cast<uint32_t*>(tile.scanLine(y));
    for (int x = 0; x < tile.width(); ++x) p[x] = (p[x] >> 24) ? 0xFF000000u : 0;
  }
  return QBrush(tile);
}

// A three-operand raster operation on 24-bit colours: bit i of the code is the result
// for pattern bit (i & 4), source bit (i & 2) and destination bit (i & 1).
inline uint32_t Rop3(uint32_t code, uint32_t p, uint32_t s, uint32_t d) {
  switch (code) {
    case 0xCC: return s;
    case 0x66: return s ^ d;
    case 0x88: return s & d;
    case 0xEE: return s | d;
    case 0xF0: return p;
    case 0x55: return ~d & 0xFFFFFF;
    case 0x00: return 0;
    case 0xFF: return 0xFFFFFF;
    case 0x5A: return p ^ d;
    case 0x33: return ~s & 0xFFFFFF;
    default: break;
  }
  uint32_t r = 0;
  for (uint32_t i = 0; i < 8; ++i)
    if ((code >> i) & 1) r |= ((i & 4) ? p : ~p) & ((i & 2) ? s : ~s) & ((i & 1) ? d : ~d);
  return r & 0xFFFFFF;
}

bool UsesSource(uint32_t code) { return ((code >> 2) ^ code) & 0x33; }

}  // namespace

uint32_t PatternSource::At(int32_t x, int32_t y) const {
  if (Tile.isNull()) return Rgb;
  const int tx = x % Tile.width(), ty = y % Tile.height();
  return reinterpret_cast<const uint32_t*>(Tile.constScanLine(ty < 0 ? ty + Tile.height() : ty))[tx < 0 ? tx + Tile.width() : tx] &
         0xFFFFFF;
}

Surface::Surface(Dc* dc) : dc_(dc), workLeft_(kMostDrawnPixels) {
  DibSection* s = dc ? dc->Section() : nullptr;
  if (!s) {
    dc_ = nullptr;
    return;
  }
  width_ = s->Width();
  height_ = s->Height();
  if (s->BitCount() == 32) {
    pixels_ = QImage(s->Bits(), width_, height_, s->Stride(), QImage::Format_RGB32);
    inPlace_ = true;
  } else {
    pixels_ = QImage(width_, height_, QImage::Format_RGB32);
    for (int32_t y = 0; y < height_ && !pixels_.isNull(); ++y) {
      uint32_t* d = reinterpret_cast<uint32_t*>(pixels_.scanLine(y));
      if (s->BitCount() == 24) {
        const uint8_t* in = s->Bits() + int64_t(y) * s->Stride();
        for (int32_t x = 0; x < width_; ++x, in += 3)
          d[x] = 0xFF000000u | (uint32_t(in[2]) << 16) | (uint32_t(in[1]) << 8) | in[0];
        continue;
      }
      for (int32_t x = 0; x < width_; ++x) {
        const COLORREF c = ReadPixelColor(*s, x, y);
        d[x] = 0xFF000000u | (uint32_t(RedOf(c)) << 16) | (uint32_t(GreenOf(c)) << 8) | BlueOf(c);
      }
    }
  }
  coverage_ = QImage(width_, height_, QImage::Format_Alpha8);
  if (pixels_.isNull() || coverage_.isNull()) {
    dc_ = nullptr;  // no memory for the drawing: nothing is drawn
    width_ = height_ = 0;
    return;
  }
  coverage_.fill(0);
}

Surface::~Surface() = default;

void Surface::Note(const QRectF& r) {
  if (r.isValid()) bounds_ = bounds_.isNull() ? r : bounds_.united(r);
}

bool Surface::Afford(const QRectF& box, double most) {
  if (Spent()) return false;
  const QRectF on = box.normalized() & QRectF(0, 0, width_, height_);
  const double area = on.isEmpty() ? 0.0 : std::ceil(on.width()) * std::ceil(on.height());
  // Every call costs a pixel at least: its setting up is work too.
  workLeft_ -= int64_t(std::fmin(area, most)) + 1;
  return !Spent();
}

void Surface::SetClip(const Region* clip) {
  hasClip_ = clip != nullptr;
  clipRects_.clear();
  clip_ = QRegion();
  if (!clip) return;
  for (const Rect& r : clip->Rects()) {
    const QRect q(r.Left, r.Top, r.Right - r.Left, r.Bottom - r.Top);
    clipRects_.push_back(q);
  }
  clip_.setRects(clipRects_.data(), int(clipRects_.size()));
}

void Surface::Fill(const QPainterPath& path, const QBrush& brush, int32_t rop2) {
  if (brush.style() == Qt::NoBrush || rop2 == Rop2::Nop || path.isEmpty()) return;
  if (Measuring()) {
    Note(path.boundingRect());
    return;
  }
  if (!Afford(path.controlPointRect())) return;
  {
    QPainter p(&pixels_);
    if (hasClip_) p.setClipRegion(clip_);
    p.setCompositionMode(ModeOf(rop2));
    p.fillPath(path, brush);
  }
  QPainter m(&coverage_);
  if (hasClip_) m.setClipRegion(clip_);
  m.fillPath(path, CoverageBrush(brush));
}

void Surface::Stroke(const QPainterPath& path, const QPen& pen, int32_t rop2) {
  if (pen.style() == Qt::NoPen || rop2 == Rop2::Nop || path.isEmpty()) return;
  const double w = std::max(1.0, pen.widthF());
  if (Measuring()) {
    Note(path.boundingRect().adjusted(-w / 2, -w / 2, w / 2 + 1, w / 2 + 1));
    return;
  }
  // A line paints about its length times its width, far less than its box when it
  // runs across it.
  if (!Afford(path.controlPointRect().adjusted(-w / 2, -w / 2, w / 2 + 1, w / 2 + 1), (path.length() + w) * (w + 1)))
    return;
  {
    QPainter p(&pixels_);
    if (hasClip_) p.setClipRegion(clip_);
    p.setCompositionMode(ModeOf(rop2));
    p.strokePath(path, pen);
  }
  QPainter m(&coverage_);
  if (hasClip_) m.setClipRegion(clip_);
  QPen mask = pen;
  mask.setBrush(CoverageBrush(pen.brush()));
  m.strokePath(path, mask);
}

template <class PixelOp>
void Surface::ForEachTarget(int32_t x, int32_t y, int32_t w, int32_t h, const QImage* src, int32_t sx, int32_t sy,
                            int32_t sw, int32_t sh, PixelOp op) {
  if (w == 0 || h == 0 || (src && (sw == 0 || sh == 0))) return;
  const int64_t dx0 = w > 0 ? int64_t(x) : int64_t(x) + w, dw = std::llabs(int64_t(w));
  const int64_t dy0 = h > 0 ? int64_t(y) : int64_t(y) + h, dh = std::llabs(int64_t(h));
  if (Measuring()) {
    Note(QRectF(double(dx0), double(dy0), double(dw), double(dh)));
    return;
  }
  const int64_t left = std::max<int64_t>(dx0, 0), right = std::min<int64_t>(dx0 + dw, width_);
  const int64_t top = std::max<int64_t>(dy0, 0), bottom = std::min<int64_t>(dy0 + dh, height_);
  if (left >= right || top >= bottom) return;
  const QRect area(int(left), int(top), int(right - left), int(bottom - top));
  if (!Afford(QRectF(area))) return;

  // Source column and row of every destination pixel, or -1 off the source.
  std::vector<int32_t> cols, rows;
  if (src) {
    const bool mirrorX = (w < 0) != (sw < 0), mirrorY = (h < 0) != (sh < 0);
    const int64_t sx0 = sw > 0 ? int64_t(sx) : int64_t(sx) + sw, asw = std::llabs(int64_t(sw));
    const int64_t sy0 = sh > 0 ? int64_t(sy) : int64_t(sy) + sh, ash = std::llabs(int64_t(sh));
    cols.resize(size_t(right - left));
    rows.resize(size_t(bottom - top));
    for (int64_t px = left; px < right; ++px) {
      int64_t i = px - dx0;
      if (mirrorX) i = dw - 1 - i;
      const int64_t s = sx0 + (2 * i + 1) * asw / (2 * dw);
      cols[size_t(px - left)] = s >= 0 && s < src->width() ? int32_t(s) : -1;
    }
    for (int64_t py = top; py < bottom; ++py) {
      int64_t j = py - dy0;
      if (mirrorY) j = dh - 1 - j;
      const int64_t s = sy0 + (2 * j + 1) * ash / (2 * dh);
      rows[size_t(py - top)] = s >= 0 && s < src->height() ? int32_t(s) : -1;
    }
  }
  const std::vector<QRect> whole{area};
  const std::vector<QRect>& parts = hasClip_ ? clipRects_ : whole;
  for (const QRect& part : parts) {
    const QRect r = part & area;
    for (int py = r.top(); py <= r.bottom(); ++py) {
      const uint32_t* srow = nullptr;
      if (src) {
        const int32_t sr = rows[size_t(py - top)];
        if (sr < 0) continue;
        srow = reinterpret_cast<const uint32_t*>(src->constScanLine(sr));
      }
      uint32_t* drow = reinterpret_cast<uint32_t*>(pixels_.scanLine(py));
      uint8_t* crow = coverage_.scanLine(py);
      for (int px = r.left(); px <= r.right(); ++px) {
        uint32_t s = 0;
        if (src) {
          const int32_t sc = cols[size_t(px - left)];
          if (sc < 0) continue;
          s = srow[sc];
        }
        if (op(px, py, s, drow[px])) crow[px] = 255;
      }
    }
  }
}

void Surface::Blit(int32_t x, int32_t y, int32_t w, int32_t h, const QImage* src, int32_t sx, int32_t sy, int32_t sw,
                   int32_t sh, uint32_t rop3, const PatternSource& pattern) {
  rop3 &= 0xFF;
  if (!UsesSource(rop3)) src = nullptr;
  else if (!src) return;
  if (rop3 == 0xAA) return;  // the destination as it is
  ForEachTarget(x, y, w, h, src, sx, sy, sw, sh, [&](int px, int py, uint32_t s, uint32_t& d) {
    const uint32_t p = pattern.None ? 0 : pattern.At(px, py);
    d = 0xFF000000u | Rop3(rop3, p, s & 0xFFFFFF, d & 0xFFFFFF);
    return true;
  });
}

void Surface::AlphaBlend(int32_t x, int32_t y, int32_t w, int32_t h, const QImage& src, int32_t sx, int32_t sy,
                         int32_t sw, int32_t sh, uint8_t constantAlpha, bool perPixel) {
  const uint32_t ca = constantAlpha;
  ForEachTarget(x, y, w, h, &src, sx, sy, sw, sh, [&](int, int, uint32_t s, uint32_t& d) {
    const uint32_t sa = perPixel ? (s >> 24) * ca / 255 : ca;
    if (sa == 0 && (!perPixel || (s & 0xFFFFFF) == 0)) return false;
    uint32_t out = 0xFF000000u;
    for (int shift = 0; shift < 24; shift += 8) {
      const uint32_t sc = (s >> shift) & 0xFF, dc = (d >> shift) & 0xFF;
      const uint32_t v = perPixel ? sc * ca / 255 + dc * (255 - sa) / 255 : (sc * ca + dc * (255 - ca)) / 255;
      out |= std::min<uint32_t>(v, 255) << shift;
    }
    d = out;
    return true;
  });
}

void Surface::Finish() {
  if (Measuring()) return;
  DibSection& s = *dc_->Section();
  if (inPlace_) {
    for (int32_t y = 0; y < height_; ++y) {
      const uint8_t* c = coverage_.constScanLine(y);
      uint8_t* row = s.Bits() + int64_t(y) * s.Stride();
      for (int32_t x = 0; x < width_; ++x)
        if (c[x]) row[4 * x + 3] = 0;
    }
    return;
  }
  const int bits = s.BitCount();
  blit::NearestIndex nearest(s);
  for (int32_t y = 0; y < height_; ++y) {
    const uint8_t* c = coverage_.constScanLine(y);
    const uint32_t* p = reinterpret_cast<const uint32_t*>(pixels_.constScanLine(y));
    uint8_t* row = s.Bits() + int64_t(y) * s.Stride();
    for (int32_t x = 0; x < width_; ++x) {
      if (!c[x]) continue;
      const int r = (p[x] >> 16) & 0xFF, g = (p[x] >> 8) & 0xFF, b = p[x] & 0xFF;
      if (bits == 24) {
        row[3 * x] = uint8_t(b);
        row[3 * x + 1] = uint8_t(g);
        row[3 * x + 2] = uint8_t(r);
      } else if (bits == 16) {
        const uint16_t v = PackRgb555(r, g, b);
        std::memcpy(row + 2 * x, &v, 2);
      } else {
        WriteIndex(row, x, bits, nearest.Find(r, g, b));
      }
    }
  }
}

}  // namespace platform::metafile
