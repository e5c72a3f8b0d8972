// Feathering: a triangular blur of the mask, vertical then horizontal, at a cost per
// byte that does not depend on the radius.
#include <algorithm>
#include <vector>

#include "image/ops/row_bands.h"
#include "image/selection/cselection.h"
#include "image/selection/mask_divider.h"
#include "image/selection/selection_protocol.h"

using namespace SelectionSteps;

namespace {

// One line of n values, positions beyond either end taking the end value (pad holds
// room for n + 2r + 3 of them). Out(x) = floor(sum over k of (r + 1 - |k|) e(x + k) / S)
// with running sums: T(x + 1) = T(x) + D(x), D(x) = (sum of the r + 1 values ahead) -
// (sum of the r + 1 values behind and at x), and D(x + 1) = D(x) + e(x + r + 2) -
// 2 e(x + 1) + e(x - r).
template <bool kNarrow>
void FeatherLine(const uint8_t* in, uint8_t* out, int32_t n, int32_t r, const MaskDivider& div,
                 std::vector<uint8_t>& pad) {
  pad.resize(size_t(n) + 2 * size_t(r) + 3);
  std::fill_n(pad.begin(), r, in[0]);
  std::copy_n(in, n, pad.begin() + r);
  std::fill(pad.begin() + r + n, pad.end(), in[n - 1]);
  const uint8_t* e = pad.data() + r;  // e[i] for i = -r ... n + r + 2
  int32_t t = 0, d = 0;
  for (int32_t k = -r; k <= r; ++k) t += (r + 1 - std::abs(k)) * e[k];
  for (int32_t j = 1; j <= r + 1; ++j) d += e[j];
  for (int32_t j = -r; j <= 0; ++j) d -= e[j];
  for (int32_t x = 0; x < n - 1; ++x) {
    out[x] = div.Divide<kNarrow>(t);
    t += d;
    d += e[x + r + 2] - 2 * e[x + 1] + e[x - r];
  }
  out[n - 1] = div.Divide<kNarrow>(t);
}

// The vertical pass over a strip of columns [x0, x1) at once, so that each step is a
// loop along a row: the same sums as FeatherLine, one per column. Strips share
// nothing, so they run on the pool.
template <bool kNarrow>
void FeatherColumns(const CSelection& sel, std::vector<uint8_t>& out, int32_t x0, int32_t x1, int32_t r,
                    const MaskDivider& div) {
  const int32_t n = x1 - x0, h = sel.Height(), stride = sel.Stride();
  auto row = [&](int64_t y) { return MaskRow(sel, int32_t(std::clamp<int64_t>(y, 0, h - 1))) + x0; };
  thread_local std::vector<int32_t> tv, dv;
  tv.assign(size_t(n), 0);
  dv.assign(size_t(n), 0);
  int32_t* __restrict t = tv.data();
  int32_t* __restrict d = dv.data();
  for (int32_t k = -r; k <= r; ++k) {
    const uint8_t* m = row(k);
    const int32_t wk = r + 1 - std::abs(k);
    for (int32_t x = 0; x < n; ++x) t[x] += wk * m[x];
  }
  for (int32_t j = -r; j <= r + 1; ++j) {
    const uint8_t* m = row(j);
    const int32_t sign = j <= 0 ? -1 : 1;
    for (int32_t x = 0; x < n; ++x) d[x] += sign * m[x];
  }
  for (int32_t y = 0; y < h; ++y) {
    uint8_t* __restrict o = out.data() + int64_t(y) * stride + x0;
    const uint8_t* ahead = row(int64_t(y) + r + 2);
    const uint8_t* next = row(int64_t(y) + 1);
    const uint8_t* behind = row(int64_t(y) - r);
    for (int32_t x = 0; x < n; ++x) {
      o[x] = div.Divide<kNarrow>(t[x]);
      t[x] += d[x];
      d[x] += ahead[x] - 2 * next[x] + behind[x];
    }
  }
}

// Columns in strips, then rows in bands, through the scratch buffer.
template <bool kNarrow>
void FeatherPasses(CSelection& sel, std::vector<uint8_t>& scratch, int32_t r, const MaskDivider& div) {
  constexpr int32_t kStrip = 256;
  const int32_t w = sel.Width(), stride = sel.Stride();
  ThreadPool::Run((w + kStrip - 1) / kStrip, [&](int32_t i) {
    FeatherColumns<kNarrow>(sel, scratch, i * kStrip, std::min(w, (i + 1) * kStrip), r, div);
  });
  ForEachRowBand(sel.Height(), stride, [&](int32_t y0, int32_t y1) {
    thread_local std::vector<uint8_t> pad;
    for (int32_t y = y0; y < y1; ++y)
      FeatherLine<kNarrow>(scratch.data() + int64_t(y) * stride, MaskRow(sel, y), w, r, div, pad);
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
  std::vector<uint8_t> scratch(size_t(Stride()) * size_t(Height()));
  if (div.narrow) FeatherPasses<true>(*this, scratch, r, div);
  else FeatherPasses<false>(*this, scratch, r, div);
  FinishChange(*this, !InnerCall());
  return true;
}
