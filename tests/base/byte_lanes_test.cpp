#include "base/byte_lanes.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {

// Every old byte, new byte and weight, blended in the lanes and by the plain rule.
TEST(ByteLanes, BlendBytesIsTheMaskBlendOnEveryTriple) {
  const size_t n = size_t(1) << 24;
  std::vector<uint8_t> dst(n), now(n), w(n);
  for (size_t j = 0; j < n; ++j) {
    dst[j] = uint8_t(j);
    now[j] = uint8_t(j >> 8);
    w[j] = uint8_t(j >> 16);
  }
  ByteLanes::BlendBytes(ByteLanes::FormsAt(Simd::Active()), dst.data(), now.data(), w.data(), n);
  for (size_t j = 0; j < n; ++j)
    ASSERT_EQ(dst[j], BlendByMask(uint8_t(j), uint8_t(j >> 8), uint8_t(j >> 16))) << j;
}

// The spreads of per-pixel bytes over pixels of three and four bytes, lanes on and off,
// for lengths around the sets of 32 and 8.
TEST(ByteLanes, SpreadsPutEachPixelsByteOnItsBytes) {
  for (const bool lanes : {true, false}) {
    const Simd::ScopedCap cap(lanes ? Simd::kAvx512Vbmi : Simd::kPlain);
    for (const int32_t n : {0, 1, 7, 8, 31, 32, 33, 70, 100}) {
      std::vector<uint8_t> one(static_cast<size_t>(n));
      for (int32_t i = 0; i < n; ++i) one[size_t(i)] = uint8_t(i * 37 + 11);
      std::vector<uint8_t> three(size_t(n) * 3 + 1, 0xEE), four(size_t(n) * 4 + 1, 0xEE), colour(size_t(n) * 4, 0xEE);
      ByteLanes::SpreadThree(ByteLanes::FormsAt(Simd::Active()), one.data(), n, three.data());
      ByteLanes::SpreadFour(ByteLanes::FormsAt(Simd::Active()), one.data(), n, 0x01010101u, four.data());
      ByteLanes::SpreadFour(ByteLanes::FormsAt(Simd::Active()), one.data(), n, 0x00010101u, colour.data());
      for (int32_t i = 0; i < n; ++i)
        for (int32_t c = 0; c < 4; ++c) {
          if (c < 3) {
            ASSERT_EQ(three[size_t(i) * 3 + c], one[size_t(i)]) << lanes << " " << n << " " << i;
          }
          ASSERT_EQ(four[size_t(i) * 4 + c], one[size_t(i)]) << lanes << " " << n << " " << i;
          ASSERT_EQ(colour[size_t(i) * 4 + c], c < 3 ? one[size_t(i)] : 0) << lanes << " " << n << " " << i;
        }
      EXPECT_EQ(three.back(), 0xEE) << "nothing written past the row";
      EXPECT_EQ(four.back(), 0xEE);
    }
  }
}

// Pixels of three bytes split into their channels and joined again, lanes on and off,
// for lengths around the sets of 16; nothing is written past either end.
TEST(ByteLanes, SplitAndJoinOfThreeBytePixels) {
  for (const bool lanes : {true, false}) {
    const Simd::ScopedCap cap(lanes ? Simd::kAvx512Vbmi : Simd::kPlain);
    for (const int32_t n : {0, 1, 15, 16, 17, 47, 48, 100}) {
      std::vector<uint8_t> px(size_t(n) * 3 + 1, 0xEE), back(px.size(), 0xEE);
      for (int32_t b = 0; b < 3 * n; ++b) px[size_t(b)] = uint8_t(b * 53 + 7);
      std::vector<uint8_t> c[3];
      for (auto& one : c) one.assign(size_t(n) + 1, 0xEE);
      ByteLanes::SplitThree(ByteLanes::FormsAt(Simd::Active()), px.data(), n, c[0].data(), c[1].data(), c[2].data());
      for (int32_t i = 0; i < n; ++i)
        for (int32_t k = 0; k < 3; ++k) ASSERT_EQ(c[k][size_t(i)], px[size_t(3 * i + k)]) << lanes << " " << n << " " << i;
      for (const auto& one : c) EXPECT_EQ(one.back(), 0xEE);
      ByteLanes::JoinThree(ByteLanes::FormsAt(Simd::Active()), c[0].data(), c[1].data(), c[2].data(), n, back.data());
      EXPECT_EQ(back, px) << lanes << " " << n;
    }
  }
}

}  // namespace
