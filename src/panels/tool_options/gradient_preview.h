#pragma once
#include <QImage>

#include "image/cimage_fwd.h"

namespace panels {

// The gradient preview's opacity byte of a percentage, rounded half to even.
int32_t PreviewOpacity(int32_t percent);

// The transparency checkerboard of the preview's size in the stored cell size and colours.
CImagePtr PreviewCheckBoard(int32_t width, int32_t height);

// The current gradient as a left-to-right linear ramp over a copy of the checkerboard,
// with the stored opacity, invert, dither and transparency options.
QImage GradientPreviewImage(const CImage& checkBoard);

}  // namespace panels
