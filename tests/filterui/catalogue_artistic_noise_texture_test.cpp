// The artistic, noise and texture entries through the interpreter: what an empty store
// shows, the two stored forms of "单色", the colour-only box on grey images, and the
// values of the angle, edge and grid-type controls.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "catalogue_family_keys.h"
#include "filterui/angle_dial.h"
#include "filterui/filter_catalogue.h"
#include "filterui/filter_setup.h"
#include "image/pixel_format.h"

namespace {

using namespace filterui;

using cataloguetest::Context;
using cataloguetest::Entry;
using cataloguetest::Sliders;
using cataloguetest::Store;

// Drives ApplySetup, ApplyReset and StoredValues directly, with no dialog built. A test wraps a
// Store of setting texts and a pixel format in a Context and checks the SetupValues that come out.
// Reset and storing tests start from such a SetupValues and change it by hand where the case needs
// a state the set-up does not give. The tests share no state, since each builds its own stores and
// values.
bool Ticked(const SetupValues& v, Check c) { return v.Ticked[size_t(c)]; }

TEST(ArtNoiseTextureEntries, AnEmptyStoreShowsEachKeysDefaults) {
  struct Case {
    std::string_view key;
    std::vector<int32_t> rows;
  };
  const Case cases[] = {
      {"OilPainting", {3, 100}},       {"SoftGlow", {10, 0, 0}},        {"SoftenPortrait", {5, 0, 10}},
      {"Illusion", {10}},              {"FillGrid", {20, 100}},         {"Weave", {32, 16}},
      {"GradientBlocks", {20, 20}},    {"Blinds", {10, 80}},            {"AddNoise", {12}},
      {"ReduceNoise", {5, 50}},        {"Median", {5, 50}},             {"RemoveRedEye", {5, 10}},
      {"BrushedMetal", {40, 30, 100}}, {"Wood", {100, 3, 50}},          {"Texture", {50, 1, 2}},
      {"Marble", {20, 10}},            {"Caustics", {32, 50, 0}},       {"Checkerboard", {40, 40, 0}},
  };
  const Store none;
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.key));
    const SetupValues v = ApplySetup(&Entry(c.key), Context(none));
    // The length counts as well as the numbers: Illusion lists one value, so a second slider value
    // would fail here.
    EXPECT_EQ(Sliders(v), c.rows);
    for (const RowValues& r : v.Rows) {
      // A row the key does not use is hidden and its text is not compared. In a shown row the box
      // must agree with the slider, which also shows that the default lies inside the slider's
      // range.
      if (r.Shown) {
        EXPECT_EQ(r.Text, std::to_string(r.Slider));
      }
    }
  }
  const SetupValues grid = ApplySetup(&Entry("FillGrid"), Context(none));
  EXPECT_EQ(grid.Sel(Group::GridType), 0);
  EXPECT_TRUE(grid.Rows[1].Enabled);
  const SetupValues weave = ApplySetup(&Entry("Weave"), Context(none));
  EXPECT_TRUE(Ticked(weave, Check::ShadeCrossings));
  EXPECT_TRUE(Ticked(weave, Check::RoundThreads));
  EXPECT_FALSE(Ticked(ApplySetup(&Entry("GradientBlocks"), Context(none)), Check::MatchEdge));
  EXPECT_EQ(ApplySetup(&Entry("Blinds"), Context(none)).Sel(Group::Direction), 0);
  const SetupValues noise = ApplySetup(&Entry("AddNoise"), Context(none));
  EXPECT_EQ(noise.Sel(Group::Noise), 0);
  EXPECT_FALSE(Ticked(noise, Check::Homochromy));
  EXPECT_EQ(ApplySetup(&Entry("Wood"), Context(none)).AngleText, "90");
  EXPECT_EQ(ApplySetup(&Entry("Marble"), Context(none)).Sel(Group::Edge), 0);
}

TEST(ArtNoiseTextureEntries, SingleColourIsReadInEitherFormAndStoredInItsKeysOwn) {
  struct Case {
    std::string_view key;
    int32_t format;
    std::string stored;
    bool enabled, ticked;
  };
  // Either "True" or "1" ticks the box for AddNoise, while "x" for BrushedMetal is neither and
  // leaves it clear. On PixelFormat8bppGray the box is disabled and clear even though the store
  // asks for a tick, yet PixelFormat8bppIndexed still counts as colour.
  const Case cases[] = {
      // What OK of the noise dialog wrote comes back.
      {"AddNoise", PixelFormat24bppRGB, "True", true, true},
      {"AddNoise", PixelFormat24bppRGB, "1", true, true},
      {"AddNoise", PixelFormat24bppRGB, "False", true, false},
      {"AddNoise", PixelFormat8bppIndexed, "True", true, true},
      {"AddNoise", PixelFormat8bppGray, "True", false, false},
      {"BrushedMetal", PixelFormat32bppARGB, "1", true, true},
      {"BrushedMetal", PixelFormat24bppRGB, "0", true, false},
      {"BrushedMetal", PixelFormat8bppGray, "1", false, false},
      {"BrushedMetal", PixelFormat24bppRGB, "x", true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.key) + " " + c.stored + " " + std::to_string(c.format));
    const Store store{{"Homochromy", c.stored}};
    const SetupValues v = ApplySetup(&Entry(c.key), Context(store, c.format));
    EXPECT_EQ(v.CheckEnabled[size_t(Check::Homochromy)], c.enabled);
    EXPECT_EQ(Ticked(v, Check::Homochromy), c.ticked);
  }
  // The tick is set after the set-up, so the text that comes back shows how the key writes it and
  // does not echo what was read. A key that writes no such setting gives "none", which fails the
  // comparisons below.
  auto storedTick = [](std::string_view key, bool ticked) {
    SetupValues v = ApplySetup(&Entry(key), Context({}));
    v.Ticked[size_t(Check::Homochromy)] = ticked;
    for (const auto& [name, value] : StoredValues(Entry(key), v, PixelFormat24bppRGB))
      if (name == "Homochromy") return value;
    return std::string("none");
  };
  EXPECT_EQ(storedTick("AddNoise", true), "True");
  EXPECT_EQ(storedTick("AddNoise", false), "False");
  EXPECT_EQ(storedTick("BrushedMetal", true), "1");
  EXPECT_EQ(storedTick("BrushedMetal", false), "0");
}

TEST(ArtNoiseTextureEntries, RowsAnglesAndButtonsKeepToWhatTheirControlsTake) {
  const SetupValues board = ApplySetup(&Entry("Checkerboard"), Context({{"ScaleX", "500"}}));
  EXPECT_EQ(board.Rows[0].Slider, 200);
  EXPECT_EQ(board.Rows[0].Text, "200");
  // The blend starts at 10: nothing below it reaches the run.
  EXPECT_EQ(ApplySetup(&Entry("Blinds"), Context({{"Blend", "1"}})).Rows[1].Slider, 10);
  // Unreadable text falls back to the set-up default of 80, not to the lower bound of 10 that a
  // number too small is held to.
  EXPECT_EQ(ApplySetup(&Entry("Blinds"), Context({{"Blend", "abc"}})).Rows[1].Slider, 80);
  // The division box keeps the text it was given; the slider holds what it can.
  const SetupValues illusion = ApplySetup(&Entry("Illusion"), Context({{"Division", "150"}}));
  EXPECT_EQ(illusion.Rows[0].Text, "150");
  EXPECT_EQ(illusion.Rows[0].Slider, 100);
  EXPECT_EQ(ApplySetup(&Entry("SoftenPortrait"), Context({{"Softness", "40"}})).Rows[0].Slider, 40);

  const SetupValues texture = ApplySetup(&Entry("Texture"), Context({{"Angle", "30"}}));
  EXPECT_EQ(texture.AngleText, "30");
  // The box shows degrees and FilterAngle holds radians: 30 x pi / 180 = 0.5235987755982833.
  EXPECT_DOUBLE_EQ(texture.FilterAngle, 0.5235987755982833);
  // 360 is neither wrapped to 0 nor held at 359, but replaced by the default of 90.
  EXPECT_EQ(ApplySetup(&Entry("Wood"), Context({{"Angle", "360"}})).AngleText, "90");

  EXPECT_EQ(ApplySetup(&Entry("Marble"), Context({{"Edge", "1"}})).Sel(Group::Edge), 1);
  // An index that is not accepted goes back to 0 and is not held at the nearest button: 2 does not
  // become 1, and the noise type 7 below goes the same way.
  EXPECT_EQ(ApplySetup(&Entry("Marble"), Context({{"Edge", "2"}})).Sel(Group::Edge), 0);
  EXPECT_EQ(ApplySetup(&Entry("Blinds"), Context({{"Orientation", "1"}})).Sel(Group::Direction), 1);
  EXPECT_EQ(ApplySetup(&Entry("AddNoise"), Context({{"Type", "7"}})).Sel(Group::Noise), 0);
  const SetupValues flat = ApplySetup(&Entry("FillGrid"), Context({{"GridType", "1"}}));
  EXPECT_EQ(flat.Sel(Group::GridType), 1);
  // The flat grid type disables the second row alone; the size row above it must stay usable.
  EXPECT_FALSE(flat.Rows[1].Enabled);
  EXPECT_TRUE(flat.Rows[0].Enabled);
}

TEST(ArtNoiseTextureEntries, TheResetTakesTheFactoryValuesWhereTheyDifferFromTheSetUp) {
  const Store none;
  // The set-up reads the given store but the reset gets an empty one. A stored value that survives
  // can therefore only have come through v, not from a second reading of the settings.
  auto reset = [&](std::string_view key, const Store& stored, int32_t format = PixelFormat24bppRGB) {
    SetupValues v = ApplySetup(&Entry(key), Context(stored, format));
    ApplyReset(Entry(key), Context(none, format), v);
    return v;
  };
  const SetupValues wood = reset("Wood", none);
  // The set-up shows 100, 3, 50 at 90 degrees for the same key, so set-up and factory values are
  // two separate sets and neither can stand in for the other.
  EXPECT_EQ(Sliders(wood), (std::vector<int32_t>{50, 1, 10}));
  EXPECT_EQ(wood.AngleText, "45");
  EXPECT_DOUBLE_EQ(wood.FilterAngle, RadiansOf(45));
  EXPECT_EQ(Sliders(reset("Texture", none)), (std::vector<int32_t>{50, 1, 10}));
  EXPECT_EQ(Sliders(reset("Checkerboard", none)), (std::vector<int32_t>{50, 50, 0}));
  EXPECT_EQ(Sliders(reset("Marble", {{"Edge", "1"}})), (std::vector<int32_t>{50, 10}));
  EXPECT_EQ(reset("Marble", {{"Edge", "1"}}).Sel(Group::Edge), 0);
  EXPECT_EQ(Sliders(reset("Blinds", {{"Orientation", "1"}})), (std::vector<int32_t>{20, 80}));
  EXPECT_TRUE(Ticked(reset("GradientBlocks", none), Check::MatchEdge));
  const SetupValues grid = reset("FillGrid", {{"GridType", "1"}, {"Depth", "7"}});
  EXPECT_EQ(grid.Sel(Group::GridType), 0);
  // Going back to type 0 has to enable the second row too, or it would show its factory 100 and
  // still refuse input.
  EXPECT_TRUE(grid.Rows[1].Enabled);
  EXPECT_EQ(grid.Rows[1].Slider, 100);
  // The noise dialog clears "单色"; on grey it only disables it. The metal leaves it.
  EXPECT_FALSE(Ticked(reset("AddNoise", {{"Homochromy", "True"}}), Check::Homochromy));
  SetupValues gray = ApplySetup(&Entry("AddNoise"), Context(none, PixelFormat8bppGray));
  // The set-up leaves the box clear on grey, so the tick is put in by hand. Only then does a reset
  // that keeps the tick differ from one that clears it.
  gray.Ticked[size_t(Check::Homochromy)] = true;
  ApplyReset(Entry("AddNoise"), Context(none, PixelFormat8bppGray), gray);
  EXPECT_TRUE(Ticked(gray, Check::Homochromy));
  EXPECT_FALSE(gray.CheckEnabled[size_t(Check::Homochromy)]);
  EXPECT_TRUE(Ticked(reset("BrushedMetal", {{"Homochromy", "1"}}), Check::Homochromy));
  SetupValues illusion = ApplySetup(&Entry("Illusion"), Context(none));
  // The centre is moved off the middle first, so that the 50 below can only come from the reset.
  illusion.CenterX = 3;
  ApplyReset(Entry("Illusion"), Context(none), illusion);
  EXPECT_EQ(illusion.CenterX, 50);
}

}  // namespace
