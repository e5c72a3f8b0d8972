// The retouch window's pointer, keys, sliders and buttons.
#include <algorithm>
#include <cstring>

#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QTimer>

#include "base/pixel_math.h"
#include "controls/slider.h"
#include "controls/tool_button.h"
#include "filterui/retouch/frm_beautify.h"
#include "filterui/retouch/retouch_picture.h"
#include "image/cimage.h"

// Starts a stroke whose first segment begins and ends at the same point, so a click without
// movement already acts.
void FrmBeautify::OnPointerDown(Qt::MouseButton button, QPointF at) {
  if (button != Qt::LeftButton || unloaded_) return;
  buttonPressed_ = true;
  strokeX_ = RoundHalfEven(at.x());
  strokeY_ = RoundHalfEven(at.y());
  OnPointerMove(at);
}

void FrmBeautify::OnPointerMove(QPointF at) {
  if (unloaded_) return;
  // Clamping before rounding keeps the result within 32 bits: 3,000,000,000 becomes 1,000,000.
  // Positions outside the pane are still allowed, so a stroke can run over the edge.
  const int32_t x = RoundHalfEven(std::clamp(at.x(), -1.0e6, 1.0e6));
  const int32_t y = RoundHalfEven(std::clamp(at.y(), -1.0e6, 1.0e6));
  if (IsBrush()) {
    pointerX_ = x, pointerY_ = y;
    if (buttonPressed_) {
      // Paints from the last position to this one, converted to image coordinates. The end then
      // becomes the next start, so fast movements leave no gaps.
      retouch::PaintBrushStroke(layers_, view_.WindowToImageX(strokeX_), view_.WindowToImageY(strokeY_),
                                view_.WindowToImageX(x), view_.WindowToImageY(y), brushRadius_);
      strokeX_ = x, strokeY_ = y;
    }
  } else if (IsWarp()) {
    pointerX_ = x, pointerY_ = y;
    if (buttonPressed_) {
      const uint8_t* backup = layers_.A;
      // Modes 0 and 6 to 9 are given a start and an end, so they work on segments. Modes 1 to 5
      // act on the spot and get a single dab per call, which is why repeated calls at rest build
      // up.
      if (toolMode_ == 0 || toolMode_ >= 6) {
        retouch::WarpStroke(warp_, backup, layers_.Work, imageStride_, view_.WindowToImageX(strokeX_),
                            view_.WindowToImageY(strokeY_), view_.WindowToImageX(x), view_.WindowToImageY(y),
                            brushRadius_, toolMode_);
        strokeX_ = x, strokeY_ = y;
      } else {
        retouch::WarpDab(warp_, backup, layers_.Work, imageStride_, view_.WindowToImageX(x), view_.WindowToImageY(y),
                         0, 0, brushRadius_, toolMode_);
      }
    }
  } else if (tool_ == Tool::ChangeEye) {
    // Just moves the outline; the eye is scaled on release.
    pointerX_ = x, pointerY_ = y;
  } else if (buttonPressed_) {
    // The centre of the shape follows the pointer only while the button is held, so passing over
    // the picture does not shift it.
    pointerX_ = x, pointerY_ = y;
    RenderShapeBlur();
  }
  RenderView();
  PresentView();
}

void FrmBeautify::OnPointerUp(Qt::MouseButton, QPointF) {
  if (unloaded_) return;
  // Tested before the flag is cleared below, so one press scales the eye once, at the last pointer
  // position.
  if (tool_ == Tool::ChangeEye && buttonPressed_)
    retouch::ScaleEye(layers_.Work, effect_->Pointer(), imageStride_, imageWidth_, imageHeight_,
                      view_.WindowToImageX(pointerX_), view_.WindowToImageY(pointerY_), brushRadius_, brushStrength_);
  buttonPressed_ = false;
  RenderView();
  PresentView();
}

void FrmBeautify::OnPointerEntered() {
  // A moving pointer is not resting, so the repeat timer stops even when the rest of the method is
  // skipped.
  timHover_->stop();
  if (pointerInside_) return;
  pointerInside_ = true;
  // The outline stands for the cursor inside the view.
  if (tool_ != Tool::VirBlurByShape) picCanvas_->setCursor(Qt::BlankCursor);
}

void FrmBeautify::OnPointerHover(QPoint at) {
  if (!(QGuiApplication::mouseButtons() & Qt::LeftButton)) return;
  // Remembered for the timer, which passes this point to OnPointerMove.
  hoverX_ = at.x(), hoverY_ = at.y();
  // Twirl, pucker and bloat keep acting while the pointer rests with the button held.
  if (IsWarp() && toolMode_ >= 2 && toolMode_ <= 5) timHover_->start();
  else timHover_->stop();
}

void FrmBeautify::OnPointerLeave() {
  timHover_->stop();
  pointerInside_ = false;
  // The shape blur keeps its pointer position, because that is the centre of the shape. The other
  // tools drop theirs, which takes the outline off the view.
  if (tool_ == Tool::VirBlurByShape || unloaded_) return;
  pointerX_ = pointerY_ = -10000;
  picCanvas_->unsetCursor();
  RenderView();
  PresentView();
}

void FrmBeautify::OnStrengthReleased() {
  if (unloaded_) return;
  // The warp tools need just a new falloff table, and it affects later strokes.
  if (IsWarp()) {
    BuildFalloff();
    return;
  }
  if (tool_ == Tool::ChangeEye || tool_ == Tool::LocalColorize) return;
  // The effect must be fresh before it is blended again. The mask is left alone here, so the
  // painted areas survive a change of strength.
  RebuildEffect();
  if (tool_ == Tool::VirBlurByShape) RenderShapeBlur();
  else retouch::ReBlend(layers_);
  RenderView();
  PresentView();
}

void FrmBeautify::OnWorkingMode(int32_t i) {
  // A click on the button already chosen still arrives here; without this test it would invert the
  // mask while the mode stayed the same.
  if (i == toolMode_ || unloaded_) return;
  toolMode_ = i;
  if (IsWarp()) {
    BuildFalloff();
  } else if (IsBrush()) {
    // The other mode reads the mask inverted, so the picture stays.
    retouch::InvertMask(layers_);
    layers_.Mode = i;
  }
}

void FrmBeautify::OnShape(int32_t i) {
  if (unloaded_) return;
  toolMode_ = i;
  RenderShapeBlur();
  RenderView();
  PresentView();
}

void FrmBeautify::SelectLiquefyTool(int32_t i) {
  for (controls::ToolButton* b : toolButtons_) b->SetButtonState(controls::ToolButtonState::Normal);
  toolButtons_[size_t(i)]->SetButtonState(controls::ToolButtonState::Selected);
  toolMode_ = i;
  // The table depends on the mode, so it is rebuilt after toolMode_ is set. Shortcut keys take
  // this path too, which keeps the buttons in step.
  BuildFalloff();
}

void FrmBeautify::BuildFalloff() {
  if (!IsWarp()) return;
  // Face thinning keeps the density at the slider's default.
  const int32_t density = tool_ == Tool::Liquefaction ? sliderFeather_->Value() : 50;
  retouch::BuildFalloffTable(warp_, toolMode_, brushStrength_, density);
}

void FrmBeautify::RenderShapeBlur() {
  if (tool_ != Tool::VirBlurByShape || !layers_.B) return;
  retouch::RenderShapeBlur(layers_, view_.WindowToImageX(pointerX_), view_.WindowToImageY(pointerY_), focusRange_,
                           gradientRange_, toolMode_);
}

void FrmBeautify::RecomputeRanges(bool focusToo) {
  // Both ranges are measured against the shorter side of the picture.
  const int32_t shorter = std::min(imageWidth_, imageHeight_);
  if (focusToo) focusRange_ = retouch::FocusRangeOf(sliderFocus_->Value(), shorter);
  gradientRange_ = retouch::GradientRangeOf(sliderFocus_->Value(), sliderGradient_->Value(), shorter);
}

void FrmBeautify::OnOk() {
  if (unloaded_) return;
  // One step named by the caption: the document takes the result as one operation.
  preview_.Commit(caption_);
  accept();
}

void FrmBeautify::OnReset() {
  if (unloaded_) return;
  const size_t bytes = size_t(imageStride_) * size_t(imageHeight_);
  const uint8_t* backup = preview_.BackupImage()->Pointer();
  // The brush tools have a mask to reset as well, and for manual blur and the colour pen the
  // starting picture is the effect layer, so copying the original back would not do.
  if (IsBrush()) retouch::ResetBrush(layers_);
  else std::memcpy(layers_.Work, backup, bytes);
  // Otherwise the next stroke would start from the old displacements on a restored picture.
  if (IsWarp()) warp_.Clear();
  if (tool_ == Tool::ChangeEye) std::memcpy(effect_->Pointer(), backup, bytes);
  RenderView();
  PresentView();
}

bool FrmBeautify::eventFilter(QObject* watched, QEvent* event) {
  if (watched == zoomIn_ || watched == zoomOut_) {
    if (ZoomButtonEvent(watched == zoomIn_, event)) return true;
  }
  if (event->type() == QEvent::KeyPress && !unloaded_) {
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (key == Qt::Key_Escape) {
      reject();
      return true;
    }
    if (IsWarp()) {
      // Stays -1 for a key without a tool. The event is passed on even after a match, so it may
      // climb to a parent and arrive again; choosing the same tool twice does no harm.
      int32_t tool = -1;
      switch (key) {
        case Qt::Key_W: tool = 0; break;
        case Qt::Key_R: tool = 1; break;
        case Qt::Key_C: tool = 2; break;
        case Qt::Key_A: tool = 3; break;
        case Qt::Key_S: tool = 5; break;
        case Qt::Key_B: tool = 6; break;
        default: break;
      }
      if (tool >= 0) SelectLiquefyTool(tool);
    }
  }
  return QDialog::eventFilter(watched, event);
}
