#include "platform/gp_fill_shapes.h"

#include <algorithm>
#include <cmath>

#include <QColor>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>

#include "platform/dc.h"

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

// Runs one fill on the graphics' bitmap with the brush colour and its modes.
template <class Draw>
bool Paint(GpGraphics& graphics, uint32_t argb, Draw draw) {
  Dc* dc = graphics.Target();
  if (!dc) return false;
  QImage view = dc->PaintView();
  if (view.isNull()) return false;
  QPainter painter(&view);
  if (!painter.isActive()) return false;
  painter.setRenderHint(QPainter::Antialiasing, IsAntiAliased(graphics.Smoothing()));
  painter.setPen(Qt::NoPen);
  painter.setBrush(QColor::fromRgba(argb));
  const double shift = OffsetOf(graphics.PixelOffset());
  painter.translate(shift, shift);
  draw(painter, view.width(), view.height(), shift);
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

bool FillEllipse(GpGraphics& graphics, uint32_t argb, double x, double y, double width, double height) {
  if (!(width > 0) || !(height > 0)) return Paint(graphics, argb, [](QPainter&, int, int, double) {});
  return Paint(graphics, argb, [&](QPainter& p, int w, int h, double) {
    // An ellipse wholly apart from the bitmap draws nothing.
    if (x >= w + kMargin || y >= h + kMargin || x + width <= -kMargin || y + height <= -kMargin) return;
    // Through a path: the painter's own aliased ellipse does not sample pixel centres.
    QPainterPath ellipse;
    ellipse.addEllipse(QRectF(x, y, width, height));
    p.drawPath(ellipse);
  });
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
