#pragma once
#include <QColor>
#include <QCursor>
#include <QPixmap>

// The gradient editor's pictures and pointers, from the built-in resources.
namespace GradientEditorPictures {

// The dialog's face, also behind the stop bar and the library.
inline QColor FaceColor() { return QColor(236, 233, 216); }
// The thin frames around the opacity box, the gradient bar and the colour patch.
inline QColor FrameColor() { return QColor(127, 157, 185); }

QPixmap Picture(const char* name);
// Over the stop bar, the gradient bar, and the library's entries and other points.
QCursor StopBarCursor();
QCursor GradientBarCursor();
QCursor SelectItCursor();
QCursor CanNotSelectCursor();

}  // namespace GradientEditorPictures
