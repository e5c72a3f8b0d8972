#pragma once
#include <cstdint>

class CImage;

// The mean of the (2 radius + 1)^2 square around each pixel of the work box (edge pixels
// repeated), read from a copy of the pixels and blended into the image by the mask, as
// one operation under `caption`. On 32-bit images the colours weigh by alpha when
// `alphaWeighted` (a pixel whose square is all clear keeps its old value); otherwise
// all four bytes are plain means. True unless the selection is empty.
bool BoxMeanFilter(CImage& img, int32_t radius, const char* caption, bool alphaWeighted);
