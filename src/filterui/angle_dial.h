#pragma once
#include <cstdint>
#include <optional>

#include <QImage>

namespace filterui {

// The angle dial of the filter dialog: 36 x 36 pixels, the angle in radians from the
// right-hand side, growing counter-clockwise.
constexpr int32_t kDialSize = 36;
constexpr double kDialPi = 3.1415926535897;
// The shorter constant the degrees are taken back with.
constexpr double kDegreesPi = 3.1415926;

// The direction of the offset (dy upwards, dx rightwards) from the dial's centre, from 0
// up to a full turn; 0 at the centre.
double VectorToAngle(double dy, double dx);
// The angle of the pointer at (x, y) in dial pixels.
double DialAngleAt(double x, double y);
// Whole degrees as the angle box shows them after a drag (rounded down).
int32_t ShownDegrees(double radians);
// Radians of the degrees typed into the angle box.
double RadiansOf(int32_t degrees);
// The angle box after one wheel notch (raw wParam: 0 or less turns towards the user),
// wrapping 0 to 359 and back; nothing for a value out of 0 .. 359.
std::optional<int32_t> AngleWheelStep(int32_t degrees, uint32_t wParam);
// Degrees in -180 .. 180 for the operations that take a signed direction.
int32_t SignedDegrees(int32_t degrees);

// The dial on its background: rim, centre mark and the hand at `radians`, in `argb`.
void DrawAngleDial(QImage& picture, double radians, uint32_t argb, uint32_t backColorRgb);

}  // namespace filterui
