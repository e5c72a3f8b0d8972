#pragma once
#include <cstdint>
#include <optional>

#include <QEvent>
#include <QMouseEvent>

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

}  // namespace filterui
