// The grey levels in the 512-bit lanes with byte permutes: the bytes of
// LuminanceMap::Grey and GreyOverWhite (the plain forms, mode_gray_luminance.h).
#include "image/modes/grey_lanes.h"

#include <bit>
#include <cassert>
#include <cmath>
#include <cstring>
#include <utility>

#include "base/simd.h"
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

float Horner(const float* poly, float m) {
  float p = poly[GreyLaneTables::kDegree];
  for (int j = GreyLaneTables::kDegree - 1; j >= 0; --j) p = std::fma(p, m, poly[j]);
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
  // In the mantissa m = 1.5 + t / 2 itself, which saves the lanes a subtraction: the sum
  // of coeff[j] x (2m - 3)^j. Evaluated in floats this is as close as in m - 1.5.
  long double inM[kDegree + 1] = {};
  for (int j = 0; j <= kDegree; ++j) {
    long double binomial = 1;  // j choose i
    for (int i = 0; i <= j; ++i) {
      inM[i] += coeff[j] * binomial * ldexpl(1, i) * powl(-3.0L, j - i);
      binomial = binomial * (j - i) / (i + 1);
    }
  }
  for (int j = 0; j <= kDegree; ++j) poly[j] = float(inM[j]);
  // The polynomial's error as evaluated in floats, over a fine grid of the mantissas,
  // with a margin for what lies between the grid points.
  double worst = 0;
  for (int i = 0; i <= 1 << 12; ++i) {
    const float m = i == 1 << 12 ? std::nextafter(2.0f, 1.0f) : 1.0f + float(i) / float(1 << 12);
    const long double exact = powl(m, exponent);
    worst = std::fmax(worst, double(fabsl(Horner(poly, m) / exact - 1)));
  }
  // Each float term, their two sums, the power of two and the product are rounded once
  // each (2^-24 apiece; the sum's error shrinks by gamma in Y), and the polynomial's own
  // rounding between the grid points may differ by an ulp; half as much again on top.
  const double rounding = std::ldexp(1.0, -24);
  relativeError = float(1.5 * (worst + 2 * rounding + 5 * rounding / gamma + 3 * rounding));
}

#ifdef TL_HAVE_LANES
namespace {

// The bits of the first n of 64.
inline uint64_t FirstBits(int64_t n) { return n >= 64 ? ~uint64_t(0) : n <= 0 ? 0 : (uint64_t(1) << n) - 1; }

// A row is taken in stretches of this many pixels: their channel terms are summed one
// channel at a time into a small buffer, with that channel's four byte tables held in
// registers, and then their levels are taken from the sums.
constexpr int32_t kStretch = 1024;

// The pixels are asked for this many bytes ahead: a step takes long enough that the
// cache's own read-ahead falls behind on a picture that is not in the cache. Asking
// never faults, past the row's end included.
constexpr int32_t kReadAhead = 4096;

// One channel's bytes of 64 pixels from the 192 bytes of 24-bit pixels: byte i is byte
// i x 3 + c. A step reads its pixels only where they lie in the row.
struct Pixels24 {
  static constexpr int kBytes = 3;
  __m512i fromFirst, fromLast;
  __mmask64 last;

  explicit Pixels24(int c) {
    alignas(64) uint8_t first[64], lastIndex[64];
    uint64_t bits = 0;
    for (int i = 0; i < 64; ++i) {
      const int at = 3 * i + c;
      first[i] = uint8_t(at & 127);
      lastIndex[i] = uint8_t(at & 63);
      if (at >= 128) bits |= uint64_t(1) << i;
    }
    std::memcpy(&fromFirst, first, 64);
    std::memcpy(&fromLast, lastIndex, 64);
    last = bits;
  }

  TL_LANES512_VBMI __m512i Channel(const uint8_t* src, int32_t n) const {
    __m512i z0, z1, z2;
    if (n == 64) {
      z0 = _mm512_loadu_si512(src);
      z1 = _mm512_loadu_si512(src + 64);
      z2 = _mm512_loadu_si512(src + 128);
    } else {
      const int64_t bytes = int64_t(n) * 3;
      z0 = _mm512_maskz_loadu_epi8(FirstBits(bytes), src);
      z1 = _mm512_maskz_loadu_epi8(FirstBits(bytes - 64), src + 64);
      z2 = _mm512_maskz_loadu_epi8(FirstBits(bytes - 128), src + 128);
    }
    return _mm512_mask_blend_epi8(last, _mm512_permutex2var_epi8(z0, fromFirst, z1),
                                  Lanes512::PermuteBytes(fromLast, z2));
  }
  // Every 24-bit pixel is opaque.
  static uint64_t NotOpaque(const uint8_t*, int32_t) { return 0; }
};

// The same of 32-bit pixels: byte i is byte i x 4 + c of the 256.
struct Pixels32 {
  static constexpr int kBytes = 4;
  __m512i spread;

  explicit Pixels32(int c) {
    alignas(64) uint8_t bytes[64];
    for (int i = 0; i < 64; ++i) bytes[i] = uint8_t((4 * i + c) & 127);
    std::memcpy(&spread, bytes, 64);
  }

  TL_LANES512_VBMI __m512i Channel(const uint8_t* src, int32_t n) const {
    __m512i z[4];
#pragma GCC unroll 4
    for (int j = 0; j < 4; ++j)
      z[j] = n == 64 ? _mm512_loadu_si512(src + 64 * j)
                     : _mm512_maskz_loadu_epi32(__mmask16(FirstBits(n - 16 * j)), src + 64 * j);
    return _mm512_mask_blend_epi8(~uint64_t(0) << 32, _mm512_permutex2var_epi8(z[0], spread, z[1]),
                                  _mm512_permutex2var_epi8(z[2], spread, z[3]));
  }
  // The first n of 64 pixels whose alpha is below 255.
  TL_LANES512 static uint64_t NotOpaque(const uint8_t* src, int32_t n) {
    const __m512i opaque = _mm512_set1_epi32(int32_t(0xFF000000u));
    uint64_t bits = 0;
    for (int j = 0; j < 4; ++j) {
      const __mmask16 in = __mmask16(FirstBits(n - 16 * j));
      const __m512i z = _mm512_maskz_loadu_epi32(in, src + 64 * j);
      bits |= uint64_t(_mm512_mask_cmplt_epu32_mask(in, z, opaque)) << (16 * j);
    }
    return bits;
  }
};

// The float terms of 64 channel bytes from a channel's four byte tables in registers,
// each a 256-entry table looked up as two halves of 128 picked by the byte's top bit.
// Vector i of the result holds pixel 16q + 4i + j at lane 4q + j.
TL_LANES512_VBMI inline void Terms(const __m512i (&table)[GreyLaneTables::kPlanes][4], __m512i v, __m512* out) {
  const __mmask64 high = _mm512_movepi8_mask(v);
  __m512i p[GreyLaneTables::kPlanes];
#pragma GCC unroll 4
  for (int j = 0; j < GreyLaneTables::kPlanes; ++j)
    p[j] = _mm512_mask_blend_epi8(high, _mm512_permutex2var_epi8(table[j][0], v, table[j][1]),
                                  _mm512_permutex2var_epi8(table[j][2], v, table[j][3]));
  const __m512i a = _mm512_unpacklo_epi8(p[0], p[1]), b = _mm512_unpacklo_epi8(p[2], p[3]);
  const __m512i c = _mm512_unpackhi_epi8(p[0], p[1]), d = _mm512_unpackhi_epi8(p[2], p[3]);
  out[0] = _mm512_castsi512_ps(_mm512_unpacklo_epi16(a, b));
  out[1] = _mm512_castsi512_ps(_mm512_unpackhi_epi16(a, b));
  out[2] = _mm512_castsi512_ps(_mm512_unpacklo_epi16(c, d));
  out[3] = _mm512_castsi512_ps(_mm512_unpackhi_epi16(c, d));
}

// Adds one channel's terms of a stretch's pixels to their sums (the first channel
// starts them), 64 floats a step in Terms' order.
template <bool kFirst, class Pixels>
TL_LANES512_VBMI __attribute__((noinline)) void AddTerms(const uint8_t (*planes)[256], const Pixels& pixels,
                                                         const uint8_t* src, int32_t width, float* sums) {
  // The byte tables and the sums lie on 64-byte boundaries (GreyLaneTables, LanesRow).
  assert(Simd::AlignedTo(planes, 64) && Simd::AlignedTo(sums, 64));
  __m512i table[GreyLaneTables::kPlanes][4];
  for (int j = 0; j < GreyLaneTables::kPlanes; ++j)
    for (int h = 0; h < 4; ++h) table[j][h] = _mm512_load_si512(planes[j] + 64 * h);
  const Pixels layout = pixels;
  for (int32_t x = 0; x < width; x += 64, src += 64 * Pixels::kBytes, sums += 64) {
    const int32_t n = width - x < 64 ? width - x : 64;
    if (kFirst && n == 64)
      for (int line = 0; line < Pixels::kBytes; ++line)
        _mm_prefetch(reinterpret_cast<const char*>(src) + kReadAhead + 64 * line, _MM_HINT_T0);
    __m512 term[4];
    Terms(table, layout.Channel(src, n), term);
#pragma GCC unroll 4
    for (int i = 0; i < 4; ++i) {
      if (!kFirst) term[i] = _mm512_add_ps(_mm512_load_ps(sums + 16 * i), term[i]);
      _mm512_store_ps(sums + 16 * i, term[i]);
    }
  }
}

// Bytes of four vectors in Terms' order, in pixel order: each 128-bit block takes four
// lanes of each vector in turn.
TL_LANES512_VBMI inline __m512i PackLevels(const __m512i* v) {
  return _mm512_packus_epi16(_mm512_packus_epi32(v[0], v[1]), _mm512_packus_epi32(v[2], v[3]));
}

// floor(Y x scale + offset) of the pixels from their sums.
struct Steps {
  float scale, offset;
};

struct LaneConstants {
  __m512 poly[GreyLaneTables::kDegree + 1];
  __m512 powLow, powHigh, lowScale, highScale, lowOffset, highOffset;
  __m512i lowestExponent;  // biased
};

TL_LANES512_VBMI inline LaneConstants MakeConstants(const GreyLaneTables& t, Steps steps) {
  LaneConstants k;
  for (int j = 0; j <= GreyLaneTables::kDegree; ++j) k.poly[j] = _mm512_set1_ps(t.poly[j]);
  k.powLow = _mm512_load_ps(t.exponentPower);
  k.powHigh = _mm512_load_ps(t.exponentPower + 16);
  k.lowestExponent = _mm512_set1_epi32(127 + GreyLaneTables::kLowestExponent);
  const float slack = std::ldexp(1.0f, -15);
  k.lowScale = _mm512_set1_ps(steps.scale * (1 - t.relativeError));
  k.highScale = _mm512_set1_ps(steps.scale * (1 + t.relativeError));
  k.lowOffset = _mm512_set1_ps(steps.offset - slack);
  k.highOffset = _mm512_set1_ps(steps.offset + slack);
  return k;
}

// The levels of a stretch's sums, in pixel order; unsure[s] gets the pixels of step s
// too close to a step: those whose least and greatest possible Y (with an absolute slack
// for the rounding of the last sum, near 256 at most) floor apart.
TL_LANES512_VBMI __attribute__((noinline)) void LevelsOfSums(const LaneConstants& constants, const float* sums,
                                                             int32_t width, uint8_t* dst, uint64_t* unsure) {
  assert(Simd::AlignedTo(sums, 64));
  const LaneConstants k = constants;
  for (int32_t x = 0; x < width; x += 64, sums += 64, dst += 64) {
    const int32_t n = width - x < 64 ? width - x : 64;
    __m512i low[4], high[4];
#pragma GCC unroll 4
    for (int i = 0; i < 4; ++i) {
      const __m512 s = _mm512_load_ps(sums + 16 * i);
      // The float's exponent field picks the power of two; the permute reads its low
      // five bits, which tell the 32 exponents from kLowestExponent up apart. Only black
      // sums lie below them, and the lowest stands in for theirs: a level of 0 either way.
      const __m512i e = _mm512_maskz_max_epu32(__mmask16(0xFFFF), Lanes512::ShiftRight32(_mm512_castps_si512(s), 23),
                                               k.lowestExponent);
      const __m512 m = Lanes512::Mantissa(s);
      __m512 p = k.poly[GreyLaneTables::kDegree];
#pragma GCC unroll 8
      for (int j = GreyLaneTables::kDegree - 1; j >= 0; --j) p = _mm512_fmadd_ps(p, m, k.poly[j]);
      const __m512 y = _mm512_mul_ps(_mm512_permutex2var_ps(k.powLow, e, k.powHigh), p);
      low[i] = Lanes512::FloorToInt(_mm512_fmadd_ps(y, k.lowScale, k.lowOffset));
      high[i] = Lanes512::FloorToInt(_mm512_fmadd_ps(y, k.highScale, k.highOffset));
    }
    const __m512i level = PackLevels(high);
    if (n == 64)
      _mm512_storeu_si512(dst, level);
    else
      _mm512_mask_storeu_epi8(dst, FirstBits(n), level);
    *unsure++ = _mm512_cmpneq_epi8_mask(PackLevels(low), level) & FirstBits(n);
  }
}

// A row through the lanes, stretch by stretch; `exact` answers the unsure pixels and
// those not opaque.
template <class Pixels, class Exact>
TL_LANES512_VBMI void LanesRow(const GreyLaneTables& t, Steps steps, const Pixels (&pixels)[3], const uint8_t* src,
                               int32_t width, uint8_t* dst, Exact&& exact) {
  const LaneConstants k = MakeConstants(t, steps);
  alignas(64) float sums[kStretch];
  uint64_t unsure[kStretch / 64];
  for (int32_t x = 0; x < width; x += kStretch) {
    const int32_t n = width - x < kStretch ? width - x : kStretch;
    const uint8_t* s = src + int64_t(x) * Pixels::kBytes;
    // In the order of the exact sum: green, blue, then red.
    AddTerms<true>(t.terms[1], pixels[1], s, n, sums);
    AddTerms<false>(t.terms[2], pixels[0], s, n, sums);
    AddTerms<false>(t.terms[0], pixels[2], s, n, sums);
    LevelsOfSums(k, sums, n, dst + x, unsure);
    for (int32_t step = 0; step < (n + 63) / 64; ++step) {
      const int32_t at = x + 64 * step;
      const uint64_t clear = Pixels::NotOpaque(src + int64_t(at) * Pixels::kBytes, width - at < 64 ? width - at : 64);
      for (uint64_t u = unsure[step] | clear; u; u &= u - 1) {
        const int32_t p = at + __builtin_ctzll(u);
        dst[p] = exact(src + int64_t(p) * Pixels::kBytes);
      }
    }
  }
}

TL_LANES512_VBMI void GreyRow24Lanes(const LuminanceMap& map, const uint8_t* src, int32_t width, uint8_t* dst) {
  static const Pixels24 pixels[3] = {Pixels24(0), Pixels24(1), Pixels24(2)};
  LanesRow(map.LaneTables(), {1.0f, 0.5f}, pixels, src, width, dst,
           [&map](const uint8_t* s) { return map.Grey(s[2], s[1], s[0]); });
}

TL_LANES512_VBMI void GreyOverWhiteRow32Lanes(const LuminanceMap& map, const uint8_t* src, int32_t width,
                                              uint8_t* dst) {
  static const Pixels32 pixels[3] = {Pixels32(0), Pixels32(1), Pixels32(2)};
  LanesRow(map.LaneTables(), {255.0f / 256.0f, 1.0f / 512.0f}, pixels, src, width, dst,
           [&map](const uint8_t* s) { return map.GreyOverWhite(s[2], s[1], s[0], s[3]); });
}

}  // namespace
#endif

GreyLaneForms GreyLaneFormsAt(Simd::Level level) {
#ifdef TL_HAVE_LANES
  if (level >= Simd::kAvx512Vbmi) return {GreyRow24Lanes, GreyOverWhiteRow32Lanes};
#endif
  (void)level;
  return {};
}

}  // namespace ModeGray
