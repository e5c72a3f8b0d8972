/*
 * Stands in for the real message box in tests: each request is stored, then answered at once from
 * the queue, oldest reply first, or with a default.
 */
#include "support/recording_message_box.h"

namespace test {

MessageBox::Reply RecordingMessageBox::Show(const MessageBox::Request& request) {
  Shown.push_back(request);
  if (!QueuedReplies.empty()) {
    MessageBox::Reply r = QueuedReplies.front();
    QueuedReplies.erase(QueuedReplies.begin());
    return r;
  }
  // Indexed by the style's button bits: 2 answers IdAbort, and values from 6 up fall back to IdOk.
  static const int32_t firstButton[] = {MessageBox::IdOk, MessageBox::IdOk, MessageBox::IdAbort,
                                        MessageBox::IdYes, MessageBox::IdYes, MessageBox::IdRetry};
  const int set = request.Style & MessageBox::StyleButtonMask;
  return {set < 6 ? firstButton[set] : MessageBox::IdOk, false};
}

RecordingMessageBox& MessageBoxes() {
  static RecordingMessageBox recorder;
  return recorder;
}

}  // namespace test
