// The magic wand: the similar colours at the released pixel, at the release.
#include <QTimer>

#include "image/cimage.h"
#include "settings/app_settings.h"
#include "view/canvas.h"
#include "view/tools/tool_set.h"
#include "view/tools/tool_support.h"

namespace view::tools {
namespace {

// The press and the drag keep the base class's empty methods, so nothing changes before the
// release.
class MagicWandTool : public PointerTool {
 public:
  void Release(Canvas& c, GestureState&, int32_t x, int32_t y) override {
    if (!c.Cimg || !c.Selection) return;
    const int32_t ix = c.ScreenToImageX(x, false), iy = c.ScreenToImageY(y, false);
    // The conversion can give a pixel outside the picture. The upper bounds are exclusive: a width
    // of 100 accepts 0 to 99.
    if (ix < 0 || iy < 0 || ix >= c.Cimg->Width() || iy >= c.Cimg->Height()) return;
    CSelection& sel = *c.Selection;
    // Mode, feather and smoothing are set on the selection before the area is added, the same
    // order the marquee and lasso use.
    sel.SetSelectionMode(AppSettings::MagicWandCombineMode);
    sel.SetFeatherRadius(AppSettings::MagicWandFeatherRadius);
    sel.SetAntiAlias(AppSettings::MagicWandAntiAlias);
    sel.AddMagicWnd(*c.Cimg, ix, iy, AppSettings::MagicWandTolerance, AppSettings::MagicWandContiguous, true);
    c.RefreshMarchingAnts();
    Redraw(c);
  }
};

}  // namespace

std::unique_ptr<PointerTool> MakeMagicWandTool() { return std::make_unique<MagicWandTool>(); }

}  // namespace view::tools
