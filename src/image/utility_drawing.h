#pragma once
#include <cstdint>
#include <optional>

#include "platform/colors.h"
#include "platform/dc.h"
#include "platform/pen.h"

// Drawing helpers of the document view: the outline pens and the transparency
// checkerboard, and the conversion of picture sizes to screen pixels.
namespace Utility {

// Black pens 1 pixel wide: 0 a flat-ended geometric pen drawing 4 and skipping 4
// (its pattern starts with the skip), 1 a flat-ended geometric pen of single dots,
// 2 a solid cosmetic pen. Nothing for another style.
std::optional<platform::Pen> CreateLinePen(int32_t style);

// Cells of `cellSize` from the top left over 0, 0 .. width, height, alternating the two
// colours along each row, every row starting with the other colour than the row
// above (the first with color1); the last row and column are cut to the area. A cell
// size of 0 (or less) paints the area white.
void DrawCheckBoard(platform::Dc& dc, int32_t width, int32_t height, int32_t cellSize, COLORREF color1,
                    COLORREF color2);

// Hundredths of a millimetre to screen pixels at the screen's logical resolution,
// rounded (halves to even).
int32_t HimetricToPixels(int32_t himetric, bool horizontal);

}  // namespace Utility
