// Photocopy against its steps written out in plain loops: the grey planes of the work
// box blurred by direct tent convolutions, the ramp widths from full ratio counts, the
// colour of each channel and the mask blend.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <vector>

#include "image/ops/thread_pool.h"
#include "filters/tent_reference.h"

namespace {

using blurtest::Canvas;
using blurtest::Plane;
using blurtest::TentPass;

constexpr COLORREF kWhite = 0xFFFFFF, kBlack = 0;

Plane Blurred(const Plane& grey, int r) {
  std::vector<bool> unused;
  return TentPass(TentPass(grey, r, true, unused), r, false, unused);
}

std::vector<uint8_t> Expected(Canvas& c, const platform::Rect& box, int radius, int threshold, COLORREF back,
                              COLORREF fore) {
  const int bpp = c.Bpp(), stride = c.Img.Stride();
  std::vector<uint8_t> out = c.Bytes();
  Plane grey{box.Right - box.Left + 1, box.Bottom - box.Top + 1, 1, {}};
  for (int y = box.Top; y <= box.Bottom; ++y)
    for (int x = box.Left; x <= box.Right; ++x) {
      const uint8_t* p = c.At(x, y);
      grey.v.push_back(bpp == 1 ? p[0] : (p[2] + 2 * p[1] + p[0]) / 4);
    }
  const Plane light = Blurred(grey, 1), strong = Blurred(grey, radius);
  const long t = 10L * threshold;
  // Ramp widths from the ratios below t and from those between t and 2000.
  std::vector<long> below, above;
  for (size_t i = 0; i < light.v.size(); ++i) {
    if (strong.v[i] == 0) continue;
    const long a = light.v[i] * 1000L / strong.v[i];
    if (a < t) below.push_back(a);
    else if (a < 2000) above.push_back(a);
  }
  long e = below.empty() ? 1000 : 0, f = 0;
  for (long k = 0; k <= 1000 && !below.empty(); ++k)
    if (5 * std::count_if(below.begin(), below.end(), [&](long a) { return a <= k; }) > long(below.size())) {
      e = t - k;
      break;
    }
  for (long k = 1000; k <= 2000 && !above.empty(); ++k)
    if (5 * std::count_if(above.begin(), above.end(), [&](long a) { return a >= 1000 && a <= k; }) > long(above.size())) {
      f = k - t;
      break;
    }
  const std::array<int, 3> b3{int(back >> 16 & 255), int(back >> 8 & 255), int(back & 255)};
  const std::array<int, 3> f3{int(fore >> 16 & 255), int(fore >> 8 & 255), int(fore & 255)};
  for (int y = box.Top; y <= box.Bottom; ++y)
    for (int x = box.Left; x <= box.Right; ++x) {
      const int m = c.Sel.UseDefaultSetting() ? 255 : c.Sel.Pointer()[y * c.Sel.Stride() + x];
      const size_t i = size_t((y - box.Top) * grey.w + x - box.Left);
      const long w = light.v[i], s = strong.v[i];
      for (int ch = 0; ch < (bpp == 4 ? 3 : bpp); ++ch) {
        const long bc = bpp == 1 ? (b3[2] + 2 * b3[1] + b3[0]) / 4 : b3[size_t(ch)];
        const long fc = bpp == 1 ? (f3[2] + 2 * f3[1] + f3[0]) / 4 : f3[size_t(ch)];
        long q = bc;
        if (s > 2) {
          const long a = w * 1000 / s;
          if (a < t) {
            const long cc = e != 0 && e >= t - a ? (a - t + e) * 256 / e : 0;
            q = bc + (fc - bc) * w * cc / 65536;
          } else {
            const long d = f != 0 && f >= a - t ? (a - t) * 256 / f : 256;
            q = bc + (fc - bc) * (65536 - (255 - w) * (256 - d)) / 65536;
          }
        }
        uint8_t& o = out[size_t(y * stride + x * bpp + ch)];
        o = uint8_t(o + (q - o) * m / 255);
      }
    }
  return out;
}

TEST(PhotoCopyReference, MatchesTheStepsWrittenOut) {
  struct Case {
    int Bits, Radius, Threshold;
    COLORREF Back, Fore;
    bool Soft;
  };
  const Case cases[] = {
      {24, 16, 20, kWhite, kBlack, false}, {24, 3, 40, 0x2040C0, 0x10F080, true}, {32, 16, 20, kWhite, 0x3366AA, true},
      {8, 51, 2, kWhite, kBlack, false},   {8, 8, 100, 0x808080, 0x204060, true}, {24, 1, 20, kBlack, kWhite, false},
  };
  for (const Case& k : cases) {
    Canvas c(41, 27, k.Bits);
    c.Noise(uint32_t(k.Radius + k.Bits));
    // Smooth it a little so the ratios spread around 1000 as in a photograph.
    c.Img.GaussianBlur(2);
    platform::Rect box{0, 0, 40, 26};
    if (k.Soft) {
      c.Select([](int32_t x, int32_t y) { return x < 4 || y < 3 || x > 35 ? 0 : std::min(255, (x * 37 + y * 11) % 320); });
      box = {4, 3, 35, 26};
    }
    const std::vector<uint8_t> want = Expected(c, box, k.Radius, k.Threshold, k.Back, k.Fore);
    EXPECT_FALSE(c.Img.PhotoCopy(k.Radius, k.Threshold, k.Back, k.Fore));
    EXPECT_TRUE(c.Bytes() == want) << k.Bits << " bits, radius " << k.Radius << ", threshold " << k.Threshold;
  }
}

// A picture of more than two million pixels, so the pair counts are taken in several
// parts: the same bytes on one thread and on four.
TEST(PhotoCopyReference, SameBytesWhenTheCountsAreSplit) {
  std::vector<uint8_t> results[2];
  for (int32_t t = 0; t < 2; ++t) {
    ThreadPool::SetThreadCount(t == 0 ? 1 : 4);
    Canvas c(1500, 1450, 24);
    c.Noise(5);
    c.Img.GaussianBlur(2);
    EXPECT_FALSE(c.Img.PhotoCopy(9, 30, 0x204080, 0xF0E0D0));
    results[t] = c.Bytes();
  }
  ThreadPool::SetThreadCount(0);
  EXPECT_TRUE(results[0] == results[1]);
}

TEST(PhotoCopyPins, DarkAreasTakeTheBackgroundAndFlatOnesTheForeground) {
  for (int bits : {24, 32, 8}) {
    Canvas c(40, 8, bits);
    for (int y = 0; y < 8; ++y)
      for (int x = 0; x < 40; ++x)
        for (int k = 0; k < c.Bpp(); ++k) c.At(x, y)[k] = uint8_t(x < 20 ? (x + y + k) % 3 : (k == 3 ? 90 : 150));
    c.Img.PhotoCopy(3, 20, 0x3080C0, 0x102030);
    for (int y = 0; y < 8; ++y)
      for (int x : {0, 5, 10, 15, 25, 30, 35, 39}) {
        const uint8_t* p = c.At(x, y);
        if (bits == 8) {
          EXPECT_EQ(p[0], x < 20 ? (0xC0 + 2 * 0x80 + 0x30) / 4 : (0x30 + 2 * 0x20 + 0x10) / 4) << x << "," << y;
          continue;
        }
        // A strong blur of 2 or less is the background; the flat side's ratio of 1000
        // is the lowest fifth above the threshold, so it is the foreground.
        const int want[] = {x < 20 ? 0x30 : 0x10, x < 20 ? 0x80 : 0x20, x < 20 ? 0xC0 : 0x30};
        for (int k = 0; k < 3; ++k) EXPECT_EQ(p[k], want[k]) << bits << " bits at " << x << "," << y;
        if (bits == 32) {
          EXPECT_EQ(p[3], x < 20 ? (x + y + 3) % 3 : 90);
        }
      }
  }
}

}  // namespace
