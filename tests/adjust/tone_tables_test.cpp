// The table builders against the tones worked out by hand from their formulas.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <set>
#include <vector>

#include "adjust/tone_table.h"
#include "image/cimage.h"

namespace {

// Index is an input tone, 0 to 255, and Value the table's entry there. Both are plain integers, so
// a failure prints numbers, not characters.
struct Probe {
  int32_t Index, Value;
};

// EXPECT rather than ASSERT lets the remaining probes run after a miss; `what` names the parameter
// set, since one test walks many tables.
void ExpectProbes(const ToneTable& t, const std::vector<Probe>& probes, const std::string& what) {
  for (const Probe& p : probes) EXPECT_EQ(int(t[size_t(p.Index)]), p.Value) << what << " at " << p.Index;
}

TEST(LevelsTable, TonesOfKnownPoints) {
  struct Case {
    int32_t Left, Middle, Right, OutLeft, OutRight;
    std::vector<Probe> Probes;
  };
  // The middle point lands halfway between the output ends: with 20, 100, 200 onto 10..240, tone
  // 100 gives (10 + 240) / 2 = 125. A centred middle leaves a straight line: with 15, 135, 255,
  // tone 200 gives 185 / 240 * 255 = 196.6, rounded to 197.
  const Case cases[] = {
      {0, 64, 255, 0, 255, {{10, 50}, {64, 128}, {127, 180}, {192, 221}}},
      {20, 100, 200, 10, 240, {{0, 10}, {20, 10}, {100, 125}, {200, 240}, {255, 240}}},
      {15, 135, 255, 0, 255, {{15, 0}, {50, 37}, {135, 128}, {200, 197}}},
      {0, 85, 225, 0, 255, {{40, 75}, {85, 128}, {150, 191}, {226, 255}}},
      // The middle is limited: to 1, and to one below the white point.
      {0, 0, 255, 0, 255, {{0, 0}, {1, 128}, {255, 255}}},
      {0, 300, 100, 0, 255, {{99, 128}, {101, 255}, {255, 255}}},
      // A falling table.
      {0, 128, 255, 255, 0, {{0, 255}, {64, 191}, {255, 0}}},
      // The grey point on the white point: a step through the middle of the output.
      {50, 60, 60, 10, 250, {{49, 10}, {50, 130}, {60, 130}, {61, 250}}},
      {100, 100, 100, 0, 255, {{99, 0}, {100, 128}, {101, 255}}},
  };
  for (const Case& c : cases)
    ExpectProbes(CImage::GetAdjustLevelArray(c.Left, c.Middle, c.Right, c.OutLeft, c.OutRight, 0, 255), c.Probes,
                 "levels " + std::to_string(c.Left) + "," + std::to_string(c.Middle) + "," + std::to_string(c.Right));
}

TEST(LevelsTable, DefaultPointsAreTheIdentity) {
  // The exact centre of 0..255 is 127.5, which no integer middle can hit, so both neighbours have
  // to count as no change.
  for (int32_t middle : {127, 128}) EXPECT_EQ(CImage::GetAdjustLevelArray(0, middle, 255, 0, 255, 0, 255), IdentityTable()) << middle;
  // Half a level off the middle still bends the curve.
  EXPECT_NE(CImage::GetAdjustLevelArray(0, 126, 255, 0, 255, 0, 255), IdentityTable());
}

TEST(LevelsTable, WhitePointBelowBlackPointComputesNoCurve) {
  // Tones 150 to 199 lie above the white point and below the black point at once; the expected 0
  // shows that the black side wins.
  const ToneTable t = CImage::GetAdjustLevelArray(200, 100, 150, 0, 255, 0, 255);
  for (int32_t i = 0; i < 256; ++i) EXPECT_EQ(int(t[size_t(i)]), i < 200 ? 0 : 255) << i;
}

TEST(BrightnessContrastTable, TonesAroundTheMean) {
  struct Case {
    int32_t B, C, Mean;
    std::vector<Probe> Probes;
  };
  // Contrast scales the distance from the mean, then brightness is added: contrast 50 doubles it,
  // so 100 gives 128 - 28 * 2 = 72, and 200 would give 272 and is held at 255. Contrast -50 halves
  // it, with halves rounded to even: 128.5 gives 128, 191.5 gives 192. At -100 only the mean is
  // left, here 100 - 30 = 70.
  const Case cases[] = {
      {0, 50, 128, {{100, 72}, {128, 128}, {150, 172}, {200, 255}}},
      {0, -50, 128, {{0, 64}, {100, 114}, {129, 128}, {255, 192}}},
      {20, 0, 128, {{0, 20}, {128, 148}, {255, 255}}},
      {0, 100, 128, {{0, 0}, {128, 0}, {129, 255}, {255, 255}}},
      {-30, -100, 100, {{0, 70}, {100, 70}, {255, 70}}},
      {0, 0, 128, {{0, 0}, {77, 77}, {255, 255}}},
      // Far outside what the dialog offers: still bytes, never a wrapped sum.
      {INT32_MAX, INT32_MIN, 128, {{0, 255}, {255, 255}}},
      {INT32_MIN, 99, 0, {{0, 0}, {255, 0}}},
  };
  for (const Case& c : cases)
    ExpectProbes(BrightnessContrastTable(c.B, c.C, c.Mean), c.Probes,
                 "B " + std::to_string(c.B) + " C " + std::to_string(c.C));
}

TEST(ExposureTable, PowerCurves) {
  struct Case {
    int32_t Exposure, Gamma;
    std::vector<Probe> Probes;
  };
  // Tones are raised to a power on a 0..1 scale. Exposure -50 squares them: 255 * (128 / 255)^2 =
  // 64.25, so 64. Gamma -50 takes the square root: 64 gives 127.7, so 128. The two parameters pull
  // opposite ways, positive exposure brightening and positive gamma darkening.
  const Case cases[] = {
      {50, 0, {{1, 26}, {64, 144}, {128, 192}, {192, 227}}},
      {-50, 0, {{64, 16}, {128, 64}, {192, 145}}},
      {0, 50, {{64, 9}, {128, 48}, {192, 129}}},
      {0, -50, {{64, 128}, {128, 181}, {192, 221}}},
  };
  for (const Case& c : cases)
    ExpectProbes(ExposureTable(c.Exposure, c.Gamma), c.Probes,
                 "exposure " + std::to_string(c.Exposure) + " gamma " + std::to_string(c.Gamma));
  EXPECT_EQ(ExposureTable(0, 0), IdentityTable());
  // At the limit of 100 the curve becomes a step, but the end that a power leaves fixed has to
  // survive: black under full exposure, white under full gamma.
  const ToneTable bright = ExposureTable(100, 0), dark = ExposureTable(0, 100);
  for (int32_t i = 0; i < 256; ++i) {
    EXPECT_EQ(int(bright[size_t(i)]), i == 0 ? 0 : 255) << i;
    EXPECT_EQ(int(dark[size_t(i)]), i == 255 ? 255 : 0) << i;
  }
}

TEST(PosterizeTable, SmallLevelsStepWhereExpected) {
  struct Case {
    int32_t Level;
    std::vector<Probe> Probes;
  };
  // Bands are 255 / level wide: for 3 levels, 85 wide, so 84 is still black and 85 starts the
  // middle tone, 127.5 rounded to 128. Tone 255 belongs to the last band instead of opening one
  // more.
  const Case cases[] = {
      {2, {{0, 0}, {127, 0}, {128, 255}, {255, 255}}},
      {3, {{0, 0}, {84, 0}, {85, 128}, {169, 128}, {170, 255}, {255, 255}}},
      {4, {{63, 0}, {64, 85}, {127, 85}, {128, 170}, {191, 170}, {192, 255}}},
  };
  for (const Case& c : cases) ExpectProbes(PosterizeTable(c.Level), c.Probes, "level " + std::to_string(c.Level));
}

TEST(PosterizeTable, EveryLevelGivesThatManyTonesFromBlackToWhite) {
  for (int32_t level = 2; level <= 255; ++level) {
    const ToneTable t = PosterizeTable(level);
    // The set counts distinct tones but loses their order, hence the separate check that the table
    // never falls.
    const std::set<uint8_t> tones(t.begin(), t.end());
    EXPECT_EQ(int32_t(tones.size()), level) << level;
    EXPECT_EQ(t[0], 0) << level;
    EXPECT_EQ(t[255], 255) << level;
    EXPECT_TRUE(std::is_sorted(t.begin(), t.end())) << level;
  }
  // Below the callers' range the table is still two levels.
  EXPECT_EQ(PosterizeTable(1), PosterizeTable(2));
  EXPECT_EQ(PosterizeTable(-5), PosterizeTable(2));
}

// Each entry is 255 times the running count up to that tone, divided by the total, so the second
// argument has to equal the sum of the counts.
TEST(EqualizeTable, RunningSums) {
  int64_t halves[256] = {};
  halves[0] = 50, halves[255] = 50;
  const ToneTable h = EqualizeTable(halves, 100);
  EXPECT_EQ(h[0], 128);  // 127.5 to even
  EXPECT_EQ(h[255], 255);
  int64_t thirds[256] = {};
  thirds[0] = thirds[128] = thirds[255] = 7;
  // A third of the pixels gives 255 * 7 / 21 = 85, two thirds 170.
  const ToneTable t = EqualizeTable(thirds, 21);
  EXPECT_EQ(t[0], 85);
  EXPECT_EQ(t[128], 170);
  EXPECT_EQ(t[255], 255);
  int64_t flat[256] = {};
  // A picture of a single grey goes to white, since its running count is already the total.
  flat[90] = 1;
  EXPECT_EQ(EqualizeTable(flat, 1)[90], 255);
  // Sums beyond 32 bits.
  int64_t big[256] = {};
  // Each count is half the total, so tone 10 gives 127.5, rounded to 128. The low 32 bits of these
  // counts are all zero, so a sum cut to 32 bits would show up as 0.
  big[10] = int64_t(3) << 33, big[200] = int64_t(3) << 33;
  EXPECT_EQ(EqualizeTable(big, int64_t(3) << 34)[10], 128);
}

}  // namespace
