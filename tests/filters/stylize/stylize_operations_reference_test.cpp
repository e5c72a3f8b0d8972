// The stylize operations against outputs made outside this code (tests/fixtures/stylize,
// see make_stylize_fixtures.py there; find edges against the numpy Sobel of
// tests/fixtures/edges), on 24-bit and 32-bit images of the same input.
#include <gtest/gtest.h>

#include <functional>

#include "filters/stylize_fixture.h"

namespace {

using stylizetest::Canvas;

constexpr int32_t kW = 17, kH = 11;

std::vector<uint8_t> Fixture(const std::string& name) { return stylizetest::ReadFixture(name, size_t(kW * kH * 3)); }

TEST(StylizeReference, MatchesTheOutsideOutputs) {
  const struct {
    const char* Name;
    std::function<void(CImage&)> Run;
    bool Inverted;  // the fixture holds 255 minus the result
  } cases[] = {
      {"edges/sobel", [](CImage& i) { i.FindEdges(); }, true},
      {"stylize/edge_enhance_45", [](CImage& i) { i.EdgeDetectEffects(45); }, false},
      {"stylize/emboss_0_2_150", [](CImage& i) { i.Emboss(0, 2, 150); }, false},
      {"stylize/solarize", [](CImage& i) { i.Exposal(); }, false},
  };
  const std::vector<uint8_t> input = Fixture("edges/input");
  for (const auto& k : cases) {
    const std::vector<uint8_t> want = Fixture(k.Name);
    for (int32_t bits : {24, 32}) {
      Canvas c(kW, kH, bits);
      stylizetest::PutBgr(c, input, [](int32_t x) { return uint8_t(x * 15); });
      k.Run(c.Img);
      int faults = 0;
      for (int32_t y = 0; y < kH; ++y)
        for (int32_t x = 0; x < kW; ++x) {
          for (int32_t ch = 0; ch < 3; ++ch) {
            const int32_t w = want[size_t((y * kW + x) * 3 + ch)];
            if (c.At(x, y)[ch] != (k.Inverted ? 255 - w : w) && ++faults <= 5)
              ADD_FAILURE() << k.Name << " bits " << bits << " at " << x << "," << y << " channel " << ch;
          }
          if (bits == 32) {
            EXPECT_EQ(c.At(x, y)[3], x * 15);
          }
        }
    }
  }
}

}  // namespace
