// The eraser: a drag paints the background colour with a round brush (on 32-bit
// pictures it clears to transparency), weighted by the selection mask; the whole drag
// is one history step.
#include <algorithm>
#include <cstring>

#include "image/cimage.h"
#include "image/ops/operation_frame.h"
#include "image/pixel_format.h"
#include "platform/message_box.h"
#include "settings/app_settings.h"
#include "view/canvas.h"
#include "view/tools/eraser_strokes.h"
#include "view/tools/tool_choice.h"
#include "view/tools/tool_set.h"
#include "view/tools/tool_support.h"

namespace view::tools {

namespace {

constexpr const char* kCaption = "橡皮擦";
constexpr const char* kBitmapRefusal = "不能使用橡皮擦工具,因为他不用于位图图像(将图像转换为灰度模式再编辑).";

// The centre of the image pixel under the pointer: the brush is centred on pixels.
ImagePoint ImagePointAt(const Canvas& c, int32_t x, int32_t y) {
  return {c.ScreenToImageX(x, false) + 0.5, c.ScreenToImageY(y, false) + 0.5};
}

class EraserTool : public PointerTool {
 public:
  void Press(Canvas& c, GestureState&, int32_t x, int32_t y) override {
    original_.reset();
    if (!c.Cimg || !c.Cimg->Pointer()) return;
    if (c.Cimg->PixelFormat() == PixelFormat1bppIndexed) {
      // The box takes the release: the drag ends here.
      c.MouseIsDown = false;
      MessageBox::ShowMessageBox(kBitmapRefusal, 16, "", 5, 0, "");
      return;
    }
    std::optional<EraseTarget> target = EraseTarget::For(*c.Cimg, AppSettings::SystemBackColor);
    if (!target) return;
    // The picture as it was, taken before the first pixel changes: each stroke paints
    // from it, so crossing a stroke again weighs nothing twice.
    original_ = c.Cimg->CloneImage();
    if (!original_) {
      c.MouseIsDown = false;
      ShowOutOfMemory(kCaption);
      return;
    }
    target_ = *target;
    last_ = ImagePointAt(c, x, y);
    Stroke(c, last_);
  }

  void Track(Canvas& c, GestureState&, int32_t x, int32_t y) override {
    if (!original_) return;
    AutoScrollToPointer(c, x, y);
    Stroke(c, ImagePointAt(c, x, y));
  }

  void Release(Canvas& c, GestureState& g, int32_t x, int32_t y) override {
    if (!original_) return;
    Track(c, g, x, y);
    CImagePtr before = std::move(original_);
    CImage& img = *c.Cimg;
    const size_t bytes = size_t(img.Stride()) * size_t(img.Height());
    if (before->Pointer() && std::memcmp(before->Pointer(), img.Pointer(), bytes) != 0) {
      // The document takes its old pixels back and then the erased ones as one step,
      // whose undo snapshot is the picture before the drag.
      std::swap_ranges(img.Pointer(), img.Pointer() + bytes, before->Pointer());
      OperationScope step(img, kCaption, ChangeKind::Pixels);
      std::swap_ranges(img.Pointer(), img.Pointer() + bytes, before->Pointer());
    }
    Redraw(c);
  }

 private:
  void Stroke(Canvas& c, ImagePoint to) {
    const double radius = std::max(1, EraserSize) / 2.0;
    EraseSegment(*c.Cimg, *original_, c.Selection.get(), target_, last_, to, radius);
    last_ = to;
    Redraw(c);
  }

  CImagePtr original_;
  EraseTarget target_;
  ImagePoint last_;
};

}  // namespace

std::unique_ptr<PointerTool> MakeEraserTool() { return std::make_unique<EraserTool>(); }

}  // namespace view::tools
