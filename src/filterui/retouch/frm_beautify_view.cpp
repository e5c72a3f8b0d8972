// The retouch window's view: layout, fitting, scroll bars, zoom buttons and the drawing
// of the picture with the tool's outline.
#include <algorithm>

#include <QEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScrollBar>
#include <QTimer>

#include "controls/slider.h"
#include "filterui/retouch/frm_beautify.h"
#include "filterui/retouch/retouch_picture.h"
#include "image/cimage.h"
#include "panels/tool_box/tool_pictures.h"

void FrmBeautify::ArrangeControls() {
  if (isMinimized()) return;
  const int sw = width(), sh = height();
  // A window too small for the layout keeps the last good one.
  if (sw < 260 || sh < 40) return;
  const bool strip = tool_ == Tool::Liquefaction;
  // The strip takes 40 pixels off the left, so the canvas and the horizontal bar narrow by as
  // much. At the smallest accepted width, 260, the canvas still gets 260 - 219 - 40 = 1 pixel.
  const int left = strip ? 41 : 1, extra = strip ? 40 : 0;
  picCanvas_->setGeometry(left, 1, sw - 219 - extra, sh - 19);
  if (strip) picTool_->setGeometry(0, 0, 40, sh);
  picToolBar_->setGeometry(sw - 201, 1, 200, sh - 2);
  vertScroll_->setGeometry(sw - 219, 1, 17, sh - 19);
  horiScroll_->setGeometry(strip ? 42 : 1, sh - 19, sw - 219 - extra, 17);
  view_.ViewWidth = picCanvas_->width();
  view_.ViewHeight = picCanvas_->height();
}

// The layout and picture sizes go in before the fit zoom is taken, and the buffer is resized
// before RenderView draws into it.
void FrmBeautify::FitToWindow() {
  ArrangeControls();
  view_.ImageWidth = imageWidth_, view_.ImageHeight = imageHeight_;
  view_.Zoom = view_.FitZoom();
  const int32_t step = retouch::ZoomStepOf(zoom_, view_.Zoom);
  // A negative step leaves the slider where it was, while the fitted zoom stays in force.
  if (step >= 0) {
    updatingScroll_ = true;
    zoomSlider_->SetValue(step);
    updatingScroll_ = false;
  }
  view_.UpdateScrollRanges();
  ApplyScrollBars();
  ClampAndApply();
  UpdateViewBuffer();
  if (tool_ == Tool::VirBlurByShape) RenderShapeBlur();
  RenderView();
  PresentView();
}

void FrmBeautify::resizeEvent(QResizeEvent* event) {
  QDialog::resizeEvent(event);
  if (unloaded_) return;
  ArrangeControls();
  view_.UpdateScrollRanges();
  ApplyScrollBars();
  UpdateViewBuffer();
  // Unlike FitToWindow, a resize keeps the zoom. The bars have their new ranges by now, which
  // matters because QScrollBar cuts a value to its current range.
  view_.KeepRelativeScroll();
  ClampAndApply();
  RenderView();
  PresentView();
}

void FrmBeautify::UpdateViewBuffer() {
  const int w = std::max(view_.ViewWidth, 1), h = std::max(view_.ViewHeight, 1);
  // A buffer of the right size keeps its pixels. A new QImage starts uninitialised, so callers
  // must render before they present.
  if (buffer_.width() == w && buffer_.height() == h) return;
  buffer_ = QImage(w, h, QImage::Format_BGR888);
}

void FrmBeautify::ApplyScrollBars() {
  updatingScroll_ = true;
  const std::pair<QScrollBar*, const retouch::ViewAxis*> bars[] = {{horiScroll_, &view_.X}, {vertScroll_, &view_.Y}};
  for (const auto& [bar, axis] : bars) {
    bar->setEnabled(axis->Bar.Enabled);
    // setRange can change the bar's value and emit valueChanged by itself, so the flag stays up
    // around the whole loop.
    bar->setRange(0, axis->Bar.Maximum);
    bar->setSingleStep(std::max(axis->Bar.SmallChange, 1));
    bar->setPageStep(std::max(axis->Bar.LargeChange, 1));
  }
  updatingScroll_ = false;
}

void FrmBeautify::ClampAndApply() {
  if (!view_.ClampScrollPosition()) return;
  updatingScroll_ = true;
  horiScroll_->setValue(view_.BarValueX());
  vertScroll_->setValue(view_.BarValueY());
  updatingScroll_ = false;
}

// The outline goes into the same buffer as the picture, so moving it takes a full render to wipe
// the old one.
void FrmBeautify::RenderView() {
  if (buffer_.isNull() || !working_) return;
  // The stride is passed along because QImage pads rows to 4 bytes: 541 pixels need 1623 bytes but
  // take 1624.
  const retouch::ViewBuffer out{buffer_.width(), buffer_.height(), int32_t(buffer_.bytesPerLine()), buffer_.bits()};
  retouch::RenderImage(view_, working_->Pointer(), imageStride_, out);
  DrawOutline();
}

void FrmBeautify::PresentView() { picCanvas_->repaint(); }

void FrmBeautify::DrawOutline() {
  QPainter p(&buffer_);
  p.setRenderHint(QPainter::Antialiasing);
  QPen solid(Qt::white, 2);
  QPen dashed = solid;
  // Dash lengths count in pen widths: 3 and 1 at width 2 mean 6 and 2 pixels.
  dashed.setDashPattern({3, 1});
  // The pointer is used as view pixels, while the ranges are scaled by the zoom: a focusRange_ of
  // 20 at zoom 2 gives a radius of 40.
  const double x = pointerX_, y = pointerY_, z = view_.Zoom;
  auto circle = [&](double r, const QPen& pen) {
    p.setPen(pen);
    p.drawEllipse(QRectF(x - r, y - r, 2 * r, 2 * r));
  };
  if (tool_ == Tool::VirBlurByShape) {
    if (toolMode_ == 0) {
      circle(focusRange_ * z, solid);
      circle(gradientRange_ * z, dashed);
    } else {
      const double x0 = view_.X.Offset, x1 = view_.X.Offset + view_.X.Display;
      p.setPen(solid);
      p.drawLine(QPointF(x0, y - focusRange_ * z), QPointF(x1, y - focusRange_ * z));
      p.drawLine(QPointF(x0, y + focusRange_ * z), QPointF(x1, y + focusRange_ * z));
      p.setPen(dashed);
      p.drawLine(QPointF(x0, y - gradientRange_ * z), QPointF(x1, y - gradientRange_ * z));
      p.drawLine(QPointF(x0, y + gradientRange_ * z), QPointF(x1, y + gradientRange_ * z));
    }
    return;
  }
  // A far negative X means there is no pointer position to draw at. The shape blur has returned
  // above, so its outline is drawn regardless.
  if (pointerX_ <= -10000) return;
  circle(brushRadius_ * z, solid);
  const double arm = tool_ == Tool::ChangeEye ? 2 : 5;
  p.setPen(solid);
  p.drawLine(QPointF(x - arm, y), QPointF(x + arm, y));
  p.drawLine(QPointF(x, y - arm), QPointF(x, y + arm));
}

void FrmBeautify::StepZoom(int32_t by) {
  const int32_t v = zoomSlider_->Value();
  int32_t next = v + by;
  // A step that would pass an end lands on it: by = -5 takes 3 to 0, and by = 5 takes 96 to 100.
  if (by < 0 && v <= -by) next = 0;
  if (by > 0 && v >= 100 - by + 1) next = 100;
  zoomSlider_->SetValue(std::clamp(next, 0, 100));
}

void FrmBeautify::SetZoomPicture(bool zoomIn, const char* state) {
  QLabel* button = zoomIn ? zoomIn_ : zoomOut_;
  button->setPixmap(panels::ToolPictures::Load(QString::fromLatin1(zoomIn ? "PanZoomIn" : "PanZoomOut") +
                                               QString::fromLatin1(state)));
}

// The zoom buttons: a press shows the pressed face (the right button steps at once), a
// left release inside the button steps, hovering shows the raised face until the pointer
// is elsewhere.
bool FrmBeautify::ZoomButtonEvent(bool zoomIn, QEvent* event) {
  QLabel* button = zoomIn ? zoomIn_ : zoomOut_;
  const int32_t by = zoomIn ? 5 : -5;
  switch (event->type()) {
    case QEvent::MouseButtonPress: {
      auto* e = static_cast<QMouseEvent*>(event);
      // While this is set, moves cannot replace the pressed face with the raised one.
      buttonPressed_ = true;
      SetZoomPicture(zoomIn, "Down");
      if (e->button() == Qt::RightButton) StepZoom(by);
      return true;
    }
    case QEvent::MouseButtonRelease: {
      auto* e = static_cast<QMouseEvent*>(event);
      const QPointF at = e->position();
      // Qt sends the release to the pressed widget even when the pointer has left it, hence the
      // bounds test. A right release steps nothing, as its press already did.
      if (e->button() == Qt::LeftButton && at.x() > 0 && at.x() < button->width() && at.y() > 0 &&
          at.y() < button->height())
        StepZoom(by);
      buttonPressed_ = false;
      zoomButtonHover_ = false;
      SetZoomPicture(zoomIn, "Normal");
      return true;
    }
    case QEvent::MouseMove:
      if (!zoomButtonHover_ && !buttonPressed_) {
        zoomButtonHover_ = true;
        SetZoomPicture(zoomIn, "Over");
        (zoomIn ? timZoomIn_ : timZoomOut_)->start();
      }
      return false;
    default: return false;
  }
}
