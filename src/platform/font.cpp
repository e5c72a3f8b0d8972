/*
 * Turns font handles into faces; the default is built on first use and then shared by reference.
 */
#include "platform/font.h"

namespace platform {

const QFont& DefaultDcFont() {
  static const QFont face = [] {
    QFont f(QStringLiteral("DejaVu Sans"));
    f.setPixelSize(13);
    f.setStyleStrategy(QFont::NoAntialias);
    return f;
  }();
  return face;
}

const QFont& FaceOf(FontHandle font) { return font ? font->Face : DefaultDcFont(); }

}  // namespace platform
