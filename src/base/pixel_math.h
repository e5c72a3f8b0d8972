#pragma once
#include <cmath>
#include <cstdint>

// Arithmetic every pixel operation shares.

// Nearest integer, halves to even (the rounding of every real-to-integer step).
inline int32_t RoundHalfEven(double v) { return static_cast<int32_t>(std::nearbyint(v)); }
inline int64_t RoundHalfEven64(double v) { return static_cast<int64_t>(std::nearbyint(v)); }
// The same results as RoundHalfEven and std::floor for |v| < 2^51, without a library
// call, for per-pixel loops whose values stay small: adding and taking away 1.5 x 2^52
// leaves no fraction bits, and the addition rounds to even like every operation.
inline double RoundHalfEvenSmall(double v) {
  constexpr double kShift = 6755399441055744.0;
  return (v + kShift) - kShift;
}
inline double FloorSmall(double v) {
  const double r = RoundHalfEvenSmall(v);
  return r > v ? r - 1 : r;
}

inline uint8_t ClampToByte(int32_t v) { return static_cast<uint8_t>(v < 0 ? 0 : (v > 255 ? 255 : v)); }
inline uint8_t ClampToByte(double v) { return ClampToByte(RoundHalfEven(v)); }

template <class T>
inline T Clamp(T v, T lo, T hi) { return v < lo ? lo : (v > hi ? hi : v); }

// The selection blend: old + (new - old) * m / 255 with the product first and a
// division that truncates toward zero. m = 255 gives new, m = 0 gives old.
inline uint8_t BlendByMask(int32_t oldValue, int32_t newValue, int32_t m) {
  return static_cast<uint8_t>(oldValue + (newValue - oldValue) * m / 255);
}

// The same result as BlendByMask in 16-bit unsigned steps, so that row loops can run
// it eight or sixteen lanes at a time: |new - old| * m / 255 fits in 16 bits, and
// (p + 1 + (p >> 8)) >> 8 is p / 255 for every p up to 65280.
inline uint8_t BlendByMaskFast(uint8_t oldValue, uint8_t newValue, uint8_t m) {
  const bool up = newValue >= oldValue;
  const uint16_t diff = uint16_t(up ? newValue - oldValue : oldValue - newValue);
  const uint16_t p = uint16_t(diff * m);
  const uint16_t q = uint16_t((p + 1 + (p >> 8)) >> 8);
  return uint8_t(up ? oldValue + q : oldValue - q);
}
