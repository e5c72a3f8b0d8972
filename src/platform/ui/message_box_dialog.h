#pragma once
#include <cstdint>
#include <vector>

#include <QDialog>

#include "platform/message_box.h"

class QAbstractButton;
class QCheckBox;
class QKeyEvent;
class QPushButton;

namespace platform {

// The editor's message box window: a plain platform-style box (icon, text, a row of
// buttons) with no close button, the captions of the request and, when the request
// has a check text, a check box under the text. exec() returns the id of the button.
class MessageBoxDialog : public QDialog {
 public:
  explicit MessageBoxDialog(const MessageBox::Request& request, QWidget* parent = nullptr);

  // The buttons left to right, each with its id.
  const std::vector<std::pair<int32_t, QPushButton*>>& Buttons() const { return buttons_; }
  QCheckBox* CheckBox() const { return checkBox_; }
  bool Checked() const;
  // The id Esc answers with, or 0 when Esc does nothing.
  int32_t EscapeId() const { return escapeId_; }
  int32_t DefaultId() const { return defaultId_; }

  // Esc and the window manager's close request end here; without a cancel button
  // (or a lone OK) the box stays up.
  void reject() override;

 protected:
  // A letter or digit pressed alone presses the button (or ticks the check box) whose
  // caption marks it as its access key, as with Alt.
  void keyPressEvent(QKeyEvent* event) override;

 private:
  std::vector<std::pair<int32_t, QPushButton*>> buttons_;
  QCheckBox* checkBox_ = nullptr;
  int32_t escapeId_ = 0;
  int32_t defaultId_ = MessageBox::IdOk;
};

// Shows boxes with MessageBoxDialog from now on; the application calls it at start-up.
void InstallMessageBoxDialog();

}  // namespace platform
