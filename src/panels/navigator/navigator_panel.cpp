/*
 * Keeps an off-screen picture of the active view's image over a checkerboard and turns pointer and
 * zoom input into calls on that view. UpdatePlacementAndBuffer fixes the thumbnail's size and
 * fills the buffer; UpdateBlendImage then scales the view's visible part by that size, so it has
 * to run second. The outline is laid over a copy at paint time, so dragging it needs no new
 * scaling of the image. Slider, text and buttons all end in the view's SetZoomFactor, and flags
 * tell the panel's own writes to those controls from the user's.
 */
#include "panels/navigator/navigator_panel.h"

#include <QEnterEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QTimer>
#include <cmath>

#include "base/pixel_math.h"
#include "controls/slider.h"
#include "controls/text_box.h"
#include "image/cimage.h"
#include "panels/side_panel/lower_panel_host.h"
#include "panels/side_panel/panel_pictures.h"
#include "platform/gp_draw_image.h"
#include "platform/message_box.h"
#include "settings/app_settings.h"
#include "view/canvas.h"

namespace panels {

// The thumbnail: it paints the navigator's buffer and hands the pointer on.
class NavigatorThumb : public QWidget {
 public:
  NavigatorThumb(NavigatorPanel* owner) : QWidget(owner), owner_(owner) {
    // Without tracking, moves arrive only while a button is held, and the hand cursor could not
    // follow a hovering pointer.
    setMouseTracking(true);
    // Qt no longer clears the background for this widget, which is why paintEvent fills it itself
    // when there is no image.
    setAttribute(Qt::WA_OpaquePaintEvent);
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    if (!owner_->HasImage()) return p.fillRect(rect(), palette().window());
    p.drawImage(0, 0, owner_->ThumbnailPicture());
  }
  void mousePressEvent(QMouseEvent* e) override { owner_->ThumbPress(e->button(), e->position().x(), e->position().y()); }
  void mouseMoveEvent(QMouseEvent* e) override { owner_->ThumbMove(e->position().x(), e->position().y()); }
  void mouseReleaseEvent(QMouseEvent*) override { owner_->ThumbRelease(); }

 private:
  NavigatorPanel* owner_;
};

// A zoom button: a picture that reports its pointer and knows whether the pointer is
// over it (the hover timer asks).
class NavigatorZoomButton : public QWidget {
 public:
  NavigatorZoomButton(NavigatorPanel* owner, bool zoomIn) : QWidget(owner), owner_(owner), in_(zoomIn) {
    setMouseTracking(true);
    setToolTip(zoomIn ? QStringLiteral("放大") : QStringLiteral("缩小"));
  }
  void SetPicture(const QPixmap& p) {
    picture_ = p;
    // The widget takes the picture's size, so the bounds test in ZoomButtonRelease measures the
    // picture. A null picture keeps the previous size.
    if (!p.isNull()) setFixedSize(p.size());
    update();
  }
  bool Inside() const { return inside_; }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.drawPixmap(0, 0, picture_);
  }
  void mousePressEvent(QMouseEvent* e) override { owner_->ZoomButtonPress(in_, e->button()); }
  void mouseMoveEvent(QMouseEvent*) override { owner_->ZoomButtonMove(in_); }
  void mouseReleaseEvent(QMouseEvent* e) override {
    owner_->ZoomButtonRelease(in_, e->button(), e->position().x(), e->position().y());
  }
  void enterEvent(QEnterEvent*) override { inside_ = true; }
  void leaveEvent(QEvent*) override { inside_ = false; }

 private:
  NavigatorPanel* owner_;
  bool in_;
  bool inside_ = false;
  QPixmap picture_;
};

namespace {

// A COLORREF holds blue in the high byte and red in the low one: 0xD8E9EC is red 236, green 233,
// blue 216.
constexpr COLORREF kBorderDark = 0xACA899, kBorderLight = 0xFFFFFF, kBorderRight = 0xD8E9EC;

QColor ColorOf(COLORREF c) { return QColor(platform::RedOf(c), platform::GreenOf(c), platform::BlueOf(c)); }

platform::RgbQuad QuadOf(COLORREF c) {
  platform::RgbQuad q;
  q.Blue = platform::BlueOf(c);
  q.Green = platform::GreenOf(c);
  q.Red = platform::RedOf(c);
  return q;
}

void Refuse(const std::string& message) {
  if (!message.empty()) MessageBox::ShowMessageBox(message, 0, "", 5, 0);
}

}  // namespace

NavigatorPanel::NavigatorPanel(QWidget* parent, LowerPanelHost& host, bool& pressedFlag)
    : QWidget(parent), host_(host), pressed_(pressedFlag) {
  setAutoFillBackground(true);
  QPalette pal = palette();
  pal.setColor(QPalette::Window, ColorOf(kBorderRight));
  setPalette(pal);

  thumb_ = new NavigatorThumb(this);
  thumb_->hide();
  txtZoom_ = new controls::TextBox(this);
  txtZoom_->SetTextStyle(controls::TextBoxTextStyle::Decimal);
  txtZoom_->SetMaxLength(5);
  txtZoom_->setGeometry(1, 145, 42, 18);
  ShowZoomText("100%");
  zoomOut_ = new NavigatorZoomButton(this, false);
  zoomIn_ = new NavigatorZoomButton(this, true);
  zoomOut_->move(44, 146);
  zoomIn_->move(176, 146);
  zoomSlider_ = new controls::Slider(this);
  zoomSlider_->SetSliderBackImage(SliderTrackPicture(104));
  zoomSlider_->SetSliderImage(SliderThumbPicture(false));
  zoomSlider_->SetSliderFocusImage(SliderThumbPicture(true));
  zoomSlider_->SetMin(0);
  zoomSlider_->SetMax(100);
  zoomSlider_->move(70, 147);
  suppressSlider_ = true;
  zoomSlider_->SetValue(50);
  suppressSlider_ = false;
  timZoomOut_ = new QTimer(this);
  timZoomIn_ = new QTimer(this);
  timZoomOut_->setInterval(100);
  timZoomIn_->setInterval(100);

  connect(zoomSlider_, &controls::Slider::ValueChanged, this, &NavigatorPanel::OnSliderChange);
  // SetText may raise Change as well; only a change made outside ShowZoomText counts as an edit
  // waiting to be applied.
  connect(txtZoom_, &controls::TextBox::Change, this, [this] {
    if (!writingZoom_) zoomEdited_ = true;
  });
  connect(txtZoom_, &controls::TextBox::KeyPress, this, [this](uint16_t& key) {
    if (key == 13) ZoomTextEnter();
  });
  // Queued: a refusal's message box takes the focus, which must not re-enter here.
  connect(txtZoom_, &controls::TextBox::LostFocus, this, [this] { QTimer::singleShot(0, this, [this] { ZoomTextEnter(); }); });
  // The wheel delta is the signed high word of the WPARAM. The int16_t cast matters: 0xFF88 has to
  // read as -120 (down), not as 65416, which would count as up.
  connect(txtZoom_, &controls::TextBox::MouseWheel, this,
          [this](platform::WPARAM w, platform::LPARAM) { ZoomTextWheel(int16_t(uint32_t(w) >> 16) > 0); });
  connect(timZoomOut_, &QTimer::timeout, this, [this] { ZoomButtonTick(false); });
  connect(timZoomIn_, &QTimer::timeout, this, [this] { ZoomButtonTick(true); });

  ShowButton(false, "Disabled");
  ShowButton(true, "Disabled");
  txtZoom_->SetEnabled(false);
  zoomSlider_->SetEnabled(false);
}

NavigatorPanel::~NavigatorPanel() {
  // Each context lets go of its section before the section is destroyed, as the two Create
  // functions do before replacing one.
  checkerDC_.Select(nullptr);
  bufferDC_.Select(nullptr);
}

QWidget* NavigatorPanel::PicPanView() const { return thumb_; }
QWidget* NavigatorPanel::ZoomOut() const { return zoomOut_; }
QWidget* NavigatorPanel::ZoomIn() const { return zoomIn_; }

bool NavigatorPanel::HasImage() const {
  const Canvas* v = host_.ActiveView();
  return v && v->Cimg;
}

bool NavigatorPanel::HasThumbnail() const { return HasImage() && width_ > 0 && height_ > 0; }

// ---- placement and buffers ----

void NavigatorPanel::UpdatePlacementAndBuffer(bool forceUpdateCheckBoard) {
  Canvas* v = host_.ActiveView();
  if (!v || !v->Cimg) return;
  // Sets the four placement fields that the buffers, the frame, the outline and the pointer
  // arithmetic all use.
  v->GetBestFitInfo(navigator::kBoxWidth, navigator::kBoxHeight, left_, top_, width_, height_);
  // The offset of 2 leaves room for the frame paintEvent draws: with left_ 0 and width_ 200 the
  // thumbnail covers columns 2 to 201 and the frame lines stand in columns 1 and 202.
  thumb_->setGeometry(left_ + 2, top_ + 2, width_, height_);
  update();
  // Both buffers must exist before the rendering step, which does nothing if either is null.
  CreateCheckerBuffer(width_, height_, AppSettings::CheckBoardSize, AppSettings::CheckBoardFirstColor,
                      AppSettings::CheckBoardSecondColor, forceUpdateCheckBoard);
  CreateImageBuffer(width_, height_);
  RenderImageToBuffer();
}

bool NavigatorPanel::CreateCheckerBuffer(int32_t width, int32_t height, int32_t cellSize, COLORREF color1,
                                         COLORREF color2, bool force) {
  // Only the size is compared, not the cell size or the colours, so a change of those settings
  // shows up only when the caller passes force. Returns false when the old board is kept and true
  // otherwise, even if creation failed.
  if (!force && width == checkerWidth_ && height == checkerHeight_ && checker_) return false;
  // Deselected first, because the assignment below destroys the section the context still has
  // selected.
  checkerDC_.Select(nullptr);
  // One bit a pixel is enough: the board has two colours, held in the colour table.
  checker_ = platform::DibSection::Create(width, height, 1);
  checkerWidth_ = width;
  checkerHeight_ = height;
  if (!checker_) return true;
  const platform::RgbQuad table[2] = {QuadOf(color1), QuadOf(color2)};
  checker_->SetColorTable(0, 2, table);
  checkerDC_.Select(checker_.get());
  // A cell size of zero would never advance the loops below, so the board becomes a plain fill.
  if (cellSize <= 0) {
    checkerDC_.FillRect({0, 0, width, height}, 0xFFFFFF);
    return true;
  }
  // Row plus column decides the colour: with cells of 8, pixel (8, 0) lies in row 0, column 1, an
  // odd sum, and gets color2. Cells at the right and bottom may reach past the board's edge.
  for (int32_t y = 0, r = 0; y < height; y += cellSize, ++r)
    for (int32_t x = 0, c = 0; x < width; x += cellSize, ++c)
      checkerDC_.FillRect({x, y, x + cellSize, y + cellSize}, (r + c) % 2 == 0 ? color1 : color2);
  return true;
}

bool NavigatorPanel::CreateImageBuffer(int32_t width, int32_t height) {
  // A kept buffer still holds the previous picture; UpdatePlacementAndBuffer renders over it
  // straight after. A failed creation leaves buffer_ null, so the next call tries again.
  if (width == bufferWidth_ && height == bufferHeight_ && buffer_) return false;
  bufferDC_.Select(nullptr);
  buffer_ = platform::DibSection::Create(width, height, 24);
  bufferWidth_ = width;
  bufferHeight_ = height;
  if (buffer_) bufferDC_.Select(buffer_.get());
  return true;
}

void NavigatorPanel::RenderImageToBuffer() {
  const Canvas* v = host_.ActiveView();
  if (!v || !v->Cimg || !buffer_ || !checker_) return;
  // The board goes down first: it wipes the last rendering and shows through wherever the image is
  // transparent.
  platform::Dc::BitBlt(bufferDC_, 0, 0, width_, height_, checkerDC_, 0, 0);
  // Filtered rather than picked pixel by pixel: a regular pattern (a grid, a screen) would
  // otherwise alias into tint bands that the picture does not have.
  v->Cimg->Render(bufferDC_, 0, 0, width_, height_, 0, 0, v->Cimg->Width(), v->Cimg->Height(),
                  platform::InterpolationMode::HighQualityBilinear, 4, 255, 0, true);
  ++renderCount_;
}

QImage NavigatorPanel::ThumbnailPicture() const {
  if (!buffer_) return QImage();
  // Works on a 32-bit copy, so setPixel can take the pen as a QRgb and bufferDC_ never contains
  // the outline.
  QImage out = bufferDC_.PaintView().convertToFormat(QImage::Format_RGB32);
  const QRgb pen = ColorOf(host_.PenColor()).rgb();
  // The bands are clipped to the picture, since setPixel must not be given a point outside it; a
  // band with Top -1 starts at row 0.
  for (const navigator::PanRect& b : navigator::OutlineBands(rect_))
    for (int32_t y = std::max(b.Top, 0); y < std::min(b.Bottom, out.height()); ++y)
      for (int32_t x = std::max(b.Left, 0); x < std::min(b.Right, out.width()); ++x) out.setPixel(x, y, pen);
  return out;
}

void NavigatorPanel::UpdateBlendImage(bool refreshCanvasImage, bool calcPanRect) {
  Canvas* v = host_.ActiveView();
  if (!v || !v->Cimg) return;
  // Dragging passes false here because it has already set rect_ itself; reading the view back
  // would replace the rectangle under the pointer. The stored visible sizes stay as they are
  // during a drag.
  if (calcPanRect) {
    int32_t l = 0, t = 0, r = 0, b = 0;
    v->GetVisibleRect(l, t, r, b);
    const navigator::VisibleArea a =
        navigator::ScaleVisibleRect(width_, height_, v->CanvasWidth(), v->CanvasHeight(), l, t, r, b);
    rect_ = a.Rect;
    visibleWidth_ = a.VisibleWidth;
    visibleHeight_ = a.VisibleHeight;
  }
  if (refreshCanvasImage) RenderImageToBuffer();
  thumb_->update();
}

// ---- enabled state and frame ----

void NavigatorPanel::AdjustNavigatorEnabled() {
  // Controls follow the image's presence. Without one, the text returns to 100% and the outline is
  // emptied, so nothing of the last document remains.
  const bool image = HasImage();
  if (!image) {
    ShowZoomText("100%");
    rect_ = {};
    thumb_->hide();
  } else {
    thumb_->show();
  }
  ShowButton(false, image ? "Normal" : "Disabled");
  ShowButton(true, image ? "Normal" : "Disabled");
  zoomOut_->setEnabled(image);
  zoomIn_->setEnabled(image);
  zoomSlider_->SetEnabled(image);
  txtZoom_->SetEnabled(image);
}

void NavigatorPanel::ShowBorders() {
  bordersShown_ = HasImage();
  update();
}

void NavigatorPanel::paintEvent(QPaintEvent* event) {
  QWidget::paintEvent(event);
  // The image is asked for again because it may have gone since ShowBorders set the flag.
  if (!bordersShown_ || !HasImage()) return;
  QPainter p(this);
  const int l = left_, t = top_, w = width_, h = height_;
  // Lines from their first to their last point, both drawn.
  p.setPen(ColorOf(kBorderDark));
  p.drawLine(l + 1, t + 1, l + w + 1, t + 1);
  p.drawLine(l + 1, t + 2, l + 1, t + h + 1);
  p.setPen(ColorOf(kBorderLight));
  p.drawLine(l + 1, t + h + 2, l + w + 1, t + h + 2);
  p.setPen(ColorOf(kBorderRight));
  p.drawLine(l + w + 2, t + 1, l + w + 2, t + h + 2);
}

// ---- the thumbnail's pointer ----

void NavigatorPanel::SetThumbCursor(const std::string& tag) {
  // The arrow is set elsewhere without touching the tag, so an equal tag alone does not prove that
  // the right hand is showing.
  if (tag == cursorTag_ && thumb_->cursor().shape() != Qt::ArrowCursor) return;
  cursorTag_ = tag;
  thumb_->setCursor(tag == "MouseDown"       ? Qt::ClosedHandCursor
                    : tag == "OnVisibleRect" ? Qt::OpenHandCursor
                                             : Qt::PointingHandCursor);
}

void NavigatorPanel::ThumbPress(Qt::MouseButton button, double x, double y) {
  Canvas* v = host_.ActiveView();
  // A picture far wider than high leaves no row to point at (and nothing to scale by).
  if (!HasThumbnail()) return;
  // With the whole image in view there is nowhere to move to, so the press starts no drag.
  if (v->IsImageAllVisible()) return thumb_->setCursor(Qt::ArrowCursor);
  const int32_t px = RoundHalfEven(x), py = RoundHalfEven(y);
  // A press outside the outline first centres it on the pointer, then goes on as a grab, so the
  // same press can continue into a drag.
  if (!rect_.Contains(px, py)) {
    rect_ = navigator::JumpRect(x, y, visibleWidth_, visibleHeight_, width_, height_);
    UpdateBlendImage(false, false);
    const double z = v->ZoomFactor();
    // Thumbnail pixels become zoomed image pixels: with zoom 2, canvas width 1000, width_ 200,
    // visibleWidth_ 50 and x 125, the position is 2 * 1000 * (125 - 25) / 200 = 1000.
    v->SetHoriVertPos(z * v->CanvasWidth() * (x - visibleWidth_ / 2.0) / width_,
                      z * v->CanvasHeight() * (y - visibleHeight_ / 2.0) / height_, true);
  }
  // Measured after any jump, so it refers to the rectangle's new place. Grabbing at x 55 with Left
  // 40 stores 15, and a move to x 70 then asks for Left 55.
  dragX_ = RoundHalfEven(x - rect_.Left);
  dragY_ = RoundHalfEven(y - rect_.Top);
  // Only the left button starts a drag, though the jump above answers to any button.
  if (button == Qt::LeftButton) pressed_ = true;
  // Emptied so that the call below cannot be skipped as a repeat.
  cursorTag_.clear();
  SetThumbCursor("MouseDown");
}

void NavigatorPanel::ThumbMove(double x, double y) {
  Canvas* v = host_.ActiveView();
  if (!HasThumbnail()) return;
  if (v->IsImageAllVisible()) return thumb_->setCursor(Qt::ArrowCursor);
  if (pressed_) {
    // The view's position comes from the clamped rectangle, so pulling past the edge stops both
    // the outline and the view there. Starting the product with the double z also avoids integer
    // division.
    rect_ = navigator::ClampedRect(RoundHalfEven(x - dragX_), RoundHalfEven(y - dragY_), visibleWidth_,
                                   visibleHeight_, width_, height_);
    UpdateBlendImage(false, false);
    const double z = v->ZoomFactor();
    v->SetHoriVertPos(z * v->CanvasWidth() * rect_.Left / width_, z * v->CanvasHeight() * rect_.Top / height_, false);
    return;
  }
  SetThumbCursor(rect_.Contains(RoundHalfEven(x), RoundHalfEven(y)) ? "OnVisibleRect" : "OnOtherRect");
}

void NavigatorPanel::ThumbRelease() { pressed_ = false; }

// ---- zoom text and slider ----

void NavigatorPanel::ZoomTextEnter() {
  Canvas* v = host_.ActiveView();
  // Only a text the user changed is applied, once: leaving the box after Enter, or the
  // focus that a refusal's message box takes, finds nothing left to apply.
  if (!v || !v->Cimg || !zoomEdited_) return;
  // Cleared before the message box can open, so the focus loss it causes finds no edit.
  zoomEdited_ = false;
  const navigator::ZoomTextResult r =
      navigator::JudgeZoomText(txtZoom_->Text(), v->ZoomFactor(), v->CanvasWidth(), v->CanvasHeight());
  // These two verdicts leave the text as typed; the others rewrite it below.
  if (r.Verdict == navigator::ZoomTextVerdict::NotANumber || r.Verdict == navigator::ZoomTextVerdict::Unchanged)
    return;
  if (r.Verdict == navigator::ZoomTextVerdict::Apply) {
    // Mode 2 takes an explicit factor; TakeZoomStep uses 1 and 0 for a step in or out.
    v->SetZoomFactor(2, r.Factor);
  } else {
    Refuse(navigator::ZoomTextMessage(r.Verdict));
  }
  // Read back from the view, so a refused text gives way to the zoom still in force.
  ShowZoomText(navigator::ZoomPercentText(v->ZoomFactor()));
}

// Written without writingZoom_, so the wheel's text counts as an edit and waits for Enter or loss
// of focus before it is applied.
void NavigatorPanel::ZoomTextWheel(bool up) { txtZoom_->SetText(navigator::WheelZoomText(txtZoom_->Text(), up)); }

void NavigatorPanel::OnSliderChange() {
  // Set while UpdateStandardZoomControlState moves the slider to match the view.
  if (suppressSlider_) return;
  Canvas* v = host_.ActiveView();
  if (!v || !v->Cimg) return;
  const double factor = navigator::SliderToZoom(zoomSlider_->Value());
  ShowZoomText(navigator::ZoomFloorText(factor));
  v->SetZoomFactor(2, factor);
}

void NavigatorPanel::UpdateStandardZoomControlState() {
  const Canvas* v = host_.ActiveView();
  if (!v || !v->Cimg) return;
  // Without this guard, moving the slider would send its own zoom back to the view, and a factor
  // between two slider positions would be changed just by being displayed.
  suppressSlider_ = true;
  zoomSlider_->SetValue(navigator::ZoomToSlider(v->ZoomFactor()));
  ShowZoomText(navigator::ZoomFloorText(v->ZoomFactor()));
  suppressSlider_ = false;
}

void NavigatorPanel::ShowZoomText(const std::string& text) {
  writingZoom_ = true;
  txtZoom_->SetText(text);
  writingZoom_ = false;
  // Also drops an edit the user had not yet applied, since its text has just been replaced.
  zoomEdited_ = false;
}

// ---- zoom buttons ----

void NavigatorPanel::ShowButton(bool zoomIn, const char* state) {
  // The state doubles as the end of the resource name: zoom in with "Over" asks for
  // "PanZoomInOver".
  buttonState_[zoomIn ? 1 : 0] = state;
  (zoomIn ? zoomIn_ : zoomOut_)->SetPicture(host_.Picture(std::string(zoomIn ? "PanZoomIn" : "PanZoomOut") + state));
}

std::string NavigatorPanel::ZoomButtonState(bool zoomIn) const { return buttonState_[zoomIn ? 1 : 0]; }

void NavigatorPanel::TakeZoomStep(bool zoomIn) {
  Canvas* v = host_.ActiveView();
  if (!v || !v->Cimg) return;
  v->SetZoomFactor(zoomIn ? 1 : 0);
  UpdateStandardZoomControlState();
}

void NavigatorPanel::ZoomButtonPress(bool zoomIn, Qt::MouseButton button) {
  if (!HasImage()) return;
  pressed_ = true;
  ShowButton(zoomIn, "Down");
  // The right button steps at once on press; the left one waits for the release, so it can still
  // be called off by moving away.
  if (button == Qt::RightButton) TakeZoomStep(zoomIn);
}

void NavigatorPanel::ZoomButtonMove(bool zoomIn) {
  // One hover_ serves both buttons: while one is lit, the other stays dark until the first one's
  // timer has cleared the flag.
  if (!HasImage() || hover_ || pressed_) return;
  hover_ = true;
  (zoomIn ? timZoomIn_ : timZoomOut_)->start();
  ShowButton(zoomIn, "Over");
}

void NavigatorPanel::ZoomButtonTick(bool zoomIn) {
  const NavigatorZoomButton* b = zoomIn ? zoomIn_ : zoomOut_;
  // A held button keeps its picture and its timer even when the pointer leaves; the first tick
  // after both conditions end restores it.
  if (b->Inside() || pressed_) return;
  (zoomIn ? timZoomIn_ : timZoomOut_)->stop();
  hover_ = false;
  // Without an image the "Disabled" picture from AdjustNavigatorEnabled has to stay.
  if (HasImage()) ShowButton(zoomIn, "Normal");
}

void NavigatorPanel::ZoomButtonRelease(bool zoomIn, Qt::MouseButton button, double x, double y) {
  if (!HasImage()) return;
  pressed_ = false;
  // No picture is set here: the next move over the button shows "Over", or a timer still running
  // restores "Normal" once the pointer is outside.
  hover_ = false;
  const QWidget* b = zoomIn ? zoomIn_ : zoomOut_;
  if (button == Qt::LeftButton && x > 0 && x < b->width() && y > 0 && y < b->height()) TakeZoomStep(zoomIn);
}

}  // namespace panels
