/*
 * Checks that exposal inverts values from 128 up, leaves the darker ones and weighs the change by
 * the selection mask, first on single pixels and then on noise in every format.
 */
#include <gtest/gtest.h>

#include "filters/stylize_fixture.h"

namespace {

using stylizetest::Before;
using stylizetest::Canvas;

TEST(Exposal, InvertsValuesFromMidGreyUp) {
  struct Case {
    // M is the mask weight, and the weighted change is cut towards zero: 200 aims at 55, and -145
    // x 128 / 255 = -72.8 becomes -72, giving 128.
    uint8_t V, M, Expected;
  };
  const Case cases[] = {{127, 255, 127}, {128, 255, 127}, {200, 255, 55}, {255, 255, 0},
                        {0, 255, 0},     {200, 128, 128}, {255, 1, 254}, {130, 254, 126}};
  for (const Case& k : cases) {
    Canvas c(3, 1, 8);
    *c.At(1, 0) = k.V;
    c.Select([&](int32_t x, int32_t) { return x == 1 ? k.M : 0; });
    EXPECT_TRUE(c.Img.Exposal());
    EXPECT_EQ(*c.At(1, 0), k.Expected) << int(k.V) << " m " << int(k.M);
  }
}

TEST(Exposal, EveryFormatAndMaskAndAppliedTwice) {
  for (int32_t bits : stylizetest::kBits)
    for (bool soft : {false, true}) {
      Canvas c(15, 10, bits);
      c.Noise(uint32_t(bits * 3 + soft));
      if (soft) c.Select(stylizetest::SoftMask);
      const Before old(c);
      c.Img.Exposal();
      stylizetest::ExpectResult(
          c, old, bits == 8 ? 1 : 3,
          [&](int32_t x, int32_t y, int32_t k) { return old.At(x, y, k) < 128 ? old.At(x, y, k) : 255 - old.At(x, y, k); },
          [&](int32_t x, int32_t y) { return soft ? stylizetest::SoftMask(x, y) : 255; },
          "bits " + std::to_string(bits));
      // A full inversion lands at 127 or below, so a second pass changes nothing. A soft mask
      // breaks this: 255 at weight 1 becomes 254, which would be inverted again.
      if (soft) continue;
      const std::vector<uint8_t> once = c.Bytes();
      c.Img.Exposal();
      EXPECT_EQ(c.Bytes(), once);
      EXPECT_EQ(c.Log.Steps(), 2);
      EXPECT_EQ(c.Log.Entries[0].Name, "曝光过度");
    }
}

}  // namespace
