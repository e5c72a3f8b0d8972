#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "filterui/box_pointer.h"
#include "platform/font.h"

class QWidget;

namespace adjust_ui {
class PictureBox;
}

namespace filterui {

// ---- the text check ----

// Whether a text may be encoded in the symbology of `row`: nothing to say, or the
// message that refuses it. `charsets` holds the characters of each row's symbology;
// a text of more than 80 characters is refused for every symbology.
struct BarCodeTextCheck {
  bool Passed = false;
  std::string Message;
};
BarCodeTextCheck CheckBarCodeText(std::string_view text, int32_t row, const std::array<std::string, 7>& charsets);

// ---- the place ----

// The bar code's centre in percent of the image's width and height.
struct BarCodePlace {
  double BarCodePosX = 50, BarCodePosY = 50;
};

// The marker at the place on the square that stands for the image: a circle of radius 2
// and a cross, in the box's colour &H000000C0&.
void DrawCenterMarker(adjust_ui::PictureBox& box, const BarCodePlace& place);

// Pressing and dragging the marker: the place follows the pointer within 0 to 100 and
// is drawn at once (`moved` follows, to show the numbers); the release runs (`released`).
class BarCodePlacer : public BoxPointerEditor {
 public:
  BarCodePlacer(adjust_ui::PictureBox& box, BarCodePlace& place, std::function<void()> moved,
                std::function<void()> released);

  void Press(double x, double y) override;
  void Drag(double x, double y) override;
  void Release(double x, double y) override;
  bool IsDragging() const { return isDragging_; }

 private:
  void MoveTo(double x, double y);

  adjust_ui::PictureBox& box_;
  BarCodePlace& place_;
  std::function<void()> moved_, released_;
  bool isDragging_ = false;
};

// ---- the font dialog ----

// The font dialog as the bar-code buttons call it: the owner window and a font record
// the dialog fills in; the answer is the chosen face name, empty when cancelled. Until
// a dialog is set every call answers "".
using FontDialogHook = std::function<std::string(QWidget* owner, platform::Font& font)>;
void SetFontDialogHook(FontDialogHook hook);
std::string ShowFontDialog(QWidget* owner, platform::Font& font);

}  // namespace filterui
