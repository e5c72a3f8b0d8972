/*
 * Supplies small drawing aids: preset line pens, a two-colour checkerboard and a conversion from
 * himetric to screen pixels.
 */
#include "image/utility_drawing.h"

#include <algorithm>

#include "base/pixel_math.h"
#include "platform/screen.h"

namespace Utility {

std::optional<platform::Pen> CreateLinePen(int32_t style) {
  platform::Pen pen;
  pen.Color = 0;
  pen.Width = 1;
  switch (style) {
    case 0:
      pen.FlatCap = true;
      pen.DashPattern = {0, 2, 0, 2, 2, 0, 2, 0};
      return pen;
    case 1:
      pen.FlatCap = true;
      pen.DashPattern = {1};
      return pen;
    case 2:
      pen.Cosmetic = true;
      return pen;
    default:
      // An unknown style yields no pen, so callers must test the result.
      return std::nullopt;
  }
}

void DrawCheckBoard(platform::Dc& dc, int32_t width, int32_t height, int32_t cellSize, COLORREF color1,
                    COLORREF color2) {
  if (width <= 0 || height <= 0) return;
  // Fills the area white and avoids dividing by zero below.
  if (cellSize <= 0) {
    dc.FillRect({0, 0, width, height}, platform::Rgb(255, 255, 255));
    return;
  }
  // Rounds up so that a partial cell is still drawn: width 100 with cells of 30 gives 4 columns,
  // the last clipped to 90 to 100. The 64-bit sums keep huge sizes from overflowing.
  const int64_t rows = (int64_t(height) + cellSize - 1) / cellSize;
  const int64_t columns = (int64_t(width) + cellSize - 1) / cellSize;
  for (int64_t r = 0; r < rows; ++r) {
    const int32_t top = int32_t(r * cellSize);
    const int32_t bottom = int32_t(std::min<int64_t>(top + int64_t(cellSize), height));
    for (int64_t c = 0; c < columns; ++c) {
      const int32_t left = int32_t(c * cellSize);
      const int32_t right = int32_t(std::min<int64_t>(left + int64_t(cellSize), width));
      dc.FillRect({left, top, right, bottom}, (r + c) % 2 == 0 ? color1 : color2);
    }
  }
}

int32_t HimetricToPixels(int32_t himetric, bool horizontal) {
  const double dpi = horizontal ? platform::Screen::LogicalDpiX() : platform::Screen::LogicalDpiY();
  const double twipsPerPixel = 1440.0 / dpi;
  // 2540 himetric units and 1440 twips both make an inch, so at 96 dpi 2540 gives 1440 / 15 = 96
  // pixels.
  return RoundHalfEven(double(int64_t(himetric) * 1440) / 2540 / twipsPerPixel);
}

}  // namespace Utility
