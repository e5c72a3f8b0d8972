#pragma once

class QStyle;

namespace platform {

// The style every known menu bar and pop-up menu runs with: items flagged owner-drawn
// are measured and drawn by the menu's window (WM_MEASUREITEM, WM_DRAWITEM); all else
// is the application style's. A menu with owner-drawn items is laid out as the
// platform lays such menus out: items edge to edge, no margins, a one-pixel frame
// around pop-ups, greyed items selectable.
QStyle* MenuOwnerDrawStyle();

}  // namespace platform
