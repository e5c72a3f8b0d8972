#pragma once
#include <cstdint>

#include "base/simd.h"

// Grey levels of 64 pixels at a time in the 512-bit lanes, with no table of every colour.
// Each channel term c^gamma x weight is read as a float from byte tables (one byte
// permute per 128 entries), the terms are summed, and Y = sum^(1/gamma) is taken as
// 2^(e/gamma) from a table of exponents times a polynomial in the mantissa. The result
// is floor(Y x scale + offset); a pixel whose value lies closer to a step than the
// error bound of this estimate is answered by the exact per-pixel form instead, so the
// levels are the exact ones of every colour.
namespace ModeGray {

class LuminanceMap;

struct GreyLaneTables {
  static constexpr int kPlanes = 4;      // bytes of a float term, low first
  static constexpr int kLowestExponent = -14;
  static constexpr int kDegree = 6;      // of the mantissa polynomial
  alignas(64) uint8_t terms[3][kPlanes][256];  // red, green, blue
  alignas(64) float exponentPower[32];   // 2^((kLowestExponent + i) / gamma)
  float poly[kDegree + 1];               // m^(1/gamma) in m, for m in [1, 2)
  float relativeError;                   // bound on |Y estimate / Y - 1|

  GreyLaneTables(const double* red, const double* green, const double* blue, double gamma);
};

// Rows of 24-bit (blue, green, red) pixels to grey, and of 32-bit ones to their grey
// over white (those not opaque through the exact form).
using GreyLaneRow = void (*)(const LuminanceMap& map, const uint8_t* src, int32_t width, uint8_t* dst);

// The rows of `level`: both null where it lacks 512-bit lanes with whole-register byte
// permutes.
struct GreyLaneForms {
  GreyLaneRow Row24 = nullptr, OverWhiteRow32 = nullptr;
};
GreyLaneForms GreyLaneFormsAt(Simd::Level level);

}  // namespace ModeGray
