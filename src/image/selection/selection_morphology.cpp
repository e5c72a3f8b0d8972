// Growing and shrinking the mask by a disc or a square, and the border band between
// the two.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "image/selection/cselection.h"
#include "image/selection/selection_protocol.h"

using namespace SelectionSteps;

namespace {

template <bool kMax>
inline uint8_t Pick(uint8_t a, uint8_t b) {
  if constexpr (kMax) return a > b ? a : b;
  else return a < b ? a : b;
}

// Positions off the mask: nothing for a growth, selected for a shrink, so the edge
// of the image neither adds to a selection nor eats into one.
template <bool kMax>
constexpr uint8_t kOffMask = kMax ? 0 : 255;

// Extreme over the disc of half-heights h(dx) = floor(sqrt(r^2 - dx^2)). ext[k] holds,
// per padded column, the extreme of rows y - k ... y + k and follows y by
// ext_k(y) = op(ext_(k-1)(y - 1), row y + k - 1, row y + k); each output row then
// takes the extreme of ext[h(dx)] shifted by dx, a loop along the row per dx.
template <bool kMax>
void RoundExtreme(CSelection& sel, int32_t r) {
  const int32_t w = sel.Width(), h = sel.Height();
  const uint8_t off = kOffMask<kMax>;
  std::vector<uint8_t> copy(size_t(sel.Stride()) * size_t(h));
  std::memcpy(copy.data(), sel.Pointer(), copy.size());
  auto row = [&](int64_t y) -> const uint8_t* {
    return y >= 0 && y < h ? copy.data() + y * sel.Stride() : nullptr;
  };
  std::vector<int32_t> half(size_t(2 * r + 1));
  for (int32_t dx = -r; dx <= r; ++dx)
    half[size_t(dx + r)] = int32_t(std::floor(std::sqrt(double(r) * r - double(dx) * dx)));
  const size_t pw = size_t(w) + 2 * size_t(r);
  std::vector<std::vector<uint8_t>> ext(size_t(r) + 1, std::vector<uint8_t>(pw, off));
  auto fold = [&](std::vector<uint8_t>& into, const uint8_t* src) {
    if (!src) return;
    uint8_t* d = into.data() + r;
    for (int32_t x = 0; x < w; ++x) d[x] = Pick<kMax>(d[x], src[x]);
  };
  // The state before row 0 (centre row -1): ext_k covers rows -1 - k ... k - 1.
  for (int32_t k = 1; k <= r; ++k) {
    std::copy(ext[size_t(k) - 1].begin(), ext[size_t(k) - 1].end(), ext[size_t(k)].begin());
    fold(ext[size_t(k)], row(k - 1));
  }
  std::vector<uint8_t> acc(static_cast<size_t>(w));
  for (int32_t y = 0; y < h; ++y) {
    for (int32_t k = r; k >= 1; --k) {
      std::copy(ext[size_t(k) - 1].begin(), ext[size_t(k) - 1].end(), ext[size_t(k)].begin());
      fold(ext[size_t(k)], row(int64_t(y) + k - 1));
      fold(ext[size_t(k)], row(int64_t(y) + k));
    }
    std::memcpy(ext[0].data() + r, row(y), size_t(w));
    std::fill(acc.begin(), acc.end(), off);
    for (int32_t dx = -r; dx <= r; ++dx) {
      const uint8_t* src = ext[size_t(half[size_t(dx + r)])].data() + r + dx;
      uint8_t* a = acc.data();
      for (int32_t x = 0; x < w; ++x) a[x] = Pick<kMax>(a[x], src[x]);
    }
    std::memcpy(MaskRow(sel, y), acc.data(), size_t(w));
  }
}

// Running extreme over 2r + 1 positions (van Herk / Gil-Werman: block prefix and
// suffix extremes, three picks per position whatever r) along n positions of `lanes`
// parallel lines; element (i, lane) lies at in[i * inStep + lane]. Positions beyond
// either end count as `off`.
template <bool kMax>
void SlidingExtreme(const uint8_t* in, int64_t inStep, uint8_t* out, int64_t outStep, int32_t n, int32_t lanes,
                    int32_t r, std::vector<uint8_t>& prefix, std::vector<uint8_t>& suffix) {
  const uint8_t off = kOffMask<kMax>;
  const int64_t len = int64_t(n) + 2 * r, block = 2 * int64_t(r) + 1;
  prefix.resize(size_t(len * lanes));
  suffix.resize(size_t(len * lanes));
  // The line at padded position j, or null where it lies beyond the ends (which hold
  // `off`, the neutral value of the pick).
  auto line = [&](int64_t j) -> const uint8_t* {
    const int64_t i = j - r;
    return i >= 0 && i < n ? in + i * inStep : nullptr;
  };
  auto first = [&](uint8_t* to, const uint8_t* v) {
    if (v) std::memcpy(to, v, size_t(lanes));
    else std::memset(to, off, size_t(lanes));
  };
  auto next = [&](uint8_t* to, const uint8_t* from, const uint8_t* v) {
    if (!v) {
      std::memcpy(to, from, size_t(lanes));
      return;
    }
    for (int32_t l = 0; l < lanes; ++l) to[l] = Pick<kMax>(from[l], v[l]);
  };
  for (int64_t start = 0; start < len; start += block) {
    const int64_t end = std::min(start + block, len);
    first(prefix.data() + start * lanes, line(start));
    for (int64_t j = start + 1; j < end; ++j)
      next(prefix.data() + j * lanes, prefix.data() + (j - 1) * lanes, line(j));
    first(suffix.data() + (end - 1) * lanes, line(end - 1));
    for (int64_t j = end - 2; j >= start; --j)
      next(suffix.data() + j * lanes, suffix.data() + (j + 1) * lanes, line(j));
  }
  for (int32_t i = 0; i < n; ++i) {
    const uint8_t* s = suffix.data() + int64_t(i) * lanes;
    const uint8_t* p = prefix.data() + (int64_t(i) + 2 * r) * lanes;
    uint8_t* o = out + int64_t(i) * outStep;
    for (int32_t l = 0; l < lanes; ++l) o[l] = Pick<kMax>(s[l], p[l]);
  }
}

// Extreme over the (2r + 1)-square: columns first, in strips, then rows.
template <bool kMax>
void SquareExtreme(CSelection& sel, int32_t r) {
  const int32_t w = sel.Width(), h = sel.Height(), stride = sel.Stride();
  // A window taller than the mask sees every row; the result is the same.
  const int32_t rv = std::min(r, h - 1);
  std::vector<uint8_t> columns(size_t(stride) * size_t(h));
  std::vector<uint8_t> prefix, suffix;
  constexpr int32_t kStrip = 256;
  for (int32_t x0 = 0; x0 < w; x0 += kStrip) {
    const int32_t lanes = std::min(kStrip, w - x0);
    SlidingExtreme<kMax>(sel.Pointer() + x0, stride, columns.data() + x0, stride, h, lanes, rv, prefix, suffix);
  }
  for (int32_t y = 0; y < h; ++y)
    SlidingExtreme<kMax>(columns.data() + int64_t(y) * stride, 1, MaskRow(sel, y), 1, w, 1, r, prefix, suffix);
}

// Radii beyond the mask's diagonal reach every byte from every byte; the result no
// longer changes, so such a radius is cut to the diagonal.
int32_t ReachOfRound(const CSelection& sel, int32_t radius) {
  const double diagonal = std::hypot(double(sel.Width() - 1), double(sel.Height() - 1));
  return int32_t(std::min<double>(radius, std::ceil(diagonal)));
}

template <bool kMax>
bool RunRound(CSelection& sel, int32_t radius) {
  if (!sel.Pointer() || radius < 0) return false;
  sel.RaiseBeforeSelectionChanged();
  sel.ResetSelectionPosoition();
  const int32_t r = ReachOfRound(sel, radius);
  if (r > 0) RoundExtreme<kMax>(sel, r);
  FinishChange(sel, true);
  return true;
}

template <bool kMax>
bool RunSquare(CSelection& sel, int32_t radius) {
  if (!sel.Pointer()) return false;
  sel.RaiseBeforeSelectionChanged();
  sel.ResetSelectionPosoition();
  int32_t r = std::max(radius, 1);
  if (r >= sel.Width()) r = sel.Width() - 1;
  if (r > 0) SquareExtreme<kMax>(sel, r);
  FinishChange(sel, true);
  return true;
}

}  // namespace

bool CSelection::ExpandRound(int32_t radius) { return RunRound<true>(*this, radius); }
bool CSelection::ShrinkRound(int32_t radius) { return RunRound<false>(*this, radius); }
bool CSelection::ExpandRect(int32_t radius) { return RunSquare<true>(*this, radius); }
bool CSelection::ShrinkRect(int32_t radius) { return RunSquare<false>(*this, radius); }

bool CSelection::Border(int32_t radius, bool round) {
  if (!Pointer() || (round && radius < 0)) return false;
  RaiseBeforeSelectionChanged();
  ResetSelectionPosoition();
  CSelection inner;
  if (!inner.CreateNewSelection(Width(), Height())) {
    FinishChange(*this, false);
    return false;
  }
  std::memcpy(inner.Pointer(), Pointer(), size_t(Stride()) * size_t(Height()));
  if (round) {
    inner.ShrinkRound(radius);
    AsInnerCall(*this, [&] { return ExpandRound(radius); });
  } else {
    inner.ShrinkRect(radius);
    AsInnerCall(*this, [&] { return ExpandRect(radius); });
  }
  for (int32_t y = 0; y < Height(); ++y) {
    uint8_t* m = MaskRow(*this, y);
    const uint8_t* s = MaskRow(inner, y);
    for (int32_t x = 0; x < Width(); ++x) m[x] = uint8_t(m[x] > s[x] ? m[x] - s[x] : 0);
  }
  inner.DisposeResource();
  FinishChange(*this, true);
  return true;
}
