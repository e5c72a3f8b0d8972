#pragma once
#include <cstdint>

// The luma and chroma the white balances judge pixels by: the full-range YCbCr of
// photographs in 16.16 fixed point, the chroma without its offset of 128.
struct WhiteBalanceYcc {
  int32_t Y, Cb, Cr;
};

inline WhiteBalanceYcc WhiteBalanceYccOf(int32_t r, int32_t g, int32_t b) {
  return {(19595 * r + 38469 * g + 7472 * b) / 65536, (32768 * b - 11056 * r - 21712 * g) / 65536,
          (32768 * r - 27440 * g - 5328 * b) / 65536};
}

// The square blocks the adaptive balance gathers its statistics in.
struct WhiteBalanceBlocks {
  int32_t Side;            // pixels, 0 when the image has none to give
  int32_t Across, Down;    // blocks; the last column and row may be narrower
};

// The blocks for an image of w x h pixels and a requested side: a side beyond the image
// becomes the smaller of its sides; a side below 1 gives no blocks.
WhiteBalanceBlocks WhiteBalanceBlocksFor(int32_t w, int32_t h, int32_t side);
