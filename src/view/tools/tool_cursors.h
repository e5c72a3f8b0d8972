#pragma once
#include <cstdint>
#include <string>

class QWidget;

// The pointer shapes of the view's tools: our own pictures under resources/Cursor, each
// with its hotspot.
namespace view::tools {

struct CursorPicture {
  const char* Name;
  int32_t HotX, HotY;
};

// The pictures the view shows, in the order of the tools.
const CursorPicture* CursorPictures(int32_t& count);
// The picture of a name, compared without regard to case; null for an unknown name.
const CursorPicture* FindCursorPicture(const std::string& name);
// The name of a selection sub-tool's cursor for a combine mode (0..3).
std::string SelectionCursorName(int32_t subTool, int32_t combineMode);
// Shows the named picture as the widget's pointer; false when there is none.
bool ApplyCursor(QWidget* widget, const std::string& name);

}  // namespace view::tools
