// The frame's gathering and scattering of a full block of rows in the 512-bit lanes; they
// give the floats of the plain GatherLanes and ScatterLanes of fft_frame.cpp.
#include "filters/analysis/fft_frame_lanes.h"

#ifdef TL_HAVE_LANES
#include <immintrin.h>

#include <cstddef>

#include "base/lanes512.h"
#include "filters/analysis/fft_kernel.h"

namespace fft {

static_assert(kBlockLanes == 16, "a tile is 16 rows of 16 floats, one register each");

TL_LANES512 int32_t GatherRowBlock512(const float* const* rows, int32_t count, const int32_t* order, float* buf) {
  int32_t n0 = 0;
  for (; n0 + 16 <= count; n0 += 16) {
    __m512 v[16];
    for (size_t l = 0; l < kBlockLanes; ++l) v[l] = _mm512_loadu_ps(rows[l] + n0);
    Lanes512::Transpose16(v);
    for (int32_t c = 0; c < 16; ++c) {
      const size_t at = order ? size_t(order[n0 + c]) : size_t(n0 + c);
      _mm512_storeu_ps(buf + at * kBlockLanes, v[c]);
    }
  }
  return n0;
}

TL_LANES512 int32_t ScatterRowBlock512(const float* buf, int32_t count, float* const* rows) {
  int32_t n0 = 0;
  for (; n0 + 16 <= count; n0 += 16) {
    __m512 v[16];
    for (int32_t c = 0; c < 16; ++c) v[c] = _mm512_loadu_ps(buf + size_t(n0 + c) * kBlockLanes);
    Lanes512::Transpose16(v);
    for (size_t l = 0; l < kBlockLanes; ++l) _mm512_storeu_ps(rows[l] + n0, v[l]);
  }
  return n0;
}

}  // namespace fft

#endif
