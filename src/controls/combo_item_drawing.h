#pragma once
#include <cstdint>

#include <QColor>
#include <QString>

#include "controls/combo_item_info.h"
#include "platform/geometry.h"

class QFont;
class QPainter;

namespace controls {

// How XpCombox draws an item: rect is right- and bottom-exclusive; state holds the
// owner-draw state bits; selected is already decided (closed field without the focus
// bit counts as not selected). Data type 0 draws text items, 1 colour items, any other
// value nothing.
void DrawComboItem(QPainter& painter, const platform::Rect& rect, uint32_t state, bool selected,
                   const ComboItemInfo& item, const QString& text, int32_t dataType, const QFont& font,
                   const QColor& highlight);

// The platform's focus rectangle: every other pixel of the outline inverted.
void DrawFocusRect(QPainter& painter, const platform::Rect& rect);

}  // namespace controls
