#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "view/tools/gesture_state.h"
#include "view/tools/pointer_tool.h"

class Canvas;

namespace view::tools {

// Turns the drawing surface's pointer and key events into the current tool's actions:
// the press, move, release and double click by working mode and selection sub-tool,
// the view's keys, and the pointer shape.
class ToolDispatch {
 public:
  ToolDispatch();
  ~ToolDispatch();

  // Button: 1 left, 2 right, 4 middle; shift: 1 Shift, 2 Ctrl, 4 Alt; view coordinates.
  void MouseDown(Canvas& c, int32_t button, int32_t shift, int32_t x, int32_t y);
  void MouseMove(Canvas& c, int32_t button, int32_t shift, int32_t x, int32_t y);
  void MouseUp(Canvas& c, int32_t button, int32_t shift, int32_t x, int32_t y);
  void DblClick(Canvas& c);
  // Virtual-key codes (Backspace 8, Enter 13, Alt 18, Esc 27, letters upper case).
  void KeyDown(Canvas& c, int32_t keyCode, int32_t shift);
  void KeyUp(Canvas& c, int32_t keyCode, int32_t shift);
  void UpdateToolCursor(Canvas& c, int32_t x, int32_t y);

  GestureState& State() { return state_; }
  const GestureState& State() const { return state_; }

 private:
  // The tool of a working mode (mode 3: of the selection sub-tool); null for none.
  PointerTool* ToolFor(int32_t mode, int32_t subTool) const;
  bool StartsOutlineDrag(const Canvas& c) const;
  bool PointerOnSelection(const Canvas& c, int32_t x, int32_t y) const;
  void SwitchZoomDirection(Canvas& c);
  // The move handling after Alt switched the zoom direction.
  void MoveAfterAltSwitch(Canvas& c);

  GestureState state_;
  std::unique_ptr<PointerTool> marquee_, outlineDrag_, polygon_, lasso_, wand_, hand_, picker_, gradient_, zoomIn_,
      zoomOut_, bucket_, redEye_, eraser_;
};

}  // namespace view::tools
