#pragma once
#include <cstdint>
#include <optional>

#include <QEvent>
#include <QMouseEvent>
#include <QObject>
#include <QWidget>

#include "base/pixel_math.h"

namespace filterui {

// A pointer event of a picture box in the box's pixels, as the editors of the filter
// dialog take it: the button that changed (or, for a move, whether the left one is
// held) and the position, fractional, rounded half to even where a whole pixel is needed.
struct BoxPointer {
  enum Kind { Down, Move, Up } Action = Move;
  bool Left = false;  // the left button pressed, released, or held while moving
  double X = 0, Y = 0;
};

inline std::optional<BoxPointer> BoxPointerOf(const QEvent& event) {
  BoxPointer p;
  switch (event.type()) {
    case QEvent::MouseButtonPress: p.Action = BoxPointer::Down; break;
    case QEvent::MouseMove: p.Action = BoxPointer::Move; break;
    case QEvent::MouseButtonRelease: p.Action = BoxPointer::Up; break;
    default: return std::nullopt;
  }
  const auto& m = static_cast<const QMouseEvent&>(event);
  p.Left = p.Action == BoxPointer::Move ? bool(m.buttons() & Qt::LeftButton) : m.button() == Qt::LeftButton;
  // Held far inside whole pixels, so that rounding never leaves the 32-bit range.
  p.X = Clamp(m.position().x(), -1e6, 1e6);
  p.Y = Clamp(m.position().y(), -1e6, 1e6);
  return p;
}

// A pointer editor of one picture box: a left press reaches Press, moves reach Drag and
// releases Release (with `leftOnly`, moves with the left button held and releases of
// it only). The box's pointer events go to the editor alone.
class BoxPointerEditor : public QObject {
 public:
  BoxPointerEditor(QWidget& box, bool leftOnly) : QObject(&box), box_(box), leftOnly_(leftOnly) {
    box.installEventFilter(this);
  }

  virtual void Press(double x, double y) = 0;
  virtual void Drag(double x, double y) = 0;
  virtual void Release(double x, double y) = 0;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched != &box_) return QObject::eventFilter(watched, event);
    const std::optional<BoxPointer> p = BoxPointerOf(*event);
    if (!p) return QObject::eventFilter(watched, event);
    if (p->Left || (!leftOnly_ && p->Action != BoxPointer::Down)) {
      switch (p->Action) {
        case BoxPointer::Down: Press(p->X, p->Y); break;
        case BoxPointer::Move: Drag(p->X, p->Y); break;
        case BoxPointer::Up: Release(p->X, p->Y); break;
      }
    }
    return true;
  }

 private:
  QWidget& box_;
  bool leftOnly_;
};

}  // namespace filterui
