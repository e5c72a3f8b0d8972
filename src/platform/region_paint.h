#pragma once
#include <cstdint>

#include "platform/colors.h"
#include "platform/dc.h"
#include "platform/geometry.h"
#include "platform/region.h"

namespace platform {

// A two-colour 8 x 8 pattern brush: eight rows of eight pixels, the most significant
// bit the leftmost pixel. Painted, a set bit takes the device context's background
// colour and a clear bit its text colour. The pattern is anchored at the origin of the
// device context: pixel (x, y) uses bit x mod 8 of row y mod 8.
struct PatternBrush {
  uint8_t Rows[8] = {};
  friend bool operator==(const PatternBrush&, const PatternBrush&) = default;
};

// Fills every pixel of the region (clipped to the bitmap) with one colour, written
// like FillRect writes it.
bool FillRgn(Dc& dc, const Region& region, COLORREF color);
// The same with a pattern brush and the device context's two colours.
bool FillRgn(Dc& dc, const Region& region, const PatternBrush& brush);

// Inverts every bit of the pixels of the rectangle (clipped to the bitmap): on a grey
// or palette section each index i becomes its complement (255 - i for 8 bits).
bool InvertRect(Dc& dc, const Rect& rect);

}  // namespace platform
