#pragma once
#include <cstdint>

#include <QPixmap>

namespace controls {

// The pictures the dialogs' sliders are drawn from: a sunken track of the given width
// and a raised thumb.
QPixmap SliderTrack(int32_t width = 256);
QPixmap SliderThumb();

}  // namespace controls
