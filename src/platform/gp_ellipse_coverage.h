#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

namespace platform {

// The anti-aliased ellipse of FillEllipse on an 8-bit grey bitmap in an opaque grey
// brush, worked out here instead of by the painter, to the same bytes: the painter's own
// four cubic arcs, flattened as it flattens them, the exact cell-area scan conversion of
// the flattened outline and its solid fill's blend of a covered pixel. Rows can be done
// apart, on any thread, and no painter is started.

// The closed outline in 1/256 pixel, moved by `shift` on both axes.
struct EllipseOutline {
  struct Point {
    int64_t X, Y;
  };
  std::vector<Point> Points;
};
// False where the outline reaches too far out to be worked out here (the painter then
// fills it), or the size is not positive.
bool EllipseOutlineOf(double x, double y, double width, double height, double shift, EllipseOutline& outline);

// A run [First, End) of one row's pixels.
struct RowRun {
  int32_t First = 0, End = 0;
};

// Blends `value` at each pixel's coverage into rows [top, bottom) of an 8-bit plane `width`
// pixels wide, changing none of the run leave[row] of each row where that is given
// (indexed by plane row).
void BlendEllipse(const EllipseOutline& outline, uint8_t* plane, size_t stride, int32_t width, int32_t top,
                  int32_t bottom, uint8_t value, const RowRun* leave = nullptr);

// The same a row at a time: the coverage of rows [top, bottom) is worked out at once,
// and each row blended when the caller asks, so that it can work on the row right
// before and after while the row is in the cache. It works in buffers of its thread:
// one at a time on a thread.
struct EllipseCells;
class EllipseRowBlender {
 public:
  EllipseRowBlender(const EllipseOutline& outline, int32_t width, int32_t top, int32_t bottom);
  EllipseRowBlender(const EllipseRowBlender&) = delete;
  EllipseRowBlender& operator=(const EllipseRowBlender&) = delete;
  // Blends into `bytes`, plane row `row` (within [top, bottom)), changing none of `leave`.
  void BlendRow(uint8_t* bytes, int32_t row, uint8_t value, RowRun leave = {}) const;

 private:
  const EllipseCells* cells_ = nullptr;
  int32_t width_ = 0, top_ = 0, bottom_ = 0;
};

}  // namespace platform
