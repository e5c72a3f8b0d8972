// The relief grid, the flat grid and the weave against numpy formulas
// (tests/fixtures/weave, see make_weave_fixtures.py there), and the grid's pinned
// values on flat grey.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "filters/stylize_fixture.h"

namespace {

using stylizetest::Before;
using stylizetest::Canvas;

// The size is tied to the stored fixtures: 29 * 23 is 667 bytes for a grey result and 2001 for a
// colour one. Changing it means generating the fixtures again.
constexpr int32_t kW = 29, kH = 23;

// The parameters are captured by value and are const inside the closure, so each run copies them
// into locals that the filter may write to. One closure can thus serve every bit depth with the
// same starting values.
std::function<bool(CImage&)> Grid(int32_t type, int32_t size, int32_t depth, int32_t back, int32_t fore) {
  return [=](CImage& i) {
    int32_t t = type, n = size, d = depth, b = back, f = fore;
    return i.FillGrid(t, n, d, b, f);
  };
}
// Works like Grid above, with fresh locals for each run. The distances and gaps come first,
// horizontal before vertical, then the background colour and the two switches.
std::function<bool(CImage&)> Weave(int32_t dx, int32_t dy, int32_t gx, int32_t gy, int32_t back, bool round,
                                   bool shade) {
  return [=](CImage& i) {
    int32_t a = dx, b = dy, c = gx, d = gy, e = back;
    bool r = round, s = shade;
    return i.Weave(a, b, c, d, e, r, s);
  };
}

TEST(GridAndWeave, MatchTheNumpyFormulas) {
  const struct {
    const char* Fixture;
    std::function<bool(CImage&)> Run;
  } cases[] = {
      {"relief_20_100", Grid(0, 20, 100, 0, 0)},
      {"relief_5_-60", Grid(0, 5, -60, 0, 0)},
      {"relief_3_200", Grid(0, 3, 200, 0, 0)},
      {"checker_4", Grid(1, 4, 0, 0xFF0000, 0x0000FF)},
      {"checker_4", Grid(-9, 4, 77, 0xFF0000, 0x0000FF)},  // any type but 0 is the flat grid
      {"checker_1", Grid(1, 1, 0, 0x123456, 0xABCDEF)},
      {"checker_1", Grid(1, 0, 0, 0x123456, 0xABCDEF)},  // no size acts as 1
      {"checker_1", Grid(1, -4, 0, 0x123456, 0xABCDEF)},
      {"weave_6_6_3_3", Weave(6, 6, 3, 3, 0x2080FF, true, true)},
      {"weave_5_7_2_4_round", Weave(5, 7, 2, 4, 0x40C010, true, false)},
      {"weave_4_4_0_0", Weave(4, 4, 0, 0, 0x808080, true, true)},
      {"weave_7_5_3_2_plain", Weave(7, 5, 3, 2, 0xFFFFFF, false, false)},
      {"weave_3_2_5_1_shade", Weave(3, 2, 5, 1, 0x000000, false, true)},
      {"weave_1_1_1_1", Weave(1, 1, 1, 1, 0x0000FF, true, true)},
      {"weave_1_1_1_1", Weave(0, -2, 1, 1, 0x0000FF, true, true)},  // no width acts as 1
  };
  const std::vector<uint8_t> input = stylizetest::ReadFixture("weave/input", size_t(kW * kH * 3));
  for (const auto& t : cases)
    for (int32_t bits : stylizetest::kBits) {
      Canvas c(kW, kH, bits);
      const bool grey = bits == 8;
      // Each case has two stored results, one byte a pixel for grey and three for colour. The
      // cases with sizes below 1 name the same fixture as size 1, which is how the clamping is
      // checked.
      const std::vector<uint8_t> want =
          stylizetest::ReadFixture(std::string("weave/") + t.Fixture + (grey ? "_grey" : "_bgr"),
                                   size_t(kW * kH * (grey ? 1 : 3)));
      if (grey) {
        // The grey picture is filled from the first byte of each input triple only, so its fixture
        // must have been computed from that channel.
        for (int32_t y = 0; y < kH; ++y)
          for (int32_t x = 0; x < kW; ++x) *c.At(x, y) = input[size_t((y * kW + x) * 3)];
      } else {
        // The ramp ends at 28 * 9 = 252 in the last column, so it never wraps within a byte.
        stylizetest::PutBgr(c, input, [](int32_t x) { return uint8_t(x * 9); });
      }
      // 32-bit pictures under a soft selection, the others whole.
      const bool masked = bits == 32;
      if (masked) c.Select(stylizetest::SoftMask);
      // The snapshot belongs after the picture and the selection are set up and before the run,
      // because the result is judged against it.
      const Before old(c);
      EXPECT_TRUE(t.Run(c.Img));
      const int32_t n = grey ? 1 : 3;
      // The fixtures hold the full effect for the whole picture. The mask is passed separately, so
      // one fixture serves both the masked 32-bit run and the unmasked ones.
      stylizetest::ExpectResult(
          c, old, n, [&](int32_t x, int32_t y, int32_t k) { return want[size_t((y * kW + x) * n + k)]; },
          masked ? stylizetest::SoftMask : [](int32_t, int32_t) { return 255; },
          std::string(t.Fixture) + " " + std::to_string(bits));
    }
}

TEST(GridAndWeave, ReliefGridOnFlatGreyAndFlatGridOnGrey) {
  // On grey 128, depth 100 moves the edges to 128 - 100 = 28 and 128 + 100 = 228. Depth 200 would
  // reach -72 and 328, so those values are held at 0 and 255.
  for (const auto& [depth, dark, light] : {std::tuple{100, 28, 228}, std::tuple{200, 0, 255}}) {
    Canvas c(40, 40, 24);
    std::fill_n(c.Img.Pointer(), c.Img.Stride() * 40, uint8_t(128));
    EXPECT_TRUE(Grid(0, 20, depth, 0, 0)(c.Img));
    // The 40 x 40 picture holds two cells of size 20 each way. The cell starting at (20, 20) must
    // repeat the first one exactly, and the checks vary the channel to show that all three are
    // shifted alike.
    for (int32_t cell : {0, 20}) {
      EXPECT_EQ(c.At(cell + 1, cell + 1)[0], dark);    // row 1 of the cell
      EXPECT_EQ(c.At(cell + 18, cell + 1)[2], dark);
      EXPECT_EQ(c.At(cell + 5, cell + 18)[1], light);  // row 18
      EXPECT_EQ(c.At(cell + 1, cell + 9)[0], light);   // column 1
      EXPECT_EQ(c.At(cell + 18, cell + 9)[0], dark);   // column 18
      EXPECT_EQ(c.At(cell + 0, cell + 9)[0], 128);     // the grid lines themselves
      EXPECT_EQ(c.At(cell + 9, cell + 19)[0], 128);
    }
  }
  // The grey picture takes the blue component: pure blue background 255, pure red 0.
  for (const auto& [back, level] : {std::pair{0xFF0000, 255}, std::pair{0x0000FF, 0}}) {
    Canvas c(6, 6, 8);
    std::fill_n(c.Img.Pointer(), c.Img.Stride() * 6, uint8_t(128));
    // With squares of 3, (0, 0) and (4, 4) lie on squares 0,0 and 1,1, which share the background
    // colour. (3, 0) lies on square 1,0 and takes the foreground 0x00FF00, whose blue component is
    // 0.
    EXPECT_TRUE(Grid(1, 3, 0, back, 0x00FF00)(c.Img));
    EXPECT_EQ(*c.At(0, 0), level);
    EXPECT_EQ(*c.At(4, 4), level);
    EXPECT_EQ(*c.At(3, 0), 0);
  }
}

}  // namespace
