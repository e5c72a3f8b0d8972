#pragma once
#include <cstdint>

// The retouch brushes: a soft round brush that paints through a mask between two
// versions of the picture, A (what the brush paints) and B (the ground). All three
// pictures are 24-bit pixels of one size and stride; the mask has one byte a pixel,
// rows of Width bytes.
namespace retouch {

struct BrushLayers {
  uint8_t* Work = nullptr;
  const uint8_t* A = nullptr;
  const uint8_t* B = nullptr;
  uint8_t* Mask = nullptr;
  int32_t Width = 0, Height = 0, Stride = 0;
  // 0 the brush ("画笔"), 1 the eraser ("橡皮擦").
  int32_t Mode = 0;
};

// One pixel of A and B with weight h (0..256): the brush gives a + (b - a) h / 256, the
// eraser b + (a - b) h / 256, each truncating toward zero.
inline uint8_t BlendPixelByte(int32_t a, int32_t b, int32_t h, int32_t mode) {
  return mode == 0 ? uint8_t(a + (b - a) * h / 256) : uint8_t(b + (a - b) * h / 256);
}

// A disc at image point (cx, cy): weight (d^2 256) / R^2, written only where it is
// stronger (lower) than the mask already holds. Radii below 1 paint nothing.
void PaintBrushDab(const BrushLayers& l, int32_t cx, int32_t cy, int32_t radius);
// A capsule from (x1, y1) to (x2, y2), image points: the two end discs and the band of
// half-width R between them, with the same falloff across the band as across a disc.
void PaintBrushStroke(const BrushLayers& l, int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t radius);
// Every pixel again from A, B and its mask byte (after an effect layer was rebuilt).
void ReBlend(const BrushLayers& l);
// The other mode reads the mask inverted: the picture stays as it is.
void InvertMask(const BrushLayers& l);
// Everything back to B: the mask clear for the present mode, the work a copy of B.
void ResetBrush(const BrushLayers& l);

// The shape blur's ranges in image pixels from the focus (percent) and gradient sliders
// and the shorter side of the picture.
int32_t FocusRangeOf(int32_t focus, int32_t shorterSide);
int32_t GradientRangeOf(int32_t focus, int32_t gradient, int32_t shorterSide);
// The work becomes B (blurred) but A (sharp) within `focus` of (cx, cy), blending over
// to B at `gradient`: a circle (shape 0) or a horizontal band (shape 1).
void RenderShapeBlur(const BrushLayers& l, int32_t cx, int32_t cy, int32_t focus, int32_t gradient, int32_t shape);

}  // namespace retouch
