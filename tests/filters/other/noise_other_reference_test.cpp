// The window filters and the offsets against outputs made outside this code
// (tests/fixtures/noise_other, see make_noise_other_fixtures.sh there): OpenCV for the
// median, the extremes, the local deviation and the kernel, the converter for the
// offsets; on 24-bit and 32-bit images of the same input.
#include <gtest/gtest.h>

#include <functional>

#include "filters/stylize_fixture.h"

namespace {

using stylizetest::Canvas;

constexpr int32_t kW = 23, kH = 17;

std::vector<uint8_t> Fixture(const std::string& name) {
  return stylizetest::ReadFixture("noise_other/" + name, size_t(kW * kH * 3));
}

TEST(NoiseOtherReference, MatchesTheOutsideOutputs) {
  int32_t kernel[5][5] = {{1, 0, 0, 0, -4}, {0, 2, 0, 7, 0}, {0, 0, 5, 0, 0}, {0, -3, 0, 1, 0}, {9, 0, 0, 0, 2}};
  const struct {
    const char* Name;
    std::function<void(CImage&)> Run;
    int32_t Inset;  // border rows and columns where the peer's window differs from ours
  } cases[] = {
      {"median_r1", [](CImage& i) { i.Median(1, 50); }, 1},
      {"median_r2", [](CImage& i) { i.Median(2, 50); }, 2},
      {"median_r3", [](CImage& i) { i.Median(3, 50); }, 3},
      {"max_2_3", [](CImage& i) { i.MaxFilters(2, 3); }, 0},
      {"min_2_3", [](CImage& i) { i.MinFilters(2, 3); }, 0},
      {"max_5_1", [](CImage& i) { i.MaxFilters(5, 1); }, 0},
      {"min_5_1", [](CImage& i) { i.MinFilters(5, 1); }, 0},
      {"deviation_r1", [](CImage& i) { i.ShowMeanSquareError(1); }, 0},
      {"deviation_r4", [](CImage& i) { i.ShowMeanSquareError(4); }, 0},
      {"kernel_div3_off10", [&](CImage& i) { int32_t o = 10, d = 3; i.Convolute(kernel, o, d); }, 0},
      {"offset_wrap_10_4", [](CImage& i) { int32_t h = 10, v = 4, b = 2, c = 0; i.Offset(h, v, b, c); }, 0},
      {"offset_repeat_m6_3", [](CImage& i) { int32_t h = -6, v = 3, b = 1, c = 0; i.Offset(h, v, b, c); }, 0},
  };
  const std::vector<uint8_t> input = Fixture("input");
  for (const auto& k : cases) {
    const std::vector<uint8_t> want = Fixture(k.Name);
    for (int32_t bits : {24, 32}) {
      Canvas c(kW, kH, bits);
      stylizetest::PutBgr(c, input, [](int32_t) { return uint8_t(255); });
      k.Run(c.Img);
      int faults = 0;
      for (int32_t y = k.Inset; y < kH - k.Inset; ++y)
        for (int32_t x = k.Inset; x < kW - k.Inset; ++x)
          for (int32_t ch = 0; ch < 3; ++ch)
            if (c.At(x, y)[ch] != want[size_t((y * kW + x) * 3 + ch)] && ++faults <= 5)
              ADD_FAILURE() << k.Name << " bits " << bits << " at " << x << "," << y << " channel " << ch << ": "
                            << int(c.At(x, y)[ch]) << " != " << int(want[size_t((y * kW + x) * 3 + ch)]);
    }
  }
}

}  // namespace
