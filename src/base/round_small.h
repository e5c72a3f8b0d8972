#pragma once
// Rounding without a library call for the per-pixel loops whose values stay small: the
// same results as RoundHalfEven and std::floor for |v| < 2^51.

// Adding and taking away 1.5 x 2^52 leaves no fraction bits, and the addition rounds to
// even like every operation.
inline double RoundHalfEvenSmall(double v) {
  constexpr double kShift = 6755399441055744.0;
  return (v + kShift) - kShift;
}

inline double FloorSmall(double v) {
  const double r = RoundHalfEvenSmall(v);
  return r > v ? r - 1 : r;
}
