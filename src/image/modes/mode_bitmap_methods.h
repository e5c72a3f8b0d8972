#pragma once
#include <cstdint>

// The five ways a grey plane becomes 1-bit black and white. Each reads the grey bytes
// row by row from the top and sets a bit (white) in a zeroed 1-bit plane, the first
// pixel of a byte in its most significant bit.
namespace ModeBitmap {

struct GreyPlane {
  const uint8_t* Bits;
  int32_t Stride, Width, Height;
};
struct BitPlane {
  uint8_t* Bits;
  int32_t Stride;
};

extern const uint8_t BayerMatrix8[8][8];
extern const uint8_t ThresholdMatrix16[16][16];

void Threshold50(const GreyPlane& src, const BitPlane& dst);
void Bayer8(const GreyPlane& src, const BitPlane& dst);
// value divides the error in place of 16; values below 1 count as 1.
void FloydSteinberg(const GreyPlane& src, const BitPlane& dst, int32_t value);
void AlternatingDiffusion(const GreyPlane& src, const BitPlane& dst);
void Threshold16(const GreyPlane& src, const BitPlane& dst);

}  // namespace ModeBitmap
