#pragma once
// The wide forms of the window ranks (window_rank.h): each does whole steps of 32 or 64
// lanes from `begin` and returns where it stopped; the plain kernel does the rest.
#include <cstdint>

#include "base/simd.h"
#include "filters/window_rank.h"

#ifdef TL_HAVE_LANES
namespace windowrank {

TL_LANES256 int64_t ValueAtRank256(const Window& w, int64_t begin, int64_t end, int32_t rank, uint8_t* out);
TL_LANES512 int64_t ValueAtRank512(const Window& w, int64_t begin, int64_t end, int32_t rank, uint8_t* out);
TL_LANES256 int64_t CountAtOrBelow256(const Window& w, int64_t begin, int64_t end, const uint8_t* levels,
                                      uint8_t* out);
TL_LANES512 int64_t CountAtOrBelow512(const Window& w, int64_t begin, int64_t end, const uint8_t* levels,
                                      uint8_t* out);
TL_LANES256 int64_t Minimum256(const Window& w, int64_t begin, int64_t end, uint8_t* out);
TL_LANES512 int64_t Minimum512(const Window& w, int64_t begin, int64_t end, uint8_t* out);

}  // namespace windowrank
#endif
