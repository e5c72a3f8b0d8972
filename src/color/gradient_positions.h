#pragma once
#include <algorithm>
#include <cmath>
#include <cstdint>

#include "color/gradient_ramp.h"

// Where a pixel lies on the ramp, for each ramp kind: an entry 0..4095, or kFirstEnd /
// kLastEnd for the flat areas. Pixels are sampled once, at their whole coordinates.
// All geometry is in double precision, so drags of any length in 32-bit coordinates
// give no wrapped squares.
namespace GradientPositions {

// The drag as a line: a pixel's projection onto it in drag lengths.
struct DragLine {
  double X1, Y1, Dx, Dy, LengthSquared;
  DragLine(int32_t x1, int32_t y1, int32_t x2, int32_t y2)
      : X1(x1), Y1(y1), Dx(double(x2) - x1), Dy(double(y2) - y1), LengthSquared(Dx * Dx + Dy * Dy) {}
  bool Empty() const { return LengthSquared == 0; }
  double RowPart(int32_t y) const { return (double(y) - Y1) * Dy; }
  double At(int32_t x, double rowPart) const { return ((double(x) - X1) * Dx + rowPart) / LengthSquared; }
};

// Linear: the first colour before the start, the last at and beyond the end, and
// everywhere when the drag has no length.
struct Linear {
  DragLine Line;
  Linear(int32_t x1, int32_t y1, int32_t x2, int32_t y2) : Line(x1, y1, x2, y2) {}
  double RowPart(int32_t y) const { return Line.RowPart(y); }
  int32_t Index(int32_t x, double rowPart) const {
    if (Line.Empty()) return GradientRamp::kLastEnd;
    return Pick(Line.At(x, rowPart));
  }
  // The entry of position t (the clamp keeps the conversion in range).
  static int32_t Pick(double t) {
    const int32_t i = GradientRamp::IndexOf(std::min(std::max(t, 0.0), 1.0));
    return t < 0 ? GradientRamp::kFirstEnd : (t >= 1 ? GradientRamp::kLastEnd : i);
  }
  void Row(int32_t y, int32_t x0, int32_t x1, int32_t* index) const {
    const int32_t n = x1 - x0 + 1;
    if (Line.Empty()) {
      std::fill(index, index + n, GradientRamp::kLastEnd);
      return;
    }
    const double rowPart = RowPart(y), start = double(x0) - Line.X1, dx = Line.Dx, d = Line.LengthSquared;
    for (int32_t i = 0; i < n; ++i) index[i] = Pick(((start + i) * dx + rowPart) / d);
  }
};

// Reflected: the linear ramp mirrored about the line through the start point.
struct Reflected {
  DragLine Line;
  Reflected(int32_t x1, int32_t y1, int32_t x2, int32_t y2) : Line(x1, y1, x2, y2) {}
  double RowPart(int32_t y) const { return Line.RowPart(y); }
  int32_t Index(int32_t x, double rowPart) const {
    if (Line.Empty()) return GradientRamp::kLastEnd;
    return Pick(std::fabs(Line.At(x, rowPart)));
  }
  static int32_t Pick(double t) {
    const int32_t i = GradientRamp::IndexOf(std::min(t, 1.0));
    return t >= 1 ? GradientRamp::kLastEnd : i;
  }
  void Row(int32_t y, int32_t x0, int32_t x1, int32_t* index) const {
    const int32_t n = x1 - x0 + 1;
    if (Line.Empty()) {
      std::fill(index, index + n, GradientRamp::kLastEnd);
      return;
    }
    const double rowPart = RowPart(y), start = double(x0) - Line.X1, dx = Line.Dx, d = Line.LengthSquared;
    for (int32_t i = 0; i < n; ++i) index[i] = Pick(std::fabs(((start + i) * dx + rowPart) / d));
  }
};

// Radial: the distance from the start point in drag lengths; the last colour on and
// beyond the circle through the end point.
struct Radial {
  double X1, Y1, Radius, Scale;
  Radial(int32_t x1, int32_t y1, int32_t x2, int32_t y2) : X1(x1), Y1(y1) {
    const double dx = double(x2) - x1, dy = double(y2) - y1;
    Radius = std::sqrt(dx * dx + dy * dy);
    Scale = Radius > 0 ? 4095.0 / Radius : 0.0;
  }
  double RowPart(int32_t y) const { return (double(y) - Y1) * (double(y) - Y1); }
  int32_t Index(int32_t x, double rowPart) const {
    const double rx = double(x) - X1;
    const double d = std::sqrt(rx * rx + rowPart);
    return d >= Radius ? GradientRamp::kLastEnd : int32_t(GradientRamp::RoundHalfEvenFast(d * Scale));
  }
};

// Angle: the direction from the start point, one counter-clockwise turn on screen
// from the ray through the end point; every pixel lies on the ramp. The turn is
// measured with these constants so that the straight directions land on the ramp
// entries the gradient has always had.
struct Angle {
  static constexpr double kPi = 3.1415926;
  static constexpr double kStepsPerRadian = 651.739503078789;  // 4095 / (2 * kPi) to fifteen digits
  static constexpr double kUp = 1.5707963 * kStepsPerRadian;
  static constexpr double kDown = 4.7123889000000005 * kStepsPerRadian;
  double X1, Y1, Start, L, M;
  Angle(int32_t x1, int32_t y1, int32_t x2, int32_t y2) : X1(x1), Y1(y1) {
    // Upward on screen counts positive.
    const double dx = double(x2) - x1, dy = double(y1) - y2;
    if (dx > 0) Start = std::atan(dy / dx);
    else if (dx < 0) Start = std::atan(dy / dx) + kPi;
    else Start = dy > 0 ? 1.5707963 : 4.7123889000000005;
    M = GradientRamp::RoundHalfEvenFast((kPi - Start) / 2 / kPi * 4095);
    L = GradientRamp::RoundHalfEvenFast(-Start / 2 / kPi * 4095);
  }
  double RowPart(int32_t y) const { return Y1 - double(y); }
  int32_t Index(int32_t x, double dy) const {
    const double dx = double(x) - X1;
    double e;
    if (dx > 0) e = std::atan(dy / dx) * kStepsPerRadian + L;
    else if (dx < 0) e = std::atan(dy / dx) * kStepsPerRadian + M;
    else e = L + (dy > 0 ? kUp : kDown);
    const int32_t p = int32_t(GradientRamp::RoundHalfEvenFast(e));
    return p < 0 ? p + 4095 : p;
  }
};

// The entries of pixels x0..x1 of row y.
template <class Kind>
void IndexRow(const Kind& kind, int32_t y, int32_t x0, int32_t x1, int32_t* index) {
  if constexpr (requires { kind.Row(y, x0, x1, index); }) {
    kind.Row(y, x0, x1, index);
  } else {
    const double rowPart = kind.RowPart(y);
    for (int32_t x = x0; x <= x1; ++x) index[x - x0] = kind.Index(x, rowPart);
  }
}

}  // namespace GradientPositions
