/*
 * Paints the basic shapes of a menu item with a QPainter: gradients, frames, solid areas, lines,
 * text and icons, the latter also in grey. Rectangles are given by their edges, with Right and
 * Bottom just outside, and empty ones draw nothing. The functions keep no state between calls.
 */
#include "controls/menus/hook_menu_painting.h"

#include <cstdlib>

#include <QImage>
#include <QPainter>

#include "base/pixel_math.h"

namespace controls::menu_paint {

namespace {

// Takes the channels as they are; a system colour reference has to be resolved by the caller
// first.
QColor ColorOf(COLORREF c) { return QColor(platform::RedOf(c), platform::GreenOf(c), platform::BlueOf(c)); }

QRect Span(const platform::Rect& r) { return QRect(r.Left, r.Top, r.Right - r.Left, r.Bottom - r.Top); }

// A rectangle with swapped edges counts as empty too.
bool IsEmpty(const platform::Rect& r) { return r.Right <= r.Left || r.Bottom <= r.Top; }

}  // namespace

// Works in 1/256 steps and drops the remainder. From 0 to 255 in 4 steps, i = 1 gives 65280 / 4 =
// 16320, shifted down to 63, and i = 3 gives 191: the end value is not reached, as i stays below
// n.
uint8_t GradientChannel(uint8_t a, uint8_t b, int32_t i, int32_t n) {
  if (n <= 0) return a;
  const int64_t from = int64_t(a) << 8, span = (int64_t(b) - int64_t(a)) << 8;
  return uint8_t((from + span * i / n) >> 8);
}

void FillGradientRect(QPainter& p, const platform::Rect& r, COLORREF color1, COLORREF color2,
                      GradientDirection direction) {
  if (IsEmpty(r)) return;
  const bool horizontal = direction == GradientDirection::Horizontal;
  const int32_t n = horizontal ? r.Right - r.Left : r.Bottom - r.Top;
  for (int32_t i = 0; i < n; ++i) {
    const QColor c(GradientChannel(platform::RedOf(color1), platform::RedOf(color2), i, n),
                   GradientChannel(platform::GreenOf(color1), platform::GreenOf(color2), i, n),
                   GradientChannel(platform::BlueOf(color1), platform::BlueOf(color2), i, n));
    if (horizontal) p.fillRect(QRect(r.Left + i, r.Top, 1, r.Bottom - r.Top), c);
    else p.fillRect(QRect(r.Left, r.Top + i, r.Right - r.Left, 1), c);
  }
}

void DrawFrameRect(QPainter& p, const platform::Rect& r, COLORREF color) {
  if (IsEmpty(r)) return;
  const QColor c = ColorOf(color);
  // The four edges lie inside the rectangle, hence the - 1 at the bottom and right.
  p.fillRect(QRect(r.Left, r.Top, r.Right - r.Left, 1), c);
  p.fillRect(QRect(r.Left, r.Bottom - 1, r.Right - r.Left, 1), c);
  p.fillRect(QRect(r.Left, r.Top, 1, r.Bottom - r.Top), c);
  p.fillRect(QRect(r.Right - 1, r.Top, 1, r.Bottom - r.Top), c);
}

void FillSolidRect(QPainter& p, const platform::Rect& r, COLORREF color) {
  if (!IsEmpty(r)) p.fillRect(Span(r), ColorOf(color));
}

// The start point is drawn and the end point is not, whatever the direction; a line of no length
// draws nothing.
void DrawLine(QPainter& p, int32_t x1, int32_t y1, int32_t x2, int32_t y2, COLORREF color) {
  const QColor c = ColorOf(color);
  const int32_t dx = std::abs(x2 - x1), dy = std::abs(y2 - y1);
  const int32_t sx = x1 < x2 ? 1 : -1, sy = y1 < y2 ? 1 : -1;
  if (dx == 0 || dy == 0) {
    // The common case in one fill.
    if (dx == 0 && dy == 0) return;
    // Going up from y = 10 to 4, the fill starts at 5 and is 6 high, which leaves out the end
    // point.
    if (dx == 0) p.fillRect(QRect(x1, sy > 0 ? y1 : y2 + 1, 1, dy), c);
    else p.fillRect(QRect(sx > 0 ? x1 : x2 + 1, y1, dx, 1), c);
    return;
  }
  // Bresenham's method: err decides whether x, y or both advance. From (0,0) to (4,2) it draws
  // (0,0), (1,0), (2,1) and (3,1).
  int32_t x = x1, y = y1, err = dx - dy;
  while (x != x2 || y != y2) {
    p.fillRect(QRect(x, y, 1, 1), c);
    const int32_t e2 = 2 * err;
    if (e2 > -dy) {
      err -= dy;
      x += sx;
    }
    if (e2 < dx) {
      err += dx;
      y += sy;
    }
  }
}

void DrawItemText(QPainter& p, const QString& text, const platform::Rect& r, COLORREF color, uint32_t format) {
  if (IsEmpty(r)) return;
  int flags = Qt::TextShowMnemonic;
  if (format & kTextSingleLine) flags |= Qt::TextSingleLine;
  flags |= (format & kTextVCenter) ? Qt::AlignVCenter : Qt::AlignTop;
  // Centring wins when both the centre and the right flag are set.
  if (format & kTextCenter) flags |= Qt::AlignHCenter;
  else if (format & kTextRight) flags |= Qt::AlignRight;
  else flags |= Qt::AlignLeft;
  p.save();
  p.setPen(ColorOf(color));
  p.drawText(Span(r), flags, text);
  p.restore();
}

void DrawIcon(QPainter& p, const QImage& image, int32_t x, int32_t y, int32_t size) {
  if (image.isNull() || size <= 0) return;
  p.save();
  p.setRenderHint(QPainter::SmoothPixmapTransform, true);
  // Scales the whole image to the given size, while the grey version is cropped to it.
  p.drawImage(QRect(x + 1, y + 1, size, size), image);
  p.restore();
}

QImage GrayedIcon(const QImage& image, int32_t size) {
  if (image.isNull() || size <= 0) return QImage();
  // Converted first, so that a part beyond a smaller image stays transparent.
  QImage grey = image.convertToFormat(QImage::Format_ARGB32).copy(0, 0, size, size);
  for (int y = 0; y < grey.height(); ++y) {
    auto* row = reinterpret_cast<QRgb*>(grey.scanLine(y));
    for (int x = 0; x < grey.width(); ++x) {
      const QRgb c = row[x];
      // Green counts double: red 40, green 100 and blue 60 give 10 + 50 + 15 = 75. Alpha is kept,
      // so transparent parts stay so.
      const int v = ClampToByte(0.25 * qRed(c) + 0.5 * qGreen(c) + 0.25 * qBlue(c));
      row[x] = qRgba(v, v, v, qAlpha(c));
    }
  }
  return grey;
}

void DrawIconGray(QPainter& p, const QImage& image, int32_t x, int32_t y, int32_t size) {
  const QImage grey = GrayedIcon(image, size);
  if (!grey.isNull()) p.drawImage(QPoint(x + 1, y + 1), grey);
}

}  // namespace controls::menu_paint
