#pragma once
#include <QColor>
#include <QCursor>
#include <QImage>

// The small pictures of the colour picker, drawn by code so they stay exact.
namespace ColorPickerPictures {

// The dialog's face colour and the markers' outline.
inline QColor WindowColor() { return QColor(236, 233, 216); }
inline QColor OutlineColor() { return QColor(116, 114, 106); }

constexpr int kMarkerWidth = 8, kMarkerHeight = 9;
// The row of a marker picture that points at the bar.
constexpr int kMarkerTipRow = 4;

// The arrow left of the bar, its tip on the right (x 7 of row 4).
QImage LeftSlider();
// Its mirror image right of the bar.
QImage RightSlider();

// The field's pointer: a ring 14 pixels across on a 32 x 32 cursor, black outside and
// white just inside, the hot spot in the middle.
QCursor RingCursor();

}  // namespace ColorPickerPictures
