// The sharpen, sketch, pixelate and further entries through the interpreter: the values
// stored texts show, the cell shape that follows the button shown, the dot radius box,
// the lists of the texture, clustering and channel panels, and what OK and the reset keep.
#include <gtest/gtest.h>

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

// Takes the value the entry would write under one name at 24 bits; a name that is not written
// gives "none", so an absent value fails a comparison in the same way as a wrong one.
std::string StoredOf(const FilterEntry& e, const SetupValues& v, std::string_view name) {
  for (const auto& [key, value] : StoredValues(e, v, PixelFormat24bppRGB))
    if (key == name) return value;
  return "none";
}

// The high-pass run takes the slider, not the box that may show more.
TEST(SharpenSketchPixelateFurther, TheHighPassRunsWithTheSlidersRadius) {
  const FilterEntry& highPass = Entry("HighPass");
  // The braced store is a temporary that the context's reader only refers to. It lives until the
  // end of this statement, long enough for the set-up to read it, but a context built this way
  // must not be kept in a variable.
  const SetupValues v = ApplySetup(&highPass, Context({{"Radius", "250"}}, PixelFormat32bppARGB));
  EXPECT_EQ(v.Rows[0].Text, "250");
  // The stored 250 stays visible as text while S1 comes out as 180, so a run built from the box
  // instead of the slider fails here.
  EXPECT_EQ(InputsOfValues(highPass, v).S1, 180);
}

// The list part of each case checks two things at once: Sliders leaves out rows that are not
// shown, so {15} for Dream fails on a wrong value and also on a second visible row.
TEST(SharpenSketchPixelateFurther, AnEmptyStoreShowsEachKeysDefaults) {
  const Store none;
  struct Case {
    std::string_view key;
    std::vector<int32_t> rows;
  };
  const Case cases[] = {
      {"SharpByHistGram", {5}}, {"UnsharpMask", {50, 1, 0}}, {"SmearIt", {100, 32}},      {"PencilSketch", {2, 0}},
      {"Dream", {15}},          {"InkSketch", {10, 10}},     {"PhotoCopy", {15, 10}},     {"Fragment", {4, 8}},
      {"Mosaic", {4, 0}},       {"Cubism", {5, 50}},         {"Crystallize", {32, 10, 0}}, {"Pointillize", {32, 10, 10}},
      {"ColorHalftone", {108, 162, 90}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.key));
    EXPECT_EQ(Sliders(ApplySetup(&Entry(c.key), Context(none))), c.rows);
  }
  const SetupValues smear = ApplySetup(&Entry("SmearIt"), Context(none));
  // The two maxima below belong to smear type 0. They are checked with the type because the reset
  // test expects the first one again after starting from type 1.
  EXPECT_EQ(smear.Sel(Group::Smear), 0);
  EXPECT_EQ(smear.Rows[0].Range.max, 2000);
  EXPECT_EQ(smear.Rows[1].Range.max, 200);
  EXPECT_EQ(smear.AngleText, "0");
  const SetupValues crystal = ApplySetup(&Entry("Crystallize"), Context(none));
  EXPECT_EQ(crystal.AngleText, "0");
  // Crystallize and Pointillize share this box and the cell buttons but open with opposite ticks,
  // so the default has to come from the entry and not from the control.
  EXPECT_TRUE(crystal.Ticked[size_t(Check::FadeEdge)]);
  EXPECT_EQ(crystal.Sel(Group::Crystal), 2);
  EXPECT_EQ(crystal.CellGridType, 2);
  const SetupValues dots = ApplySetup(&Entry("Pointillize"), Context(none));
  EXPECT_FALSE(dots.Ticked[size_t(Check::FadeEdge)]);
  EXPECT_EQ(dots.Sel(Group::Crystal), 2);
  EXPECT_FALSE(ApplySetup(&Entry("Mosaic"), Context(none)).Ticked[size_t(Check::Masic)]);
  EXPECT_EQ(ApplySetup(&Entry("ColorHalftone"), Context(none)).DotRadiusText, "8");

  // Turns the chosen index into the text at that place, so the checks below fail if the items are
  // reordered without moving the default index. The index must be a real position, because it is
  // cast to size_t for the subscript.
  auto item = [](const SetupValues& v, List l) { return std::string(ListItems(l)[size_t(v.ListOf(l).Index)]); };
  const SetupValues texture = ApplySetup(&Entry("AddTexture"), Context(none));
  EXPECT_EQ(Sliders(texture), (std::vector<int32_t>{100, 50}));
  EXPECT_EQ(item(texture, List::Texture), "花纹钢板");
  EXPECT_EQ(item(texture, List::Direction), "下");
  EXPECT_FALSE(texture.TextureInvert);
  EXPECT_EQ(item(ApplySetup(&Entry("HCM"), Context(none)), List::IniCenter), "从缩略图中获得中心");
  EXPECT_EQ(item(ApplySetup(&Entry("SmoothSkinByHighPass"), Context(none)), List::UseChannel), "绿色通道");
}

TEST(SharpenSketchPixelateFurther, ButtonsBoxesAndListsTakeOnlyWhatTheirControlsHold) {
  // The cell shape is the button shown: a shape with no button runs and is kept as hexagons.
  struct Shape {
    // Kept as text, as in a store, so that "x" can be tried beside the numbers.
    std::string stored;
    int32_t shown;
  };
  // 3 and 0 have buttons and come back unchanged. 7, -1 and the unreadable "x" all end as 2, the
  // same shape an empty store gives.
  for (const Shape& s : {Shape{"3", 3}, Shape{"0", 0}, Shape{"7", 2}, Shape{"-1", 2}, Shape{"x", 2}}) {
    for (std::string_view key : {"Crystallize", "Pointillize"}) {
      SCOPED_TRACE(std::string(key) + " " + s.stored);
      const SetupValues v = ApplySetup(&Entry(key), Context({{"GridType", s.stored}}));
      EXPECT_EQ(v.Sel(Group::Crystal), s.shown);
      EXPECT_EQ(v.CellGridType, s.shown);
      // The button, the field, the run's option and the stored text must all agree. For a stored 7
      // each of them is 2, so OK writes "2" and the unusable number does not survive.
      EXPECT_EQ(InputsOfValues(Entry(key), v).Option("CellGridType"), s.shown);
      EXPECT_EQ(StoredOf(Entry(key), v, "GridType"), std::to_string(s.shown));
    }
  }
  // "用前景色填充间隙" is kept inverted.
  const FilterEntry& mosaic = Entry("Mosaic");
  EXPECT_TRUE(ApplySetup(&mosaic, Context({{"FillMode", "0"}})).Ticked[size_t(Check::Masic)]);
  EXPECT_FALSE(ApplySetup(&mosaic, Context({{"FillMode", "1"}})).Ticked[size_t(Check::Masic)]);
  // The tick is set by hand on the finished values, as a user's click would leave them, to check
  // the writing direction: ticked gives "0", matching the reading checks above.
  SetupValues ticked = ApplySetup(&mosaic, Context({}));
  ticked.Ticked[size_t(Check::Masic)] = true;
  EXPECT_EQ(StoredOf(mosaic, ticked, "FillMode"), "0");
  // A dot radius the box refuses gives the default, never 0.
  struct Dot {
    std::string stored, shown;
  };
  // 100 is kept and 101 refused, which fixes the upper limit. 0, -5 and "abc" take the same way
  // back to 8.
  for (const Dot& d : {Dot{"12", "12"}, Dot{"100", "100"}, Dot{"abc", "8"}, Dot{"0", "8"}, Dot{"101", "8"},
                       Dot{"-5", "8"}}) {
    SCOPED_TRACE("DotRadius " + d.stored);
    const SetupValues v = ApplySetup(&Entry("ColorHalftone"), Context({{"DotRadius", d.stored}}));
    EXPECT_EQ(v.DotRadiusText, d.shown);
    // The run must get the number now in the box: "abc" shows "8" and so gives 8.
    EXPECT_EQ(InputsOfValues(Entry("ColorHalftone"), v).DotRadius, std::stoi(d.shown));
  }
  // The texture always opens on its start picture; direction and invert come back, or
  // their defaults where they cannot be read.
  const FilterEntry& texture = Entry("AddTexture");
  // The stored TextureIndex 5 must have no effect: the list still opens at index 2, while the
  // direction takes its stored 6.
  const SetupValues back = ApplySetup(&texture, Context({{"TextureIndex", "5"}, {"Direction", "6"}, {"Invert", "1"}}));
  EXPECT_EQ(back.ListOf(List::Texture).Index, 2);
  EXPECT_EQ(back.ListOf(List::Direction).Index, 6);
  EXPECT_TRUE(back.TextureInvert);
  // Each value is read independently. The unreadable direction falls back to 0 and an invert of 7
  // does not count as true, yet the valid zoom of 150 still reaches its slider.
  const SetupValues broken = ApplySetup(&texture, Context({{"Direction", "x"}, {"Invert", "7"}, {"Zoom", "150"}}));
  EXPECT_EQ(broken.ListOf(List::Direction).Index, 0);
  EXPECT_FALSE(broken.TextureInvert);
  EXPECT_EQ(broken.Rows[0].Slider, 150);
  // On grey the clustering offers two distances and one source whatever is stored.
  const Store stored{{"Distance", "3"}, {"DataSource", "1"}};
  for (std::string_view key : {"HCM", "FCM"}) {
    SCOPED_TRACE(std::string(key));
    // Distance 3 lies beyond the two items and source 1 beyond the single one, so both indexes
    // must return to 0 and not point past their lists.
    const SetupValues gray = ApplySetup(&Entry(key), Context(stored, PixelFormat8bppGray));
    EXPECT_EQ(gray.ListOf(List::Distance).Items, 2);
    EXPECT_EQ(gray.ListOf(List::Distance).Index, 0);
    EXPECT_EQ(gray.ListOf(List::DataSource).Items, 1);
    EXPECT_EQ(gray.ListOf(List::DataSource).Index, 0);
    // The same store at 24 bits keeps distance 3, which shows that the fallback above comes from
    // the grey format and not from the stored text.
    EXPECT_EQ(ApplySetup(&Entry(key), Context(stored)).ListOf(List::Distance).Index, 3);
  }
  EXPECT_EQ(ApplySetup(&Entry("SmoothSkinByHighPass"), Context({{"UseChannel", "2"}})).ListOf(List::UseChannel).Index, 2);
  // 3 is past what the list accepts and gives index 1, the green channel that an empty store also
  // gives.
  EXPECT_EQ(ApplySetup(&Entry("SmoothSkinByHighPass"), Context({{"UseChannel", "3"}})).ListOf(List::UseChannel).Index, 1);
}

TEST(SharpenSketchPixelateFurther, PartnerKeysReadAnotherSectionAndKeepNothing) {
  struct Case {
    std::string_view key, section;
  };
  for (const Case& c : {Case{"Dilate", "MinFilter"}, Case{"Erode", "MaxFilter"}, Case{"FFTPseFilter", "FFTWienerFilter"}}) {
    SCOPED_TRACE(std::string(c.key));
    const FilterEntry& e = Entry(c.key);
    EXPECT_EQ(e.Section(), c.section);
    // These entries show values from a section that belongs to another key. An empty result means
    // that OK on Dilate, for example, cannot overwrite the settings of MinFilter.
    EXPECT_TRUE(StoredValues(e, ApplySetup(&e, Context({})), PixelFormat24bppRGB).empty());
  }
  // A key none of the entries has keeps the designed frame.
  const SetupValues unknown = ApplySetup(FindFilter(FilterCatalogue(), "Crystalise"), Context({}));
  // The misspelt key finds no entry, and the set-up must still return usable values: a general
  // caption and no visible rows.
  EXPECT_EQ(unknown.Caption, "滤镜");
  EXPECT_TRUE(Sliders(unknown).empty());
}

TEST(SharpenSketchPixelateFurther, TheResetGivesTheFactoryValues) {
  const Store none;
  // Sets up from the stored texts first, then resets with a context whose store is empty. Whatever
  // the stored texts changed must therefore be put back by the entry's own factory values.
  auto reset = [&](std::string_view key, const Store& stored) {
    SetupValues v = ApplySetup(&Entry(key), Context(stored));
    ApplyReset(Entry(key), Context(none), v);
    return v;
  };
  // Starts away from the factory state in type and amount. The reset has to restore the type
  // together with the range that depends on it, or the slider would keep the limits of type 1.
  const SetupValues smear = reset("SmearIt", {{"SmearType", "1"}, {"Amount", "60"}});
  EXPECT_EQ(smear.Sel(Group::Smear), 0);
  EXPECT_EQ(smear.Rows[0].Range.max, 2000);
  // Factory values are not the set-up defaults: with an empty store this entry opens with 32 and
  // angle 0, while the reset gives 50 and 45.
  EXPECT_EQ(Sliders(smear), (std::vector<int32_t>{100, 50}));
  EXPECT_EQ(smear.AngleText, "45");
  // The angle is held both as text in degrees and as radians, and the reset must move both, or the
  // box and the run would disagree.
  EXPECT_DOUBLE_EQ(smear.FilterAngle, RadiansOf(45));
  EXPECT_EQ(Sliders(reset("PhotoCopy", none)), (std::vector<int32_t>{15, 5}));
  const SetupValues dots = reset("Pointillize", {{"GridType", "0"}});
  // Opening with nothing stored gives {32, 10, 10} with the box clear; the reset gives 0 in the
  // last row and ticks the box.
  EXPECT_EQ(Sliders(dots), (std::vector<int32_t>{32, 10, 0}));
  EXPECT_TRUE(dots.Ticked[size_t(Check::FadeEdge)]);
  EXPECT_EQ(dots.CellGridType, 2);
  // FillMode 0 opens with the box ticked, so a clear box here can only come from the reset.
  EXPECT_FALSE(reset("Mosaic", {{"FillMode", "0"}}).Ticked[size_t(Check::Masic)]);
  EXPECT_EQ(reset("ColorHalftone", {{"DotRadius", "40"}}).DotRadiusText, "8");
  EXPECT_EQ(Sliders(reset("FFTButterworthLowPass", none)), (std::vector<int32_t>{100}));
  // The equalisation has no factory values: the reset leaves what is shown.
  EXPECT_EQ(Sliders(reset("FFTPseFilter", {{"FreThreshold", "600"}, {"ConstValue", "9"}})),
            (std::vector<int32_t>{600, 9}));
  const SetupValues texture = reset("AddTexture", {{"Direction", "4"}, {"Invert", "1"}, {"Zoom", "70"}});
  EXPECT_EQ(Sliders(texture), (std::vector<int32_t>{100, 50}));
  EXPECT_EQ(texture.ListOf(List::Direction).Index, 0);
  EXPECT_FALSE(texture.TextureInvert);
  EXPECT_EQ(reset("SmoothSkinByHighPass", {{"UseChannel", "2"}}).ListOf(List::UseChannel).Index, 1);
}

}  // namespace
