// The 256-bit forms of lens distortion: PlaceOf (lens_distortion.cpp) for four pixels
// side by side, each lane one pixel with the scalar operations in their order; Weigh for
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

// Far positions held as HeldOff holds them.
TL_LANES256 inline Lanes::D4 HeldOffWide(Lanes::D4 s, int32_t size) {
  using namespace Lanes;
  const D4 high = Splat(double(size + 3));
  return Select(~(s >= -4), Splat(-4), Select(s > high, high, s));
}

// CubicWeights of four fractions, weight i of lane j at w[i][j].
TL_LANES256 inline void CubicWeightsWide(Lanes::D4 t, Lanes::D4 (&w)[4]) {
  const Lanes::D4 t2 = t * t, t3 = t2 * t;
  w[0] = -0.5 * t3 + t2 - 0.5 * t;
  w[1] = 1.5 * t3 - 2.5 * t2 + 1;
  w[2] = -1.5 * t3 + 2 * t2 + 0.5 * t;
  w[3] = 0.5 * t3 - 0.5 * t2;
}

// Rows r[0..3] turned into columns: lane j of the result i is lane i of r[j].
TL_LANES256 inline void Transpose(const Lanes::D4 (&r)[4], __m256d (&c)[4]) {
  const __m256d t0 = _mm256_unpacklo_pd(__m256d(r[0]), __m256d(r[1])), t1 = _mm256_unpackhi_pd(__m256d(r[0]), __m256d(r[1]));
  const __m256d t2 = _mm256_unpacklo_pd(__m256d(r[2]), __m256d(r[3])), t3 = _mm256_unpackhi_pd(__m256d(r[2]), __m256d(r[3]));
  c[0] = _mm256_permute2f128_pd(t0, t2, 0x20);
  c[1] = _mm256_permute2f128_pd(t1, t3, 0x20);
  c[2] = _mm256_permute2f128_pd(t0, t2, 0x31);
  c[3] = _mm256_permute2f128_pd(t1, t3, 0x31);
}

}  // namespace

TL_LANES256 void PlaceFourWide(const Lens& lens, int32_t w, int32_t h, double dy, int32_t x, Place* four) {
  using namespace Lanes;
  const D4 xs = Splat(double(x)) + D4{0, 1, 2, 3};
  const D4 dx = Round(xs - lens.Cx);
  const D4 u = (dx * dx + dy * dy) * lens.A;
  const D4 k = lens.Z * (lens.C4 * u * u + lens.C2 * u + 1);
  const D4 sx = HeldOffWide(lens.Cx + dx * k, w), sy = HeldOffWide(lens.Cy + dy * k, h);
  const D4 fx = Floor(sx), fy = Floor(sy);
  alignas(16) int32_t ix[4], iy[4];
  _mm_store_si128(reinterpret_cast<__m128i*>(ix), _mm256_cvttpd_epi32(__m256d(fx)));
  _mm_store_si128(reinterpret_cast<__m128i*>(iy), _mm256_cvttpd_epi32(__m256d(fy)));
  D4 wx[4], wy[4];
  CubicWeightsWide(sx - fx, wx);
  CubicWeightsWide(sy - fy, wy);
  __m256d cx[4], cy[4];
  Transpose(wx, cx);
  Transpose(wy, cy);
  for (int j = 0; j < 4; ++j) {
    four[j].Ix = ix[j];
    four[j].Iy = iy[j];
    _mm256_storeu_pd(four[j].Wx, cx[j]);
    _mm256_storeu_pd(four[j].Wy, cy[j]);
  }
}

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

// The channels of the four pixels of a row of taps from p on, pixel c in rows[c]; the
// reads stay within the row's four pixels.
template <int kBpp>
TL_LANES256 inline void RowChannels(const uint8_t* p, __m256d (&rows)[4]) {
  __m128i bytes;
  if constexpr (kBpp == 4) {
    bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
  } else {
    int32_t last;
    std::memcpy(&last, p + 8, 4);
    bytes = _mm_insert_epi32(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(p)), last, 2);
    constexpr char z = char(0x80);
    bytes = _mm_shuffle_epi8(bytes, _mm_setr_epi8(0, 1, 2, z, 3, 4, 5, z, 6, 7, 8, z, 9, 10, 11, z));
  }
  rows[0] = _mm256_cvtepi32_pd(_mm_cvtepu8_epi32(bytes));
  rows[1] = _mm256_cvtepi32_pd(_mm_cvtepu8_epi32(_mm_srli_si128(bytes, 4)));
  rows[2] = _mm256_cvtepi32_pd(_mm_cvtepu8_epi32(_mm_srli_si128(bytes, 8)));
  rows[3] = _mm256_cvtepi32_pd(_mm_cvtepu8_epi32(_mm_srli_si128(bytes, 12)));
}

// WeighWide for the four by four pixels from p on, rows stride bytes apart: the same
// products and sums in the same order, each row read at once and the bytes rounded and
// held in the lanes as ByteOf does.
template <int kBpp>
TL_LANES256 void WeighBlockWide(const uint8_t* p, int64_t stride, const double* wx, const double* wy, uint8_t* out) {
  using namespace Lanes;
  __m256d taps[4][4];
  for (int r = 0; r < 4; ++r) RowChannels<kBpp>(p + r * stride, taps[r]);
  D4 v = Splat(0);
  for (int c = 0; c < 4; ++c) {
    const D4 q = D4(taps[0][c]) * wy[0] + D4(taps[1][c]) * wy[1] + D4(taps[2][c]) * wy[2] + D4(taps[3][c]) * wy[3];
    v += q * wx[c];
  }
  // The sums stay far inside 16 bits, so the packs hold them at 0 and 255 as ClampToByte.
  const __m128i whole = _mm256_cvtpd_epi32(_mm256_round_pd(__m256d(v), _MM_FROUND_TO_NEAREST_INT | _MM_FROUND_NO_EXC));
  const __m128i bytes = _mm_packus_epi16(_mm_packs_epi32(whole, whole), whole);
  const uint32_t all = uint32_t(_mm_cvtsi128_si32(bytes));
  std::memcpy(out, &all, kBpp == 4 ? 4 : 2);
  if constexpr (kBpp == 3) out[2] = uint8_t(all >> 16);
}

template void WeighWide<3>(const uint8_t* const (&)[4][4], const double*, const double*, uint8_t*);
template void WeighWide<4>(const uint8_t* const (&)[4][4], const double*, const double*, uint8_t*);
template void WeighBlockWide<3>(const uint8_t*, int64_t, const double*, const double*, uint8_t*);
template void WeighBlockWide<4>(const uint8_t*, int64_t, const double*, const double*, uint8_t*);

}  // namespace lensdistortion
#endif
