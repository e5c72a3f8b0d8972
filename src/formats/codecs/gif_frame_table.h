#pragma once
#include <cstddef>
#include <cstdint>

#include "platform/colors.h"

// The colour table of a composed GIF frame. A frame after the first shows the pixels
// of earlier frames too, whose colours its own table need not hold; the frame stays
// indexed whenever all it shows fits one table.
namespace GifFrameTable {

// Makes `palette` a table on which the composed screen (ARGB, alpha 0 for clear
// pixels) shows exactly: the frame's own table as given (Count entries, transparent
// its transparent index or -1) with the screen's other colours behind its entries,
// or, when they do not fit there, the screen's colours alone. Clear pixels need a
// transparent entry; one is added when the table has none. False, palette and
// transparent untouched, when the screen holds more colours than one table.
bool Fit(const uint32_t* screen, size_t count, ColorPalette& palette, int& transparent);

}  // namespace GifFrameTable
