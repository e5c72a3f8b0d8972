#pragma once
#include <QLineEdit>

class Canvas;

namespace view {

// The view's zoom entry box: digits, a sign, one "." and a closing "%" only; Enter and
// leaving the box validate and apply the typed zoom (the view does that). Focus moves
// caused by switching windows or opening a menu are not the user leaving the box.
class ZoomBox : public QLineEdit {
 public:
  ZoomBox(Canvas* owner, QWidget* parent);

  // The filter of one typed character: true when the box takes it.
  static bool AcceptsCharacter(const QString& text, int cursor, QChar c);

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;

 private:
  Canvas* owner_;
};

}  // namespace view
