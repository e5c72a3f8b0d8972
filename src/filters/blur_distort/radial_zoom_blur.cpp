// Radial (spin) and zoom blur around a centre, in 16.16 fixed point. The spin turns two
// offsets from the pixel one step each way per sample, by first- and second-order terms
// of the step angle, the second coordinate from the already-turned first (which keeps
// the arc closed). The zoom moves the offset a fixed fraction toward the centre per
// sample. Offsets are 64-bit, so centres far off the image cannot overflow them, and
// every sample is clamped into the image.
//
// Eight pixels of a row go side by side in 32-bit lanes wherever the offsets provably
// stay within 32 bits (the image's extent, the centre and the step constants bound
// them); other pixels and parameters take the 64-bit loop. Both give the same bytes.
#include <cmath>
#include <cstdint>
#include <cstring>

#include "base/pixel_math.h"
#include "filters/blur_distort/blur_lanes.h"
#include "filters/blur_distort/result_rows.h"
#include "filters/blur_distort/window_sums.h"
#include "filters/filter_frame.h"
#include "filters/scratch_bytes.h"
#include "image/cimage.h"
#include "image/ops/row_bands.h"

namespace {

constexpr int64_t kOne = 65536;
constexpr double kLaneLimit = 2147483647.0;  // the largest value a 32-bit lane holds
constexpr int64_t kMaxLaneSteps = 4096;      // sums of as many samples stay far inside a lane

// The pixel copy the samples read, with spare bytes after the last pixel so a lane may
// read a whole 32-bit word at any pixel.
struct Picture {
  ScratchBytes Bytes;
  int64_t Stride = 0;
  int32_t W = 0, H = 0, Bpp = 0;

  const uint8_t* At(int32_t x, int32_t y) const { return Bytes.data() + int64_t(y) * Stride + int64_t(x) * Bpp; }
  // The pixel nearest a 16.16 position, clamped into the image: `rounded` adds half a
  // pixel first; the division truncates toward zero.
  const uint8_t* Sample(int64_t fx, int64_t fy, bool rounded) const {
    const int64_t half = rounded ? kOne / 2 : 0;
    const int64_t x = Clamp<int64_t>((fx + half) / kOne, 0, W - 1), y = Clamp<int64_t>((fy + half) / kOne, 0, H - 1);
    return At(int32_t(x), int32_t(y));
  }
};

void CopyPixels(const CImage& img, int32_t bpp, Picture& p) {
  p.Stride = img.Stride(), p.W = img.Width(), p.H = img.Height(), p.Bpp = bpp;
  p.Bytes.Resize(size_t(p.Stride * p.H) + 4);
  std::memset(p.Bytes.data() + p.Stride * p.H, 0, 4);
  ForEachRowBand(p.H, p.Stride, [&](int32_t y0, int32_t y1) {
    std::memcpy(p.Bytes.data() + y0 * p.Stride, img.Pointer() + y0 * p.Stride, size_t((y1 - y0) * p.Stride));
  });
}

// The largest distance of an image pixel from the centre, in 16.16 units.
double FarthestOffset(const Picture& p, int64_t cx, int64_t cy) {
  const double ax = double(std::max(std::abs(cx), std::abs(p.W - 1 - cx)));
  const double ay = double(std::max(std::abs(cy), std::abs(p.H - 1 - cy)));
  return std::sqrt(ax * ax + ay * ay) * double(kOne);
}

struct SpinSteps {
  int64_t D, F, Steps, Cx, Cy;
};

// The spin's offsets in 32-bit lanes: with a step of at most a quarter radian the turned
// offsets keep within a few percent of their start (twice it bounds them, with the
// truncations of every step on top), and every product and position then stays inside
// a lane.
bool SpinFitsLanes(const Picture& p, const SpinSteps& s) {
  if (!Simd::At(Simd::kAvx2) || std::abs(s.D) > 16384 || s.Steps > kMaxLaneSteps) return false;
  const double bound = 2.0 * (FarthestOffset(p, s.Cx, s.Cy) + double(s.Steps) * double(std::abs(s.D) + s.F + 2));
  const double centre = double(std::max(std::abs(s.Cx), std::abs(s.Cy))) * double(kOne) + kOne;
  return bound / 256.0 * double(std::abs(s.D)) < kLaneLimit && bound * (1.0 + double(s.F) / 16384.0) < kLaneLimit &&
         centre + bound < kLaneLimit;
}

// Sums of one pixel's spin samples (its own value first).
template <int kChannels>
void SpinPixel(const Picture& p, const SpinSteps& s, int32_t x, int32_t y, int64_t* sum) {
  const uint8_t* own = p.At(x, y);
  for (int c = 0; c < kChannels; ++c) sum[c] = own[c];
  const int64_t u = (x - s.Cx) * kOne, v = (y - s.Cy) * kOne;
  int64_t ua = u, va = v, ub = u, vb = v;
  for (int64_t k = 1; k <= s.Steps; ++k) {
    ua = ua - (ua / 16384) * s.F - ((va / 256) * s.D) / 256;
    va = va + ((ua / 256) * s.D) / 256 - (va / 16384) * s.F;
    const uint8_t* a = p.Sample(s.Cx * kOne + ua, s.Cy * kOne + va, true);
    ub = ub + ((vb / 256) * s.D) / 256 - (ub / 16384) * s.F;
    vb = vb - (vb / 16384) * s.F - ((ub / 256) * s.D) / 256;
    const uint8_t* b = p.Sample(s.Cx * kOne + ub, s.Cy * kOne + vb, true);
    for (int c = 0; c < kChannels; ++c) sum[c] += a[c] + b[c];
  }
}

struct ZoomSteps {
  int64_t Amount, Steps, Cx, Cy;
};

// The zoom's offsets only shrink (the amount is at most 32768), so the farthest pixel
// bounds them.
bool ZoomFitsLanes(const Picture& p, const ZoomSteps& s) {
  if (!Simd::At(Simd::kAvx2) || s.Steps > kMaxLaneSteps) return false;
  const double bound = FarthestOffset(p, s.Cx, s.Cy) + 1.0;
  const double centre = double(std::max(std::abs(s.Cx), std::abs(s.Cy))) * double(kOne) + kOne;
  return (bound / 16.0 + 1.0) * double(s.Amount) < kLaneLimit && centre + bound < kLaneLimit;
}

// Sums of one pixel's zoom samples; with kAlpha the colours weighted by alpha and the
// alphas in the last.
template <int kBpp, bool kAlpha>
void ZoomPixel(const Picture& p, const ZoomSteps& s, int32_t x, int32_t y, int64_t* sum) {
  for (int c = 0; c < kBpp; ++c) sum[c] = 0;
  auto add = [&](const uint8_t* px, int64_t times) {
    const int64_t a = kAlpha ? px[kBpp - 1] : 1;
    for (int c = 0; c < (kAlpha ? kBpp - 1 : kBpp); ++c) sum[c] += times * a * px[c];
    if (kAlpha) sum[kBpp - 1] += times * a;
  };
  int64_t u = (x - s.Cx) * kOne, v = (y - s.Cy) * kOne;
  for (int64_t k = 1; k <= s.Steps; ++k) {
    const int64_t nu = u + ((-(u / 16)) * s.Amount) / 1024, nv = v + ((-(v / 16)) * s.Amount) / 1024;
    const uint8_t* px = p.Sample(s.Cx * kOne + nu, s.Cy * kOne + nv, false);
    if (nu == u && nv == v) {  // the offset stands still: the rest are this sample
      add(px, s.Steps - k + 1);
      break;
    }
    add(px, 1);
    u = nu, v = nv;
  }
}

#if defined(__x86_64__)
using namespace BlurLanes;

// The words of the eight pixels nearest 16.16 positions (already shifted to whole
// pixels), clamped into the image.
TL_LANES256 inline __m256i GatherPixels(const Picture& p, __m256i x, __m256i y) {
  x = _mm256_min_epi32(_mm256_max_epi32(x, _mm256_setzero_si256()), _mm256_set1_epi32(p.W - 1));
  y = _mm256_min_epi32(_mm256_max_epi32(y, _mm256_setzero_si256()), _mm256_set1_epi32(p.H - 1));
  const __m256i at = _mm256_add_epi32(_mm256_mullo_epi32(y, _mm256_set1_epi32(int32_t(p.Stride))),
                                      _mm256_mullo_epi32(x, _mm256_set1_epi32(p.Bpp)));
  return _mm256_i32gather_epi32(reinterpret_cast<const int*>(p.Bytes.data()), at, 1);
}

// Byte c of each lane's word.
template <int kByte>
TL_LANES256 inline __m256i ByteOf(__m256i w) {
  return _mm256_and_si256(_mm256_srli_epi32(w, 8 * kByte), _mm256_set1_epi32(255));
}

template <int kChannels>
TL_LANES256 inline void AddChannels(__m256i* sum, __m256i w) {
  sum[0] = _mm256_add_epi32(sum[0], ByteOf<0>(w));
  if constexpr (kChannels > 1) {
    sum[1] = _mm256_add_epi32(sum[1], ByteOf<1>(w));
    sum[2] = _mm256_add_epi32(sum[2], ByteOf<2>(w));
  }
}

TL_LANES256 inline __m256i Lanes8(int32_t first) {
  return _mm256_add_epi32(_mm256_set1_epi32(first), _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7));
}

// The sample at offsets (u, v) from a centre given as 16.16 positions (rounding added).
TL_LANES256 inline __m256i SampleAt(const Picture& p, __m256i cx, __m256i cy, __m256i u, __m256i v) {
  return GatherPixels(p, _mm256_srai_epi32(_mm256_add_epi32(cx, u), 16), _mm256_srai_epi32(_mm256_add_epi32(cy, v), 16));
}

// The spin's turns: a - (a / 16384) f - ((b / 256) d) / 256, and a + ((b / 256) d) / 256 - (a / 16384) f.
TL_LANES256 inline __m256i TurnBack(__m256i a, __m256i b, __m256i d, __m256i f) {
  return _mm256_sub_epi32(_mm256_sub_epi32(a, _mm256_mullo_epi32(DivPow2<14>(a), f)),
                          DivPow2<8>(_mm256_mullo_epi32(DivPow2<8>(b), d)));
}
TL_LANES256 inline __m256i TurnOn(__m256i a, __m256i b, __m256i d, __m256i f) {
  return _mm256_sub_epi32(_mm256_add_epi32(a, DivPow2<8>(_mm256_mullo_epi32(DivPow2<8>(b), d))),
                          _mm256_mullo_epi32(DivPow2<14>(a), f));
}

// The zoom's step: o + ((-(o / 16)) * amount) / 1024.
TL_LANES256 inline __m256i ZoomStep(__m256i o, __m256i amount) {
  const __m256i toward = _mm256_sub_epi32(_mm256_setzero_si256(), DivPow2<4>(o));
  return _mm256_add_epi32(o, DivPow2<10>(_mm256_mullo_epi32(toward, amount)));
}

// The spin sums of pixels x .. x + 7 of row y: sums[c * 8 + lane].
template <int kChannels>
TL_LANES256 void SpinEight(const Picture& p, const SpinSteps& s, int32_t x, int32_t y, int32_t* sums) {
  const __m256i px = Lanes8(x), py = _mm256_set1_epi32(y);
  __m256i sum[3];
  const __m256i own = GatherPixels(p, px, py);
  for (int c = 0; c < 3; ++c) sum[c] = _mm256_setzero_si256();
  AddChannels<kChannels>(sum, own);
  const __m256i d = _mm256_set1_epi32(int32_t(s.D)), f = _mm256_set1_epi32(int32_t(s.F));
  const __m256i cx = _mm256_set1_epi32(int32_t(s.Cx * kOne + kOne / 2)), cy = _mm256_set1_epi32(int32_t(s.Cy * kOne + kOne / 2));
  __m256i ua = _mm256_slli_epi32(_mm256_sub_epi32(px, _mm256_set1_epi32(int32_t(s.Cx))), 16);
  __m256i va = _mm256_set1_epi32(int32_t((y - s.Cy) * kOne));
  __m256i ub = ua, vb = va;
  for (int64_t k = 1; k <= s.Steps; ++k) {
    ua = TurnBack(ua, va, d, f);
    va = TurnOn(va, ua, d, f);
    AddChannels<kChannels>(sum, SampleAt(p, cx, cy, ua, va));
    ub = TurnOn(ub, vb, d, f);
    vb = TurnBack(vb, ub, d, f);
    AddChannels<kChannels>(sum, SampleAt(p, cx, cy, ub, vb));
  }
  for (int c = 0; c < kChannels; ++c) _mm256_storeu_si256(reinterpret_cast<__m256i*>(sums + 8 * c), sum[c]);
}

// The zoom sums of pixels x .. x + 7 of row y: sums[c * 8 + lane], with kAlpha the
// alpha-weighted colours and the alphas.
template <int kBpp, bool kAlpha>
TL_LANES256 void ZoomEight(const Picture& p, const ZoomSteps& s, int32_t x, int32_t y, int32_t* sums) {
  constexpr int kColours = kBpp == 1 ? 1 : 3;
  __m256i sum[4];
  for (int c = 0; c < 4; ++c) sum[c] = _mm256_setzero_si256();
  const __m256i amount = _mm256_set1_epi32(int32_t(s.Amount));
  const __m256i cx = _mm256_set1_epi32(int32_t(s.Cx * kOne)), cy = _mm256_set1_epi32(int32_t(s.Cy * kOne));
  __m256i u = _mm256_slli_epi32(_mm256_sub_epi32(Lanes8(x), _mm256_set1_epi32(int32_t(s.Cx))), 16);
  __m256i v = _mm256_set1_epi32(int32_t((y - s.Cy) * kOne));
  for (int64_t k = 1; k <= s.Steps; ++k) {
    u = ZoomStep(u, amount), v = ZoomStep(v, amount);
    const __m256i w = SampleAt(p, cx, cy, u, v);
    if constexpr (!kAlpha) {
      AddChannels<kColours>(sum, w);
    } else {
      const __m256i a = _mm256_srli_epi32(w, 24);
      sum[0] = _mm256_add_epi32(sum[0], _mm256_mullo_epi32(a, ByteOf<0>(w)));
      sum[1] = _mm256_add_epi32(sum[1], _mm256_mullo_epi32(a, ByteOf<1>(w)));
      sum[2] = _mm256_add_epi32(sum[2], _mm256_mullo_epi32(a, ByteOf<2>(w)));
      sum[3] = _mm256_add_epi32(sum[3], a);
    }
  }
  for (int c = 0; c < (kAlpha ? 4 : kColours); ++c) _mm256_storeu_si256(reinterpret_cast<__m256i*>(sums + 8 * c), sum[c]);
}
#endif

// Spin by d (first order) and f (second order); each step reads two samples.
template <int kBpp, int kChannels>
void Spin(CImage& img, const Picture& p, const SpinSteps& s) {
  const WindowSums::FloorDivider byN(2 * s.Steps + 1);
  const bool lanes = SpinFitsLanes(p, s);
  ResultRows::Blend(img, kBpp, kChannels, ResultRows::Walk::Rectangles, [&](int32_t y, int32_t x0, int32_t x1, uint8_t* out) {
    int32_t x = x0;
#if defined(__x86_64__)
    for (; lanes && x + 7 <= x1; x += 8) {
      int32_t sums[3 * 8];
      SpinEight<kChannels>(p, s, x, y, sums);
      uint8_t* q = out + int64_t(x - x0) * kBpp;
      for (int32_t i = 0; i < 8; ++i, q += kBpp)
        for (int c = 0; c < kChannels; ++c) q[c] = uint8_t(byN(sums[c * 8 + i]));
    }
#endif
    for (; x <= x1; ++x) {
      int64_t sum[kChannels];
      SpinPixel<kChannels>(p, s, x, y, sum);
      uint8_t* q = out + int64_t(x - x0) * kBpp;
      for (int c = 0; c < kChannels; ++c) q[c] = uint8_t(byN(sum[c]));
    }
  });
}

// One pixel's zoom result from its sums; all clear (kAlpha) leaves it as it was.
template <int kBpp, bool kAlpha, class Sum>
inline void ZoomResult(const Sum* sum, int64_t step, const WindowSums::FloorDivider& bySteps, uint8_t* q) {
  if constexpr (!kAlpha) {
    for (int c = 0; c < kBpp; ++c) q[c] = uint8_t(bySteps(sum[c * step]));
  } else {
    const int64_t sa = sum[(kBpp - 1) * step];
    if (sa == 0) return;
    for (int c = 0; c < kBpp - 1; ++c) q[c] = uint8_t(int64_t(sum[c * step]) / sa);
    q[kBpp - 1] = uint8_t(bySteps(sa));
  }
}

// Zoom by `amount`: each step keeps about 1 - amount / 16384 of the offset.
template <int kBpp, bool kAlpha>
void Zoom(CImage& img, const Picture& p, const ZoomSteps& s) {
  const WindowSums::FloorDivider bySteps(s.Steps);
  const bool lanes = ZoomFitsLanes(p, s);
  ResultRows::Blend(img, kBpp, kBpp, ResultRows::Walk::Rectangles, [&](int32_t y, int32_t x0, int32_t x1, uint8_t* out) {
    int32_t x = x0;
#if defined(__x86_64__)
    for (; lanes && x + 7 <= x1; x += 8) {
      int32_t sums[4 * 8];
      ZoomEight<kBpp, kAlpha>(p, s, x, y, sums);
      uint8_t* q = out + int64_t(x - x0) * kBpp;
      for (int32_t i = 0; i < 8; ++i, q += kBpp) ZoomResult<kBpp, kAlpha>(sums + i, 8, bySteps, q);
    }
#endif
    for (; x <= x1; ++x) {
      int64_t sum[kBpp];
      ZoomPixel<kBpp, kAlpha>(p, s, x, y, sum);
      ZoomResult<kBpp, kAlpha>(sum, 1, bySteps, out + int64_t(x - x0) * kBpp);
    }
  });
}

}  // namespace

bool CImage::RadialBlur(int32_t angle, int32_t sampleRadius, int32_t centerX, int32_t centerY) {
  return RunFilter(*this, "径向模糊", [&] {
    const int32_t bpp = FilterBytesPerPixel(*this);
    const int64_t steps = std::max(sampleRadius, 1);  // fewer than one sample a side is never asked
    // Beyond a full turn the steps would no longer turn but spiral outward, past any range.
    const int64_t d = RoundHalfEven64(double(Clamp(angle, -360, 360)) / 360.0 / double(steps) * 3.1415926 * 65536.0);
    const int64_t f = (d * d) / (int64_t(1) << 19);
    if (bpp == 0 || d == 0) return true;  // no turn: every sample is the pixel itself
    Picture p;
    CopyPixels(*this, bpp, p);
    const SpinSteps s{d, f, steps, centerX, centerY};
    if (bpp == 3) Spin<3, 3>(*this, p, s);
    else if (bpp == 4) Spin<4, 3>(*this, p, s);
    else Spin<1, 1>(*this, p, s);
    return true;
  });
}

bool CImage::ZoomBlur(int32_t amount, int32_t sampleRadius, int32_t centerX, int32_t centerY) {
  return RunFilter(*this, "缩放模糊", [&] {
    const int32_t bpp = FilterBytesPerPixel(*this);
    const int64_t steps = std::max(sampleRadius, 1);
    // Beyond 32768 a step would overshoot the centre by more than the offset, and below 0
    // move away from it: the offsets would grow without bound.
    const int64_t a = Clamp(amount, 0, 32768);
    if (bpp == 0) return true;
    Picture p;
    CopyPixels(*this, bpp, p);
    const ZoomSteps s{a, steps, centerX, centerY};
    if (bpp == 3) Zoom<3, false>(*this, p, s);
    else if (bpp == 4) Zoom<4, true>(*this, p, s);
    else Zoom<1, false>(*this, p, s);
    return true;
  });
}
