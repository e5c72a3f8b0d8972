// Displacement: a nearest-pixel remap worked out here over map formats, stretch and
// tiling, both edge modes and a mask; the pinned offsets and the exact wrap in every
// format; the identity cases; and the frame.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <vector>

#include "filters/blur_fixture.h"
#include "filters/frame_checks.h"
#include "filters/map_filters_fixture.h"

namespace {

using blurtest::Canvas;
using maptest::MakeMap;

constexpr const char* kCaption = "置换";

// Maps a source coordinate into 0 .. n - 1; n must be positive. Repeat holds it at the nearer
// edge, otherwise it wraps. The remainder in C++ keeps the sign of v, hence the added n: for n =
// 19, v = -1 gives -1 + 19 = 18, and v = 19 gives 0.
int64_t OnImage(int64_t v, int64_t n, bool repeat) {
  if (repeat) return std::clamp<int64_t>(v, 0, n - 1);
  return ((v % n) + n) % n;
}

// The remap by its definition, from a 24-bit map.
std::vector<uint8_t> Reference(Canvas& c, const CImage& map, int32_t hor, int32_t ver, bool stretch, bool repeat,
                               const std::function<int32_t(int32_t, int32_t)>& mask) {
  const int32_t w = c.Img.Width(), h = c.Img.Height(), bpp = c.Bpp(), stride = c.Img.Stride();
  // The percentages become whole 128ths, rounded to nearest before any pixel is moved: 37 % is
  // 47.36 and gives 47, 13 % is 16.64 and gives 17, 250 % gives 320.
  const int64_t H = std::llround(hor * 128 / 100.0), V = std::llround(ver * 128 / 100.0);
  // All reads come from this copy, so a pixel already written is never the source of a later one.
  const std::vector<uint8_t> src = c.Bytes();
  std::vector<uint8_t> out = src;
  for (int32_t y = 0; y < h; ++y)
    for (int32_t x = 0; x < w; ++x) {
      const int32_t red = maptest::MapByte(map, w, h, stretch, x, y, 2), green = maptest::MapByte(map, w, h, stretch, x, y, 1);
      // The product is formed before the division, which cuts toward zero, so offsets are
      // symmetric about 128. With H = 47, red 255 gives 5969 / 128 = 46 and red 1 gives -46, while
      // 127 and 129 both give 0. A right shift in place of the division would give -47 for red 1
      // and -1 for red 127.
      const int64_t sx = OnImage(x + (red - 128) * H / 128, w, repeat), sy = OnImage(y + V * (green - 128) / 128, h, repeat);
      for (int32_t k = 0; k < bpp; ++k) {
        // The mask blends every byte of the pixel, alpha included, and the division again cuts
        // toward zero: old 200, new 100 and mask 128 give 200 - 12800 / 255 = 150. Mask 0 keeps
        // the old byte.
        const int32_t old = src[size_t(y * stride + x * bpp + k)], v = src[size_t(sy * stride + sx * bpp + k)];
        out[size_t(y * stride + x * bpp + k)] = uint8_t(old + (v - old) * mask(x, y) / 255);
      }
    }
  return out;
}

TEST(Displace, MatchesANearestRemapForEveryEdgeAndMapSize) {
  // On the 19 x 11 canvas the mask is 0 on a diagonal pattern and 128 to 156 elsewhere, so pixels
  // are either kept or blended.
  auto inside = [](int32_t x, int32_t y) { return (x * 3 + y) % 5 == 0 ? 0 : 128 + (x + y) % 128; };
  struct Case {
    int32_t MapW, MapH, Hor, Ver;
  };
  // The maps are smaller than the canvas, larger than it, a single pixel, and exactly its size.
  // The percentages include ones that are not whole 128ths (37 and 13), so the rounding of the
  // scale is covered too.
  const Case cases[] = {{2, 2, 100, 100}, {7, 3, 37, 250}, {40, 30, 500, 13}, {1, 1, 20, 0}, {19, 11, 100, 100}};
  for (int32_t bits : {8, 24, 32})
    for (const Case& k : cases)
      for (bool stretch : {false, true})
        for (bool repeat : {false, true}) {
          SCOPED_TRACE(testing::Message() << bits << " bits, map " << k.MapW << "x" << k.MapH << " stretch " << stretch
                                          << " repeat " << repeat);
          Canvas c(19, 11, bits);
          c.Noise(uint32_t(bits * 3 + k.MapW));
          c.Select(inside);
          CImagePtr map = MakeMap(k.MapW, k.MapH, 24, [](int32_t x, int32_t y, int32_t ch) {
            return uint8_t(ch == 0 ? 77 : (x * 97 + y * 61 + ch * 120) % 256);
          });
          // The expectation has to be worked out before the call, since Displace changes the
          // canvas in place. Blue is a constant 77 in the map and plays no part in the reference.
          const std::vector<uint8_t> expected = Reference(c, *map, k.Hor, k.Ver, stretch, repeat, inside);
          EXPECT_TRUE(c.Img.Displace(*map, k.Hor, k.Ver, stretch, repeat));
          EXPECT_EQ(c.Bytes(), expected);
          EXPECT_EQ(c.Log.Steps(), 1);
        }
}

// At 100 % red 255 reads 127 pixels to the right and red 0 128 to the left; one step to
// the left from column 0 wraps to the last column in every format.
TEST(Displace, PinnedOffsetsAndTheExactWrap) {
  const std::pair<uint8_t, int32_t> reds[] = {{255, 127}, {0, -128}, {127, -1}, {129, 1}};
  for (int32_t bits : {8, 24, 32})
    for (const auto& [redByte, shift] : reds) {
      const uint8_t red = redByte;
      SCOPED_TRACE(testing::Message() << bits << " bits, red " << int(red));
      Canvas c(300, 2, bits);
      // 7 is odd, so along a row the bytes repeat only after 256 columns, and a source column
      // wrong by less than that shows up.
      for (int32_t x = 0; x < 300; ++x)
        for (int32_t y = 0; y < 2; ++y)
          for (int32_t k = 0; k < c.Bpp(); ++k) c.At(x, y)[k] = uint8_t(x * 7 + k + y * 3);
      const std::vector<uint8_t> before = c.Bytes();
      // Green is 128, so rows stay where they are and only red moves pixels.
      CImagePtr map = MakeMap(1, 1, 24, [&](int32_t, int32_t, int32_t ch) { return ch == 2 ? red : uint8_t(128); });
      c.Img.Displace(*map, 100, 100, false, false);
      for (int32_t x = 0; x < 300; ++x) {
        // The second remainder brings negative columns back: column 0 with shift -128 reads 172,
        // and column 299 with shift 127 reads 426 - 300 = 126.
        const int32_t from = ((x + shift) % 300 + 300) % 300;
        ASSERT_EQ(c.At(x, 1)[0], before[size_t(c.Img.Stride() + from * c.Bpp())]) << x;
      }
    }
}

// An all-128 map at any percentage, and any map at 0 %, leave the image as it was; the
// map picture is left as it was, also one of another format.
TEST(Displace, StillMapsAndNoneAtAll) {
  // Two separate reasons for no movement: a map byte of 128 makes the distance from the middle 0,
  // and 0 % makes the scale 0 whatever the map holds.
  for (int32_t bits : {8, 24, 32}) {
    Canvas c(17, 9, bits);
    c.Noise(7);
    const std::vector<uint8_t> before = c.Bytes();
    c.Img.Displace(*MakeMap(3, 2, 24, [](int32_t, int32_t, int32_t) { return uint8_t(128); }), 500, 500, true, false);
    EXPECT_EQ(c.Bytes(), before);
    CImagePtr wild = MakeMap(4, 4, 32, [](int32_t x, int32_t y, int32_t k) { return uint8_t(k == 3 ? 9 : x * 70 + y); });
    // The map's bytes and its format are compared after the call, so a conversion to another
    // format made in the caller's picture itself would be noticed.
    const std::vector<uint8_t> mapBefore(wild->Pointer(), wild->Pointer() + wild->Stride() * wild->Height());
    c.Img.Displace(*wild, 0, 0, false, true);
    EXPECT_EQ(c.Bytes(), before);
    EXPECT_EQ(wild->PixelFormat(), PixelFormat32bppARGB);
    EXPECT_EQ(std::vector<uint8_t>(wild->Pointer(), wild->Pointer() + wild->Stride() * wild->Height()), mapBefore);
  }
}

TEST(Displace, TheFrameAndFarOutValues) {
  // Each call builds a fresh map. The lambda captures nothing, so the runs stored below can hold
  // copies of it without depending on a local picture.
  auto map = [] { return MakeMap(5, 3, 24, [](int32_t x, int32_t y, int32_t k) { return uint8_t(x * 50 + y * 80 + k * 30); }); };
  blurtest::ExpectRefusal(kCaption, [&](CImage& i) { return i.Displace(*map(), 50, 50, true, false); });
  blurtest::ExpectOtherFormatsUntouched(kCaption, [&](CImage& i) { return i.Displace(*map(), 50, 50, true, false); },
                                        true);
  constexpr int32_t kMax = std::numeric_limits<int32_t>::max(), kMin = std::numeric_limits<int32_t>::min();
  std::vector<blurtest::FilterRun> runs;
  const std::pair<int32_t, int32_t> percentages[] = {{500, 500}, {kMax, kMin}, {kMin, 7}};
  // Stretch is the opposite of repeat here, so each pair of percentages runs with two of the four
  // combinations. The pair is captured by value because the run is called after the loop has
  // ended.
  for (const auto& hv : percentages)
    for (bool repeat : {false, true})
      runs.push_back([=](CImage& i) { return i.Displace(*map(), hv.first, hv.second, !repeat, repeat); });
  // An empty map has no pixel to read, and the 8-bit indexed map of the next run is a format the
  // other tests in this file do not pass as a map.
  runs.push_back([](CImage& i) {
    CImage empty;
    return i.Displace(empty, 100, 100, true, false);
  });
  runs.push_back([](CImage& i) {
    CImagePtr indexed = MakeMap(3, 3, 8, [](int32_t x, int32_t, int32_t) { return uint8_t(x * 100); });
    indexed->SetPixelFormat(PixelFormat8bppIndexed);
    return i.Displace(*indexed, 100, 100, false, false);
  });
  blurtest::ExpectFarOutRunsKeepUnselectedPixels(runs);
  blurtest::ExpectSameBytesOnAnyThreadCount("displace", [&](CImage& i) { return i.Displace(*map(), 300, 200, true, false); },
                                            false);
}

}  // namespace
