#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "image/modes/grey_lanes.h"
#include "image/modes/mode_gray_luminance.h"

namespace {

// Rows of every length up to three steps, around the stretches of 1024 pixels the lanes
// work in, and a few longer, of seeded colours with dark ones, pure channels and (for
// 32-bit) clear, partly clear and opaque alpha mixed in, against the per-pixel forms;
// the bytes past the row stay as they were.
TEST(GreyLanes, RowsOfEveryLengthMatchThePerPixelForms) {
  const ModeGray::GreyLaneForms lanes = ModeGray::GreyLaneFormsAt(Simd::Active());
  if (!lanes.Row24) GTEST_SKIP() << "no 512-bit byte permutes here";
  uint32_t seed = 7;
  const auto next = [&seed] { return seed = seed * 1664525u + 1013904223u; };
  for (int32_t space = 0; space < 5; ++space) {
    const ModeGray::LuminanceMap& map = ModeGray::LuminanceMap::ForPixels(space);
    ASSERT_TRUE(map.HasLanes(map.FormsAt(Simd::Active())));
    for (int32_t width : {1, 2, 3, 15, 16, 17, 31, 63, 64, 65, 100, 127, 128, 129, 191, 192, 193, 1023, 1024, 1025,
                          1087, 2049, 4001}) {
      std::vector<uint8_t> src24(size_t(width) * 3), src32(size_t(width) * 4);
      for (int32_t x = 0; x < width; ++x) {
        const uint32_t v = next();
        uint8_t bgr[3] = {uint8_t(v >> 8), uint8_t(v >> 16), uint8_t(v >> 24)};
        if (v % 5 == 0) bgr[0] = bgr[1] = bgr[2] = uint8_t(v >> 8) & 7;  // near black
        if (v % 7 == 0) bgr[v % 3] = 0, bgr[(v + 1) % 3] = 0;            // one channel alone
        const uint8_t alpha = v % 3 == 0 ? 255 : v % 3 == 1 ? uint8_t(v >> 4) : 0;
        for (int c = 0; c < 3; ++c) src24[size_t(x) * 3 + c] = src32[size_t(x) * 4 + c] = bgr[c];
        src32[size_t(x) * 4 + 3] = x % 2 ? alpha : 255;
      }
      std::vector<uint8_t> grey(size_t(width) + 64, 0xA5), grey32(size_t(width) + 64, 0xA5);
      lanes.Row24(map, src24.data(), width, grey.data());
      lanes.OverWhiteRow32(map, src32.data(), width, grey32.data());
      for (int32_t x = 0; x < width; ++x) {
        const uint8_t* p = &src24[size_t(x) * 3];
        const uint8_t* q = &src32[size_t(x) * 4];
        ASSERT_EQ(grey[size_t(x)], map.Grey(p[2], p[1], p[0])) << space << " " << width << " " << x;
        ASSERT_EQ(grey32[size_t(x)], map.GreyOverWhite(q[2], q[1], q[0], q[3])) << space << " " << width << " " << x;
      }
      for (size_t x = size_t(width); x < grey.size(); ++x) {
        ASSERT_EQ(grey[x], 0xA5) << width;
        ASSERT_EQ(grey32[x], 0xA5) << width;
      }
    }
  }
}

}  // namespace
