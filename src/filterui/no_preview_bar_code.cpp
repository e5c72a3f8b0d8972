#include "filterui/no_preview_bar_code.h"

#include <utility>

#include "adjust/ui/picture_box.h"
#include "base/pixel_math.h"
#include "filterui/box_pointer.h"
#include "platform/solid_drawing.h"

namespace filterui {

namespace {

constexpr COLORREF kMarkerColor = 0x0000C0;
constexpr int32_t kEan13 = 0, kUpcA = 1, kCode39 = 2;
// Far more than a scanner reads in one symbol; beyond it the symbol's bitmap would
// grow to hundreds of megabytes for a code no image can hold.
constexpr size_t kMaxTextLength = 80;

FontDialogHook& Hook() {
  static FontDialogHook hook;
  return hook;
}

}  // namespace

BarCodeTextCheck CheckBarCodeText(std::string_view text, int32_t row, const std::array<std::string, 7>& charsets) {
  if (row < 0 || row >= int32_t(charsets.size())) return {false, {}};
  std::string allowed = charsets[size_t(row)];
  // "*" starts and stops a Code 39 symbol: inside the data it would end it. Code 93 has
  // a start character of its own and encodes "*" as a shift pair.
  if (row == kCode39) std::erase(allowed, '*');
  for (char c : text)
    if (allowed.find(c) == std::string::npos) return {false, "本类条形码只支持如下字符：\r\n" + allowed};
  if (row == kEan13 && text.size() != 12) return {false, "EAN13条形码中只可以表达12位数字的信息."};
  if (row == kUpcA && text.size() != 11) return {false, "UPCA条形码中只可以表达11位数字的信息."};
  if (text.size() > kMaxTextLength) return {false, "条形码中最多只可以表达80个字符的信息."};
  return {true, {}};
}

void DrawCenterMarker(adjust_ui::PictureBox& box, const BarCodePlace& place) {
  const int32_t x = RoundHalfEven(place.BarCodePosX), y = RoundHalfEven(place.BarCodePosY);
  box.Cls();
  platform::Dc& dc = box.Surface();
  platform::SolidCircle(dc, kMarkerColor, x, y, 2);
  platform::SolidLine(dc, kMarkerColor, x - 4, y, x + 5, y);
  platform::SolidLine(dc, kMarkerColor, x, y - 4, x, y + 5);
  box.update();
}

// ---- the pointer ----

BarCodePlacer::BarCodePlacer(adjust_ui::PictureBox& box, BarCodePlace& place, std::function<void()> moved,
                             std::function<void()> released)
    : BoxPointerEditor(box, false), box_(box), place_(place), moved_(std::move(moved)), released_(std::move(released)) {
}

void BarCodePlacer::MoveTo(double x, double y) {
  place_.BarCodePosX = Clamp(x, 0.0, 100.0);
  place_.BarCodePosY = Clamp(y, 0.0, 100.0);
  DrawCenterMarker(box_, place_);
  if (moved_) moved_();
}

// The press places the marker too, so that the run at the release uses the place shown.
void BarCodePlacer::Press(double x, double y) {
  isDragging_ = true;
  MoveTo(x, y);
}

void BarCodePlacer::Drag(double x, double y) {
  if (isDragging_) MoveTo(x, y);
}

void BarCodePlacer::Release(double, double) {
  if (!isDragging_) return;
  isDragging_ = false;
  if (released_) released_();
}

// ---- the font dialog ----

void SetFontDialogHook(FontDialogHook hook) { Hook() = std::move(hook); }

std::string ShowFontDialog(QWidget* owner, platform::Font& font) { return Hook() ? Hook()(owner, font) : std::string(); }

}  // namespace filterui
