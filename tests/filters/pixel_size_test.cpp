#include <gtest/gtest.h>

#include <vector>

#include "filters/pixel_size.h"

namespace {

// A listed size runs its own loop once; any other size runs none and says so, which is
// what lets a caller fall back to a loop of its own.
TEST(ForPixelSize, RunsTheOneLoopOfTheSize) {
  for (int32_t bpp = -1; bpp <= 5; ++bpp) {
    std::vector<int32_t> ran;
    const bool matched = ForPixelSize<3, 4, 1>(bpp, [&]<int32_t kBpp>() { ran.push_back(kBpp); });
    const bool listed = bpp == 1 || bpp == 3 || bpp == 4;
    EXPECT_EQ(matched, listed) << bpp;
    EXPECT_EQ(ran, listed ? std::vector<int32_t>{bpp} : std::vector<int32_t>{}) << bpp;
  }
}

}  // namespace
