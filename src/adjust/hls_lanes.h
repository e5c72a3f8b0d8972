#pragma once
// The integer hue-lightness-saturation model of hls_model.h, eight pixels at a time in
// wide integer lanes, with the same truncating divisions: a quotient n / d of |n| < 2^18
// and d <= 510 is exact in double (its rounding error is far below 1 / d), and the
// divisions by 240 are an exact multiply and shift for the products that occur.
#include <cstdint>

#include "adjust/pixel_lanes.h"

#ifdef TL_HAVE_LANES

// n / d truncated toward zero, lane by lane (d >= 1).
TL_LANES256 inline __m256i HlsLaneQuotient(__m256i n, __m256i d) {
  const __m128i lo = _mm256_cvttpd_epi32(
      _mm256_div_pd(_mm256_cvtepi32_pd(_mm256_castsi256_si128(n)), _mm256_cvtepi32_pd(_mm256_castsi256_si128(d))));
  const __m128i hi = _mm256_cvttpd_epi32(_mm256_div_pd(_mm256_cvtepi32_pd(_mm256_extracti128_si256(n, 1)),
                                                       _mm256_cvtepi32_pd(_mm256_extracti128_si256(d, 1))));
  return _mm256_inserti128_si256(_mm256_castsi128_si256(lo), hi, 1);
}

struct HlsLanes {
  __m256i H, S, L2;
};

TL_LANES256 inline __m256i HlsLaneSelect(__m256i whereNot, __m256i where, __m256i mask) {
  return _mm256_blendv_epi8(whereNot, where, mask);
}

TL_LANES256 inline __m256i HlsLaneIs(__m256i v, int32_t k) { return _mm256_cmpeq_epi32(v, _mm256_set1_epi32(k)); }

TL_LANES256 inline HlsLanes ToHlsLanes(__m256i r, __m256i g, __m256i b) {
  const __m256i one = _mm256_set1_epi32(1);
  const __m256i mx = _mm256_max_epi32(r, _mm256_max_epi32(g, b));
  const __m256i mn = _mm256_min_epi32(r, _mm256_min_epi32(g, b));
  HlsLanes c;
  c.L2 = _mm256_add_epi32(mx, mn);
  const __m256i d = _mm256_sub_epi32(mx, mn);
  const __m256i grey = _mm256_cmpgt_epi32(one, d);
  const __m256i safeD = _mm256_max_epi32(d, one);
  const __m256i dark = _mm256_cmpgt_epi32(_mm256_set1_epi32(256), c.L2);
  const __m256i den = _mm256_max_epi32(HlsLaneSelect(_mm256_sub_epi32(_mm256_set1_epi32(510), c.L2), c.L2, dark), one);
  const __m256i s = HlsLaneQuotient(_mm256_slli_epi32(d, 10), den);
  // The first of red, green and blue that holds the largest value names the sector.
  const __m256i isR = _mm256_cmpeq_epi32(mx, r);
  const __m256i isG = _mm256_andnot_si256(isR, _mm256_cmpeq_epi32(mx, g));
  __m256i diff = _mm256_sub_epi32(r, g), base = _mm256_set1_epi32(960);
  diff = HlsLaneSelect(diff, _mm256_sub_epi32(b, r), isG);
  base = HlsLaneSelect(base, _mm256_set1_epi32(480), isG);
  diff = HlsLaneSelect(diff, _mm256_sub_epi32(g, b), isR);
  base = HlsLaneSelect(base, _mm256_and_si256(_mm256_cmpgt_epi32(b, g), _mm256_set1_epi32(1440)), isR);
  const __m256i h = _mm256_add_epi32(HlsLaneQuotient(_mm256_mullo_epi32(diff, _mm256_set1_epi32(240)), safeD), base);
  c.S = _mm256_andnot_si256(grey, s);
  c.H = _mm256_andnot_si256(grey, h);
  return c;
}

// h in 0..1440, s in 0..1024, l2 in 0..510.
TL_LANES256 inline void FromHlsLanes(__m256i h, __m256i s, __m256i l2, __m256i& r, __m256i& g, __m256i& b) {
  const __m256i half = _mm256_srli_epi32(l2, 1);
  const __m256i dark = _mm256_cmpgt_epi32(_mm256_set1_epi32(256), l2);
  const __m256i mDark = _mm256_srli_epi32(_mm256_mullo_epi32(_mm256_sub_epi32(_mm256_set1_epi32(1024), s), l2), 11);
  const __m256i mLight =
      _mm256_sub_epi32(half, _mm256_srli_epi32(_mm256_mullo_epi32(_mm256_sub_epi32(_mm256_set1_epi32(510), l2), s), 11));
  const __m256i m = HlsLaneSelect(mLight, mDark, dark);
  const __m256i M = _mm256_sub_epi32(l2, m);
  // The sector: how many of 240, 480, ... 1200 the hue exceeds; f its place in it.
  __m256i sector = _mm256_setzero_si256();
  for (int32_t k = 1; k <= 5; ++k)
    sector = _mm256_sub_epi32(sector, _mm256_cmpgt_epi32(h, _mm256_set1_epi32(240 * k)));
  const __m256i f = _mm256_sub_epi32(h, _mm256_mullo_epi32(sector, _mm256_set1_epi32(240)));
  const __m256i odd = _mm256_cmpeq_epi32(_mm256_and_si256(sector, _mm256_set1_epi32(1)), _mm256_set1_epi32(1));
  const __m256i t = HlsLaneSelect(f, _mm256_sub_epi32(_mm256_set1_epi32(240), f), odd);
  // t x range / 240 for t x range <= 61200: (x * 69906) >> 24 is exact below 74898.
  const __m256i x =
      _mm256_add_epi32(m, _mm256_srli_epi32(_mm256_mullo_epi32(_mm256_mullo_epi32(t, _mm256_sub_epi32(M, m)),
                                                               _mm256_set1_epi32(69906)),
                                            24));
  const __m256i s0 = HlsLaneIs(sector, 0), s1 = HlsLaneIs(sector, 1), s2 = HlsLaneIs(sector, 2);
  const __m256i s3 = HlsLaneIs(sector, 3), s4 = HlsLaneIs(sector, 4), s5 = HlsLaneIs(sector, 5);
  // Each channel is the largest value M, the rising or falling one x, or the smallest m.
  r = HlsLaneSelect(HlsLaneSelect(m, x, _mm256_or_si256(s1, s4)), M, _mm256_or_si256(s0, s5));
  g = HlsLaneSelect(HlsLaneSelect(m, x, _mm256_or_si256(s0, s3)), M, _mm256_or_si256(s1, s2));
  b = HlsLaneSelect(HlsLaneSelect(m, x, _mm256_or_si256(s2, s5)), M, _mm256_or_si256(s3, s4));
  const __m256i grey = _mm256_cmpgt_epi32(_mm256_set1_epi32(1), s);
  r = HlsLaneSelect(r, half, grey);
  g = HlsLaneSelect(g, half, grey);
  b = HlsLaneSelect(b, half, grey);
}
#endif
