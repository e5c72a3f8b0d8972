/*
 * Exercises the random generator and the clock that can seed it. Both are reached through static
 * calls, so a seed, a script of draws or a frozen time lasts from one call to the next; the tests
 * therefore seed before they compare runs, use their scripts up and unfreeze the clock. Runs of
 * draws are compared for exact equality, since the same seed must give the same doubles.
 */
#include <cmath>
#include <ctime>
#include <gtest/gtest.h>
#include <set>
#include <vector>

#include "platform/clock.h"
#include "platform/rnd.h"

namespace {

std::vector<double> Draw(int n) {
  std::vector<double> v;
  for (int i = 0; i < n; ++i) v.push_back(platform::Rnd::Next());
  return v;
}

TEST(Rnd, ReseedingRepeatsTheSequence) {
  platform::Rnd::Seed(42);
  const std::vector<double> first = Draw(100);
  platform::Rnd::Seed(42);
  EXPECT_EQ(Draw(100), first);
  platform::Rnd::Seed(43);
  EXPECT_NE(Draw(100), first);
  platform::Rnd::Seed(0);  // a zero seed must not stick at one value
  const std::vector<double> zero = Draw(100);
  // A few repeats among the 100 draws are tolerated; a stuck generator would leave a set of one.
  EXPECT_GT(std::set<double>(zero.begin(), zero.end()).size(), 95u);
}

TEST(Rnd, DrawsFillTheUnitIntervalAtFullResolution) {
  platform::Rnd::Seed(7);
  double sum = 0;
  bool lowBitsUsed = false;
  const int n = 100000;
  for (double x : Draw(n)) {
    ASSERT_GE(x, 0.0);
    ASSERT_LT(x, 1.0);
    sum += x;
    // With 53-bit resolution some draws carry bits below 2^-32.
    const double scaled = x * 4294967296.0;
    // A draw such as 0.5 scales to the whole number 2147483648; a fraction left after scaling
    // comes from a bit below 2^-32.
    if (scaled != std::floor(scaled)) lowBitsUsed = true;
  }
  // The mean of 100000 uniform draws typically strays by about 0.0009, so 0.01 leaves wide room.
  EXPECT_NEAR(sum / n, 0.5, 0.01);
  EXPECT_TRUE(lowBitsUsed);
}

TEST(Clock, SecondsSinceMidnightFollowLocalTime) {
  const std::time_t t = std::time(nullptr);
  std::tm local{};
  localtime_r(&t, &local);
  const double expected = local.tm_hour * 3600.0 + local.tm_min * 60.0 + local.tm_sec;
  const float got = platform::Clock::SecondsSinceMidnight();
  ASSERT_GE(got, 0.0f);
  ASSERT_LT(got, 86400.0f);
  double diff = std::fabs(got - expected);
  // Times of 86399 and 0.5 differ by 86398.5, which becomes 1.5 here.
  diff = std::min(diff, 86400.0 - diff);  // a run across midnight
  EXPECT_LT(diff, 2.0);
}

}  // namespace

namespace {

TEST(Rnd, ScriptedDrawsComeFirstWhateverTheSeeding) {
  platform::Rnd::Seed(5);
  const std::vector<double> plain = Draw(3);
  platform::Rnd::ScriptDraws({0.25, 0.5, 0.999});
  platform::Rnd::Seed(5);  // an operation reseeding itself keeps the script
  EXPECT_EQ(platform::Rnd::Next(), 0.25);
  platform::Rnd::SeedFromClock();
  EXPECT_EQ(platform::Rnd::Next(), 0.5);
  EXPECT_EQ(platform::Rnd::ScriptedDrawsLeft(), 1u);
  EXPECT_EQ(platform::Rnd::Next(), 0.999);
  EXPECT_EQ(platform::Rnd::ScriptedDrawsLeft(), 0u);
  platform::Rnd::Seed(5);  // used up: the generator serves again
  EXPECT_EQ(Draw(3), plain);
}

// A run of draws taken at once is the run Next() gives, a script's end within it too.
TEST(Rnd, ManyDrawsAtOnceAreTheDrawsOneByOne) {
  platform::Rnd::Seed(9);
  const std::vector<double> plain = Draw(50);
  platform::Rnd::Seed(9);
  std::vector<double> many(50);
  platform::Rnd::NextMany(many.data(), 20);
  platform::Rnd::NextMany(many.data() + 20, 30);
  EXPECT_EQ(many, plain);

  platform::Rnd::Seed(9);
  platform::Rnd::ScriptDraws({0.125, 0.75});
  std::vector<double> scripted(5);
  platform::Rnd::NextMany(scripted.data(), 5);
  // Scripted draws don't advance the generator, so the third value is the first one after the
  // seed.
  EXPECT_EQ(scripted, (std::vector<double>{0.125, 0.75, plain[0], plain[1], plain[2]}));
}

TEST(Clock, FrozenTimeOfDayReseedsReproducibly) {
  // 4321.5 is exact in a float, so the equality below needs no tolerance.
  platform::Clock::FreezeSecondsSinceMidnight(4321.5f);
  EXPECT_EQ(platform::Clock::SecondsSinceMidnight(), 4321.5f);
  platform::Rnd::SeedFromClock();
  const std::vector<double> first = Draw(10);
  platform::Rnd::SeedFromClock();
  EXPECT_EQ(Draw(10), first);
  // Without this the frozen time would carry over into tests run later.
  platform::Clock::UnfreezeSecondsSinceMidnight();
  const float now = platform::Clock::SecondsSinceMidnight();
  EXPECT_GE(now, 0.0f);
  EXPECT_LT(now, 86400.0f);
}

}  // namespace
