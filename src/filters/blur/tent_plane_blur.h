#pragma once
#include <cstdint>
#include <memory>
#include <span>

#include "filters/blur/tent_plane_blur_lanes.h"

namespace Utility {

// Triangular blur of an 8-bit plane (weights 1, 2, ..., R + 1, ..., 2, 1; edges repeat
// the first and last pixel), columns first, then rows, each result the weighted sum
// divided by (R + 1)^2 with truncation. The first `width` bytes of each of `height`
// rows of `stride` bytes are used. A plane too small for its dimensions, a
// non-positive size or a negative radius leaves the bytes as they are.
// The plane runs in bands of rows on the thread pool with the same bytes at any thread
// count.
void BlurGrayPlane(std::span<uint8_t> plane, int32_t stride, int32_t width, int32_t height, int32_t radius);
// The same with a copy of the plane (stride x (height - 1) + width bytes) kept in a
// scratch supplied by the caller, so a repeated call reuses its pages; a smaller
// scratch is replaced by a fresh one.
void BlurGrayPlane(std::span<uint8_t> plane, int32_t stride, int32_t width, int32_t height, int32_t radius,
                   std::span<uint8_t> scratch);
// From `source` into `target`, both of that layout and apart; the bytes of `target`
// past each row's width stay. Either plane too small leaves `target` as it is.
void BlurGrayPlane(std::span<const uint8_t> source, std::span<uint8_t> target, int32_t stride, int32_t width,
                   int32_t height, int32_t radius);

// The blurred rows of a plane one after another from any first row, for work that uses
// each row while it is in the cache. The plane must hold its dimensions (stride x
// (height - 1) + width bytes, 0 < width <= stride, height > 0, radius >= 0) and stay
// unchanged while rows are taken.
class PlaneBlurRows {
 public:
  PlaneBlurRows(const uint8_t* plane, int32_t stride, int32_t width, int32_t height, int32_t radius, int32_t first);
  ~PlaneBlurRows();
  PlaneBlurRows(const PlaneBlurRows&) = delete;
  PlaneBlurRows& operator=(const PlaneBlurRows&) = delete;
  // The next row's `width` blurred bytes (at most height - first rows).
  void Next(uint8_t* out);

  // The rows a band of such walks should take: starting a walk sums a window of up to
  // 2R + 3 rows, which stays small beside the band's own rows.
  static int32_t BandRows(int32_t height, int32_t radius);

  class Walk;

 private:
  std::unique_ptr<Walk> walk_;
};

// The first pass alone (the columns) from any first row, a row at a time, for planes
// whose rows are strips of wider rows: it asks for the rows a few steps ahead, where the
// processor's own prefetch does not follow. The same conditions on the plane as above.
class PlaneBlurColumns {
 public:
  PlaneBlurColumns(const uint8_t* plane, int32_t stride, int32_t width, int32_t height, int32_t radius,
                   int32_t first);
  ~PlaneBlurColumns();
  PlaneBlurColumns(const PlaneBlurColumns&) = delete;
  PlaneBlurColumns& operator=(const PlaneBlurColumns&) = delete;
  // The next row's `width` bytes blurred down the columns.
  void Next(uint8_t* out);

 private:
  std::unique_ptr<PlaneBlurRows::Walk> walk_;
};

// The second pass alone on one line: out[i] for samples line[0 .. count), the line
// readable from line[-(radius + 1)] to line[count + radius] (the edge repeats already in
// place), by the steps of `forms`. Nothing happens for a non-positive count or a
// negative radius.
void BlurPaddedLine(const uint8_t* line, uint8_t* out, int32_t count, int32_t radius, const TentForms& forms);

}  // namespace Utility
