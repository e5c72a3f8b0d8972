#pragma once
#include <cstdint>

namespace platform::Screen {

// The primary screen's logical dots per inch and size in pixels. Without a screen
// (no GUI application yet) they answer for a common 96-dpi 1920 x 1080 display.
double LogicalDpiX();
double LogicalDpiY();
int32_t WidthPixels();
int32_t HeightPixels();

}  // namespace platform::Screen
