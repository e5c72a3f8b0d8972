#include <gtest/gtest.h>

#include <cstdint>

#include "base/size_plausibility.h"

TEST(SizePlausibility, MeasuresDecodedBytesAgainstTheFileAndTheCap) {
  struct Case {
    int64_t width, height, bits;
    uint64_t fileSize, expansion;
    bool plausible;
  };
  const Case cases[] = {
      {10, 10, 8, 100, 1, true},                  // stored exactly
      {10, 10, 8, 99, 1, false},                  // one byte short
      {10, 10, 24, 10, 30, true},                 // 300 bytes from 10 at 30 a byte
      {10, 10, 24, 10, 29, false},
      {9, 1, 1, 2, 1, true},                      // rows round up to whole bytes: 2
      {9, 1, 1, 1, 1, false},
      {60000, 60000, 8, uint64_t(1) << 40, 1, false},  // over the cap whatever the file
      {46340, 46340, 8, uint64_t(1) << 40, 1, true},   // just under it
      {20000, 20000, 32, 16, 65536, false},       // a header-sized file that claims a lot
      {0, 10, 8, 1000, 1, false},
      {10, -1, 8, 1000, 1, false},
      {10, 10, 0, 1000, 1, false},
      {10, 10, 8, 1000, 0, false},
      {INT64_MAX, INT64_MAX, 64, UINT64_MAX, UINT64_MAX, false},  // no overflow
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.width << " x " << c.height << " x " << c.bits << " in " << c.fileSize);
    EXPECT_EQ(SizePlausible(c.width, c.height, c.bits, c.fileSize, c.expansion), c.plausible);
  }
  EXPECT_EQ(DecodedBytes(9, 3, 1), 6u);
  EXPECT_EQ(DecodedBytes(3, 2, 24), 18u);
}
