#pragma once
#include <QLineEdit>

#include "controls/messages/hooked.h"

namespace controls {

class TextBox;

// The edit window of a TextBox. Every route by which Qt would put text into it goes
// through the box first: character keys through its key filter, every paste (keys and
// context menu) as WM_PASTE through its hook. Drops and the middle-button paste of the
// pointer selection, which would pass both, are not taken.
class TextBoxEdit final : public platform::Hooked<QLineEdit> {
 public:
  explicit TextBoxEdit(TextBox* owner);

  // The box is going away: later events reach nothing.
  void DetachOwner() { owner_ = nullptr; }
  void MoveFocusOn() { focusNextChild(); }
  void SendPaste();
  // As the platform's edit boxes: a selection shows only while the box has the focus, so
  // a dialog never seems to have two boxes selected at once.
  void ShowSelection(bool shown);

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;

 private:

  TextBox* owner_;
};

}  // namespace controls
