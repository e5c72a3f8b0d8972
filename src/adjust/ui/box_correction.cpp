/*
 * Puts the corrected text into a number box as soon as it is left, and leaves the message and the
 * return of the focus to a zero timer, which runs once the current event is done.
 */
#include "adjust/ui/box_correction.h"

#include <optional>

#include <QTimer>
#include <QWidget>

#include "adjust/ui/number_box.h"
#include "controls/text_box.h"
#include "platform/message_box.h"

namespace adjust_ui {

void CorrectBoxOnLeaving(QWidget& dialog, controls::TextBox& box, const std::string& lastValid,
                         std::function<bool()> stillOpen) {
  const std::optional<LeaveCorrection> fix =
      CheckOnLeaving(box.Text(), lastValid, int32_t(box.Min()), int32_t(box.Max()));
  // A text that needs no correction leaves the box untouched.
  if (!fix) return;
  box.SetText(fix->Text);
  box.SelectAll();
  controls::TextBox* target = &box;
  // With the dialog as context, the callback is dropped if the dialog is destroyed first.
  QTimer::singleShot(0, &dialog, [target, message = fix->Message, stillOpen = std::move(stillOpen)] {
    if (stillOpen && !stillOpen()) return;
    MessageBox::ShowMessageBox(message, kCorrectionStyle, kCorrectionTitle, kCorrectionKind, 0, "");
    target->SetFocus();
    target->SelectAll();
  });
}

}  // namespace adjust_ui
