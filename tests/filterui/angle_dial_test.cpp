// The angle dial's pointer-to-angle rule, the degrees the box shows, the wheel that
// wraps, and the argument forms shared by several operations.
#include <gtest/gtest.h>

#include "filterui/angle_dial.h"
#include "filterui/filter_inputs.h"

namespace {

using namespace filterui;

TEST(AngleDial, PointerPositionsGiveTheirDirections) {
  struct Case {
    double x, y;
    int32_t degrees;
  };
  const Case cases[] = {{28, 8, 45}, {5, 18, 180}, {18, 30, 270}, {18, 18, 0}, {18, 2, 90}, {30, 18, 0}, {30, 19, 355}};
  for (const Case& c : cases) EXPECT_EQ(ShownDegrees(DialAngleAt(c.x, c.y)), c.degrees) << c.x << "," << c.y;
  EXPECT_EQ(ShownDegrees(45.7 * kDialPi / 180), 45);
  // A hair below the right-hand side is 359 in the box, never 360.
  EXPECT_EQ(ShownDegrees(VectorToAngle(-1e-9, 18)), 359);
  EXPECT_EQ(ShownDegrees(RadiansOf(45)), 45);
}

TEST(AngleDial, WheelWrapsAroundTheCircle) {
  EXPECT_EQ(AngleWheelStep(0, 0xFF880000u), 359);
  EXPECT_EQ(AngleWheelStep(359, 0x00780000u), 0);
  EXPECT_EQ(AngleWheelStep(10, 0x00780000u), 11);
  EXPECT_EQ(AngleWheelStep(10, 0), 9);
  EXPECT_EQ(AngleWheelStep(400, 0x00780000u), std::nullopt);
}

TEST(AngleDial, DialIsDrawnInItsColourOnTheBackground) {
  QImage dial(kDialSize, kDialSize, QImage::Format_RGB32);
  DrawAngleDial(dial, 0, 0xFFFF0000u, 0xECE9D8u);
  EXPECT_EQ(dial.pixel(35, 35) & 0xFFFFFF, 0xECE9D8u);
  // The hand along the right-hand radius.
  EXPECT_GT(qRed(dial.pixel(27, 18)), 200);
  EXPECT_LT(qGreen(dial.pixel(27, 18)), 120);
}

TEST(FilterArgs, SharedArgumentForms) {
  // Offsets from the middle, halves to even: W 101 with x 50, 51, 52.
  EXPECT_EQ(FilterArgs::OffsetFromMiddle(50, 101), 0);
  EXPECT_EQ(FilterArgs::OffsetFromMiddle(51, 101), 0);
  EXPECT_EQ(FilterArgs::OffsetFromMiddle(52, 101), 2);
  // The lens takes its centre at half scale: the middle is 0, the right edge W.
  EXPECT_EQ(FilterArgs::HalfScaleOffset(50, 100), 0);
  EXPECT_EQ(FilterArgs::HalfScaleOffset(100, 100), 100);
  EXPECT_EQ(FilterArgs::HalfScaleOffset(0, 100), -100);
  EXPECT_EQ(FilterArgs::WrapEdgeFlag(0), 1);
  EXPECT_EQ(FilterArgs::WrapEdgeFlag(1), 0);
  EXPECT_EQ(FilterArgs::SignedAngle(180), 180);
  EXPECT_EQ(FilterArgs::SignedAngle(181), -179);
  EXPECT_EQ(FilterArgs::SignedAngle(359), -1);
  EXPECT_EQ(FilterArgs::SignedAngle(0), 0);
}

}  // namespace
