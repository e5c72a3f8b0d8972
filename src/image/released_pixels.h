#pragma once
#include "image/cimage_fwd.h"

// A keeper for the pixel memory one image is about to let go of: while one is set, the
// next time that image frees its memory (new memory taking its place, or disposal) the
// memory goes into the keeper instead, which then holds what CloneImage would have
// given at that moment, without the copy. The history uses it for the image as it was
// before an operation that makes new memory.
namespace ReleasedPixels {

// One keeper at a time; setting one for another image replaces it.
void Keep(const CImage& img, CImagePtr keeper);
// Drops the keeper of img, if it still has one.
void Stop(const CImage& img);
// The keeper waiting for img's memory, taken out (null when there is none). Called by
// the image as it lets its memory go.
CImagePtr Claim(const CImage& img);

}  // namespace ReleasedPixels
