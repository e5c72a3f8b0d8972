#pragma once
// The integer hue-lightness-saturation model of hls_model.h, sixteen pixels at a time in
// 512-bit lanes: the steps of hls_lanes.h, with masks in place of the blends. The
// truncating divisions go through single floats: for integers |n| < 2^24 and 1 <= d, the
// correctly rounded n / d lies within n / (d 2^24) < 1 / d of the exact quotient, closer
// than the next integer away from zero, so its truncation is the integer quotient.
#include <cstdint>

#include "base/lanes512.h"

#ifdef TL_HAVE_LANES

namespace hls512 {

inline constexpr __mmask16 kAll = 0xFFFF;

// n / d truncated toward zero, lane by lane (|n| < 2^24, d >= 1).
TL_LANES512 inline __m512i Quotient(__m512i n, __m512i d) {
  const __m512 q = _mm512_maskz_div_ps(kAll, _mm512_maskz_cvtepi32_ps(kAll, n), _mm512_maskz_cvtepi32_ps(kAll, d));
  return _mm512_maskz_cvttps_epi32(kAll, q);
}

TL_LANES512 inline __m512i Splat(int32_t k) { return _mm512_set1_epi32(k); }

struct Colours {
  __m512i H, S, L2;
};

TL_LANES512 inline Colours ToHls(__m512i r, __m512i g, __m512i b) {
  const __m512i one = Splat(1);
  const __m512i mx = Lanes512::Max32(r, Lanes512::Max32(g, b));
  const __m512i mn = Lanes512::Min32(r, Lanes512::Min32(g, b));
  Colours c;
  c.L2 = _mm512_add_epi32(mx, mn);
  const __m512i d = _mm512_sub_epi32(mx, mn);
  const __mmask16 colour = _mm512_cmpgt_epi32_mask(d, _mm512_setzero_si512());
  const __mmask16 dark = _mm512_cmplt_epi32_mask(c.L2, Splat(256));
  const __m512i den = Lanes512::Max32(_mm512_mask_mov_epi32(_mm512_sub_epi32(Splat(510), c.L2), dark, c.L2), one);
  const __m512i s = Quotient(Lanes512::ShiftLeft32(d, 10), den);
  // The first of red, green and blue that holds the largest value names the sector.
  const __mmask16 isR = _mm512_cmpeq_epi32_mask(mx, r);
  const __mmask16 isG = _kandn_mask16(isR, _mm512_cmpeq_epi32_mask(mx, g));
  __m512i diff = _mm512_sub_epi32(r, g), base = Splat(960);
  diff = _mm512_mask_sub_epi32(diff, isG, b, r);
  base = _mm512_mask_mov_epi32(base, isG, Splat(480));
  diff = _mm512_mask_sub_epi32(diff, isR, g, b);
  base = _mm512_mask_mov_epi32(base, isR, _mm512_maskz_mov_epi32(_mm512_cmpgt_epi32_mask(b, g), Splat(1440)));
  const __m512i h =
      _mm512_add_epi32(Quotient(_mm512_mullo_epi32(diff, Splat(240)), Lanes512::Max32(d, one)), base);
  c.S = _mm512_maskz_mov_epi32(colour, s);
  c.H = _mm512_maskz_mov_epi32(colour, h);
  return c;
}

// h in 0..1440, s in 0..1024, l2 in 0..510.
TL_LANES512 inline void FromHls(__m512i h, __m512i s, __m512i l2, __m512i& r, __m512i& g, __m512i& b) {
  const __m512i half = Lanes512::ShiftRight32(l2, 1);
  const __mmask16 dark = _mm512_cmplt_epi32_mask(l2, Splat(256));
  const __m512i mDark = Lanes512::ShiftRight32(_mm512_mullo_epi32(_mm512_sub_epi32(Splat(1024), s), l2), 11);
  const __m512i mLight =
      _mm512_sub_epi32(half, Lanes512::ShiftRight32(_mm512_mullo_epi32(_mm512_sub_epi32(Splat(510), l2), s), 11));
  const __m512i m = _mm512_mask_mov_epi32(mLight, dark, mDark);
  const __m512i M = _mm512_sub_epi32(l2, m);
  // The sector: how many of 240, 480, ... 1200 the hue exceeds; f its place in it.
  __m512i sector = _mm512_setzero_si512();
  for (int32_t k = 1; k <= 5; ++k)
    sector = _mm512_mask_add_epi32(sector, _mm512_cmpgt_epi32_mask(h, Splat(240 * k)), sector, Splat(1));
  const __m512i f = _mm512_sub_epi32(h, _mm512_mullo_epi32(sector, Splat(240)));
  const __mmask16 odd = _mm512_test_epi32_mask(sector, Splat(1));
  const __m512i t = _mm512_mask_sub_epi32(f, odd, Splat(240), f);
  // t x range / 240 for t x range <= 61200: (x * 69906) >> 24 is exact below 74898.
  const __m512i x = _mm512_add_epi32(
      m, Lanes512::ShiftRight32(_mm512_mullo_epi32(_mm512_mullo_epi32(t, _mm512_sub_epi32(M, m)), Splat(69906)), 24));
  auto is = [&](int32_t k) TL_LANES512 { return _mm512_cmpeq_epi32_mask(sector, Splat(k)); };
  const __mmask16 s0 = is(0), s1 = is(1), s2 = is(2), s3 = is(3), s4 = is(4), s5 = is(5);
  // Each channel is the largest value M, the rising or falling one x, or the smallest m;
  // a grey its lightness.
  const __mmask16 grey = _mm512_cmplt_epi32_mask(s, Splat(1));
  auto channel = [&](__mmask16 top, __mmask16 slope) TL_LANES512 {
    const __m512i v = _mm512_mask_mov_epi32(_mm512_mask_mov_epi32(m, slope, x), top, M);
    return _mm512_mask_mov_epi32(v, grey, half);
  };
  r = channel(_kor_mask16(s0, s5), _kor_mask16(s1, s4));
  g = channel(_kor_mask16(s1, s2), _kor_mask16(s0, s3));
  b = channel(_kor_mask16(s3, s4), _kor_mask16(s2, s5));
}

}  // namespace hls512

#endif
