// The zoom-in tool: a click zooms one step about the pointer (with four growing
// frames), a dragged rectangle fills the view.
#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "base/pixel_math.h"
#include "platform/not_mode_drawing.h"
#include "settings/app_settings.h"
#include "view/canvas.h"
#include "view/tools/tool_set.h"
#include "view/tools/tool_support.h"
#include "view/tools/zoom_tools.h"

namespace view::tools {

// Sorting first lets a drag run in any direction. For a canvas 100 wide at zoom 2, a right edge of
// 230 is cut to 200. The zeros left by a rectangle wholly outside make the zoom-in tool treat the
// drag as a click.
void ClipZoomRectangle(const Canvas& c, int32_t& left, int32_t& top, int32_t& right, int32_t& bottom) {
  if (right < left) std::swap(left, right);
  if (bottom < top) std::swap(top, bottom);
  const CanvasGeometry& g = c.Geometry();
  const int32_t w = RoundHalfEven(g.CanvasWidth * g.ZoomFactor), h = RoundHalfEven(g.CanvasHeight * g.ZoomFactor);
  left = std::max(left, 0);
  top = std::max(top, 0);
  right = std::min(right, w);
  bottom = std::min(bottom, h);
  if (left >= right || top >= bottom) left = top = right = bottom = 0;
}

void AfterToolZoom(Canvas& c) {
  // The computed offsets can lie outside the range, so they are clamped before the buffer is drawn
  // from them.
  c.ClampScrollPosition();
  Redraw(c);
  c.DrawRulers(true, true);
}

void FinishToolZoom(Canvas& c) {
  c.EraseRulerPointerMarks();
  c.ShowZoomText();
  if (ICanvasHost* host = c.Host()) {
    host->UpdateBlendImage(false, true);
    host->UpdateStandardZoomControlState();
  }
}

namespace {

// The same limit as the zoom box's 2000%.
constexpr double kLargestZoom = 20;

// Press anchors a band, Track redraws it, and Release decides from its size whether this was a
// click or a rectangle. All three do nothing once the zoom has reached the limit.
class ZoomInTool : public PointerTool {
 public:
  void Press(Canvas& c, GestureState& g, int32_t x, int32_t y) override {
    if (c.ZoomFactor() >= kLargestZoom) return;
    g.BufferClip = VisibleImageRect(c);
    // Unlike StartBand, this records the true offsets, so the first move rebuilds the buffer only
    // if the view really scrolls.
    NoteScroll(c, g);
    g.OutlineLeft = g.OutlineTop = g.OutlineRight = g.OutlineBottom = 0;
    g.AnchorX = ContentX(c, x);
    g.AnchorY = ContentY(c, y);
    PauseAnts(c);
  }

  void Track(Canvas& c, GestureState& g, int32_t x, int32_t y) override {
    if (c.ZoomFactor() >= kLargestZoom) return;
    TrackBand(c, g, x, y, DrawBand);
    Wait(g, 10);
  }

  void Release(Canvas& c, GestureState& g, int32_t x, int32_t y) override { ZoomInMouseUp(c, g, x, y); }

  std::string CursorName(const Canvas& c, const GestureState&, int32_t, int32_t) const override {
    // Exact comparison works because Release caps the zoom to this very constant.
    return c.ZoomFactor() == kLargestZoom ? "ZoomDisable" : "ZoomIn";
  }

 private:
  static void DrawBand(Canvas& c, const GestureState& g) {
    const platform::Rect clip = g.BufferClip.value_or(VisibleImageRect(c));
    platform::InvertRectangle(c.BackBufferDC(), c.DashedPen(), g.OutlineLeft, g.OutlineTop, g.OutlineRight,
                              g.OutlineBottom, &clip);
  }

  static void Frame(Canvas& c, const GestureState& g, int32_t x, int32_t y, double dx, double dy, int k) {
    if (k <= 0) return;
    // dx and dy are half-sizes at full growth: with dx 40, frame 1 starts 10 left of the pointer
    // and is 20 wide. Drawing inverts, so a second call with the same k removes the frame.
    const int32_t left = RoundHalfEven(x - dx * k / 4), top = RoundHalfEven(y - dy / 4 * k);
    const int32_t w = RoundHalfEven(dx / 4 * k * 2), h = RoundHalfEven(dy / 4 * k * 2);
    const platform::Rect clip = g.BufferClip.value_or(VisibleImageRect(c));
    platform::InvertRectangle(c.BackBufferDC(), c.SolidPen(), left, top, left + w, top + h, &clip);
  }

  static void ZoomInMouseUp(Canvas& c, GestureState& g, int32_t x, int32_t y) {
    if (c.ZoomFactor() >= kLargestZoom || !c.Cimg) return;
    CanvasGeometry& geo = c.EditGeometry();
    const double z0 = geo.ZoomFactor;
    double z = z0;
    // Taken at the old zoom, before the geometry changes, as are the band's content corners below.
    const int32_t rx = c.ScreenToImageX(x, true), ry = c.ScreenToImageY(y, true);
    int32_t l = g.AnchorX, t = g.AnchorY, r = ContentX(c, x), b = ContentY(c, y);
    ClipZoomRectangle(c, l, t, r, b);
    const int32_t w = r - l, h = b - t;
    // A band under 5 pixels in either direction counts as a click; otherwise both sides are at
    // least 5, so the divisions below cannot meet zero.
    const bool click = w < 5 || h < 5;
    if (click) {
      const double L = geo.PlacementX, T = geo.PlacementY, W = geo.VisibleWidth, H = geo.VisibleHeight;
      // The farther side sets the size: for an image from 0 to 400 and x at 100, dx is 300 - 10 =
      // 290.
      const double dx = RoundHalfEven(std::max(std::abs(L + W - x), std::abs(x - L)) - 10);
      const double dy = RoundHalfEven(std::max(std::abs(T + H - y), std::abs(y - T)) - 10);
      for (int k = 1; k <= 4; ++k) {
        // Removes the previous frame; on the first pass k - 1 is 0 and Frame draws nothing.
        Frame(c, g, x, y, dx, dy, k - 1);
        Frame(c, g, x, y, dx, dy, k);
        ShowNow(c);
        Wait(g, 80);
      }
      Frame(c, g, x, y, dx, dy, 4);
      ShowNow(c);
      z = ZoomInStep(z0);
    } else if (!AppSettings::AdjustWindow) {
      // The smaller ratio makes the whole rectangle fit: 200 x 100 in an 800 x 600 view gives
      // min(4, 6), four times the zoom.
      z = z0 * std::min(double(geo.ViewWidth) / w, double(geo.ViewHeight) / h);
    }
    // The frames above still clip to this rectangle, so it is dropped only after the last one is
    // removed.
    g.BufferClip.reset();
    z = std::min(z, kLargestZoom);
    geo.ZoomFactor = z;
    if (c.MarchingAnt) c.MarchingAnt->SetScaleFactor(z);
    c.AdjustScrollAndShowRange();
    c.AdjustMemoryBitmap(false);
    // Read after the two adjustments, so the centring uses the visible size that goes with the new
    // zoom.
    const double dW = geo.VisibleWidth, dH = geo.VisibleHeight;
    // Dividing by the old zoom turns the content corner into image pixels, which the new zoom can
    // then scale.
    const double lx = l / z0, ty = t / z0;
    if (click) {
      // Puts the clicked pixel in the middle: pixel 100 at zoom 2 with 150 visible gives 200 - 75
      // = 125.
      geo.ScrollX = rx * z - dW / 2;
      geo.ScrollY = ry * z - dH / 2;
    } else if (double(geo.ViewHeight) / h >= double(geo.ViewWidth) / w) {
      geo.ScrollX = lx * z;
      geo.ScrollY = z * (h / z0 / 2 + ty - dH / z / 2);
    } else {
      geo.ScrollY = ty * z;
      geo.ScrollX = z * (w / z0 / 2 + lx - dW / z / 2);
    }
    AfterToolZoom(c);
    ResumeAnts(c);
    FinishToolZoom(c);
  }
};

}  // namespace

std::unique_ptr<PointerTool> MakeZoomInTool() { return std::make_unique<ZoomInTool>(); }

}  // namespace view::tools
