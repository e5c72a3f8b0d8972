#pragma once
#include <vector>

#include "platform/message_box.h"

namespace test {

// Records every box instead of showing it, and answers with a queued reply (or the
// box's first button when none is queued).
class RecordingMessageBox : public MessageBox::Presenter {
 public:
  MessageBox::Reply Show(const MessageBox::Request& request) override;

  std::vector<MessageBox::Request> Shown;
  std::vector<MessageBox::Reply> QueuedReplies;
  void Clear() { Shown.clear(); QueuedReplies.clear(); }
};

// The recorder the test mains install.
RecordingMessageBox& MessageBoxes();

}  // namespace test
