#pragma once
#include <QObject>

// Whether the clipboard holds a picture the editor can paste. Asking another program's
// clipboard is a round trip that can stall for seconds, so the answer is kept and
// renewed only when the clipboard reports a change or a command is about to read it.
class ClipboardWatch : public QObject {
 public:
  explicit ClipboardWatch(QObject* parent = nullptr);

  bool HoldsPicture() const { return holdsPicture_; }
  // Asks the clipboard now; the answer is kept.
  bool Refresh();

 private:
  bool holdsPicture_ = false;
};
