/*
 * Finds a pointer picture by name in a fixed table and puts it on a widget. Selection tools first
 * build their name from sub-tool and combine mode; the name is then looked up without regard to
 * case, and the matching entry supplies both the resource path and the hotspot.
 */
#include "view/tools/tool_cursors.h"

#include <cctype>

#include <QCursor>
#include <QPixmap>
#include <QWidget>

namespace view::tools {
namespace {

// Hotspots: the crosshair centre of the selection pictures, the tip of the arrow,
// the dropper and the bucket's spout, the lens centre of the magnifiers.
constexpr CursorPicture kPictures[] = {
    {"MoveImage", 15, 15},          {"MoveSelection", 1, 1},
    {"MoveSelectionDown", 1, 1},    {"NewRectSelection", 15, 15},
    {"AddToRectSelection", 15, 15}, {"SubFromRectSelection", 15, 15},
    {"AndRectSelection", 15, 15},   {"NewPolySelection", 15, 15},
    {"AddToPolySelection", 15, 15}, {"SubFromPolySelection", 15, 15},
    {"AndPolySelection", 15, 15},   {"NewLassoSelection", 15, 15},
    {"AddToLassoSelection", 15, 15}, {"SubFromLassoSelection", 15, 15},
    {"AndLassoSelection", 15, 15},  {"NewMagicSelection", 15, 15},
    {"AddToMagicSelection", 15, 15}, {"SubFromMagicSelection", 15, 15},
    {"AndMagicSelection", 15, 15},  {"PickColor", 1, 30},
    {"DrawGradient", 15, 15},       {"ZoomDisable", 12, 12},
    {"ZoomIn", 12, 12},             {"ZoomOut", 12, 12},
    {"PAINTBUCKET", 2, 27},
};

// Both strings must end together, so "zoomin" matches "ZoomIn" but "Zoom" does not. The casts
// matter because tolower is undefined for negative char values.
bool SameName(const std::string& a, const char* b) {
  size_t i = 0;
  for (; i < a.size() && b[i]; ++i)
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) return false;
  return i == a.size() && !b[i];
}

}  // namespace

const CursorPicture* CursorPictures(int32_t& count) {
  count = int32_t(std::size(kPictures));
  return kPictures;
}

const CursorPicture* FindCursorPicture(const std::string& name) {
  for (const CursorPicture& p : kPictures)
    if (SameName(name, p.Name)) return &p;
  return nullptr;
}

std::string SelectionCursorName(int32_t subTool, int32_t combineMode) {
  static const char* const kModes[] = {"New", "AddTo", "SubFrom", "And"};
  // A mode outside 0 to 3 falls back to "New", which keeps the index inside kModes.
  const char* mode = kModes[combineMode >= 0 && combineMode <= 3 ? combineMode : 0];
  // Rows, columns and ellipses share the rectangle's pictures. Sub-tool 12 with mode 2 gives
  // "SubFromLassoSelection".
  const char* shape = subTool == 11 ? "Poly" : subTool == 12 ? "Lasso" : subTool == 13 ? "Magic" : "Rect";
  return std::string(mode) + shape + "Selection";
}

bool ApplyCursor(QWidget* widget, const std::string& name) {
  const CursorPicture* p = FindCursorPicture(name);
  if (!p || !widget) return false;
  // The path uses the table's spelling, not the caller's, because Qt resource paths are
  // case-sensitive. If no pixmap loads, the widget keeps its present pointer.
  const QPixmap pixmap(QString(":/Cursor/") + p->Name);
  if (pixmap.isNull()) return false;
  widget->setCursor(QCursor(pixmap, p->HotX, p->HotY));
  return true;
}

}  // namespace view::tools
