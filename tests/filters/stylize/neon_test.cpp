// Neon glow: the recursion's coefficients and pinned responses, and the whole operation
// against a direct convolution with the derivative-of-Gaussian kernel it approximates.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <tuple>
#include <vector>

#include "base/simd.h"
#include "base/pixel_math.h"
#include "filters/blur_fixture.h"
#include "filters/stylize/deriche.h"

namespace {

using blurtest::Canvas;

TEST(NeonCoefficients, MatchTheDerivedValues) {
  struct Case {
    int32_t Radius;
    double Sigma;
    std::vector<double> N, D, M, BN, BM;  // empty: not pinned
  };
  const Case cases[] = {
      {10, 3.304253, {-0.0022, 0.293872, -0.153201, 0.061989, 0}, {0, -2.257510, 2.059326, -0.899104, 0.158521},
       {0, -0.288906, 0.148671, -0.060011, -0.000349}, {0, -7.390507, 6.741704, -2.943436, 0.518957},
       {0, 7.395474, -6.746234, 2.945414, -0.519306}},
      {1, 0.600773, {-0.0022, 0.415743, 0.047595, 0.001756, 0}, {0, 0.084027, 0.002107, 0.000505, 0.000040}, {}, {}, {}},
  };
  for (const Case& c : cases) {
    const double sigma = DericheSigma(c.Radius);
    EXPECT_NEAR(sigma, c.Sigma, 1e-6) << c.Radius;
    const DericheCoefficients k = GetDericheCoefficients(sigma);
    auto check = [&](const char* name, const double* got, const std::vector<double>& want) {
      for (size_t i = 0; i < want.size(); ++i) EXPECT_NEAR(got[i], want[i], 1e-6) << name << i << " radius " << c.Radius;
    };
    check("n", k.N, c.N);
    check("d", k.D, c.D);
    check("m", k.M, c.M);
    check("bn", k.BN, c.BN);
    check("bm", k.BM, c.BM);
  }
}

// A 10 x 10 white square at (5, 5) on a 20 x 20 black grey image.
void DrawSquare(Canvas& c) {
  for (int32_t y = 5; y < 15; ++y)
    for (int32_t x = 5; x < 15; ++x) *c.At(x, y) = 255;
}

TEST(NeonPins, SquareGlowsOnItsRightAndBottomSides) {
  for (const auto& [amount, a, b] : {std::tuple{0, 3, 109}, std::tuple{10, 6, 207}}) {
    Canvas c(20, 20, 8);
    DrawSquare(c);
    EXPECT_TRUE(c.Img.Neon(1, amount));
    const int want[] = {a, b, b, a};
    for (int32_t i = 0; i < 4; ++i) {
      EXPECT_EQ(*c.At(13 + i, 9), want[i]) << "right side, amount " << amount << " column " << 13 + i;
      EXPECT_EQ(*c.At(9, 13 + i), want[i]) << "bottom side, amount " << amount << " row " << 13 + i;
    }
    if (amount == 0) {
      EXPECT_EQ(*c.At(14, 14), 154);
    }
    // The left and top sides (columns and rows 3 .. 7) and the inside short of the glow.
    for (int32_t i = 3; i < 12; ++i) {
      EXPECT_EQ(*c.At(std::min(i, 7), 9), 0) << "left side " << i;
      EXPECT_EQ(*c.At(9, std::min(i, 7)), 0) << "top side " << i;
      EXPECT_EQ(*c.At(std::max(i, 5), 10), 0) << "inside " << i;
    }
  }
}

TEST(NeonPins, LongStepAtRadiusTen) {
  Canvas c(80, 3, 8);
  for (int32_t y = 0; y < 3; ++y)
    for (int32_t x = 0; x < 40; ++x) *c.At(x, y) = 255;
  c.Img.Neon(10, 0);
  for (int32_t y = 0; y < 3; ++y) {
    for (int32_t x = 35; x < 45; ++x) EXPECT_EQ(*c.At(x, y), 255) << x;
    const int left[] = {208, 119, 62}, right[] = {209, 120, 63};
    for (int32_t i = 0; i < 3; ++i) {
      EXPECT_NEAR(*c.At(34 - i, y), left[i], 1) << "left " << i;
      EXPECT_NEAR(*c.At(45 + i, y), right[i], 1) << "right " << i;
    }
    EXPECT_EQ(*c.At(0, y), 0);
    EXPECT_EQ(*c.At(79, y), 0);
  }
}

TEST(NeonPins, UniformAreasAndThinLinesGoBlackAndAlphaStays) {
  for (const auto& [w, h] : {std::pair{9, 7}, std::pair{1, 1}, std::pair{3, 1}, std::pair{1, 4}}) {
    Canvas c(w, h, 32);
    for (int32_t y = 0; y < h; ++y)
      for (int32_t x = 0; x < w; ++x) {
        uint8_t* p = c.At(x, y);
        p[0] = 200, p[1] = 17, p[2] = 255, p[3] = uint8_t(x * 20 + y);
      }
    EXPECT_TRUE(c.Img.Neon(7, 100));
    for (int32_t y = 0; y < h; ++y)
      for (int32_t x = 0; x < w; ++x) {
        const uint8_t* p = c.At(x, y);
        EXPECT_EQ(p[0] + p[1] + p[2], 0) << w << "x" << h << " at " << x << "," << y;
        EXPECT_EQ(p[3], x * 20 + y);
      }
  }
}

// The kernel the recursion approximates, sampled: a value falling along the line by v
// at the step gives about v times the sum of the kernel's causal half.
double Kernel(double t, double sigma) { return t / sigma * std::exp(-t * t / (2 * sigma * sigma)); }

// Responses of every channel by direct convolution, lines ending at the box's edges
// (their end samples repeated), then magnitude, gain and the mask blend.
std::vector<uint8_t> Expected(Canvas& c, const std::vector<uint8_t>& before, const platform::Rect& box, int32_t radius,
                              int32_t amount) {
  const int32_t bpp = c.Bpp(), stride = c.Img.Stride();
  const double sigma = DericheSigma(radius), gain = amount * 9.0 / 100 + 1;
  const int32_t reach = int32_t(std::ceil(10 * sigma)) + 2;
  auto response = [&](int32_t x, int32_t y, int32_t ch, bool vertical) {
    double s = 0;
    for (int32_t t = -reach; t <= reach; ++t) {
      const int32_t xx = vertical ? x : std::clamp(x - t, box.Left, box.Right);
      const int32_t yy = vertical ? std::clamp(y - t, box.Top, box.Bottom) : y;
      s += Kernel(t, sigma) * before[size_t(yy * stride + xx * bpp + ch)];
    }
    return std::clamp(std::nearbyint(s), 0.0, 255.0);
  };
  std::vector<uint8_t> out = before;
  for (int32_t y = box.Top; y <= box.Bottom; ++y)
    for (int32_t x = box.Left; x <= box.Right; ++x) {
      const int32_t m = c.Sel.UseDefaultSetting() ? 255 : c.Sel.Pointer()[y * c.Sel.Stride() + x];
      for (int32_t ch = 0; ch < (bpp == 4 ? 3 : bpp); ++ch) {
        const double v = response(x, y, ch, true), hz = response(x, y, ch, false);
        const int32_t q = int32_t(std::clamp(std::nearbyint(std::sqrt(v * v + hz * hz) * gain), 0.0, 255.0));
        const size_t at = size_t(y * stride + x * bpp + ch);
        out[at] = uint8_t(before[at] + (q - before[at]) * m / 255);
      }
    }
  return out;
}

// Smooth shapes with edges of every direction, blocks and a ramp, under a soft selection
// of the box {3, 2, 33, 28}.
void PaintShapes(Canvas& c) {
  for (int32_t y = 0; y < c.Img.Height(); ++y)
    for (int32_t x = 0; x < c.Img.Width(); ++x)
      for (int32_t k = 0; k < c.Bpp(); ++k) c.At(x, y)[k] = uint8_t(((x / 9 + y / 7 + k) % 3) * 60 + (x + y) % 40);
  c.Select([](int32_t x, int32_t y) { return x < 3 || y < 2 || x > 33 ? 0 : std::min(255, (x * 31 + y * 17) % 400); });
}

// Within 4 levels of the exact kernel's result: the recursion fits each tap of it to
// about 0.5 % of its peak, a window adds up a few of those and the gain amplifies them
// (3 is the largest difference seen here); exact where the image stays.
TEST(NeonReference, CloseToTheExactDerivativeOfGaussian) {
  for (int32_t bits : {8, 24, 32})
    for (const auto& [radius, amount] : {std::pair{1, 0}, std::pair{4, 10}, std::pair{15, 0}}) {
      Canvas c(37, 29, bits);
      PaintShapes(c);
      const std::vector<uint8_t> before = c.Bytes();
      const platform::Rect box{3, 2, 33, 28};
      const std::vector<uint8_t> want = Expected(c, before, box, radius, amount);
      c.Img.Neon(radius, amount);
      const std::vector<uint8_t> got = c.Bytes();
      int worst = 0;
      for (size_t i = 0; i < got.size(); ++i) worst = std::max(worst, std::abs(int(got[i]) - int(want[i])));
      EXPECT_LE(worst, 4) << bits << " bits, radius " << radius << ", amount " << amount;
      for (int32_t y = 0; y < 29; ++y)
        for (int32_t x : {0, 1, 2, 34, 35, 36}) EXPECT_EQ(got[size_t(y * c.Img.Stride() + x * c.Bpp())], before[size_t(y * c.Img.Stride() + x * c.Bpp())]);
    }
}

// The operation against the same recursion run on one line at a time, every column and
// every row of the box alone: filtering many lines together changes no byte. The box's
// 27 rows are not a whole number of the groups the rows are filtered in.
TEST(NeonReference, SameBytesAsEachLineFilteredAlone) {
  for (int32_t bits : {8, 24, 32})
    for (int32_t radius : {1, 12}) {
      Canvas c(37, 29, bits);
      PaintShapes(c);
      const std::vector<uint8_t> before = c.Bytes();
      const platform::Rect box{3, 2, 33, 28};
      const int32_t bpp = c.Bpp(), stride = c.Img.Stride(), w = box.Right - box.Left + 1, h = box.Bottom - box.Top + 1;
      const DericheCoefficients k = GetDericheCoefficients(DericheSigma(radius));
      std::vector<uint8_t> down(size_t(w * h * bpp)), along(down.size());
      std::vector<double> p(64), q(64);
      std::vector<uint8_t> line(64);
      const DericheForms forms = DericheFormsAt(Simd::Active());
      for (int32_t x = 0; x < w; ++x)
        for (int32_t ch = 0; ch < bpp; ++ch) {
          DericheLines(forms, k, before.data() + box.Top * stride + (box.Left + x) * bpp + ch, stride, 1, h, p.data(),
                       q.data(), line.data());
          for (int32_t y = 0; y < h; ++y) down[size_t((y * w + x) * bpp + ch)] = line[size_t(y)];
        }
      for (int32_t y = 0; y < h; ++y)
        for (int32_t ch = 0; ch < bpp; ++ch) {
          DericheLines(forms, k, before.data() + (box.Top + y) * stride + box.Left * bpp + ch, bpp, 1, w, p.data(),
                       q.data(), line.data());
          for (int32_t x = 0; x < w; ++x) along[size_t((y * w + x) * bpp + ch)] = line[size_t(x)];
        }
      std::vector<uint8_t> want = before;
      const double gain = 10 * 9.0 / 100.0 + 1.0;
      for (int32_t y = 0; y < h; ++y)
        for (int32_t x = 0; x < w; ++x)
          for (int32_t ch = 0; ch < (bpp == 4 ? 3 : bpp); ++ch) {
            const size_t i = size_t((y * w + x) * bpp + ch);
            const double glow = std::sqrt(double(down[i] * down[i] + along[i] * along[i])) * gain;
            const uint8_t g = glow >= 255 ? 255 : ClampToByte(glow);
            const int32_t m = c.Sel.Pointer()[(box.Top + y) * c.Sel.Stride() + box.Left + x];
            const size_t at = size_t((box.Top + y) * stride + (box.Left + x) * bpp + ch);
            want[at] = BlendByMask(before[at], g, m);
          }
      c.Img.Neon(radius, 10);
      EXPECT_EQ(c.Bytes(), want) << bits << " bits, radius " << radius;
    }
}

// The wide lanes against the plain loops: lines shorter than the start-up, lane counts
// with a partial vector, a sample step wider than the lanes, and a scale so large that
// the responses are NaN.
TEST(NeonReference, WideLanesGiveThePlainBytes) {
  uint32_t seed = 77;
  for (const auto& [lanes, length, step] : {std::tuple{1, 3, 1}, std::tuple{7, 6, 7}, std::tuple{67, 40, 80},
                                            std::tuple{48, 129, 48}, std::tuple{5, 1, 9}})
    for (int32_t radius : {0, 3, 40, 1000}) {
      std::vector<uint8_t> src(size_t(length) * size_t(step));
      for (uint8_t& b : src) b = uint8_t((seed = seed * 1103515245u + 12345u) >> 24);
      const DericheCoefficients k = GetDericheCoefficients(radius == 1000 ? 1e300 : DericheSigma(radius));
      std::vector<uint8_t> out[2];
      for (int wide = 0; wide < 2; ++wide) {
        const Simd::ScopedCap cap(wide == 1 ? Simd::kAvx512Vbmi : Simd::kPlain);
        std::vector<double> p(size_t(length) * size_t(lanes)), q(size_t(kDericheWorkRows) * size_t(lanes));
        out[wide].assign(p.size(), 0xAB);
        DericheLines(DericheFormsAt(Simd::Active()), k, src.data(), step, lanes, length, p.data(), q.data(),
                     out[wide].data());
      }
      EXPECT_EQ(out[0], out[1]) << lanes << " lanes, " << length << " long, radius " << radius;
    }
}

}  // namespace
