/*
 * Builds the weighted samples that start a box or tent window on a line with repeated edges, the
 * index tables for sliding one, and the plain kernels that keep sums and means going. Both starts
 * go through one walk over the clamped positions, which merges offsets landing on the same sample.
 * The kernels update the caller's sums in place, so a run can stop at any pixel and another form
 * can carry on from there.
 */
#include "filters/window_sums.h"

#include <algorithm>

#include "filters/window_sums_lanes.h"

namespace WindowSums {

namespace {

// Sum of the tent weights r + 1 - |d| over d = 0 .. k (k <= r); 0 for k < 0.
int64_t TentPrefix(int64_t r, int64_t k) {
  // TentSum passes a - 1, which is -1 when its range begins at 0.
  if (k < 0) return 0;
  return (k + 1) * (r + 1) - k * (k + 1) / 2;
}

// Sum of the tent weights over d = a .. b (outside -r .. r the weight is 0).
int64_t TentSum(int64_t r, int64_t a, int64_t b) {
  a = std::max(a, -r);
  b = std::min(b, r);
  if (a > b) return 0;
  if (a >= 0) return TentPrefix(r, b) - TentPrefix(r, a - 1);
  if (b <= 0) return TentPrefix(r, -a) - TentPrefix(r, -b - 1);
  // Both prefixes include the peak r + 1 at d = 0, so one is taken off: r = 2, d = -1 .. 1 gives 5
  // + 5 - 3 = 7.
  return TentPrefix(r, -a) + TentPrefix(r, b) - (r + 1);
}

// For position p of the window around o: the offsets d that land on it, within lo .. hi.
bool OffsetsAt(int64_t p, int64_t o, int64_t n, int64_t lo, int64_t hi, int64_t& a, int64_t& b) {
  // An end position gathers every offset clamped onto it; with n = 1 both ends apply and it takes
  // the whole window.
  a = p == 0 ? lo : p - o;
  b = p == n - 1 ? hi : p - o;
  a = std::max(a, lo);
  b = std::min(b, hi);
  return a <= b;
}

template <class Weigh>
std::vector<Tap> Start(int64_t o, int64_t n, int64_t lo, int64_t hi, Weigh weigh) {
  std::vector<Tap> taps;
  if (n <= 0) return taps;
  const int64_t first = std::clamp(o + lo, int64_t(0), n - 1), last = std::clamp(o + hi, int64_t(0), n - 1);
  taps.reserve(size_t(last - first + 1));
  for (int64_t p = first; p <= last; ++p) {
    int64_t a, b;
    if (OffsetsAt(p, o, n, lo, hi, a, b)) taps.push_back(weigh(int32_t(p), a, b));
  }
  return taps;
}

}  // namespace

std::vector<Tap> TentStart(int32_t r, int32_t o, int32_t n) {
  const int64_t R = r;
  // The offset R + 1 weighs 0 but still counts in Step: r = 1, o = 0, n = 3 gives weights 3, 1, 0
  // and steps -2, 1, 1.
  return Start(o, n, -R, R + 1, [&](int32_t p, int64_t a, int64_t b) {
    // d >= 1 count +1, d <= 0 count -1.
    const int64_t ahead = std::max<int64_t>(0, b - std::max<int64_t>(a, 1) + 1);
    const int64_t behind = std::max<int64_t>(0, std::min<int64_t>(b, 0) - a + 1);
    return Tap{p, TentSum(R, a, b), ahead - behind};
  });
}

std::vector<Tap> BoxStart(int32_t r, int32_t o, int32_t n) {
  const int64_t R = r;
  return Start(o, n, -R, R, [](int32_t p, int64_t a, int64_t b) { return Tap{p, b - a + 1, 0}; });
}

std::vector<int32_t> AheadTable(int32_t first, int32_t last, int64_t ahead, int32_t n, int32_t base, int32_t scale) {
  std::vector<int32_t> t;
  // The base comes off before scaling, so it is in positions: position 9, base 2, scale 4 gives
  // 28.
  for (int64_t o = first; o <= last; ++o) t.push_back(int32_t((std::min<int64_t>(o + ahead, n - 1) - base) * scale));
  return t;
}

std::vector<int32_t> BehindTable(int32_t first, int32_t last, int64_t behind, int32_t base, int32_t scale) {
  std::vector<int32_t> t;
  for (int64_t o = first; o <= last; ++o) t.push_back(int32_t((std::max<int64_t>(o - behind, 0) - base) * scale));
  return t;
}

template <class Sample>
void SlideMeansPlain(const Sample* enter, const Sample* leave, int32_t n, int32_t bpp, int32_t* sums,
                     const FloorDivider& byN, uint8_t* out) {
  for (int32_t i = 0; i < n; ++i)
    for (int32_t k = 0; k < bpp; ++k) {
      const int64_t j = int64_t(i) * bpp + k;
      // The step precedes the output, so on entry sums must belong to the window one pixel before
      // the first.
      sums[k] += int32_t(enter[j]) - int32_t(leave[j]);
      out[j] = uint8_t(byN(sums[k]));
    }
}
template void SlideMeansPlain(const int32_t*, const int32_t*, int32_t, int32_t, int32_t*, const FloorDivider&,
                              uint8_t*);
template void SlideMeansPlain(const uint8_t*, const uint8_t*, int32_t, int32_t, int32_t*, const FloorDivider&,
                              uint8_t*);

void StepColumnSumsPlain(int32_t* sums, const uint8_t* enter, const uint8_t* leave, int32_t lanes) {
  for (int32_t i = 0; i < lanes; ++i) sums[i] += int32_t(enter[i]) - int32_t(leave[i]);
}

void MeansOfSumsPlain(const int32_t* sums, int32_t lanes, const FloorDivider& byN, uint8_t* out) {
  for (int32_t i = 0; i < lanes; ++i) out[i] = uint8_t(byN(sums[i]));
}

SumForms SumFormsAt([[maybe_unused]] Simd::Level level) {
#ifdef TL_HAVE_LANES
  // Highest level first, since a level that passes this test passes the AVX2 one too.
  if (level >= Simd::kAvx512)
    return {SlideMeans512<int32_t>, SlideMeans512<uint8_t>, StepColumnSums512, MeansOfSums512};
  if (level >= Simd::kAvx2) return {SlideMeans256<int32_t>, SlideMeans256<uint8_t>, StepColumnSums256, MeansOfSums256};
#endif
  return {SlideMeansPlain<int32_t>, SlideMeansPlain<uint8_t>, StepColumnSumsPlain, MeansOfSumsPlain};
}

}  // namespace WindowSums
