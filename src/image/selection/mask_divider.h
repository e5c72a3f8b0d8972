#pragma once
#include <bit>
#include <cstdint>

// floor(t / s) for 0 <= t <= 255 s and 0 < s < 2^16 by a multiplication and a shift:
// with 2^k > 255 s^2 and m = ceil(2^k / s), t m / 2^k exceeds t / s by t (m s - 2^k) /
// (s 2^k) < 255 s^2 / (s 2^k) < 1 / s, too little to reach the next integer. Where
// 255 s m stays below 2^32 (the sums of radii up to 15) 32-bit lanes carry the product.
struct MaskDivider {
  uint32_t k;
  uint64_t m;
  bool narrow;
  explicit MaskDivider(uint32_t s)
      : k(uint32_t(std::bit_width(uint64_t(255) * s * s))),
        m(((uint64_t(1) << k) + s - 1) / s),
        narrow(uint64_t(255) * s * m < (uint64_t(1) << 32)) {}
  template <bool kNarrow>
  uint8_t Divide(int32_t t) const {
    if constexpr (kNarrow) return uint8_t((uint32_t(t) * uint32_t(m)) >> k);
    else return uint8_t((uint64_t(uint32_t(t)) * m) >> k);
  }
};
