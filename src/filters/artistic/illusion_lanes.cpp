// The 256-bit form of illusion's rows: the geometry of IllusionMap::Geometry and the
// mix of MixRunPlain (illusion.cpp) eight pixels at a time in approximate arithmetic
// whose error is bounded; whatever lies too near a rounding step for that bound is
// redone the plain way, so the bytes are the plain ones.
#include "filters/artistic/illusion_lanes.h"

#ifdef TL_HAVE_LANES
#include <immintrin.h>

#include <algorithm>
#include <cstring>

#include "base/byte_lanes.h"

namespace IllusionSteps {

TL_LANES256 void IllusionMap::GeometryLanes(const IllusionSteps::RowSteps& row, int32_t y, double dy, int32_t x0,
                                            int32_t n, LaneRun& g) const {
  const __m256 dy2 = _mm256_set1_ps(float(dy * dy)), most = _mm256_set1_ps(256), unit = _mm256_set1_ps(16384);
  const __m256 sign = _mm256_set1_ps(-0.0f), sure = _mm256_set1_ps(0.5f - IllusionSteps::kSingleStepError);
  const __m256i lanes = _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7), zero = _mm256_setzero_si256();
  const __m256i right = _mm256_set1_epi32(Width - 1), bottom = _mm256_set1_epi32(Height - 1);
  const __m256i ys = _mm256_set1_epi32(y), tie = _mm256_set1_epi32(-32768), turn = _mm256_set1_epi32(kSteps - 1);
  const __m256i stride = _mm256_set1_epi32(int32_t(Stride)), bpp = _mm256_set1_epi32(Bpp);
  int32_t i = 0;
  for (; i + 8 <= n; i += 8) {
    const int32_t x = x0 + i;
    const __m256 far = _mm256_mul_ps(_mm256_sqrt_ps(_mm256_add_ps(_mm256_loadu_ps(&Dx2[size_t(x)]), dy2)), most);
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(&g.Weight[i]),
                        _mm256_cvtps_epi32(_mm256_mul_ps(_mm256_min_ps(far, most), unit)));
    const __m256 dx = _mm256_loadu_ps(&Dxf[size_t(x)]);
    const IllusionSteps::EightSteps count = IllusionSteps::StepsOfEight(row, dx);
    const __m256 rounded = _mm256_round_ps(count.Fraction, _MM_FROUND_TO_NEAREST_INT | _MM_FROUND_NO_EXC);
    const __m256 off = _mm256_andnot_ps(sign, _mm256_sub_ps(count.Fraction, rounded));
    const __m256i k = _mm256_and_si256(_mm256_add_epi32(count.Whole, _mm256_cvtps_epi32(rounded)), turn);
    int32_t doubt = _mm256_movemask_ps(_mm256_or_ps(
        _mm256_or_ps(_mm256_cmp_ps(off, sure, _CMP_GE_OQ), _mm256_cmp_ps(dx, _mm256_setzero_ps(), _CMP_EQ_OQ)),
        _mm256_castsi256_ps(_mm256_cmpeq_epi32(k, zero))));
    const __m256i shift = _mm256_i32gather_epi32(Shifts.data(), k, 4);
    const __m256i sx0 = _mm256_srai_epi32(_mm256_slli_epi32(shift, 16), 16), sy0 = _mm256_srai_epi32(shift, 16);
    doubt |= _mm256_movemask_ps(_mm256_castsi256_ps(_mm256_cmpeq_epi32(sx0, tie)));
    const __m256i xs = _mm256_add_epi32(_mm256_set1_epi32(x), lanes);
    const __m256i sx = _mm256_min_epi32(_mm256_max_epi32(_mm256_sub_epi32(xs, sx0), zero), right);
    const __m256i sy = _mm256_min_epi32(_mm256_max_epi32(_mm256_sub_epi32(ys, sy0), zero), bottom);
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(&g.Offset[i]),
                        _mm256_add_epi32(_mm256_mullo_epi32(sy, stride), _mm256_mullo_epi32(sx, bpp)));
    for (; doubt != 0; doubt &= doubt - 1) {
      const int32_t j = __builtin_ctz(uint32_t(doubt));
      int64_t offset;
      double weight;
      Pixel(x + j, y, dy, offset, weight);
      g.Offset[i + j] = int32_t(offset);
    }
  }
  for (; i < n; ++i) {
    int64_t offset;
    Pixel(x0 + i, y, dy, offset, g.Exact[i]);
    g.Offset[i] = int32_t(offset);
  }
}

namespace {

// The mix in 32-bit lanes, eight bytes at a time. With d = s - c the exact sum is
// 256 c + d w, so the byte is c + floor((d w + 1/2) / 256) unless d w + 1/2 lies at a
// multiple of 256 (the plain sum lies within 3e-11 of the exact one). With the lanes'
// weight q, |q - w 2^14| <= 1.01, a = d q + 2^13 lies within 258 of (d w + 1/2) 2^14:
// the byte is c + (a >> 22) wherever a lies more than kMixMargin from a multiple of 2^22,
// and the few bytes nearer are mixed the plain way.
constexpr int32_t kMixMargin = 320;

// For each of the bpp groups of eight bytes of eight pixels: the pixel of every byte, its
// place in the pixel's word, and whether the weight applies (not to alpha, which mixes
// with weight 0 and so stays).
struct ByteLanePlaces {
  alignas(32) int32_t Pixel[4][8];
  alignas(32) int32_t Shift[4][8];
  alignas(32) int32_t Keep[4][8];
};
constexpr ByteLanePlaces MakeByteLanePlaces(int32_t bpp) {
  ByteLanePlaces t{};
  for (int32_t c = 0; c < bpp; ++c)
    for (int32_t l = 0; l < 8; ++l) {
      t.Pixel[c][l] = (8 * c + l) / bpp;
      t.Shift[c][l] = 8 * ((8 * c + l) % bpp);
      t.Keep[c][l] = (8 * c + l) % bpp < 3 ? -1 : 0;
    }
  return t;
}
inline constexpr ByteLanePlaces kByteLanePlaces[5] = {
    {}, MakeByteLanePlaces(1), {}, MakeByteLanePlaces(3), MakeByteLanePlaces(4)};

TL_LANES256 inline __m256i LoadLanes(const int32_t* p) {
  return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
}

// The plain mix of one byte, without the mask.
inline uint8_t MixedByte(int32_t s, int32_t c, double w) {
  return uint8_t(int32_t(RoundHalfEvenSmall(s * w + (256 - w) * c)) / 256);
}

// The bytes of the eight pixels from i on whose lanes' mix lies too near a step, mixed
// the plain way.
template <int kBpp>
TL_LANES256 void RedoDoubtfulBytes(const IllusionMap& map, const LaneRun& g, const uint8_t* src, double dy, int32_t x0,
                                   int32_t i, const uint8_t* cur, uint8_t* out) {
  for (int32_t j = i * kBpp; j < (i + 8) * kBpp; ++j) {
    const int32_t p = j / kBpp, c = j % kBpp;
    if (c == 3) continue;
    const int32_t s = src[g.Offset[p] + c], q = g.Weight[p] * (s - cur[j]) + (1 << 13);
    if (((q + kMixMargin) & ((1 << 22) - 1)) <= 2 * kMixMargin) out[j] = MixedByte(s, cur[j], map.Weight(x0 + p, dy));
  }
}

// The mix of a run in the lanes: eight pixels at a time their source words gathered
// (four bytes from each source; where one lies in the copy's last three bytes, the words
// of those eight are read one by one), the mix of their bytes and, under a mask, the
// mask blend. `cur` is the run's first pixel in the copy, `px` in the picture.
template <int kBpp>
TL_LANES256 void MixRunLanes(const IllusionMap& map, const LaneRun& g, const uint8_t* src, size_t srcSize, double dy,
                             int32_t x0, int32_t n, const uint8_t* cur, uint8_t* px, const uint8_t* mask) {
  alignas(32) uint8_t mixed[kRun * 4], weights[kRun * 4];
  uint8_t* out = mask ? mixed : px;
  const ByteLanePlaces& t = kByteLanePlaces[kBpp];
  const __m256i half = _mm256_set1_epi32(1 << 13), margin = _mm256_set1_epi32(kMixMargin);
  const __m256i cell = _mm256_set1_epi32((1 << 22) - 1), near = _mm256_set1_epi32(2 * kMixMargin + 1);
  const __m256i byte = _mm256_set1_epi32(255), lastWord = _mm256_set1_epi32(int32_t(srcSize) - 4);
  const __m256i order = _mm256_setr_epi32(0, 4, 1, 5, 2, 6, 3, 7);
  const int32_t n8 = n & ~7;
  for (int32_t i = 0; i < n8; i += 8) {
    const __m256i offsets = LoadLanes(&g.Offset[i]);
    __m256i words;
    if (_mm256_testz_si256(_mm256_cmpgt_epi32(offsets, lastWord), _mm256_cmpgt_epi32(offsets, lastWord))) {
      words = _mm256_i32gather_epi32(reinterpret_cast<const int*>(src), offsets, 1);
    } else {
      // Only the bytes the copy has: a grey pixel in its last three bytes has fewer
      // than three after it.
      alignas(32) uint32_t w[8] = {};
      for (int32_t j = 0; j < 8; ++j) {
        const size_t at = size_t(g.Offset[i + j]);
        std::memcpy(&w[j], src + at, std::min<size_t>(4, srcSize - at));
      }
      words = _mm256_load_si256(reinterpret_cast<const __m256i*>(w));
    }
    const __m256i w8 = LoadLanes(&g.Weight[i]);
    __m256i v[kBpp], doubt = _mm256_setzero_si256();
#pragma GCC unroll 4
    for (int32_t c = 0; c < kBpp; ++c) {
      const __m256i pixel = _mm256_load_si256(reinterpret_cast<const __m256i*>(t.Pixel[c]));
      __m256i w = _mm256_permutevar8x32_epi32(w8, pixel);
      if (kBpp == 4) w = _mm256_and_si256(w, _mm256_load_si256(reinterpret_cast<const __m256i*>(t.Keep[c])));
      const __m256i sv =
          _mm256_and_si256(_mm256_srlv_epi32(_mm256_permutevar8x32_epi32(words, pixel),
                                             _mm256_load_si256(reinterpret_cast<const __m256i*>(t.Shift[c]))),
                           byte);
      const __m256i cv =
          _mm256_cvtepu8_epi32(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(cur + i * kBpp + 8 * c)));
      const __m256i a = _mm256_add_epi32(_mm256_mullo_epi32(_mm256_sub_epi32(sv, cv), w), half);
      v[c] = _mm256_add_epi32(cv, _mm256_srai_epi32(a, 22));
      doubt = _mm256_or_si256(doubt, _mm256_cmpgt_epi32(near, _mm256_and_si256(_mm256_add_epi32(a, margin), cell)));
    }
    // The bytes in their order: the words of the packed lanes taken alternately.
    uint8_t* o = out + i * kBpp;
    if (kBpp == 1) {
      const __m256i packed = _mm256_packus_epi16(_mm256_packus_epi32(v[0], v[0]), v[0]);
      _mm_storel_epi64(reinterpret_cast<__m128i*>(o),
                       _mm256_castsi256_si128(_mm256_permutevar8x32_epi32(packed, order)));
    } else {
      const __m256i low = _mm256_packus_epi32(v[0], v[1]), high = _mm256_packus_epi32(v[2], v[kBpp == 4 ? 3 : 2]);
      const __m256i bytes = _mm256_permutevar8x32_epi32(_mm256_packus_epi16(low, high), order);
      if (kBpp == 4) {
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(o), bytes);
      } else {
        _mm_storeu_si128(reinterpret_cast<__m128i*>(o), _mm256_castsi256_si128(bytes));
        _mm_storel_epi64(reinterpret_cast<__m128i*>(o + 16), _mm256_extracti128_si256(bytes, 1));
      }
    }
    if (!_mm256_testz_si256(doubt, doubt)) RedoDoubtfulBytes<kBpp>(map, g, src, dy, x0, i, cur, out);
  }
  for (int32_t j = n8 * kBpp; j < n * kBpp; ++j) {
    const int32_t p = j / kBpp, c = j % kBpp;
    out[j] = c < 3 ? MixedByte(src[g.Offset[p] + c], cur[j], g.Exact[p]) : cur[j];
  }
  if (!mask) return;
  // The 256-bit row blends with the 256-bit byte forms.
  static const ByteLanes::Forms bytes = ByteLanes::FormsAt(Simd::kAvx2);
  if (kBpp == 1) {
    ByteLanes::BlendBytes(bytes, px, mixed, mask, size_t(n));
    return;
  }
  if (kBpp == 3)
    ByteLanes::SpreadThree(bytes, mask, n, weights);
  else
    ByteLanes::SpreadFour(bytes, mask, n, 0x00010101u, weights);
  ByteLanes::BlendBytes(bytes, px, mixed, weights, size_t(n) * kBpp);
}

// A run's geometry, and its sources asked for: they lie on other rows, a different one
// every few pixels, and are read while the next run's geometry is made.
TL_LANES256 inline void MakeRunLanes(const IllusionMap& map, const IllusionSteps::RowSteps& row, const uint8_t* src,
                                     int32_t y, double dy, int32_t x0, int32_t n, LaneRun& g) {
  map.GeometryLanes(row, y, dy, x0, n, g);
  for (int32_t i = 0; i < n; ++i) _mm_prefetch(reinterpret_cast<const char*>(src + g.Offset[i]), _MM_HINT_T0);
}

}  // namespace

// The pixels x0 .. x1 of row y in runs, each run's geometry made one run ahead of its mix.
template <int kBpp>
TL_LANES256 void RowWide(const IllusionMap& map, const uint8_t* src, size_t srcSize, int32_t y, double dy, int32_t x0,
                         int32_t x1, const uint8_t* cur, uint8_t* px, const uint8_t* mask) {
  const IllusionSteps::RowSteps row = IllusionSteps::MakeRowSteps(dy, map.Phi);
  LaneRun runs[2];
  MakeRunLanes(map, row, src, y, dy, x0, std::min(kRun, x1 - x0 + 1), runs[0]);
  for (int32_t x = x0, j = 0; x <= x1; x += kRun, ++j) {
    if (x1 - x >= kRun)
      MakeRunLanes(map, row, src, y, dy, x + kRun, std::min(kRun, x1 - x - kRun + 1), runs[(j + 1) & 1]);
    const int64_t at = int64_t(x - x0) * kBpp;
    MixRunLanes<kBpp>(map, runs[j & 1], src, srcSize, dy, x, std::min(kRun, x1 - x + 1), cur + at, px + at,
                      mask ? mask + (x - x0) : nullptr);
  }
}

template void RowWide<1>(const IllusionMap&, const uint8_t*, size_t, int32_t, double, int32_t, int32_t, const uint8_t*,
                         uint8_t*, const uint8_t*);
template void RowWide<3>(const IllusionMap&, const uint8_t*, size_t, int32_t, double, int32_t, int32_t, const uint8_t*,
                         uint8_t*, const uint8_t*);
template void RowWide<4>(const IllusionMap&, const uint8_t*, size_t, int32_t, double, int32_t, int32_t, const uint8_t*,
                         uint8_t*, const uint8_t*);

}  // namespace IllusionSteps
#endif
