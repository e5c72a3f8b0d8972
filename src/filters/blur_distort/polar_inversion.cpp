// Polar inversion: a pixel at distance d from the centre is drawn from the point of its
// ray at d (1 + f (R^2 / d^2 - 1)), R half the image's smaller side, so that at full
// strength the inside of the circle turns outside and the outside in. Each pixel
// averages quality x quality nearest-pixel samples of a plain copy.
#include <algorithm>
#include <cmath>
#include <vector>

#include "filters/blur_distort/polar_inversion.h"
#include "filters/blur_distort/result_rows.h"
#include "filters/blur_distort/sample_cells.h"

namespace {

// The highest quality the dialog offers: quality squared samples a pixel.
constexpr int32_t kMaxQuality = 5;

struct Inversion {
  double Cx, Cy, R2, F;
  int32_t N;
  bool Wrap;
  double Ox[kMaxQuality * kMaxQuality], Oy[kMaxQuality * kMaxQuality];
};

// Pixels of a row whose samples are prepared together.
constexpr int32_t kChunk = 64;
// How many pixels ahead the source pixels are asked for.
constexpr int32_t kAhead = 4;

// The source position of sample i at dx, dy from the centre, before rounding.
inline void InversionSource(const Inversion& inv, double dx, double dy, double& sx, double& sy) {
  const double f = (inv.R2 / (dx * dx + dy * dy + 0.0001) - 1) * inv.F + 1;
  sx = dx * f + inv.Cx;
  sy = dy * f + inv.Cy;
}

// One pixel at a time: the source pixels of the samples of up to kChunk pixels, sample i
// of pixel j at i * n + j, then their sums.
struct InversionCells {
  int32_t Sx[kMaxQuality * kMaxQuality * kChunk], Sy[kMaxQuality * kMaxQuality * kChunk];
};

void PutChunk(InversionCells& cells, const Inversion& inv, int32_t w, int32_t h, int32_t y, int32_t x0, int32_t n) {
  for (int32_t i = 0; i < inv.N; ++i) {
    const double dy = (y - inv.Cy) - inv.Oy[i];
    for (int32_t j = 0; j < n; ++j) {
      double sx, sy;
      InversionSource(inv, (x0 + j - inv.Cx) + inv.Ox[i], dy, sx, sy);
      cells.Sx[i * n + j] = Distortion::InversionIndex(sx, w, inv.Wrap);
      cells.Sy[i * n + j] = Distortion::InversionIndex(sy, h, inv.Wrap);
    }
  }
}

// The average of a pixel's kN samples, pixel(i) the source pixel of sample i; kN is known
// to the compiler, so that the division is a multiplication.
template <int kBpp, int32_t kN, class Pixel>
inline void AverageInto(uint8_t* out, Pixel&& pixel) {
  int32_t sum[kBpp] = {};
  for (int32_t i = 0; i < kN; ++i) {
    const uint8_t* p = pixel(i);
    for (int c = 0; c < kBpp; ++c) sum[c] += p[c];
  }
  for (int c = 0; c < kBpp; ++c) out[c] = uint8_t(sum[c] / kN);
}

template <int kBpp, int32_t kN>
void InversionPixels(const SourceCopy& src, const Inversion& inv, int32_t w, int32_t h, int32_t y, int32_t x0,
                     int32_t x1, uint8_t* out) {
  thread_local InversionCells cells;
  const uint8_t* base = src.At(0, 0);
  const int64_t stride = src.Stride;
  for (int32_t first = x0; first <= x1; first += kChunk) {
    const int32_t n = std::min(kChunk, x1 - first + 1);
    PutChunk(cells, inv, w, h, y, first, n);
    for (int32_t j = 0; j < n; ++j, out += kBpp) {
      if (j + kAhead < n)
        for (int32_t i = 0; i < kN; ++i) {
          const int32_t at = i * n + j + kAhead;
          __builtin_prefetch(base + cells.Sy[at] * stride + int64_t(cells.Sx[at]) * kBpp);
        }
      AverageInto<kBpp, kN>(out, [&](int32_t i) {
        return base + cells.Sy[i * n + j] * stride + int64_t(cells.Sx[i * n + j]) * kBpp;
      });
    }
  }
}

#if defined(__x86_64__)
// Whole positions below this wrap in single precision; the rest are left to InversionIndex.
constexpr double kNearWrap = 4194304.0;  // 2^22

// The source columns and rows of InversionIndex for four positions each, columns in the
// low half, rows in the high half; `slow` is set where a lane is left to InversionIndex.
//
// The wrap in one step: with mod the true modulo, a position r >= 0 becomes mod(r) and a
// negative one r + (1 - r / size, truncated) size - 1 = size - 1 - mod(-r), which is
// mod(r - 1). Whole numbers below 2^22 and their products with sizes below 2^22 are
// exact in single precision, so both axes take one pass of eight lanes; the quotient,
// from the reciprocal, is at most one off, which one correction each way mends.
TL_LANES256 inline __m256i WrappedIndices(__m256d sx, __m256d sy, __m256 size, __m256 reciprocal, bool& slow) {
  constexpr int kNearest = _MM_FROUND_TO_NEAREST_INT | _MM_FROUND_NO_EXC;
  const __m256d rx = _mm256_round_pd(sx, kNearest), ry = _mm256_round_pd(sy, kNearest);
  const __m256d absMask = _mm256_castsi256_pd(_mm256_set1_epi64x(0x7FFFFFFFFFFFFFFF)), near = _mm256_set1_pd(kNearWrap);
  const __m256d nearBoth = _mm256_and_pd(_mm256_cmp_pd(_mm256_and_pd(rx, absMask), near, _CMP_LT_OQ),
                                         _mm256_cmp_pd(_mm256_and_pd(ry, absMask), near, _CMP_LT_OQ));
  slow = _mm256_movemask_pd(nearBoth) != 15;
  const __m256 zero = _mm256_setzero_ps();
  // Far lanes give anything here; they are replaced.
  __m256 r = _mm256_set_m128(_mm256_cvtpd_ps(ry), _mm256_cvtpd_ps(rx));
  r = _mm256_sub_ps(r, _mm256_and_ps(_mm256_set1_ps(1), _mm256_cmp_ps(r, zero, _CMP_LT_OQ)));
  const __m256 q = _mm256_round_ps(_mm256_mul_ps(r, reciprocal), _MM_FROUND_TO_NEG_INF | _MM_FROUND_NO_EXC);
  __m256 m = _mm256_sub_ps(r, _mm256_mul_ps(q, size));
  m = _mm256_add_ps(m, _mm256_and_ps(size, _mm256_cmp_ps(m, zero, _CMP_LT_OQ)));
  m = _mm256_sub_ps(m, _mm256_and_ps(size, _mm256_cmp_ps(m, size, _CMP_GE_OQ)));
  return _mm256_cvtps_epi32(m);
}

// The source indices of InversionIndex with the edge repeated, laid out the same way.
TL_LANES256 inline __m256i HeldIndices(__m256d sx, __m256d sy, int32_t w, int32_t h) {
  auto held = [](__m256d s, int32_t size) TL_LANES256 {
    __m256d r = _mm256_round_pd(s, _MM_FROUND_TO_NEAREST_INT | _MM_FROUND_NO_EXC);
    // NaN is taken as 0 like InversionIndex does; the clamp holds every other position.
    r = _mm256_and_pd(r, _mm256_cmp_pd(r, r, _CMP_ORD_Q));
    return _mm256_cvtpd_epi32(_mm256_max_pd(_mm256_min_pd(r, _mm256_set1_pd(size - 1)), _mm256_setzero_pd()));
  };
  return _mm256_set_m128i(held(sy, h), held(sx, w));
}

// The copy's byte offsets of the source pixels of the samples of up to kChunk pixels,
// sample i of pixel j at i * n + j (the copy is below 2^31 bytes).
struct InversionOffsets {
  alignas(32) int32_t At[kMaxQuality * kMaxQuality * kChunk];
};

// The constants of the lanes: the sizes and their reciprocals for the wrap, columns in
// the low half and rows in the high half, and the bytes a column and a row step.
struct LaneSizes {
  __m256 Size, Reciprocal;
  __m256i Step;
};

// The lanes of cells (columns low, rows high) whose positions are too far for
// WrappedIndices, taken from InversionIndex.
__attribute__((noinline)) TL_LANES256 __m256i FixFarLanes(__m256i cells, __m256d sx, __m256d sy, int32_t w,
                                                              int32_t h) {
  alignas(32) double px[4], py[4];
  alignas(32) int32_t c[8];
  _mm256_store_pd(px, sx);
  _mm256_store_pd(py, sy);
  _mm256_store_si256(reinterpret_cast<__m256i*>(c), cells);
  for (int32_t l = 0; l < 4; ++l) {
    if (!(std::fabs(std::nearbyint(px[l])) < kNearWrap)) c[l] = Distortion::InversionIndex(px[l], w, true);
    if (!(std::fabs(std::nearbyint(py[l])) < kNearWrap)) c[4 + l] = Distortion::InversionIndex(py[l], h, true);
  }
  return _mm256_load_si256(reinterpret_cast<const __m256i*>(c));
}

// The constants of sample i of a row.
struct SampleConstants {
  __m256d Cx, Cy, R2, F, Ox, Dy, Dy2;
};

// Offsets of one sample of four pixels at d = x - cx (exact: whole numbers and halves),
// also returned.
TL_LANES256 inline __attribute__((always_inline)) __m128i PutFour(int32_t* at, const SampleConstants& k,
                                                                      const LaneSizes& z, bool wrap, int32_t w,
                                                                      int32_t h, __m256d d) {
  const __m256d one = _mm256_set1_pd(1);
  const __m256d dx = _mm256_add_pd(d, k.Ox);
  const __m256d q = _mm256_add_pd(_mm256_add_pd(_mm256_mul_pd(dx, dx), k.Dy2), _mm256_set1_pd(0.0001));
  const __m256d f = _mm256_add_pd(_mm256_mul_pd(_mm256_sub_pd(_mm256_div_pd(k.R2, q), one), k.F), one);
  const __m256d sx = _mm256_add_pd(_mm256_mul_pd(dx, f), k.Cx);
  const __m256d sy = _mm256_add_pd(_mm256_mul_pd(k.Dy, f), k.Cy);
  __m256i cells;
  if (wrap) {
    bool slow;
    cells = WrappedIndices(sx, sy, z.Size, z.Reciprocal, slow);
    if (slow) cells = FixFarLanes(cells, sx, sy, w, h);
  } else {
    cells = HeldIndices(sx, sy, w, h);
  }
  const __m256i bytes = _mm256_mullo_epi32(cells, z.Step);
  const __m128i offsets = _mm_add_epi32(_mm256_castsi256_si128(bytes), _mm256_extracti128_si256(bytes, 1));
  _mm_storeu_si128(reinterpret_cast<__m128i*>(at), offsets);
  return offsets;
}

// Eight pixels j .. j + 7 of a chunk of n: each sample's source pixels are gathered as
// words (none of them past the copy's end), blue and red summed in the halves of one
// lane, green and alpha in another (kN x 255 < 2^16), then divided like AverageInto.
template <int kBpp, int32_t kN>
TL_LANES256 void SumEight(const uint8_t* base, const int32_t* at, int32_t n, uint8_t* out) {
  const __m256i low = _mm256_set1_epi32(kBpp == 1 ? 0xFF : 0x00FF00FF);
  __m256i first = _mm256_setzero_si256(), second = _mm256_setzero_si256();
  for (int32_t i = 0; i < kN; ++i) {
    const __m256i offsets = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(at + i * n));
    const __m256i words = _mm256_i32gather_epi32(reinterpret_cast<const int*>(base), offsets, 1);
    first = _mm256_add_epi32(first, _mm256_and_si256(words, low));
    if (kBpp > 1) second = _mm256_add_epi32(second, _mm256_and_si256(_mm256_srli_epi32(words, 8), low));
  }
  alignas(32) uint32_t a[8], b[8];
  _mm256_store_si256(reinterpret_cast<__m256i*>(a), first);
  _mm256_store_si256(reinterpret_cast<__m256i*>(b), second);
  for (int32_t p = 0; p < 8; ++p, out += kBpp) {
    if (kBpp == 1) {
      out[0] = uint8_t(a[p] / kN);
      continue;
    }
    out[0] = uint8_t((a[p] & 0xFFFF) / kN);
    out[1] = uint8_t((b[p] & 0xFFFF) / kN);
    out[2] = uint8_t((a[p] >> 16) / kN);
    if (kBpp == 4) out[3] = uint8_t((b[p] >> 16) / kN);
  }
}

template <int kBpp, int32_t kN>
TL_LANES256 void InversionLanes(const SourceCopy& src, const Inversion& inv, int32_t w, int32_t h, int32_t y,
                                int32_t x0, int32_t x1, uint8_t* out) {
  thread_local InversionOffsets cells;
  const uint8_t* base = src.At(0, 0);
  const int32_t stride = int32_t(src.Stride);
  // A word read at a pixel past this offset would run off the copy.
  const int32_t lastWord = int32_t(src.Stride * h - 4);
  const __m128 sizeX = _mm_set1_ps(float(w)), sizeY = _mm_set1_ps(float(h));
  const LaneSizes z{_mm256_set_m128(sizeY, sizeX), _mm256_set_m128(_mm_set1_ps(1.0f / h), _mm_set1_ps(1.0f / w)),
                    _mm256_set_m128i(_mm_set1_epi32(stride), _mm_set1_epi32(kBpp))};
  for (int32_t first = x0; first <= x1; first += kChunk) {
    const int32_t n = std::min(kChunk, x1 - first + 1);
    __m128i highest = _mm_setzero_si128();
    for (int32_t i = 0; i < kN; ++i) {
      const double dy = (y - inv.Cy) - inv.Oy[i];
      const SampleConstants k{_mm256_set1_pd(inv.Cx), _mm256_set1_pd(inv.Cy), _mm256_set1_pd(inv.R2),
                              _mm256_set1_pd(inv.F),  _mm256_set1_pd(inv.Ox[i]), _mm256_set1_pd(dy),
                              _mm256_set1_pd(dy * dy)};
      // x - cx of four pixels, stepped by four (exact, like the subtraction).
      __m256d d = _mm256_sub_pd(_mm256_add_pd(_mm256_set1_pd(first), _mm256_set_pd(3, 2, 1, 0)), k.Cx);
      const __m256d four = _mm256_set1_pd(4);
      int32_t j = 0;
      for (; j + 4 <= n; j += 4, d = _mm256_add_pd(d, four))
        highest = _mm_max_epi32(highest, PutFour(cells.At + i * n + j, k, z, inv.Wrap, w, h, d));
      for (; j < n; ++j) {
        double sx, sy;
        InversionSource(inv, (first + j - inv.Cx) + inv.Ox[i], dy, sx, sy);
        cells.At[i * n + j] =
            Distortion::InversionIndex(sy, h, inv.Wrap) * stride + Distortion::InversionIndex(sx, w, inv.Wrap) * kBpp;
        highest = _mm_max_epi32(highest, _mm_set1_epi32(cells.At[i * n + j]));
      }
    }
    highest = _mm_max_epi32(highest, _mm_shuffle_epi32(highest, 0x4E));
    highest = _mm_max_epi32(highest, _mm_shuffle_epi32(highest, 0xB1));
    int32_t j = 0;
    if (_mm_cvtsi128_si32(highest) <= lastWord)
      for (; j + 8 <= n; j += 8, out += 8 * kBpp) SumEight<kBpp, kN>(base, cells.At + j, n, out);
    for (; j < n; ++j, out += kBpp) AverageInto<kBpp, kN>(out, [&](int32_t i) { return base + cells.At[i * n + j]; });
  }
}
#endif

template <int kBpp, int32_t kN>
void InversionRows(CImage& img, const SourceCopy& src, const Inversion& inv) {
  const int32_t w = img.Width(), h = img.Height();
#if defined(__x86_64__)
  // Offsets in 32 bits, and sizes whose multiples below 2^22 stay exact in single precision.
  const bool lanes = Distortion::HasSampleLanes() && src.Stride * h < (int64_t(1) << 31) && w < (1 << 22) &&
                     h < (1 << 22);
#endif
  ResultRows::Blend(img, kBpp, kBpp, ResultRows::Walk::Rectangles, [&](int32_t y, int32_t x0, int32_t x1, uint8_t* out) {
#if defined(__x86_64__)
    if (lanes) return InversionLanes<kBpp, kN>(src, inv, w, h, y, x0, x1, out);
#endif
    InversionPixels<kBpp, kN>(src, inv, w, h, y, x0, x1, out);
  });
}

template <int kBpp>
void InversionRowsOf(int32_t quality, CImage& img, const SourceCopy& src, const Inversion& inv) {
  switch (quality) {
    case 1: return InversionRows<kBpp, 1>(img, src, inv);
    case 2: return InversionRows<kBpp, 4>(img, src, inv);
    case 3: return InversionRows<kBpp, 9>(img, src, inv);
    case 4: return InversionRows<kBpp, 16>(img, src, inv);
    default: return InversionRows<kBpp, 25>(img, src, inv);
  }
}

}  // namespace

namespace Distortion {

int32_t InversionIndex(double s, int32_t size, bool wrap) {
  const double held = s == s ? std::clamp(s, -1e15, 1e15) : 0.0;
  const int64_t i = RoundHalfEven64(held);
  if (!wrap) return int32_t(std::clamp<int64_t>(i, 0, size - 1));
  if (i >= 0) return int32_t(i < size ? i : i % size);
  return int32_t(i + (1 - i / size) * size - 1);
}

}  // namespace Distortion

bool CImage::PolarInversion(int32_t amount, int32_t quality, int32_t edge, int32_t offsetX, int32_t offsetY) {
  return RunPixelFilter(*this, "极面倒转", [] {}, [&](int32_t bpp, const platform::Rect&) {
    Inversion inv{};
    inv.Cx = Width() / 2.0 + offsetX;
    inv.Cy = Height() / 2.0 + offsetY;
    const double s = std::min(Width(), Height());
    inv.R2 = (s / 2) * (s / 2);
    inv.F = amount / 100.0;
    inv.Wrap = edge == 1;
    // A stored quality outside the dialog's range would sample nothing or without end.
    const int32_t q = Clamp(quality, 1, kMaxQuality);
    inv.N = q * q;
    for (int32_t i = 0; i < inv.N; ++i) {
      const double along = double(i) * q / inv.N;
      inv.Ox[i] = along - std::floor(along);
      inv.Oy[i] = double(i) / inv.N;
    }
    const SourceCopy src = SourceCopy::Plain(*this);
    if (bpp == 3) InversionRowsOf<3>(q, *this, src, inv);
    else if (bpp == 4) InversionRowsOf<4>(q, *this, src, inv);
    else InversionRowsOf<1>(q, *this, src, inv);
  });
}
