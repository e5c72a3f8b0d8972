#pragma once
// The wide forms of the window ranks (window_rank.h) for lanes [begin, end): whole steps
// of 32 lanes, or of 64 and then one of 32, and the plain kernel does the rest.
#include <cstdint>

#include "base/simd.h"
#include "filters/window_rank.h"

#ifdef TL_HAVE_LANES
namespace windowrank {

TL_LANES256 void ValueAtRank256(const Window& w, int64_t begin, int64_t end, int32_t rank, uint8_t* out);
TL_LANES512 void ValueAtRank512(const Window& w, int64_t begin, int64_t end, int32_t rank, uint8_t* out);
TL_LANES256 void CountAtOrBelow256(const Window& w, int64_t begin, int64_t end, const uint8_t* levels, uint8_t* out);
TL_LANES512 void CountAtOrBelow512(const Window& w, int64_t begin, int64_t end, const uint8_t* levels, uint8_t* out);
TL_LANES256 void Minimum256(const Window& w, int64_t begin, int64_t end, uint8_t* out);
TL_LANES512 void Minimum512(const Window& w, int64_t begin, int64_t end, uint8_t* out);

}  // namespace windowrank
#endif
