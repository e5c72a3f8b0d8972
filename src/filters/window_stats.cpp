#include "filters/window_stats.h"

#include <algorithm>
#include <vector>

#include "image/ops/thread_pool.h"

namespace binarise {
namespace {

int32_t ClampRadius(int32_t r) { return std::clamp(r, 0, kMaxWindowRadius); }

// Splits `count` items into parts of at least `minPart` and runs fn(first, end) for each
// on the pool. The parts depend only on the counts.
template <class Fn>
void ForEachPart(int32_t count, int32_t minPart, Fn&& fn) {
  const int32_t per = std::max(minPart, 1);
  const int32_t parts = int32_t((int64_t(count) + per - 1) / per);
  ThreadPool::Run(parts, [&](int32_t i) {
    const int32_t first = int32_t(int64_t(i) * per);
    fn(first, std::min(count, first + per));
  });
}

// Sliding extremes of window w over n values (n >= w): out[s] = op over v[s .. s + w - 1],
// by prefix and suffix extremes within blocks of w. v, g and h hold `lanes` values per
// position, so one call serves a strip of columns.
template <class Op>
void SlidingExtremes(const uint8_t* v, int32_t n, int32_t w, int32_t lanes, uint8_t* g, uint8_t* h, uint8_t* out,
                     int64_t outStride, Op op) {
  for (int32_t bs = 0; bs < n; bs += w) {
    const int32_t be = std::min(bs + w, n);
    std::copy_n(v + int64_t(bs) * lanes, lanes, g + int64_t(bs) * lanes);
    for (int32_t j = bs + 1; j < be; ++j)
      for (int32_t k = 0; k < lanes; ++k)
        g[int64_t(j) * lanes + k] = op(g[int64_t(j - 1) * lanes + k], v[int64_t(j) * lanes + k]);
    std::copy_n(v + int64_t(be - 1) * lanes, lanes, h + int64_t(be - 1) * lanes);
    for (int32_t j = be - 2; j >= bs; --j)
      for (int32_t k = 0; k < lanes; ++k)
        h[int64_t(j) * lanes + k] = op(h[int64_t(j + 1) * lanes + k], v[int64_t(j) * lanes + k]);
  }
  for (int32_t s = 0; s + w <= n; ++s)
    for (int32_t k = 0; k < lanes; ++k)
      out[s * outStride + k] = op(h[int64_t(s) * lanes + k], g[int64_t(s + w - 1) * lanes + k]);
}

const auto kMin = [](uint8_t a, uint8_t b) { return a < b ? a : b; };
const auto kMax = [](uint8_t a, uint8_t b) { return a > b ? a : b; };

}  // namespace

void ForEachWindowSum(const BytePlane& plane, int32_t r, const platform::Rect& area, bool withSquares,
                      const WindowSumRow& fn) {
  r = ClampRadius(r);
  const int32_t W = plane.Width, H = plane.Height;
  const int32_t c0 = std::max(0, area.Left - r), c1 = std::min(W - 1, area.Right + r);
  const int32_t nc = c1 - c0 + 1, nx = area.Right - area.Left + 1;
  const int32_t rows = area.Bottom - area.Top + 1;
  // A band starts its column sums afresh, which costs up to 2r + 1 rows: bands of at
  // least four windows keep that small beside their work.
  ForEachPart(rows, std::max(64, 4 * std::min(2 * r + 1, H)), [&](int32_t first, int32_t end) {
    std::vector<int64_t> colSum(static_cast<size_t>(nc), 0), colSq(withSquares ? size_t(nc) : 0, 0);
    std::vector<int64_t> preSum(size_t(nc) + 1), preSq(withSquares ? size_t(nc) + 1 : 0);
    std::vector<int64_t> sum(static_cast<size_t>(nx)), sq(withSquares ? size_t(nx) : 0);
    auto addRow = [&](int32_t y, int64_t times) {
      const uint8_t* p = plane.Row(y) + c0;
      for (int32_t c = 0; c < nc; ++c) {
        const int64_t v = p[c];
        colSum[size_t(c)] += times * v;
        if (withSquares) colSq[size_t(c)] += times * v * v;
      }
    };
    const int32_t y0 = area.Top + first;
    // Rows y0 - r .. y0 + r, those beyond the plane repeating its edge rows.
    for (int32_t y = std::max(0, y0 - r); y <= std::min(H - 1, y0 + r); ++y) addRow(y, 1);
    if (r > y0) addRow(0, r - y0);
    if (y0 + r > H - 1) addRow(H - 1, int64_t(y0) + r - (H - 1));
    for (int32_t i = first; i < end; ++i) {
      const int32_t y = area.Top + i;
      if (i > first) {
        const uint8_t* enter = plane.Row(std::min(H - 1, y + r)) + c0;
        const uint8_t* leave = plane.Row(std::max(0, y - 1 - r)) + c0;
        for (int32_t c = 0; c < nc; ++c) {
          const int64_t e = enter[c], l = leave[c];
          colSum[size_t(c)] += e - l;
          if (withSquares) colSq[size_t(c)] += e * e - l * l;
        }
      }
      preSum[0] = 0;
      for (int32_t c = 0; c < nc; ++c) preSum[size_t(c) + 1] = preSum[size_t(c)] + colSum[size_t(c)];
      if (withSquares) {
        preSq[0] = 0;
        for (int32_t c = 0; c < nc; ++c) preSq[size_t(c) + 1] = preSq[size_t(c)] + colSq[size_t(c)];
      }
      for (int32_t k = 0; k < nx; ++k) {
        const int32_t x = area.Left + k;
        const int32_t lo = std::max(0, x - r) - c0, hi = std::min(W - 1, x + r) - c0;
        const int64_t before = std::max<int64_t>(0, int64_t(r) - x);
        const int64_t after = std::max<int64_t>(0, int64_t(x) + r - (W - 1));
        sum[size_t(k)] = preSum[size_t(hi) + 1] - preSum[size_t(lo)];
        if (before) sum[size_t(k)] += before * colSum[0];
        if (after) sum[size_t(k)] += after * colSum[size_t(nc - 1)];
        if (withSquares) {
          sq[size_t(k)] = preSq[size_t(hi) + 1] - preSq[size_t(lo)];
          if (before) sq[size_t(k)] += before * colSq[0];
          if (after) sq[size_t(k)] += after * colSq[size_t(nc - 1)];
        }
      }
      fn(y, sum.data(), withSquares ? sq.data() : nullptr);
    }
  });
}

void ForEachWindowExtrema(const BytePlane& plane, int32_t a, int32_t b, const platform::Rect& area,
                          const WindowExtremaRow& fn, Extremes wanted) {
  const bool lowest = wanted != Extremes::Highest, highest = wanted != Extremes::Lowest;
  const int32_t W = plane.Width, H = plane.Height;
  // A window reaching past the plane on both sides covers it whole.
  a = std::clamp(a, 0, W);
  b = std::clamp(b, 0, H);
  const int32_t c0 = std::max(0, area.Left - a), c1 = std::min(W - 1, area.Right + a);
  const int32_t nc = c1 - c0 + 1, nx = area.Right - area.Left + 1;
  const int32_t rows = area.Bottom - area.Top + 1;
  // Column extremes over rows y - b .. y + b, one strip of columns at a time; rows
  // outside the plane hold the neutral value, which is the same as clipping.
  std::vector<uint8_t> colLo(size_t(rows) * size_t(nc)), colHi(colLo.size());
  constexpr int32_t kStrip = 64;
  const int32_t wv = 2 * b + 1, nv = rows + 2 * b;
  ForEachPart(nc, kStrip, [&](int32_t first, int32_t end) {
    const int32_t lanes = end - first;
    std::vector<uint8_t> vLo(size_t(nv) * size_t(lanes)), vHi(vLo.size()), g(vLo.size()), h(vLo.size());
    for (int32_t j = 0; j < nv; ++j) {
      const int32_t y = area.Top - b + j;
      uint8_t* lo = vLo.data() + int64_t(j) * lanes;
      uint8_t* hi = vHi.data() + int64_t(j) * lanes;
      if (y < 0 || y >= H) {
        std::fill_n(lo, lanes, uint8_t(255));
        std::fill_n(hi, lanes, uint8_t(0));
        continue;
      }
      std::copy_n(plane.Row(y) + c0 + first, lanes, lo);
      std::copy_n(plane.Row(y) + c0 + first, lanes, hi);
    }
    if (lowest) SlidingExtremes(vLo.data(), nv, wv, lanes, g.data(), h.data(), colLo.data() + first, nc, kMin);
    if (highest) SlidingExtremes(vHi.data(), nv, wv, lanes, g.data(), h.data(), colHi.data() + first, nc, kMax);
  });
  // Then along each row over columns x - a .. x + a, columns outside the plane neutral.
  const int32_t wh = 2 * a + 1, nh = nx + 2 * a;
  ForEachPart(rows, 16, [&](int32_t first, int32_t end) {
    const size_t len = static_cast<size_t>(nh);
    std::vector<uint8_t> vLo(len), vHi(len), g(len), h(len);
    std::vector<uint8_t> lo(static_cast<size_t>(nx)), hi(lo.size());
    for (int32_t i = first; i < end; ++i) {
      for (int32_t e = 0; e < nh; ++e) {
        const int32_t x = area.Left - a + e;
        const bool inside = x >= 0 && x < W;
        vLo[size_t(e)] = inside ? colLo[size_t(i) * size_t(nc) + size_t(x - c0)] : 255;
        vHi[size_t(e)] = inside ? colHi[size_t(i) * size_t(nc) + size_t(x - c0)] : 0;
      }
      if (lowest) SlidingExtremes(vLo.data(), nh, wh, 1, g.data(), h.data(), lo.data(), 1, kMin);
      if (highest) SlidingExtremes(vHi.data(), nh, wh, 1, g.data(), h.data(), hi.data(), 1, kMax);
      fn(area.Top + i, lo.data(), hi.data());
    }
  });
}

}  // namespace binarise
