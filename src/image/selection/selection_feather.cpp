// Feathering: a triangular blur of the mask, vertical then horizontal, at a cost per
// byte that does not depend on the radius.
#include <algorithm>
#include <memory>
#include <vector>

#include "base/simd.h"

#ifdef TL_HAVE_LANES
#include <emmintrin.h>
#endif

#include "image/ops/row_bands.h"
#include "image/selection/cselection.h"
#include "image/selection/mask_divider.h"
#include "image/selection/selection_protocol.h"

using namespace SelectionSteps;

namespace {

// One step of the running sums across n lanes. The pointers do not overlap what is
// written (the rows read may be one and the same), which lets the loop run on whole
// vectors.
template <bool kNarrow>
inline void FeatherStep(uint8_t* __restrict o, int32_t* __restrict t, int32_t* __restrict d,
                        const uint8_t* __restrict ahead, const uint8_t* __restrict next,
                        const uint8_t* __restrict behind, int32_t n, const MaskDivider div) {
  for (int32_t x = 0; x < n; ++x) {
    o[x] = div.Divide<kNarrow>(t[x]);
    t[x] += d[x];
    d[x] += ahead[x] - 2 * next[x] + behind[x];
  }
}

// `lanes` parallel lines of `count` values each, the value of every line at position i
// in in(i)[0 ... lanes) (in clamps i to 0 ... count - 1, so positions beyond either
// end take the end value), the results at out(i). Out(i) = floor(sum over k of
// (r + 1 - |k|) e(i + k) / S) with running sums: T(i + 1) = T(i) + D(i), D(i) = (sum of
// the r + 1 values ahead) - (sum of the r + 1 values behind and at i), and D(i + 1) =
// D(i) + e(i + r + 2) - 2 e(i + 1) + e(i - r). Each step is a loop across the lanes,
// which the compiler runs on whole vectors.
template <bool kNarrow, class In, class Out>
void FeatherLanes(In in, Out out, int32_t lanes, int32_t count, int32_t r, const MaskDivider& divider) {
  // Local copies, which the byte stores cannot be taken to change: the loops then run
  // on whole vectors.
  const MaskDivider div = divider;
  thread_local std::vector<int32_t> tv, dv;
  tv.assign(size_t(lanes), 0);
  dv.assign(size_t(lanes), 0);
  int32_t* __restrict t = tv.data();
  int32_t* __restrict d = dv.data();
  const int32_t n = lanes;
  for (int32_t k = -r; k <= r; ++k) {
    const uint8_t* m = in(k);
    const int32_t wk = r + 1 - std::abs(k);
    for (int32_t x = 0; x < n; ++x) t[x] += wk * m[x];
  }
  for (int32_t j = -r; j <= r + 1; ++j) {
    const uint8_t* m = in(j);
    const int32_t sign = j <= 0 ? -1 : 1;
    for (int32_t x = 0; x < n; ++x) d[x] += sign * m[x];
  }
  for (int32_t i = 0; i < count; ++i)
    FeatherStep<kNarrow>(out(i), t, d, in(int64_t(i) + r + 2), in(int64_t(i) + 1), in(int64_t(i) - r), n, div);
}

#ifdef TL_HAVE_LANES
// A 16 x 16 tile turned in registers: four rounds of interleaving, each pairing lines
// that lie 8, 4, 2 and 1 apart.
inline void TurnTile(const uint8_t* in, int64_t inStep, uint8_t* out, int64_t outStep) {
  __m128i a[16], b[16];
  for (int i = 0; i < 16; ++i) a[i] = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + i * inStep));
  auto interleave = [](const __m128i* from, __m128i* to) {
    for (int i = 0; i < 8; ++i) {
      to[2 * i] = _mm_unpacklo_epi8(from[i], from[i + 8]);
      to[2 * i + 1] = _mm_unpackhi_epi8(from[i], from[i + 8]);
    }
  };
  interleave(a, b);
  interleave(b, a);
  interleave(a, b);
  interleave(b, a);
  for (int i = 0; i < 16; ++i) _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i * outStep), a[i]);
}
#endif

// Turns `rows` lines of `cols` bytes (line i at in + i * inStep) so that byte j of line
// i lands at out + j * outStep + i, in tiles of 16 x 16.
void Turn(const uint8_t* in, int64_t inStep, uint8_t* out, int64_t outStep, int32_t rows, int32_t cols) {
  for (int32_t i0 = 0; i0 < rows; i0 += 16) {
    const int32_t i1 = std::min(rows, i0 + 16);
    for (int32_t j0 = 0; j0 < cols; j0 += 16) {
      const int32_t j1 = std::min(cols, j0 + 16);
#ifdef TL_HAVE_LANES
      if (i1 - i0 == 16 && j1 - j0 == 16) {
        TurnTile(in + i0 * inStep + j0, inStep, out + j0 * outStep + i0, outStep);
        continue;
      }
#endif
      for (int32_t i = i0; i < i1; ++i) {
        const uint8_t* from = in + i * inStep;
        uint8_t* to = out + i;
        for (int32_t j = j0; j < j1; ++j) to[j * outStep] = from[j];
      }
    }
  }
}

// Vertical pass: strips of columns, each a set of lanes down the mask. Horizontal pass:
// bands of rows turned on their side (a row of the band becomes a lane), the same
// sums along the lanes, turned back. Strips and bands share nothing, so they run on
// the pool; the sums are exact, so how they are cut changes no byte.
template <bool kNarrow>
void FeatherPasses(CSelection& sel, uint8_t* scratch, int32_t r, const MaskDivider& div) {
  constexpr int32_t kStrip = 256;
  const int32_t w = sel.Width(), h = sel.Height(), stride = sel.Stride();
  // Bands of whole tiles where they are many; a small mask is one band, on this thread.
  const int32_t kBand = std::max(16, RowsPerBand(w) / 16 * 16);
  auto clampTo = [](int64_t i, int32_t n) { return int32_t(std::clamp<int64_t>(i, 0, n - 1)); };
  ThreadPool::Run((w + kStrip - 1) / kStrip, [&](int32_t strip) {
    const int32_t x0 = strip * kStrip, lanes = std::min(w, x0 + kStrip) - x0;
    FeatherLanes<kNarrow>([&](int64_t y) { return MaskRow(sel, clampTo(y, h)) + x0; },
                          [&](int32_t y) { return scratch + int64_t(y) * stride + x0; }, lanes, h, r, div);
  });
  ThreadPool::Run((h + kBand - 1) / kBand, [&](int32_t band) {
    const int32_t y0 = band * kBand, lanes = std::min(h, y0 + kBand) - y0, n = w;
    thread_local std::vector<uint8_t> across, back;
    across.resize(size_t(n) * size_t(lanes));
    back.resize(across.size());
    const uint8_t* source = scratch + int64_t(y0) * stride;
    Turn(source, stride, across.data(), lanes, lanes, n);
    FeatherLanes<kNarrow>([&](int64_t x) { return across.data() + int64_t(clampTo(x, n)) * lanes; },
                          [&](int32_t x) { return back.data() + int64_t(x) * lanes; }, lanes, n, r, div);
    Turn(back.data(), lanes, MaskRow(sel, y0), stride, n, lanes);
  });
}

}  // namespace

bool CSelection::Feather(int32_t& radius) {
  if (radius == 0) return false;
  if (!Pointer()) return false;
  RaiseBeforeSelectionChanged();
  ResetSelectionPosoition();
  radius = std::clamp(radius, 1, 250);
  const int32_t r = radius;
  const MaskDivider div(uint32_t((r + 1) * (r + 1)));
  // Every byte the second pass reads is written by the first.
  std::unique_ptr<uint8_t[]> scratch(new uint8_t[size_t(Stride()) * size_t(Height())]);
  if (div.narrow) FeatherPasses<true>(*this, scratch.get(), r, div);
  else FeatherPasses<false>(*this, scratch.get(), r, div);
  FinishChange(*this, !InnerCall());
  return true;
}
