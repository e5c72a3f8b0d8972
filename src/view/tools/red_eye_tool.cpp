// The red-eye tool: a dragged rectangle, within the selection, has its red eyes
// removed at the release, as one history step.
#include <algorithm>
#include <cstring>

#include "image/cimage.h"
#include "image/pixel_format.h"
#include "platform/message_box.h"
#include "platform/not_mode_drawing.h"
#include "view/canvas.h"
#include "view/tools/tool_choice.h"
#include "view/tools/tool_set.h"
#include "view/tools/tool_support.h"

namespace view::tools {
namespace {

constexpr const char* kBitmapRefusal = "不能使用红眼工具,因为他不用于位图图像(将图像转换为RGB颜色模式再编辑).";
constexpr const char* kIndexedRefusal = "不能使用红眼工具,因为他不用于索引颜色图像(将图像转换为RGB颜色模式再编辑).";
constexpr const char* kGrayRefusal = "不能使用红眼工具,因为他不用于灰度图像(将图像转换为RGB颜色模式再编辑).";

// The refusal for a picture without colour channels, or nothing.
const char* RefusalFor(int32_t format) {
  switch (format) {
    case PixelFormat1bppIndexed: return kBitmapRefusal;
    case PixelFormat4bppIndexed:
    case PixelFormat8bppIndexed: return kIndexedRefusal;
    case PixelFormat8bppGray: return kGrayRefusal;
    default: return nullptr;
  }
}

class RedEyeTool : public PointerTool {
 public:
  void Press(Canvas& c, GestureState& g, int32_t x, int32_t y) override { BeginBand(c, g, x, y); }

  void Track(Canvas& c, GestureState& g, int32_t x, int32_t y) override { TrackBand(c, g, x, y, DrawBand); }

  void Release(Canvas& c, GestureState& g, int32_t x, int32_t y) override {
    UnclipScreen(c);
    ResumeAnts(c);
    // The band goes first, so the result shows without it.
    Redraw(c);
    if (!c.Cimg || !c.Selection) return;
    const int32_t x2 = c.ScreenToImageX(x, false), y2 = c.ScreenToImageY(y, false);
    // A click is no rectangle.
    if (x2 == g.PressImageX && y2 == g.PressImageY) return;
    if (const char* refusal = RefusalFor(c.Cimg->PixelFormat())) {
      MessageBox::ShowMessageBox(refusal, 16, "", 5, 0, "");
      return;
    }
    RemoveRedEyeIn(c, std::min(g.PressImageX, x2), std::min(g.PressImageY, y2), std::max(g.PressImageX, x2),
                   std::max(g.PressImageY, y2));
    Redraw(c);
  }

 private:
  static void DrawBand(Canvas& c, const GestureState& g) {
    const platform::Rect clip = VisibleImageRect(c);
    platform::InvertRectangle(c.BackBufferDC(), c.DashedPen(), g.OutlineLeft, g.OutlineTop, g.OutlineRight,
                              g.OutlineBottom, &clip);
  }

  // The operation on the pixels of left..right, top..bottom (inclusive) that the
  // selection holds; the document selection is the same afterwards.
  static void RemoveRedEyeIn(Canvas& c, int32_t left, int32_t top, int32_t right, int32_t bottom) {
    CImage& img = *c.Cimg;
    CSelection& sel = *c.Selection;
    left = std::max(left, 0);
    top = std::max(top, 0);
    right = std::min(right, img.Width() - 1);
    bottom = std::min(bottom, img.Height() - 1);
    if (left > right || top > bottom) return;

    CSelection box;
    if (!box.CreateNewSelection(sel.Width(), sel.Height())) return;
    for (int32_t y = top; y <= bottom && y < box.Height(); ++y)
      std::memset(box.Pointer() + int64_t(y) * box.Stride() + left, 255,
                  size_t(std::min(right, box.Width() - 1) - left + 1));
    const CSelectionPtr kept = sel.CloneSelection();
    sel.PaintBucketSelection(box);
    img.SetSelection(&sel);
    // Outside the selection there is nothing to do, and nothing to say.
    if (!img.IsSelectionEmpty()) {
      int32_t tolerence = RedEyeTolerence, saturation = RedEyeSaturation;
      img.RemoveRedEye(tolerence, saturation);
    }
    if (kept) {
      kept->CloneToSelection(sel);
      kept->DisposeResource();
    }
    sel.UpdateSelectionRegion();
    img.UpdateSelectionDealRect();
    box.DisposeResource();
  }
};

}  // namespace

std::unique_ptr<PointerTool> MakeRedEyeTool() { return std::make_unique<RedEyeTool>(); }

}  // namespace view::tools
