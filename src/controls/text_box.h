#pragma once
#include <cstdint>
#include <string>

#include <QString>
#include <QWidget>

#include "controls/property_bag.h"
#include "controls/messages/subclassing_thunk.h"
#include "image/text_box_interface.h"
#include "platform/colors.h"

class QLineEdit;

namespace controls {

class RefusedKeyTip;
class TextBoxEdit;

// The input styles of TextBox.
namespace TextBoxTextStyle {
constexpr int32_t FreeText = 0;
constexpr int32_t Decimal = 1;
constexpr int32_t UnsignedInteger = 2;
constexpr int32_t Integer = 3;
}  // namespace TextBoxTextStyle

// Whether the focus leaves a box for good: the user moved on, rather than a context menu
// opening or another window being activated (a check's message would come over it).
bool IsLeavingReason(Qt::FocusReason reason);

// The single-line entry field for numbers and short texts: one edit window filling the
// control, a typed input style with its key and paste filters, a range enforced when
// the focus leaves the box (integer styles), the last valid text in Tag, and a wheel
// notice that hosts use to step the value.
class TextBox : public QWidget, public ITextBox, private ISubclassingSink {
  Q_OBJECT

 public:
  explicit TextBox(QWidget* parent = nullptr);
  ~TextBox() override;

  int32_t TextStyle() const { return textStyle_; }
  void SetTextStyle(int32_t style);
  // Reads the edit window's own state; setting it sets the edit window and the control.
  bool Enabled() const;
  void SetEnabled(bool enabled);
  std::string Text() const override;
  // Takes only a text of the box's style while it is enabled; a refused text is
  // dropped silently. A taken one raises Change twice (the edit's own change, then this).
  void SetText(const std::string& text) override;
  double Max() const { return max_; }
  void SetMax(double value);
  double Min() const { return min_; }
  void SetMin(double value);
  int32_t MaxLength() const;  // 0: no limit
  void SetMaxLength(int32_t length);
  QString Tooltip() const;
  void SetTooltip(const QString& text);
  int32_t Alignment() const;  // 0 left, 1 right, 2 centre
  void SetAlignment(int32_t alignment);
  COLORREF ForeColor() const;
  void SetForeColor(COLORREF color);
  bool Locked() const;
  void SetLocked(bool locked);
  std::string Tag() const override { return tag_; }
  void SetTag(const std::string& tag) { tag_ = tag; }

  void SelectAll() override;
  void SetFocus() override;
  // The check on leaving, run now, as OK does before it takes the value: false when the
  // text was corrected, its message shown and the focus put back into the box.
  bool CheckNow();

  // The stored description: defaults for a new box, read in its fixed order without the
  // setters (no host events), written with all eight values.
  void InitProperties();
  void ReadProperties(const PropertyBag& bag);
  void WriteProperties(PropertyBag& bag) const;

  QLineEdit* EditWindow() const;

  // Enter in a box presses the window's default button, as in most dialogs; in a window
  // marked here the boxes keep Enter to themselves (beep, or move on in free text).
  static void KeepEnterInBoxes(QWidget& window);

 signals:
  void Change();
  // Every character key before the style filter sees it; a host that sets KeyAscii to 0
  // cancels the key.
  void KeyPress(uint16_t& KeyAscii);
  // The parameters of a wheel notch that reached the edit window, unchanged.
  void MouseWheel(platform::WPARAM wParam, platform::LPARAM lParam);
  void GotFocus();
  void LostFocus();
  void PropertyChanged(const QString& name);

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  friend class TextBoxEdit;

  void After(platform::LRESULT& lReturn, platform::HWND hWnd, uint32_t uMsg, platform::WPARAM wParam,
             platform::LPARAM lParam) override;
  void Before(bool& bHandled, platform::LRESULT& lReturn, platform::HWND& hWnd, uint32_t& uMsg,
              platform::WPARAM& wParam, platform::LPARAM& lParam) override;

  // Called by the edit window.
  bool HandleKeyPress(QKeyEvent* event);  // false: the edit's own key handling runs
  void OnEditFocusIn();
  void OnEditFocusOut(Qt::FocusReason reason);
  void OnEditTextChanged();

  // The style filter of one character code; a refused code beeps and becomes 0, and a
  // refused character shows the tip of what the box takes.
  void FilterKey(uint16_t& keyAscii);
  void ShowRefusedKeyTip();
  // The key as the host and the filter left it, with Enter moving the focus on.
  uint16_t RunCharacterKey(uint16_t code);
  bool PasteAllowed() const;
  // The leave check; the message comes now, or once the focus change under way is over.
  bool CheckRange(bool messageNow);
  void ApplyInputMethodRule();
  bool EditEnabled() const;

  TextBoxEdit* edit_ = nullptr;
  RefusedKeyTip* refusedTip_ = nullptr;  // made at the first refused character, owned by edit_
  SubclassingThunk hook_;
  int32_t textStyle_ = TextBoxTextStyle::FreeText;
  double max_ = 100;
  double min_ = 0;
  std::string tag_;
  bool loading_ = false;
};

}  // namespace controls
