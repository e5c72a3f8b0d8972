#pragma once
#include <cstdint>
#include <string>

#include "view/tools/gesture_state.h"

class Canvas;

namespace view::tools {

// One pointer tool of the document view. The view's dispatch calls it with the pointer
// in view coordinates; every default does nothing.
class PointerTool {
 public:
  virtual ~PointerTool() = default;
  // The left button went down / moved while held / came up.
  virtual void Press(Canvas&, GestureState&, int32_t /*x*/, int32_t /*y*/) {}
  virtual void Track(Canvas&, GestureState&, int32_t /*x*/, int32_t /*y*/) {}
  virtual void Release(Canvas&, GestureState&, int32_t /*x*/, int32_t /*y*/) {}
  // Keys that reach the tool during its gesture (virtual-key code, modifier bits).
  virtual void KeyDown(Canvas&, GestureState&, int32_t /*key*/, int32_t /*shift*/) {}
  virtual void KeyUp(Canvas&, GestureState&, int32_t /*key*/, int32_t /*shift*/) {}
  // Abandons the gesture: the rubber band goes, the outline comes back.
  virtual void Cancel(Canvas&, GestureState&) {}
  // The cursor the tool shows at (x, y); empty keeps the one shown.
  virtual std::string CursorName(const Canvas&, const GestureState&, int32_t /*x*/, int32_t /*y*/) const {
    return {};
  }
};

}  // namespace view::tools
