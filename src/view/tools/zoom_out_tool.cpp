// The zoom-out tool: one step down about the pressed pixel, with four shrinking frames.
#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "base/pixel_math.h"
#include "platform/not_mode_drawing.h"
#include "view/canvas.h"
#include "view/tools/tool_set.h"
#include "view/tools/tool_support.h"
#include "view/tools/zoom_tools.h"
#include "view/zoom_levels.h"

namespace view::tools {
namespace {

// Works wholly on release, using the image pixel that MouseDown stored at the press; the release
// position only centres the animation.
class ZoomOutTool : public PointerTool {
 public:
  void Release(Canvas& c, GestureState& g, int32_t x, int32_t y) override {
    if (!c.Cimg) return;
    CanvasGeometry& geo = c.EditGeometry();
    double z = geo.ZoomFactor;
    double lower = z;
    // On success ZoomOutStep leaves the next zoom in lower. The frames run before any geometry
    // changes, since Animate measures the image as it is still shown.
    if (ZoomOutStep(z, geo.CanvasWidth, geo.CanvasHeight, lower)) {
      z = lower;
      Animate(c, g, x, y);
    } else if (z > StartUp::ZoomLevel(-10)) {
      return;  // the next step would make the image smaller than one pixel
    }
    // At or below the smallest step the zoom stays and the view recentres.
    if (c.MarchingAnt) c.MarchingAnt->SetScaleFactor(z);
    // The new zoom must be in place before the adjustments, and the scroll formulas below read the
    // visible size those leave.
    geo.ZoomFactor = z;
    c.AdjustMemoryBitmap(false);
    c.AdjustScrollAndShowRange();
    // Centres the pressed pixel: 300 at zoom 0.5 with 200 visible gives 150 - 100 = 50.
    // AfterToolZoom clamps the result.
    geo.ScrollX = g.PressImageX * z - geo.VisibleWidth / 2.0;
    geo.ScrollY = g.PressImageY * z - geo.VisibleHeight / 2.0;
    AfterToolZoom(c);
    FinishToolZoom(c);
  }

  std::string CursorName(const Canvas& c, const GestureState&, int32_t, int32_t) const override {
    const CanvasGeometry& g = c.Geometry();
    const double z = g.ZoomFactor;
    // Shows the disabled picture once either side has shrunk to one whole pixel, as 150 pixels at
    // 0.01 do (1.5, floored to 1), or at a zoom of exactly 0.02.
    if (std::floor(g.CanvasWidth * z) == 1 || std::floor(g.CanvasHeight * z) == 1 || z == 0.02)
      return "ZoomDisable";
    return "ZoomOut";
  }

 private:
  static void Animate(Canvas& c, const GestureState& g, int32_t x, int32_t y) {
    const CanvasGeometry& geo = c.Geometry();
    const double L = geo.PlacementX, T = geo.PlacementY, W = geo.VisibleWidth, H = geo.VisibleHeight;
    // Twice the distance to the farther side, less 10, so the first frame largely lies outside the
    // image and the clip cuts it.
    const double hx = RoundHalfEven(std::max(std::abs(L + W - x), std::abs(x - L)) * 2 - 10);
    const double hy = RoundHalfEven(std::max(std::abs(T + H - y), std::abs(y - T)) * 2 - 10);
    const platform::Rect clip = VisibleImageRect(c);
    auto frame = [&](int k) {
      // The half-size falls by a quarter per frame: an hx of 400 gives 400, 300, 200 and 100 for k
      // from 0 to 3.
      const double fx = hx / 4 * (4 - k), fy = hy / 4 * (4 - k);
      platform::InvertRectangle(c.BackBufferDC(), c.SolidPen(), RoundHalfEven(x - fx), RoundHalfEven(y - fy),
                                RoundHalfEven(x + fx), RoundHalfEven(y + fy), &clip);
    };
    for (int k = 0; k <= 3; ++k) {
      // Inverting the previous frame again removes it; the first pass has none to remove.
      if (k > 0) frame(k - 1);
      frame(k);
      ShowNow(c);
      Wait(g, 80);
    }
    // Takes the last frame away, so no inverted outline stays in the buffer.
    frame(3);
    ShowNow(c);
  }
};

}  // namespace

std::unique_ptr<PointerTool> MakeZoomOutTool() { return std::make_unique<ZoomOutTool>(); }

}  // namespace view::tools
