// The drawing surface's pointer and key handlers: the pointer tools take them.
#include "view/canvas.h"
#include "view/tools/tool_dispatch.h"

// Forwards the surface's pointer, double-click and key events to the tool dispatcher, passing the
// canvas along so that the tools can act on it. The cursor name is likewise read from the
// dispatcher's state. tools_ is dereferenced unchecked, so it must be set before the first event.
void Canvas::MouseDown(int32_t button, int32_t shift, int32_t x, int32_t y) { tools_->MouseDown(*this, button, shift, x, y); }
void Canvas::MouseMove(int32_t button, int32_t shift, int32_t x, int32_t y) { tools_->MouseMove(*this, button, shift, x, y); }
void Canvas::MouseUp(int32_t button, int32_t shift, int32_t x, int32_t y) { tools_->MouseUp(*this, button, shift, x, y); }
void Canvas::DblClick() { tools_->DblClick(*this); }
void Canvas::KeyDown(int32_t keyCode, int32_t shift) { tools_->KeyDown(*this, keyCode, shift); }
void Canvas::KeyUp(int32_t keyCode, int32_t shift) { tools_->KeyUp(*this, keyCode, shift); }
void Canvas::UpdateToolCursor(int32_t x, int32_t y) { tools_->UpdateToolCursor(*this, x, y); }
const std::string& Canvas::CurrentCursorName() const { return tools_->State().CurrentCursorName; }
