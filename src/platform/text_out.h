#pragma once
#include <cstdint>
#include <string>

#include "platform/dc.h"

namespace platform {

struct TextSize {
  int32_t Width = 0;
  int32_t Height = 0;
};

// Extent of a text of the narrow code page in the font selected into the device
// context: the advance of its characters and the font's cell height.
TextSize GetTextExtentA(const Dc& dc, const std::string& ansi);

// Draws a text of the narrow code page with its cell's top-left corner at (x, y), in
// the text colour on a cell filled with the background colour (opaque), glyphs without
// anti-aliasing so that they stay crisp in two-colour sections. Clipped to the section.
bool TextOutA(Dc& dc, int32_t x, int32_t y, const std::string& ansi);

}  // namespace platform
