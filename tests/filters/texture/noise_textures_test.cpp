/*
 * Checks the wood, texture, marble and caustics operations against slow, plain recomputations of
 * their pixels. A typical test fills a canvas, keeps its old pixels, scripts the seed of the next
 * noise object, runs the operation and compares every pixel with a formula fed by a noise object
 * of the same seed. The random generator and the clock are shared by the whole process, so
 * scripting or freezing must come before the run that depends on it, and a frozen clock is
 * released at the end of the test. Caustics also draws jitter from the generator, so its reference
 * must repeat the draws in the same order.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "filters/perlin_noise.h"
#include "filters/frame_checks.h"
#include "platform/clock.h"
#include "platform/colors.h"
#include "platform/rnd.h"
#include "filters/stylize_fixture.h"

namespace {

using blurtest::FilterRun;
using stylizetest::Before;
using stylizetest::Canvas;

const COLORREF kBack = platform::Rgb(200, 30, 91);  // red, green, blue
// The colour of kBack in the channel order of the pixels: blue, green, red. The two constants must
// change together.
const int32_t kBackBgr[3] = {91, 30, 200};

// The next noise object draws `seed` (exact in single precision) as its first value.
PerlinNoise NoiseOfNextRun(double seed) {
  // Call this before the operation under test: the queued draw is meant for that run, while the
  // returned object serves the reference.
  platform::Rnd::ScriptDraws({seed});
  return PerlinNoise(seed);
}

// Both parts are needed: CausticsReference reseeds from the clock, so a fixed seed alone would not
// make its draws repeat.
void FreezeRandom() {
  platform::Clock::FreezeSecondsSinceMidnight(1234.5f);
  platform::Rnd::Seed(99);
}

// The grey level k of a pixel mixed with the background colour, as each format writes it.
int32_t MixedWithBack(int32_t k, int32_t bpp, int32_t channel) {
  // Grey weighs green twice: (91 + 60 + 200) / 4 = 87, so k = 128 gives (87 + 128) / 2 = 107. Both
  // divisions truncate.
  if (bpp == 1) return ((kBackBgr[0] + 2 * kBackBgr[1] + kBackBgr[2]) / 4 + k) / 2;
  return (k + kBackBgr[channel]) / 2;
}

// One coordinate of the point turned by the angle with cosine c and sine s; at 0 degrees it gives
// back x or y.
double Rotated(double c, double s, int32_t x, int32_t y, bool second) { return second ? -s * x + c * y : c * x + s * y; }

TEST(NoiseTextures, WoodAndTextureAtLatticePoints) {
  // Cells of one pixel at 0 degrees: every pixel sits on a lattice point, where the noise is 0.
  struct Case {
    const char* What;
    std::function<bool(CImage&)> Run;
    // The grey level expected at every pixel before the background is mixed in.
    int32_t K;
  };
  // Noise 0 puts a pixel at half the ring count. 50 rings give 25, fraction 0, grey 0; 3 rings
  // give 1.5, fraction 0.5, and 127.5 rounds to the even 128.
  const Case cases[] = {
      {"wood, even rings", [](CImage& i) { return i.Wood(1, 1, 50, 0, kBack); }, 0},
      {"wood, odd rings: f = 0.5 stays", [](CImage& i) { return i.Wood(1, 1, 3, 0, kBack); }, 128},
      {"texture", [](CImage& i) { return i.Texture(1, 1, 4, 0, kBack); }, 0},
      {"scale 0 acts as 1", [](CImage& i) { return i.Wood(0, -3, 50, 0, kBack); }, 0},
  };
  for (const Case& k : cases)
    for (int32_t bits : stylizetest::kBits) {
      Canvas c(5, 4, bits);
      c.Noise(7);
      const Before old(c);
      EXPECT_TRUE(k.Run(c.Img));
      stylizetest::ExpectResult(
          c, old, bits == 8 ? 1 : 3, [&](int32_t, int32_t, int32_t ch) { return MixedWithBack(k.K, c.Bpp(), ch); },
          [](int32_t, int32_t) { return 255; }, std::string(k.What) + " " + std::to_string(bits));
    }
}

// The wood band of a noise value: rises to the middle, falls back along an s-curve.
int32_t WoodGrey(double n, int32_t rings) {
  // Maps noise from -1..1 to 0..rings; the fraction left in f is the position inside one ring.
  const double w = (n * 0.5 + 0.5) * rings;
  double f = w - std::floor(w);
  if (f > 0.5) {
    // a runs from 0 to 1 over the second half of the ring, so the factor falls from 1 to 0: no
    // jump at the middle, and the band ends at the 0 where the next one starts.
    const double a = 2 * f - 1;
    f = f * (1 - (3 - 2 * a) * a * a);
  }
  return int32_t(std::nearbyint(f * 255));
}

TEST(NoiseTextures, WoodAndTextureFollowTheNoise) {
  EXPECT_EQ(WoodGrey(0.5, 1), 96);  // f = 0.75: 0.75 x 0.5 x 255 = 95.625
  for (int32_t bits : stylizetest::kBits)
    for (bool wood : {true, false}) {
      Canvas c(23, 17, bits);
      c.Noise(uint32_t(bits));
      c.Select(stylizetest::SoftMask);
      const Before old(c);
      const PerlinNoise n = NoiseOfNextRun(0.375);
      const int32_t scale = 7, stretch = 3, angle = 35;
      EXPECT_TRUE(wood ? c.Img.Wood(scale, stretch, 9, angle, kBack) : c.Img.Texture(scale, stretch, 3, angle, kBack));
      // A draw left over would mean the run did not take the scripted seed, and the reference
      // below would be using a different noise.
      EXPECT_EQ(platform::Rnd::ScriptedDrawsLeft(), 0u);
      const double a = angle / 180.0 * 3.1415926, cs = std::cos(a), sn = std::sin(a);
      stylizetest::ExpectResult(
          c, old, bits == 8 ? 1 : 3,
          [&](int32_t x, int32_t y, int32_t ch) {
            const double u = Rotated(cs, sn, x, y, false) / scale, v = Rotated(cs, sn, x, y, true) / (scale * stretch);
            // Turbulence can go past 1, so its grey is capped at 255; WoodGrey stays in range by
            // itself.
            const int32_t k = wood ? WoodGrey(n.SmoothNoise2D(u, v), 9)
                                   : std::min(255, int32_t(std::nearbyint(n.Turbulence2(u, v, 3) * 255)));
            return MixedWithBack(k, c.Bpp(), ch);
          },
          stylizetest::SoftMask, std::string(wood ? "wood " : "texture ") + std::to_string(bits));
      // The comparison above covers three channels only, so alpha is checked here to be unchanged.
      if (bits == 32) {
        for (int32_t y = 0; y < 17; ++y)
          for (int32_t x = 0; x < 23; ++x) ASSERT_EQ(c.At(x, y)[3], old.At(x, y, 3));
      }
    }
}

// Marble written out: four displaced samples per pixel, alpha-weighted on 32-bit images.
void ExpectMarble(Canvas& c, const Before& old, const PerlinNoise& n, int32_t scale, int32_t turbulence, bool wrap) {
  const int32_t w = old.W, h = old.H;
  // The offsets sum to zero on each axis, so the four samples are centred on the pixel.
  const double ox[4] = {-0.1, 0.3, -0.3, 0.1}, oy[4] = {-0.3, -0.1, 0.1, 0.3};
  auto fetch = [&](double q, int32_t size) {
    // fmod keeps the sign of its dividend, hence the second one: for size 21, -3 becomes 18.
    if (wrap) q = std::fmod(std::fmod(q, size) + size, size);
    else if (q < 0) q = 0;
    else if (q >= size) q = size - 1;
    // Ties round to even, which matters at the clamped far edge: size 21 gives 20 - 0.5 = 19.5 and
    // index 20, but size 14 gives 12.5 and index 12.
    return std::clamp(int32_t(std::nearbyint(q - 0.5)), 0, size - 1);
  };
  int faults = 0;
  for (int32_t y = 0; y < h; ++y)
    for (int32_t x = 0; x < w; ++x) {
      int32_t sum[4] = {0, 0, 0, 0}, weighted[3] = {0, 0, 0};
      for (int32_t j = 0; j < 4; ++j) {
        const double px = x + ox[j], py = y + oy[j];
        const double v = n.SmoothNoise2D(px / scale + 1000, py / scale + 1000);
        // The noise is reduced to a whole step before it becomes an angle: v = 0 gives step 127.
        // Using v directly would shift some samples.
        const int32_t idx = std::clamp(int32_t(std::nearbyint((v + 1) * 127)), 0, 255);
        const double theta = idx * 3.1415926 / 256 * turbulence;
        // Each sample is fetched from a point at distance scale, in the direction theta.
        const int32_t sx = fetch(px - scale * std::sin(theta), w), sy = fetch(py + scale * std::cos(theta), h);
        for (int32_t k = 0; k < old.Bpp; ++k) sum[k] += old.At(sx, sy, k);
        if (old.Bpp == 4)
          for (int32_t k = 0; k < 3; ++k) weighted[k] += old.At(sx, sy, k) * old.At(sx, sy, 3);
      }
      for (int32_t k = 0; k < old.Bpp; ++k) {
        int32_t want = sum[k] / 4;
        // Colours are weighted by alpha, so clear samples add nothing: alphas 255, 0, 0, 0 give
        // the first sample's colour and alpha 63. With no alpha at all the old pixel stays.
        if (old.Bpp == 4) want = sum[3] == 0 ? old.At(x, y, k) : (k < 3 ? weighted[k] / sum[3] : sum[3] / 4);
        // Reports at most five mismatches per call, to keep a failing log readable.
        if (c.At(x, y)[k] != want && ++faults <= 5)
          ADD_FAILURE() << "marble at " << x << "," << y << " channel " << k << ": " << int(c.At(x, y)[k]) << " != " << want;
      }
    }
}

TEST(NoiseTextures, MarbleRepeatsOrWrapsTheEdges) {
  for (int32_t bits : stylizetest::kBits)
    for (int32_t edge : {0, 1}) {
      Canvas c(21, 14, bits);
      c.Noise(uint32_t(bits + edge));
      const Before old(c);
      const PerlinNoise n = NoiseOfNextRun(0.625);
      EXPECT_TRUE(c.Img.Marble(6, 7, edge));
      ExpectMarble(c, old, n, 6, 7, edge != 0);
    }
  // The caller's edge reaches the painter: the two options paint differently.
  Canvas a(21, 14, 24), b(21, 14, 24);
  // Same pixels and same seed, so the edge option is the only difference. The seed is scripted
  // again for the second run because the first uses it up.
  a.Noise(5);
  b.Noise(5);
  NoiseOfNextRun(0.625);
  a.Img.Marble(6, 7, 0);
  NoiseOfNextRun(0.625);
  b.Img.Marble(6, 7, 1);
  EXPECT_NE(a.Bytes(), b.Bytes());
}

// Averaging equal pixels must return them exactly, and on 32-bit the zero alpha must leave every
// pixel alone.
TEST(NoiseTextures, MarbleOnUniformAndClearPictures) {
  for (int32_t bits : stylizetest::kBits) {
    Canvas c(9, 6, bits);
    for (int32_t y = 0; y < 6; ++y)
      for (int32_t x = 0; x < 9; ++x)
        for (int32_t k = 0; k < c.Bpp(); ++k) c.At(x, y)[k] = uint8_t(bits == 32 && k == 3 ? 0 : 77 + k);
    if (bits == 32) c.At(4, 3)[0] = 250;  // a clear pixel of another colour: still no weight
    const std::vector<uint8_t> before = c.Bytes();
    c.Img.Marble(3, 12, 1);
    EXPECT_EQ(c.Bytes(), before) << bits;
  }
}

// Caustics written out in the plain order: one light buffer, saturating additions.
std::vector<int32_t> CausticsReference(const PerlinNoise& n, int32_t w, int32_t h, int32_t channels, int32_t scale,
                                       int32_t amount, int32_t dispersion) {
  // Needs the clock frozen as it was for the operation. The draws then follow in a fixed order,
  // the whole jitter table first and one more per row; an extra draw would shift all later ones.
  platform::Rnd::SeedFromClock();
  std::vector<double> t(40001);
  for (double& v : t) v = 2 * platform::Rnd::Next() - 1;
  const int32_t grey = (kBackBgr[0] + 2 * kBackBgr[1] + kBackBgr[2]) / 4;
  std::vector<int32_t> light(static_cast<size_t>(w * h * channels));
  // Light gathers on the plain background colour; the picture's own pixels play no part here.
  for (int32_t i = 0; i < w * h * channels; ++i) light[size_t(i)] = channels == 1 ? grey : kBackBgr[i % 3];
  const double strength = (amount / 100.0 + 0.1) * scale, f = 1.0 / scale;
  // Bend factors for blue, green and red: dispersion 60 gives 1, 1.6 and 2.2.
  const double k[3] = {1, 1 + 0.01 * dispersion, 1 + 0.02 * dispersion};
  auto add = [&](double x, double y, int32_t ch) {
    const int32_t lx = int32_t(std::nearbyint(x)), ly = int32_t(std::nearbyint(y));
    if (lx < 0 || ly < 0 || lx >= w || ly >= h) return;
    int32_t& v = light[size_t((ly * w + lx) * channels + ch)];
    // As light is only added and capped, the order of the rays does not matter: red starts at 200
    // and reaches 255 at the 14th landing.
    v = std::min(255, v + 4);
  };
  for (int32_t y = 0; y < h; ++y) {
    // Each row starts at its own random place in the table, and each of the five rays per pixel
    // takes two entries.
    int32_t m = int32_t(std::nearbyint(platform::Rnd::Next() * 5000));
    for (int32_t x = 0; x < w; ++x)
      for (int32_t s = 0; s < 5; ++s, m += 2) {
        const double hx = x + t[size_t(m % 40001)], hy = y + t[size_t((m + 1) % 40001)], cx = f * hx, cy = f * hy;
        // Noise differences taken 0.95 cells to either side give the slopes that bend the ray:
        // against the rise along x, with it along y.
        const double e = n.SmoothNoise3D(std::sin(0.1) * (cx - 0.95), cy, std::cos(0.1) * (cx - 0.95));
        const double g = n.SmoothNoise3D(std::sin(0.1) * (cx + 0.95), cy, std::cos(0.1) * (cx + 0.95));
        const double d1 = n.SmoothNoise3D(std::sin(0.1) * cx, cy - 0.95, std::cos(0.1) * cx);
        const double d2 = n.SmoothNoise3D(std::sin(0.1) * cx, cy + 0.95, std::cos(0.1) * cx);
        const double i = strength * (e - g), j = strength * (d2 - d1);
        if (channels == 1) {
          // Grey has a single landing per ray and takes the middle factor.
          const double kk = dispersion > 0 ? k[1] : 1;
          add(hx + i * kk, j * kk + hy, 0);
        } else {
          for (int32_t ch = 0; ch < 3; ++ch) {
            const double kk = dispersion > 0 ? k[ch] : 1;
            add(hx + i * kk, j * kk + hy, ch);
          }
        }
      }
  }
  return light;
}

TEST(NoiseTextures, CausticsGatherLightOnTheBackColour) {
  for (int32_t bits : stylizetest::kBits)
    for (int32_t dispersion : {0, 60}) {
      FreezeRandom();
      Canvas c(37, 29, bits);
      c.Noise(3);
      c.Select(stylizetest::SoftMask);
      const Before old(c);
      const PerlinNoise n = NoiseOfNextRun(0.875);
      EXPECT_TRUE(c.Img.Caustics(6, 40, dispersion, kBack));
      const int32_t channels = bits == 8 ? 1 : 3;
      // The operation has moved the generator on, so its state is restored before the reference
      // draws.
      FreezeRandom();
      const std::vector<int32_t> light = CausticsReference(n, 37, 29, channels, 6, 40, dispersion);
      stylizetest::ExpectResult(
          c, old, channels, [&](int32_t x, int32_t y, int32_t k) { return light[size_t((y * 37 + x) * channels + k)]; },
          stylizetest::SoftMask, "caustics " + std::to_string(bits) + " " + std::to_string(dispersion));
    }
  platform::Clock::UnfreezeSecondsSinceMidnight();
}

TEST(NoiseTextures, CausticsOnOnePixelAndOnWideRows) {
  FreezeRandom();
  Canvas one(1, 1, 24);
  one.Img.Caustics(32, 50, 0, kBack);
  const int32_t gain = one.At(0, 0)[0] - kBackBgr[0];
  // Five rays of 4 each can land on the single pixel, so the gain is a multiple of 4 up to 20;
  // even red, at 200, stays below the cap.
  EXPECT_TRUE(gain >= 0 && gain <= 20 && gain % 4 == 0) << gain;
  // Dispersion 0 lands all three channels together.
  for (int32_t k = 1; k < 3; ++k) EXPECT_EQ(one.At(0, 0)[k] - kBackBgr[k], gain);
  // Rows wider than the jitter table serves read it around its end.
  Canvas wide(3700, 2, 8);
  // A row reads 3700 x 5 x 2 = 37000 entries, so a start of 3002 or more runs past the last of the
  // 40001.
  EXPECT_TRUE(wide.Img.Caustics(4, 50, 10, kBack));
  platform::Clock::UnfreezeSecondsSinceMidnight();
}

TEST(NoiseTextures, FrameChecks) {
  const std::vector<std::pair<std::string, FilterRun>> runs = {
      {"木质断面", [](CImage& i) { return i.Wood(30, 3, 50, 90, kBack); }},
      {"柏林纹理", [](CImage& i) { return i.Texture(30, 1, 30, 45, kBack); }},
      {"凸痕", [](CImage& i) { return i.Marble(5, 10, 0); }},
      {"流云飞袖", [](CImage& i) { return i.Caustics(8, 50, 30, kBack); }},
  };
  std::vector<FilterRun> all;
  for (const auto& [caption, run] : runs) {
    blurtest::ExpectRefusal(caption, run);
    blurtest::ExpectOtherFormatsUntouched(caption, run, true);
    // Each run draws a new noise; with the generator and the clock fixed it repeats.
    const FilterRun fixed = [run = run](CImage& i) {
      // Done inside the wrapper so that every repeated call starts from the same state.
      FreezeRandom();
      return run(i);
    };
    blurtest::ExpectSameBytesOnAnyThreadCount(caption, fixed, false);
    all.push_back(run);
  }
  // Settings at or beyond the limits, zero or negative scales and an edge option of 7, join the
  // far-out runs.
  all.push_back([](CImage& i) { return i.Texture(0, 0, 0, 0, kBack); });
  all.push_back([](CImage& i) { return i.Marble(-4, 0, 7); });
  all.push_back([](CImage& i) { return i.Caustics(0, 100, 100, kBack); });
  blurtest::ExpectFarOutRunsKeepUnselectedPixels(all);
  platform::Clock::UnfreezeSecondsSinceMidnight();
}

}  // namespace
