#pragma once
#include <cstdint>
#include <vector>

#include <pixman.h>

#include "platform/geometry.h"

namespace platform {

// How two regions are combined.
enum class RegionCombine { And = 1, Or = 2, Xor = 3, Diff = 4, Copy = 5 };

// A set of pixels held as rectangles in canonical bands: sorted top to bottom, then
// left to right, touching spans of a band merged and equal neighbouring bands joined.
// Rectangles are right- and bottom-exclusive.
class Region {
 public:
  Region();
  explicit Region(const Rect& r);  // an empty rectangle gives an empty region
  ~Region();
  Region(const Region& other);
  Region& operator=(const Region& other);
  Region(Region&& other) noexcept;
  Region& operator=(Region&& other) noexcept;

  // Any rectangles, in any order, overlapping or empty; the result is normalised.
  static Region FromRects(const std::vector<Rect>& rects);
  // The runs a scan of rows finds: rectangles one row high, the parts' lists one after
  // another rows from top to bottom, a row's runs left to right with gaps between them.
  // The same region as FromRects of them all, made in one pass with no sorting (input
  // not in that order is handed to FromRects).
  static Region FromRowRuns(const std::vector<std::vector<Rect>>& parts);
  // this := FromRowRuns(parts), in the block of rectangles this region holds where that
  // is large enough, so that a region rebuilt again and again keeps its memory.
  void AssignRowRuns(const std::vector<std::vector<Rect>>& parts);

  bool IsEmpty() const;
  Rect Bounds() const;  // all 0 for an empty region
  std::vector<Rect> Rects() const;
  bool Contains(int32_t x, int32_t y) const;
  void Offset(int32_t dx, int32_t dy);

  // this := a <mode> b (Copy takes a). Either operand may be this region.
  void Combine(const Region& a, const Region& b, RegionCombine mode);

  // The region data block: a 32-byte header (size 32, type 1, count, count x 16,
  // bounds) followed by count 16-byte rectangles.
  std::vector<uint8_t> RegionData() const;

  friend bool operator==(const Region& a, const Region& b);

 private:
  pixman_region32_t r_;
};

}  // namespace platform
