// Zoom, scrolling and placement of the document view.
#include <algorithm>
#include <cmath>

#include <QScrollBar>

#include "base/pixel_math.h"
#include "view/canvas.h"
#include "view/surface_widget.h"
#include "view/zoom_box.h"

namespace {

// Keeps the zoom factor, scroll ranges, scroll offset and scroll bars in step, with the shared
// state held in geo_. A zoom change runs in a fixed order: the factor is set,
// AdjustScrollAndShowRange derives ranges, scales and placement from it, ClampScrollPosition
// brings the offset into the new range and moves the thumbs, and RedrawAll paints. Input from a
// bar takes the opposite path through OnScrollValue, which turns a bar value into an offset.
// suppressScrollEvents_ keeps the two directions apart, so bar writes made here are not taken for
// scrolling by the user.
void ApplyAxisToBar(QScrollBar* bar, const view::ScrollAxis& axis) {
  if (!axis.BarEnabled) {
    // A bar with nothing to scroll shows no thumb, rather than one left where it last was.
    bar->setRange(0, 0);
    bar->setEnabled(false);
    return;
  }
  bar->setEnabled(true);
  bar->setRange(0, axis.BarMax);
  bar->setSingleStep(axis.LineStep);
  bar->setPageStep(axis.PageStep);
}

}  // namespace

// Has to run before ClampScrollPosition, which limits by the ScrollMax values and divides by the
// scales set here. ScrollX and ScrollY are left alone, so they may lie outside the new range until
// that clamp.
void Canvas::AdjustScrollAndShowRange() {
  // setRange can pull a bar's value into the new range and emit a value change; OnScrollValue
  // would then overwrite the offset. The flag is a plain bool, so a nested use would lift the
  // guard too early.
  suppressScrollEvents_ = true;
  const double z = geo_.ZoomFactor;
  const view::ScrollAxis x = view::ComputeScrollAxis(geo_.CanvasWidth, z, geo_.ViewWidth, true);
  const view::ScrollAxis y = view::ComputeScrollAxis(geo_.CanvasHeight, z, geo_.ViewHeight, false);
  geo_.ScrollMaxX = x.ScrollMax;
  geo_.ScrollScaleX = x.ScrollScale;
  geo_.VisibleWidth = x.Visible;
  geo_.PlacementX = x.Placement;
  geo_.ScrollMaxY = y.ScrollMax;
  geo_.ScrollScaleY = y.ScrollScale;
  geo_.VisibleHeight = y.Visible;
  geo_.PlacementY = y.Placement;
  ApplyAxisToBar(horiScroll_, x);
  ApplyAxisToBar(vertScroll_, y);
  suppressScrollEvents_ = false;
}

void Canvas::ClampScrollPosition() {
  // An axis with a negative maximum is held at 0; std::clamp also needs its upper bound not to be
  // below the lower one.
  geo_.ScrollX = std::clamp(geo_.ScrollX, 0.0, std::max(geo_.ScrollMaxX, 0.0));
  geo_.ScrollY = std::clamp(geo_.ScrollY, 0.0, std::max(geo_.ScrollMaxY, 0.0));
  // The bars are rewritten when a range changed as well: a new scale moves the thumb
  // even where the offset in content pixels stayed.
  if (geo_.ScrollX == geo_.AppliedScrollX && geo_.ScrollY == geo_.AppliedScrollY &&
      geo_.ScrollMaxX == geo_.AppliedScrollMaxX && geo_.ScrollMaxY == geo_.AppliedScrollMaxY)
    return;
  geo_.AppliedScrollX = geo_.ScrollX;
  geo_.AppliedScrollY = geo_.ScrollY;
  geo_.AppliedScrollMaxX = geo_.ScrollMaxX;
  geo_.AppliedScrollMaxY = geo_.ScrollMaxY;
  suppressScrollEvents_ = true;
  // Offsets are in content pixels, bar values in bar units: with a scale of 2, an offset of 101
  // gives 50.5, which rounds to the even 50. The offset itself keeps its 101.
  horiScroll_->setValue(RoundHalfEven(geo_.ScrollX / geo_.ScrollScaleX));
  vertScroll_->setValue(RoundHalfEven(geo_.ScrollY / geo_.ScrollScaleY));
  suppressScrollEvents_ = false;
}

void Canvas::OnScrollValue(bool horizontal, int value) {
  if (suppressScrollEvents_) return;
  if (horizontal) {
    geo_.ScrollX = value * geo_.ScrollScaleX;
    // Recording the offset as applied tells ClampScrollPosition that the bar already stands there,
    // so it does not write it again.
    geo_.AppliedScrollX = geo_.ScrollX;
  } else {
    geo_.ScrollY = value * geo_.ScrollScaleY;
    geo_.AppliedScrollY = geo_.ScrollY;
  }
  UpdateBufferImage();
  UpdateGraphics();
  DrawRulers(horizontal, !horizontal);
  if (host_ && host_->LowerPanelPage() == ICanvasHost::kNavigatorPage) host_->UpdateBlendImage(false, true);
}

void Canvas::WriteZoomText() {
  txtZoomFactor_->setText(QString::fromStdString(view::ZoomText(geo_.ZoomFactor)));
  txtZoomFactor_->setCursorPosition(0);  // a text wider than the box shows its start
  // The navigator's zoom box and slider follow every zoom change, whichever page shows.
  if (host_ && Cimg) host_->UpdateStandardZoomControlState();
}

void Canvas::RedrawAll() {
  UpdateBufferImage();
  UpdateGraphics();
  DrawRulers(true, true);
}

bool Canvas::SetZoomFactor(int32_t mode, double newFactor) {
  if (!Cimg) return false;
  const int32_t w = geo_.CanvasWidth, h = geo_.CanvasHeight;
  // The image point at the centre of the visible area stays there.
  const int32_t cx = geo_.ScreenToImageX(RoundHalfEven(geo_.VisibleWidth / 2.0 + geo_.PlacementX), true);
  // Both centre coordinates are taken while geo_ still holds the old zoom, placement and visible
  // size; after AdjustScrollAndShowRange they would name another image point.
  const int32_t cy = geo_.ScreenToImageY(RoundHalfEven(geo_.VisibleHeight / 2.0 + geo_.PlacementY), true);
  const double old = geo_.ZoomFactor;
  double z = old;
  switch (mode) {
    case 2:
      if (!view::ZoomFactorAccepted(newFactor, w, h)) return false;
      z = newFactor;
      break;
    case 1:
      z = view::ZoomInStep(old);
      break;
    case 0:
      if (!view::ZoomOutStep(old, w, h, z)) return false;
      break;
    default:
      return false;
  }
  // An unchanged factor stops here, so the scroll position is not recentred and nothing is
  // redrawn.
  if (z == old) return false;
  geo_.ZoomFactor = z;
  if (MarchingAnt) MarchingAnt->SetScaleFactor(z);
  WriteZoomText();
  AdjustScrollAndShowRange();
  AdjustMemoryBitmap(false);
  // The visible size is already the one for the new zoom. For image column 100 at zoom 2 with 300
  // pixels visible, the offset is 200 - 150 = 50; near an edge the result can leave the range,
  // which the clamp corrects.
  geo_.ScrollX = cx * z - geo_.VisibleWidth / 2.0;
  geo_.ScrollY = cy * z - geo_.VisibleHeight / 2.0;
  ClampScrollPosition();
  RedrawAll();
  if (host_) host_->UpdateBlendImage(false, true);
  return false;
}

// Unlike SetZoomFactor, this keeps the offset in content pixels rather than the centre point, and
// recomputes and redraws even when the factor is unchanged.
void Canvas::ApplyZoom(double z) {
  geo_.ZoomFactor = z;
  if (MarchingAnt) MarchingAnt->SetScaleFactor(z);
  WriteZoomText();
  AdjustScrollAndShowRange();
  AdjustMemoryBitmap(false);
  ClampScrollPosition();
  RedrawAll();
}

void Canvas::ShowImageAtBestPosition() {
  ApplyZoom(view::BestPositionZoom(geo_.CanvasWidth, geo_.CanvasHeight, geo_.ViewWidth, geo_.ViewHeight,
                                   geo_.ZoomFactor));
}

void Canvas::ShowImageAtItsOriginalSize() {
  if (!Cimg) return;
  ApplyZoom(1);
  if (host_ && host_->LowerPanelPage() == ICanvasHost::kNavigatorPage) host_->UpdateBlendImage(true, true);
}

void Canvas::ShowImageAtFitToScreen() {
  if (!Cimg || geo_.CanvasWidth <= 0 || geo_.CanvasHeight <= 0) return;
  // The smaller ratio makes both sides fit: a 1600 x 900 image in an 800 x 600 view gives
  // min(0.667, 0.5) = 0.5, so 800 x 450.
  const double z = std::min(double(geo_.ViewHeight) / geo_.CanvasHeight, double(geo_.ViewWidth) / geo_.CanvasWidth);
  if (!(z > 0)) return;  // a surface without area has nothing to fit
  ApplyZoom(z);
  if (host_ && host_->LowerPanelPage() == ICanvasHost::kNavigatorPage) host_->UpdateBlendImage(true, true);
}

void Canvas::ShowImageAtFillScreen() {
  if (!Cimg || geo_.CanvasWidth <= 0 || geo_.CanvasHeight <= 0) return;
  // The larger ratio covers the view on both axes: 1600 x 900 in 800 x 600 gives 0.667, about 1067
  // x 600, and the surplus width is left to scrolling.
  const double z = std::max(double(geo_.ViewHeight) / geo_.CanvasHeight, double(geo_.ViewWidth) / geo_.CanvasWidth);
  if (!(z > 0)) return;
  ApplyZoom(z);
  if (host_ && host_->LowerPanelPage() == ICanvasHost::kNavigatorPage) host_->UpdateBlendImage(true, true);
}

void Canvas::SetHoriVertPos(double hori, double vert, bool /*isForPreview*/) {
  // The positions are offsets in content pixels, not bar values; out-of-range ones are clamped
  // before the redraw.
  geo_.ScrollX = hori;
  geo_.ScrollY = vert;
  ClampScrollPosition();
  RedrawAll();
}

void Canvas::GetBestFitInfo(int32_t destWidth, int32_t destHeight, int32_t& fitX, int32_t& fitY, int32_t& fitWidth,
                            int32_t& fitHeight) const {
  view::BestFitInfo(geo_.CanvasWidth, geo_.CanvasHeight, destWidth, destHeight, fitX, fitY, fitWidth, fitHeight);
}
