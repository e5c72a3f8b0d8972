// The entries of every family through the interpreter: the values
// a stored text shows, the mended cases, and damaged stores that must stay in range.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>

#include "catalogue_family_keys.h"
#include "filterui/filter_catalogue.h"
#include "filterui/filter_setup.h"
#include "filterui/no_preview_catalogue.h"
#include "image/cimage.h"
#include "image/selection/cselection.h"
#include "image/pixel_format.h"
#include "platform/clock.h"
#include "platform/rnd.h"

namespace {

using namespace filterui;

using cataloguetest::FamilyKeys;

using cataloguetest::Context;
using cataloguetest::Entry;
using cataloguetest::Store;

// Checks the catalogue on two levels. The first tests feed stored texts to ApplySetup, ApplyReset
// and StoredValues and compare rows, options and ranges. The later ones give an entry's run one
// Picture and call the CImage operation directly on an equal one; if the run passes other
// arguments, the bytes part. Random effects need both calls to start from the same generator
// state, so a seed or a script of draws is set before each, and the clock is frozen where an
// effect reads it. Generator and clock are shared by all tests and must be released afterwards.
struct RowCase {
  std::string_view key;
  int32_t format;
  Store stored;
  RowSlot slot;
  std::string text;
  int32_t slider;
};

// A new filter has to join both the family keys and the catalogue, and both counts change with it.
// The number of keys with a centre is kept apart, because such an entry takes two more inputs than
// its rows.
TEST(CatalogueEntries, TheFamiliesHoldTheEightyNineKeysAndTheElevenCentres) {
  EXPECT_EQ(FamilyKeys().size(), 89u);
  EXPECT_EQ(FilterCatalogue().size(), 89u);
  int centres = 0;
  for (std::string_view key : FamilyKeys()) centres += Entry(key).hasCenter ? 1 : 0;
  EXPECT_EQ(centres, 11);
  EXPECT_TRUE(Entry("Illusion").hasCenter);
}

TEST(CatalogueEntries, StoredValuesShowAsTheirRowsKeepThem) {
  // A limit belongs to the format as well as to the key: the same stored radius of 200 shows as 90
  // for BoxBlur with an alpha channel and as 200 without one.
  const int32_t rgb = PixelFormat24bppRGB, argb = PixelFormat32bppARGB;
  // Text and slider are listed apart because rows differ in what they hold back. TiltShift at 32
  // bits clamps before it shows, so 200 gives "180" and 180. FarBlur at the same depth leaves
  // "200" in the box while its slider stops at 180. Kaleidoscope does so at both ends: "1" beside
  // 2, and "300" beside 200.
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
      // Text first: the box keeps what it was given, the slider what it can hold.
      {"SharpByHistGram", rgb, {{"Radius", "80"}}, RowSlot::One, "80", 50},
      {"SharpByHistGram", rgb, {{"Radius", "abc"}}, RowSlot::One, "5", 5},
      {"HighPass", argb, {{"Radius", "250"}}, RowSlot::One, "250", 180},
      {"HighPass", rgb, {{"Radius", "250"}}, RowSlot::One, "250", 250},
      {"FFTMinPowerFilter", rgb, {{"Threshold", "2000"}}, RowSlot::One, "2000", 1000},
      {"UnsharpMask", argb, {{"Radius", "200"}}, RowSlot::Two, "180", 180},
      {"UnsharpMask", rgb, {{"Radius", "200"}}, RowSlot::Two, "200", 200},
      {"Pointillize", rgb, {{"EdgeThickNess", "80"}}, RowSlot::Two, "50", 50},
      {"Crystallize", rgb, {{"EdgeThickNess", "80"}}, RowSlot::Two, "80", 80},
      {"ColorHalftone", rgb, {{"CyanScreenAngle", "400"}}, RowSlot::One, "360", 360},
      {"ColorHalftone", rgb, {{"YellowScreenAngle", "360"}}, RowSlot::Three, "360", 360},
      {"PencilSketch", rgb, {{"Range", "-25"}}, RowSlot::Two, "-20", -20},
      {"PencilSketch", rgb, {{"Range", "-20"}}, RowSlot::Two, "-20", -20},
      {"Crystalize", rgb, {{"CellSize", "1"}}, RowSlot::One, "3", 3},
      // Halves go to the even neighbour.
      {"Crystalize", rgb, {{"CellSize", "12.5"}}, RowSlot::One, "12", 12},
      {"Crystalize", rgb, {{"CellSize", "13.5"}}, RowSlot::One, "14", 14},
      {"BinaryzationByNiblack", rgb, {{"Cof", "-100"}}, RowSlot::Two, "-100", -100},
      {"BinaryzationByNiblack", rgb, {{"Cof", "-150"}}, RowSlot::Two, "-100", -100},
      {"SmearIt", rgb, {{"SmearType", "3"}, {"Amount", "1500"}}, RowSlot::One, "1500", 1500},
      {"SmearIt", rgb, {{"SmearType", "1"}, {"Amount", "1500"}}, RowSlot::One, "100", 100},
      {"SmearIt", rgb, {{"SmearType", "1"}, {"Distance", "120"}}, RowSlot::Two, "50", 50},
      {"SmearIt", rgb, {{"SmearType", "9"}, {"Distance", "120"}}, RowSlot::Two, "120", 120},
  };
  for (const RowCase& c : cases) {
    SCOPED_TRACE(std::string(c.key) + " row " + std::to_string(int(c.slot)));
    // The ranges of SmearIt follow its SmearType, so the option has to be settled before the rows
    // are clamped. Type 3 lets an amount of 1500 through and type 1 stops it at 100; a distance of
    // 120 becomes 50 under type 1 but stays 120 under the unknown type 9.
    const SetupValues v = ApplySetup(&Entry(c.key), Context(c.stored, c.format));
    const RowValues& row = v.Rows[size_t(c.slot)];
    EXPECT_TRUE(row.Shown);
    EXPECT_EQ(row.Text, c.text);
    EXPECT_EQ(row.Slider, c.slider);
  }
}

TEST(CatalogueEntries, OptionsFollowTheirStoredIndexAndTheRunTakesTheButtonShown) {
  // Edge and type are separate groups of one key, and the edge group has a third button that index
  // 2 reaches.
  EXPECT_EQ(ApplySetup(&Entry("Wind"), Context({{"Edge", "2"}, {"Type", "1"}})).Sel(Group::WindEdge), 2);
  EXPECT_EQ(ApplySetup(&Entry("Wind"), Context({{"Type", "1"}})).Sel(Group::WindType), 1);
  EXPECT_EQ(ApplySetup(&Entry("Ripple"), Context({{"Orientation", "1"}})).Sel(Group::Direction), 1);
  // R2P is stored as a truth word and not as an index: "False" selects the second button.
  EXPECT_EQ(ApplySetup(&Entry("Polar"), Context({{"R2P", "False"}})).Sel(Group::Polar), 1);
  // A truth value that is none selects the first direction, the one the run then takes.
  EXPECT_EQ(ApplySetup(&Entry("Polar"), Context({{"R2P", "perhaps"}})).Sel(Group::Polar), 0);
  EXPECT_EQ(ApplySetup(&Entry("Polar"), Context({})).AngleText, "45");
  // An entry with a caption of its own replaces the label of the angle box; Tile has none and
  // shows the form's.
  EXPECT_EQ(ApplySetup(&Entry("Ripple"), Context({})).AngleLabel, "相移");
  EXPECT_EQ(ApplySetup(&Entry("Tile"), Context({})).AngleLabel, "角度(&A):");
  const SetupValues two = ApplySetup(&Entry("Splash"), Context({{"SplashMode", "2"}}));
  EXPECT_EQ(two.Sel(Group::Splash), 2);
  EXPECT_EQ(two.SplashMode, 2);
  // A mode with no button: the mode shown is the mode that runs and is stored.
  const SetupValues nine = ApplySetup(&Entry("Splash"), Context({{"SplashMode", "9"}}));
  EXPECT_EQ(nine.Sel(Group::Splash), 0);
  EXPECT_EQ(nine.SplashMode, 0);
  // back() is the last pair written, so this relies on Splash storing its mode last. The value is
  // the 0 shown and not the 9 that was read, so a mode without a button does not survive an OK.
  EXPECT_EQ(StoredValues(Entry("Splash"), nine, PixelFormat24bppRGB).back().second, "0");
  EXPECT_TRUE(ApplySetup(&Entry("Wave"), Context({{"Reflective", "1"}})).Ticked[size_t(Check::Reflective)]);
}

TEST(CatalogueEntries, TheResetGivesTheFactoryValuesWithBoxAndSliderAgreeing) {
  const Store none;
  // The stored hue of 200 is there because Nova's set-up default is 1 as well: from an empty
  // store, a reset that did nothing would pass.
  SetupValues nova = ApplySetup(&Entry("Nova"), Context({{"RandomHue", "200"}}));
  nova.CenterX = 5;
  ApplyReset(Entry("Nova"), Context(none), nova);
  EXPECT_EQ(nova.Rows[2].Slider, 1);
  EXPECT_EQ(nova.Rows[2].Text, "1");
  EXPECT_EQ(nova.CenterX, 5);  // the reset keeps the nova's centre

  SetupValues fires = ApplySetup(&Entry("Fires"), Context(none));
  ApplyReset(Entry("Fires"), Context(none), fires);
  // From an empty store the set-up shows 4 in this row, so the 2 can only come from the factory
  // value.
  EXPECT_EQ(fires.Rows[2].Slider, 2);  // the reset's wisps differ from the set-up's

  SetupValues polar = ApplySetup(&Entry("Polar"), Context({{"R2P", "False"}}));
  ApplyReset(Entry("Polar"), Context(none), polar);
  EXPECT_EQ(polar.Sel(Group::Polar), 0);
  // The set-up default of this angle is 45, so the reset has its own value here too.
  EXPECT_EQ(polar.AngleText, "0");

  // Whether a reset moves the centre is a matter of the entry: Nova keeps the 5 it was given,
  // while this key goes back to the middle.
  SetupValues zoom = ApplySetup(&Entry("ZoomBlur"), Context(none));
  zoom.CenterX = 3;
  ApplyReset(Entry("ZoomBlur"), Context(none), zoom);
  EXPECT_EQ(zoom.CenterX, 50);  // back to the middle of the bound
}

TEST(CatalogueEntries, DamagedStoresLeaveEveryRowInItsRange) {
  // A word, a number beyond 64 bits, a comma decimal, one less than the lowest 32-bit integer, an
  // empty text, a number between blanks and an exponent form. Some of these can be read as
  // numbers, so the test asks only that the result is in range and not that it is the default.
  const std::string damaged[] = {"abc", "99999999999999999999", "1,5", "-2147483649", "", " 7 ", "1e9"};
  for (std::string_view key : FamilyKeys()) {
    const FilterEntry& e = Entry(key);
    for (const std::string& text : damaged) {
      Store store;
      // The same text goes into every setting of the key at once, so that a row whose range
      // follows an option is also tried with that option damaged.
      for (const RowSpec& r : e.rows) store[std::string(r.setting)] = text;
      for (const OptionSpec& o : e.options) store[std::string(o.setting)] = text;
      for (const CheckSpec& k : e.checks) store[std::string(k.setting)] = text;
      if (e.angle) store[std::string(e.angle->setting)] = text;
      // Ranges can differ by format, so a row that holds on 24 bits says nothing yet about 32 bits
      // or grey.
      for (int32_t format : {PixelFormat8bppGray, PixelFormat24bppRGB, PixelFormat32bppARGB}) {
        SCOPED_TRACE(std::string(key) + " '" + text + "'");
        const SetupValues v = ApplySetup(&e, Context(store, format));
        for (const RowSpec& r : e.rows) {
          const RowValues& row = v.Rows[size_t(r.slot)];
          EXPECT_GE(row.Slider, row.Range.min);
          EXPECT_LE(row.Slider, row.Range.max);
        }
        for (const OptionSpec& o : e.options) {
          // The selection must name an existing button: neither -1 for none nor an index equal to
          // the button count is allowed.
          EXPECT_GE(v.Sel(o.group), 0);
          EXPECT_LT(v.Sel(o.group), ButtonCount(o.group));
        }
        if (e.angle) {
          // std::stoi throws when the text does not begin with a number, so such text left in the
          // angle box fails the test as well.
          const int32_t a = std::stoi(v.AngleText);
          EXPECT_TRUE(a >= 0 && a <= 359);
        }
      }
    }
  }
}

// A patterned 24-bit image with a whole selection, the same at every call.
// Or a grey one: a white block on black with a white speck, for the edge and speck filters.
struct Picture {
  CImage Img;
  CSelection Sel;
  // The checks are EXPECT and not ASSERT because a fatal assertion returns from its function,
  // which does not compile in a constructor.
  explicit Picture(bool grey = false) {
    EXPECT_TRUE(Img.CreateNewImage(23, 17, grey ? 8 : 24, 0));
    EXPECT_TRUE(Sel.CreateNewSelection(23, 17));
    Img.SetSelection(&Sel);
    // A row has 23 pixels, which is 23 bytes in grey and 69 in 24-bit; bytes beyond that up to the
    // stride are not written here. The pattern wraps at 256: x = 5, y = 1 gives 185 + 91 = 276,
    // stored as 20. The grey block covers columns 8 to 18 and rows 4 to 12, and the speck is the
    // single pixel at (2, 2).
    for (int32_t y = 0; y < 17; ++y)
      for (int32_t x = 0; x < (grey ? 23 : 69); ++x)
        Img.Pointer()[int64_t(y) * Img.Stride() + x] =
            grey ? uint8_t((x >= 8 && x <= 18 && y >= 4 && y <= 12) || (x == 2 && y == 2) ? 255 : 0)
                 : uint8_t(x * 37 + y * 91);
  }
  // Copies the whole buffer, stride times 17 rows, so a difference in the bytes past a row's last
  // pixel counts too. Each call makes a new vector that later changes to the image do not touch.
  std::vector<uint8_t> Bytes() const { return {Img.Pointer(), Img.Pointer() + int64_t(Img.Stride()) * 17}; }
};

// One key, the inputs for its run, and the same operation called with its arguments written out by
// hand. The direct call is the expectation, so a case fixes how inputs turn into arguments and
// says nothing about whether the operation draws the right picture.
struct RunCase {
  std::string_view key;
  FilterInputs in;
  std::function<bool(CImage&)> direct;
  bool grey = false;
};

TEST(CatalogueEntries, EachRunCallsItsOperationWithTheDialogsValues) {
  FilterInputs in;
  // The three rows, the angle and the two centre coordinates all differ, so a run that swaps two
  // of them makes a different call.
  in.S1 = 3, in.S2 = 40, in.S3 = 2, in.Angle = 270, in.CenterX = 7, in.CenterY = 5;
  // Copied before the size and the colours are set below, so the flare runs with the defaults of
  // those fields. Moving this line down would change its inputs.
  FilterInputs flare = in;
  flare.S1 = 150;
  in.Width = 23, in.Height = 17, in.BackColor = 0x123456, in.ForeColor = 0x654321;
  // Captures the inputs by reference and copies them when called, so each case gets the size and
  // colours set above and only its options differ. An option that is not named is absent from the
  // map, and the run has to cope with that.
  auto options = [&in](std::map<std::string, int32_t> o) {
    FilterInputs with = in;
    with.Options = std::move(o);
    return with;
  };
  // The tick reaches the operation reversed: 1 arrives as 0 and 0 as 1, which is why the table
  // holds both cases. The gap is cut from 40 to 2 here, beside a cell size of 3.
  auto mosaic = [&options](int32_t ticked) {
    FilterInputs with = options({{"ChkMasic", ticked}});
    with.S2 = 2;
    return with;
  };
  FilterInputs halftone = in, fragment = in;
  // The halftone takes a dot radius beside its three rows, so it needs a field the other cases
  // leave alone.
  halftone.DotRadius = 2;
  fragment.S2 = 5;  // copies that stay on the small picture
  // Several runs reshape their values. PhotoCopy gets 3 + 1 = 4 and 40 x 2 = 80. Cubism gets 40 /
  // 10 = 4.0, and the cell runs 40 / 100 = 0.4 and 2 / 100 = 0.02. The polar centre comes from 7 -
  // 11.5 = -4.5 and 5 - 8.5 = -3.5; both give -4, since halves go to the even neighbour.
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
      {"ReduceNoise", in, [](CImage& i) { return i.ReduceNoise(3, 40); }},
      {"Median", in, [](CImage& i) { return i.Median(3, 40); }},
      {"RemoveRedEye", in, [](CImage& i) {
         int32_t tolerence = 3, saturation = 40;
         return i.RemoveRedEye(tolerence, saturation);
       }},
      {"LenFlares", flare, [](CImage& i) { return i.LenFlares(7, 5, 150); }},
      // The ripple takes the option indices; the polar inversion 1 for the first edge
      // button and its centre from the middle (7 - 11.5 and 5 - 8.5 round to -4); the
      // lens its centre at half scale (2 x 7 - 23, 2 x 5 - 17).
      {"Ripple", options({{"OptDirection", 1}, {"OptWave", 1}, {"OptEdge", 1}}),
       [](CImage& i) { return i.Ripple(3, 40, 270, 1, 1, 1); }},
      {"LensDistortion", in, [](CImage& i) { return i.LensDistortion(3, 40, 2, -9, -7, 0x123456); }},
      {"Tile", in, [](CImage& i) { return i.Tile(270, 3, 40); }},
      {"PolarInversion", options({{"OptEdge", 0}}), [](CImage& i) { return i.PolarInversion(3, 40, 1, -4, -4); }},
      {"PolarInversion", options({{"OptEdge", 1}}), [](CImage& i) { return i.PolarInversion(3, 40, 0, -4, -4); }},
      {"SharpByHistGram", in, [](CImage& i) { return i.SharpByHistGram(3); }},
      {"UnsharpMask", in, [](CImage& i) {
         int32_t amount = 3, radius = 40, threshold = 2;
         return i.UnsharpMask(amount, radius, threshold);
       }},
      {"Dream", in, [](CImage& i) {
         int32_t radius = 3;
         return i.Dream(radius);
       }},
      // The detail row is one below the radius, the dark row half the threshold.
      {"PhotoCopy", in, [](CImage& i) { return i.PhotoCopy(4, 80, 0x123456, 0x654321); }},
      {"HighPass", in, [](CImage& i) {
         int32_t radius = 3;
         return i.HighPass(radius);
       }},
      {"MinFilter", in, [](CImage& i) { return i.MinFilters(3, 40); }},
      {"Dilate", in, [](CImage& i) { return i.MinFilters(3, 40); }},
      {"MaxFilter", in, [](CImage& i) { return i.MaxFilters(3, 40); }},
      {"Erode", in, [](CImage& i) { return i.MaxFilters(3, 40); }},
      {"ShowMeanSquareError", in, [](CImage& i) { return i.ShowMeanSquareError(3); }},
      {"Threshold", in, [](CImage& i) { return i.Threshold(3); }},
      {"BinaryzationByPTile", in, [](CImage& i) { return i.BinaryzationByPTile(3); }},
      {"BinaryzationByBernsen", in, [](CImage& i) { return i.BinaryzationByBernsen(3, 3, 40); }},
      {"BinaryzationByNiblack", in, [](CImage& i) { return i.BinaryzationByNiblack(3, 40); }},
      {"BinaryzationByKamelZhao", in, [](CImage& i) { return i.BinaryzationByKamelZhao(3, 40); }},
      {"BinaryzationByLEVBB", in, [](CImage& i) { return i.BinaryzationByLEVBB(3); }},
      {"BinaryzationByWellner", in, [](CImage& i) { return i.BinaryzationByWellneradaptiveThreshold(3, 40); }},
      {"BinaryzationClearIsolatePoint", in, [](CImage& i) { return i.BinaryzationClearIsolatePoint(3, 40); }, true},
      {"Canny", in, [](CImage& i) { return i.EdgeCanny(3, 40, 2); }, true},
      {"FFTButterworthLowPass", in, [](CImage& i) { return i.FFTButterworthHighOrLowPass(3, false); }},
      {"FFTButterworthHighPass", in, [](CImage& i) { return i.FFTButterworthHighOrLowPass(3, true); }, true},
      {"FFTMinPowerFilter", in, [](CImage& i) { return i.FFTMinPowerFilter(3); }},
      {"FFTRetrorseFilter", in, [](CImage& i) { return i.FFTRetrorseFilter(3, 40, 2); }},
      {"FFTWienerFilter", in, [](CImage& i) { return i.FFTWienerFilter(3, 40, false); }},
      {"FFTPseFilter", in, [](CImage& i) { return i.FFTWienerFilter(3, 40, true); }},
      // The artistic, sketch and texture runs hand copies to operations that write their
      // clamped values back; the colours are the current background and foreground.
      {"OilPainting", in, [](CImage& i) {
         int32_t brush = 3, smoothness = 40;
         return i.OilPainting(brush, smoothness);
       }},
      {"SoftGlow", in, [](CImage& i) {
         int32_t radius = 3, brightness = 40, contrast = 2;
         return i.SoftGlow(radius, brightness, contrast);
       }},
      {"SoftenPortrait", in, [](CImage& i) {
         int32_t softness = 3, lighting = 40, warmth = 2;
         return i.SoftenPortrait(softness, lighting, warmth);
       }},
      {"Illusion", in, [](CImage& i) {
         int32_t division = 3, x = 7, y = 5;
         return i.Illusion(division, x, y);
       }},
      {"FillGrid", options({{"OptGridType", 1}}), [](CImage& i) {
         int32_t type = 1, size = 3, depth = 40, back = 0x123456, fore = 0x654321;
         return i.FillGrid(type, size, depth, back, fore);
       }},
      {"Weave", options({{"ChkRoundThreads", 1}}), [](CImage& i) {
         // One distance and one gap serve both directions. Only the round threads are named in the
         // options, so the missing shading tick has to arrive as false.
         int32_t distX = 3, distY = 3, gapX = 40, gapY = 40, back = 0x123456;
         bool round = true, shade = false;
         return i.Weave(distX, distY, gapX, gapY, back, round, shade);
       }},
      {"GradientBlocks", options({{"ChkMatchEdge", 1}}), [](CImage& i) {
         int32_t radiusX = 3, radiusY = 40;
         bool match = true;
         return i.GradientBlocks(radiusX, radiusY, match);
       }},
      {"Blinds", options({{"OptDirection", 1}}), [](CImage& i) {
         // The direction index becomes a truth value: the second button, index 1, is the vertical
         // one.
         int32_t width = 3, blend = 40;
         bool vertical = true;
         COLORREF back = 0x123456;
         return i.Blinds(width, blend, vertical, back);
       }},
      {"SmearIt", options({{"OptSmear", -1}}), [](CImage& i) {
         // An option of -1 means that no button is selected, and the run then passes smear type 3.
         int32_t amount = 3, distance = 40, smear = 3, angle = 270;
         return i.SmearIt(amount, distance, smear, angle);
       }},
      {"InkSketch", in, [](CImage& i) {
         int32_t outline = 3, coloring = 40;
         return i.InkSketch(outline, coloring);
       }},
      {"PencilSketch", in, [](CImage& i) {
         int32_t tip = 3, range = 40;
         return i.PencilSketch(tip, range);
       }},
      {"BrushedMetal", options({{"ChkHomochromy", 1}}), [](CImage& i) { return i.BrushedMetal(0x654321, 3, 40, 2, true); }},
      {"Wood", in, [](CImage& i) { return i.Wood(3, 40, 2, 270, 0x123456); }},
      {"Texture", in, [](CImage& i) { return i.Texture(3, 40, 2, 270, 0x123456); }},
      {"Marble", options({{"OptEdge", 0}}), [](CImage& i) { return i.Marble(3, 40, 1); }},
      {"Caustics", in, [](CImage& i) { return i.Caustics(3, 40, 2, 0x123456); }},
      {"Checkerboard", in, [](CImage& i) { return i.Checkerboard(3, 40, 2, 270, 0x123456, 0x654321); }},
      // One cell size and one gap for both directions; the ticked box paints the gaps in
      // the foreground colour.
      {"SmoothSkinByHighPass", options({{"CmbUseChannel", 2}}), [](CImage& i) {
         int32_t radius = 3, channel = 2;
         return i.SmoothSkinByHighPass(radius, channel);
       }},
      {"Mosaic", mosaic(1), [](CImage& i) { return i.Mosaic(3, 3, 2, 2, 0, 0x654321); }},
      {"Mosaic", mosaic(0), [](CImage& i) { return i.Mosaic(3, 3, 2, 2, 1, 0x654321); }},
      // The pixelate and cell runs: percent rows as fractions, the saturation in tenths,
      // the cell shape the button shown, the crystals laid out by the standing tick count.
      {"Fragment", fragment, [](CImage& i) { return i.Fragment(3, 5, 270); }},
      {"Cubism", in, [](CImage& i) { return i.Cubism(3, 4.0); }},
      {"ColorHalftone", halftone, [](CImage& i) { return i.ColorHalftone(2, 3, 40, 2); }},
      {"Crystallize", options({{"ChkFadeEdge", 0}, {"CellGridType", 3}}),
       [](CImage& i) { return i.StainedGlass(3, 0.4, 0.02, 270, false, 3, 0x123456); }},
      {"Pointillize", options({{"ChkFadeEdge", 1}, {"CellGridType", 1}}),
       [](CImage& i) { return i.Pointillize(3, 0.4, 0.02, 270, true, 1, 0x123456); }},
      {"Crystalize", in, [](CImage& i) { return i.Crystalize(3); }},
  };
  // The random ones draw alike from a generator seeded alike, with the clock standing.
  platform::Clock::FreezeSecondsSinceMidnight(321.5f);
  // Both calls of a case must see the same tick count, or an effect laid out by it would give two
  // different pictures from equal arguments.
  platform::Clock::FreezeTickCount(4242);
  for (const RunCase& c : cases) {
    SCOPED_TRACE(std::string(c.key));
    const FilterEntry& e = Entry(c.key);
    ASSERT_NE(e.run, nullptr);
    Picture viaEntry(c.grey), direct(c.grey);
    platform::Rnd::Seed(17);
    const bool got = e.run(viaEntry.Img, c.in);
    // The generator is seeded again because the entry's run has already used some draws; without
    // this the direct call would start further along the sequence.
    platform::Rnd::Seed(17);
    EXPECT_EQ(got, c.direct(direct.Img));
    EXPECT_EQ(viaEntry.Bytes(), direct.Bytes());
    // Two calls that both do nothing would also agree, so the picture must differ from an
    // untouched one of the same kind.
    EXPECT_NE(viaEntry.Bytes(), Picture(c.grey).Bytes());
  }
  platform::Clock::UnfreezeSecondsSinceMidnight();
  platform::Clock::UnfreezeTickCount();
  // The flames take their seed from the next draw, and the roughness in hundredths.
  platform::Rnd::ScriptDraws({0.5});
  Picture viaEntry, direct;
  FilterInputs fires = in;
  fires.S1 = 250, fires.S2 = 50, fires.S3 = 4;
  // Only the entry's run takes the scripted draw: 0.5 becomes the seed 128, which the direct call
  // is simply given. The roughness of 50 arrives as 0.5f.
  EXPECT_EQ(Entry("Fires").run(viaEntry.Img, fires), direct.Img.Fires(250, 0.5f, 4, 128));
  // The script is taken away before anything else draws.
  platform::Rnd::ScriptDraws({});
  EXPECT_EQ(viaEntry.Bytes(), direct.Bytes());

  // The noise with the same draws: the spread and "单色" the dialog shows go in.
  std::vector<double> draws(40000);
  // The draws alternate between 0.75 and 0.25, one in each half of the unit range. The picture has
  // 23 x 17 x 3 = 1173 colour bytes, so 40000 draws leave about 34 for each of them.
  for (size_t i = 0; i < draws.size(); ++i) draws[i] = i % 2 ? 0.25 : 0.75;
  struct NoiseCase {
    int32_t spread, single;
  };
  std::vector<std::vector<uint8_t>> results;
  // The second case changes only the spread and the third only the single colour, so the two
  // comparisons after the loop show that each of them has an effect of its own.
  for (const NoiseCase& c : {NoiseCase{0, 0}, NoiseCase{1, 0}, NoiseCase{0, 1}}) {
    SCOPED_TRACE("AddNoise " + std::to_string(c.spread) + " " + std::to_string(c.single));
    FilterInputs noise = in;
    noise.S1 = 30;
    noise.Options = {{"OptNoise", c.spread}, {"ChkHomochromy", c.single}};
    Picture entryNoise, directNoise;
    platform::Rnd::ScriptDraws(draws);
    EXPECT_TRUE(Entry("AddNoise").run(entryNoise.Img, noise));
    // The script is handed over again from its start, since the entry's run has used part of it.
    platform::Rnd::ScriptDraws(draws);
    EXPECT_TRUE(directNoise.Img.AddNoise(30, c.spread, c.single == 1));
    platform::Rnd::ScriptDraws({});
    EXPECT_EQ(entryNoise.Bytes(), directNoise.Bytes());
    results.push_back(entryNoise.Bytes());
  }
  EXPECT_NE(results[0], results[1]);
  EXPECT_NE(results[0], results[2]);

  // The clustering takes the three lists, and the fuzzy one its fourth; the centres it
  // hands back go nowhere. Centres from the mean and spread draw nothing.
  FilterInputs clusters = in;
  clusters.Options = {{"CmbIniCenter", 2}, {"CmbDistance", 1}, {"CmbDataSource", 1}, {"CmbAntiFuzzy", 2}};
  // The direct calls need somewhere to put the centres they hand back. The lambdas below hold
  // these by reference, so they must live until the loop has ended; nothing reads them.
  std::vector<int32_t> r, g, b;
  // HCM is given the fourth list's value in its inputs as well but must ignore it, while FCM
  // passes it as the last argument.
  const RunCase clustering[] = {
      {"HCM", clusters, [&](CImage& i) { return i.Hcm(3, r, g, b, 2, 1, 1); }},
      {"FCM", clusters, [&](CImage& i) { return i.Fcm(3, r, g, b, 2, 1, 1, 2); }},
  };
  for (const RunCase& c : clustering) {
    SCOPED_TRACE(std::string(c.key));
    Picture viaEntry, direct;
    EXPECT_EQ(Entry(c.key).run(viaEntry.Img, c.in), c.direct(direct.Img));
    EXPECT_EQ(viaEntry.Bytes(), direct.Bytes());
    EXPECT_NE(viaEntry.Bytes(), Picture().Bytes());
  }
  // The nova takes the foreground colour and the dialog's centre; its spokes draw from
  // the generator, seeded alike for both.
  Picture novaEntry, novaDirect;
  FilterInputs nova = in;
  nova.ForeColor = 0x00206080;
  platform::Rnd::Seed(8);
  // The run answers false and still draws, as the last comparison of this test shows, so false
  // from this entry does not mean that the picture is unchanged. The direct call's result is not
  // looked at.
  EXPECT_EQ(Entry("Nova").run(novaEntry.Img, nova), false);
  platform::Rnd::Seed(8);
  novaDirect.Img.Nova(0x00206080, 3, 40, 2, 7, 5);
  EXPECT_EQ(novaEntry.Bytes(), novaDirect.Bytes());
  EXPECT_NE(novaEntry.Bytes(), Picture().Bytes());
}

// The runs of the dialog without preview take the dialog's values in the operations' forms.
TEST(NoPreviewRuns, EachRunCallsItsOperationWithTheDialogsValues) {
  // The inputs are set once and serve all three keys, so each run has to pick out the fields it
  // needs and ignore the rest.
  filterui::NoPreviewInputs in;
  in.SliderOne = 150, in.Opacity = 200, in.BlendMode = 4, in.UseRealColor = true;
  in.StartR = -0.3, in.StartI = 0.2, in.Radius = 1.5, in.FractalType = 3;
  in.ForeColor = 0x00102030, in.BackColor = 0x00C0B0A0;
  struct Case {
    std::string Key;
    std::function<bool(CImage&)> Direct;
  };
  // The terrain takes the slider's 150 as it stands, and the background colour goes before the
  // foreground. The fractal gets its start point, radius and type from the inputs, but also
  // -0.81442, 0.19633 and 100, which no field set above supplies.
  const Case cases[] = {
      {"Plasma", [](CImage& i) { return i.Plasma(1.5, 200, 4); }},
      {"2DTerrain", [](CImage& i) { return i.Generator2DTerrain(150, true, 200, 4, 0x00C0B0A0, 0x00102030); }},
      {"Fractal", [](CImage& i) { return i.Fractal(-0.3, 0.2, -0.81442, 0.19633, 1.5, 100, 0x00C0B0A0, 3); }},
  };
  platform::Clock::FreezeSecondsSinceMidnight(77.5f);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Key);
    const filterui::NoPreviewEntry* e = filterui::FindNoPreviewFilter(filterui::NoPreviewCatalogue(), c.Key);
    // The lookup gives a pointer, and both it and the run are checked before use, so a missing key
    // ends the test with a message and not with a crash.
    ASSERT_NE(e, nullptr);
    ASSERT_NE(e->Run, nullptr);
    Picture viaEntry, direct;
    platform::Rnd::Seed(4);
    const bool got = e->Run(viaEntry.Img, in);
    // Seeded again for the direct call, so that both start at the same draw.
    platform::Rnd::Seed(4);
    EXPECT_EQ(got, c.Direct(direct.Img));
    EXPECT_EQ(viaEntry.Bytes(), direct.Bytes());
    EXPECT_NE(viaEntry.Bytes(), Picture().Bytes());
  }
  platform::Clock::UnfreezeSecondsSinceMidnight();
}

TEST(CatalogueEntries, ShearRunPassesTheCurveAndTheRepeatFlag) {
  const filterui::NoPreviewEntry* e = filterui::FindNoPreviewFilter(filterui::NoPreviewCatalogue(), "Shear");
  ASSERT_NE(e, nullptr);
  ASSERT_NE(e->Run, nullptr);
  // The flag is tried both ways with the same curve, so a run that passes a fixed value fails in
  // one of the two passes.
  for (bool repeat : {false, true}) {
    filterui::NoPreviewInputs in;
    // The second coordinates rise from 0 to 255, and the middle point lies off the line between
    // the outer two, so the curve really bends.
    in.ShearPoints = {{200, 0}, {40, 130}, {127, 255}};
    in.ShearRepeat = repeat;
    Picture viaEntry, direct;
    EXPECT_TRUE(e->Run(viaEntry.Img, in));
    // The direct call's result is not used; the bytes decide. Neither call is seeded, so the shear
    // has to give the same picture each time.
    direct.Img.Shear(in.ShearPoints, repeat);
    EXPECT_EQ(viaEntry.Bytes(), direct.Bytes());
    EXPECT_NE(viaEntry.Bytes(), Picture().Bytes());
  }
}

// The scatter effects draw from the generator, seeded alike for both calls (those that
// reseed themselves from the clock find it standing still). Two-way groups pass 0 for
// the first button and 1 otherwise; the wind's edge is 2 unless its first or second
// button is selected.
TEST(CatalogueEntries, ScatterRunsPassTheButtonsAsTheOperationsTakeThem) {
  // Stands still for the whole loop, since an effect that reseeds from the clock would undo the
  // seed set before each call.
  platform::Clock::FreezeSecondsSinceMidnight(500.25f);
  FilterInputs in;
  in.S1 = 6, in.S2 = 9;
  // Replaces the options and keeps the 6 and 9 of the rows; the centre, angle and colours stay at
  // their defaults.
  auto with = [&in](std::map<std::string, int32_t> options) {
    FilterInputs o = in;
    o.Options = std::move(options);
    return o;
  };
  // Wind takes type, the two rows, direction and edge, in that order. Its two cases turn both
  // two-way groups round, so 1, 6, 9, 0, 1 becomes 0, 6, 9, 1, 2; there the edge of -1, with no
  // button selected, arrives as 2. Shift is listed once for each direction.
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
    // The first call has moved the generator on, so it goes back to the same start for the second.
    platform::Rnd::Seed(17);
    EXPECT_EQ(a, c.direct(direct.Img));
    EXPECT_EQ(viaEntry.Bytes(), direct.Bytes());
    // Guards against an effect that leaves the picture as it was, for then a wrong button would go
    // unnoticed.
    EXPECT_NE(viaEntry.Bytes(), Picture().Bytes());
  }
  platform::Clock::UnfreezeSecondsSinceMidnight();
}

}  // namespace
