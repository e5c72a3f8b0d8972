// The paint bucket: the area of colours similar to the clicked pixel, within the
// selection, filled with the foreground colour or the pattern, at the release.
#include "image/cimage.h"
#include "image/pixel_format.h"
#include "platform/message_box.h"
#include "settings/app_settings.h"
#include "view/canvas.h"
#include "view/tools/tool_choice.h"
#include "view/tools/tool_set.h"
#include "view/tools/tool_support.h"

namespace view::tools {
namespace {

constexpr const char* kBitmapRefusal = "不能使用油漆桶工具,因为他不用于位图图像(将图像转换为灰度模式再编辑).";
constexpr const char* kIndexedRefusal = "不能使用油漆桶工具,因为他不用于索引颜色图像(将图像转换为RGB颜色模式再编辑).";

// The document selection serves for a moment as the fill mask: it is cloned, combined with the
// flooded area, used for the fill and then restored from the clone. The early returns all come
// before that change, so a refused click leaves it alone.
class PaintBucketTool : public PointerTool {
 public:
  void Release(Canvas& c, GestureState&, int32_t x, int32_t y) override {
    if (!c.Cimg || !c.Selection) return;
    CImage& img = *c.Cimg;
    CSelection& sel = *c.Selection;
    const int32_t ix = c.ScreenToImageX(x, false), iy = c.ScreenToImageY(y, false);
    const int32_t format = img.PixelFormat();
    if (format == PixelFormat1bppIndexed) {
      MessageBox::ShowMessageBox(kBitmapRefusal, 16, "", 5, 0, "");
      return;
    }
    // 4-bit images are indexed too: one refusal, not the wand's and then the fill's.
    if (format == PixelFormat8bppIndexed || format == PixelFormat4bppIndexed) {
      MessageBox::ShowMessageBox(kIndexedRefusal, 16, "", 5, 0, "");
      return;
    }
    // With the default setting there is no selection to respect and any pixel may be clicked;
    // otherwise the clicked pixel itself must be selected.
    if (!sel.UseDefaultSetting() && !sel.IsPtInSelection(ix, iy, 0)) return;

    CSelection flood;
    // The flood mask takes the size of the document selection, since the two are combined below. A
    // failure here ends the click before anything has changed.
    if (!flood.CreateNewSelection(sel.Width(), sel.Height())) return;
    flood.AddMagicWnd(img, ix, iy, AppSettings::PaintBucketTolerance, AppSettings::PaintBucketContiguous, false);
    // The clone has to be taken before the next call, which changes the selection in place.
    const CSelectionPtr kept = sel.CloneSelection();
    sel.PaintBucketSelection(flood);
    img.SetSelection(&sel);

    const uint8_t opacity = OpacityByte(AppSettings::PaintBucketOpacity);
    if (ToolRows.FillContent != 0) {
      CImage pattern;
      // A pattern that fails to load fills nothing, but the code goes on, because the selection
      // must still be restored.
      if (pattern.LoadPictureFromStdPicture(ToolRows.Pattern.get())) {
        pattern.ChangeToRGB24Mode(platform::Rgb(255, 255, 255), false);
        img.FillWithPattern(pattern, opacity, ToolRows.BlendMode, true);
      }
      pattern.DisposeResource();
    } else {
      img.FillWithColor(AppSettings::SystemForeColor, opacity, ToolRows.BlendMode, true);
    }

    // Restoring comes before the two updates below, so that the region and the working rectangle
    // are worked out from the user's selection and not from the flooded area.
    if (kept) {
      kept->CloneToSelection(sel);
      kept->DisposeResource();
    }
    sel.UpdateSelectionRegion();
    img.UpdateSelectionDealRect();
    flood.DisposeResource();
    Redraw(c);
  }

  std::string CursorName(const Canvas&, const GestureState&, int32_t, int32_t) const override {
    return "PAINTBUCKET";
  }
};

}  // namespace

std::unique_ptr<PointerTool> MakePaintBucketTool() { return std::make_unique<PaintBucketTool>(); }

}  // namespace view::tools
