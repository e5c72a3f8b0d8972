#pragma once
#include <cstdint>
#include <vector>

#include "platform/gp_bitmap.h"

namespace platform {

struct GpPointF {
  float X = 0;
  float Y = 0;
};

// The colour stops of a gradient brush: ARGB colours at positions 0..1. Equal
// positions make a hard step. Whatever the positions, every point of the brush has a
// colour: before the first stop it is the first colour; where no pair of stops
// encloses a position (at or past the last stop, or among stops out of order) it is
// the last colour. Between the two stops that enclose it, each of alpha, red, green
// and blue runs linearly, rounded to the nearest byte with halves to even.
class PresetBlend {
 public:
  PresetBlend() = default;
  // Takes the first min(colors, positions) entries.
  PresetBlend(const std::vector<uint32_t>& colors, const std::vector<float>& positions);
  bool Empty() const { return colors_.empty(); }
  uint32_t ColorAt(double position) const;

 private:
  std::vector<uint32_t> colors_;
  std::vector<float> positions_;
};

// Wrap modes of a line gradient outside its two points.
namespace WrapMode {
constexpr int32_t Tile = 0, TileFlipX = 1, TileFlipY = 2, TileFlipXY = 3, Clamp = 4;
}  // namespace WrapMode

// A gradient along the line from one point to another: a point's position is its
// projection onto the line in line lengths, so the bands run perpendicular to it.
// Past the ends the wrap mode repeats the gradient (Tile, TileFlipY), mirrors every
// second repeat (TileFlipX, TileFlipXY) or keeps the end colours (Clamp).
class LineGradientBrush {
 public:
  LineGradientBrush(double x1, double y1, double x2, double y2, int32_t wrapMode);
  void SetPresetBlend(const PresetBlend& blend) { blend_ = blend; }
  // 0..1 along the line after the wrap; 0 everywhere for two equal points.
  double PositionAt(double x, double y) const;
  uint32_t ColorAt(double x, double y) const { return blend_.ColorAt(PositionAt(x, y)); }

 private:
  double x1_, y1_, dx_, dy_, lengthSquared_;
  int32_t wrap_;
  PresetBlend blend_;
};

// A gradient over a convex polygon from its outline (position 0) to its centre point
// (position 1): a point inside lies on the outline shrunk about the centre by the
// scale s and takes position 1 - s. The centre starts at the polygon's centroid.
class PathGradientBrush {
 public:
  PathGradientBrush(const GpPointF* points, int32_t count);
  void SetCenterPoint(double x, double y);
  void SetPresetBlend(const PresetBlend& blend) { blend_ = blend; }
  double CenterX() const { return cx_; }
  double CenterY() const { return cy_; }
  // The scale s of a point: 0 at the centre, 1 on the outline, above 1 outside. A
  // polygon without area (fewer than three corners, all on one line) has no inside.
  double ScaleAt(double x, double y) const;
  // Whole pixel centres count as inside when s <= 1; there is no anti-aliasing.
  bool Inside(double x, double y) const { return ScaleAt(x, y) <= 1.0; }
  uint32_t ColorAt(double x, double y) const;
  // Colours of the pixels x0..x1 of row y (sampled at whole coordinates); pixels
  // outside the polygon get `outside`.
  void ColorRow(int32_t y, int32_t x0, int32_t x1, uint32_t outside, uint32_t* out) const;

 private:
  void BuildEdges();
  struct Edge {
    double A, B, C;  // s of this edge = A * x + B * y + C
  };
  std::vector<GpPointF> points_;
  double cx_ = 0, cy_ = 0;
  std::vector<Edge> edges_;
  PresetBlend blend_;
};

// Fills the rectangle through the graphics with the brush, blending its colours over
// the bitmap by their alpha (24 and 32-bit sections). Pixels are sampled at whole
// coordinates, or at their middles with the half pixel offset; the rectangle is
// clipped to the bitmap. False when nothing could be drawn.
bool FillRectangleWithGradient(GpGraphics& graphics, const LineGradientBrush& brush, double x, double y,
                               double width, double height);

}  // namespace platform
