#include "platform/gp_fill_shapes.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include <QColor>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>
#include <QRect>
#include <QRegion>

#include "base/simd.h"
#include "platform/dc.h"
#include "platform/dib_section.h"
#include "platform/gp_ellipse_coverage.h"
#include "platform/gp_fill_shapes_lanes.h"

namespace platform {

namespace {

bool IsAntiAliased(int32_t smoothing) {
  // High quality and the anti-alias modes smooth; default, high speed and none do not.
  return smoothing == 2 || smoothing == 4 || smoothing == 5 || smoothing == 6;
}

// Whole-pixel squares in painter coordinates need no shift with the half offset
// (and its high-quality twin); otherwise the caller's whole coordinates are centres.
double OffsetOf(int32_t pixelOffset) {
  return (pixelOffset == PixelOffsetMode::Half || pixelOffset == 2) ? 0.0 : 0.5;
}

// Runs one fill on the graphics' bitmap with the brush colour and its modes; draw gets
// the bitmap's size. With a clip the painter works on the rows the clip spans alone, as
// an image of their own under a move by whole rows: its rasteriser's work then follows
// those rows, not the bitmap's, and a whole-pixel move of the geometry moves its
// coverage with it.
template <class Draw>
bool Paint(GpGraphics& graphics, uint32_t argb, Draw draw, const std::vector<Rect>* clip = nullptr) {
  Dc* dc = graphics.Target();
  if (!dc) return false;
  QImage view = dc->PaintView();
  if (view.isNull()) return false;
  const int width = view.width(), height = view.height();
  int32_t top = 0;
  if (clip && !clip->empty()) {
    int32_t first = INT32_MAX, end = INT32_MIN;
    for (const Rect& r : *clip) {
      first = std::min(first, r.Top);
      end = std::max(end, r.Bottom);
    }
    top = std::clamp(first, 0, height);
    view = dc->PaintView(top, std::clamp(end, top, height));
    // Nothing of the bitmap within the clip.
    if (view.isNull()) return true;
  }
  QPainter painter(&view);
  if (!painter.isActive()) return false;
  painter.setRenderHint(QPainter::Antialiasing, IsAntiAliased(graphics.Smoothing()));
  painter.setPen(Qt::NoPen);
  painter.setBrush(QColor::fromRgba(argb));
  if (clip) {
    // Rectangles in y-x bands, none overlapping another: the region takes them as
    // they are.
    std::vector<QRect> rects;
    rects.reserve(clip->size());
    for (const Rect& r : *clip) rects.emplace_back(r.Left, r.Top - top, r.Right - r.Left, r.Bottom - r.Top);
    QRegion region;
    region.setRects(rects.data(), int(rects.size()));
    painter.setClipRegion(region);
  }
  const double shift = OffsetOf(graphics.PixelOffset());
  painter.translate(shift, shift - top);
  draw(painter, width, height, shift);
  return true;
}

// Far-away coordinates are pulled in to a margin around the bitmap before they reach
// the rasteriser; for rectangles this changes no pixel.
constexpr double kMargin = 4.0;

}  // namespace

bool FillRectangle(GpGraphics& graphics, uint32_t argb, double x, double y, double width, double height) {
  if (!(width > 0) || !(height > 0)) return Paint(graphics, argb, [](QPainter&, int, int, double) {});
  return Paint(graphics, argb, [&](QPainter& p, int w, int h, double shift) {
    const double x0 = std::max(x, -kMargin - shift), y0 = std::max(y, -kMargin - shift);
    const double x1 = std::min(x + width, w + kMargin), y1 = std::min(y + height, h + kMargin);
    if (x1 <= x0 || y1 <= y0) return;
    p.drawRect(QRectF(x0, y0, x1 - x0, y1 - y0));
  });
}

namespace {

// The whole anti-aliased ellipse in an opaque grey brush on a grey bitmap, worked out
// without the painter to the painter's bytes; false where it does not apply.
bool BlendGreyEllipse(GpGraphics& graphics, uint32_t argb, double x, double y, double width, double height) {
  EllipseOutline outline;
  if (!GreyEllipseOutline(graphics, argb, x, y, width, height, outline)) return false;
  DibSection& section = *graphics.Target()->Section();
  BlendEllipse(outline, section.Bits(), size_t(section.Stride()), section.Width(), 0, section.Height(),
               uint8_t(argb & 0xFF));
  return true;
}

bool PaintEllipse(GpGraphics& graphics, uint32_t argb, double x, double y, double width, double height,
                  const std::vector<Rect>* clip) {
  if (!(width > 0) || !(height > 0)) return Paint(graphics, argb, [](QPainter&, int, int, double) {});
  if (!clip && BlendGreyEllipse(graphics, argb, x, y, width, height)) return true;
  return Paint(
      graphics, argb,
      [&](QPainter& p, int w, int h, double) {
        // An ellipse wholly apart from the bitmap draws nothing.
        if (x >= w + kMargin || y >= h + kMargin || x + width <= -kMargin || y + height <= -kMargin) return;
        // Through a path: the painter's own aliased ellipse does not sample pixel centres.
        QPainterPath ellipse;
        ellipse.addEllipse(QRectF(x, y, width, height));
        p.drawPath(ellipse);
      },
      clip);
}

}  // namespace

bool GreyEllipseOutline(const GpGraphics& graphics, uint32_t argb, double x, double y, double width, double height,
                        EllipseOutline& outline) {
  const Dc* dc = graphics.Target();
  const DibSection* section = dc ? dc->Section() : nullptr;
  const uint32_t a = argb >> 24, r = (argb >> 16) & 0xFF, g = (argb >> 8) & 0xFF, b = argb & 0xFF;
  // The painter's spans hold columns below 32768.
  if (!section || section->BitCount() != 8 || section->Width() > 32767 || !IsAntiAliased(graphics.Smoothing()) ||
      a != 255 || r != g || g != b)
    return false;
  return EllipseOutlineOf(x, y, width, height, OffsetOf(graphics.PixelOffset()), outline);
}

bool FillEllipse(GpGraphics& graphics, uint32_t argb, double x, double y, double width, double height) {
  return PaintEllipse(graphics, argb, x, y, width, height, nullptr);
}

bool FillEllipseWithin(GpGraphics& graphics, uint32_t argb, double x, double y, double width, double height,
                       const std::vector<Rect>& clip) {
  if (clip.empty()) return Paint(graphics, argb, [](QPainter&, int, int, double) {});
  return PaintEllipse(graphics, argb, x, y, width, height, &clip);
}

namespace {

// The edge rectangles of each `kBlockRows` rows gathered into a left and a right block
// (one where they meet), as EllipseRows::Paint wants them.
constexpr int32_t kBlockRows = 16;

void GatherBlocks(EllipseRows& rows) {
  rows.Paint.clear();
  const std::vector<Rect>& edge = rows.Edge;
  for (size_t i = 0; i < edge.size();) {
    const int32_t top = edge[i].Top - edge[i].Top % kBlockRows, bottom = top + kBlockRows;
    Rect left{INT32_MAX, top, INT32_MIN, bottom}, right = left;
    for (; i < edge.size() && edge[i].Top < bottom; ++i) {
      // A row's second rectangle is its right one; a row with one has it on both sides.
      const bool second = i > 0 && edge[i - 1].Top == edge[i].Top;
      Rect& block = second ? right : left;
      block.Left = std::min(block.Left, edge[i].Left);
      block.Right = std::max(block.Right, edge[i].Right);
    }
    if (right.Left == INT32_MAX || right.Left <= left.Right) {
      left.Left = std::min(left.Left, right.Left);
      left.Right = std::max(left.Right, right.Right);
      rows.Paint.push_back(left);
    } else {
      rows.Paint.push_back(left);
      rows.Paint.push_back(right);
    }
  }
}

}  // namespace

namespace {

using splitellipse::SplitGeometry;
using splitellipse::SplitRow;

// The plain form of a row.
SplitRow SplitRowOf(const SplitGeometry& s, int32_t j) {
  auto clampX = [&](double v) { return int32_t(std::clamp(v, 0.0, double(s.bw))); };
  const double top = j - s.cy, bottom = j + 1 - s.cy;
  // Wholly inside: the row's corners within the shrunk ellipse (it is convex).
  const double far = std::max(std::abs(top), std::abs(bottom));
  SplitRow r{0, 0, 0, 0, false};
  if (s.ai > 0 && far < s.bi) {
    const double half = s.ai * std::sqrt(1 - (far / s.bi) * (far / s.bi));
    r.First = clampX(std::ceil(s.cx - half));
    r.End = clampX(std::floor(s.cx + half));
  }
  // Touched at all: the row meets the grown ellipse.
  const double near = top <= 0 && bottom >= 0 ? 0.0 : std::min(std::abs(top), std::abs(bottom));
  if (near >= s.bo) return r;
  const double half = s.ao * std::sqrt(1 - (near / s.bo) * (near / s.bo));
  r.OutFirst = clampX(std::floor(s.cx - half));
  r.OutEnd = clampX(std::ceil(s.cx + half));
  r.Touched = true;
  return r;
}

}  // namespace

bool SplitEllipse(const GpGraphics& graphics, double x, double y, double width, double height, EllipseRows& rows) {
  rows.Inside.clear();
  rows.Edge.clear();
  rows.Paint.clear();
  const Dc* dc = graphics.Target();
  if (!dc || !dc->Section() || dc->Section()->BitCount() != 8) return false;
  const int32_t bw = dc->Section()->Width(), bh = dc->Section()->Height();
  // Small ellipses gain nothing; far-out ones take the painter's own clipping.
  constexpr double kSmall = 256, kFar = 1 << 20;
  if (!(width >= kSmall) || !(height >= kSmall) || !(std::abs(x) < kFar) || !(std::abs(y) < kFar) ||
      !(width < kFar) || !(height < kFar))
    return false;
  const double shift = OffsetOf(graphics.PixelOffset());
  const double a = width / 2, b = height / 2, cx = x + a + shift, cy = y + b + shift;
  // The painter's four cubic arcs stray outwards by under 0.03 % of the radius and its
  // flattened chords inwards by well under a pixel; the margin covers both, and the
  // edge band's rounding to whole pixels.
  const double margin = 3 + 0.001 * std::max(a, b);
  const SplitGeometry geometry{cx, cy, a - margin, b - margin, a + margin, b + margin, bw};
  rows.Inside.resize(size_t(bh));
  auto take = [&](int32_t j, const SplitRow& r) {
    rows.Inside[size_t(j)] = {r.First, r.End};
    if (!r.Touched) return;
    if (r.First < r.End) {
      if (r.OutFirst < r.First) rows.Edge.push_back({r.OutFirst, j, r.First, j + 1});
      if (r.End < r.OutEnd) rows.Edge.push_back({r.End, j, r.OutEnd, j + 1});
    } else if (r.OutFirst < r.OutEnd) {
      rows.Edge.push_back({r.OutFirst, j, r.OutEnd, j + 1});
    }
  };
  int32_t j = 0;
  if (const splitellipse::SplitForms lanes = splitellipse::SplitFormsAt(Simd::Active()); lanes.EightRows)
    for (SplitRow eight[8]; j + 8 <= bh; j += 8) {
      lanes.EightRows(geometry, j, eight);
      for (int i = 0; i < 8; ++i) take(j + i, eight[i]);
    }
  for (; j < bh; ++j) take(j, SplitRowOf(geometry, j));
  GatherBlocks(rows);
  for (Rect& r : rows.Paint) r.Bottom = std::min(r.Bottom, bh);
  return true;
}

bool FillPolygon(GpGraphics& graphics, uint32_t argb, const Point* points, int32_t count, int32_t fillMode) {
  if (!points || count < 3) return false;
  return Paint(graphics, argb, [&](QPainter& p, int, int, double) {
    QPolygonF polygon;
    polygon.reserve(count);
    for (int32_t i = 0; i < count; ++i) polygon.append(QPointF(points[i].X, points[i].Y));
    p.drawPolygon(polygon, fillMode == FillMode::Winding ? Qt::WindingFill : Qt::OddEvenFill);
  });
}

}  // namespace platform
