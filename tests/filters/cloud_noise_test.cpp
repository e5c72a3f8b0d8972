/*
 * Holds the lattice noise of the clouds and the fire to plain arithmetic, bit for bit. The table,
 * octave list, gradients and corner codes are checked first, then whole fields against the
 * step-by-step sums of cloudref, and last the steps from noise to colour byte and from random draw
 * to seed byte. Field comparisons are exact, so a change that only reorders floating-point
 * operations in the tabulated path can fail them. The reference reads kPermutation from the code
 * under test, which is why the table has its own test.
 */
#include <gtest/gtest.h>
#include <zlib.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "cloud_reference.h"
#include "filters/cloud_noise.h"
#include "platform/rnd.h"

namespace {

using namespace cloudnoise;

// The CRC fixes the order of all 256 entries and has to be taken before the sort, which rearranges
// the copy. The sorted copy then shows that each value 0 to 255 occurs once.
TEST(CloudNoise, PermutationIsThePublishedOne) {
  std::vector<uint8_t> p(kPermutation, kPermutation + 256);
  EXPECT_EQ(std::vector<uint8_t>(p.begin(), p.begin() + 4), (std::vector<uint8_t>{151, 160, 137, 91}));
  EXPECT_EQ(std::vector<uint8_t>(p.end() - 4, p.end()), (std::vector<uint8_t>{215, 61, 156, 180}));
  EXPECT_EQ(crc32(0, p.data(), 256), 0x249d1776u);
  std::sort(p.begin(), p.end());
  for (int32_t i = 0; i < 256; ++i) EXPECT_EQ(p[size_t(i)], i);
  // The table is stored twice so that sums of a hash and a cell index need no mask: the largest
  // index the reference forms is 255 + 255 + 1 = 511.
  for (int32_t i = 0; i < 512; ++i) EXPECT_EQ(DoubledPermutation()[i], kPermutation[i & 255]);
}

// Real sets the precision of the amplitude as well as of the persistence, so the same decimal
// persistence can end the list at a different octave in float and in double.
template <class Real>
std::vector<int32_t> Divisors(int32_t d, Real persistence, int32_t most) {
  std::vector<int32_t> out;
  for (const auto& o : OctavesOf<Real>(d, persistence, most)) out.push_back(o.Divisor);
  return out;
}

TEST(CloudNoise, OctavesEndOnTheFirstFailedTest) {
  // The amplitude halves along with the divisor: 1, 0.5, 0.25, 0.125, 0.0625, 0.03125. A seventh
  // octave would have 0.015625, below the limit of 0.03, so the list ends at divisor 7 although 3
  // and 1 remain.
  EXPECT_EQ(Divisors(250, 0.5, 7), (std::vector<int32_t>{250, 125, 62, 31, 15, 7}));
  EXPECT_EQ(OctavesOf(250, 0.5, 7).back().Amplitude, 0.03125);
  EXPECT_EQ(Divisors(250, 0.5f, 7).size(), 6u);
  // With persistence 1 the amplitude never falls, so the divisor or the count ends the list. 64
  // reaches 1 at the seventh octave, just as the count runs out.
  EXPECT_EQ(Divisors(64, 1.0, 7).size(), 7u);
  EXPECT_EQ(Divisors(2, 1.0, 7), (std::vector<int32_t>{2, 1}));
  // The halving is in integers: 3 gives 1, and 1 gives 0, which ends the list.
  EXPECT_EQ(Divisors(3, 1.0, 7), (std::vector<int32_t>{3, 1}));
  EXPECT_EQ(Divisors(1, 1.0, 7).size(), 1u);
  EXPECT_EQ(Divisors(250, 0.0, 7).size(), 1u);
  // The amplitudes are 1, 0.1 and 0.01, and the third fails the test.
  EXPECT_EQ(Divisors(250, 0.1, 7).size(), 2u);
  // A single-precision 0.03 widened to double lies just below 0.03.
  EXPECT_EQ(Divisors(250, double(0.03f), 7).size(), 1u);
  // The fire's thirteen: ten from 1000 down to 1, two from 2.
  EXPECT_EQ(Divisors(1000, 1.0, 13), (std::vector<int32_t>{1000, 500, 250, 125, 62, 31, 15, 7, 3, 1}));
  EXPECT_EQ(Divisors(2, 1.0, 13).size(), 2u);
}

TEST(CloudNoise, GradientsOfBothLattices) {
  // The value of each code at dx = 3, dy = 5.
  const int32_t clouds[16] = {8, 2, -2, -8, 6, 0, 0, -6, 8, -2, 2, -8, 8, -2, 2, -8};
  // The fire keeps the second term only for codes 0 to 3, 12 and 14. Code 4 is thus 3 here where
  // the clouds have 3 + 3 = 6, and code 14 is 5 - 3 = 2 while 15 is just -5.
  const int32_t fire[16] = {8, 2, -2, -8, 3, -3, 3, -3, 5, -5, 5, -5, 8, -5, 2, -5};
  for (int32_t h = 0; h < 16; ++h) {
    const GradientCoefficients& c = GradientsOf(Lattice::Clouds);
    const GradientCoefficients& f = GradientsOf(Lattice::Fire);
    EXPECT_EQ(c.X[h] * 3 + c.Y[h] * 5, clouds[h]) << h;
    EXPECT_EQ(f.X[h] * 3 + f.Y[h] * 5, fire[h]) << h;
    EXPECT_EQ(cloudref::Grad(h, 3.0, 5.0, false), clouds[h]) << h;
    EXPECT_EQ(cloudref::Grad(h, 3.0, 5.0, true), fire[h]) << h;
  }
}

// The clouds' corner code goes through the permutation twice (G[P[i]]), the fire's once:
// P[0] = 151, P[151] = 17 and P[1] = 160, P[160] = 119.
TEST(CloudNoise, CornerCodesOfCloudsAndFire) {
  const int32_t* p = DoubledPermutation();
  EXPECT_EQ(CornerCode(p, 0, Lattice::Clouds), 17 & 15);
  EXPECT_EQ(CornerCode(p, 0, Lattice::Fire), 151 & 15);
  // Index 257 lies in the second copy of the table, where P[257] = P[1] = 160.
  EXPECT_EQ(CornerCode(p, 257, Lattice::Clouds), 119 & 15);
  EXPECT_EQ(CornerCode(p, 257, Lattice::Fire), 160 & 15);
}

TEST(CloudNoise, CentreOfAnEvenImageIsHalfway) {
  for (int32_t seed : {0, 77, 255})
    for (int32_t d : {2, 7, 250, 1000}) {
      const NoiseField<double> cubic(40, 30, d, 0.7, kCloudOctaves, Lattice::Clouds, Fade::Cubic);
      const NoiseField<float> quintic(40, 30, d, 0.5f, kCloudOctaves, Lattice::Clouds, Fade::Quintic);
      EXPECT_EQ(CloudValue(cubic, 20, 15, seed), 0.5);
      EXPECT_EQ(CloudValue(quintic, 20, 15, seed), 0.5f);
    }
  EXPECT_EQ(CloudChannel(0.5, 0, 255), 128);
}

TEST(CloudNoise, TabulatedFieldMatchesTheStepByStepSum) {
  struct Case {
    int32_t W, H, D, Seed;
    double Persistence;
    bool Quintic;
  };
  // The odd sizes put the centre between pixels, divisor 3 runs down to 1, and seed 300 exceeds a
  // byte, so only its low byte, 44, may count.
  const Case cases[] = {{37, 23, 250, 128, 0.5, false}, {37, 23, 3, 9, 1.0, true}, {64, 9, 11, 300, 0.8, false}};
  for (const Case& k : cases) {
    const NoiseField<double> field(k.W, k.H, k.D, k.Persistence, kCloudOctaves, Lattice::Clouds,
                                   k.Quintic ? Fade::Quintic : Fade::Cubic);
    // The single-precision field takes just its size from the case; divisor, persistence and fade
    // are fixed and must match the arguments of the reference call below.
    const NoiseField<float> single(k.W, k.H, 250, 0.5f, kCloudOctaves, Lattice::Clouds, Fade::Quintic);
    const NoiseField<double> fire(k.W, k.H, k.D, k.Persistence, 13, Lattice::Fire, Fade::Quintic);
    for (int32_t y = 0; y < k.H; ++y)
      for (int32_t x = 0; x < k.W; ++x) {
        const double want = (cloudref::Total(x, y, k.W, k.H, k.Seed, k.D, k.Persistence, k.Quintic, false) + 1) * 0.5;
        ASSERT_EQ(CloudValue(field, x, y, k.Seed), want) << x << "," << y;
        const float wantSingle = (cloudref::Total(x, y, k.W, k.H, k.Seed, 250, 0.5f, true, false) + 1.0f) * 0.5f;
        ASSERT_EQ(CloudValue(single, x, y, k.Seed), wantSingle) << x << "," << y;
        const int32_t w = 2;
        // The hash offset must be the one cloudref::Total forms for the fire with wisp 2, and the
        // 13 octaves of the field match its k <= 12.
        const double total = fire.Total(x, y, [&](int32_t o) { return ((o + 12 * w) ^ k.Seed) & 255; });
        ASSERT_EQ(total, cloudref::Total(x, y, k.W, k.H, k.Seed, k.D, k.Persistence, true, true, w));
      }
  }
}

// A row summed a run of equal cells at a time gives every pixel's own sum, bit for bit,
// from any first column, on both lattices, in both precisions, down to divisor 1.
template <class Real>
void ExpectRowsSumLikePixels(int32_t w, int32_t h, int32_t divisor, Real persistence, Lattice lattice) {
  const NoiseField<Real> field(w, h, divisor, persistence, 13, lattice, Fade::Quintic);
  // 37 is odd, so the 13 octaves get 13 different offsets (11, 48, 85 and so on), and an octave
  // summed with another one's offset shows.
  auto offset = [](int32_t k) { return (k * 37 + 11) & 255; };
  std::vector<Real> row(static_cast<size_t>(w));
  for (int32_t y = 0; y < h; y += 3)
    for (int32_t x0 : {0, 1, w / 3}) {
      // The run from column 1 also stops two columns short of the right edge, so it touches
      // neither side: for w = 301 it covers columns 1 to 298.
      const int32_t n = w - x0 - (x0 == 1 ? 2 : 0);
      field.RowTotals(y, x0, n, offset, row.data());
      for (int32_t i = 0; i < n; ++i)
        ASSERT_EQ(row[size_t(i)], field.Total(x0 + i, y, offset)) << divisor << " " << x0 + i << "," << y;
    }
}

TEST(CloudNoise, RowsSumLikeTheirPixels) {
  ExpectRowsSumLikePixels<double>(301, 40, 250, 0.5, Lattice::Clouds);
  ExpectRowsSumLikePixels<double>(301, 40, 17, 0.9, Lattice::Fire);
  // With divisor 1 the lattice position moves by 2 cells per pixel, so no two neighbours share a
  // cell and each run is one pixel long.
  ExpectRowsSumLikePixels<double>(97, 20, 1, 1.0, Lattice::Fire);
  ExpectRowsSumLikePixels<float>(301, 40, 250, 0.5f, Lattice::Clouds);
  ExpectRowsSumLikePixels<float>(97, 20, 3, 0.8f, Lattice::Clouds);
}

TEST(CloudNoise, SeedsAgreeingInTheLowByteGiveTheSameClouds) {
  const NoiseField<double> field(30, 20, 40, 0.6, kCloudOctaves, Lattice::Clouds, Fade::Cubic);
  int32_t differ = 0;
  for (int32_t y = 0; y < 20; ++y)
    for (int32_t x = 0; x < 30; ++x) {
      EXPECT_EQ(CloudValue(field, x, y, 5), CloudValue(field, x, y, 5 + 256));
      differ += CloudValue(field, x, y, 5) != CloudValue(field, x, y, 6);
    }
  // Of the 600 pixels not all can differ: the centre (15, 10) is 0.5 under both seeds.
  EXPECT_GT(differ, 500);
}

TEST(CloudNoise, ClampedLatticeRepeatsOneCellFarFromTheCentre) {
  // One octave of divisor 8: from 64 * 8 pixels right of the centre the cell index stays
  // 255, so the pattern repeats every 4 pixels there, and not nearer.
  const NoiseField<double> field(2000, 2, 8, 0.0, kCloudOctaves, Lattice::Clouds, Fade::Cubic);
  // The step of 3 against a period of 4 visits every phase of the cell. The last x is 1989, so x +
  // 4 stays inside the width of 2000.
  for (int32_t x = 1512; x < 1990; x += 3) EXPECT_EQ(CloudValue(field, x, 1, 0), CloudValue(field, x + 4, 1, 0)) << x;
  int32_t differ = 0;
  for (int32_t x = 1400; x < 1500; ++x) differ += CloudValue(field, x, 1, 0) != CloudValue(field, x + 4, 1, 0);
  // Every fourth column lies on a lattice point and is 0.5 in any cell, so at most 75 of the 100
  // columns can differ.
  EXPECT_GT(differ, 50);
}

TEST(CloudNoise, ChannelsRoundToEvenAndClamp) {
  struct Case {
    double T;
    int32_t Back, Fore, Expected;
  };
  // The channel is T * (Fore - Back) + Back, rounded half to even and then clamped: 0.25 between
  // 10 and 12 is 10.5 and gives 10, 0.75 is 11.5 and gives 12. Swapping the colours at 0.5 leaves
  // 127.5, hence 128 both ways.
  const Case cases[] = {{0.5, 0, 255, 128}, {0.5, 255, 0, 128}, {0, 30, 200, 30}, {1, 30, 200, 200},
                        {-0.4, 0, 255, 0},  {1.7, 0, 255, 255}, {0.25, 10, 12, 10}, {0.75, 10, 12, 12}};
  for (const Case& k : cases) EXPECT_EQ(CloudChannel(k.T, k.Back, k.Fore), k.Expected) << k.T;
  const CloudRgb c = CloudRgbOf(0x00302010), none = CloudRgbOf(-5);
  EXPECT_EQ(c.R, 0x10);
  EXPECT_EQ(c.G, 0x20);
  EXPECT_EQ(c.B, 0x30);
  EXPECT_EQ(none.R + none.G + none.B, 0);
}

TEST(CloudNoise, SeedBytesNeverReach256) {
  // The expected bytes are the draws times 256, cut down: 0.998 gives 255.488 and so 255. Rounding
  // to nearest would turn 0.99999999 into 256, and so would holding that draw in single precision,
  // where it becomes 1.
  platform::Rnd::ScriptDraws({0.0, 0.5, 0.99999999, 0.998});
  EXPECT_EQ(DrawSeedByte(), 0);
  EXPECT_EQ(DrawSeedByte(), 128);
  EXPECT_EQ(DrawSeedByte(), 255);
  EXPECT_EQ(DrawSeedByte(), 255);
  platform::Rnd::ScriptDraws({});
}

}  // namespace
