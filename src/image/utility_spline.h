#pragma once
#include <cstdint>
#include <span>

namespace Utility {

// A control point of a curve: the value, then the position along which the spline runs.
struct SplinePoint {
  int32_t Value = 0;
  int32_t Position = 0;
};

// Natural cubic spline through the points (ordered by increasing position), written
// into the table at every integer position between the first and the last point; the
// entries before and after are held at the end values, and everything is -1 when no
// curve can be drawn (fewer than two distinct positions). Points sharing a position
// count once, with the last of them. Positions outside the table are not written.
// The arithmetic is single precision.
void CubicSpline(std::span<const SplinePoint> points, std::span<double> table);

// s^3 - s.
inline float SplineTerm(float s) { return s * s * s - s; }

}  // namespace Utility
