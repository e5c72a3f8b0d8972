#pragma once
// The rank smoothing's direct count of small windows.
#include <cstdint>

#include "base/simd.h"

namespace skinsmooth {

// The direct count reads a copy whose bytes are the values with the top bit flipped, so
// that signed byte comparisons order them as unsigned values.
constexpr uint8_t kBias = 0x80;

#ifdef TL_HAVE_LANES
// The bytes [from, to) of DirectRankRow's row whose columns' windows lie inside the image
// across, 32 at a time; returns where it stopped. Alpha bytes of 4-byte pixels are kept.
TL_LANES256 int64_t DirectRankRowWide(const uint8_t* biased, uint8_t* dst, int64_t stride, int32_t h, int32_t y,
                                      int32_t bpp, int32_t r, int64_t from, int64_t to);
#endif

// The wide form that runs at one level, null where the level has none.
struct SkinForms {
  int64_t (*RankRowWide)(const uint8_t* biased, uint8_t* dst, int64_t stride, int32_t h, int32_t y, int32_t bpp,
                         int32_t r, int64_t from, int64_t to) = nullptr;
};

// The forms that run at `level` (skin_smoothing.cpp).
SkinForms SkinFormsAt(Simd::Level level);

// Row y of dst from the biased copy of dst, both w x h pixels of bpp bytes (at most 4)
// at `stride`: each colour value lifted by its rank in the window of radius r clipped to
// the image (skin_smoothing.cpp), through the wide form where there is one. Alpha bytes
// stay as they are (the wide form writes them back from the copy).
void DirectRankRow(const SkinForms& forms, const uint8_t* biased, uint8_t* dst, int64_t stride, int32_t w, int32_t h,
                   int32_t y, int32_t bpp, int32_t r);

}  // namespace skinsmooth
