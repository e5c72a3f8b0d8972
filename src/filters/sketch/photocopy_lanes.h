#pragma once
// Photocopy's row steps with wide forms.
#include <cstddef>
#include <cstdint>

#include "base/simd.h"

namespace photocopy {

// The forms of the row steps that run at one level, picked once when an operation
// starts, by PhotoFormsAt(Simd::Active()).
struct PhotoForms {
  // GreyRow's levels of pixels [0, returned) (none where no wide lanes run).
  int32_t (*GreyRow)(const uint8_t* s, uint8_t* g, int32_t n, int32_t bpp);
  // A row of a plane that only a later pass reads again: where the wide unit serves, its
  // stores bypass the cache, which keeps the rows being worked on. Other threads see
  // the rows after StreamedRowsSeen.
  void (*StoreForLater)(uint8_t* dst, const uint8_t* src, size_t n);
};
PhotoForms PhotoFormsAt(Simd::Level level);

// The grey level (b + 2 g + r) / 4 of n pixels of bpp (3 or 4) bytes (photocopy.cpp).
void GreyRow(const PhotoForms& forms, const uint8_t* s, uint8_t* g, int32_t n, int32_t bpp);

void StreamedRowsSeen();

#ifdef TL_HAVE_LANES
// GreyRow's levels sixteen at a time while the loads stay inside the row.
TL_LANES256 int32_t GreyRowWide(const uint8_t* s, uint8_t* g, int32_t n, int32_t bpp);
// StoreForLater's bytes, 32 at a time from the first 32-byte boundary of dst.
TL_LANES256 void StoreForLaterWide(uint8_t* dst, const uint8_t* src, size_t n);
#endif

}  // namespace photocopy
