#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include <QWidget>

#include "panels/navigator/navigator_geometry.h"
#include "platform/dc.h"
#include "platform/dib_section.h"

class QLabel;
class QTimer;
namespace controls {
class Slider;
class TextBox;
}  // namespace controls

namespace panels {

class LowerPanelHost;
class NavigatorThumb;
class NavigatorZoomButton;

// The navigator page: the active document's thumbnail over the checkerboard with the
// outline of what the view shows, pressed and dragged to move the view, and the zoom
// row (text, zoom out, slider, zoom in). One set of state serves whichever document is
// active.
class NavigatorPanel : public QWidget {
  Q_OBJECT

 public:
  NavigatorPanel(QWidget* parent, LowerPanelHost& host, bool& pressedFlag);
  ~NavigatorPanel() override;

  // ---- the main window's calls ----
  void UpdatePlacementAndBuffer(bool forceUpdateCheckBoard);
  void UpdateBlendImage(bool refreshCanvasImage, bool calcPanRect);
  void UpdateStandardZoomControlState();
  void AdjustNavigatorEnabled();
  // Shows the page's frame lines when the active view holds an image.
  void ShowBorders();

  // ---- state, for the window and tests ----
  int32_t ThumbLeft() const { return left_; }
  int32_t ThumbTop() const { return top_; }
  int32_t ThumbWidth() const { return width_; }
  int32_t ThumbHeight() const { return height_; }
  const navigator::PanRect& VisibleRect() const { return rect_; }
  int32_t VisibleWidth() const { return visibleWidth_; }
  int32_t VisibleHeight() const { return visibleHeight_; }
  // What the thumbnail shows: the image buffer with the outline drawn over it.
  QImage ThumbnailPicture() const;
  // The thumbnail's cursor tag ("MouseDown", "OnVisibleRect", "OnOtherRect").
  const std::string& CursorTag() const { return cursorTag_; }
  // How often the image was scaled into the buffer.
  int64_t RenderCount() const { return renderCount_; }

  QWidget* PicPanView() const;
  controls::TextBox* TxtZoom() const { return txtZoom_; }
  controls::Slider* ZoomSlider() const { return zoomSlider_; }
  QWidget* ZoomOut() const;
  QWidget* ZoomIn() const;
  QTimer* TimZoomOut() const { return timZoomOut_; }
  QTimer* TimZoomIn() const { return timZoomIn_; }

  // ---- the thumbnail's pointer (thumbnail pixels) ----
  void ThumbPress(Qt::MouseButton button, double x, double y);
  void ThumbMove(double x, double y);
  void ThumbRelease();

  // ---- the zoom text ----
  void ZoomTextEnter();
  void ZoomTextWheel(bool up);

  // ---- the zoom buttons: zoomIn picks the button ----
  void ZoomButtonPress(bool zoomIn, Qt::MouseButton button);
  void ZoomButtonMove(bool zoomIn);
  void ZoomButtonRelease(bool zoomIn, Qt::MouseButton button, double x, double y);
  void ZoomButtonTick(bool zoomIn);
  // The picture a button shows ("Normal", "Over", "Down", "Disabled").
  std::string ZoomButtonState(bool zoomIn) const;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  friend class NavigatorThumb;
  bool HasImage() const;
  // An image whose thumbnail has at least one pixel.
  bool HasThumbnail() const;
  bool CreateCheckerBuffer(int32_t width, int32_t height, int32_t cellSize, COLORREF color1, COLORREF color2,
                           bool force);
  bool CreateImageBuffer(int32_t width, int32_t height);
  void RenderImageToBuffer();
  void OnSliderChange();
  void SetThumbCursor(const std::string& tag);
  void TakeZoomStep(bool zoomIn);
  void ShowButton(bool zoomIn, const char* state);
  // The zoom box's text as the navigator writes it: no edit of the user's.
  void ShowZoomText(const std::string& text);

  LowerPanelHost& host_;
  bool& pressed_;
  NavigatorThumb* thumb_ = nullptr;
  controls::TextBox* txtZoom_ = nullptr;
  controls::Slider* zoomSlider_ = nullptr;
  NavigatorZoomButton* zoomOut_ = nullptr;
  NavigatorZoomButton* zoomIn_ = nullptr;
  QTimer* timZoomOut_ = nullptr;
  QTimer* timZoomIn_ = nullptr;

  int32_t left_ = 0, top_ = 0, width_ = 0, height_ = 0;
  std::unique_ptr<platform::DibSection> checker_;
  platform::Dc checkerDC_;
  int32_t checkerWidth_ = 0, checkerHeight_ = 0;
  std::unique_ptr<platform::DibSection> buffer_;
  platform::Dc bufferDC_;
  int32_t bufferWidth_ = 0, bufferHeight_ = 0;
  navigator::PanRect rect_;
  int32_t visibleWidth_ = 0, visibleHeight_ = 0;
  int32_t dragX_ = 0, dragY_ = 0;
  bool hover_ = false;
  bool suppressSlider_ = false;
  // The user changed the zoom box's text since the navigator last wrote it.
  bool zoomEdited_ = false;
  bool writingZoom_ = false;
  bool bordersShown_ = false;
  std::string cursorTag_;
  std::string buttonState_[2] = {"Disabled", "Disabled"};
  int64_t renderCount_ = 0;
};

}  // namespace panels
