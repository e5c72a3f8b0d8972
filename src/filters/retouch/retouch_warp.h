#pragma once
#include <array>
#include <cstdint>
#include <vector>

// The retouch warps: eye scaling, and the liquefy engine (face thinning is the same
// engine with two of its tools). Pictures are 24-bit pixels of one size and stride.
namespace retouch {

// The picture at a real point with 10-bit bilinear weights, the point clamped to the
// picture: the last column and row are read as themselves.
void BilinearSample(const uint8_t* pixels, int32_t stride, int32_t width, int32_t height, double sx, double sy,
                    uint8_t out[3]);

// Scales the disc of radius R around (cx, cy) by strength S percent (content grows for
// S > 0), sampling `before`; then `before` takes the result, so the next click scales
// it again. Pictures one pixel wide or high stay as they are.
void ScaleEye(uint8_t* work, uint8_t* before, int32_t stride, int32_t width, int32_t height, int32_t cx, int32_t cy,
              int32_t radius, int32_t strength);

// The liquefy tools, by their buttons' order.
namespace LiquefyTool {
constexpr int32_t Forward = 0, Reconstruct = 1, TwirlClockwise = 2, TwirlAnticlockwise = 3, Pucker = 4, Bloat = 5,
                  PushUpLeft = 6, PushDownRight = 7, MirrorUpLeft = 8, MirrorDownRight = 9;
}

// The accumulated displacement of every pixel (the work shows the unedited picture at
// the pixel plus its displacement), the buffers of one dab, and the falloff.
struct WarpField {
  int32_t Width = 0, Height = 0, MaxRadius = 0;
  std::vector<double> DisplacementX, DisplacementY, DabBufferX, DabBufferY;
  std::array<double, 250> FalloffTable{};

  // Zeroed fields for a picture and the largest brush; false (nothing held) when the
  // memory is not there.
  bool Allocate(int32_t width, int32_t height, int32_t maxRadius);
  // The bytes Allocate asks for.
  static int64_t BytesFor(int32_t width, int32_t height, int32_t maxRadius);
  void Clear();
};

// The bell of the brush for the tool, the strength (1..100) and the density (1..100).
void BuildFalloffTable(WarpField& f, int32_t tool, int32_t strength, int32_t density);

// One dab of `tool` at (cx, cy) with the step (dx, dy), resampling `backup` into `work`.
void WarpDab(WarpField& f, const uint8_t* backup, uint8_t* work, int32_t stride, int32_t cx, int32_t cy, double dx,
             double dy, int32_t radius, int32_t tool);
// Dabs about half a radius apart from next to (x2, y2) back to (x1, y1), each moving the
// content along the drag by its share.
void WarpStroke(WarpField& f, const uint8_t* backup, uint8_t* work, int32_t stride, int32_t x1, int32_t y1, int32_t x2,
                int32_t y2, int32_t radius, int32_t tool);

}  // namespace retouch
