// The levels values: presets, the grey point following its ratio, the marker chosen by
// a press, and the tables of a set.
#include <gtest/gtest.h>

#include "adjust/ui/levels_values.h"

namespace {

using namespace adjust_ui;

TEST(LevelValues, PresetsAndTheDefaultIdentity) {
  const auto tables = LevelTables(*LevelPreset(0));
  for (const ToneTable& t : tables)
    for (int i = 0; i < 256; ++i) EXPECT_EQ(t[size_t(i)], i);
  struct Row { int index, b, g, w; };
  const Row rows[] = {{2, 15, 135, 255}, {3, 10, 127, 245}, {4, 20, 127, 235}, {5, 30, 127, 225},
                      {6, 0, 85, 225},   {7, 0, 115, 230},  {8, 0, 108, 255},  {9, 0, 152, 255}};
  for (const Row& r : rows) {
    const LevelSet s = *LevelPreset(r.index);
    EXPECT_EQ(s[0], (LevelValues{r.b, r.g, r.w, 0, 255})) << r.index;
    EXPECT_EQ(s[1], LevelValues{});
  }
  const LevelSet ten = *LevelPreset(10);
  EXPECT_EQ(ten[1].InputGray, 111);
  EXPECT_EQ(ten[2].InputGray, 127);
  EXPECT_EQ(ten[3].InputGray, 146);
  EXPECT_FALSE(LevelPreset(1));
  EXPECT_FALSE(LevelPreset(12));
  // The composite applies after each colour: inverted output inverts every channel.
  LevelSet inv{};
  inv[0].OutputBlack = 255;
  inv[0].OutputWhite = 0;
  const auto it = LevelTables(inv);
  EXPECT_EQ(it[0][0], 255);
  EXPECT_EQ(it[2][255], 0);
}

TEST(LevelValues, MarkersKeepTheirLimitsAndTheGreyFollows) {
  LevelValues v;
  const double ratio = GrayRatioOf(v);
  SetInputLevel(v, ratio, 1, 100);
  EXPECT_EQ(v.InputBlack, 100);
  EXPECT_EQ(v.InputGray, 177);  // 155 x 127/255 + 100
  SetInputLevel(v, ratio, 1, 400);
  EXPECT_EQ(v.InputBlack, 253);  // stops 2 short of white
  EXPECT_EQ(v.InputGray, 254);
  SetInputLevel(v, ratio, 3, 0);
  EXPECT_EQ(v.InputWhite, 255);
  SetInputLevel(v, ratio, 2, 0);
  EXPECT_EQ(v.InputGray, 254);

  LevelValues o;
  SetOutputLevel(o, 1, 300);
  SetOutputLevel(o, 2, -3);
  EXPECT_EQ(o.OutputBlack, 255);
  EXPECT_EQ(o.OutputWhite, 0);

  // A tie between black and grey goes to grey, a tie with white to the other.
  LevelValues m{0, 10, 20, 0, 255};
  EXPECT_EQ(NearestInputMarker(m, 5), 2);
  EXPECT_EQ(NearestInputMarker(m, 4), 1);
  EXPECT_EQ(NearestInputMarker(m, 15), 2);
  EXPECT_EQ(NearestInputMarker(m, 18), 3);
  EXPECT_EQ(NearestOutputMarker(o, 100), 2);
  EXPECT_EQ(NearestOutputMarker(LevelValues{}, 127.5), 2);
  EXPECT_EQ(NearestOutputMarker(LevelValues{}, 100), 1);
}

}  // namespace
