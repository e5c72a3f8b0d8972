// Hue and saturation in the wide lanes: eight or sixteen pixels at a time, each as
// HlsShift::Apply (the plain form) gives it.
#include "adjust/hue_saturation_lanes.h"

#include "adjust/hls_lanes.h"
#include "adjust/hls_lanes512.h"

namespace huesaturation {

#ifdef TL_HAVE_LANES
namespace {

TL_LANES256 void ShiftLanes(const HlsShift& shift, const uint8_t* in, uint8_t* out, int32_t n, int32_t bpp) {
  alignas(32) int32_t lane[3][8];
  int32_t colorizeHue = shift.HueOffset + kHueTurn / 2;
  if (colorizeHue < 0 || colorizeHue > kHueTurn) colorizeHue = (colorizeHue % kHueTurn + kHueTurn) % kHueTurn;
  const __m256i offset = _mm256_set1_epi32(shift.HueOffset), sat = _mm256_set1_epi32(shift.SatOffset);
  const __m256i turn = _mm256_set1_epi32(kHueTurn), zero = _mm256_setzero_si256();
  const __m256i full = _mm256_set1_epi32(kFullSaturation);
  for (int32_t i = 0; i + 8 <= n; i += 8) {
    __m256i r0, g0, b0;
    LoadEightColours(in + size_t(i) * size_t(bpp), bpp, r0, g0, b0);
    const HlsLanes c = ToHlsLanes(r0, g0, b0);
    __m256i h;
    if (shift.Colorize) {
      h = _mm256_set1_epi32(colorizeHue);
    } else {
      h = _mm256_add_epi32(c.H, offset);
      h = _mm256_add_epi32(h, _mm256_and_si256(_mm256_cmpgt_epi32(zero, h), turn));
      h = _mm256_sub_epi32(h, _mm256_and_si256(_mm256_cmpgt_epi32(h, turn), turn));
    }
    const __m256i s = _mm256_min_epi32(_mm256_max_epi32(_mm256_add_epi32(c.S, sat), zero), full);
    __m256i r, g, b;
    FromHlsLanes(h, s, c.L2, r, g, b);
    _mm256_store_si256(reinterpret_cast<__m256i*>(lane[0]), r);
    _mm256_store_si256(reinterpret_cast<__m256i*>(lane[1]), g);
    _mm256_store_si256(reinterpret_cast<__m256i*>(lane[2]), b);
    uint8_t* q = out + size_t(i) * size_t(bpp);
    for (int32_t k = 0; k < 8; ++k, q += bpp) {
      q[2] = uint8_t(shift.Light[size_t(lane[0][k])]);
      q[1] = uint8_t(shift.Light[size_t(lane[1][k])]);
      q[0] = uint8_t(shift.Light[size_t(lane[2][k])]);
    }
  }
}

// The 512-bit form: sixteen pixels a step, the lightness table read by gathers (or left
// out where it changes nothing) and the bytes stored whole.

// Red, green and blue of the sixteen pixels at p as 32-bit lanes, reading their bytes
// and none past them.
template <int kBpp>
TL_LANES512 inline void LoadSixteenColours(const uint8_t* p, __m512i& r, __m512i& g, __m512i& b) {
  const __m512i low = _mm512_set1_epi32(0xFF);
  __m512i v;
  if (kBpp == 4) {
    v = _mm512_loadu_si512(p);
  } else {
    // Each 128-bit quarter gets the 12 bytes of its four pixels, from byte 0.
    const __m512i bytes = Lanes512::Join(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(p)),
                                         _mm256_zextsi128_si256(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 32))));
    v = Lanes512::Permute32(_mm512_setr_epi32(0, 1, 2, 3, 3, 4, 5, 6, 6, 7, 8, 9, 9, 10, 11, 11), bytes);
    const char z = char(-1);
    v = _mm512_shuffle_epi8(v, Lanes512::Broadcast128(_mm_setr_epi8(0, 1, 2, z, 3, 4, 5, z, 6, 7, 8, z, 9, 10, 11, z)));
  }
  b = _mm512_and_si512(v, low);
  g = _mm512_and_si512(Lanes512::ShiftRight32(v, 8), low);
  r = _mm512_and_si512(Lanes512::ShiftRight32(v, 16), low);
}

// Lanes holding blue, green and red in their low three bytes as the sixteen pixels at q;
// alpha untouched, no byte past them written.
template <int kBpp>
TL_LANES512 inline void StoreSixteenColours(uint8_t* q, __m512i bgr) {
  if (kBpp == 4) {
    const __m512i old = _mm512_loadu_si512(q);
    _mm512_storeu_si512(q, _mm512_mask_blend_epi8(0x7777777777777777ull, old, bgr));
    return;
  }
  const char z = char(-1);
  const __m512i packed = Lanes512::Permute32(
      _mm512_setr_epi32(0, 1, 2, 4, 5, 6, 8, 9, 10, 12, 13, 14, 15, 15, 15, 15),
      _mm512_shuffle_epi8(bgr, Lanes512::Broadcast128(_mm_setr_epi8(0, 1, 2, 4, 5, 6, 8, 9, 10, 12, 13, 14, z, z, z, z))));
  _mm256_storeu_si256(reinterpret_cast<__m256i*>(q), _mm512_maskz_extracti64x4_epi64(__mmask8(0xF), packed, 0));
  _mm_storeu_si128(reinterpret_cast<__m128i*>(q + 32), _mm512_maskz_extracti32x4_epi32(__mmask8(0xF), packed, 2));
}

template <int kBpp>
TL_LANES512 void ShiftLanes512(const HlsShift& shift, const uint8_t* in, uint8_t* out, int32_t n) {
  int32_t colorizeHue = shift.HueOffset + kHueTurn / 2;
  if (colorizeHue < 0 || colorizeHue > kHueTurn) colorizeHue = (colorizeHue % kHueTurn + kHueTurn) % kHueTurn;
  bool sameLight = true;
  for (int32_t v = 0; v < 256; ++v) sameLight = sameLight && shift.Light[size_t(v)] == v;
  const __m512i offset = _mm512_set1_epi32(shift.HueOffset), sat = _mm512_set1_epi32(shift.SatOffset);
  const __m512i turn = _mm512_set1_epi32(kHueTurn), zero = _mm512_setzero_si512();
  const __m512i full = _mm512_set1_epi32(kFullSaturation), colorized = _mm512_set1_epi32(colorizeHue);
  for (int32_t i = 0; i + 16 <= n; i += 16, in += 16 * kBpp, out += 16 * kBpp) {
    __m512i r, g, b;
    LoadSixteenColours<kBpp>(in, r, g, b);
    const hls512::Colours c = hls512::ToHls(r, g, b);
    __m512i h = colorized;
    if (!shift.Colorize) {
      h = _mm512_add_epi32(c.H, offset);
      h = _mm512_mask_add_epi32(h, _mm512_cmplt_epi32_mask(h, zero), h, turn);
      h = _mm512_mask_sub_epi32(h, _mm512_cmpgt_epi32_mask(h, turn), h, turn);
    }
    const __m512i s = Lanes512::Min32(Lanes512::Max32(_mm512_add_epi32(c.S, sat), zero), full);
    hls512::FromHls(h, s, c.L2, r, g, b);
    if (!sameLight) {
      r = _mm512_mask_i32gather_epi32(zero, hls512::kAll, r, shift.Light.data(), 4);
      g = _mm512_mask_i32gather_epi32(zero, hls512::kAll, g, shift.Light.data(), 4);
      b = _mm512_mask_i32gather_epi32(zero, hls512::kAll, b, shift.Light.data(), 4);
    }
    const __m512i low = _mm512_set1_epi32(0xFF);
    const __m512i bgr = _mm512_or_si512(
        _mm512_and_si512(b, low),
        _mm512_or_si512(Lanes512::ShiftLeft32(_mm512_and_si512(g, low), 8), Lanes512::ShiftLeft32(_mm512_and_si512(r, low), 16)));
    StoreSixteenColours<kBpp>(out, bgr);
  }
}

// Whether the lanes take the shift: its offset at most a turn from the circle.
bool Shifts(const HlsShift& shift) { return shift.HueOffset > -kHueTurn && shift.HueOffset < kHueTurn; }

int32_t ShiftFront256(const HlsShift& shift, const uint8_t* in, uint8_t* out, int32_t n, int32_t bpp) {
  if (!Shifts(shift)) return 0;
  const int32_t done = n / 8 * 8;
  if (done > 0) ShiftLanes(shift, in, out, done, bpp);
  return done;
}

// Sixteen pixels a step, then a step of eight for what is left.
int32_t ShiftFront512(const HlsShift& shift, const uint8_t* in, uint8_t* out, int32_t n, int32_t bpp) {
  if (!Shifts(shift)) return 0;
  const int32_t wide = bpp == 3 || bpp == 4 ? n / 16 * 16 : 0;
  if (wide > 0) (bpp == 3 ? ShiftLanes512<3> : ShiftLanes512<4>)(shift, in, out, wide);
  const size_t skip = size_t(wide) * size_t(bpp);
  return wide + ShiftFront256(shift, in + skip, out + skip, n - wide, bpp);
}

}  // namespace
#endif

ShiftForms ShiftFormsAt(Simd::Level level) {
#ifdef TL_HAVE_LANES
  if (level >= Simd::kAvx512) return {ShiftFront512};
  if (level >= Simd::kAvx2) return {ShiftFront256};
#endif
  (void)level;
  return {};
}

}  // namespace huesaturation
