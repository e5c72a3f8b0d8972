#pragma once
#include <QLabel>
#include <QTimer>

namespace controls {

// The note a number box shows under itself when it refuses a typed character, as the
// platform's number-only boxes do: a title and a line saying what the box takes. It
// goes at the next key, when the focus leaves the box, or after a few seconds; what was
// typed stays as it was.
class RefusedKeyTip final : public QLabel {
 public:
  static constexpr const char* kTitle = "不能接受的字符";

  // box: the edit window the tip stands under; the tip is a window of its own that
  // lives as long as the box.
  explicit RefusedKeyTip(QWidget* box);

  void ShowUnderBox(const QString& explanation);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QWidget* box_;
  QTimer hideTimer_;
};

}  // namespace controls
