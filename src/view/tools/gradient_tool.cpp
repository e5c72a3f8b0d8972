// The gradient: an inverted line with a cross at its start while dragging, the fill
// from the press pixel to the release pixel at the release.
#include "image/cimage.h"
#include "image/pixel_format.h"
#include "platform/message_box.h"
#include "platform/not_mode_drawing.h"
#include "settings/app_settings.h"
#include "view/canvas.h"
#include "view/tools/tool_set.h"
#include "view/tools/tool_support.h"

namespace view::tools {
namespace {

// Shows a line while the gradient is dragged and fills the picture when the button comes up.
// GestureState carries the press pixel and the line's ends from Press through Track to Release.
// The format is checked only in Release, so a refusal appears after the drag and not at the press.
constexpr const char* kBitmapRefusal = "不能使用渐变工具,因为他不用于位图图像(将图像转换为灰度模式再编辑).";
constexpr const char* kIndexedRefusal = "不能使用渐变工具,因为他不用于索引颜色图像(将图像转换为RGB颜色模式再编辑).";

class GradientTool : public PointerTool {
 public:
  void Press(Canvas& c, GestureState& g, int32_t x, int32_t y) override { BeginBand(c, g, x, y); }

  void Track(Canvas& c, GestureState& g, int32_t x, int32_t y) override {
    TrackBand(c, g, x, y, DrawMarker);
    Wait(g, 1);
  }

  void Release(Canvas& c, GestureState& g, int32_t x, int32_t y) override {
    // These two calls stand ahead of the picture and format checks, so they run on every path,
    // refusals included.
    UnclipScreen(c);
    ResumeAnts(c);
    if (c.Cimg) {
      const int32_t format = c.Cimg->PixelFormat();
      if (format == PixelFormat1bppIndexed) {
        MessageBox::ShowMessageBox(kBitmapRefusal, 16, "", 5, 0, "");
      } else if (format == PixelFormat8bppIndexed) {
        MessageBox::ShowMessageBox(kIndexedRefusal, 16, "", 5, 0, "");
      } else {
        const int32_t x2 = c.ScreenToImageX(x, true), y2 = c.ScreenToImageY(y, true);
        // A release on the press pixel gives the gradient no direction, so nothing is filled. The
        // test is in image pixels: when zoomed in, a short move within one pixel counts as none.
        if (x2 != g.PressImageX || y2 != g.PressImageY)
          c.Cimg->FillGradient(g.PressImageX, g.PressImageY, x2, y2, AppSettings::GradientColors,
                               AppSettings::GradientPositions, AppSettings::GradientMode,
                               AppSettings::GradientBlendMode, OpacityByte(AppSettings::GradientOpacity),
                               AppSettings::GradientInvert, AppSettings::GradientDither,
                               AppSettings::GradientUseTransparent, AppSettings::GradientEdges);
      }
    }
    Redraw(c);
  }

  std::string CursorName(const Canvas&, const GestureState&, int32_t, int32_t) const override {
    return "DrawGradient";
  }

 private:
  // TrackBand receives this as its drawing callback. Sizes are in buffer pixels, so zoom does not
  // change the cross: a start at (100, 50) gives arms from 96 to 104 and from 46 to 54.
  static void DrawMarker(Canvas& c, const GestureState& g) {
    platform::Dc& dc = c.BackBufferDC();
    const platform::Pen& pen = c.SolidPen();
    const int32_t x1 = g.OutlineLeft, y1 = g.OutlineTop;
    platform::InvertLine(dc, pen, x1 - 4, y1, x1 + 4, y1);
    platform::InvertLine(dc, pen, x1, y1 - 4, x1, y1 + 4);
    platform::InvertLine(dc, pen, x1, y1, g.OutlineRight, g.OutlineBottom);
  }
};

}  // namespace

std::unique_ptr<PointerTool> MakeGradientTool() { return std::make_unique<GradientTool>(); }

}  // namespace view::tools
