#pragma once
#include <QFont>

namespace platform {

// A font made by its owner for text drawing into device contexts. Handles are plain
// pointers the owner keeps alive; a null handle stands for the device context's
// default font.
struct Font {
  QFont Face;
};
using FontHandle = const Font*;

// The face a device context draws with while no font is selected: a fixed sans face
// of 16-pixel cells, drawn without anti-aliasing.
const QFont& DefaultDcFont();

// The face of a handle, the default face for null.
const QFont& FaceOf(FontHandle font);

}  // namespace platform
