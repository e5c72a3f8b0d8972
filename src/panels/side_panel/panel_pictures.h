#pragma once
#include <QPixmap>

// Pictures of the lower side panel that are drawn rather than loaded: the zoom
// slider's track and thumb, the read-outs' model icon and the page separators.
namespace panels {

QPixmap SliderTrackPicture(int width);
QPixmap SliderThumbPicture(bool hot);
// The 14 x 14 icon that opens a read-out's model menu.
QPixmap ColorModeIcon();

}  // namespace panels
