// Two-tap filtering in the 512-bit lanes: the bytes of the plain two-tap passes
// (FilterRowFixed and FilterColumnFixed, gp_draw_image_filter.cpp).
#include "platform/gp_pair_lanes.h"

#include <algorithm>

#include "base/simd.h"
#include "base/lanes512.h"

#ifdef TL_HAVE_LANES
#include <immintrin.h>
#endif

namespace platform::gpfilter {

namespace {

constexpr int64_t kBlockBytes = 32, kWindowBytes = 64;

// Both weights of the form: non-negative and summing to one.
bool Fits(int32_t k0, int32_t k1) { return k0 >= 0 && k1 >= 0 && k0 + k1 == kWeightOne; }

}  // namespace

// Lays out into a local and moves it to the result only at the end, so every early return leaves
// the result empty and Ready() false.
void MakePairLanes(const FilterForms& forms, const AxisWeights& w, int channels, PairLanes& out) {
  out = PairLanes{};
  if (!forms.PairRow || w.Taps != 2) return;
  const int64_t pixels = int64_t(w.Start.size()), count = pixels * channels, inBytes = (w.Hi - w.Lo) * channels;
  // Both lower bounds keep later offsets from going negative: the last block starts at count - 32
  // and the last window at inBytes - 64.
  if (count < kBlockBytes || inBytes < kWindowBytes) return;
  for (int64_t d = 0; d < pixels; ++d)
    if (!Fits(w.Coef[size_t(2 * d)], w.Coef[size_t(2 * d + 1)])) return;
  // Rounded up, so a short tail gets a block of its own: 100 bytes make 4 blocks, starting at 0,
  // 32, 64 and 68.
  const int64_t blocks = (count + kBlockBytes - 1) / kBlockBytes;
  PairLanes lanes;
  lanes.Count = count;
  lanes.Base.resize(size_t(blocks));
  lanes.Index.resize(size_t(blocks * kWindowBytes));
  lanes.Weight.resize(size_t(blocks * kBlockBytes));
  int64_t first[kBlockBytes], second[kBlockBytes];
  for (int64_t g = 0; g < blocks; ++g) {
    const int64_t at = std::min(g * kBlockBytes, count - kBlockBytes);
    int64_t lowest = INT64_MAX, highest = -1;
    for (int64_t e = 0; e < kBlockBytes; ++e) {
      const int64_t d = (at + e) / channels, c = (at + e) % channels;
      const int64_t from = (w.Start[size_t(d)] - w.Lo) * channels + c;
      int32_t k1 = w.Coef[size_t(2 * d + 1)];
      first[e] = from;
      second[e] = from + channels;
      // A whole weight on the second sample: it alone is read, with nothing added.
      if (k1 == kWeightOne) first[e] = second[e], k1 = 0;
      // A sample of no weight is folded onto the other one, as it may lie past the end of the run
      // or stretch the block beyond its window.
      if (k1 == 0) second[e] = first[e];
      // Twice the weight fits 16 signed bits only because a whole weight was turned into 0 above:
      // at most 2 x 16383 = 32766.
      lanes.Weight[size_t(g * kBlockBytes + e)] = int16_t(2 * k1);
      lowest = std::min(lowest, first[e]);
      highest = std::max(highest, second[e]);
    }
    // Pulled back near the end of the run so that the 64-byte load stays within it: with 100 bytes
    // and a lowest sample at 50, the window starts at 36.
    const int64_t base = std::min(lowest, inBytes - kWindowBytes);
    if (highest - base >= kWindowBytes) return;
    lanes.Base[size_t(g)] = base;
    for (int64_t e = 0; e < kBlockBytes; ++e) {
      // First and second sample alternate, so that after the permute each 16-bit lane holds the
      // first in its low byte and the second in its high byte.
      lanes.Index[size_t(g * kWindowBytes + 2 * e)] = uint8_t(first[e] - base);
      lanes.Index[size_t(g * kWindowBytes + 2 * e + 1)] = uint8_t(second[e] - base);
    }
  }
  out = std::move(lanes);
}

#ifdef TL_HAVE_LANES
namespace {

using namespace Lanes512;

// The rounded high product is ((b - a) w + 2^14) >> 15. For a = 10, b = 20 and a quarter weight, w
// = 8192: (81920 + 16384) >> 15 = 3, giving 13.
TL_LANES512 inline __m512i Blend(__m512i a, __m512i b, __m512i w) {
  return _mm512_add_epi16(a, _mm512_mulhrs_epi16(_mm512_sub_epi16(b, a), w));
}

}  // namespace

TL_LANES512_VBMI void PairRowLanes(const uint8_t* in, const PairLanes& lanes, uint8_t* out) {
  const int64_t* base = lanes.Base.data();
  const uint8_t* index = lanes.Index.data();
  const int16_t* weight = lanes.Weight.data();
  const int64_t blocks = int64_t(lanes.Base.size()), count = lanes.Count;
  const __m512i low = _mm512_set1_epi16(0xFF);
  for (int64_t g = 0; g < blocks; ++g) {
    const __m512i window = _mm512_loadu_si512(in + base[g]);
    const __m512i pairs = PermuteBytes(_mm512_loadu_si512(index + g * kWindowBytes), window);
    const __m512i r = Blend(_mm512_and_si512(pairs, low), _mm512_srli_epi16(pairs, 8),
                            _mm512_loadu_si512(weight + g * kBlockBytes));
    // Must be the same start as MakePairLanes used for block g, since the indices and weights were
    // laid out from it.
    const int64_t at = std::min(g * kBlockBytes, count - kBlockBytes);
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + at), LowBytes16(r));
  }
}

// Takes twice the weight of b and a count of at least 32. The output must not overlap the inputs,
// or the repeated tail would blend bytes already written.
TL_LANES512 void PairColumnLanes(const uint8_t* a, const uint8_t* b, int16_t weight, int64_t count, uint8_t* out) {
  const __m512i w = _mm512_set1_epi16(weight);
  auto step = [&](int64_t e) TL_LANES512 {
    const __m512i x = _mm512_cvtepu8_epi16(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(a + e)));
    const __m512i y = _mm512_cvtepu8_epi16(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(b + e)));
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + e), LowBytes16(Blend(x, y, w)));
  };
  int64_t e = 0;
  for (; e + kBlockBytes <= count; e += kBlockBytes) step(e);
  // The last bytes again with the ones before them, which come out the same.
  if (e < count) step(count - kBlockBytes);
}
#endif

bool FilterPairColumn(const FilterForms& forms, const uint8_t* a, const uint8_t* b, const int16_t* coef, int64_t count,
                      uint8_t* out) {
  if (count < kBlockBytes || !forms.PairColumn || !Fits(coef[0], coef[1])) return false;
  // Twice a whole weight, 32768, would overflow int16_t; with the rows swapped and weight 0 the
  // result is the second row itself.
  if (coef[1] == kWeightOne) forms.PairColumn(b, a, 0, count, out);
  else forms.PairColumn(a, b, int16_t(2 * coef[1]), count, out);
  return true;
}

}  // namespace platform::gpfilter
