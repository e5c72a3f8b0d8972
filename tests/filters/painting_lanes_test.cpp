// Illusion and weave in the wide lanes give the bytes of their plain loops: on a picture
// large enough that many angles fall near a step of the turn table, with the centre on
// the picture (its row and column take the cases' constants), off it and on an edge,
// every format, whole and under a soft selection.
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "filters/blur_distort/lane_math.h"
#include "image/cimage.h"
#include "support/pinned_checksums.h"

namespace {

using namespace golden;

PinnedCase IllusionCase(const char* name, int32_t division, int32_t cx, int32_t cy) {
  return {name, [=](CImage& i) {
            int32_t d = division, x = cx, y = cy;
            i.Illusion(d, x, y);
          }};
}

PinnedCase WeaveCase(const char* name, int32_t dx, int32_t dy, int32_t gx, int32_t gy, int32_t back, bool round,
                     bool shade) {
  return {name, [=](CImage& i) {
            int32_t a = dx, b = dy, c = gx, d = gy, e = back;
            bool r = round, s = shade;
            i.Weave(a, b, c, d, e, r, s);
          }};
}

TEST(PaintingLanes, LanesGiveTheBytesOfThePlainLoops) {
  if (!Lanes::Available()) GTEST_SKIP() << "no lanes on this processor";
  const std::vector<PinnedCase> cases = {
      IllusionCase("Illusion 10 inside", 10, 258, 194),
      IllusionCase("Illusion 1 corner", 1, 0, 0),
      IllusionCase("Illusion -1 edge", -1, 516, 100),
      IllusionCase("Illusion 2 far", 2, -900, 2000),
      IllusionCase("Illusion huge division", INT_MAX, 101, 300),
      IllusionCase("Illusion 7 odd", -7, 33, 388),
      WeaveCase("Weave round shade", 32, 32, 16, 16, 0x00FFFFFF, true, true),
      WeaveCase("Weave thin", 1, 2, 1, 0, 0x00123456, true, true),
      WeaveCase("Weave shade", 5, 7, 9, 3, 0x00A08020, false, true),
      WeaveCase("Weave plain", 6, 4, 2, 5, 0x00000000, false, false),
  };
  ExpectLanesMatchPlain(cases, [](Fmt f) { return NoisyRamps(f, 517, 389, 99, 2, 3, 63); });
}

}  // namespace
