#pragma once
#include <algorithm>
#include <array>
#include <climits>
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

namespace boxsums {

// The walk both forms share. Col is the type of a column sum; columns are kept flat, C
// values a column. addRow(y, times, col) adds `times` times row y (inside the image) to
// every column sum, moveRow(enter, leave, col) adds row `enter` and takes row `leave`
// away. take(x, y, const BoxSum<C>& sum) receives the window sums as ForEachBoxSum says.
template <int C, class Col, class AddRow, class MoveRow, class Take>
void Walk(int32_t width, int32_t height, int32_t x0, int32_t x1, int32_t y0, int32_t y1, int32_t r, int32_t c0,
          int32_t c1, int64_t bytesPerRow, AddRow&& addRow, MoveRow&& moveRow, Take&& take) {
  const int32_t cols = c1 - c0 + 1;
  // A band starts its column sums from 2R + 1 rows; bands many times that tall keep the
  // start a small part of the work at any radius.
  const int64_t bandRows = std::max<int64_t>(RowsPerBand(bytesPerRow), 16 * (2 * int64_t(r) + 1));
  const int64_t bandBytes = std::max<int64_t>(1, kBandBytes / bandRows);
  ForEachRowBand(y1 - y0 + 1, bandBytes, [&](int32_t first, int32_t end) {
    std::vector<Col> col(size_t(cols) * C, Col{});
    // Rows a..b of the window, clamped: the part above the image counts row 0, the part
    // below counts the last row.
    const auto addRows = [&](int64_t a, int64_t b) {
      if (a < 0) addRow(0, std::min<int64_t>(b, -1) - a + 1, col.data());
      for (int64_t y = std::max<int64_t>(a, 0); y <= std::min<int64_t>(b, height - 1); ++y)
        addRow(int32_t(y), 1, col.data());
      if (b > height - 1) addRow(height - 1, b - std::max<int64_t>(a, height) + 1, col.data());
    };
    const auto column = [&](int64_t x) -> const Col* {
      return col.data() + size_t(std::clamp<int64_t>(x, 0, width - 1) - c0) * C;
    };

    for (int32_t i = first; i < end; ++i) {
      const int32_t y = y0 + i;
      if (i == first) {
        addRows(int64_t(y) - r, int64_t(y) + r);
      } else {
        const int64_t enter = std::min<int64_t>(int64_t(y) + r, height - 1);
        const int64_t leave = std::max<int64_t>(int64_t(y) - r - 1, 0);
        if (enter != leave) moveRow(int32_t(enter), int32_t(leave), col.data());
      }
      // The window sum at the left edge of the box, the clamped stretches as multiples.
      BoxSum<C> w{};
      const int64_t a = int64_t(x0) - r, b = int64_t(x0) + r;
      const auto addCols = [&](int64_t from, int64_t to, int64_t times) {
        for (int64_t x = from; x <= to; ++x)
          for (int c = 0; c < C; ++c) w[size_t(c)] += times * int64_t(column(x)[c]);
      };
      if (a < 0) addCols(0, 0, std::min<int64_t>(b, -1) - a + 1);
      addCols(std::max<int64_t>(a, 0), std::min<int64_t>(b, width - 1), 1);
      if (b > width - 1) addCols(width - 1, width - 1, b - std::max<int64_t>(a, width) + 1);
      take(x0, y, w);
      const auto slide = [&](int32_t x, const Col* in, const Col* out) {
        for (int c = 0; c < C; ++c) w[size_t(c)] += int64_t(in[c]) - int64_t(out[c]);
        take(x, y, w);
      };
      // Columns x + r and x - r - 1 both inside the image from x = r + 1 to
      // width - 1 - r: there the window moves without clamping.
      const int32_t midFrom = int32_t(std::clamp<int64_t>(int64_t(r) + 1, x0 + 1, int64_t(x1) + 1));
      const int32_t midTo = int32_t(std::clamp<int64_t>(int64_t(width) - 1 - r, int64_t(midFrom) - 1, x1));
      int32_t x = x0 + 1;
      for (; x < midFrom; ++x) slide(x, column(int64_t(x) + r), column(int64_t(x) - r - 1));
      for (; x <= midTo; ++x) slide(x, col.data() + size_t(x + r - c0) * C, col.data() + size_t(x - r - 1 - c0) * C);
      for (; x <= x1; ++x) slide(x, column(int64_t(x) + r), column(int64_t(x) - r - 1));
    }
  });
}

}  // namespace boxsums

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
  boxsums::Walk<C, int64_t>(
      width, height, x0, x1, y0, y1, r, c0, c1, bytesPerRow,
      [&](int32_t y, int64_t times, int64_t* col) {
        BoxSum<C> v{};
        for (int32_t x = c0; x <= c1; ++x, col += C) {
          sample(x, y, v);
          for (int c = 0; c < C; ++c) col[c] += times * v[size_t(c)];
        }
      },
      [&](int32_t enter, int32_t leave, int64_t* col) {
        BoxSum<C> v{};
        for (int32_t x = c0; x <= c1; ++x, col += C) {
          sample(x, enter, v);
          for (int c = 0; c < C; ++c) col[c] += v[size_t(c)];
          sample(x, leave, v);
          for (int c = 0; c < C; ++c) col[c] -= v[size_t(c)];
        }
      },
      take);
}

// The same sums for pixels of C bytes each (channel c of pixel (x, y) is byte c at
// bits + y x stride + x x C). A column sum is at most (2R + 1) x 255, so the column sums
// are kept in 32 bits and a row moves them in one pass over its bytes.
template <int C, class Take>
void ForEachByteBoxSum(int32_t width, int32_t height, int32_t x0, int32_t x1, int32_t y0, int32_t y1,
                       int32_t radius, const uint8_t* bits, int64_t stride, Take&& take) {
  static_assert((2 * int64_t(kMaxBoxRadius) + 1) * 255 <= INT32_MAX);
  if (width <= 0 || height <= 0 || x0 > x1 || y0 > y1) return;
  const int32_t r = BoxRadius(radius);
  const int32_t c0 = std::max(0, x0 - r), c1 = std::min(width - 1, x1 + r);
  const size_t n = size_t(c1 - c0 + 1) * C;
  const auto row = [&](int32_t y) { return bits + y * stride + int64_t(c0) * C; };
  boxsums::Walk<C, int32_t>(
      width, height, x0, x1, y0, y1, r, c0, c1, int64_t(x1 - x0 + 1) * C,
      [&](int32_t y, int64_t times, int32_t* col) {
        const uint8_t* p = row(y);
        const int32_t t = int32_t(times);
        for (size_t k = 0; k < n; ++k) col[k] += t * int32_t(p[k]);
      },
      [&](int32_t enter, int32_t leave, int32_t* col) {
        const uint8_t* e = row(enter);
        const uint8_t* l = row(leave);
        for (size_t k = 0; k < n; ++k) col[k] += int32_t(e[k]) - int32_t(l[k]);
      },
      take);
}

// The number of pixels of a window of the given radius, (2R + 1)^2.
inline int64_t BoxArea(int32_t radius) {
  const int64_t side = 2 * int64_t(BoxRadius(radius)) + 1;
  return side * side;
}

// sum / area for window sums of bytes (the quotient 0..255), without a division a pixel.
// Up to an area of 2^28 the product with m = ceil(2^64 / area) gives the truncated quotient
// exactly: with e = m area - 2^64 < area, sum m / 2^64 exceeds sum / area by sum e /
// (area 2^64) < 255 area^2 / (area 2^64) <= 1 / area, too little to pass the next whole
// number. Larger areas take the product with the reciprocal in doubles, which is within
// one of the quotient and is then corrected.
class BoxMean {
 public:
  explicit BoxMean(int64_t area)
      : area_(area), inverse_(1.0 / double(area)),
        magic_(area <= kMagicArea ? ~uint64_t(0) / uint64_t(area) + 1 : 0) {}
  uint8_t operator()(int64_t sum) const {
    if (magic_ != 0) return uint8_t((unsigned __int128)uint64_t(sum) * magic_ >> 64);
    int64_t q = int64_t(double(sum) * inverse_);
    if (q * area_ > sum) --q;
    else if ((q + 1) * area_ <= sum) ++q;
    return uint8_t(q);
  }

 private:
  static constexpr int64_t kMagicArea = int64_t(1) << 28;
  int64_t area_;
  double inverse_;
  uint64_t magic_;
};
