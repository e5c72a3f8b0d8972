#pragma once
// Selective colour: the amounts of the colour ranges, and the rows in the wide lanes.
#include <array>
#include <cstdint>

#include "base/simd.h"

namespace selectivecolour {

enum Range { Reds, Yellows, Greens, Cyans, Blues, Magentas, Whites, Neutrals, Blacks, RangeCount };

// What one range takes from red, green and blue (positive: more ink, less light).
struct RangeAmounts {
  int64_t Red = 0, Green = 0, Blue = 0;
  bool Active = false;
};

struct SelectiveAdjust {
  std::array<RangeAmounts, RangeCount> Ranges;

  // The operation on one pixel (selective_colour.cpp).
  template <bool Absolute>
  void Pixel(uint8_t& rOut, uint8_t& gOut, uint8_t& bOut) const;
};

// The front of a row eight pixels at a time in the wide integer lanes; the number of
// pixels done (a multiple of eight).
using SelectiveFront = int32_t (*)(const SelectiveAdjust& adjust, bool absolute, const uint8_t* in, uint8_t* out,
                                   int32_t n, int32_t bpp);

// The form of `level`, filled once where a run starts; null where it offers no lanes.
struct SelectiveForms {
  SelectiveFront Front = nullptr;
};
SelectiveForms SelectiveFormsAt(Simd::Level level);

}  // namespace selectivecolour
