// The blur, distortion, stylize and render entries through the interpreter: the values
// a stored text shows, the mended cases, and damaged stores that must stay in range.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>

#include "catalogue_family_keys.h"
#include "filterui/filter_catalogue.h"
#include "filterui/filter_setup.h"
#include "image/cimage.h"
#include "image/selection/cselection.h"
#include "image/pixel_format.h"
#include "platform/clock.h"
#include "platform/rnd.h"

namespace {

using namespace filterui;

using cataloguetest::FamilyKeys;

using Store = std::map<std::string, std::string, std::less<>>;

SetupContext Context(const Store& store, int32_t format = PixelFormat24bppRGB) {
  return {format, {0, 0, 99, 59}, [&store](std::string_view k) -> std::optional<std::string> {
            const auto it = store.find(k);
            if (it == store.end()) return std::nullopt;
            return it->second;
          }};
}

const FilterEntry& Entry(std::string_view key) {
  const FilterEntry* e = FindFilter(FilterCatalogue(), key);
  EXPECT_NE(e, nullptr) << key;
  return *e;
}

struct RowCase {
  std::string_view key;
  int32_t format;
  Store stored;
  RowSlot slot;
  std::string text;
  int32_t slider;
};

TEST(CatalogueEntries, TheFourFamiliesHoldTheThirtyTwoKeysAndTheTenCentres) {
  EXPECT_EQ(FamilyKeys().size(), 32u);
  int centres = 0;
  for (std::string_view key : FamilyKeys()) centres += Entry(key).hasCenter ? 1 : 0;
  EXPECT_EQ(centres, 10);
}

TEST(CatalogueEntries, StoredValuesShowAsTheirRowsKeepThem) {
  const int32_t rgb = PixelFormat24bppRGB, argb = PixelFormat32bppARGB;
  const RowCase cases[] = {
      {"BoxBlur", argb, {{"Radius", "200"}}, RowSlot::One, "90", 90},
      {"BoxBlur", rgb, {{"Radius", "200"}}, RowSlot::One, "200", 200},
      {"FarBlur", argb, {{"Radius", "200"}}, RowSlot::One, "200", 180},
      {"GuassBlur", rgb, {}, RowSlot::One, "1", 1},
      {"SurfaceBlur", rgb, {{"Threshold", "0"}}, RowSlot::Two, "2", 2},
      {"SelectiveGuassBlur", rgb, {{"Threshold", "0"}}, RowSlot::Two, "0", 0},
      {"Pinch", rgb, {{"Amount", "-250"}}, RowSlot::One, "-200", -200},
      {"Pinch", rgb, {{"Amount", "-30"}}, RowSlot::One, "-30", -30},
      {"Kaleidoscope", rgb, {{"Sides", "1"}}, RowSlot::One, "1", 2},
      {"Kaleidoscope", rgb, {{"Sides", "300"}}, RowSlot::One, "300", 200},
      {"Tile", rgb, {{"SquareSize", "1000"}}, RowSlot::One, "800", 800},
      {"Tile", rgb, {{"Curvature", "-100"}}, RowSlot::Two, "-100", -100},
      {"Relief", rgb, {{"Radius", "150"}}, RowSlot::One, "150", 100},
      {"TiltShift", argb, {{"Radius", "200"}}, RowSlot::One, "180", 180},
      {"TiltShift", rgb, {{"Radius", "200"}}, RowSlot::One, "200", 200},
      {"Fires", rgb, {{"ScaleXY", "1500"}}, RowSlot::One, "1000", 1000},
      {"Fires", rgb, {}, RowSlot::Three, "4", 4},
      {"Nova", rgb, {{"SpokeAmount", "2000"}}, RowSlot::Two, "1024", 1024},
      {"Nova", rgb, {}, RowSlot::Three, "1", 1},
  };
  for (const RowCase& c : cases) {
    SCOPED_TRACE(std::string(c.key) + " row " + std::to_string(int(c.slot)));
    const SetupValues v = ApplySetup(&Entry(c.key), Context(c.stored, c.format));
    const RowValues& row = v.Rows[size_t(c.slot)];
    EXPECT_TRUE(row.Shown);
    EXPECT_EQ(row.Text, c.text);
    EXPECT_EQ(row.Slider, c.slider);
  }
}

TEST(CatalogueEntries, OptionsFollowTheirStoredIndexAndTheRunTakesTheButtonShown) {
  EXPECT_EQ(ApplySetup(&Entry("Wind"), Context({{"Edge", "2"}, {"Type", "1"}})).Sel(Group::WindEdge), 2);
  EXPECT_EQ(ApplySetup(&Entry("Wind"), Context({{"Type", "1"}})).Sel(Group::WindType), 1);
  EXPECT_EQ(ApplySetup(&Entry("Ripple"), Context({{"Orientation", "1"}})).Sel(Group::Direction), 1);
  EXPECT_EQ(ApplySetup(&Entry("Polar"), Context({{"R2P", "False"}})).Sel(Group::Polar), 1);
  // A truth value that is none selects the first direction, the one the run then takes.
  EXPECT_EQ(ApplySetup(&Entry("Polar"), Context({{"R2P", "perhaps"}})).Sel(Group::Polar), 0);
  EXPECT_EQ(ApplySetup(&Entry("Polar"), Context({})).AngleText, "45");
  EXPECT_EQ(ApplySetup(&Entry("Ripple"), Context({})).AngleLabel, "相移");
  EXPECT_EQ(ApplySetup(&Entry("Tile"), Context({})).AngleLabel, "角度(&A):");
  const SetupValues two = ApplySetup(&Entry("Splash"), Context({{"SplashMode", "2"}}));
  EXPECT_EQ(two.Sel(Group::Splash), 2);
  EXPECT_EQ(two.SplashMode, 2);
  // A mode with no button: the mode shown is the mode that runs and is stored.
  const SetupValues nine = ApplySetup(&Entry("Splash"), Context({{"SplashMode", "9"}}));
  EXPECT_EQ(nine.Sel(Group::Splash), 0);
  EXPECT_EQ(nine.SplashMode, 0);
  EXPECT_EQ(StoredValues(Entry("Splash"), nine, PixelFormat24bppRGB).back().second, "0");
  EXPECT_TRUE(ApplySetup(&Entry("Wave"), Context({{"Reflective", "1"}})).Ticked[size_t(Check::Reflective)]);
}

TEST(CatalogueEntries, TheResetGivesTheFactoryValuesWithBoxAndSliderAgreeing) {
  const Store none;
  SetupValues nova = ApplySetup(&Entry("Nova"), Context({{"RandomHue", "200"}}));
  nova.CenterX = 5;
  ApplyReset(Entry("Nova"), Context(none), nova);
  EXPECT_EQ(nova.Rows[2].Slider, 1);
  EXPECT_EQ(nova.Rows[2].Text, "1");
  EXPECT_EQ(nova.CenterX, 5);  // the reset keeps the nova's centre

  SetupValues fires = ApplySetup(&Entry("Fires"), Context(none));
  ApplyReset(Entry("Fires"), Context(none), fires);
  EXPECT_EQ(fires.Rows[2].Slider, 2);  // the reset's wisps differ from the set-up's

  SetupValues polar = ApplySetup(&Entry("Polar"), Context({{"R2P", "False"}}));
  ApplyReset(Entry("Polar"), Context(none), polar);
  EXPECT_EQ(polar.Sel(Group::Polar), 0);
  EXPECT_EQ(polar.AngleText, "0");

  SetupValues zoom = ApplySetup(&Entry("ZoomBlur"), Context(none));
  zoom.CenterX = 3;
  ApplyReset(Entry("ZoomBlur"), Context(none), zoom);
  EXPECT_EQ(zoom.CenterX, 50);  // back to the middle of the bound
}

TEST(CatalogueEntries, DamagedStoresLeaveEveryRowInItsRange) {
  const std::string damaged[] = {"abc", "99999999999999999999", "1,5", "-2147483649", "", " 7 ", "1e9"};
  for (std::string_view key : FamilyKeys()) {
    const FilterEntry& e = Entry(key);
    for (const std::string& text : damaged) {
      Store store;
      for (const RowSpec& r : e.rows) store[std::string(r.setting)] = text;
      for (const OptionSpec& o : e.options) store[std::string(o.setting)] = text;
      for (const CheckSpec& k : e.checks) store[std::string(k.setting)] = text;
      if (e.angle) store[std::string(e.angle->setting)] = text;
      for (int32_t format : {PixelFormat8bppGray, PixelFormat24bppRGB, PixelFormat32bppARGB}) {
        SCOPED_TRACE(std::string(key) + " '" + text + "'");
        const SetupValues v = ApplySetup(&e, Context(store, format));
        for (const RowSpec& r : e.rows) {
          const RowValues& row = v.Rows[size_t(r.slot)];
          EXPECT_GE(row.Slider, row.Range.min);
          EXPECT_LE(row.Slider, row.Range.max);
        }
        for (const OptionSpec& o : e.options) {
          EXPECT_GE(v.Sel(o.group), 0);
          EXPECT_LT(v.Sel(o.group), ButtonCount(o.group));
        }
        if (e.angle) {
          const int32_t a = std::stoi(v.AngleText);
          EXPECT_TRUE(a >= 0 && a <= 359);
        }
      }
    }
  }
}

// A patterned 24-bit image with a whole selection, the same at every call.
struct Picture {
  CImage Img;
  CSelection Sel;
  Picture() {
    EXPECT_TRUE(Img.CreateNewImage(23, 17, 24, 0));
    EXPECT_TRUE(Sel.CreateNewSelection(23, 17));
    Img.SetSelection(&Sel);
    for (int32_t y = 0; y < 17; ++y)
      for (int32_t x = 0; x < 69; ++x) Img.Pointer()[int64_t(y) * Img.Stride() + x] = uint8_t(x * 37 + y * 91);
  }
  std::vector<uint8_t> Bytes() const { return {Img.Pointer(), Img.Pointer() + int64_t(Img.Stride()) * 17}; }
};

struct RunCase {
  std::string_view key;
  FilterInputs in;
  std::function<bool(CImage&)> direct;
};

TEST(CatalogueEntries, EachRunCallsItsOperationWithTheDialogsValues) {
  FilterInputs in;
  in.S1 = 3, in.S2 = 40, in.S3 = 2, in.Angle = 270, in.CenterX = 7, in.CenterY = 5;
  const RunCase cases[] = {
      {"SelectiveGuassBlur", in, [](CImage& i) { return i.SelectiveGaussianBlur(3, 40); }},
      {"RadialBlur", in, [](CImage& i) { return i.RadialBlur(270, 3, 7, 5); }},
      {"ZoomBlur", in, [](CImage& i) { return i.ZoomBlur(3, 40, 7, 5); }},
      {"MotionBlur", in, [](CImage& i) { return i.MotionBlur(270, 3); }},
      {"SurfaceBlur", in, [](CImage& i) { return i.SurfaceBlur(3, 40); }},
      // The emboss sampling holds its direction to -180..180: 270 is -90 there.
      {"Emboss", in, [](CImage& i) { return i.Emboss(-90, 3, 40); }},
      {"Relief", in, [](CImage& i) { return i.Relief(-90, 3); }},
      {"EdgeDetectEffects", in, [](CImage& i) { return i.EdgeDetectEffects(270); }},
      {"OutLine", in, [](CImage& i) { return i.OutLine(3, 40); }},
      {"TiltShift", in, [](CImage& i) { return i.TiltShift(3, 270, 40, 2); }},
      {"Neon", in, [](CImage& i) { return i.Neon(3, 40); }},
  };
  for (const RunCase& c : cases) {
    SCOPED_TRACE(std::string(c.key));
    const FilterEntry& e = Entry(c.key);
    ASSERT_NE(e.run, nullptr);
    Picture viaEntry, direct;
    EXPECT_EQ(e.run(viaEntry.Img, c.in), c.direct(direct.Img));
    EXPECT_EQ(viaEntry.Bytes(), direct.Bytes());
    EXPECT_NE(viaEntry.Bytes(), Picture().Bytes());
  }
  // The flames take their seed from the next draw, and the roughness in hundredths.
  platform::Rnd::ScriptDraws({0.5});
  Picture viaEntry, direct;
  FilterInputs fires = in;
  fires.S1 = 250, fires.S2 = 50, fires.S3 = 4;
  EXPECT_EQ(Entry("Fires").run(viaEntry.Img, fires), direct.Img.Fires(250, 0.5f, 4, 128));
  platform::Rnd::ScriptDraws({});
  EXPECT_EQ(viaEntry.Bytes(), direct.Bytes());
}

// The scatter effects draw from the generator, seeded alike for both calls (those that
// reseed themselves from the clock find it standing still). Two-way groups pass 0 for
// the first button and 1 otherwise; the wind's edge is 2 unless its first or second
// button is selected.
TEST(CatalogueEntries, ScatterRunsPassTheButtonsAsTheOperationsTakeThem) {
  platform::Clock::FreezeSecondsSinceMidnight(500.25f);
  FilterInputs in;
  in.S1 = 6, in.S2 = 9;
  auto with = [&in](std::map<std::string, int32_t> options) {
    FilterInputs o = in;
    o.Options = std::move(options);
    return o;
  };
  const RunCase cases[] = {
      {"LookThroughGlass", in, [](CImage& i) { return i.LookThroughGlass(6, 9); }},
      {"Shift", with({{"OptDirection", 1}}), [](CImage& i) { return i.Shift(6, 1); }},
      {"Shift", with({{"OptDirection", 0}}), [](CImage& i) { return i.Shift(6, 0); }},
      {"Jumble", in, [](CImage& i) { return i.Jumble(6, 9); }},
      {"Splash", with({{"SplashMode", 2}}), [](CImage& i) { return i.Splash(6, 2); }},
      {"Wind", with({{"OptWindType", 1}, {"OptWindDirection", 0}, {"OptWindEdge", 1}}),
       [](CImage& i) { return i.Wind(1, 6, 9, 0, 1); }},
      {"Wind", with({{"OptWindType", 0}, {"OptWindDirection", 1}, {"OptWindEdge", -1}}),
       [](CImage& i) { return i.Wind(0, 6, 9, 1, 2); }},
  };
  for (const RunCase& c : cases) {
    SCOPED_TRACE(std::string(c.key));
    const FilterEntry& e = Entry(c.key);
    ASSERT_NE(e.run, nullptr);
    Picture viaEntry, direct;
    platform::Rnd::Seed(17);
    const bool a = e.run(viaEntry.Img, c.in);
    platform::Rnd::Seed(17);
    EXPECT_EQ(a, c.direct(direct.Img));
    EXPECT_EQ(viaEntry.Bytes(), direct.Bytes());
    EXPECT_NE(viaEntry.Bytes(), Picture().Bytes());
  }
  platform::Clock::UnfreezeSecondsSinceMidnight();
}

}  // namespace
