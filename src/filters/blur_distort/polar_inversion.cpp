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

// The source pixels of the samples of up to kChunk pixels, sample i of pixel j at i * n + j.
struct InversionCells {
  alignas(32) int32_t Sx[kMaxQuality * kMaxQuality * kChunk], Sy[kMaxQuality * kMaxQuality * kChunk];
};

// The source position of sample i at dx, dy from the centre, before rounding.
inline void InversionSource(const Inversion& inv, double dx, double dy, double& sx, double& sy) {
  const double f = (inv.R2 / (dx * dx + dy * dy + 0.0001) - 1) * inv.F + 1;
  sx = dx * f + inv.Cx;
  sy = dy * f + inv.Cy;
}

#if defined(__x86_64__)
// The wrap of InversionIndex on rounded positions r: a positive one modulo the size, a
// negative one plus (1 - r / size, truncated) sizes less one. Whole numbers below 2^40 keep every
// step exact; the quotient, from the reciprocal, is at most one off and mended.
TL_SAMPLE_LANES inline __m256d WrapLanes(__m256d r, __m256d size, __m256d reciprocal) {
  const __m256d one = _mm256_set1_pd(1), zero = _mm256_setzero_pd();
  const __m256d q = _mm256_mul_pd(r, reciprocal);
  const __m256d qp = _mm256_round_pd(q, _MM_FROUND_TO_NEG_INF | _MM_FROUND_NO_EXC);
  __m256d mp = _mm256_sub_pd(r, _mm256_mul_pd(qp, size));
  mp = _mm256_add_pd(mp, _mm256_and_pd(size, _mm256_cmp_pd(mp, zero, _CMP_LT_OQ)));
  mp = _mm256_sub_pd(mp, _mm256_and_pd(size, _mm256_cmp_pd(mp, size, _CMP_GE_OQ)));
  __m256d qn = _mm256_round_pd(q, _MM_FROUND_TO_ZERO | _MM_FROUND_NO_EXC);
  const __m256d rem = _mm256_sub_pd(r, _mm256_mul_pd(qn, size));
  qn = _mm256_add_pd(qn, _mm256_and_pd(one, _mm256_cmp_pd(rem, zero, _CMP_GT_OQ)));
  qn = _mm256_sub_pd(qn, _mm256_and_pd(one, _mm256_cmp_pd(rem, _mm256_sub_pd(zero, size), _CMP_LE_OQ)));
  const __m256d mn = _mm256_sub_pd(_mm256_add_pd(r, _mm256_mul_pd(_mm256_sub_pd(one, qn), size)), one);
  return _mm256_blendv_pd(mn, mp, _mm256_cmp_pd(r, zero, _CMP_GE_OQ));
}

// The indices of InversionIndex for four positions; `slow` marks lanes left to it (a
// wrap of a position too far out for the exact steps of WrapLanes).
TL_SAMPLE_LANES inline __m128i LaneIndices(__m256d s, int32_t size, bool wrap, int& slow) {
  const __m256d limit = _mm256_set1_pd(1e15);
  // Held in floating point first, NaN as 0, like InversionIndex.
  s = _mm256_and_pd(s, _mm256_cmp_pd(s, s, _CMP_ORD_Q));
  s = _mm256_max_pd(_mm256_min_pd(s, limit), _mm256_sub_pd(_mm256_setzero_pd(), limit));
  __m256d r = _mm256_round_pd(s, _MM_FROUND_TO_NEAREST_INT | _MM_FROUND_NO_EXC);
  const __m256d zero = _mm256_setzero_pd(), top = _mm256_set1_pd(size - 1);
  slow = 0;
  if (wrap) {
    // Without a branch on the lanes inside, which WrapLanes keeps as they are: inside and
    // outside alternate too often for a guess to pay.
    const __m256d absMask = _mm256_castsi256_pd(_mm256_set1_epi64x(0x7FFFFFFFFFFFFFFF));
    const __m256d near = _mm256_cmp_pd(_mm256_and_pd(r, absMask), _mm256_set1_pd(1099511627776.0), _CMP_LT_OQ);
    slow = ~_mm256_movemask_pd(near) & 15;
    r = _mm256_and_pd(WrapLanes(r, _mm256_set1_pd(size), _mm256_set1_pd(1.0 / size)), near);
  } else {
    r = _mm256_max_pd(_mm256_min_pd(r, top), zero);
  }
  return _mm256_cvtpd_epi32(r);
}

TL_SAMPLE_LANES void PutFour(InversionCells& cells, int32_t at, const Inversion& inv, int32_t w, int32_t h,
                             int32_t x, double ox, double dy) {
  const __m256d xs = _mm256_add_pd(_mm256_set1_pd(x), _mm256_set_pd(3, 2, 1, 0));
  const __m256d dx = _mm256_add_pd(_mm256_sub_pd(xs, _mm256_set1_pd(inv.Cx)), _mm256_set1_pd(ox));
  const __m256d vdy = _mm256_set1_pd(dy);
  const __m256d q = _mm256_add_pd(_mm256_add_pd(_mm256_mul_pd(dx, dx), _mm256_mul_pd(vdy, vdy)), _mm256_set1_pd(0.0001));
  const __m256d f = _mm256_add_pd(
      _mm256_mul_pd(_mm256_sub_pd(_mm256_div_pd(_mm256_set1_pd(inv.R2), q), _mm256_set1_pd(1)), _mm256_set1_pd(inv.F)),
      _mm256_set1_pd(1));
  const __m256d sx = _mm256_add_pd(_mm256_mul_pd(dx, f), _mm256_set1_pd(inv.Cx));
  const __m256d sy = _mm256_add_pd(_mm256_mul_pd(vdy, f), _mm256_set1_pd(inv.Cy));
  int slowX = 0, slowY = 0;
  _mm_storeu_si128(reinterpret_cast<__m128i*>(cells.Sx + at), LaneIndices(sx, w, inv.Wrap, slowX));
  _mm_storeu_si128(reinterpret_cast<__m128i*>(cells.Sy + at), LaneIndices(sy, h, inv.Wrap, slowY));
  if ((slowX | slowY) == 0) return;
  alignas(32) double px[4], py[4];
  _mm256_store_pd(px, sx);
  _mm256_store_pd(py, sy);
  for (int32_t l = 0; l < 4; ++l) {
    if (slowX & (1 << l)) cells.Sx[at + l] = Distortion::InversionIndex(px[l], w, true);
    if (slowY & (1 << l)) cells.Sy[at + l] = Distortion::InversionIndex(py[l], h, true);
  }
}
#endif

void PutChunk(InversionCells& cells, const Inversion& inv, int32_t w, int32_t h, int32_t y, int32_t x0, int32_t n) {
  for (int32_t i = 0; i < inv.N; ++i) {
    const double dy = (y - inv.Cy) - inv.Oy[i];
    int32_t j = 0;
#if defined(__x86_64__)
    if (Distortion::HasSampleLanes())
      for (; j + 4 <= n; j += 4) PutFour(cells, i * n + j, inv, w, h, x0 + j, inv.Ox[i], dy);
#endif
    for (; j < n; ++j) {
      double sx, sy;
      InversionSource(inv, (x0 + j - inv.Cx) + inv.Ox[i], dy, sx, sy);
      cells.Sx[i * n + j] = Distortion::InversionIndex(sx, w, inv.Wrap);
      cells.Sy[i * n + j] = Distortion::InversionIndex(sy, h, inv.Wrap);
    }
  }
}

// kN samples a pixel, known to the compiler so that the average is a multiplication.
template <int kBpp, int32_t kN>
void InversionRows(CImage& img, const SourceCopy& src, const Inversion& inv) {
  const int32_t w = img.Width(), h = img.Height();
  const uint8_t* base = src.At(0, 0);
  const int64_t stride = src.Stride;
  ResultRows::Blend(img, kBpp, kBpp, ResultRows::Walk::Rectangles, [&](int32_t y, int32_t x0, int32_t x1, uint8_t* out) {
    thread_local InversionCells cells;
    for (int32_t first = x0; first <= x1; first += kChunk) {
      const int32_t n = std::min(kChunk, x1 - first + 1);
      PutChunk(cells, inv, w, h, y, first, n);
      for (int32_t j = 0; j < n; ++j, out += kBpp) {
        if (j + kAhead < n)
          for (int32_t i = 0; i < kN; ++i) {
            const int32_t at = i * n + j + kAhead;
            __builtin_prefetch(base + cells.Sy[at] * stride + int64_t(cells.Sx[at]) * kBpp);
          }
        int32_t sum[kBpp] = {};
        for (int32_t i = 0; i < kN; ++i) {
          const uint8_t* p = base + cells.Sy[i * n + j] * stride + int64_t(cells.Sx[i * n + j]) * kBpp;
          for (int c = 0; c < kBpp; ++c) sum[c] += p[c];
        }
        for (int c = 0; c < kBpp; ++c) out[c] = uint8_t(sum[c] / kN);
      }
    }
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
