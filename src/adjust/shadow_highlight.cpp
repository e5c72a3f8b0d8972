// Shadows and highlights: each pixel is judged dark or bright on a local brightness that
// mixes its own average with the average of the square around it, then lifted or
// lowered. Channel values enter the formulas offset by one so that no divisor is zero.
#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <vector>

#include "adjust/haze_box_sums.h"
#include "base/simd.h"
#include "base/pixel_math.h"
#include "image/cimage.h"
#include "image/ops/operation_frame.h"
#include "image/pixel_format.h"

#if defined(__x86_64__)
#include <immintrin.h>
#endif

namespace {

// Both coefficients share one shape; out-of-range values are limited as the tool always
// has: below 0 gives 0, above 6 gives 2.
double Coefficient(double distance, double tone) {
  const double k = 50 / (distance + 10) - (1 + ((100 - tone) + (100 - tone)) * 0.01) * 0.3;
  if (k < 0) return 0;
  if (k > 6) return 2;
  return k;
}

// The local brightness l = o + (b - o) x 0.75 of offset values o and b (1..256) is a
// quarter step, 4l = o + 3b; both coefficients are kept for every such step.
constexpr int32_t kQuarterSteps = 4 * 256 + 1;
constexpr int32_t kSmallWeights = 4;

struct Params {
  double ShadowAmount, ShadowSat, HighLightAmount, HighLightSat;
  double ShadowTone, HighLightTone;  // T and H of the coefficients
  int64_t WeightRed, WeightGreen, WeightBlue;
  double ShadowSatShare = 0, HighLightSatShare = 0;  // the saturations over 100
  std::vector<double> ShadowK{}, HighLightK{};        // by 4l
  // The lift factors kS w A / 100 + 1 of shadows and highlights by 4l, for the
  // colour weights w that neutral corrections give (kSmallWeights of them).
  std::vector<double> ShadowLift{}, HighLightLift{};

  void Prepare() {
    ShadowSatShare = ShadowSat / 100;
    HighLightSatShare = HighLightSat / 100;
    ShadowK.resize(kQuarterSteps);
    HighLightK.resize(kQuarterSteps);
    ShadowLift.resize(size_t(kQuarterSteps) * kSmallWeights);
    HighLightLift.resize(size_t(kQuarterSteps) * kSmallWeights);
    for (int32_t q = 0; q < kQuarterSteps; ++q) {
      const double l = q * 0.25;
      ShadowK[size_t(q)] = Coefficient(l, ShadowTone);
      HighLightK[size_t(q)] = Coefficient(255 - l, HighLightTone);
      for (int32_t w = 0; w < kSmallWeights; ++w) {
        ShadowLift[size_t(w * kQuarterSteps + q)] = ShadowK[size_t(q)] * double(w) * ShadowAmount / 100 + 1;
        HighLightLift[size_t(w * kQuarterSteps + q)] = HighLightK[size_t(q)] * double(w) * HighLightAmount / 100 + 1;
      }
    }
  }
  double ShadowLiftAt(int32_t q, double kS, double w) const {
    return w >= 0 && w < kSmallWeights ? ShadowLift[size_t(int32_t(w) * kQuarterSteps + q)]
                                       : kS * w * ShadowAmount / 100 + 1;
  }
  double HighLightLiftAt(int32_t q, double kH, double w) const {
    return w >= 0 && w < kSmallWeights ? HighLightLift[size_t(int32_t(w) * kQuarterSteps + q)]
                                       : kH * w * HighLightAmount / 100 + 1;
  }
};

// n / d truncated toward zero for d > 0, as the integer division gives it: the quotient
// in double can be one off for large n, and is then corrected.
inline int64_t TruncatedQuotient(int64_t n, int64_t d, double inverse) {
  int64_t q = int64_t(double(n) * inverse);
  const int64_t r = n - q * d;
  if (n >= 0) {
    if (r < 0) --q;
    else if (r >= d) ++q;
  } else {
    if (r > 0) ++q;
    else if (r <= -d) --q;
  }
  return q;
}

// 1 / (b x 300) for the average offset mean b (1..256), the divisor of the colour weight.
const std::array<double, 257>& WeightInverses() {
  static const std::array<double, 257> t = [] {
    std::array<double, 257> a{};
    for (int32_t b = 1; b <= 256; ++b) a[size_t(b)] = 1.0 / (double(b) * 300);
    return a;
  }();
  return t;
}

// The offset value p back as a byte: limited in real numbers first (a quotient near
// zero can be any size, or not a number), then rounded and taken back by one.
uint8_t OffsetResult(double p) {
  if (!(p >= 0)) return 0;
  if (p >= 256) return 255;
  return ClampToByte(int32_t(RoundHalfEvenSmall(p)) - 1);
}

// The highlight step of one channel value s around the pixel's average avg. Without a
// highlight lift or share (hl 0, and a zero product below) it gives s itself.
double HighlightStep(const Params& p, double s, int32_t avg, double hl, double kHW) {
  if (hl == 0 && (p.HighLightSatShare == 0 || kHW == 0)) return s;
  const double q = avg - (avg - s) * p.HighLightSatShare * kHW;
  const double g = 1 - ((avg + hl) - q) / q;
  return s * g;
}

// What a colour pixel's three channels share: its offset values and their average, and
// the factors its local mean gives.
struct PixelFactors {
  int32_t O[3];
  int32_t OAvg;
  double KS, W, M, Hl, KHW;
};

// pix and mean: blue, green, red.
inline PixelFactors FactorsOf(const Params& p, const uint8_t* pix, const uint8_t* mean) {
  PixelFactors f;
  f.O[0] = pix[0] + 1, f.O[1] = pix[1] + 1, f.O[2] = pix[2] + 1;
  const int32_t b[3] = {mean[0] + 1, mean[1] + 1, mean[2] + 1};
  f.OAvg = (f.O[0] + f.O[1] + f.O[2]) / 3;
  const int32_t bAvg = (b[0] + b[1] + b[2]) / 3;
  // A whole number: the colour correction acts in steps of one hundred.
  f.W = double(TruncatedQuotient(p.WeightRed * b[2] + p.WeightGreen * b[1] + p.WeightBlue * b[0],
                                 int64_t(bAvg) * 300, WeightInverses()[size_t(bAvg)]));
  const int32_t q = f.OAvg + 3 * bAvg;
  f.KS = p.ShadowK[size_t(q)];
  const double kH = p.HighLightK[size_t(q)];
  const int32_t d = 255 - f.OAvg;
  f.Hl = (p.HighLightLiftAt(q, kH, f.W) * d) - d;
  f.M = p.ShadowLiftAt(q, f.KS, f.W);
  f.KHW = kH * f.W;
  return f;
}

inline double ShadowStep(const Params& p, const PixelFactors& f, int32_t o) {
  return p.ShadowAmount > 0 ? o + (f.M - 1) * (f.OAvg + p.ShadowSatShare * (o - f.OAvg))
                            : o + f.KS * f.W * p.ShadowSatShare * (o - f.OAvg);
}

// pix and mean: blue, green, red. out receives the three new bytes.
void ColourPixel(const Params& p, const uint8_t* pix, const uint8_t* mean, uint8_t* out) {
  const PixelFactors f = FactorsOf(p, pix, mean);
  for (int c = 0; c < 3; ++c) out[c] = OffsetResult(HighlightStep(p, ShadowStep(p, f, f.O[c]), f.OAvg, f.Hl, f.KHW));
}

// Four colour pixels at a time in double lanes where the processor has them, with the
// scalar steps' operations in the same order; the number of pixels done.
int32_t ColourRowInLanes(const Params& p, const uint8_t* row, const uint8_t* mean, uint8_t* out, int32_t n,
                         int32_t bpp);

uint8_t GreyPixel(const Params& p, uint8_t pix, uint8_t mean) {
  const int32_t o = pix + 1, b = mean + 1;
  const double w = double(p.WeightBlue * b / (int64_t(b) * 100));
  const double kS = p.ShadowK[size_t(o + 3 * b)];
  const double kH = p.HighLightK[size_t(o + 3 * b)];
  const double s = p.ShadowAmount > 0 ? o * (kS * w * p.ShadowAmount / 100 + 1) : double(o);
  const int32_t d = 255 - o;
  const double hl = ((kH * w * p.HighLightAmount / 100 + 1) * d) - d;
  return OffsetResult(HighlightStep(p, s, o, hl, kH * w));
}

// The local means of the box x0..x1, y0..y1, `channels` bytes a pixel, row after row.
void LocalMeans(const CImage& img, int32_t bpp, int32_t x0, int32_t x1, int32_t y0, int32_t y1, int32_t radius,
                uint8_t* means) {
  const int32_t boxW = x1 - x0 + 1, channels = bpp == 1 ? 1 : 3;
  const uint8_t* bits = img.Pointer();
  const int64_t stride = img.Stride();
  const auto at = [&](int32_t x, int32_t y) { return bits + y * stride + int64_t(x) * bpp; };
  const auto dst = [&](int32_t x, int32_t y) {
    return means + (size_t(y - y0) * size_t(boxW) + size_t(x - x0)) * size_t(channels);
  };
  const int64_t rowBytes = int64_t(boxW) * bpp;
  if (bpp == 4) {
    // Colours weighted by alpha, so transparent pixels do not darken their neighbours.
    ForEachBoxSum<4>(
        img.Width(), img.Height(), x0, x1, y0, y1, radius, rowBytes,
        [&](int32_t x, int32_t y, BoxSum<4>& v) {
          const uint8_t* p = at(x, y);
          v = {int64_t(p[0]) * p[3], int64_t(p[1]) * p[3], int64_t(p[2]) * p[3], p[3]};
        },
        [&](int32_t x, int32_t y, const BoxSum<4>& s) {
          uint8_t* out = dst(x, y);
          const uint8_t* own = at(x, y);
          for (int c = 0; c < 3; ++c) out[c] = s[3] != 0 ? uint8_t(s[size_t(c)] / s[3]) : own[c];
        });
    return;
  }
  const BoxMean mean(BoxArea(radius));
  if (bpp == 3) {
    ForEachBoxSum<3>(
        img.Width(), img.Height(), x0, x1, y0, y1, radius, rowBytes,
        [&](int32_t x, int32_t y, BoxSum<3>& v) {
          const uint8_t* p = at(x, y);
          v = {p[0], p[1], p[2]};
        },
        [&](int32_t x, int32_t y, const BoxSum<3>& s) {
          uint8_t* out = dst(x, y);
          for (int c = 0; c < 3; ++c) out[c] = mean(s[size_t(c)]);
        });
    return;
  }
  ForEachBoxSum<1>(
      img.Width(), img.Height(), x0, x1, y0, y1, radius, rowBytes,
      [&](int32_t x, int32_t y, BoxSum<1>& v) { v[0] = *at(x, y); },
      [&](int32_t x, int32_t y, const BoxSum<1>& s) { *dst(x, y) = mean(s[0]); });
}

}  // namespace

bool CImage::ShadowHighlight(const int32_t& shadowAmount, const int32_t& shadowToneRange, const int32_t& shadowSat,
                             const int32_t& highLightAmount, const int32_t& highLightToneRange,
                             const int32_t& highLightSat, const int32_t& radius, const int32_t& colorAdjustRed,
                             const int32_t& colorAdjustGreen, const int32_t& colorAdjustBlue) {
  return RunOperation(*this, "阴影/高光", ChangeKind::Pixels, [&](OperationScope&) {
    const int32_t format = PixelFormat();
    const int32_t bpp = format == PixelFormat24bppRGB ? 3 : format == PixelFormat32bppARGB ? 4
                        : format == PixelFormat8bppGray ? 1 : 0;
    if (bpp == 0 || !Pointer()) return true;
    const std::vector<SelectedRow> rows = SelectedRows(*this);
    if (rows.empty()) return true;
    int32_t x0 = rows[0].X0, x1 = rows[0].X1, y0 = rows[0].Y, y1 = rows[0].Y;
    for (const SelectedRow& r : rows) {
      x0 = std::min(x0, r.X0), x1 = std::max(x1, r.X1);
      y0 = std::min(y0, r.Y), y1 = std::max(y1, r.Y);
    }
    // Every mean is read from the image before any pixel changes.
    const int32_t channels = bpp == 1 ? 1 : 3, boxW = x1 - x0 + 1;
    // Every byte is written, so the memory is not cleared first.
    const std::unique_ptr<uint8_t[]> means(new uint8_t[size_t(boxW) * size_t(y1 - y0 + 1) * size_t(channels)]);
    LocalMeans(*this, bpp, x0, x1, y0, y1, radius, means.get());
    Params p{double(shadowAmount),  double(shadowSat),         double(highLightAmount), double(highLightSat),
             shadowToneRange * 1.1, double(highLightToneRange), colorAdjustRed,          colorAdjustGreen,
             colorAdjustBlue};
    p.Prepare();
    uint8_t* const bits = Pointer();
    const int64_t stride = Stride();
    ForEachSelectedRow(*this, RowOrder::Bands, [&](int32_t y, int32_t rx0, int32_t rx1, const uint8_t* mask) {
      const int32_t n = rx1 - rx0 + 1;
      uint8_t* row = bits + y * stride + int64_t(rx0) * bpp;
      const uint8_t* mean = means.get() + (size_t(y - y0) * size_t(boxW) + size_t(rx0 - x0)) * size_t(channels);
      thread_local std::vector<uint8_t> result;
      if (result.size() < size_t(n) * size_t(bpp)) result.resize(size_t(n) * size_t(bpp));
      const int32_t done = bpp == 1 ? 0 : ColourRowInLanes(p, row, mean, result.data(), n, bpp);
      for (int32_t i = done; i < n; ++i) {
        const uint8_t* pix = row + int64_t(i) * bpp;
        uint8_t* out = result.data() + size_t(i) * size_t(bpp);
        if (bpp == 1) out[0] = GreyPixel(p, pix[0], mean[i]);
        else ColourPixel(p, pix, mean + size_t(i) * 3, out);
      }
      BlendRowByMask(row, result.data(), mask, n, bpp, channels);
    });
    return true;
  });
}

namespace {

#if defined(__x86_64__)

TL_LANES256 void ColourLanes(const Params& p, const uint8_t* row, const uint8_t* mean, uint8_t* out, int32_t n,
                             int32_t bpp) {
  alignas(32) int32_t o[3][4], avg[4];
  alignas(32) double kS[4], w[4], m[4], hl[4], kHW[4];
  const __m256d zero = _mm256_setzero_pd(), one = _mm256_set1_pd(1), top = _mm256_set1_pd(256);
  const __m256d shadowShare = _mm256_set1_pd(p.ShadowSatShare), highShare = _mm256_set1_pd(p.HighLightSatShare);
  const __m256d kRound = _mm256_set1_pd(6755399441055744.0);
  const bool lift = p.ShadowAmount > 0;
  for (int32_t i = 0; i + 4 <= n; i += 4) {
    for (int32_t k = 0; k < 4; ++k) {
      const PixelFactors f = FactorsOf(p, row + size_t(i + k) * size_t(bpp), mean + size_t(i + k) * 3);
      o[0][k] = f.O[0], o[1][k] = f.O[1], o[2][k] = f.O[2], avg[k] = f.OAvg;
      kS[k] = f.KS, w[k] = f.W, m[k] = f.M, hl[k] = f.Hl, kHW[k] = f.KHW;
    }
    const __m128i avgI = _mm_load_si128(reinterpret_cast<const __m128i*>(avg));
    const __m256d a = _mm256_cvtepi32_pd(avgI);
    const __m256d vkS = _mm256_load_pd(kS), vw = _mm256_load_pd(w), vm = _mm256_load_pd(m);
    const __m256d vhl = _mm256_load_pd(hl), vkHW = _mm256_load_pd(kHW);
    // The highlight step changes nothing without a lift and a share.
    const __m256d keep = _mm256_and_pd(
        _mm256_cmp_pd(vhl, zero, _CMP_EQ_OQ),
        _mm256_or_pd(_mm256_cmp_pd(highShare, zero, _CMP_EQ_OQ), _mm256_cmp_pd(vkHW, zero, _CMP_EQ_OQ)));
    const __m256d shadowFactor = _mm256_mul_pd(_mm256_mul_pd(vkS, vw), shadowShare);
    const __m256d sum = _mm256_add_pd(a, vhl);
    alignas(32) int32_t result[3][4];
    for (int c = 0; c < 3; ++c) {
      const __m128i oI = _mm_load_si128(reinterpret_cast<const __m128i*>(o[c]));
      const __m256d oc = _mm256_cvtepi32_pd(oI);
      const __m256d diff = _mm256_cvtepi32_pd(_mm_sub_epi32(oI, avgI));
      const __m256d s = lift ? _mm256_add_pd(oc, _mm256_mul_pd(_mm256_sub_pd(vm, one),
                                                               _mm256_add_pd(a, _mm256_mul_pd(shadowShare, diff))))
                             : _mm256_add_pd(oc, _mm256_mul_pd(shadowFactor, diff));
      const __m256d q = _mm256_sub_pd(a, _mm256_mul_pd(_mm256_mul_pd(_mm256_sub_pd(a, s), highShare), vkHW));
      const __m256d g = _mm256_sub_pd(one, _mm256_div_pd(_mm256_sub_pd(sum, q), q));
      const __m256d v = _mm256_blendv_pd(_mm256_mul_pd(s, g), s, keep);
      // Rounded to even and taken back by one inside 0..256; 256 or more gives 255, and
      // below 0 (or not a number) 0.
      const __m256d inside = _mm256_and_pd(_mm256_cmp_pd(v, zero, _CMP_GE_OQ), _mm256_cmp_pd(v, top, _CMP_LT_OQ));
      const __m256d rounded = _mm256_sub_pd(_mm256_add_pd(v, kRound), kRound);
      const __m128i t = _mm_sub_epi32(_mm256_cvttpd_epi32(_mm256_and_pd(inside, rounded)), _mm_set1_epi32(1));
      __m128i byte = _mm_min_epi32(_mm_max_epi32(t, _mm_setzero_si128()), _mm_set1_epi32(255));
      const __m128i above = _mm256_cvttpd_epi32(_mm256_and_pd(_mm256_cmp_pd(v, top, _CMP_GE_OQ), one));
      byte = _mm_or_si128(byte, _mm_and_si128(_mm_cmpeq_epi32(above, _mm_set1_epi32(1)), _mm_set1_epi32(255)));
      _mm_store_si128(reinterpret_cast<__m128i*>(result[c]), byte);
    }
    uint8_t* q = out + size_t(i) * size_t(bpp);
    for (int32_t k = 0; k < 4; ++k, q += bpp) q[0] = uint8_t(result[0][k]), q[1] = uint8_t(result[1][k]), q[2] = uint8_t(result[2][k]);
  }
}

#endif

int32_t ColourRowInLanes(const Params& p, const uint8_t* row, const uint8_t* mean, uint8_t* out, int32_t n,
                         int32_t bpp) {
#if defined(__x86_64__)
  if (!Simd::At(Simd::kAvx2)) return 0;
  ColourLanes(p, row, mean, out, n, bpp);
  return n / 4 * 4;
#else
  (void)p, (void)row, (void)mean, (void)out, (void)n, (void)bpp;
  return 0;
#endif
}

}  // namespace
