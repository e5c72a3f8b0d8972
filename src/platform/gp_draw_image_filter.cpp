/*
 * Resamples image rows in two separate passes driven by precomputed fixed-point weights.
 * MakeWeights turns one axis into a table with the same number of taps for every destination
 * pixel. FilterRow applies that table along a row, and FilterColumn blends several rows with one
 * set of weights. Both passes try the cheapest route first: a plain mean for exact halving, then
 * vector forms where the level or the build offers them, then scalar loops. The weights have to be
 * built before a pass runs, and the halving switch is the only state kept between calls.
 */
#include "platform/gp_draw_image_filter.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <type_traits>

#include "base/simd.h"
#include "platform/gp_draw_image_filter_lanes.h"
#include "platform/gp_wide_tap_lanes.h"
#include "platform/gp_pair_lanes.h"

#ifdef TL_HAVE_LANES
#include <immintrin.h>
#endif

namespace platform::gpfilter {

namespace {

// Half the kernel's width in source pixels before any widening; beyond it Weigh returns 0.
double Support(Kernel k) { return k == Kernel::Bilinear ? 1.0 : 2.0; }

// Triangle, and the cubic convolution kernel with a = -0.5.
double Weigh(Kernel k, double t) {
  // Both kernels are even, so only the distance counts. Halfway between pixels the cubic gives
  // 0.5625 at t = 0.5 and -0.0625 at t = 1.5, and the four taps sum to 1.
  t = std::fabs(t);
  if (k == Kernel::Bilinear) return t < 1.0 ? 1.0 - t : 0.0;
  constexpr double a = -0.5;
  if (t < 1.0) return ((a + 2.0) * t - (a + 3.0)) * t * t + 1.0;
  if (t < 2.0) return ((a * t - 5.0 * a) * t + 8.0 * a) * t - 4.0 * a;
  return 0.0;
}

// Adding half of kWeightOne before the shift rounds to nearest, with halves going up: samples 3
// and 4 at weight 8192 each sum to 57344, plus 8192 is 65536, and the shift gives 4.
inline int32_t Descale(int32_t acc) { return (acc + (kWeightOne >> 1)) >> kWeightBits; }

// Needed because the cubic's negative weights can push a sum below 0 or above Max at sharp edges,
// where a bare cast to the sample type would wrap.
template <int32_t Max>
inline int32_t ClampSample(int32_t v) {
  return v < 0 ? 0 : (v > Max ? Max : v);
}

// Relaxed order is enough: the flag guards no other data, and both routes give the same samples.
std::atomic<bool> halvingShortcut{true};

bool Halving() { return halvingShortcut.load(std::memory_order_relaxed); }

}  // namespace

void SetHalvingShortcut(bool on) { halvingShortcut.store(on, std::memory_order_relaxed); }

// Works in two rounds: floating-point windows of varying length first, then one fixed-point table
// with a common tap count. Tables are indexed by i - first, while Start holds absolute source
// positions. It needs last >= first and a nonzero DestLen.
void MakeWeights(const blit::Axis& axis, int64_t first, int64_t last, int32_t limit, Kernel kernel, bool widen,
                 bool halfOffset, AxisWeights& out, std::vector<uint8_t>& valid) {
  const int64_t n = last - first;
  valid.assign(size_t(n), 0);
  out.Start.assign(size_t(n), 0);
  // The block cut to the bitmap: SrcStart -3 with SrcLen 10 and limit 5 gives 0..5. An empty cut
  // returns below with no taps and every pixel marked invalid.
  out.Lo = std::max<int64_t>(axis.SrcStart, 0);
  out.Hi = std::min<int64_t>(axis.SrcStart + axis.SrcLen, limit);
  out.Taps = 0;
  out.Halves = false;
  out.Coef.clear();
  if (out.Lo >= out.Hi) return;
  // Source pixels per destination pixel; above 1 the axis shrinks, and only then may the kernel
  // widen.
  const double scale = double(axis.SrcLen) / double(axis.DestLen);
  const double widenBy = widen && scale > 1.0 ? scale : 1.0;
  const double radius = Support(kernel) * widenBy;
  // The most whole positions a span of 2 * radius can cover, which sets the stride of the scratch
  // weights. A widened bilinear halving has radius 2 and so room for 5.
  const int64_t most = std::min<int64_t>(out.Hi - out.Lo, int64_t(std::ceil(2.0 * radius)) + 1);

  // First each pixel's window with its weights, the zero weights at its ends dropped;
  // then all windows widened to the longest one, so the passes run a fixed tap count.
  std::vector<int64_t> from(size_t(n), 0), length(size_t(n), 0);
  std::vector<double> weights(size_t(n) * size_t(most), 0.0);
  for (int64_t i = first; i < last; ++i) {
    const size_t slot = size_t(i - first);
    const int64_t j = blit::Unmirror(axis, i);
    const double centre = double(axis.SrcStart) + (double(j) + 0.5) * scale;
    // Validity goes by the pixel's centre whichever sampling is chosen, and against the whole
    // bitmap rather than the block. The negated form also rejects a NaN.
    if (!(centre >= 0.0 && centre < double(limit))) continue;
    valid[slot] = 1;
    const double p = halfOffset ? centre - 0.5 : double(axis.SrcStart) + double(j) * scale;
    // The whole positions within radius of p, cut to the block. For a widened bilinear halving, p
    // = 0.5 gives -1..2 before the cut.
    int64_t a = std::max<int64_t>(out.Lo, int64_t(std::ceil(p - radius)));
    int64_t b = std::min<int64_t>(out.Hi - 1, int64_t(std::floor(p + radius)));
    double* w = weights.data() + slot * size_t(most);
    double sum = 0.0;
    if (a <= b && b - a + 1 <= most) {
      for (int64_t k = a; k <= b; ++k) {
        w[k - a] = Weigh(kernel, (double(k) - p) / widenBy);
        sum += w[k - a];
      }
      // Shifting keeps w[0] the weight of pixel a. With p on a whole number, bilinear yields 0, 1,
      // 0, which shrinks to a single tap and so can keep the common tap count low.
      while (a < b && w[0] == 0.0) {
        std::copy(w + 1, w + (b - a + 1), w);
        w[b - a] = 0.0;
        ++a;
      }
      while (b > a && w[b - a] == 0.0) --b;
    }
    if (!(sum > 0.0)) {
      // Nothing of the kernel lies on the block: the nearest pixel stands in.
      a = b = std::clamp<int64_t>(int64_t(std::floor(p + 0.5)), out.Lo, out.Hi - 1);
      std::fill(w, w + most, 0.0);
      w[0] = sum = 1.0;
    }
    // Widened or cut windows do not sum to 1 by themselves: 0.25, 0.75, 0.75, 0.25 sum to 2 and
    // become 0.125, 0.375, 0.375, 0.125.
    for (int64_t k = 0; k <= b - a; ++k) w[k] /= sum;
    from[slot] = a;
    length[slot] = b - a + 1;
    out.Taps = std::max<int32_t>(out.Taps, int32_t(b - a + 1));
  }
  if (out.Taps == 0) return;
  out.Coef.assign(size_t(n) * size_t(out.Taps), 0);
  for (size_t slot = 0; slot < size_t(n); ++slot) {
    if (!valid[slot]) continue;
    const int64_t a = from[slot];
    // A short window near the end is moved back so that Taps samples still end by Hi, and its
    // weights move up to match. With Hi = 10, Taps = 4 and a = 8, start is 6 and the two weights
    // land in places 2 and 3. Taps never exceeds Hi - Lo, so start stays at or above Lo.
    const int64_t start = std::min<int64_t>(a, out.Hi - out.Taps);
    out.Start[slot] = start;
    const double* w = weights.data() + slot * size_t(most);
    int16_t* coef = out.Coef.data() + slot * size_t(out.Taps) + size_t(a - start);
    int32_t total = 0, largest = 0;
    for (int64_t k = 0; k < length[slot]; ++k) {
      coef[k] = int16_t(std::lround(w[k] * kWeightOne));
      total += coef[k];
      // The largest weight absorbs the rounding error, where it matters least. Three weights of
      // 1/3 round to 5461 each, total 16383, and the first of them gets the missing 1.
      if (std::abs(coef[k]) > std::abs(coef[largest])) largest = int32_t(k);
    }
    // The weights sum to one exactly, so flat areas stay flat.
    coef[largest] = int16_t(coef[largest] + (kWeightOne - total));
  }
  // One invalid pixel, an uneven step or another weight rules the shortcut out for the whole axis.
  // Starts have to rise by two, so a descending run does not qualify.
  out.Halves = out.Taps == 2 && n > 0;
  for (size_t slot = 0; out.Halves && slot < size_t(n); ++slot)
    out.Halves = valid[slot] && out.Start[slot] == out.Start[0] + 2 * int64_t(slot) &&
                 out.Coef[2 * slot] == kWeightOne / 2 && out.Coef[2 * slot + 1] == kWeightOne / 2;
}

namespace {

// With both weights 2^13 a sum is ((a + b) * 2^13 + 2^13) >> 14, which is (a + b + 1) >> 1
// for any samples, and never leaves the sample range: the halving passes are this mean.
template <class T>
inline T Mean(T a, T b) {
  // The 32-bit sum has room for two 16-bit samples and the rounding 1.
  return T((uint32_t(a) + uint32_t(b) + 1) >> 1);
}

// Starts at output pixel `from`, so it can finish a row whose front was done by lanes; it reads 2
// * n input pixels in all.
template <int C, class T>
void HalveRowPlain(const T* in, int64_t from, int64_t n, T* out) {
  for (int64_t d = from; d < n; ++d)
    for (int c = 0; c < C; ++c) out[d * C + c] = Mean(in[2 * d * C + c], in[(2 * d + 1) * C + c]);
}

#ifdef TL_HAVE_LANES
// The byte mean of the packed average instructions is (a + b + 1) >> 1, the one above.
// Grey: sixteen pixels per step, each pair's two bytes as one 16-bit lane.
void HalveGreyRowSse2(const uint8_t* in, int64_t n, uint8_t* out) {
  const __m128i low = _mm_set1_epi16(0xFF);
  int64_t d = 0;
  for (; d + 16 <= n; d += 16) {
    const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + 2 * d));
    const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + 2 * d + 16));
    // The mask leaves the first byte of each pair and the shift the second, so one average per
    // 16-bit lane is the pair's mean. Means stay within 255, so the pack below never saturates.
    const __m128i ma = _mm_avg_epu16(_mm_and_si128(a, low), _mm_srli_epi16(a, 8));
    const __m128i mb = _mm_avg_epu16(_mm_and_si128(b, low), _mm_srli_epi16(b, 8));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + d), _mm_packus_epi16(ma, mb));
  }
  HalveRowPlain<1, uint8_t>(in, d, n, out);
}
#endif

template <int C, class T>
void HalveRow(const FilterForms& forms, const T* in, int64_t n, T* out) {
#ifdef TL_HAVE_LANES
  if constexpr (std::is_same_v<T, uint8_t> && C == 1) {
    HalveGreyRowSse2(in, n, out);
    return;
  }
#endif
  if constexpr (std::is_same_v<T, uint8_t> && C == 3) {
    if (forms.HalveBgr) {
      // The lanes run while the arguments are evaluated, and the count they return is where the
      // plain loop takes over.
      HalveRowPlain<3, uint8_t>(in, forms.HalveBgr(in, n, out), n, out);
      return;
    }
  }
  HalveRowPlain<C, T>(in, 0, n, out);
}

template <class T>
void HalveColumn(const T* a, const T* b, int64_t count, T* out) {
  int64_t e = 0;
#ifdef TL_HAVE_LANES
  // Sixteen byte samples or eight 16-bit ones per step. Channels don't matter here, since each
  // sample only meets the one below it.
  constexpr int64_t kLanes = 16 / int64_t(sizeof(T));
  for (; e + kLanes <= count; e += kLanes) {
    const __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(a + e));
    const __m128i y = _mm_loadu_si128(reinterpret_cast<const __m128i*>(b + e));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + e), sizeof(T) == 1 ? _mm_avg_epu8(x, y) : _mm_avg_epu16(x, y));
  }
#endif
  for (; e < count; ++e) out[e] = Mean(a[e], b[e]);
}

}  // namespace

namespace {

// One destination pixel of a horizontal pass.
template <int C, int Taps, class T, int32_t Max>
inline void FilterPixel(const T* p, const int16_t* k, T* out) {
  // 32 bits suffice: 65025 * 16384 is 1065369600, about half the range, which leaves room for the
  // cubic's overshoot.
  int32_t acc[C] = {};
  for (int t = 0; t < Taps; ++t)
    for (int c = 0; c < C; ++c) acc[c] += int32_t(k[t]) * int32_t(p[t * C + c]);
  for (int c = 0; c < C; ++c) out[c] = T(ClampSample<Max>(Descale(acc[c])));
}

// `in` begins at source pixel lo, hence the subtraction from the absolute starts. With Taps fixed
// at compile time the inner loops can be unrolled.
template <int C, int Taps, class T, int32_t Max>
void FilterRowFixed(const T* in, const int64_t* starts, const int16_t* coefs, size_t n, int64_t lo, T* out) {
  for (size_t d = 0; d < n; ++d) FilterPixel<C, Taps, T, Max>(in + (starts[d] - lo) * C, coefs + d * Taps, out + d * C);
}

// The same sums with the tap count known only at run time, for long windows and for the pixels the
// wide lanes leave over.
template <int C, class T, int32_t Max>
void FilterRowAny(const T* in, const int64_t* starts, const int16_t* coefs, size_t n, int64_t lo, int32_t taps, T* out) {
  for (size_t d = 0; d < n; ++d) {
    const T* p = in + (starts[d] - lo) * C;
    const int16_t* k = coefs + d * size_t(taps);
    int32_t acc[C] = {};
    for (int32_t t = 0; t < taps; ++t)
      for (int c = 0; c < C; ++c) acc[c] += int32_t(k[t]) * int32_t(p[t * C + c]);
    for (int c = 0; c < C; ++c) out[d * C + c] = T(ClampSample<Max>(Descale(acc[c])));
  }
}

// True when the row was filtered here.
bool FilterBgrRowFast(const FilterForms& forms, const uint8_t* in, const AxisWeights& w, uint8_t* out) {
  // Both forms are required even though a given row uses just one of them.
  if (!forms.FilterBgr || !forms.FilterBgrManyTaps) return false;
  const int64_t inBytes = (w.Hi - w.Lo) * 3;
  const int64_t* starts = w.Start.data();
  const int16_t* coefs = w.Coef.data();
  const size_t n = w.Start.size();
  if (w.Taps >= kLeastWideLaneTaps) {
    const size_t d = forms.FilterBgrManyTaps(in, w.Hi - w.Lo, starts, coefs, n, w.Lo, w.Taps, out);
    FilterRowAny<3, uint8_t, 255>(in, starts + d, coefs + d * size_t(w.Taps), n - d, w.Lo, w.Taps, out + d * 3);
    return true;
  }
  // Tap counts between the two lane ranges go back to FilterRow's own loops.
  if (w.Taps < 1 || w.Taps > kMostBgrLaneTaps) return false;
  // The lanes take the row's front, the plain loop the pixels from the first they leave.
  const size_t d = forms.FilterBgr(in, inBytes, starts, coefs, n, w.Lo, w.Taps, out);
  // The default case is compiled for four taps, so raising kMostBgrLaneTaps beyond 4 needs further
  // cases here.
  switch (w.Taps) {
    case 1: FilterRowFixed<3, 1, uint8_t, 255>(in, starts + d, coefs + d, n - d, w.Lo, out + d * 3); break;
    case 2: FilterRowFixed<3, 2, uint8_t, 255>(in, starts + d, coefs + d * 2, n - d, w.Lo, out + d * 3); break;
    case 3: FilterRowFixed<3, 3, uint8_t, 255>(in, starts + d, coefs + d * 3, n - d, w.Lo, out + d * 3); break;
    default: FilterRowFixed<3, 4, uint8_t, 255>(in, starts + d, coefs + d * 4, n - d, w.Lo, out + d * 3); break;
  }
  return true;
}

}  // namespace

// Levels are compared as an ordered scale, so a higher one keeps the forms of those below it. A
// build without lanes leaves every pointer null, which sends the passes to their other routes.
FilterForms FilterFormsAt(Simd::Level level) {
  FilterForms forms;
#ifdef TL_HAVE_LANES
  if (level >= Simd::kAvx2) {
    forms.HalveBgr = HalveBgrRowLanes;
    forms.FilterBgr = FilterBgrRowLanes;
    forms.FilterBgrManyTaps = FilterBgrWideRowLanes;
  }
  if (level >= Simd::kAvx512) forms.PairColumn = PairColumnLanes;
  if (level >= Simd::kAvx512Vbmi) forms.PairRow = PairRowLanes;
#endif
  (void)level;
  return forms;
}

template <int C, class T, int32_t Max>
void FilterRow(const FilterForms& forms, const T* in, const AxisWeights& w, T* out) {
  // Locals, so that stores through `out` cannot make the compiler reload them.
  const int64_t* starts = w.Start.data();
  const int16_t* coefs = w.Coef.data();
  const size_t n = w.Start.size();
  // Halves is set only for a non-empty axis with two taps, so starts[0] exists and the pairs
  // follow one another from there.
  if (w.Halves && Halving()) {
    HalveRow<C, T>(forms, in + (starts[0] - w.Lo) * C, int64_t(n), out);
    return;
  }
  if constexpr (C == 3 && std::is_same_v<T, uint8_t>) {
    if (FilterBgrRowFast(forms, in, w, out)) return;
  }
  switch (w.Taps) {
    case 1: FilterRowFixed<C, 1, T, Max>(in, starts, coefs, n, w.Lo, out); break;
    case 2: FilterRowFixed<C, 2, T, Max>(in, starts, coefs, n, w.Lo, out); break;
    case 3: FilterRowFixed<C, 3, T, Max>(in, starts, coefs, n, w.Lo, out); break;
    case 4: FilterRowFixed<C, 4, T, Max>(in, starts, coefs, n, w.Lo, out); break;
    case 5: FilterRowFixed<C, 5, T, Max>(in, starts, coefs, n, w.Lo, out); break;
    case 6: FilterRowFixed<C, 6, T, Max>(in, starts, coefs, n, w.Lo, out); break;
    default: FilterRowAny<C, T, Max>(in, starts, coefs, n, w.Lo, w.Taps, out); break;
  }
}

namespace {

// Few taps: one pass, no accumulator row.
template <int Taps, class T, int32_t Max>
void FilterColumnFixed(const T* const* rows, const int16_t* coef, int64_t count, T* out) {
  // Row pointers and weights are copied to locals so the inner loop need not reread them after
  // each store through `out`.
  const T* r[Taps];
  int32_t k[Taps];
  for (int t = 0; t < Taps; ++t) {
    r[t] = rows[t];
    k[t] = coef[t];
  }
  for (int64_t e = 0; e < count; ++e) {
    int32_t acc = 0;
    for (int t = 0; t < Taps; ++t) acc += k[t] * int32_t(r[t][e]);
    out[e] = T(ClampSample<Max>(Descale(acc)));
  }
}

}  // namespace

#ifdef TL_HAVE_LANES
// Bytes, sixteen at a time: two source rows at once, their samples side by side as
// 16-bit lanes, summed with their two weights by the multiply-add of pairs (an odd
// last row goes with a weight of 0). The sums, the shift and the clamping packs give
// the bytes of the plain loop, as in the horizontal pass; the last few samples take it.
void FilterByteColumnSse2(const uint8_t* const* rows, const int16_t* coef, int32_t taps, int64_t count, uint8_t* out) {
  // The rounding half is loaded into the accumulators up front, so only the shift of Descale
  // remains after the taps.
  const __m128i zero = _mm_setzero_si128(), half = _mm_set1_epi32(kWeightOne >> 1);
  int64_t e = 0;
  for (; e + 16 <= count; e += 16) {
    __m128i acc[4] = {half, half, half, half};
    for (int32_t t = 0; t < taps; t += 2) {
      const bool pair = t + 1 < taps;
      const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(rows[t] + e));
      const __m128i b = pair ? _mm_loadu_si128(reinterpret_cast<const __m128i*>(rows[t + 1] + e)) : zero;
      // Two weights share one 32-bit lane, the first in the low half. The uint16_t casts stop a
      // negative weight's sign bits from spilling into its neighbour: -1024 has to enter as
      // 0xFC00, not 0xFFFFFC00.
      const uint32_t weights = uint32_t(uint16_t(coef[t])) | (pair ? uint32_t(uint16_t(coef[t + 1])) << 16 : 0u);
      const __m128i k = _mm_set1_epi32(int32_t(weights));
      const __m128i aLow = _mm_unpacklo_epi8(a, zero), aHigh = _mm_unpackhi_epi8(a, zero);
      const __m128i bLow = _mm_unpacklo_epi8(b, zero), bHigh = _mm_unpackhi_epi8(b, zero);
      // The multiply-add reads signed 16-bit lanes, which widened bytes fit but samples up to
      // 65025 would not; this form is therefore for bytes only. The four accumulators hold samples
      // 0-3, 4-7, 8-11 and 12-15, the order the packs rely on.
      acc[0] = _mm_add_epi32(acc[0], _mm_madd_epi16(_mm_unpacklo_epi16(aLow, bLow), k));
      acc[1] = _mm_add_epi32(acc[1], _mm_madd_epi16(_mm_unpackhi_epi16(aLow, bLow), k));
      acc[2] = _mm_add_epi32(acc[2], _mm_madd_epi16(_mm_unpacklo_epi16(aHigh, bHigh), k));
      acc[3] = _mm_add_epi32(acc[3], _mm_madd_epi16(_mm_unpackhi_epi16(aHigh, bHigh), k));
    }
    for (__m128i& v : acc) v = _mm_srai_epi32(v, kWeightBits);
    // Saturation does the clamping: a sum of -5 ends as 0 and one of 300 as 255.
    const __m128i low = _mm_packs_epi32(acc[0], acc[1]), high = _mm_packs_epi32(acc[2], acc[3]);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + e), _mm_packus_epi16(low, high));
  }
  for (; e < count; ++e) {
    int32_t sum = 0;
    for (int32_t t = 0; t < taps; ++t) sum += int32_t(coef[t]) * int32_t(rows[t][e]);
    out[e] = uint8_t(ClampSample<255>(Descale(sum)));
  }
}
#endif

// rows[t] pairs with coef[t]. `acc` is scratch for `count` sums, touched only by the general loop
// at the end.
template <class T, int32_t Max>
void FilterColumn(const FilterForms& forms, const T* const* rows, const int16_t* coef, int32_t taps, int64_t count,
                  int32_t* acc, T* out) {
  // Tests the weights themselves rather than AxisWeights::Halves, so a single output row can take
  // the mean even when its axis as a whole is no halving.
  if (taps == 2 && coef[0] == kWeightOne / 2 && coef[1] == kWeightOne / 2 && Halving()) {
    HalveColumn(rows[0], rows[1], count, out);
    return;
  }
  if constexpr (std::is_same_v<T, uint8_t>) {
    if (taps == 2 && FilterPairColumn(forms, rows[0], rows[1], coef, count, out)) return;
  }
#ifdef TL_HAVE_LANES
  // With lanes built in, byte rows always end here, and the scalar code below serves the 16-bit
  // samples.
  if constexpr (std::is_same_v<T, uint8_t>) {
    FilterByteColumnSse2(rows, coef, taps, count, out);
    return;
  }
#endif
  switch (taps) {
    case 1: FilterColumnFixed<1, T, Max>(rows, coef, count, out); return;
    case 2: FilterColumnFixed<2, T, Max>(rows, coef, count, out); return;
    case 3: FilterColumnFixed<3, T, Max>(rows, coef, count, out); return;
    case 4: FilterColumnFixed<4, T, Max>(rows, coef, count, out); return;
    default: break;
  }
  // Longer windows go row by row, reading each source row straight through. Zero weights, common
  // where short windows were padded to the shared tap count, are skipped without changing the
  // sums.
  std::fill(acc, acc + count, 0);
  for (int32_t t = 0; t < taps; ++t) {
    const int32_t k = coef[t];
    if (k == 0) continue;
    const T* r = rows[t];
    for (int64_t e = 0; e < count; ++e) acc[e] += k * int32_t(r[e]);
  }
  for (int64_t e = 0; e < count; ++e) out[e] = T(ClampSample<Max>(Descale(acc[e])));
}

// The header only declares these templates, so each sample format used elsewhere has to be
// instantiated here; a new one without its line fails to link.
template void FilterRow<1, uint8_t, 255>(const FilterForms&, const uint8_t*, const AxisWeights&, uint8_t*);
template void FilterRow<3, uint8_t, 255>(const FilterForms&, const uint8_t*, const AxisWeights&, uint8_t*);
template void FilterRow<4, uint16_t, 65025>(const FilterForms&, const uint16_t*, const AxisWeights&, uint16_t*);
template void FilterColumn<uint8_t, 255>(const FilterForms&, const uint8_t* const*, const int16_t*, int32_t, int64_t,
                                         int32_t*, uint8_t*);
template void FilterColumn<uint16_t, 65025>(const FilterForms&, const uint16_t* const*, const int16_t*, int32_t,
                                            int64_t, int32_t*, uint16_t*);

}  // namespace platform::gpfilter
