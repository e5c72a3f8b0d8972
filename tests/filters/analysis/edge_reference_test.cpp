#include <gtest/gtest.h>

#include <random>
#include <string>

#include "filters/analysis/edge_test_support.h"
#include "image/ops/thread_pool.h"

// Every detector against the numpy reference of tests/fixtures/edges (made by
// make_edge_fixtures.py there), on grey, 24-bit and 32-bit images.

namespace {

using edgetest::Detectors;
using edgetest::Fixture;
using edgetest::Picture;

constexpr int32_t kW = 17, kH = 11;

// The fixture's input in the given format: grey takes channel `greyChannel`; 32-bit
// gets an alpha pattern that must survive.
Picture FromInput(int32_t bits, int greyChannel) {
  const std::vector<uint8_t> in = Fixture("input");
  Picture p(kW, kH, bits);
  for (int32_t y = 0; y < kH; ++y)
    for (int32_t x = 0; x < kW; ++x) {
      const uint8_t* src = &in[size_t((y * kW + x) * 3)];
      if (bits == 8) {
        p.At(x, y)[0] = src[greyChannel];
        continue;
      }
      for (int c = 0; c < 3; ++c) p.At(x, y)[c] = src[c];
      if (bits == 32) p.At(x, y)[3] = uint8_t(x * 15 + y);
    }
  return p;
}

TEST(EdgeReference, EveryDetectorMatchesNumpyPerChannelInEveryFormat) {
  for (const auto& d : Detectors()) {
    const std::vector<uint8_t> expected = Fixture(d.Name);
    ASSERT_EQ(expected.size(), size_t(kW * kH * 3)) << d.Name;
    // Kirsch divides by 4 on 24-bit images only.
    const std::vector<uint8_t> expected24 = std::string(d.Name) == "kirsch" ? Fixture("kirsch24") : expected;
    ASSERT_EQ(expected24.size(), expected.size());
    for (int32_t bits : {24, 32}) {
      const std::vector<uint8_t>& want = bits == 24 ? expected24 : expected;
      Picture p = FromInput(bits, 0);
      ASSERT_TRUE(d.Run(*p.Img)) << d.Name;
      for (int32_t y = 0; y < kH; ++y)
        for (int32_t x = 0; x < kW; ++x) {
          for (int c = 0; c < 3; ++c)
            ASSERT_EQ(p.Get(x, y, c), want[size_t((y * kW + x) * 3 + c)])
                << d.Name << " bits " << bits << " at " << x << "," << y << " channel " << c;
          if (bits == 32) {
            ASSERT_EQ(p.Get(x, y, 3), (x * 15 + y) & 0xFF) << d.Name << " alpha";
          }
        }
    }
    for (int channel = 0; channel < 3; ++channel) {
      Picture p = FromInput(8, channel);
      // Alignment bytes are no pixels: a black border stays black beside them.
      for (int32_t y = 0; y < kH; ++y)
        for (int32_t x = kW; x < p.Img->Stride(); ++x) p.Img->Pointer()[y * p.Img->Stride() + x] = 0xFF;
      ASSERT_TRUE(d.Run(*p.Img)) << d.Name;
      for (int32_t y = 0; y < kH; ++y)
        for (int32_t x = 0; x < kW; ++x)
          ASSERT_EQ(p.Get(x, y), expected[size_t((y * kW + x) * 3 + channel)])
              << d.Name << " grey from channel " << channel << " at " << x << "," << y;
    }
  }
}

// A pattern large enough for many bands, with a soft selection over part of it.
Picture Busy(int32_t bits) {
  Picture p(613, 419, bits);
  std::mt19937 rnd(7);
  for (int32_t y = 0; y < 419; ++y)
    for (int32_t x = 0; x < p.Img->Stride(); ++x) p.Img->Pointer()[y * p.Img->Stride() + x] = uint8_t(rnd() >> 24);
  return p;
}

TEST(EdgeReference, BytesAreTheSameOnOneThreadAndOnEight) {
  for (const auto& d : Detectors()) {
    for (int32_t bits : {8, 32}) {
      std::vector<uint8_t> results[2];
      for (int run = 0; run < 2; ++run) {
        ThreadPool::SetThreadCount(run == 0 ? 1 : 8);
        Picture p = Busy(bits);
        p.Select(20, 30, 580, 400, 200);
        ASSERT_TRUE(d.Run(*p.Img));
        results[run] = p.Bytes();
      }
      EXPECT_EQ(results[0], results[1]) << d.Name << " bits " << bits;
    }
  }
  std::vector<uint8_t> canny[2];
  for (int run = 0; run < 2; ++run) {
    ThreadPool::SetThreadCount(run == 0 ? 1 : 8);
    Picture p = Busy(8);
    ASSERT_TRUE(p.Img->EdgeCanny(3, 80, 40));
    canny[run] = p.Bytes();
  }
  EXPECT_EQ(canny[0], canny[1]);
  ThreadPool::SetThreadCount(0);
}

}  // namespace
