#pragma once
// Filling a stretch of bytes with one value, for the row-sized stretches of masks: the
// library's fill starts a string instruction above a couple of kilobytes, whose start-up
// on some processors costs more than the stores of a row.
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "base/byte_fill_lanes.h"
#include "base/simd.h"

// Sets the n bytes from p to value.
inline void FillBytes(uint8_t* p, uint8_t value, size_t n) {
#ifdef TL_HAVE_LANES
  if (Simd::At(Simd::kAvx2)) return ByteFill::FillWide(p, value, n);
#endif
  std::memset(p, value, n);
}
