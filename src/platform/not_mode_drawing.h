#pragma once
#include <cstdint>

#include "platform/dc.h"
#include "platform/pen.h"

namespace platform {

// Line drawing in the inverting raster mode: every pixel the pen puts down has its
// colour bits inverted (palette sections: the index complemented), so drawing the same
// figure a second time puts every byte back. Lines follow the MoveTo/LineTo rule of
// the platform: the end point of a segment is not drawn, so the joint of two connected
// segments is touched once. A dashed pen's pattern starts at MoveTo and runs on across
// connected segments; a width above 1 is drawn as 1 (the view's pens are all 1 wide).
// Pixels off the section are skipped.
class InvertingPen {
 public:
  InvertingPen(Dc& dc, const Pen& pen);

  void MoveTo(int32_t x, int32_t y);
  void LineTo(int32_t x, int32_t y);

 private:
  bool DashOn();
  void Invert(int32_t x, int32_t y);

  Dc& dc_;
  Pen pen_;
  int32_t x_ = 0, y_ = 0;
  size_t dashIndex_ = 0;     // run of the pattern being drawn
  uint32_t dashLeft_ = 0;    // pixels left in that run
  bool dashDrawn_ = true;    // whether that run draws
};

// One segment from (x0, y0) to (x1, y1), end point excluded.
void InvertLine(Dc& dc, const Pen& pen, int32_t x0, int32_t y0, int32_t x1, int32_t y1);

}  // namespace platform
