#include "view/canvas.h"

#include <algorithm>

#include <QFont>
#include <QTimer>

#include "controls/messages/message_layer.h"
#include "image/cimage.h"
#include "settings/app_settings.h"
#include "image/utility_drawing.h"
#include "history/snapshot_memory.h"
#include "image/utility_time_stamp.h"
#include "view/busy_pointer.h"
#include "view/surface_widget.h"
#include "view/tools/tool_dispatch.h"
#include "view/zoom_box.h"

namespace {

constexpr COLORREF kViewGray = platform::Rgb(192, 192, 192);
constexpr COLORREF kRulerWhite = platform::Rgb(255, 255, 255);
constexpr COLORREF kStripColor = platform::Rgb(236, 233, 216);
constexpr int kBar = 17;  // thickness of rulers, scroll bars and the status strip

// "MS Serif" at 6.75 points is a small serif face of about 9 pixels; fontconfig picks
// the nearest serif face installed.
QFont RulerFont() {
  QFont f;
  f.setFamilies({QStringLiteral("MS Serif"), QStringLiteral("DejaVu Serif"), QStringLiteral("serif")});
  f.setStyleHint(QFont::Serif);
  f.setPixelSize(9);
  f.setStyleStrategy(QFont::NoAntialias);
  return f;
}

}  // namespace

Canvas::Canvas(QWidget* parent) : QWidget(parent) {
  QPalette pal = palette();
  pal.setColor(QPalette::Window, QColor(192, 192, 192));
  setPalette(pal);
  setAutoFillBackground(true);

  picCanvas_ = new view::CanvasSurface(this);
  horiRuler_ = new view::SurfaceWidget(this, kRulerWhite);
  vertRuler_ = new view::SurfaceWidget(this, kRulerWhite);
  horiRuler_->setFont(RulerFont());
  vertRuler_->setFont(RulerFont());
  horiRuler_->resize(kBar, kBar);
  vertRuler_->resize(kBar, kBar);
  imgMark_ = new view::RulerCornerBox(this);
  imgMark_->setGeometry(0, 0, kBar, kBar);
  horiScroll_ = new view::ViewScrollBar(Qt::Horizontal, this);
  vertScroll_ = new view::ViewScrollBar(Qt::Vertical, this);
  horiScroll_->resize(kBar, kBar);
  vertScroll_->resize(kBar, kBar);
  horiScroll_->setEnabled(false);
  vertScroll_->setEnabled(false);
  txtZoomFactor_ = new view::ZoomBox(this, this);
  txtZoomFactor_->resize(50, 18);
  picInfo_ = new view::SurfaceWidget(this, kStripColor);
  picInfo_->setGeometry(50, 0, 190, kBar);
  timAnt_ = new QTimer(this);
  timAnt_->setInterval(100);
  connect(timAnt_, &QTimer::timeout, this, &Canvas::TimAntTimer);

  connect(horiScroll_, &QScrollBar::valueChanged, this, [this](int v) { OnScrollValue(true, v); });
  connect(vertScroll_, &QScrollBar::valueChanged, this, [this](int v) { OnScrollValue(false, v); });
  picCanvas_->OnDrop = [this](const QMimeData* data, int32_t effect, int32_t button, int32_t shift, float x,
                              float y) { emit OLEDragDrop(data, effect, button, shift, x, y); };
  tools_ = std::make_unique<view::tools::ToolDispatch>();
  picCanvas_->OnPointer = [this](view::CanvasSurface::Pointer kind, int32_t button, int32_t shift, int32_t x,
                                 int32_t y) {
    switch (kind) {
      case view::CanvasSurface::Pointer::Down: MouseDown(button, shift, x, y); break;
      case view::CanvasSurface::Pointer::Move: MouseMove(button, shift, x, y); break;
      case view::CanvasSurface::Pointer::Up: MouseUp(button, shift, x, y); break;
      case view::CanvasSurface::Pointer::DoubleClick: DblClick(); break;
    }
  };
  picCanvas_->OnKey = [this](bool down, int32_t key, int32_t shift) {
    if (down) KeyDown(key, shift);
    else KeyUp(key, shift);
  };
  // Alt turns the zoom tool round while it is held; alone it must not open the menus.
  // The view's keys are its drawing surface's: focusing the view focuses the surface.
  setFocusProxy(picCanvas_);
  picCanvas_->KeepsKey = [this](int32_t key) { return key == 18 && (WorkingMode() == 12 || WorkingMode() == 13); };
  imgMark_->OnPress = [this](QPointF p) { BeginOriginDrag(p); };
  imgMark_->OnMove = [this](QPointF p) { TrackOriginDrag(p); };
  imgMark_->OnRelease = [this](QPointF p) { EndOriginDrag(p); };

  showRuler_ = true;
  ticks_ = view::InitRulerTickTables();
  dashedPen_ = Utility::CreateLinePen(0).value_or(platform::Pen{});
  guidePen_ = Utility::CreateLinePen(1).value_or(platform::Pen{});
  solidPen_ = Utility::CreateLinePen(2).value_or(platform::Pen{});
  rulerMarkX_ = rulerMarkY_ = -100;

  canvasHook_.Subclass(platform::HandleOf(picCanvas_), this, false);
  canvasHook_.AddAfterMessages({platform::WM_MOUSELEAVE, platform::WM_MOUSEMOVE, platform::WM_MOUSEWHEEL});
  horiHook_.Subclass(platform::HandleOf(horiScroll_), this, false);
  horiHook_.AddAfterMessages({platform::WM_MOUSEWHEEL});
  vertHook_.Subclass(platform::HandleOf(vertScroll_), this, false);
  vertHook_.AddAfterMessages({platform::WM_MOUSEWHEEL});

  // The step limit is the one in force when the view is made.
  history_ = std::make_unique<UndoHistory>(static_cast<IHistoryHost&>(*this), std::clamp(AppSettings::MaxHistoryStep, 0, 32),
                                           HistoryMemoryBudget(AppSettings::HistoryMemoryMB));
  timeStamp_ = [] { return Utility::GetTimeStamp(); };
  history_->SetTimeStampSource([this] { return TimeStamp(); });
  LayoutChildControls();
}

Canvas::~Canvas() {
  canvasHook_.Unsubclass();
  horiHook_.Unsubclass();
  vertHook_.Unsubclass();
  timAnt_->stop();
  history_->Listen(nullptr, nullptr);
  if (Cimg) Cimg->DisposeResource();
  if (Selection) Selection->DisposeResource();
  if (MarchingAnt) MarchingAnt->Dispose();
  Cimg.reset();
  Selection.reset();
  MarchingAnt.reset();
  DisposeBitmaps();
  history_.reset();
  busy_.clear();
}

QScrollBar* Canvas::HoriScroll() const { return horiScroll_; }
QScrollBar* Canvas::VertScroll() const { return vertScroll_; }

int64_t Canvas::TimeStamp() const { return timeStamp_ ? timeStamp_() : Utility::GetTimeStamp(); }

void Canvas::SetShowRuler(bool v) {
  const bool changed = v != showRuler_;
  showRuler_ = v;
  LayoutChildControls();
  // The drawing surface changed size with the rulers: the view is rebuilt for it as
  // after a resize, or it would show a stale strip where a ruler was.
  if (changed) FitToSurface();
}

void Canvas::LayoutChildControls() {
  if (host_ && host_->IsMinimized()) return;
  const int cw = width(), ch = height();
  // A placement with a negative size is skipped, the control keeping its last one.
  auto place = [](QWidget* w, int x, int y, int width, int height) {
    if (width < 0 || height < 0) return;
    w->setGeometry(x, y, width, height);
  };
  const int hBar = horiScroll_->height();
  if (showRuler_) {
    place(imgMark_, 0, 0, kBar, kBar);
    place(horiRuler_, kBar, 0, cw - 2 * kBar, horiRuler_->height());
    place(vertRuler_, 0, kBar, vertRuler_->width(), ch - hBar - kBar);
    place(picCanvas_, kBar, kBar, cw - 2 * kBar, ch - 2 * kBar);
  } else {
    place(picCanvas_, 0, 0, cw - kBar, ch - kBar);
  }
  imgMark_->setVisible(showRuler_);
  horiRuler_->setVisible(showRuler_);
  vertRuler_->setVisible(showRuler_);
  place(vertScroll_, cw - kBar, 0, kBar, ch - kBar);
  place(txtZoomFactor_, 0, ch - 18, 50, txtZoomFactor_->height());
  if (cw > 350) {
    place(horiScroll_, 240, ch - kBar, cw - 256, hBar);
    place(picInfo_, 50, ch - kBar, 190, kBar);
  } else {
    // The status strip keeps its last place; the bar overlaps it.
    place(horiScroll_, 49, ch - kBar, cw - 65, hBar);
  }
  geo_.ViewWidth = picCanvas_->width();
  geo_.ViewHeight = picCanvas_->height();
}

void Canvas::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  LayoutChildControls();
  FitToSurface();
}

void Canvas::FitToSurface() {
  if (!Cimg) return;
  AdjustScrollAndShowRange();
  AdjustMemoryBitmap(false);
  // Each axis keeps its place as a fraction of its range; a newly scrollable axis
  // starts centred.
  geo_.ScrollX = geo_.AppliedScrollMaxX != 0 ? geo_.ScrollMaxX * geo_.AppliedScrollX / geo_.AppliedScrollMaxX
                                             : geo_.ScrollMaxX / 2;
  geo_.ScrollY = geo_.AppliedScrollMaxY != 0 ? geo_.ScrollMaxY * geo_.AppliedScrollY / geo_.AppliedScrollMaxY
                                             : geo_.ScrollMaxY / 2;
  ClampScrollPosition();
  UpdateBufferImage();
  UpdateGraphics();
  DrawRulers(true, true);
}
