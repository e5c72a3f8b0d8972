// Drawing the mask onto another device context, stretched with averaging.
#include <cstdint>

#include "image/selection/cselection.h"
#include "platform/stretch_blt.h"

void CSelection::Render(platform::Dc& destDC, int32_t destX, int32_t destY, int32_t destWidth, int32_t destHeight,
                        int32_t srcX, int32_t srcY, int32_t srcWidth, int32_t srcHeight) const {
  if (!Hdc()) return;
  constexpr int32_t kLowest = INT32_MIN;  // has no positive counterpart to mirror into
  if (srcWidth == kLowest || srcHeight == kLowest || destWidth == kLowest || destHeight == kLowest) return;
  if (destWidth == 0) destWidth = Width();
  if (destHeight == 0) destHeight = Height();
  if (srcWidth == 0) srcWidth = Width();
  if (srcHeight == 0) srcHeight = Height();
  // A negative source extent mirrors: the destination takes the sign instead.
  if (srcWidth < 0) {
    destWidth = -destWidth;
    srcWidth = -srcWidth;
  }
  if (srcHeight < 0) {
    destHeight = -destHeight;
    srcHeight = -srcHeight;
  }
  if (srcX < 0) srcX = 0;
  if (srcY < 0) srcY = 0;
  platform::StretchBlt(destDC, destX, destY, destWidth, destHeight, *Hdc(), srcX, srcY, srcWidth, srcHeight,
                       platform::StretchMode::Halftone);
}
