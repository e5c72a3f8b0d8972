/*
 * Draws fills, lines, bitmap blocks, gradients and flood fills into a 32-bit image of a device
 * context's bitmap, and marks the pixels they touch in an eight-bit coverage mask. A 32-bit
 * section is drawn on directly; other depths are worked on as a copy, which Finish writes back
 * where the mask is set, so Finish has to follow the last drawing call. In measuring mode the
 * drawing calls other than the flood fill just add their unclipped boxes to the shared bounds.
 * Otherwise they estimate their cost and charge it to a common work budget, and the clip set
 * beforehand limits what they change.
 */
#include "platform/metafile/surface.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <new>

#include <QPainter>

#include "platform/blit_support.h"
#include "platform/metafile/picture_limits.h"
#include "platform/pixel_access.h"

namespace platform::metafile {

namespace {

// Callers return before this on Rop2::Nop. Code 13 and any value outside the list paint the source
// normally.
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
  // A texture keeps its holes in the mask: a texel with alpha 0 stays clear, and one with alpha 1
  // already counts as fully covered.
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
  // Shortcuts for frequent codes; each gives what the general loop below would give, without its
  // eight steps.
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
  // Every set bit of the code adds the colour bits at which the three operands have that
  // combination. For 0xB8 bits 3, 4, 5 and 7 are set, which works out as the destination where the
  // source bit is 1 and the pattern where it is 0. The complements also set the top byte, hence
  // the mask at the end.
  uint32_t r = 0;
  for (uint32_t i = 0; i < 8; ++i)
    if ((code >> i) & 1) r |= ((i & 4) ? p : ~p) & ((i & 2) ? s : ~s) & ((i & 1) ? d : ~d);
  return r & 0xFFFFFF;
}

// Compares the results for source bit 1 with those for source bit 0, all else equal; the shift by
// two lines the pairs up. 0xCC gives 0x33, so the source matters; 0xF0 gives 0, so it does not.
bool UsesSource(uint32_t code) { return ((code >> 2) ^ code) & 0x33; }

}  // namespace

uint32_t PatternSource::At(int32_t x, int32_t y) const {
  if (Tile.isNull()) return Rgb;
  // The remainder keeps the sign of the difference, so a negative one is moved up by a tile: with
  // origin 3, x 1 and width 8 it is -2, which reads column 6. The subtraction is done in 64 bits
  // so that extreme coordinates cannot overflow.
  const int tx = int((int64_t(x) - OriginX) % Tile.width()), ty = int((int64_t(y) - OriginY) % Tile.height());
  return reinterpret_cast<const uint32_t*>(Tile.constScanLine(ty < 0 ? ty + Tile.height() : ty))[tx < 0 ? tx + Tile.width() : tx] &
         0xFFFFFF;
}

namespace {

// The parts of a path whose horizontal extents do not overlap: filled one by one they
// give the same pixels as the whole, and a line of glyphs or a row of shapes then keeps
// the rasteriser's edge lists short. Subpaths are kept whole, so holes stay with their
// outlines.
std::vector<QPainterPath> HorizontalParts(const QPainterPath& path) {
  struct Sub {
    int First, End;
    double Left, Right;
  };
  std::vector<Sub> subs;
  for (int i = 0; i < path.elementCount(); ++i) {
    const QPainterPath::Element e = path.elementAt(i);
    // A path that does not begin with a move still opens a subpath here, so back() below has an
    // entry to return.
    if (e.isMoveTo() || subs.empty()) subs.push_back({i, i, e.x, e.x});
    Sub& s = subs.back();
    s.End = i + 1;
    // Control points are included too. A Bezier curve stays within the hull of its points, so the
    // extent may be too wide but never too narrow, and parts judged separate really are.
    s.Left = std::fmin(s.Left, e.x);
    s.Right = std::fmax(s.Right, e.x);
  }
  if (subs.size() < 2) return {path};
  // Sorting by left edge lets one running right edge decide where a part ends. Extents 0-4, 3-6
  // and 8-9 give two parts, the first holding two subpaths. Touching extents stay together because
  // the test is strict.
  std::sort(subs.begin(), subs.end(), [](const Sub& a, const Sub& b) { return a.Left < b.Left; });
  std::vector<QPainterPath> parts;
  QPainterPath part;
  part.setFillRule(path.fillRule());
  double right = -HUGE_VAL;
  for (const Sub& s : subs) {
    if (!part.isEmpty() && s.Left > right) {
      parts.push_back(part);
      part = QPainterPath();
      part.setFillRule(path.fillRule());
    }
    for (int i = s.First; i < s.End; ++i) {
      const QPainterPath::Element e = path.elementAt(i);
      if (i == s.First) {
        part.moveTo(e.x, e.y);
      } else if (e.isCurveTo() && i + 2 < s.End) {
        // A curve is stored as three elements in a row: this first control point, the second one
        // and the end point. The index then skips the two already used.
        const QPainterPath::Element c2 = path.elementAt(i + 1), end = path.elementAt(i + 2);
        part.cubicTo(e.x, e.y, c2.x, c2.y, end.x, end.y);
        i += 2;
      } else {
        part.lineTo(e.x, e.y);
      }
    }
    right = std::fmax(right, s.Right);
  }
  if (!part.isEmpty()) parts.push_back(part);
  return parts;
}

}  // namespace

// Estimates the cost of filling a path without rasterising it. The row buffer is a member so that
// its memory is reused between calls, and its extra last entry takes the decrement of an edge that
// reaches the bottom row.
double Surface::RasterWork(const QPainterPath& path, double edgesPerEdge) {
  // Each edge crosses the rows of its vertical extent (a closing edge too); the
  // rasteriser keeps every row's crossing edges sorted at a cost that grows with the
  // square of their number.
  rowEdges_.assign(size_t(height_) + 1, 0);
  auto edge = [&](double y0, double y1) {
    const double lo = std::fmax(0.0, std::floor(std::fmin(y0, y1))), hi = std::fmin(height_ - 1.0, std::floor(std::fmax(y0, y1)));
    if (!(lo <= hi)) return;
    // Marks just where the edge enters and leaves; the running sum below recovers the count per
    // row. An edge from y 2.5 to 5.1 adds 1 at row 2 and takes it off at row 6, so rows 2 to 5
    // count it.
    rowEdges_[size_t(lo)] += 1;
    rowEdges_[size_t(hi) + 1] -= 1;
  };
  QPointF start, last;
  for (int i = 0; i < path.elementCount(); ++i) {
    const QPainterPath::Element e = path.elementAt(i);
    if (e.isMoveTo()) {
      // A new subpath closes the previous one with an edge back to its start, as filling does,
      // even if the path has no such line.
      if (i > 0) edge(last.y(), start.y());
      start = last = QPointF(e.x, e.y);
      continue;
    }
    edge(last.y(), e.y);
    last = QPointF(e.x, e.y);
  }
  if (path.elementCount() > 0) edge(last.y(), start.y());
  double crossings = 0, sorting = 0, active = 0;
  for (int32_t y = 0; y < height_; ++y) {
    active += rowEdges_[size_t(y)];
    // Scaling comes before squaring: 4 active edges that count double are 8, and add 64 to the
    // sorting sum rather than 16.
    const double a = active * edgesPerEdge;
    crossings += a;
    sorting += a * a;
  }
  return kEdgeRowWork * crossings + kActiveEdgeWork * sorting;
}


Surface::Surface(Dc* dc, int64_t work) : dc_(dc), workLeft_(double(work)) {
  DibSection* s = dc ? dc->Section() : nullptr;
  if (!s) {
    dc_ = nullptr;
    return;
  }
  width_ = s->Width();
  height_ = s->Height();
  if (s->BitCount() == 32) {
    // The image borrows the section's memory, so drawing changes the bitmap at once and the
    // section must outlive this surface.
    pixels_ = QImage(s->Bits(), width_, height_, s->Stride(), QImage::Format_RGB32);
    inPlace_ = true;
  } else {
    pixels_ = QImage(width_, height_, QImage::Format_RGB32);
    // A failed allocation leaves a null image; the loop is then skipped and the check after the
    // mask is made handles both images.
    for (int32_t y = 0; y < height_ && !pixels_.isNull(); ++y) {
      uint32_t* d = reinterpret_cast<uint32_t*>(pixels_.scanLine(y));
      if (s->BitCount() == 24) {
        const uint8_t* in = s->Bits() + int64_t(y) * s->Stride();
        // The bytes of a 24-bit pixel are stored blue, green, red. Reading them directly spares
        // the call per pixel that the other depths need.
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

// Destruction does not write anything back: drawing on a copied section is lost unless Finish was
// called first.
Surface::~Surface() = default;

void Surface::Note(const QRectF& r) {
  // Boxes without width or height are ignored, and the first valid one replaces the null bounds.
  if (r.isValid()) bounds_ = bounds_.isNull() ? r : bounds_.united(r);
}

bool Surface::Charge(double units) {
  if (Spent()) return false;
  // A negative or NaN estimate counts as zero, so a charge never gives work back. The cost is
  // deducted even when it uses up the budget and the call is refused; callers must draw nothing on
  // false.
  workLeft_ -= std::fmax(0.0, units);
  return !Spent();
}

double Surface::AreaOnSurface(const QRectF& box) const {
  const QRectF on = box.normalized() & QRectF(0, 0, width_, height_);
  // What lies off the surface costs nothing, and fractions round up: a visible 10.2 by 3 box
  // counts as 33 pixels.
  return on.isEmpty() ? 0.0 : std::ceil(on.width()) * std::ceil(on.height());
}

void Surface::SetClip(const Region* clip) {
  // A null region means no clipping, whereas a region without rectangles leaves hasClip_ set with
  // an empty list and so blocks all drawing.
  hasClip_ = clip != nullptr;
  clipRects_.clear();
  clip_ = QRegion();
  if (!clip) return;
  for (const Rect& r : clip->Rects()) {
    // The region's right and bottom are exclusive, QRect's are inclusive. Passing the width
    // converts them: left 2 and right 5 give width 3 and right() 4. The list keeps the region's
    // order, on which the halving search in InClipRects depends.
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
  const std::vector<QPainterPath> parts = HorizontalParts(path);
  double work = kCallWork;
  // Sorting cost grows with the square of the edges in a row, so parts are priced separately, as
  // they are drawn: two shapes with 4 edges each in a row weigh 16 + 16, not 64.
  for (const QPainterPath& part : parts) work += kCallWork + AreaOnSurface(part.controlPointRect()) + RasterWork(part, 1);
  if (!Charge(work)) return;
  const QBrush coverage = CoverageBrush(brush);
  // Both painters get the same parts and clip so that the mask matches the picture. The mask keeps
  // the normal mode whatever rop2 is, so a pixel whose colour happens not to change is still
  // covered.
  QPainter p(&pixels_), m(&coverage_);
  if (hasClip_) {
    p.setClipRegion(clip_);
    m.setClipRegion(clip_);
  }
  p.setCompositionMode(ModeOf(rop2));
  for (const QPainterPath& part : parts) {
    p.fillPath(part, brush);
    m.fillPath(part, coverage);
  }
}

void Surface::Stroke(const QPainterPath& path, const QPen& pen, int32_t rop2) {
  if (pen.style() == Qt::NoPen || rop2 == Rop2::Nop || path.isEmpty()) return;
  // Pens thinner than a pixel, including width 0, are measured and priced as one pixel wide.
  const double w = std::max(1.0, pen.widthF());
  if (Measuring()) {
    // Half the width is added on every side, which also gives a horizontal or vertical line a box
    // that Note accepts.
    Note(path.boundingRect().adjusted(-w / 2, -w / 2, w / 2 + 1, w / 2 + 1));
    return;
  }
  // A line paints about its length times its width, far less than its box when it
  // runs across it; a wide one is filled as an outline.
  const double area = AreaOnSurface(path.controlPointRect().adjusted(-w / 2, -w / 2, w / 2 + 1, w / 2 + 1));
  // A one-pixel diagonal over 300 by 400 has length 500 and is priced at 501 * 2 = 1002 pixels,
  // against some 121,000 in its box. The box still caps long paths that wind within a small area.
  const double painted = std::fmin(area, (path.length() + w) * (w + 1));
  const bool thin = pen.widthF() < 1.5;
  // A wide line's outline has two edges for each of its own.
  const double work = thin ? kThinLinePixelWork * painted : kWideLinePixelWork * painted + RasterWork(path, 2);
  if (!Charge(kCallWork + work)) return;
  // Lines under 1.5 pixels bypass QPainter and are stepped pixel by pixel. A solid pen passes an
  // empty dash list; otherwise the dash lengths are taken as pixels.
  if (thin) {
    ThinStroke(path, pen.color().rgb() & 0xFFFFFF, rop2, pen.style() == Qt::SolidLine ? QList<qreal>() : pen.dashPattern());
    return;
  }
  {
    QPainter p(&pixels_);
    if (hasClip_) p.setClipRegion(clip_);
    p.setCompositionMode(ModeOf(rop2));
    p.strokePath(path, pen);
  }
  QPainter m(&coverage_);
  if (hasClip_) m.setClipRegion(clip_);
  // The mask pen keeps width, dashes, caps and joins, so it covers the same outline; just its
  // brush is exchanged for the opaque one.
  QPen mask = pen;
  mask.setBrush(CoverageBrush(pen.brush()));
  m.strokePath(path, mask);
}

namespace {

// A binary raster operation on 24-bit colours: bit ((pen << 1) | destination) of
// code - 1 is the result for those bits.
inline uint32_t Rop2Of(int32_t code, uint32_t p, uint32_t d) {
  // Subtracting one turns the code into a four-bit truth table. Code 7 gives 6, bits 1 and 2,
  // which select the places where pen and destination differ: an exclusive or.
  const uint32_t r = uint32_t(code - 1);
  uint32_t out = 0;
  if (r & 1) out |= ~p & ~d;
  if (r & 2) out |= ~p & d;
  if (r & 4) out |= p & ~d;
  if (r & 8) out |= p & d;
  return out & 0xFFFFFF;
}

// The part [t0, t1] of the segment a -> b inside the box (Liang-Barsky); false when none.
bool ClipSegment(QPointF a, QPointF b, const QRectF& box, double& t0, double& t1) {
  t0 = 0;
  t1 = 1;
  const double d[2] = {b.x() - a.x(), b.y() - a.y()};
  const double lo[2] = {box.left() - a.x(), box.top() - a.y()}, hi[2] = {box.right() - a.x(), box.bottom() - a.y()};
  for (int k = 0; k < 2; ++k) {
    // A segment parallel to this pair of sides has no crossing with them; it is either wholly
    // between them or wholly outside, and dividing by zero is avoided.
    if (d[k] == 0) {
      if (lo[k] > 0 || hi[k] < 0) return false;
      continue;
    }
    double e0 = lo[k] / d[k], e1 = hi[k] / d[k];
    // A segment running left or up meets the far side first, so the crossings are put in order.
    // From x -10 to 10 with a box from 0 to 8 the part kept is 0.5 to 0.9.
    if (e0 > e1) std::swap(e0, e1);
    t0 = std::fmax(t0, e0);
    t1 = std::fmin(t1, e1);
    if (t0 > t1) return false;
  }
  return true;
}

}  // namespace

void Surface::ThinStroke(const QPainterPath& path, uint32_t rgb, int32_t rop2, const QList<qreal>& dashes) {
  uint8_t* const pixels = pixels_.bits();
  uint8_t* const coverage = coverage_.bits();
  const qsizetype pixelRow = pixels_.bytesPerLine(), coverageRow = coverage_.bytesPerLine();
  double period = 0;
  for (qreal d : dashes) period += d;
  // Dashes run on along the whole outline, one step a pixel.
  int64_t step = 0;
  // Tells whether the current step falls on a dash; even entries are drawn and odd ones are gaps.
  // With lengths 3 and 2, steps 0 to 2 are drawn, 3 and 4 are not, and step 5 starts over. No
  // dashes, or a zero total, means a solid line.
  auto drawn = [&]() {
    if (period <= 0) return true;
    double at = std::fmod(double(step), period);
    for (qsizetype i = 0; i < dashes.size(); ++i) {
      if (at < dashes[i]) return i % 2 == 0;
      at -= dashes[i];
    }
    return false;
  };
  // One pixel larger than the surface on every side, so that clipping does not cut off pixels at
  // its edge.
  const QRectF page(-1, -1, width_ + 2.0, height_ + 2.0);
  // Each segment runs from its first pixel up to, not including, its last; the next
  // segment starts there, and the outline's very last pixel is left out.
  auto segment = [&](QPointF a, QPointF b) {
    const int64_t x0 = std::llround(a.x()), y0 = std::llround(a.y()), x1 = std::llround(b.x()), y1 = std::llround(b.y());
    const int64_t dx = std::llabs(x1 - x0), dy = std::llabs(y1 - y0), steps = std::max(dx, dy);
    if (steps == 0) return;
    const int64_t sx = x1 > x0 ? 1 : -1, sy = y1 > y0 ? 1 : -1;
    double t0, t1;
    if (!ClipSegment(QPointF(double(x0), double(y0)), QPointF(double(x1), double(y1)), page, t0, t1)) {
      // A segment out of sight still uses up its steps, otherwise the dashes that follow would
      // shift with the position of the surface.
      step += steps;
      return;
    }
    // Jumping straight to the visible steps keeps a very long line from being walked pixel by
    // pixel. One step more at either end absorbs rounding in the fractions; the exact bounds are
    // tested for every pixel below.
    const int64_t first = std::max<int64_t>(0, int64_t(std::floor(t0 * double(steps))) - 1);
    const int64_t last = std::min<int64_t>(steps, int64_t(std::ceil(t1 * double(steps))) + 1);
    step += first;
    for (int64_t k = first; k < last; ++k, ++step) {
      // The pixel nearest the ideal line at each step along the longer axis.
      const int64_t x = dx >= dy ? x0 + sx * k : x0 + sx * ((2 * k * dx + dy) / (2 * dy));
      // Adding half the divisor before the integer division rounds to the nearest pixel. From
      // (0,0) to (5,2), step 2 gives (8 + 5) / 10 = 1 for an ideal 0.8. The divisor is twice the
      // longer axis, which is not zero here.
      const int64_t y = dx >= dy ? y0 + sy * ((2 * k * dy + dx) / (2 * dx)) : y0 + sy * k;
      if (!drawn() || x < 0 || y < 0 || x >= width_ || y >= height_) continue;
      if (hasClip_ && !InClipRects(int32_t(x), int32_t(y))) continue;
      uint32_t& d = reinterpret_cast<uint32_t*>(pixels + y * pixelRow)[x];
      d = 0xFF000000u | (rop2 == Rop2::CopyPen ? rgb : Rop2Of(rop2, rgb, d & 0xFFFFFF));
      coverage[y * coverageRow + x] = 255;
    }
    // Accounts for the steps cut off at the end, so the dash counter has advanced by the full
    // length of the segment.
    step += steps - last;
  };
  for (const QPolygonF& poly : path.toSubpathPolygons())
    for (qsizetype i = 1; i < poly.size(); ++i) segment(poly[i - 1], poly[i]);
}

bool Surface::InClip(int32_t x, int32_t y) const {
  // The surface bounds are tested first because InClipRects looks at the clip alone, and a clip
  // may reach beyond the surface.
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return false;
  return !hasClip_ || InClipRects(x, y);
}

bool Surface::InClipRects(int32_t x, int32_t y) const {
  // The rectangles lie in bands from the top, each band's from the left: the band of the
  // row, then the rectangle of the column, by halving.
  const auto band = std::partition_point(clipRects_.begin(), clipRects_.end(),
                                         [&](const QRect& r) { return r.bottom() < y; });
  if (band == clipRects_.end() || band->top() > y) return false;
  const int top = band->top();
  // Rectangles of one band share their top, so the band ends where the top changes. Right edges
  // rise within it, which makes the last halving possible.
  const auto bandEnd =
      std::partition_point(band, clipRects_.end(), [&](const QRect& r) { return r.top() == top; });
  const auto at = std::partition_point(band, bandEnd, [&](const QRect& r) { return r.right() < x; });
  return at != bandEnd && at->left() <= x;
}

// Calls op for each pixel of area within the clip and marks it covered when op returns true. The
// area must already lie on the surface, since nothing is checked here. Clip rectangles must not
// overlap, or an operation such as exclusive or would be applied twice.
template <class PixelOp>
void Surface::ForEachPixel(const QRect& area, PixelOp op) {
  const std::vector<QRect> whole{area};
  const std::vector<QRect>& parts = hasClip_ ? clipRects_ : whole;
  uint8_t* const pixels = pixels_.bits();
  uint8_t* const coverage = coverage_.bits();
  const qsizetype pixelRow = pixels_.bytesPerLine(), coverageRow = coverage_.bytesPerLine();
  for (const QRect& part : parts) {
    const QRect r = part & area;
    // QRect's bottom and right are inclusive. An empty intersection has them before top and left,
    // so the loops do not run.
    for (int py = r.top(); py <= r.bottom(); ++py) {
      uint32_t* drow = reinterpret_cast<uint32_t*>(pixels + py * pixelRow);
      uint8_t* crow = coverage + py * coverageRow;
      for (int px = r.left(); px <= r.right(); ++px)
        if (op(px, py, drow[px])) crow[px] = 255;
    }
  }
}

// Shared core of the axis-aligned blits: it works out which source pixel belongs to every visible
// destination pixel and hands both to op. Returning false from op leaves the pixel uncovered.
template <class PixelOp>
void Surface::ForEachTarget(int32_t x, int32_t y, int32_t w, int32_t h, int32_t srcWidth, int32_t srcHeight,
                            int32_t sx, int32_t sy, int32_t sw, int32_t sh, PixelOp op) {
  const bool withSource = srcWidth > 0;
  if (w == 0 || h == 0 || (withSource && (sw == 0 || sh == 0))) return;
  // A negative size extends the block to the left or upwards from the given point: x 10 with w -4
  // covers columns 6 to 9.
  const int64_t dx0 = w > 0 ? int64_t(x) : int64_t(x) + w, dw = std::llabs(int64_t(w));
  const int64_t dy0 = h > 0 ? int64_t(y) : int64_t(y) + h, dh = std::llabs(int64_t(h));
  if (Measuring()) {
    Note(QRectF(double(dx0), double(dy0), double(dw), double(dh)));
    return;
  }
  // Only the visible part is charged and walked, while the offsets below still count from the full
  // block, so clipping does not change which source pixel is chosen.
  const int64_t left = std::max<int64_t>(dx0, 0), right = std::min<int64_t>(dx0 + dw, width_);
  const int64_t top = std::max<int64_t>(dy0, 0), bottom = std::min<int64_t>(dy0 + dh, height_);
  if (left >= right || top >= bottom) return;
  const QRect area(int(left), int(top), int(right - left), int(bottom - top));
  if (!Charge(kCallWork + kBlitPixelWork * double(area.width()) * area.height())) return;

  // Source column and row of every destination pixel, or -1 off the source.
  std::vector<int32_t> cols(size_t(right - left), -1), rows(size_t(bottom - top), -1);
  if (withSource) {
    // Two negative sizes on one axis cancel out; the image is mirrored when just one of them is
    // negative.
    const bool mirrorX = (w < 0) != (sw < 0), mirrorY = (h < 0) != (sh < 0);
    const int64_t sx0 = sw > 0 ? int64_t(sx) : int64_t(sx) + sw, asw = std::llabs(int64_t(sw));
    const int64_t sy0 = sh > 0 ? int64_t(sy) : int64_t(sy) + sh, ash = std::llabs(int64_t(sh));
    for (int64_t px = left; px < right; ++px) {
      int64_t i = px - dx0;
      if (mirrorX) i = dw - 1 - i;
      // Samples at the centre of the destination pixel. Shrinking 4 columns to 2 reads columns 1
      // and 3; stretching 2 to 4 reads 0, 0, 1, 1.
      const int64_t s = sx0 + (2 * i + 1) * asw / (2 * dw);
      cols[size_t(px - left)] = s >= 0 && s < srcWidth ? int32_t(s) : -1;
    }
    for (int64_t py = top; py < bottom; ++py) {
      int64_t j = py - dy0;
      if (mirrorY) j = dh - 1 - j;
      const int64_t s = sy0 + (2 * j + 1) * ash / (2 * dh);
      rows[size_t(py - top)] = s >= 0 && s < srcHeight ? int32_t(s) : -1;
    }
  }
  ForEachPixel(area, [&](int px, int py, uint32_t& d) {
    const int32_t sc = cols[size_t(px - left)], sr = rows[size_t(py - top)];
    // Destination pixels whose source lies outside the image keep their colour and are not marked.
    if (withSource && (sc < 0 || sr < 0)) return false;
    return op(px, py, sc, sr, d);
  });
}

namespace {

// An image's 32-bit pixels read without a call per pixel.
struct PixelView {
  const uint8_t* Bits = nullptr;
  qsizetype Row = 0;
  int32_t Width = 0, Height = 0;
  explicit PixelView(const QImage* img) {
    if (!img) return;
    Bits = img->constBits();
    Row = img->bytesPerLine();
    Width = img->width();
    Height = img->height();
  }
  uint32_t At(int32_t x, int32_t y) const { return reinterpret_cast<const uint32_t*>(Bits + y * Row)[x]; }
  // A mask's pixel is set where it is not black; outside the mask nothing is set.
  bool Set(int32_t x, int32_t y) const {
    return x >= 0 && y >= 0 && x < Width && y < Height && (At(x, y) & 0xFFFFFF) != 0;
  }
};

// The pattern's colour at a pixel, the common one-colour case without a call.
struct PatternView {
  const PatternSource& Source;
  const bool Solid;
  explicit PatternView(const PatternSource& p) : Source(p), Solid(p.Tile.isNull()) {}
  // A pattern marked None reads as black instead of consulting its colour or tile.
  uint32_t At(int32_t x, int32_t y) const { return Source.None ? 0 : Solid ? Source.Rgb : Source.At(x, y); }
};

}  // namespace

void Surface::Blit(int32_t x, int32_t y, int32_t w, int32_t h, const QImage* src, int32_t sx, int32_t sy, int32_t sw,
                   int32_t sh, uint32_t rop3, const PatternSource& pattern) {
  // A plain blit is a masked one without a mask, where the same operation serves for both roles.
  MaskBlit(x, y, w, h, src, sx, sy, sw, sh, nullptr, 0, 0, rop3, rop3, pattern);
}

void Surface::MaskBlit(int32_t x, int32_t y, int32_t w, int32_t h, const QImage* src, int32_t sx, int32_t sy,
                       int32_t sw, int32_t sh, const QImage* mask, int32_t mx, int32_t my, uint32_t foreRop3,
                       uint32_t backRop3, const PatternSource& pattern) {
  foreRop3 &= 0xFF;
  backRop3 &= 0xFF;
  if (!mask) backRop3 = foreRop3;
  // A source that neither operation reads is dropped, so pattern fills work with or without one.
  // An operation that does read it draws nothing when it is missing.
  if (!UsesSource(foreRop3) && !UsesSource(backRop3)) src = nullptr;
  else if (!src) return;
  if (foreRop3 == 0xAA && backRop3 == 0xAA) return;  // the destination as it is
  // Without a source the block is mapped onto itself at scale one: for w 10 and h 4 the columns
  // run 0 to 9 and the rows 0 to 3, and the mask lookup uses those numbers.
  if (!src) {
    sw = w;
    sh = h;
    sx = sy = 0;
  }
  // The mask is read at the same place of its block as the source of its own.
  const int32_t w0 = src ? src->width() : std::abs(w), h0 = src ? src->height() : std::abs(h);
  // The lower corner of the source block, also when its size is negative: sx 20 with sw -5 gives
  // 15, so source column 15 reads mask column mx.
  const int32_t sx0 = std::min(sx, sx + sw), sy0 = std::min(sy, sy + sh);
  const PixelView source(src), masks(mask);
  const PatternView paint(pattern);
  ForEachTarget(x, y, w, h, std::max(w0, 1), std::max(h0, 1), sx, sy, sw, sh,
                [&](int px, int py, int32_t sc, int32_t sr, uint32_t& d) {
                  uint32_t rop = foreRop3;
                  // Unset mask pixels, and places beyond the mask's edge, take the background
                  // operation.
                  if (mask && !masks.Set(mx + sc - sx0, my + sr - sy0)) rop = backRop3;
                  // 0xAA keeps the destination, so the pixel is also left out of the coverage.
                  if (rop == 0xAA) return false;
                  const uint32_t s = src ? source.At(sc, sr) : 0;
                  const uint32_t p = paint.At(px, py);
                  d = 0xFF000000u | Rop3(rop, p, s & 0xFFFFFF, d & 0xFFFFFF);
                  return true;
                });
}

void Surface::TransparentBlit(int32_t x, int32_t y, int32_t w, int32_t h, const QImage& src, int32_t sx, int32_t sy,
                              int32_t sw, int32_t sh, uint32_t key) {
  const PixelView source(&src);
  ForEachTarget(x, y, w, h, src.width(), src.height(), sx, sy, sw, sh,
                [&](int, int, int32_t sc, int32_t sr, uint32_t& d) {
                  const uint32_t s = source.At(sc, sr) & 0xFFFFFF;
                  // The key is compared as red, green, blue without the top byte, so the source's
                  // alpha plays no part. Matching pixels are neither drawn nor marked.
                  if (s == (key & 0xFFFFFF)) return false;
                  d = 0xFF000000u | s;
                  return true;
                });
}

void Surface::AlphaBlend(int32_t x, int32_t y, int32_t w, int32_t h, const QImage& src, int32_t sx, int32_t sy,
                         int32_t sw, int32_t sh, uint8_t constantAlpha, bool perPixel) {
  const uint32_t ca = constantAlpha;
  const PixelView source(&src);
  ForEachTarget(x, y, w, h, src.width(), src.height(), sx, sy, sw, sh,
                [&](int, int, int32_t sc, int32_t sr, uint32_t& d) {
    const uint32_t s = source.At(sc, sr);
    // The effective alpha: the pixel's own one scaled by the constant, or the constant alone.
    const uint32_t sa = perPixel ? (s >> 24) * ca / 255 : ca;
    // Per-pixel sources hold colours already multiplied by alpha. One with alpha 0 but some colour
    // still adds light to the destination, so a pixel is skipped only if its colour is zero as
    // well.
    if (sa == 0 && (!perPixel || (s & 0xFFFFFF) == 0)) return false;
    uint32_t out = 0xFF000000u;
    for (int shift = 0; shift < 24; shift += 8) {
      const uint32_t sc8 = (s >> shift) & 0xFF, dc = (d >> shift) & 0xFF;
      // With per-pixel alpha 128, constant 255, source 100 and destination 200 the result is 100 +
      // 99 = 199, since the source is not multiplied by its alpha again. A constant alpha of 128
      // without per-pixel alpha gives 38200 / 255 = 149.
      const uint32_t v = perPixel ? sc8 * ca / 255 + dc * (255 - sa) / 255 : (sc8 * ca + dc * (255 - ca)) / 255;
      // A premultiplied channel larger than its alpha can push the sum past 255, which would spill
      // into the next channel.
      out |= std::min<uint32_t>(v, 255) << shift;
    }
    d = out;
    return true;
  });
}

void Surface::ParallelogramBlit(const QTransform& sourceToDevice, const QImage& src, int32_t sx, int32_t sy,
                                int32_t sw, int32_t sh, const QImage* mask, int32_t mx, int32_t my) {
  // A transform that cannot be inverted squeezes the block to a line or point; there is no way
  // back to the source, so nothing is drawn or measured.
  if (sw == 0 || sh == 0 || !sourceToDevice.isInvertible()) return;
  const QRectF srcBox = QRectF(sx, sy, sw, sh).normalized();
  const QRectF box = sourceToDevice.mapRect(srcBox);
  if (Measuring()) {
    Note(box);
    return;
  }
  const QRect area = box.toAlignedRect() & QRect(0, 0, width_, height_);
  if (area.isEmpty() || !Charge(kCallWork + kBlitPixelWork * double(area.width()) * area.height())) return;
  const QTransform back = sourceToDevice.inverted();
  const PixelView source(&src), masks(mask);
  ForEachPixel(area, [&](int px, int py, uint32_t& d) {
    // Going from destination to source leaves no gaps when the image is enlarged or turned. With
    // scale 2 and offset 10, pixel 13 has its centre at 13.5, which maps to 1.75 and reads column
    // 1.
    const QPointF s = back.map(QPointF(px + 0.5, py + 0.5));
    // Left and top belong to the block, right and bottom do not. Writing the test as a negation
    // also rejects coordinates that are NaN.
    if (!(s.x() >= srcBox.left() && s.x() < srcBox.right() && s.y() >= srcBox.top() && s.y() < srcBox.bottom()))
      return false;
    const int32_t c = int32_t(std::floor(s.x())), r = int32_t(std::floor(s.y()));
    if (c < 0 || r < 0 || c >= source.Width || r >= source.Height) return false;
    if (mask && !masks.Set(mx + c - int32_t(srcBox.left()), my + r - int32_t(srcBox.top()))) return false;
    d = 0xFF000000u | (source.At(c, r) & 0xFFFFFF);
    return true;
  });
}

namespace {

inline uint32_t Rgb8(double r, double g, double b) {
  // Channels are 16 bits wide and keep their high byte, so 65280 and 65535 both become 255.
  // Clamping first catches values that interpolation pushes slightly out of range.
  auto c = [](double v) { return uint32_t(std::clamp(v, 0.0, 65535.0)) >> 8; };
  return 0xFF000000u | (c(r) << 16) | (c(g) << 8) | c(b);
}

}  // namespace

void Surface::GradientRect(const Vertex& a, const Vertex& b, bool vertical) {
  const QRectF box = QRectF(a.At, b.At).normalized();
  if (Measuring()) {
    Note(box);
    return;
  }
  const QRect whole(int(std::lround(box.left())), int(std::lround(box.top())), int(std::lround(box.width())),
                    int(std::lround(box.height())));
  const QRect area = whole & QRect(0, 0, width_, height_);
  if (area.isEmpty() || !Charge(kCallWork + kBlitPixelWork * double(area.width()) * area.height())) return;
  // Each corner's colour lies on its own side (a mirrored mapping may put a on the right).
  const bool reversed = vertical ? a.At.y() > b.At.y() : a.At.x() > b.At.x();
  // Taken from the unclipped box so that clipping does not shift the colours. It cannot be zero
  // here, because the visible area was found non-empty.
  const double span = vertical ? whole.height() : whole.width();
  const int32_t first = vertical ? whole.top() : whole.left(), last = vertical ? whole.bottom() : whole.right();
  ForEachPixel(area, [&](int px, int py, uint32_t& d) {
    const int32_t at = vertical ? py : px;
    // The corner a has its exact colour at the first pixel and b's is approached but not reached:
    // over 4 pixels t is 0, 0.25, 0.5, 0.75. When reversed, the count starts at the far side.
    const double t = (reversed ? last - at : at - first) / span;
    d = Rgb8(a.R + (b.R - a.R) * t, a.G + (b.G - a.G) * t, a.B + (b.B - a.B) * t);
    return true;
  });
}

void Surface::GradientTriangle(const Vertex& a, const Vertex& b, const Vertex& c) {
  const double left = std::min({a.At.x(), b.At.x(), c.At.x()}), right = std::max({a.At.x(), b.At.x(), c.At.x()});
  const double top = std::min({a.At.y(), b.At.y(), c.At.y()}), bottom = std::max({a.At.y(), b.At.y(), c.At.y()});
  // One more pixel each way, because pixels lying exactly on the right and bottom edges belong to
  // the triangle.
  const QRectF box(left, top, right - left + 1, bottom - top + 1);
  if (Measuring()) {
    Note(box);
    return;
  }
  // Twice the signed area. Dividing the weights by it cancels the sign, so the corners may come in
  // either direction; corners on one line give zero and are not drawn.
  const double area2 = (b.At.x() - a.At.x()) * (c.At.y() - a.At.y()) - (c.At.x() - a.At.x()) * (b.At.y() - a.At.y());
  if (area2 == 0) return;
  const QRect area = box.toAlignedRect() & QRect(0, 0, width_, height_);
  if (area.isEmpty() || !Charge(kCallWork + kBlitPixelWork * double(area.width()) * area.height())) return;
  // Weights of a pixel's top-left corner; a pixel belongs to the triangle when all three
  // are non-negative, so triangles sharing an edge share its pixels.
  auto weight = [&](const QPointF& p, const QPointF& q, double x, double y) {
    return ((q.x() - p.x()) * (y - p.y()) - (x - p.x()) * (q.y() - p.y())) / area2;
  };
  ForEachPixel(area, [&](int px, int py, uint32_t& d) {
    // The three weights add up to 1. For corners (0,0), (10,0) and (0,10), the pixel (2,3) gets
    // 0.5, 0.2 and 0.3, and the colours are mixed in those shares.
    const double wa = weight(b.At, c.At, px, py), wb = weight(c.At, a.At, px, py), wc = weight(a.At, b.At, px, py);
    if (wa < 0 || wb < 0 || wc < 0) return false;
    d = Rgb8(wa * a.R + wb * b.R + wc * c.R, wa * a.G + wb * b.G + wc * c.G, wa * a.B + wb * b.B + wc * c.B);
    return true;
  });
}

// With surface true it fills the connected pixels that have colour rgb; with false it fills
// outwards until it meets rgb as a border. True is returned once pixels were filled, false if the
// start cannot be taken.
bool Surface::FloodFill(int32_t x, int32_t y, uint32_t rgb, bool surface, const PatternSource& pattern) {
  if (Measuring() || pattern.None || !InClip(x, y)) return false;
  rgb &= 0xFFFFFF;
  uint8_t* const bits = pixels_.bits();
  const qsizetype rowBytes = pixels_.bytesPerLine();
  auto at = [&](int32_t px, int32_t py) { return reinterpret_cast<uint32_t*>(bits + py * rowBytes) + px; };
  // A pixel the fill takes: inside the clip, not taken yet, and of the right colour.
  auto fills = [&](int32_t px, int32_t py) {
    if (reached_[size_t(py) * size_t(width_) + size_t(px)]) return false;
    const bool same = (*at(px, py) & 0xFFFFFF) == rgb;
    return (surface ? same : !same) && (!hasClip_ || InClipRects(px, py));
  };
  if (!Charge(kCallWork)) return false;
  // Allocated at the first fill and kept. Each fill clears its own marks at the end, so a later
  // one finds the map all zero without resetting the whole surface.
  if (reached_.empty()) {
    try {
      reached_.assign(size_t(width_) * size_t(height_), 0);
    } catch (const std::bad_alloc&) {
      return false;
    }
  }
  if (!fills(x, y)) return false;
  // Runs of a row, filled whole, then the rows above and below them searched.
  struct Run {
    int32_t Left, Right, Y;
  };
  std::vector<Run> taken, todo;
  // Widens the run from one pixel in both directions as far as pixels qualify, then marks it at
  // once. Later searches see the marks and cannot queue the same pixels again, which is what makes
  // the loop end.
  auto take = [&](int32_t px, int32_t py) {
    int32_t l = px, r = px;
    while (l > 0 && fills(l - 1, py)) --l;
    while (r + 1 < width_ && fills(r + 1, py)) ++r;
    std::fill(reached_.begin() + ptrdiff_t(size_t(py) * size_t(width_) + size_t(l)),
              reached_.begin() + ptrdiff_t(size_t(py) * size_t(width_) + size_t(r) + 1), uint8_t(1));
    taken.push_back({l, r, py});
    todo.push_back({l, r, py});
  };
  take(x, y);
  double work = 0;
  while (!todo.empty()) {
    // An explicit list replaces recursion, so a large area cannot exhaust the call stack.
    const Run run = todo.back();
    todo.pop_back();
    work += run.Right - run.Left + 1;
    for (int32_t ny : {run.Y - 1, run.Y + 1}) {
      if (ny < 0 || ny >= height_) continue;
      for (int32_t px = run.Left; px <= run.Right; ++px)
        if (fills(px, ny)) take(px, ny);
    }
  }
  // The colours go in only once the area is known, so a pattern that repeats the
  // tested colour does not change which pixels are joined.
  uint8_t* const coverage = coverage_.bits();
  const qsizetype coverageRow = coverage_.bytesPerLine();
  for (const Run& run : taken) {
    uint8_t* crow = coverage + run.Y * coverageRow;
    for (int32_t px = run.Left; px <= run.Right; ++px) {
      *at(px, run.Y) = 0xFF000000u | pattern.At(px, run.Y);
      crow[px] = 255;
      reached_[size_t(run.Y) * size_t(width_) + size_t(px)] = 0;
    }
  }
  // The size is known only after the search, so it is charged afterwards; running over the budget
  // stops later calls, not this one.
  Charge(kBlitPixelWork * 3 * work);
  return true;
}

void Surface::Finish() {
  // While measuring there is nothing drawn to hand back.
  if (Measuring()) return;
  DibSection& s = *dc_->Section();
  if (inPlace_) {
    for (int32_t y = 0; y < height_; ++y) {
      const uint8_t* c = coverage_.constScanLine(y);
      uint8_t* row = s.Bits() + int64_t(y) * s.Stride();
      // The colours are already in place; just the fourth byte, which drawing had set to 0xFF, is
      // cleared. Pixels that were not drawn keep theirs.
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
      // Untouched pixels keep their stored value, so they do not go through a conversion that
      // could alter it, such as a change to another palette index with the same colour.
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
        // The remaining depths hold palette indices, so the colour is replaced by the index found
        // for it.
        WriteIndex(row, x, bits, nearest.Find(r, g, b));
      }
    }
  }
}

}  // namespace platform::metafile
