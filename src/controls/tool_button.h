#pragma once
#include <cstdint>

#include <QPixmap>
#include <QWidget>

#include "controls/messages/hooked.h"
#include "controls/messages/subclassing_thunk.h"

namespace controls {

// The values of ToolButton::ButtonState.
namespace ToolButtonState {
constexpr int32_t Normal = 0;
constexpr int32_t Selected = 1;
constexpr int32_t Disabled = 2;
constexpr int32_t MouseOver = 3;
}  // namespace ToolButtonState

// Receives the keys of tool buttons so that the tool keys work while a button has the
// focus (the main window's key handlers).
class ToolButtonKeyTarget {
 public:
  virtual ~ToolButtonKeyTarget() = default;
  // KeyCode is a virtual-key code, Shift the bits 1 Shift, 2 Ctrl, 4 Alt.
  virtual void Form_KeyDown(int16_t KeyCode, int16_t Shift) = 0;
  virtual void Form_KeyUp(int16_t KeyCode, int16_t Shift) = 0;
};

class PropertyBag;

// A flat button showing one of four pictures by its state. It shows hover by itself;
// hosts keep radio-like groups by setting ButtonState from their Click handlers.
class ToolButton : public platform::Hooked<QWidget>, private ISubclassingSink {
  Q_OBJECT

 public:
  explicit ToolButton(QWidget* parent = nullptr);
  ~ToolButton() override;

  platform::HWND hWnd() const { return Handle(); }

  int32_t ButtonState() const { return state_; }
  void SetButtonState(int32_t v);

  const QPixmap& NormalPicture() const { return normal_; }
  void SetNormalPicture(const QPixmap& picture);
  const QPixmap& MouseOverPicture() const { return mouseOver_; }
  void SetMouseOverPicture(const QPixmap& picture);
  const QPixmap& SelectedPicture() const { return selected_; }
  void SetSelectedPicture(const QPixmap& picture);
  const QPixmap& DisabledPicture() const { return disabled_; }
  void SetDisabledPicture(const QPixmap& picture);

  // Keys pressed on the button go to this target; without one they go to the parent
  // as usual. Only the main window sets it: its key handlers act on the active
  // document, which must not change behind a dialog.
  void SetKeyTarget(ToolButtonKeyTarget* target) { keyTarget_ = target; }

  // Pictures are QPixmap values.
  void ReadProperties(const PropertyBag& bag);
  void WriteProperties(PropertyBag& bag) const;

 signals:
  void Click();
  void MouseIn();
  void MouseLeave();
  void MouseUp();
  void MouseDown();
  // A stored property changed (its stored name).
  void PropertyChanged(const QString& name);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void keyReleaseEvent(QKeyEvent* event) override;

 private:
  void Before(bool& bHandled, platform::LRESULT& lReturn, platform::HWND& hWnd, uint32_t& uMsg,
              platform::WPARAM& wParam, platform::LPARAM& lParam) override;
  void After(platform::LRESULT&, platform::HWND, uint32_t, platform::WPARAM, platform::LPARAM) override {}

  void Redraw();

  SubclassingThunk hook_;
  int32_t state_ = ToolButtonState::Normal;
  QPixmap normal_, mouseOver_, selected_, disabled_;
  QPixmap shown_;
  bool tracking_ = false, entered_ = false;
  ToolButtonKeyTarget* keyTarget_ = nullptr;
};

}  // namespace controls
