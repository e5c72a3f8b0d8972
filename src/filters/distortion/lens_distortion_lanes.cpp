// The 256-bit forms of lens distortion's weighed taps: Weigh (lens_distortion.cpp) for
// the channels of a colour pixel side by side, each lane one channel in the scalar
// order, so the same sums.
#include "filters/distortion/lens_distortion_lanes.h"

#ifdef TL_HAVE_LANES
#include <immintrin.h>

#include <cstring>

#include "filters/lane_math.h"

namespace lensdistortion {

namespace {

// A colour pixel's channels as the lanes.
template <int kBpp>
TL_LANES256 inline Lanes::D4 Channels(const uint8_t* p) {
  // Three bytes one by one: the last pixel has no fourth after it.
  uint32_t bytes = 0;
  if (kBpp == 4)
    std::memcpy(&bytes, p, 4);
  else
    bytes = uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16;
  return Lanes::D4(_mm256_cvtepi32_pd(_mm_cvtepu8_epi32(_mm_cvtsi32_si128(int32_t(bytes)))));
}

}  // namespace

template <int kBpp>
TL_LANES256 void WeighWide(const uint8_t* const (&taps)[4][4], const double* wx, const double* wy, uint8_t* out) {
  using namespace Lanes;
  D4 v = Splat(0);
  for (int c = 0; c < 4; ++c) {
    const D4 q = Channels<kBpp>(taps[0][c]) * wy[0] + Channels<kBpp>(taps[1][c]) * wy[1] +
                 Channels<kBpp>(taps[2][c]) * wy[2] + Channels<kBpp>(taps[3][c]) * wy[3];
    v += q * wx[c];
  }
  for (int ch = 0; ch < kBpp; ++ch) out[ch] = ByteOf(v[ch]);
}

// WeighWide for the four by four pixels from p on, rows stride bytes apart.
template <int kBpp>
TL_LANES256 void WeighBlockWide(const uint8_t* p, int64_t stride, const double* wx, const double* wy, uint8_t* out) {
  using namespace Lanes;
  D4 v = Splat(0);
  for (int c = 0; c < 4; ++c, p += kBpp) {
    const D4 q = Channels<kBpp>(p) * wy[0] + Channels<kBpp>(p + stride) * wy[1] +
                 Channels<kBpp>(p + 2 * stride) * wy[2] + Channels<kBpp>(p + 3 * stride) * wy[3];
    v += q * wx[c];
  }
  for (int ch = 0; ch < kBpp; ++ch) out[ch] = ByteOf(v[ch]);
}

template void WeighWide<3>(const uint8_t* const (&)[4][4], const double*, const double*, uint8_t*);
template void WeighWide<4>(const uint8_t* const (&)[4][4], const double*, const double*, uint8_t*);
template void WeighBlockWide<3>(const uint8_t*, int64_t, const double*, const double*, uint8_t*);
template void WeighBlockWide<4>(const uint8_t*, int64_t, const double*, const double*, uint8_t*);

}  // namespace lensdistortion
#endif
