// The eyedropper: the foreground colour from the released pixel (or the mean around it).
#include "image/cimage.h"
#include "platform/colors.h"
#include "settings/app_settings.h"
#include "view/canvas.h"
#include "view/tools/tool_choice.h"
#include "view/tools/tool_set.h"

namespace view::tools {
namespace {

class ColorPickerTool : public PointerTool {
 public:
  void Release(Canvas& c, GestureState&, int32_t x, int32_t y) override {
    if (!c.Cimg) return;
    int32_t r = 0, g = 0, b = 0, a = 0;
    // Off the image there is no colour to take: the foreground stays as it is.
    if (!c.Cimg->GetPixelColor(c.ScreenToImageX(x, false), c.ScreenToImageY(y, false), r, g, b, a,
                               ToolRows.SampleSize))
      return;
    AppSettings::SystemForeColor = platform::Rgb(uint8_t(r), uint8_t(g), uint8_t(b));
    if (ICanvasHost* host = c.Host()) {
      host->DrawForeColor();
      host->RefreshColorPanel(false);
    }
  }

  std::string CursorName(const Canvas&, const GestureState&, int32_t, int32_t) const override {
    return "PickColor";
  }
};

}  // namespace

std::unique_ptr<PointerTool> MakeColorPickerTool() { return std::make_unique<ColorPickerTool>(); }

}  // namespace view::tools
