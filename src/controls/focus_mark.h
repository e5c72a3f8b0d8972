#pragma once
#include <QPointer>
#include <QWidget>

namespace controls {

// The platform's dotted focus rectangle, drawn over a window for the control that holds its
// focus: sliders, push buttons, check and option buttons draw no clear mark of their own,
// so a keyboard user could not see where Tab went. Text boxes show their caret instead.
class FocusMark final : public QWidget {
  Q_OBJECT

 public:
  explicit FocusMark(QWidget* window);

  // The control the mark stands round, or null.
  QWidget* Marked() const { return marked_; }
  // The rectangle drawn, in the window's coordinates (empty without a marked control).
  QRect MarkRect() const;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void paintEvent(QPaintEvent* event) override;

 private:
  void Follow(QWidget* now);

  QPointer<QWidget> marked_;
};

}  // namespace controls
