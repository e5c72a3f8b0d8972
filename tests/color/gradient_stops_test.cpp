/*
 * Checks the way from stored gradient texts to blend arrays and back. Two comma-separated texts,
 * colours and positions, are read into stops that each have a colour and a column X. The two
 * scales are tied by X = 5 + 380 x position, so the bar spans columns 5 to 385. Stops then become
 * arrays that begin at 0 and end at 1, or are written back as texts. Swatches have their own
 * function from texts to arrays, with another rule for the ends.
 */
#include "color/gradient_stops.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace GradientStops;

// Splits the colour from the high byte down: 0x80FF0000 becomes Alpha 128, Red 255, Green 0, Blue
// 0.
GradientStop Stop(int32_t x, uint32_t argb) {
  GradientStop s;
  s.Alpha = int32_t(argb >> 24);
  s.Red = int32_t((argb >> 16) & 0xFF);
  s.Green = int32_t((argb >> 8) & 0xFF);
  s.Blue = int32_t(argb & 0xFF);
  s.X = x;
  return s;
}

std::vector<int32_t> Xs(const std::vector<GradientStop>& stops) {
  std::vector<int32_t> xs;
  for (const GradientStop& s : stops) xs.push_back(s.X);
  return xs;
}

TEST(GradientStopTexts, ReadsColoursAndColumns) {
  // Colours are written as signed 32-bit decimals, so -16777216 is 0xFF000000 and -1 is
  // 0xFFFFFFFF.
  const std::vector<GradientStop> two = ParseGradientStops("-16777216,-1", "0,1");
  ASSERT_EQ(two.size(), 2u);
  EXPECT_EQ(two[0], Stop(5, 0xFF000000));
  EXPECT_EQ(two[1], Stop(385, 0xFFFFFFFF));

  struct Case {
    const char* Colors;
    const char* Positions;
    std::vector<int32_t> X;
  };
  // Traced: 0.5 gives 5 + 190 = 195, 0.1 gives 5 + 38 = 43, and -0.5 gives 5 - 190 = -185.
  const Case cases[] = {
      {"1,2,3", "0 ,0.5,1", {5, 195, 385}},          // the built-in texts' blanks
      {"1,2,3", " 0 , 5e-1 ,1E0 ", {5, 195, 385}},   // blanks and exponents
      {"1,2", "0.5,0.1", {195, 43}},                 // kept in text order, unsorted
      {"1,2", "-0.5,2", {-185, 765}},                // nothing clamped
      {"0.5,1", "0,1", {}},                          // a colour must be an integer
      {"1,2", "0.00263157894736842,1", {6, 385}},    // 5.99999... rounds to 6
      {"1,2,3", "0.0125,1", {10, 385}},              // 9.75 -> 10
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Xs(ParseGradientStops(c.Colors, c.Positions)), c.X) << c.Colors << " / " << c.Positions;
  }
}

// Reading pairs the two lists and ends at the shorter one or at the first bad item on either side,
// keeping the pairs already read. The 3 in "1,x,3" is therefore never reached.
TEST(GradientStopTexts, DamagedTextsReadOnlyWhatTheyHold) {
  struct Case {
    const char* Colors;
    const char* Positions;
    size_t Count;
  };
  const Case cases[] = {
      {"-16777216", "0,0.5,1", 1},          // fewer colours than positions: never past them
      {"-16777216,-1,5", "0,1", 2},         // more colours than positions
      {"", "", 0},                          // no stops at all
      {"-16777216,-1", "", 0},
      {"1,x,3", "0,0.5,1", 1},              // reading ends at the first item that is no number
      {"1,2,3", "0,abc,1", 1},
      {"1,2", "0,nan", 1},                  // not a finite position
      {"1,2", "0,inf", 1},
      {"4294967295,1", "0,1", 0},           // colours are signed 32-bit values
      {"-2147483648,2147483647", "0,1", 2},
      {"1,2", "0,1e300", 2},                // a huge position stays inside the column range
  };
  for (const Case& c : cases)
    EXPECT_EQ(ParseGradientStops(c.Colors, c.Positions).size(), c.Count) << c.Colors << " / " << c.Positions;
  // 1e300 x 380 does not fit a 32-bit column, so the column is held at 1000000000.
  EXPECT_EQ(ParseGradientStops("1,2", "0,1e300")[1].X, 1000000000);
}

TEST(GradientStopTexts, WritingIsExactAndReadsBack) {
  EXPECT_EQ(PositionText(0), "0");
  EXPECT_EQ(PositionText(1), "1");
  EXPECT_EQ(PositionText(0.5), "0.5");
  // 195 / 380 is cut to 15 significant digits. That loses nothing, since reading rounds to a whole
  // column and finds 200 again.
  EXPECT_EQ(PositionText(PositionOfColumn(200)), "0.513157894736842");

  const StopTexts texts = WriteStopTexts({Stop(5, 0xFF000000), Stop(195, 0x80FF0000), Stop(385, 0xFFFFFFFF)});
  EXPECT_EQ(texts.Colors, "-16777216,-2130771968,-1");
  EXPECT_EQ(texts.Positions, "0,0.5,1");
  EXPECT_EQ(WriteStopTexts({}).Colors, "");

  // Every column of the bar and every byte value survives a write and a read.
  std::vector<GradientStop> stops;
  for (int32_t x = 5; x <= 385; ++x) {
    const uint32_t v = uint32_t(x - 5) * 0x01030507u;
    stops.push_back(Stop(x, v));
  }
  // Out of order and repeating column 5, these two show that writing neither sorts nor merges
  // stops.
  stops.push_back(Stop(kOffBar, 0x00000000));
  stops.push_back(Stop(5, 0xFFFFFFFF));
  const StopTexts all = WriteStopTexts(stops);
  EXPECT_EQ(ParseGradientStops(all.Colors, all.Positions), stops);
}

// The expected arrays fix the order of work. A stop on the same column as the one before it in the
// list moves one to the right, then the stops are sorted, then a missing end at 0 or 1 is added in
// the first or last colour. Columns 100, 100, 101 become 100, 101, 102, because the third is
// compared with the second after its move. Sorting first would also nudge the stops of 100, 200,
// 100, which keep 95 / 380 twice.
TEST(GradientStopArrays, NudgeSortAndEndStops) {
  struct Case {
    const char* What;
    std::vector<GradientStop> Stops;
    std::vector<int32_t> Colors;
    std::vector<float> Positions;
  };
  const int32_t black = -16777216, white = -1, red = int32_t(0xFFFF0000), blue = int32_t(0xFF0000FF);
  const Case cases[] = {
      {"black to white", {Stop(5, 0xFF000000), Stop(385, 0xFFFFFFFF)}, {black, white}, {0.0f, 1.0f}},
      {"a single stop", {Stop(200, 0xFFFF0000)}, {red, red, red}, {0.0f, float(195.0 / 380), 1.0f}},
      {"no stop at the right end", {Stop(5, 0xFF000000), Stop(200, 0xFFFF0000)},
       {black, red, red}, {0.0f, float(195.0 / 380), 1.0f}},
      {"a run of equal columns", {Stop(100, 0xFF000000), Stop(100, 0xFFFF0000), Stop(101, 0xFF0000FF)},
       {black, black, red, blue, blue}, {0.0f, float(95.0 / 380), float(96.0 / 380), float(97.0 / 380), 1.0f}},
      {"equal but not neighbours", {Stop(100, 0xFF000000), Stop(200, 0xFFFF0000), Stop(100, 0xFF0000FF)},
       {black, black, blue, red, red}, {0.0f, float(95.0 / 380), float(95.0 / 380), float(195.0 / 380), 1.0f}},
      {"two at the right end", {Stop(5, 0xFF000000), Stop(385, 0xFFFF0000), Stop(385, 0xFF0000FF)},
       {black, red, blue, blue}, {0.0f, 1.0f, float(381.0 / 380), 1.0f}},
      {"dragged off the bar", {Stop(kOffBar, 0xFF0000FF), Stop(5, 0xFF000000), Stop(385, 0xFFFFFFFF)},
       {blue, blue, black, white}, {0.0f, float(-1000005.0 / 380), 0.0f, 1.0f}},
  };
  for (const Case& c : cases) {
    const std::vector<GradientStop> before = c.Stops;
    // The stray entries reveal a call that appends to its outputs instead of replacing them.
    std::vector<int32_t> colors = {7};
    std::vector<float> positions = {7};
    BuildGradientArrays(c.Stops, colors, positions);
    EXPECT_EQ(colors, c.Colors) << c.What;
    EXPECT_EQ(positions, c.Positions) << c.What;
    EXPECT_EQ(c.Stops, before) << c.What;
  }
  std::vector<int32_t> colors = {1};
  std::vector<float> positions = {1};
  BuildGradientArrays({}, colors, positions);
  EXPECT_TRUE(colors.empty() && positions.empty());
}

TEST(GradientStopArrays, StoredTextsGiveArraysThatEndAtOne) {
  // What OK stores for stops at X 5 and 200: two items, no end stop.
  const StopTexts texts = WriteStopTexts({Stop(5, 0xFF000000), Stop(200, 0xFFFF0000)});
  EXPECT_EQ(texts.Positions, "0,0.513157894736842");
  std::vector<int32_t> colors;
  std::vector<float> positions;
  ASSERT_TRUE(ArraysFromTexts(texts.Colors, texts.Positions, colors, positions));
  EXPECT_EQ(positions, (std::vector<float>{0.0f, float(195.0 / 380), 1.0f}));
  EXPECT_EQ(colors.back(), int32_t(0xFFFF0000));

  // When no stop can be read the call returns false and the colours keep their former content.
  colors = {5};
  EXPECT_FALSE(ArraysFromTexts("x", "0", colors, positions));
  EXPECT_EQ(colors, std::vector<int32_t>{5});
}

// Unlike BuildGradientArrays, the swatch adds both ends even if a stop already lies at 0, and it
// does not sort: 0.5 stays ahead of 0.2.
TEST(GradientSwatchBlend, EndsTakeFirstAndLastColours) {
  std::vector<uint32_t> colors;
  std::vector<float> positions;
  SwatchBlend("1,2,3", "0.05,0.35,0.65", colors, positions);
  EXPECT_EQ(colors, (std::vector<uint32_t>{1, 1, 2, 3, 3}));
  EXPECT_EQ(positions, (std::vector<float>{0.0f, 0.05f, 0.35f, 0.65f, 1.0f}));
  // The right end takes the colour list's last colour, even past the positions.
  SwatchBlend("1,2,9", "0.5,0.2", colors, positions);
  EXPECT_EQ(colors, (std::vector<uint32_t>{1, 1, 2, 9}));
  EXPECT_EQ(positions, (std::vector<float>{0.0f, 0.5f, 0.2f, 1.0f}));
  // Fewer colours than positions: only the stops that have both.
  SwatchBlend("1", "0,0.5,1", colors, positions);
  EXPECT_EQ(colors, (std::vector<uint32_t>{1, 1, 1}));
  SwatchBlend("0", "", colors, positions);
  EXPECT_TRUE(colors.empty() && positions.empty());
}

}  // namespace
