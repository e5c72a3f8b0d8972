// Growing and shrinking the mask by a disc or a square, and the border band between
// the two.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

#include "image/selection/cselection.h"
#include "image/ops/row_bands.h"
#include "image/selection/mask_extremes.h"
#include "image/selection/selection_protocol.h"

using namespace SelectionSteps;

namespace {

// Positions off the mask: nothing for a growth, selected for a shrink, so the edge
// of the image neither adds to a selection nor eats into one.
template <bool kMax>
constexpr uint8_t kOffMask = kMax ? 0 : 255;

// Extreme over the disc of half-heights h(dx) = floor(sqrt(r^2 - dx^2)). ext[k] holds,
// per padded column, the extreme of rows y - k ... y + k and follows y by
// ext_k(y) = op(ext_(k-1)(y - 1), row y + k - 1, row y + k); each output row then
// takes the extreme of ext[h(dx)] shifted by dx, a loop along the row per dx. Bands of
// rows on the pool start their table afresh (ext_k(y0) = op(ext_(k-1)(y0), row y0 - k,
// row y0 + k)); the extremes are exact, so the bands change no byte.
template <bool kMax>
void RoundExtreme(CSelection& sel, int32_t r) {
  const int32_t w = sel.Width(), h = sel.Height(), stride = sel.Stride();
  const uint8_t off = kOffMask<kMax>;
  std::unique_ptr<uint8_t[]> copy(new uint8_t[size_t(stride) * size_t(h)]);
  ForEachRowBand(h, stride, [&](int32_t y0, int32_t y1) {
    std::memcpy(copy.get() + int64_t(y0) * stride, MaskRow(sel, y0), size_t(y1 - y0) * size_t(stride));
  });
  auto row = [&](int64_t y) -> const uint8_t* { return y >= 0 && y < h ? copy.get() + y * stride : nullptr; };
  std::vector<int32_t> half(size_t(2 * r + 1));
  for (int32_t dx = -r; dx <= r; ++dx)
    half[size_t(dx + r)] = int32_t(std::floor(std::sqrt(double(r) * r - double(dx) * dx)));
  const int64_t pw = int64_t(w) + 2 * int64_t(r);
  const maskextremes::Forms<kMax> extremes = maskextremes::FormsAt<kMax>(Simd::Active());
  // ext_k = op(from, rows a and b), either row possibly off the mask.
  auto fold = [&](uint8_t* to, const uint8_t* from, const uint8_t* a, const uint8_t* b) {
    const int32_t n = w;  // a copy the byte stores cannot be taken to change
    uint8_t* d = to + r;
    const uint8_t* f = from + r;
    if (a && b) {
      extremes.Triple(d, f, a, b, n);
    } else if (a || b) {
      extremes.Pair(d, f, a ? a : b, n);
    } else if (d != f) {
      std::memcpy(d, f, size_t(n));
    }
  };
  // A table per band while it stays small; a wide one is built once, in one band.
  const int64_t table = (int64_t(r) + 1) * pw;
  // A band's rows take about r passes over the row each; its table starts with 2r.
  const int32_t per = table <= (int64_t(1) << 22) ? std::max(4 * r, RowsPerBand(int64_t(w) * r)) : h;
  const int32_t bands = (h + per - 1) / per;
  ThreadPool::Run(bands, [&](int32_t band) {
    const int32_t y0 = band * per, y1 = std::min(h, y0 + per), n = w;
    thread_local std::vector<uint8_t> ext, acc;
    ext.assign(size_t(table), off);
    acc.resize(size_t(n));
    auto extRow = [&](int32_t k) { return ext.data() + int64_t(k) * pw; };
    for (int32_t y = y0; y < y1; ++y) {
      if (y == y0) {
        if (const uint8_t* m = row(y)) std::memcpy(extRow(0) + r, m, size_t(n));
        for (int32_t k = 1; k <= r; ++k) fold(extRow(k), extRow(k - 1), row(int64_t(y) - k), row(int64_t(y) + k));
      } else {
        for (int32_t k = r; k >= 1; --k) fold(extRow(k), extRow(k - 1), row(int64_t(y) + k - 1), row(int64_t(y) + k));
        if (const uint8_t* m = row(y)) std::memcpy(extRow(0) + r, m, size_t(n));
      }
      // The extreme so far passes between the mask row and the scratch row, one shifted
      // column at a time; the 2r + 1 columns end on the mask row.
      uint8_t* out = MaskRow(sel, y);
      uint8_t* to = out;
      const uint8_t* from = nullptr;
      for (int32_t dx = -r; dx <= r; ++dx) {
        const uint8_t* src = extRow(half[size_t(dx + r)]) + r + dx;
        if (from) extremes.Pair(to, from, src, n);
        else std::memcpy(to, src, size_t(n));
        from = to;
        to = to == out ? acc.data() : out;
      }
    }
  });
}

// Extreme over windows of 2r + 1 positions along a row: positions beyond either end
// count as `off`. The row is padded into `a`, then windows double (1, 2, 4, ...) up
// to the largest power of two p <= 2r + 1 in passes the compiler runs on whole
// vectors; a window of 2r + 1 is then two overlapping windows of p.
template <bool kMax>
void RowExtreme(const maskextremes::Forms<kMax>& extremes, const uint8_t* in, uint8_t* out, int32_t n, int32_t r,
                std::vector<uint8_t>& a, std::vector<uint8_t>& b) {
  const uint8_t off = kOffMask<kMax>;
  const int64_t len = int64_t(n) + 2 * int64_t(r), window = 2 * int64_t(r) + 1;
  a.resize(size_t(len));
  b.resize(size_t(len));
  std::memset(a.data(), off, size_t(r));
  std::memcpy(a.data() + r, in, size_t(n));
  std::memset(a.data() + r + n, off, size_t(r));
  uint8_t* __restrict src = a.data();
  uint8_t* __restrict dst = b.data();
  int64_t p = 1, valid = len;  // src[i] holds the extreme of [i, i + p) for i < valid
  for (; 2 * p <= window; p *= 2) {
    valid -= p;
    extremes.Pair(dst, src, src + p, valid);
    std::swap(src, dst);
  }
  const int64_t second = window - p;
  extremes.Pair(out, src, src + second, n);
}

// Extreme over the (2r + 1)-square: down the columns in bands of rows on the pool
// (blocks of 2r + 1 rows from row -r with prefix and suffix extremes in each, the
// extreme of a window being the suffix extreme of its first row's block and the
// prefix extreme of its last row's), then along each row, also in bands. The extreme is exact however the
// rows are cut, so the bytes do not depend on the bands or the threads.
template <bool kMax>
void SquareExtreme(CSelection& sel, int32_t r) {
  const int32_t w = sel.Width(), h = sel.Height();
  const uint8_t off = kOffMask<kMax>;
  // A window taller than the mask sees every row; the result is the same.
  const int32_t rv = std::min(r, h - 1);
  const int64_t k = 2 * int64_t(rv) + 1;
  const maskextremes::Forms<kMax> extremes = maskextremes::FormsAt<kMax>(Simd::Active());
  std::unique_ptr<uint8_t[]> columns(new uint8_t[size_t(w) * size_t(h)]);
  auto sourceRow = [&](int64_t j) -> const uint8_t* { return j >= 0 && j < h ? MaskRow(sel, int32_t(j)) : nullptr; };
  auto blockStart = [&](int64_t j) { return j - (j + rv) % k; };  // for j >= -rv
  // Row j of a running extreme: the block's first row starts it, later rows fold into
  // the row before (`from`).
  auto step = [&](uint8_t* to, const uint8_t* from, int64_t j) {
    const uint8_t* s = sourceRow(j);
    const int32_t n = w;  // a copy the byte stores cannot be taken to change
    if (!from) {
      if (s) std::memcpy(to, s, size_t(n));
      else std::memset(to, off, size_t(n));
    } else if (s) {
      extremes.Pair(to, from, s, n);
    } else {
      std::memcpy(to, from, size_t(n));
    }
  };
  // Bands at least a window tall, so that the rows a band runs through beyond its own
  // stay a fraction of its work.
  const int32_t per = std::max<int32_t>(RowsPerBand(4 * int64_t(w)), int32_t(std::min<int64_t>(k, h)));
  const int32_t bands = (h + per - 1) / per;
  ThreadPool::Run(bands, [&](int32_t band) {
    const int32_t y0 = band * per, y1 = std::min(h, y0 + per), n = w;
    thread_local std::vector<uint8_t> prefix, suffix;
    // Prefix extremes of rows pStart ... y1 + rv - 1, suffix extremes of y0 - rv ... sEnd.
    const int64_t pStart = blockStart(int64_t(y0) + rv), pEnd = int64_t(y1) + rv;
    const int64_t sFirst = int64_t(y0) - rv, sLast = blockStart(int64_t(y1) - rv - 1) + k - 1;
    prefix.resize(size_t(pEnd - pStart) * size_t(n));
    suffix.resize(size_t(sLast - sFirst + 1) * size_t(n));
    for (int64_t j = pStart; j < pEnd; ++j) {
      uint8_t* to = prefix.data() + (j - pStart) * n;
      step(to, j == blockStart(j) ? nullptr : to - n, j);
    }
    for (int64_t j = sLast; j >= sFirst; --j) {
      uint8_t* to = suffix.data() + (j - sFirst) * n;
      step(to, j == blockStart(j) + k - 1 ? nullptr : to + n, j);
    }
    for (int32_t y = y0; y < y1; ++y) {
      const uint8_t* s = suffix.data() + (int64_t(y) - rv - sFirst) * n;
      const uint8_t* p = prefix.data() + (int64_t(y) + rv - pStart) * n;
      uint8_t* c = columns.get() + int64_t(y) * n;
      extremes.Pair(c, s, p, n);
    }
  });
  ForEachRowBand(h, int64_t(w) * 6, [&](int32_t y0, int32_t y1) {
    thread_local std::vector<uint8_t> a, b;
    for (int32_t y = y0; y < y1; ++y) RowExtreme<kMax>(extremes, columns.get() + int64_t(y) * w, MaskRow(sel, y), w, r, a, b);
  });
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
  const int32_t w = Width();
  for (int32_t y = 0; y < Height(); ++y) {
    uint8_t* m = MaskRow(*this, y);
    const uint8_t* s = MaskRow(inner, y);
    for (int32_t x = 0; x < w; ++x) m[x] = uint8_t(m[x] > s[x] ? m[x] - s[x] : 0);
  }
  inner.DisposeResource();
  FinishChange(*this, true);
  return true;
}
