#pragma once
#include <algorithm>
#include <array>
#include <cstdint>
#include <vector>

#include "image/ops/row_bands.h"

// Sums over the (2R + 1) x (2R + 1) square around each pixel of a box, with coordinates
// outside the image replaced by the nearest edge row or column. Column sums and the
// window sum run incrementally, so the cost per pixel does not grow with the radius;
// the stretches of the window that lie beyond an edge are counted as multiples of the
// edge row or column, so even a huge radius costs no more than a small one.
//
// The sums are exact integers, so running the rows in bands (each band starting its
// column sums afresh) gives the same sums as one pass from the top.

// The largest radius the sums take: (2R + 1)^2 x 255 x 255 stays far inside 64 bits, and
// any larger radius gives windows that are, to within a pixel, the whole clamped image.
inline constexpr int32_t kMaxBoxRadius = 1 << 16;

inline int32_t BoxRadius(int32_t radius) { return std::clamp(radius, 0, kMaxBoxRadius); }

// The sums of one window position: one value per channel.
template <int C>
using BoxSum = std::array<int64_t, C>;

// sample(x, y, BoxSum<C>& v) writes the channel values of pixel (x, y) (always inside the
// image); take(x, y, const BoxSum<C>& sum) receives the window sum of every pixel of the
// box x0..x1, y0..y1 (inclusive, inside the image), each row once, rows in bands.
// (The receiver is not called emit: the Qt headers define that word as nothing.)
template <int C, class Sample, class Take>
void ForEachBoxSum(int32_t width, int32_t height, int32_t x0, int32_t x1, int32_t y0, int32_t y1, int32_t radius,
                   int64_t bytesPerRow, Sample&& sample, Take&& take) {
  if (width <= 0 || height <= 0 || x0 > x1 || y0 > y1) return;
  const int32_t r = BoxRadius(radius);
  // The columns whose sums the windows of the box can reach.
  const int32_t c0 = std::max(0, x0 - r), c1 = std::min(width - 1, x1 + r);
  const int32_t cols = c1 - c0 + 1;

  // A band starts its column sums from 2R + 1 rows; bands many times that tall keep the
  // start a small part of the work at any radius.
  const int64_t bandRows = std::max<int64_t>(RowsPerBand(bytesPerRow), 16 * (2 * int64_t(r) + 1));
  const int64_t bandBytes = std::max<int64_t>(1, kBandBytes / bandRows);
  ForEachRowBand(y1 - y0 + 1, bandBytes, [&](int32_t first, int32_t end) {
    std::vector<BoxSum<C>> col(size_t(cols), BoxSum<C>{});
    BoxSum<C> v{};
    const auto addRow = [&](int32_t y, int64_t times) {
      for (int32_t x = c0; x <= c1; ++x) {
        sample(x, y, v);
        BoxSum<C>& s = col[size_t(x - c0)];
        for (int c = 0; c < C; ++c) s[size_t(c)] += times * v[size_t(c)];
      }
    };
    // Rows a..b of the window, clamped: the part above the image counts row 0, the part
    // below counts the last row.
    const auto addRows = [&](int64_t a, int64_t b) {
      if (a < 0) addRow(0, std::min<int64_t>(b, -1) - a + 1);
      for (int64_t y = std::max<int64_t>(a, 0); y <= std::min<int64_t>(b, height - 1); ++y) addRow(int32_t(y), 1);
      if (b > height - 1) addRow(height - 1, b - std::max<int64_t>(a, height) + 1);
    };
    const auto column = [&](int64_t x) -> const BoxSum<C>& {
      return col[size_t(std::clamp<int64_t>(x, 0, width - 1) - c0)];
    };

    for (int32_t i = first; i < end; ++i) {
      const int32_t y = y0 + i;
      if (i == first) {
        addRows(int64_t(y) - r, int64_t(y) + r);
      } else {
        const int64_t enter = std::min<int64_t>(int64_t(y) + r, height - 1);
        const int64_t leave = std::max<int64_t>(int64_t(y) - r - 1, 0);
        if (enter != leave) {
          for (int32_t x = c0; x <= c1; ++x) {
            BoxSum<C>& s = col[size_t(x - c0)];
            sample(x, int32_t(enter), v);
            for (int c = 0; c < C; ++c) s[size_t(c)] += v[size_t(c)];
            sample(x, int32_t(leave), v);
            for (int c = 0; c < C; ++c) s[size_t(c)] -= v[size_t(c)];
          }
        }
      }
      // The window sum at the left edge of the box, the clamped stretches as multiples.
      BoxSum<C> w{};
      const int64_t a = int64_t(x0) - r, b = int64_t(x0) + r;
      const auto addCols = [&](int64_t from, int64_t to, int64_t times) {
        for (int64_t x = from; x <= to; ++x)
          for (int c = 0; c < C; ++c) w[size_t(c)] += times * column(x)[size_t(c)];
      };
      if (a < 0) addCols(0, 0, std::min<int64_t>(b, -1) - a + 1);
      addCols(std::max<int64_t>(a, 0), std::min<int64_t>(b, width - 1), 1);
      if (b > width - 1) addCols(width - 1, width - 1, b - std::max<int64_t>(a, width) + 1);
      take(x0, y, w);
      const auto slide = [&](int32_t x, const BoxSum<C>& in, const BoxSum<C>& out) {
        for (int c = 0; c < C; ++c) w[size_t(c)] += in[size_t(c)] - out[size_t(c)];
        take(x, y, w);
      };
      // Columns x + r and x - r - 1 both inside the image from x = r + 1 to
      // width - 1 - r: there the window moves without clamping.
      const int32_t midFrom = int32_t(std::clamp<int64_t>(int64_t(r) + 1, x0 + 1, int64_t(x1) + 1));
      const int32_t midTo = int32_t(std::clamp<int64_t>(int64_t(width) - 1 - r, int64_t(midFrom) - 1, x1));
      int32_t x = x0 + 1;
      for (; x < midFrom; ++x) slide(x, column(int64_t(x) + r), column(int64_t(x) - r - 1));
      for (; x <= midTo; ++x) slide(x, col[size_t(x + r - c0)], col[size_t(x - r - 1 - c0)]);
      for (; x <= x1; ++x) slide(x, column(int64_t(x) + r), column(int64_t(x) - r - 1));
    }
  });
}

// The number of pixels of a window of the given radius, (2R + 1)^2.
inline int64_t BoxArea(int32_t radius) {
  const int64_t side = 2 * int64_t(BoxRadius(radius)) + 1;
  return side * side;
}

// sum / area for window sums of bytes (the quotient 0..255), without a 64-bit division a
// pixel: the product with the reciprocal is within one of the quotient and is then
// corrected, so the result is the truncated quotient exactly.
class BoxMean {
 public:
  explicit BoxMean(int64_t area) : area_(area), inverse_(1.0 / double(area)) {}
  uint8_t operator()(int64_t sum) const {
    int64_t q = int64_t(double(sum) * inverse_);
    if (q * area_ > sum) --q;
    else if ((q + 1) * area_ <= sum) ++q;
    return uint8_t(q);
  }

 private:
  int64_t area_;
  double inverse_;
};
