#pragma once
#include <cstdint>

#include "image/cimage.h"

// Pixelate: flat cells of cellWidth x cellHeight anchored at the origin, each the mean of
// the whole cell shown in its selected part ("马赛克"); gaps in backColor (grey images its
// blue byte) when fillMode is 0, else left as they are. Cells below one pixel or negative
// gaps change nothing. The frame of the filter operations: refusal, events, true.
bool Mosaic(CImage& img, int32_t cellWidth, int32_t cellHeight, int32_t gapX, int32_t gapY, const int32_t& fillMode,
            const COLORREF& backColor);
