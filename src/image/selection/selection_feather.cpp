// Feathering: a triangular blur of the mask, vertical then horizontal, at a cost per
// byte that does not depend on the radius.
#include <algorithm>
#include <vector>

#include "image/selection/cselection.h"
#include "image/selection/selection_protocol.h"

using namespace SelectionSteps;

namespace {

// floor(t / s) for 0 <= t < 2^24 and 0 < s < 2^16 by one multiplication: with
// m = ceil(2^40 / s) the error t x (m s - 2^40) / 2^40 stays below 1 / s.
struct Divider {
  uint64_t m;
  explicit Divider(uint32_t s) : m(((uint64_t(1) << 40) + s - 1) / s) {}
  uint8_t operator()(int32_t t) const { return uint8_t((uint64_t(t) * m) >> 40); }
};

// One line of n values, positions beyond either end taking the end value (pad holds
// room for n + 2r + 3 of them). Out(x) = floor(sum over k of (r + 1 - |k|) e(x + k) / S)
// with running sums: T(x + 1) = T(x) + D(x), D(x) = (sum of the r + 1 values ahead) -
// (sum of the r + 1 values behind and at x), and D(x + 1) = D(x) + e(x + r + 2) -
// 2 e(x + 1) + e(x - r).
void FeatherLine(const uint8_t* in, uint8_t* out, int32_t n, int32_t r, const Divider& div,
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
    out[x] = div(t);
    t += d;
    d += e[x + r + 2] - 2 * e[x + 1] + e[x - r];
  }
  out[n - 1] = div(t);
}

// The vertical pass over all columns at once, so that each step is a loop along a
// row: the same sums as FeatherLine, one per column.
void FeatherColumns(const CSelection& sel, std::vector<uint8_t>& out, int32_t r, const Divider& div) {
  const int32_t w = sel.Width(), h = sel.Height(), stride = sel.Stride();
  auto row = [&](int64_t y) { return MaskRow(sel, int32_t(std::clamp<int64_t>(y, 0, h - 1))); };
  std::vector<int32_t> t(size_t(w), 0), d(size_t(w), 0);
  for (int32_t k = -r; k <= r; ++k) {
    const uint8_t* m = row(k);
    const int32_t wk = r + 1 - std::abs(k);
    for (int32_t x = 0; x < w; ++x) t[size_t(x)] += wk * m[x];
  }
  for (int32_t j = -r; j <= r + 1; ++j) {
    const uint8_t* m = row(j);
    const int32_t sign = j <= 0 ? -1 : 1;
    for (int32_t x = 0; x < w; ++x) d[size_t(x)] += sign * m[x];
  }
  for (int32_t y = 0; y < h; ++y) {
    uint8_t* o = out.data() + int64_t(y) * stride;
    const uint8_t* ahead = row(int64_t(y) + r + 2);
    const uint8_t* next = row(int64_t(y) + 1);
    const uint8_t* behind = row(int64_t(y) - r);
    for (int32_t x = 0; x < w; ++x) {
      o[x] = div(t[size_t(x)]);
      t[size_t(x)] += d[size_t(x)];
      d[size_t(x)] += ahead[x] - 2 * next[x] + behind[x];
    }
  }
}

}  // namespace

bool CSelection::Feather(int32_t& radius) {
  if (radius == 0) return false;
  if (!Pointer()) return false;
  RaiseBeforeSelectionChanged();
  ResetSelectionPosoition();
  radius = std::clamp(radius, 1, 250);
  const int32_t r = radius;
  const Divider div(uint32_t((r + 1) * (r + 1)));
  std::vector<uint8_t> scratch(size_t(Stride()) * size_t(Height()));
  FeatherColumns(*this, scratch, r, div);
  std::vector<uint8_t> pad;
  for (int32_t y = 0; y < Height(); ++y)
    FeatherLine(scratch.data() + int64_t(y) * Stride(), MaskRow(*this, y), Width(), r, div, pad);
  FinishChange(*this, !InnerCall());
  return true;
}
