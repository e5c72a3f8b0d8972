#pragma once
#include <cstdint>
#include <optional>

#include "platform/dc.h"
#include "platform/geometry.h"
#include "platform/pen.h"

namespace platform {

// Line drawing in the inverting raster mode: every pixel the pen puts down has its
// colour bits inverted (palette sections: the index complemented), so drawing the same
// figure a second time puts every byte back. Lines follow the MoveTo/LineTo rule of
// the platform: the end point of a segment is not drawn, so the joint of two connected
// segments is touched once. A dashed pen's pattern starts at MoveTo and runs on across
// connected segments; a width above 1 is drawn as 1 (the view's pens are all 1 wide).
// Pixels off the section, and off the clip rectangle when one is given (right and
// bottom exclusive), are skipped.
class InvertingPen {
 public:
  InvertingPen(Dc& dc, const Pen& pen, const Rect* clip = nullptr);

  void MoveTo(int32_t x, int32_t y);
  void LineTo(int32_t x, int32_t y);
  // The next pixel of a path drawn pixel by pixel: the dash pattern runs on over it.
  void Plot(int32_t x, int32_t y);

 private:
  bool DashOn();
  void Invert(int32_t x, int32_t y);

  Dc& dc_;
  Pen pen_;
  std::optional<Rect> clip_;
  int32_t x_ = 0, y_ = 0;
  size_t dashIndex_ = 0;     // run of the pattern being drawn
  uint32_t dashLeft_ = 0;    // pixels left in that run
  bool dashDrawn_ = true;    // whether that run draws
};

// One segment from (x0, y0) to (x1, y1), end point excluded.
void InvertLine(Dc& dc, const Pen& pen, int32_t x0, int32_t y0, int32_t x1, int32_t y1);

// The outline of a rectangle with a hollow brush: the border pixels of the half-open
// box x1..x2-1, y1..y2-1 (corners in either order), each inverted once, so the outline
// covers exactly the pixels a selection of the same box has on its edge. The dash
// pattern runs clockwise from the top-left corner. An empty box draws nothing.
void InvertRectangle(Dc& dc, const Pen& pen, int32_t x1, int32_t y1, int32_t x2, int32_t y2,
                     const Rect* clip = nullptr);

// The outline of the ellipse inscribed in the same half-open box, each pixel inverted
// once; the dash pattern runs around it.
void InvertEllipse(Dc& dc, const Pen& pen, int32_t x1, int32_t y1, int32_t x2, int32_t y2,
                   const Rect* clip = nullptr);

}  // namespace platform
