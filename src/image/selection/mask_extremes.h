#pragma once
// Byte by byte maximum (kMax) or minimum of mask rows, the loops of the growth and
// shrink passes: compiled twice, for the 32-byte lanes where the processor has them
// and for the baseline ones. An extreme is exact, so both give the same bytes.
#include <cstdint>

#include "base/simd.h"

namespace maskextremes {

template <bool kMax>
inline uint8_t Pick(uint8_t a, uint8_t b) {
  if constexpr (kMax) return a > b ? a : b;
  else return a < b ? a : b;
}

namespace detail {

// d = op(a, b); d apart from a and b.
template <bool kMax>
inline void PairLoop(uint8_t* __restrict d, const uint8_t* __restrict a, const uint8_t* __restrict b, int64_t n) {
  for (int64_t i = 0; i < n; ++i) d[i] = Pick<kMax>(a[i], b[i]);
}

// d = op(a, b, c); d apart from the others.
template <bool kMax>
inline void TripleLoop(uint8_t* __restrict d, const uint8_t* __restrict a, const uint8_t* __restrict b,
                       const uint8_t* __restrict c, int64_t n) {
  for (int64_t i = 0; i < n; ++i) d[i] = Pick<kMax>(Pick<kMax>(a[i], b[i]), c[i]);
}

#ifdef TL_HAVE_LANES
template <bool kMax>
TL_LANES256 void PairWide(uint8_t* __restrict d, const uint8_t* __restrict a, const uint8_t* __restrict b,
                          int64_t n) {
  PairLoop<kMax>(d, a, b, n);
}
template <bool kMax>
TL_LANES256 void TripleWide(uint8_t* __restrict d, const uint8_t* __restrict a,
                            const uint8_t* __restrict b, const uint8_t* __restrict c, int64_t n) {
  TripleLoop<kMax>(d, a, b, c, n);
}
#endif

}  // namespace detail

// The loops of a run, filled once where the run starts: d = op(a, b) and d = op(a, b, c)
// over n bytes, d apart from the others.
template <bool kMax>
struct Forms {
  void (*Pair)(uint8_t* d, const uint8_t* a, const uint8_t* b, int64_t n);
  void (*Triple)(uint8_t* d, const uint8_t* a, const uint8_t* b, const uint8_t* c, int64_t n);
};

template <bool kMax>
inline Forms<kMax> FormsAt(Simd::Level level) {
#ifdef TL_HAVE_LANES
  if (level >= Simd::kAvx2) return {detail::PairWide<kMax>, detail::TripleWide<kMax>};
#endif
  (void)level;
  return {detail::PairLoop<kMax>, detail::TripleLoop<kMax>};
}

}  // namespace maskextremes
