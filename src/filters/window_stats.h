#pragma once
#include <cstdint>
#include <functional>

#include "platform/geometry.h"

// Window statistics of a one-byte plane for the local thresholds, at a cost per pixel
// that does not grow with the window. Rows are handed out on the thread pool; the sums
// and extremes are exact integers, so the split never changes a result.
namespace binarise {

struct BytePlane {
  const uint8_t* Bits = nullptr;
  int64_t Stride = 0;
  int32_t Width = 0, Height = 0;
  const uint8_t* Row(int32_t y) const { return Bits + y * Stride; }
};

// Radii beyond this are taken as this: the sums stay within 64 bits.
inline constexpr int32_t kMaxWindowRadius = 100000;

// For every row y of `area` (inside the plane), fn(y, sum, squares): sum[i] and, when
// `withSquares`, squares[i] (else null) over the (2r + 1) x (2r + 1) window centred on
// (area.Left + i, y), the plane's edge pixels repeated outward.
using WindowSumRow = std::function<void(int32_t y, const int64_t* sum, const int64_t* squares)>;
void ForEachWindowSum(const BytePlane& plane, int32_t r, const platform::Rect& area, bool withSquares,
                      const WindowSumRow& fn);

// For every row y of `area`, fn(y, lo, hi): the lowest and highest level over columns
// x - a .. x + a and rows y - b .. y + b clipped to the plane, for x = area.Left + i.
// `wanted` leaves out the extreme a caller does not read (its row is then all 0).
enum class Extremes { Both, Lowest, Highest };
using WindowExtremaRow = std::function<void(int32_t y, const uint8_t* lo, const uint8_t* hi)>;
void ForEachWindowExtrema(const BytePlane& plane, int32_t a, int32_t b, const platform::Rect& area,
                          const WindowExtremaRow& fn, Extremes wanted = Extremes::Both);

}  // namespace binarise
