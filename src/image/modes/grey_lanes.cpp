#include "image/modes/grey_lanes.h"

#include <bit>
#include <cmath>
#include <cstring>
#include <utility>

#include "base/cpu_features.h"
#include "base/lanes512.h"
#include "image/modes/mode_gray_luminance.h"

namespace ModeGray {

namespace {

// Interpolates f at the Chebyshev points of [-1, 1]; the coefficients of t^0..t^n.
template <class F>
void ChebyshevFit(F f, int n, long double* coeff) {
  long double a[GreyLaneTables::kDegree + 1][GreyLaneTables::kDegree + 2];
  for (int k = 0; k <= n; ++k) {
    const long double t = cosl(3.14159265358979323846264338327950288L * (k + 0.5L) / (n + 1));
    long double p = 1;
    for (int j = 0; j <= n; ++j, p *= t) a[k][j] = p;
    a[k][n + 1] = f(t);
  }
  for (int c = 0; c <= n; ++c) {
    int pivot = c;
    for (int r = c + 1; r <= n; ++r)
      if (fabsl(a[r][c]) > fabsl(a[pivot][c])) pivot = r;
    for (int j = 0; j <= n + 1; ++j) std::swap(a[c][j], a[pivot][j]);
    for (int r = 0; r <= n; ++r) {
      if (r == c) continue;
      const long double q = a[r][c] / a[c][c];
      for (int j = c; j <= n + 1; ++j) a[r][j] -= q * a[c][j];
    }
  }
  for (int j = 0; j <= n; ++j) coeff[j] = a[j][n + 1] / a[j][j];
}

float Horner(const float* poly, float u) {
  float p = poly[GreyLaneTables::kDegree];
  for (int j = GreyLaneTables::kDegree - 1; j >= 0; --j) p = std::fma(p, u, poly[j]);
  return p;
}

}  // namespace

GreyLaneTables::GreyLaneTables(const double* red, const double* green, const double* blue, double gamma) {
  const double* channel[3] = {red, green, blue};
  for (int c = 0; c < 3; ++c)
    for (int v = 0; v < 256; ++v) {
      // The sum's constant goes with green's terms.
      const double term = c == 1 ? channel[c][v] + 0.000001 : channel[c][v];
      const uint32_t bits = std::bit_cast<uint32_t>(float(term));
      for (int p = 0; p < kPlanes; ++p) terms[c][p][v] = uint8_t(bits >> (8 * p));
    }
  const long double exponent = 1.0L / gamma;
  // At the low five bits of the float's biased exponent field.
  for (int i = 0; i < 32; ++i)
    exponentPower[(127 + kLowestExponent + i) & 31] = float(powl(2.0L, (kLowestExponent + i) * exponent));
  long double coeff[kDegree + 1];
  ChebyshevFit([&](long double t) { return powl(1.5L + t / 2, exponent); }, kDegree, coeff);
  // In u = t / 2 = m - 1.5, which the lanes get from the mantissa m exactly.
  for (int j = 0; j <= kDegree; ++j) poly[j] = float(ldexpl(coeff[j], j));
  // The polynomial's error as evaluated in floats, over a fine grid of the mantissas,
  // with a margin for what lies between the grid points.
  double worst = 0;
  for (int i = 0; i <= 1 << 12; ++i) {
    const float m = 1.0f + float(i) / float(1 << 12);
    const long double exact = powl(m, exponent);
    worst = std::fmax(worst, double(fabsl(Horner(poly, m - 1.5f) / exact - 1)));
  }
  // Each float term, their two sums, the power of two and the product are rounded once
  // each (2^-24 apiece; the sum's error shrinks by gamma in Y), and the polynomial's own
  // rounding between the grid points may differ by an ulp; half as much again on top.
  const double rounding = std::ldexp(1.0, -24);
  relativeError = float(1.5 * (worst + 2 * rounding + 5 * rounding / gamma + 3 * rounding));
}

bool GreyLanesAvailable() {
#if defined(__x86_64__)
  return HasAvx512Vbmi() && WidestLanesAvailable();
#else
  return false;
#endif
}

#if defined(__x86_64__)
namespace {

// The bits of the first n of 64.
inline uint64_t FirstBits(int64_t n) { return n >= 64 ? ~uint64_t(0) : n <= 0 ? 0 : (uint64_t(1) << n) - 1; }

// A 256-entry byte table at v's bytes: the low half's entries where the top bit is clear,
// then the high half's where it is set, each lane keeping its index until it is looked up.
TL_LANES512_VBMI inline __m512i Look(const uint8_t* t, __m512i v, __mmask64 high) {
  const __m512i low = _mm512_mask2_permutex2var_epi8(_mm512_load_si512(t), v, ~high, _mm512_load_si512(t + 64));
  return _mm512_mask2_permutex2var_epi8(_mm512_load_si512(t + 128), low, high, _mm512_load_si512(t + 192));
}

// The float terms of 64 channel bytes: vector i holds pixel 16q + 4i + j at lane 4q + j.
TL_LANES512_VBMI inline void Terms(const uint8_t (*planes)[256], __m512i v, __m512* out) {
  const __mmask64 high = _mm512_movepi8_mask(v);
  const __m512i p0 = Look(planes[0], v, high), p1 = Look(planes[1], v, high);
  const __m512i p2 = Look(planes[2], v, high), p3 = Look(planes[3], v, high);
  const __m512i a = _mm512_unpacklo_epi8(p0, p1), b = _mm512_unpacklo_epi8(p2, p3);
  const __m512i c = _mm512_unpackhi_epi8(p0, p1), d = _mm512_unpackhi_epi8(p2, p3);
  out[0] = _mm512_castsi512_ps(_mm512_unpacklo_epi16(a, b));
  out[1] = _mm512_castsi512_ps(_mm512_unpackhi_epi16(a, b));
  out[2] = _mm512_castsi512_ps(_mm512_unpacklo_epi16(c, d));
  out[3] = _mm512_castsi512_ps(_mm512_unpackhi_epi16(c, d));
}

// Bytes of four vectors in Terms' order, in pixel order: each 128-bit block takes four
// lanes of each vector in turn.
TL_LANES512_VBMI inline __m512i PackLevels(const __m512i* v) {
  return _mm512_packus_epi16(_mm512_packus_epi32(v[0], v[1]), _mm512_packus_epi32(v[2], v[3]));
}

// floor(Y x scale + offset) of 64 pixels from their blue, green and red bytes, in pixel
// order; `unsure` gets the pixels too close to a step: those whose least and greatest
// possible Y (with an absolute slack for the rounding of the last sum, near 256 at most)
// floor apart.
struct Steps {
  float scale, offset;
};

// What a row's steps read besides the term tables, in registers: the row's byte stores
// could alias the tables, so values read from them would be read again every step.
struct LaneConstants {
  __m512 poly[GreyLaneTables::kDegree + 1];
  __m512 powLow, powHigh, least, lowScale, highScale, lowOffset, highOffset;
};

TL_LANES512_VBMI inline LaneConstants MakeConstants(const GreyLaneTables& t, Steps steps) {
  LaneConstants k;
  for (int j = 0; j <= GreyLaneTables::kDegree; ++j) k.poly[j] = _mm512_set1_ps(t.poly[j]);
  k.powLow = _mm512_load_ps(t.exponentPower);
  k.powHigh = _mm512_load_ps(t.exponentPower + 16);
  k.least = _mm512_set1_ps(std::ldexp(1.0f, GreyLaneTables::kLowestExponent));
  const float slack = std::ldexp(1.0f, -15);
  k.lowScale = _mm512_set1_ps(steps.scale * (1 - t.relativeError));
  k.highScale = _mm512_set1_ps(steps.scale * (1 + t.relativeError));
  k.lowOffset = _mm512_set1_ps(steps.offset - slack);
  k.highOffset = _mm512_set1_ps(steps.offset + slack);
  return k;
}

TL_LANES512_VBMI __attribute__((always_inline)) inline __m512i Levels(const GreyLaneTables& t,
                                                                      const LaneConstants& k, __m512i blue,
                                                                      __m512i green, __m512i red, uint64_t& unsure) {
  __m512 sum[4], term[4];
  Terms(t.terms[1], green, sum);
  Terms(t.terms[2], blue, term);
#pragma GCC unroll 4
  for (int i = 0; i < 4; ++i) sum[i] = _mm512_add_ps(sum[i], term[i]);
  Terms(t.terms[0], red, term);
  __m512i low[4], high[4];
#pragma GCC unroll 4
  for (int i = 0; i < 4; ++i) {
    const __m512 s = Lanes512::Max(_mm512_add_ps(sum[i], term[i]), k.least);
    // The float's exponent field picks the power of two; the permute reads its low five
    // bits, which tell the 32 exponents from kLowestExponent up apart.
    const __m512i e = Lanes512::ShiftRight32(_mm512_castps_si512(s), 23);
    const __m512 u = _mm512_sub_ps(Lanes512::Mantissa(s), _mm512_set1_ps(1.5f));
    __m512 p = k.poly[GreyLaneTables::kDegree];
#pragma GCC unroll 8
    for (int j = GreyLaneTables::kDegree - 1; j >= 0; --j) p = _mm512_fmadd_ps(p, u, k.poly[j]);
    const __m512 y = _mm512_mul_ps(_mm512_permutex2var_ps(k.powLow, e, k.powHigh), p);
    low[i] = Lanes512::FloorToInt(_mm512_fmadd_ps(y, k.lowScale, k.lowOffset));
    high[i] = Lanes512::FloorToInt(_mm512_fmadd_ps(y, k.highScale, k.highOffset));
  }
  const __m512i level = PackLevels(high);
  unsure = _mm512_cmpneq_epi8_mask(PackLevels(low), level);
  return level;
}

// The pixels are asked for this many bytes ahead: a step takes long enough that the
// cache's own read-ahead falls behind on a picture that is not in the cache. Asking
// never faults, past the row's end included.
constexpr int32_t kReadAhead = 4096;

// Byte i of the result is byte i x 3 + c of the 192 in z0, z1, z2.
struct Spread24 {
  __m512i fromFirst, fromLast;
  __mmask64 last;
};

Spread24 MakeSpread24(int c) {
  Spread24 s;
  alignas(64) uint8_t first[64], lastIndex[64];
  uint64_t last = 0;
  for (int i = 0; i < 64; ++i) {
    const int at = 3 * i + c;
    first[i] = uint8_t(at & 127);
    lastIndex[i] = uint8_t(at & 63);
    if (at >= 128) last |= uint64_t(1) << i;
  }
  std::memcpy(&s.fromFirst, first, 64);
  std::memcpy(&s.fromLast, lastIndex, 64);
  s.last = last;
  return s;
}

TL_LANES512_VBMI inline __m512i Channel24(const Spread24& s, __m512i z0, __m512i z1, __m512i z2) {
  return _mm512_mask_permutexvar_epi8(_mm512_permutex2var_epi8(z0, s.fromFirst, z1), s.last, s.fromLast, z2);
}

}  // namespace

TL_LANES512_VBMI void GreyRow24Lanes(const LuminanceMap& map, const uint8_t* src, int32_t width, uint8_t* dst) {
  static const Spread24 spreads[3] = {MakeSpread24(0), MakeSpread24(1), MakeSpread24(2)};
  const Spread24 spread[3] = {spreads[0], spreads[1], spreads[2]};
  const GreyLaneTables& t = map.LaneTables();
  const LaneConstants k = MakeConstants(t, {1.0f, 0.5f});
  for (int32_t x = 0; x < width; x += 64, src += 192, dst += 64) {
    const int32_t n = width - x < 64 ? width - x : 64;
    // Masked loads and stores (slow to store on some processors) only at the row's end.
    __m512i z0, z1, z2;
    if (n == 64) {
      _mm_prefetch(reinterpret_cast<const char*>(src) + kReadAhead, _MM_HINT_T0);
      _mm_prefetch(reinterpret_cast<const char*>(src) + kReadAhead + 64, _MM_HINT_T0);
      _mm_prefetch(reinterpret_cast<const char*>(src) + kReadAhead + 128, _MM_HINT_T0);
      z0 = _mm512_loadu_si512(src);
      z1 = _mm512_loadu_si512(src + 64);
      z2 = _mm512_loadu_si512(src + 128);
    } else {
      const int64_t bytes = int64_t(n) * 3;
      z0 = _mm512_maskz_loadu_epi8(FirstBits(bytes), src);
      z1 = _mm512_maskz_loadu_epi8(FirstBits(bytes - 64), src + 64);
      z2 = _mm512_maskz_loadu_epi8(FirstBits(bytes - 128), src + 128);
    }
    uint64_t unsure;
    const __m512i grey = Levels(t, k, Channel24(spread[0], z0, z1, z2), Channel24(spread[1], z0, z1, z2),
                                Channel24(spread[2], z0, z1, z2), unsure);
    if (n == 64)
      _mm512_storeu_si512(dst, grey);
    else
      _mm512_mask_storeu_epi8(dst, FirstBits(n), grey);
    for (unsure &= FirstBits(n); unsure; unsure &= unsure - 1) {
      const int32_t p = __builtin_ctzll(unsure);
      const uint8_t* s = src + 3 * p;
      dst[p] = map.Grey(s[2], s[1], s[0]);
    }
  }
}

TL_LANES512_VBMI void GreyOverWhiteRow32Lanes(const LuminanceMap& map, const uint8_t* src, int32_t width,
                                              uint8_t* dst) {
  alignas(64) uint8_t spreadBytes[3][64];
  for (int c = 0; c < 3; ++c)
    for (int i = 0; i < 64; ++i) spreadBytes[c][i] = uint8_t((4 * i + c) & 127);
  const __m512i spread[3] = {_mm512_load_si512(spreadBytes[0]), _mm512_load_si512(spreadBytes[1]),
                             _mm512_load_si512(spreadBytes[2])};
  const __mmask64 upper = ~uint64_t(0) << 32;
  const GreyLaneTables& t = map.LaneTables();
  const __m512i opaque = _mm512_set1_epi32(int32_t(0xFF000000u));
  const LaneConstants k = MakeConstants(t, {255.0f / 256.0f, 1.0f / 512.0f});
  for (int32_t x = 0; x < width; x += 64, src += 256, dst += 64) {
    const int32_t n = width - x < 64 ? width - x : 64;
    __m512i z[4];
    uint64_t clear = 0;  // the pixels not opaque, which the exact form answers
#pragma GCC unroll 4
    for (int j = 0; j < 4; ++j) {
      z[j] = n == 64 ? _mm512_loadu_si512(src + 64 * j)
                     : _mm512_maskz_loadu_epi32(__mmask16(FirstBits(n - 16 * j)), src + 64 * j);
      clear |= uint64_t(_mm512_cmplt_epu32_mask(z[j], opaque)) << (16 * j);
    }
    __m512i channel[3];
#pragma GCC unroll 3
    for (int c = 0; c < 3; ++c) {
      channel[c] = _mm512_mask_blend_epi8(upper, _mm512_permutex2var_epi8(z[0], spread[c], z[1]),
                                          _mm512_permutex2var_epi8(z[2], spread[c], z[3]));
    }
    uint64_t unsure;
    const __m512i grey = Levels(t, k, channel[0], channel[1], channel[2], unsure);
    if (n == 64)
      _mm512_storeu_si512(dst, grey);
    else
      _mm512_mask_storeu_epi8(dst, FirstBits(n), grey);
    for (unsure = (unsure | clear) & FirstBits(n); unsure; unsure &= unsure - 1) {
      const int32_t p = __builtin_ctzll(unsure);
      const uint8_t* s = src + 4 * p;
      dst[p] = map.GreyOverWhite(s[2], s[1], s[0], s[3]);
    }
  }
}
#else
void GreyRow24Lanes(const LuminanceMap&, const uint8_t*, int32_t, uint8_t*) {}
void GreyOverWhiteRow32Lanes(const LuminanceMap&, const uint8_t*, int32_t, uint8_t*) {}
#endif

}  // namespace ModeGray
