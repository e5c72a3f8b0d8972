/*
 * Loads the editor's images by name from the GradientEditor resources and turns some into mouse
 * pointers.
 */
#include "color/ui/gradient_editor_pictures.h"

#include "controls/control_picture.h"

namespace GradientEditorPictures {

namespace {

// A missing picture falls back to a standard pointer shape. The hot spot counts in picture pixels
// from the top left, so it must be adjusted when an image changes.
QCursor CursorOf(const char* name, int hotX, int hotY, Qt::CursorShape fallback) {
  const QPixmap picture = Picture(name);
  if (picture.isNull()) return QCursor(fallback);
  return QCursor(picture, hotX, hotY);
}

}  // namespace

QPixmap Picture(const char* name) { return controls::PictureFromResource("GradientEditor", name); }

QCursor StopBarCursor() { return CursorOf("StopBarPointer", 0, 0, Qt::ArrowCursor); }
QCursor GradientBarCursor() { return CursorOf("GradientBarPointer", 1, 30, Qt::CrossCursor); }
QCursor SelectItCursor() { return CursorOf("SelectIt", 0, 0, Qt::PointingHandCursor); }
QCursor CanNotSelectCursor() { return CursorOf("CanNotSelect", 0, 0, Qt::ForbiddenCursor); }

}  // namespace GradientEditorPictures
