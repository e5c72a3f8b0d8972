// The rulers of the document view: ticks and numbers at the current zoom, the pointer
// markers and the drag that moves the rulers' origin.
#include <cmath>
#include <string>

#include <QFontMetrics>
#include <QPainter>
#include <QTimer>

#include "base/pixel_math.h"
#include "platform/not_mode_drawing.h"
#include "view/canvas.h"
#include "view/surface_widget.h"

namespace {

// Draws the two rulers and the inverted lines laid over them. DrawRulers paints ticks for the
// current zoom, scroll and origin, while pointer marks and origin guides are drawn by inversion,
// so drawing a line again at the same place removes it. The remembered mark and guide positions
// must therefore match what is on the surfaces. An origin drag runs through BeginOriginDrag,
// TrackOriginDrag for each move and EndOriginDrag, with MouseIsDown telling the last two that it
// has begun.
constexpr COLORREF kInk = platform::Rgb(0, 0, 0);
// Means that no pointer mark is on the ruler, so there is nothing to erase before the next one is
// drawn.
constexpr int32_t kNoMark = -100;
constexpr int32_t kCorner = 17;  // the corner box's origin lies this far left of and above the surface's

int32_t Round(double v) { return RoundHalfEven(v); }

// One-pixel lines of copy mode, end point excluded.
void VerticalLine(platform::Dc& dc, int32_t x, int32_t y0, int32_t y1) { dc.FillRect({x, y0, x + 1, y1}, kInk); }
void HorizontalLine(platform::Dc& dc, int32_t y, int32_t x0, int32_t x1) { dc.FillRect({x0, y, x1, y + 1}, kInk); }

QRect RectOf(int32_t left, int32_t top, int32_t right, int32_t bottom) {
  return QRect(left, top, right - left, bottom - top);
}

}  // namespace

void Canvas::DrawRulers(bool horizontal, bool vertical) {
  if (!showRuler_) return;
  if (horizontal) {
    DrawHorizontalRuler();
    // The redraw has wiped the pointer mark. Without this reset the next inversion meant to erase
    // it would draw a stray line instead.
    rulerMarkX_ = kNoMark;
  }
  if (vertical) {
    DrawVerticalRuler();
    rulerMarkY_ = kNoMark;
  }
}

void Canvas::DrawHorizontalRuler() {
  platform::Dc& dc = horiRuler_->Surface();
  if (!dc.Section()) return;
  const int32_t length = horiRuler_->width();
  horiRuler_->Clear();
  HorizontalLine(dc, 16, 0, length);
  const double z = geo_.ZoomFactor;
  if (z > 0) {
    // ZoomBand returns -10 to 10, so the index stays within the 21 table entries.
    const size_t band = size_t(view::ZoomBand(z) + 10);
    const double firstColumn = std::floor(geo_.ScrollX / z);
    // This is where the left edge of the first column falls, usually a little before the view's
    // edge. With zoom 4, ScrollX 10 and PlacementX 0, the first column is 2 and starts at 0 - (10
    // - 8) = -2.
    const double start = Round(geo_.PlacementX - (geo_.ScrollX - firstColumn * z));
    // Numbers count from the ruler origin: with the origin at column 5, column 2 gets -3.
    const int64_t first = RoundHalfEven64(firstColumn - rulerOriginX_);
    const std::vector<view::RulerTick> ticks =
        view::RulerTicks(start, first, z, length, ticks_.MajorTickSpacing[band], ticks_.MediumTickSpacing[band],
                         ticks_.MinorTickSpacing[band]);
    QImage surface = dc.PaintView();
    QPainter p(&surface);
    p.setFont(horiRuler_->font());
    p.setPen(QColor(0, 0, 0));
    for (const view::RulerTick& t : ticks) {
      const int32_t xi = Round(t.X);
      switch (t.Kind) {
        case view::TickKind::Long: {
          VerticalLine(dc, xi, 0, 16);
          const QRect box = RectOf(Round(t.X + 1), 1, Round(t.X + 50), 17);
          // The clip cuts a long number off about 49 pixels after its tick.
          p.setClipRect(box);
          // Numbers before the origin are shown without their sign. Widening to 64 bits first
          // keeps the absolute value of the smallest 32-bit number defined.
          p.drawText(box, Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine,
                     QString::number(std::abs(int64_t(t.Number))));
          break;
        }
        case view::TickKind::Medium: VerticalLine(dc, xi, 11, 16); break;
        case view::TickKind::Short: VerticalLine(dc, xi, 13, 16); break;
      }
    }
  }
  horiRuler_->update();
}

void Canvas::DrawVerticalRuler() {
  platform::Dc& dc = vertRuler_->Surface();
  if (!dc.Section()) return;
  const int32_t length = vertRuler_->height();
  vertRuler_->Clear();
  VerticalLine(dc, 16, 0, length);
  const double z = geo_.ZoomFactor;
  if (z > 0) {
    const size_t band = size_t(view::ZoomBand(z) + 10);
    const double firstRow = std::floor(geo_.ScrollY / z);
    const double start = Round(geo_.PlacementY - (geo_.ScrollY - firstRow * z));
    const int64_t first = RoundHalfEven64(firstRow - rulerOriginY_);
    const std::vector<view::RulerTick> ticks =
        view::RulerTicks(start, first, z, length, ticks_.MajorTickSpacing[band], ticks_.MediumTickSpacing[band],
                         ticks_.MinorTickSpacing[band]);
    // The digits run downwards, spaced by two thirds of their height in the view's
    // own font.
    const QFontMetrics own(font());
    QImage surface = dc.PaintView();
    QPainter p(&surface);
    p.setFont(vertRuler_->font());
    p.setPen(QColor(0, 0, 0));
    for (const view::RulerTick& t : ticks) {
      const int32_t yi = Round(t.X);
      switch (t.Kind) {
        case view::TickKind::Long: {
          HorizontalLine(dc, yi, 0, 16);
          const QString digits = QString::number(std::abs(int64_t(t.Number)));
          for (int k = 0; k < digits.size(); ++k) {
            const QString digit = digits.mid(k, 1);
            const double w = own.horizontalAdvance(digit), h = own.height();
            // With a font height of 15, the digits of 120 start at t.X, t.X + 10 and t.X + 20.
            const double top = t.X + k * h / 1.5;
            const QRect box = RectOf(Round(w / 2 - 1), Round(top), Round(w / 2 - 1 + 17), Round(top + 20));
            p.setClipRect(box);
            p.drawText(box, Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, digit);
          }
          break;
        }
        case view::TickKind::Medium: HorizontalLine(dc, yi, 11, 16); break;
        case view::TickKind::Short: HorizontalLine(dc, yi, 13, 16); break;
      }
    }
  }
  vertRuler_->update();
}

void Canvas::DrawRulerPointerMarks(double x, double y) {
  if (!showRuler_) return;
  platform::Dc& h = horiRuler_->Surface();
  // Inverting the old mark again takes it away; this has to happen before rulerMarkX_ is
  // overwritten.
  if (rulerMarkX_ != kNoMark) platform::InvertLine(h, guidePen_, rulerMarkX_, 0, rulerMarkX_, 16);
  rulerMarkX_ = Round(x);
  platform::InvertLine(h, guidePen_, rulerMarkX_, 0, rulerMarkX_, 16);
  horiRuler_->update();
  platform::Dc& v = vertRuler_->Surface();
  if (rulerMarkY_ != kNoMark) platform::InvertLine(v, guidePen_, 0, rulerMarkY_, 16, rulerMarkY_);
  rulerMarkY_ = Round(y);
  platform::InvertLine(v, guidePen_, 0, rulerMarkY_, 16, rulerMarkY_);
  vertRuler_->update();
}

void Canvas::EraseRulerPointerMarks() {
  if (rulerMarkX_ != kNoMark) platform::InvertLine(horiRuler_->Surface(), guidePen_, rulerMarkX_, 0, rulerMarkX_, 16);
  if (rulerMarkY_ != kNoMark) platform::InvertLine(vertRuler_->Surface(), guidePen_, 0, rulerMarkY_, 16, rulerMarkY_);
  horiRuler_->update();
  vertRuler_->update();
  // With the positions reset, a second call inverts nothing and so cannot bring the marks back.
  rulerMarkX_ = rulerMarkY_ = kNoMark;
}

void Canvas::DrawOriginGuides(int32_t guideX, int32_t guideY) {
  // Guide positions are in corner-box coordinates.
  const int32_t x = guideX - kCorner, y = guideY - kCorner;
  platform::InvertLine(backBufferDC_, guidePen_, 0, y, geo_.ViewWidth, y);
  platform::InvertLine(backBufferDC_, guidePen_, x, 0, x, geo_.ViewHeight);
}

void Canvas::BeginOriginDrag(QPointF) {
  MouseIsDown = true;
  // Guide position 0 means -17 on the surface, so the first erase in TrackOriginDrag falls outside
  // the view, where no guide was drawn yet.
  originGuideX_ = originGuideY_ = 0;
  // The ants would paint over the inverted guides and leave wrong pixels behind when
  // the guides are erased; they rest while the guides are shown.
  TimAntTag = timAnt_->isActive() ? "True" : "False";
  timAnt_->stop();
}

void Canvas::TrackOriginDrag(QPointF p) {
  if (!MouseIsDown) return;
  const int32_t nx = Round(p.x() - kCorner), ny = Round(p.y() - kCorner);
  // The first call removes the guides of the previous move and the second draws the new ones.
  DrawOriginGuides(originGuideX_, originGuideY_);
  DrawOriginGuides(nx + kCorner, ny + kCorner);
  platform::Dc& h = horiRuler_->Surface();
  platform::InvertLine(h, guidePen_, originGuideX_ - kCorner, 0, originGuideX_ - kCorner, 17);
  platform::InvertLine(h, guidePen_, nx, 0, nx, 17);
  platform::Dc& v = vertRuler_->Surface();
  platform::InvertLine(v, guidePen_, 0, originGuideY_ - kCorner, 17, originGuideY_ - kCorner);
  platform::InvertLine(v, guidePen_, 0, ny, 17, ny);
  horiRuler_->update();
  vertRuler_->update();
  // The positions are stored in corner-box coordinates, as DrawOriginGuides expects, and the next
  // move or the end of the drag erases exactly there.
  originGuideX_ = nx + kCorner;
  originGuideY_ = ny + kCorner;
  UpdateGraphics();
}

void Canvas::EndOriginDrag(QPointF p) {
  // Without a drag under way there are no guides to remove, and inverting them would leave lines
  // in the back buffer.
  if (!MouseIsDown) return;
  MouseIsDown = false;
  // Takes the last guides out of the back buffer, so that the UpdateGraphics call below no longer
  // finds them there.
  DrawOriginGuides(originGuideX_, originGuideY_);
  const double vx = p.x() - kCorner, vy = p.y() - kCorner;
  // A drop outside the view keeps the old origin. A drop at 117 in corner-box coordinates is
  // surface pixel 100, and the image position there becomes the new zero.
  if (vx >= 0 && vx < geo_.ViewWidth && vy >= 0 && vy < geo_.ViewHeight) {
    rulerOriginX_ = geo_.ScreenToImageX(Round(p.x()) - kCorner, true);
    rulerOriginY_ = geo_.ScreenToImageY(Round(p.y()) - kCorner, true);
  }
  // Both rulers are redrawn whatever the drop, so no guide stays on them.
  UpdateGraphics();
  DrawRulers(true, true);
  // The ants resume only if their timer was running when the drag began.
  if (TimAntTag == "True") timAnt_->start();
}
