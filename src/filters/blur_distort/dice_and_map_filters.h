#pragma once
#include <cstdint>

#include "image/cimage.h"
#include "platform/colors.h"

// Three operations of the image, each one undoable step on 24-bit, 32-bit and grey
// images, taking the image first.

// The whole image as dice ("骰子画"): cells of 8, 16 or 32 pixels (gridSize 0, 1, 2)
// filled with backColor, one to six anti-aliased pips of foreColor by the cell's level,
// then the grid when showGrid; the selection plays no part; false in every case.
bool DicePortrait(CImage& img, COLORREF foreColor, COLORREF backColor, int32_t gridSize, bool showGrid);

// A box blur whose radii are the radius map's grey level times the percentages / 100
// ("变径模糊"); `mask` is turned grey in place, then stretched or tiled; false in every
// case.
bool VariableBlur(CImage& img, CImage& mask, int32_t radiusX, int32_t radiusY, bool stretch);

// Whole pixels moved by the map picture's red (across) and green (down), 128 still,
// scaled by the percentages; the map stretched or tiled, edges repeated or wrapped
// ("置换"). False only for an empty selection.
bool Displace(CImage& img, const CImage& disImage, int32_t horization, int32_t vertical, bool stretch,
              bool repeat);
