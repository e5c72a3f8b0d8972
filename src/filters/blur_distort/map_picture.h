#pragma once
#include <cstdint>

#include "image/cimage.h"

// The second picture that drives the variable blur and the displacement, drawn to the
// size of the image it works on: stretched once over the whole of it, or repeated at
// its own size from the top-left corner.
//
// A new `width` x `height` image of `colorBits` (8 for grey, 24 for RGB), black where
// `picture` draws nothing. `picture` must be of that format (grey for 8, 24-bit RGB for
// 24); a picture of another format or without pixels leaves the map black. The stretch
// is the platform's nearest-pixel block transfer; the repeat reads the picture by
// modular indexing, the same pixels as one 1:1 copy per tile would give. Null when the
// map cannot be made.
CImagePtr MapPicture(const CImage& picture, int32_t width, int32_t height, int32_t colorBits, bool stretch);
