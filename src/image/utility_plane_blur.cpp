#include "image/utility_plane_blur.h"

#include <algorithm>
#include <bit>
#include <type_traits>
#include <vector>

#include "base/cpu_features.h"
#include "image/ops/row_bands.h"
#include "image/ops/thread_pool.h"

#if defined(__x86_64__)
#include <immintrin.h>
#endif

// Each pass keeps, per line, a running total (the weighted window sum) and a running
// slope (the total's next change); one step costs three pixel reads whatever the
// radius. The totals are exact integers, so the result is the triangular filter
// itself. The accumulator is 32-bit while the largest total fits, wider beyond; with
// it the columns advance eight at a time, and the middle of a row eight steps at a
// time, in wide lanes where the processor has them.
namespace Utility {

namespace {

// Exact division by a fixed divisor for numerators below 2^31: a multiply and a shift
// (the divisor is the same for every pixel, and a hardware division per pixel costs
// more than the rest of the step).
class ExactDivider {
 public:
  explicit ExactDivider(uint32_t divisor) {
    const int bits = std::bit_width(divisor - 1);  // 2^bits >= divisor
    shift_ = 31 + bits;
    // Below 2^32 for every divisor, so the product is a widening 32 x 32-bit multiply.
    multiplier_ = uint32_t(((uint64_t(1) << shift_) + divisor - 1) / divisor);
  }
  uint32_t operator()(int32_t n) const { return uint32_t((uint64_t(uint32_t(n)) * multiplier_) >> shift_); }
  uint32_t Multiplier() const { return multiplier_; }
  int Shift() const { return shift_; }

 private:
  uint32_t multiplier_ = 0;
  int shift_ = 0;
};

template <class Acc>
class PlainDivider {
 public:
  explicit PlainDivider(Acc divisor) : divisor_(divisor) {}
  uint32_t operator()(Acc n) const { return uint32_t(n / divisor_); }

 private:
  Acc divisor_;
};

int64_t ClampIndex(int64_t i, int64_t n) { return i < 0 ? 0 : (i >= n ? n - 1 : i); }

// Window sums at position 0 of a line of n samples, sample(k) read through at(k) for
// k in 0 .. n-1 (the edge repeats are counted in closed form, so the work is
// proportional to min(R, n), not R).
template <class Acc, class At>
void StartSums(At at, int64_t n, int64_t r, Acc& total, Acc& slope) {
  const Acc first = Acc(at(0)), last = Acc(at(n - 1));
  total = first * (Acc(r) * Acc(r + 1) / 2);
  for (int64_t k = 0; k <= std::min(r, n - 1); ++k) total += Acc(r + 1 - k) * Acc(at(k));
  if (r >= n) total += last * (Acc(r + 1 - n) * Acc(r + 2 - n) / 2);
  slope = -Acc(r + 1) * first;
  for (int64_t k = 1; k <= std::min(r + 1, n - 1); ++k) slope += Acc(at(k));
  if (r + 1 > n - 1) slope += Acc(r + 1 - (n - 1)) * last;
}

#if defined(__x86_64__)
#define TL_PLANE_LANES __attribute__((target("avx2")))

// Inclusive running sums of eight 32-bit lanes.
TL_PLANE_LANES inline __m256i RunningSums(__m256i x) {
  x = _mm256_add_epi32(x, _mm256_slli_si256(x, 4));
  x = _mm256_add_epi32(x, _mm256_slli_si256(x, 8));
  // The low half's total carried into the high half.
  const __m256i low = _mm256_shuffle_epi32(x, _MM_SHUFFLE(3, 3, 3, 3));
  return _mm256_add_epi32(x, _mm256_permute2x128_si256(low, low, 0x08));
}

// Eight bytes as 32-bit lanes.
TL_PLANE_LANES inline __m256i Widened(const uint8_t* p) {
  return _mm256_cvtepu8_epi32(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(p)));
}

// The eight quotients of the totals (each in 0 .. 2^31) by the exact multiply and
// shift, even lanes and odd ones, stored as eight bytes.
TL_PLANE_LANES inline void StoreQuotients(uint8_t* dst, __m256i totals, __m256i multiplier, __m128i shift) {
  const __m256i even = _mm256_srl_epi64(_mm256_mul_epu32(totals, multiplier), shift);
  const __m256i odd = _mm256_srl_epi64(_mm256_mul_epu32(_mm256_srli_epi64(totals, 32), multiplier), shift);
  const __m256i q = _mm256_or_si256(even, _mm256_slli_epi64(odd, 32));
  const __m256i packed = _mm256_packus_epi16(_mm256_packus_epi32(q, q), q);
  const __m256i gather = _mm256_setr_epi32(0, 4, 0, 4, 0, 4, 0, 4);
  _mm_storel_epi64(reinterpret_cast<__m128i*>(dst), _mm256_castsi256_si128(_mm256_permutevar8x32_epi32(packed, gather)));
}

// One row step of the columns x = 0, 8, ... eight at a time while eight remain; returns
// where the plain steps go on.
TL_PLANE_LANES int32_t ColumnLanes(const uint8_t* ahead, const uint8_t* behind, const uint8_t* here, uint8_t* out,
                                   int32_t* total, int32_t* slope, int32_t width, const ExactDivider& div) {
  const __m256i multiplier = _mm256_set1_epi64x(int64_t(div.Multiplier()));
  const __m128i shift = _mm_cvtsi32_si128(div.Shift());
  int32_t x = 0;
  for (; x + 8 <= width; x += 8) {
    __m256i* t = reinterpret_cast<__m256i*>(total + x);
    __m256i* s = reinterpret_cast<__m256i*>(slope + x);
    const __m256i sum = _mm256_add_epi32(_mm256_loadu_si256(t), _mm256_loadu_si256(s));
    _mm256_storeu_si256(t, sum);
    StoreQuotients(out + x, sum, multiplier, shift);
    const __m256i h = Widened(here + x);
    _mm256_storeu_si256(s, _mm256_add_epi32(_mm256_loadu_si256(s),
                                            _mm256_sub_epi32(_mm256_add_epi32(Widened(ahead + x), Widened(behind + x)),
                                                             _mm256_add_epi32(h, h))));
  }
  return x;
}

// Row steps x = from, from + 8, ... eight at a time while all eight lie in the middle
// (to inclusive), from the running total and slope before `from`; returns where the
// plain steps go on. With d(x) the slope's change at x, step x gives total(x) =
// total(from - 1) + (x - from + 1) slope(from - 1) + the sums of the running sums of
// d before x: the same integers as the steps one by one (the lanes wrap as the 32-bit
// sums would, and every total lies in 0 .. 2^31).
TL_PLANE_LANES int64_t MiddleLanes(const uint8_t* src, uint8_t* dst, int64_t from, int64_t to, int64_t r,
                                   int32_t& total, int32_t& slope, const ExactDivider& div) {
  const __m256i steps = _mm256_setr_epi32(1, 2, 3, 4, 5, 6, 7, 8);
  const __m256i previous = _mm256_setr_epi32(7, 0, 1, 2, 3, 4, 5, 6);
  const __m256i last = _mm256_set1_epi32(7);
  const __m256i multiplier = _mm256_set1_epi64x(int64_t(div.Multiplier()));
  const __m128i shift = _mm_cvtsi32_si128(div.Shift());
  __m256i t = _mm256_set1_epi32(total), s = _mm256_set1_epi32(slope);
  int64_t x = from;
  for (; x + 7 <= to; x += 8) {
    const __m256i here = Widened(src + x);
    const __m256i d = _mm256_sub_epi32(_mm256_add_epi32(Widened(src + x + r + 1), Widened(src + x - r - 1)),
                                       _mm256_add_epi32(here, here));
    const __m256i p = RunningSums(d);  // slope(x + i) - slope(from - 1)
    const __m256i before = _mm256_blend_epi32(_mm256_permutevar8x32_epi32(p, previous), _mm256_setzero_si256(), 1);
    const __m256i totals =
        _mm256_add_epi32(_mm256_add_epi32(t, _mm256_mullo_epi32(s, steps)), RunningSums(before));
    StoreQuotients(dst + x, totals, multiplier, shift);
    t = _mm256_permutevar8x32_epi32(totals, last);
    s = _mm256_add_epi32(s, _mm256_permutevar8x32_epi32(p, last));
  }
  total = _mm256_cvtsi256_si32(t);
  slope = _mm256_cvtsi256_si32(s);
  return x;
}
#endif

// Columns: all columns advance together row by row, so memory is read in order.
template <class Acc, class Div>
void VerticalPass(const uint8_t* src, uint8_t* dst, int32_t stride, int32_t width, int32_t height, int64_t r,
                  const Div& div) {
  std::vector<Acc> total(static_cast<size_t>(width)), slope(static_cast<size_t>(width));
  for (int32_t x = 0; x < width; ++x)
    StartSums<Acc>([&](int64_t k) { return src[k * stride + x]; }, height, r, total[size_t(x)], slope[size_t(x)]);
  for (int32_t x = 0; x < width; ++x) dst[x] = uint8_t(div(total[size_t(x)]));
  for (int32_t y = 1; y < height; ++y) {
    // Byte stores may alias anything; the pointers say they do not, so the lanes vectorise.
    const uint8_t* __restrict ahead = src + ClampIndex(y + r + 1, height) * stride;
    const uint8_t* __restrict behind = src + ClampIndex(y - r - 1, height) * stride;
    const uint8_t* __restrict here = src + int64_t(y) * stride;
    uint8_t* __restrict out = dst + int64_t(y) * stride;
    Acc* __restrict t = total.data();
    Acc* __restrict s = slope.data();
    const Div d = div;  // a local copy: its fields stay in registers
    int32_t x = 0;
#if defined(__x86_64__)
    if constexpr (std::is_same_v<Acc, int32_t> && std::is_same_v<Div, ExactDivider>)
      if (HasAvx2()) x = ColumnLanes(ahead, behind, here, out, t, s, width, d);
#endif
    for (; x < width; ++x) {
      t[x] += s[x];
      out[x] = uint8_t(d(t[x]));
      s[x] += Acc(ahead[x]) + Acc(behind[x]) - 2 * Acc(here[x]);
    }
  }
}

// One row, along x. Only the first and last R + 1 pixels need the edge repeats; the
// middle runs without index clamping.
template <class Acc, class Div>
void BlurRow(const uint8_t* src, uint8_t* dst, int32_t width, int64_t r, const Div& div) {
  Acc total, slope;
  StartSums<Acc>([&](int64_t k) { return src[k]; }, width, r, total, slope);
  dst[0] = uint8_t(div(total));
  auto clamped = [&](int64_t x) {
    total += slope;
    dst[x] = uint8_t(div(total));
    slope += Acc(src[ClampIndex(x + r + 1, width)]) + Acc(src[ClampIndex(x - r - 1, width)]) - 2 * Acc(src[x]);
  };
  // The middle: x - R - 1 >= 0 and x + R + 1 <= width - 1.
  const int64_t middleFrom = std::max<int64_t>(r + 1, 1), middleTo = int64_t(width) - r - 2;
  if (middleFrom > middleTo) {
    for (int64_t x = 1; x < width; ++x) clamped(x);
    return;
  }
  for (int64_t x = 1; x < middleFrom; ++x) clamped(x);
  int64_t x = middleFrom;
#if defined(__x86_64__)
  if constexpr (std::is_same_v<Acc, int32_t> && std::is_same_v<Div, ExactDivider>)
    if (HasAvx2()) x = MiddleLanes(src, dst, x, middleTo, r, total, slope, div);
#endif
  for (; x <= middleTo; ++x) {
    total += slope;
    dst[x] = uint8_t(div(total));
    slope += Acc(src[x + r + 1]) + Acc(src[x - r - 1]) - 2 * Acc(src[x]);
  }
  for (int64_t x = middleTo + 1; x < width; ++x) clamped(x);
}

// Columns are independent, so the vertical pass runs in strips of columns and the
// horizontal one in bands of rows, on the pool; the bytes do not depend on the split.
constexpr int32_t kStripColumns = 256;

template <class Acc, class Div>
void Blur(uint8_t* plane, int32_t stride, int32_t width, int32_t height, int64_t r, const Div& div,
          uint8_t* temporary) {
  const int32_t strips = (width + kStripColumns - 1) / kStripColumns;
  ThreadPool::Run(strips, [&](int32_t i) {
    const int32_t x0 = i * kStripColumns, n = std::min(kStripColumns, width - x0);
    VerticalPass<Acc>(plane + x0, temporary + x0, stride, n, height, r, div);
  });
  ForEachRowBand(height, width, [&](int32_t first, int32_t end) {
    for (int32_t y = first; y < end; ++y)
      BlurRow<Acc>(temporary + int64_t(y) * stride, plane + int64_t(y) * stride, width, r, div);
  });
}

}  // namespace

void BlurGrayPlane(std::span<uint8_t> plane, int32_t stride, int32_t width, int32_t height, int32_t radius,
                   std::span<uint8_t> scratch) {
  if (width <= 0 || height <= 0 || stride < width || radius < 0) return;
  const int64_t planeBytes = int64_t(stride) * (height - 1) + width;
  if (int64_t(plane.size()) < planeBytes) return;
  if (radius == 0) return;  // the weight sum is 1: every pixel stays
  std::vector<uint8_t> own;
  if (int64_t(scratch.size()) < planeBytes) {
    own.resize(size_t(planeBytes));
    scratch = own;
  }
  const int64_t r = radius;
  const int64_t weightSum = (r + 1) * (r + 1);
  // The largest total is 255 times the weight sum.
  if (weightSum <= INT32_MAX / 255) {
    Blur<int32_t>(plane.data(), stride, width, height, r, ExactDivider(uint32_t(weightSum)), scratch.data());
  } else if (weightSum <= INT64_MAX / 255) {
    Blur<int64_t>(plane.data(), stride, width, height, r, PlainDivider<int64_t>(weightSum), scratch.data());
  } else {
    Blur<__int128>(plane.data(), stride, width, height, r, PlainDivider<__int128>(weightSum), scratch.data());
  }
}

void BlurGrayPlane(std::span<uint8_t> plane, int32_t stride, int32_t width, int32_t height, int32_t radius) {
  BlurGrayPlane(plane, stride, width, height, radius, {});
}

}  // namespace Utility
