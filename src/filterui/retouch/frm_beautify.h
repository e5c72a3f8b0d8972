#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include <QDialog>
#include <QImage>

#include "adjust/ui/live_preview.h"
#include "filters/retouch/retouch_brush.h"
#include "filters/retouch/retouch_view.h"
#include "filters/retouch/retouch_warp.h"
#include "image/cimage_fwd.h"
#include "image/selection/cselection.h"

class Canvas;
class QLabel;
class QPushButton;
class QRadioButton;
class QScrollBar;
class QTimer;
class RetouchPicture;

namespace controls {
class Slider;
class ToolButton;
}  // namespace controls

// The retouch window: eight hand tools on an enlarged view of the active document. The
// tool is the filter key in FilterState::CurrentFilterKey. The document's pixels are
// edited in place with its history off; OK makes them one step named by the caption,
// Cancel, Esc and the close box put the document back as it was.
class FrmBeautify : public QDialog {
  Q_OBJECT

 public:
  enum class Tool { SmoothSkin, VirBlurByHandle, VirBlurByShape, LocalColorize, LocalMasic, ChangeEye, ThinFace, Liquefaction };

  explicit FrmBeautify(Canvas& canvas, QWidget* parent = nullptr);
  ~FrmBeautify() override;

  // The tool of a filter key; false for a key that names none.
  static bool ToolOfKey(const std::string& key, Tool& tool);
  static const char* CaptionOf(Tool tool);
  static std::string NoMemoryMessage(const std::string& caption);

  // Holds the document, sets the tool up and draws the first view. False (the window
  // unusable, the document untouched) for a key of no tool, a document that is not a
  // 24-bit picture, or, with the message, when the working memory is not there.
  bool Load();
  int ShowModal();
  void done(int result) override;

  // ---- For the tests ----
  Tool CurrentTool() const { return tool_; }
  int32_t BrushRadius() const { return brushRadius_; }
  int32_t BrushStrength() const { return brushStrength_; }
  int32_t ToolMode() const { return toolMode_; }
  int32_t FocusRange() const { return focusRange_; }
  int32_t GradientRange() const { return gradientRange_; }
  const retouch::ViewGeometry& Geometry() const { return view_; }
  const retouch::ZoomSteps& ZoomTable() const { return zoom_; }
  RetouchPicture* Picture() const { return picCanvas_; }
  QWidget* ToolStrip() const { return picTool_; }
  controls::Slider* RadiusSlider() const { return sliderRadius_; }
  controls::Slider* StrengthSlider() const { return sliderStrength_; }
  controls::Slider* ZoomSlider() const { return zoomSlider_; }
  QRadioButton* WorkingMode(int32_t i) const { return optWorkingMode_[size_t(i)]; }
  QRadioButton* Shape(int32_t i) const { return optShape_[size_t(i)]; }
  controls::ToolButton* LiquefyButton(int32_t i) const { return toolButtons_[size_t(i)]; }
  QPushButton* OkButton() const { return cmdOk_; }
  QPushButton* CancelButton() const { return cmdCancel_; }
  QPushButton* ResetButton() const { return cmdReset_; }
  QLabel* Hint() const { return lblHint_; }
  const QImage& ViewImage() const { return buffer_; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  // Set-up.
  void BuildControls();
  void SetUpTool();
  bool PrepareLayers();
  bool IsBrush() const;
  bool IsWarp() const { return tool_ == Tool::ThinFace || tool_ == Tool::Liquefaction; }
  void RebuildEffect();

  // The view.
  void ArrangeControls();
  void FitToWindow();
  void UpdateViewBuffer();
  void ApplyScrollBars();
  void ClampAndApply();
  void RenderView();
  void PresentView();
  void DrawOutline();
  void StepZoom(int32_t by);
  void SetZoomPicture(bool zoomIn, const char* state);

  // Pointer, keys and controls.
  void OnPointerDown(Qt::MouseButton button, QPointF at);
  void OnPointerMove(QPointF at);
  void OnPointerUp(Qt::MouseButton button, QPointF at);
  void OnPointerEntered();
  void OnPointerHover(QPoint at);
  void OnPointerLeave();
  void OnStrengthReleased();
  void OnWorkingMode(int32_t i);
  void OnShape(int32_t i);
  void SelectLiquefyTool(int32_t i);
  void BuildFalloff();
  void RenderShapeBlur();
  void RecomputeRanges(bool focusToo);
  void OnOk();
  void OnReset();
  bool ZoomButtonEvent(bool zoomIn, QEvent* event);

  Canvas& canvas_;
  Tool tool_ = Tool::SmoothSkin;
  std::string caption_;
  adjust_ui::LivePreview preview_;
  bool unloaded_ = true;

  // The pictures: the document (work), its unedited copy and the effect layer.
  CImage* working_ = nullptr;
  CImagePtr effect_;
  CSelection effectSelection_;
  int32_t imageWidth_ = 0, imageHeight_ = 0, imageStride_ = 0;
  std::vector<uint8_t> brushMask_;
  retouch::BrushLayers layers_;
  retouch::WarpField warp_;

  int32_t brushRadius_ = 0, brushStrength_ = 0, focusRange_ = 0, gradientRange_ = 0, toolMode_ = 0;
  int32_t pointerX_ = -10000, pointerY_ = -10000, strokeX_ = 0, strokeY_ = 0, hoverX_ = 0, hoverY_ = 0;
  bool buttonPressed_ = false, zoomButtonHover_ = false, pointerInside_ = false;

  retouch::ZoomSteps zoom_;
  retouch::ViewGeometry view_;
  bool updatingScroll_ = false;
  QImage buffer_;

  RetouchPicture* picCanvas_ = nullptr;
  QScrollBar* horiScroll_ = nullptr;
  QScrollBar* vertScroll_ = nullptr;
  QWidget* picToolBar_ = nullptr;
  QWidget* picTool_ = nullptr;
  std::array<controls::ToolButton*, 10> toolButtons_{};
  QLabel* zoomOut_ = nullptr;
  QLabel* zoomIn_ = nullptr;
  controls::Slider* zoomSlider_ = nullptr;
  QPushButton* zoomOri_ = nullptr;
  QLabel* lblHint_ = nullptr;
  QWidget* picPanel0_ = nullptr;
  QWidget* picPanel1_ = nullptr;
  QWidget* picStrength_ = nullptr;
  QWidget* picPenMode_ = nullptr;
  QWidget* picFeather_ = nullptr;
  QWidget* picButton_ = nullptr;
  controls::Slider* sliderRadius_ = nullptr;
  controls::Slider* sliderStrength_ = nullptr;
  controls::Slider* sliderFeather_ = nullptr;
  controls::Slider* sliderFocus_ = nullptr;
  controls::Slider* sliderGradient_ = nullptr;
  QLabel* lblRadiusValue_ = nullptr;
  QLabel* lblStrength_ = nullptr;
  QLabel* lblStrengthValue_ = nullptr;
  QLabel* lblStrengthLow_ = nullptr;
  QLabel* lblStrengthHigh_ = nullptr;
  QLabel* lblFocusValue_ = nullptr;
  QLabel* lblFeatherValue_ = nullptr;
  std::array<QRadioButton*, 2> optWorkingMode_{};
  std::array<QRadioButton*, 2> optShape_{};
  QPushButton* cmdReset_ = nullptr;
  QPushButton* cmdOk_ = nullptr;
  QPushButton* cmdCancel_ = nullptr;
  QTimer* timHover_ = nullptr;
  QTimer* timZoomIn_ = nullptr;
  QTimer* timZoomOut_ = nullptr;
};
