/*
 * Sends a gradient request to the painter for its mode, passing the points, stops and blend
 * settings through unchanged and returning that painter's result.
 */
#include "image/cimage.h"

bool CImage::FillGradient(int32_t x1, int32_t y1, int32_t x2, int32_t y2, const std::vector<int32_t>& colorArray,
                          const std::vector<float>& positionArray, int32_t gradientMode, int32_t blendOp,
                          int32_t opacity, bool invert, bool dither, bool useTransparent, int32_t edgeCount) {
  switch (gradientMode) {
    case 0:
      return LinearGradient(x1, y1, x2, y2, colorArray, positionArray, blendOp, opacity, invert, dither,
                            useTransparent);
    case 1:
      return RoundGradient(x1, y1, x2, y2, colorArray, positionArray, blendOp, opacity, invert, dither,
                           useTransparent, 3);
    case 2:
      return AngleGradient(x1, y1, x2, y2, colorArray, positionArray, blendOp, opacity, invert, dither,
                           useTransparent);
    case 3:
      return SymmetricalGradient(x1, y1, x2, y2, colorArray, positionArray, blendOp, opacity, invert, dither,
                                 useTransparent, 3);
    // The only mode that uses edgeCount, the number of polygon corners, which the callee limits to
    // 3 to 32. That callee ignores the mode, dither and useTransparent arguments.
    case 4:
      return GdipFillGradient(x1, y1, x2, y2, colorArray, positionArray, 4, blendOp, opacity, invert, dither,
                              useTransparent, edgeCount);
    // A mode outside 0 to 4 paints nothing.
    default: return false;
  }
}
