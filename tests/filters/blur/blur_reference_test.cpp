// The blurs against direct convolutions written out here in plain loops: every window
// summed in full in double precision (exact for these integers), edges clamped, each
// quotient floored, then blended by the mask byte.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "filters/tent_reference.h"
#include "image/ops/thread_pool.h"

namespace {

using blurtest::Canvas;

using blurtest::Plane;
using blurtest::PlaneOf;
using blurtest::Result;
using blurtest::TentPass;
using blurtest::Window;

// A tent filter in two passes, the second working on the output of the first. Only the second
// pass's flags reach the result; those collected in first are dropped.
Result RefGaussian(const Plane& p, int r) {
  std::vector<bool> first, second;
  const Plane columns = TentPass(p, r, true, first);
  // Braced initialisers are evaluated left to right, so TentPass has run before second is copied.
  // In the other order the flags would be copied still empty.
  Result res{TentPass(columns, r, false, second), second};
  return res;
}

// Sums a square of side 2r + 1 around each pixel. Images without alpha, and all images when
// weighted is set, go through Window; unweighted 32-bit images get four independent plain means,
// alpha treated like a colour.
Result RefBox(const Plane& p, int r, bool weighted) {
  Result res{p, std::vector<bool>(size_t(p.w * p.h), false)};
  const double n = double(2 * r + 1) * (2 * r + 1);
  for (int y = 0; y < p.h; ++y)
    for (int x = 0; x < p.w; ++x) {
      int q[4] = {0, 0, 0, 0};
      bool ok = true;
      if (weighted || p.bpp != 4) {
        Window win;
        for (int dy = -r; dy <= r; ++dy)
          for (int dx = -r; dx <= r; ++dx) win.Add(p, x + dx, y + dy, 1);
        ok = win.Mean(p, n, q);
      } else {
        for (int k = 0; k < 4; ++k) {
          double s = 0;
          for (int dy = -r; dy <= r; ++dy)
            for (int dx = -r; dx <= r; ++dx) s += p.Get(x + dx, y + dy, k);
          q[k] = int(std::floor(s / n));
        }
      }
      res.written[size_t(y * p.w + x)] = ok;
      for (int k = 0; k < p.bpp; ++k) res.q.At(x, y, k) = q[k];
    }
  return res;
}

// The mean over the outline of a square, taken as two halves: the columns at x - r and x + r, and
// the rows at y - r and y + r. The corners lie on both. Every pixel is flagged as written.
Result RefFar(const Plane& p, int r) {
  Result res{p, std::vector<bool>(size_t(p.w * p.h), true)};
  // Two lines of 2r + 1 samples each. At r = 0 both are the pixel itself, summed twice and divided
  // by 2.
  const double e = 4.0 * r + 2;
  for (int y = 0; y < p.h; ++y)
    for (int x = 0; x < p.w; ++x) {
      const int cl = std::max(x - r, 0), cr = std::min(x + r, p.w - 1);
      const int rt = std::max(y - r, 0), rb = std::min(y + r, p.h - 1);
      Window cols, rows;
      for (int k = -r; k <= r; ++k) {
        cols.Add(p, cl, y + k, 1);
        cols.Add(p, cr, y + k, 1);
        rows.Add(p, x + k, rt, 1);
        rows.Add(p, x + k, rb, 1);
      }
      int a[4] = {0, 0, 0, 0}, b[4] = {0, 0, 0, 0};
      cols.Mean(p, e, a);
      const bool rowsSeen = rows.Mean(p, e, b);
      // The halves are averaged with a second truncation: 25 and 0 give 12. If the rows yield no
      // mean, the columns' value stands whole instead of being halved.
      for (int k = 0; k < p.bpp; ++k) res.q.At(x, y, k) = rowsSeen ? (a[k] + b[k]) / 2 : a[k];
    }
  return res;
}

enum class Op { Gaussian, Box, Far, Unfocus };

// Blurs a noise picture in place and compares it with the reference computed from a snapshot taken
// beforehand. The seed depends on radius, format and width, so runs with and without the soft mask
// start from the same noise.
void Check(Op op, int bits, int w, int h, int r, bool soft) {
  Canvas c(w, h, bits);
  c.Noise(uint32_t(r * 7 + bits + w));
  if (soft)
    c.Select([&](int32_t x, int32_t y) {
      if (x < 2 || y < 1 || x > w - 4 || y > h - 3) return 0;
      // Clipping at 255 makes 45 of the 300 residues fully selected: (5, 1) gives 294 and so 255,
      // while (2, 1) stays partial at 135.
      const int v = (x * 53 + y * 29) % 300;
      return v > 255 ? 255 : v;
    });
  const Plane old = PlaneOf(c);
  Result res;
  bool rect = false;
  switch (op) {
    // GaussianBlur is expected to return false, the other three true, so the return values are
    // pinned along with the pixels.
    case Op::Gaussian: res = RefGaussian(old, r); EXPECT_FALSE(c.Img.GaussianBlur(r)); break;
    case Op::Box: res = RefBox(old, r, true); EXPECT_TRUE(c.Img.BoxBlur(r)); break;
    case Op::Unfocus: res = RefBox(old, r, false); EXPECT_TRUE(c.Img.Unfocus(r)); break;
    case Op::Far: res = RefFar(old, r); rect = true; EXPECT_TRUE(c.Img.FarBlur(r)); break;
  }
  blurtest::ExpectReferenceBytes(c, old, res, rect,
                                 "op " + std::to_string(int(op)) + " bits " + std::to_string(bits) + " " +
                                     std::to_string(w) + "x" + std::to_string(h) + " r " + std::to_string(r) +
                                     (soft ? " soft mask" : ""));
  c.Img.SetSelection(&c.Sel);
}

TEST(BlurReference, MatchesDirectConvolution) {
  for (Op op : {Op::Gaussian, Op::Box, Op::Far, Op::Unfocus})
    for (int bits : {24, 32, 8})
      for (int r : {0, 1, 3, 10, 40})
        for (bool soft : {false, true}) Check(op, bits, 23, 17, r, soft);
}

TEST(BlurReference, RadiusBeyondTheImageAndTinyImages) {
  for (Op op : {Op::Gaussian, Op::Box, Op::Far, Op::Unfocus})
    for (int bits : {24, 32, 8}) {
      Check(op, bits, 9, 6, 25, false);
      Check(op, bits, 1, 1, 3, false);
      Check(op, bits, 1, 1, 0, false);
      Check(op, bits, 3, 1, 7, false);
    }
}

// Radii a 24-bit image allows, repeated on a 32-bit one: the alpha-weighted sums pass
// 2^31 on a bright opaque picture.
TEST(BlurReference, LargeRadiiOn32BitStayExact) {
  Check(Op::Gaussian, 32, 14, 9, 200, false);
  // 201 x 201 samples of up to 255 x 255 can add up to 2,627,075,025, above 2^31 = 2,147,483,648.
  Check(Op::Box, 32, 14, 9, 100, false);
}

TEST(BlurReference, RadiusZeroIsTheIdentityAlsoForClearPixels) {
  for (int bits : {24, 32, 8}) {
    Canvas c(7, 5, bits);
    c.Noise(9);
    // A clear pixel with colour left in it: its alpha sum is 0, so there is nothing to divide by,
    // and the 77 must survive.
    if (bits == 32) c.At(3, 2)[3] = 0, c.At(3, 2)[0] = 77;
    const std::vector<uint8_t> before = c.Bytes();
    c.Img.GaussianBlur(0);
    EXPECT_EQ(c.Bytes(), before) << bits;
    c.Img.BoxBlur(0);
    EXPECT_EQ(c.Bytes(), before) << bits;
    if (bits == 32) continue;  // far blur turns clear pixels transparent black
    c.Img.FarBlur(0);
    EXPECT_EQ(c.Bytes(), before) << bits;
  }
}

TEST(BlurReference, UnfocusEqualsBoxBlurWithoutAlpha) {
  for (int bits : {24, 8})
    for (int r : {1, 4, 20}) {
      Canvas a(31, 19, bits), b(31, 19, bits);
      a.Noise(4);
      b.Noise(4);
      a.Img.Unfocus(r);
      b.Img.BoxBlur(r);
      EXPECT_EQ(a.Bytes(), b.Bytes()) << bits << " r " << r;
    }
}

TEST(BlurPins, AverageOfTwoPixelsRoundsHalvesToEven) {
  struct Case { uint8_t a, b, expected; };
  // 10.5 goes down to 10 and 11.5 up to 12. Rounding halves up would give 11 in the first case,
  // truncating 11 in the second.
  for (const Case& k : {Case{10, 11, 10}, Case{11, 12, 12}}) {
    Canvas c(4, 1, 32);
    c.At(1, 0)[0] = k.a, c.At(2, 0)[0] = k.b;
    // Unequal alphas expose weighting: weighted by alpha, the first case would give 11 instead of
    // 10.
    c.At(1, 0)[3] = 0, c.At(2, 0)[3] = 200;
    c.Select([](int32_t x, int32_t) { return x == 1 || x == 2 ? 255 : 0; });
    EXPECT_TRUE(c.Img.AverageBlur());
    EXPECT_EQ(c.At(1, 0)[0], k.expected);
    EXPECT_EQ(c.At(2, 0)[0], k.expected);
    EXPECT_EQ(c.At(1, 0)[3], 0);  // alpha neither summed nor changed
    EXPECT_EQ(c.At(2, 0)[3], 200);
    c.Img.SetSelection(&c.Sel);
  }
}

// Every channel's own mean, the pixels summed many at a time and one by one at the
// ends of the rows (37 is no multiple of what is summed at once).
TEST(BlurPins, AverageGivesEachChannelItsMean) {
  for (int bits : {8, 24, 32}) {
    Canvas c(37, 5, bits);
    c.Noise(uint32_t(bits));
    const std::vector<uint8_t> before = c.Bytes();
    const int bpp = c.Bpp(), channels = bpp == 1 ? 1 : 3;
    double mean[3] = {};
    for (int y = 0; y < 5; ++y)
      for (int x = 0; x < 37; ++x)
        for (int k = 0; k < channels; ++k) mean[k] += c.At(x, y)[k];
    EXPECT_TRUE(c.Img.AverageBlur());
    for (int y = 0; y < 5; ++y)
      for (int x = 0; x < 37; ++x) {
        // 185 pixels are an odd count, so no mean ends in exactly .5 and the rule for halves plays
        // no part here.
        for (int k = 0; k < channels; ++k) EXPECT_EQ(c.At(x, y)[k], int(std::nearbyint(mean[k] / (37 * 5)))) << bits;
        if (bpp == 4) {
          EXPECT_EQ(c.At(x, y)[3], before[size_t(y * c.Img.Stride() + x * 4 + 3)]);
        }
      }
  }
}

TEST(BlurPins, AverageOfALargeWhiteImageIsWhite) {
  // 12 million bright pixels: past the range of 32-bit channel sums.
  Canvas c(4000, 3000, 8);
  std::memset(c.Img.Pointer(), 255, size_t(c.Img.Stride()) * 3000);
  // The sum is now 3,059,745,000, beyond the signed 32-bit limit of 2,147,483,647. Divided by
  // 12,000,000 it is about 254.98, which truncation would turn into 254.
  std::memset(c.Img.Pointer(), 0, 1000);  // mean 254.99...: rounds to 255
  EXPECT_TRUE(c.Img.AverageBlur());
  EXPECT_EQ(*c.At(0, 0), 255);
  EXPECT_EQ(*c.At(3999, 2999), 255);
}

TEST(BlurPins, FarBlurOfOnePointDrawsAHollowSquare) {
  Canvas c(11, 11, 8);
  *c.At(5, 5) = 255;
  EXPECT_TRUE(c.Img.FarBlur(2));
  for (int y = 0; y < 11; ++y)
    for (int x = 0; x < 11; ++x) {
      const int dx = std::abs(x - 5), dy = std::abs(y - 5);
      // The divisor at radius 2 is 10. At a corner both the columns and the rows pass through the
      // point, each giving 255 / 10 = 25. Along a side just one pair does: (25 + 0) / 2 = 12.
      // Elsewhere neither meets it.
      const int want = dx == 2 && dy == 2 ? 25 : (dx == 2 && dy < 2) || (dy == 2 && dx < 2) ? 12 : 0;
      EXPECT_EQ(*c.At(x, y), want) << x << "," << y;
    }
}

TEST(BlurPins, FarBlurKeepsClearAreasClearBlack) {
  Canvas c(12, 10, 32);
  c.Noise(2);
  for (int y = 0; y < 10; ++y)
    for (int x = 0; x < 12; ++x)
      if (x < 6) c.At(x, y)[0] = c.At(x, y)[1] = c.At(x, y)[2] = c.At(x, y)[3] = 0;
  c.Img.FarBlur(1);
  // At radius 1 these pixels read columns up to 4, and columns 0 to 5 are clear, so their windows
  // hold neither colour nor alpha.
  for (int y = 0; y < 10; ++y)
    for (int x = 0; x < 4; ++x)
      for (int k = 0; k < 4; ++k) EXPECT_EQ(c.At(x, y)[k], 0) << x << "," << y;
}

TEST(BlurThreads, OneAndManyThreadsGiveTheSameBytes) {
  const std::vector<std::pair<const char*, std::function<void(CImage&)>>> ops = {
      {"gaussian 3", [](CImage& i) { i.GaussianBlur(3); }},
      {"gaussian 30", [](CImage& i) { i.GaussianBlur(30); }},
      {"box 5", [](CImage& i) { i.BoxBlur(5); }},
      {"average", [](CImage& i) { i.AverageBlur(); }},
      {"far 4", [](CImage& i) { i.FarBlur(4); }},
      {"unfocus 2", [](CImage& i) { i.Unfocus(2); }},
      {"selective 3 30", [](CImage& i) { i.SelectiveGaussianBlur(3, 30); }},
      {"surface 4 20", [](CImage& i) { i.SurfaceBlur(4, 20); }},
      {"radial 45 8", [](CImage& i) { i.RadialBlur(45, 8, 300, 20); }},
      {"zoom 80 12", [](CImage& i) { i.ZoomBlur(80, 12, 100, 200); }},
  };
  for (int bits : {24, 32, 8})
    for (const auto& [name, run] : ops) {
      std::vector<uint8_t> bytes[2];
      for (int t = 0; t < 2; ++t) {
        ThreadPool::SetThreadCount(t == 0 ? 1 : 4);
        // 4500 divided by 3, 4 and 1 + 2 gives widths of 1500, 1125 and 1500 for 24, 32 and 8
        // bits.
        Canvas c(1500 * 3 / (bits / 8 + (bits == 8 ? 2 : 0)), 300, bits);
        c.Noise(6);
        c.Select([](int32_t x, int32_t y) { return (x / 7 + y / 5) % 3 == 0 ? 0 : (x * 3 + y) % 256; });
        run(c.Img);
        bytes[t] = c.Bytes();
      }
      EXPECT_TRUE(bytes[0] == bytes[1]) << name << " " << bits;
    }
  // The count outlasts the test, so the forced 4 is taken back for the tests that follow.
  ThreadPool::SetThreadCount(0);
}

}  // namespace
