// The catalogue's interpreter on made-up entries: how stored texts become the values the
// controls show, what OK stores from them, and what the Alt reset puts back.
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "filterui/filter_catalogue.h"
#include "filterui/filter_setup.h"
#include "image/pixel_format.h"

namespace {

using namespace filterui;

// Feeds four made-up entries to the interpreter and checks the values that come out. A Store holds
// setting texts and hands out a SetupContext; ApplySetup combines entry and context into
// SetupValues, StoredValues turns those back into key and text pairs, and ApplyReset overwrites
// them with factory values. Setup defaults and factory values mostly differ on purpose, so a
// result shows which of the two was used. The expected numbers below are derived from these
// entries, so a changed default or range here changes expectations in several tests. The last two
// tests read the real catalogue instead.
constexpr FilterEntry kSynth[] = {
    {.key = "SynthAll", .caption = "全部", .widthTwips = 5650, .heightTwips = 9600,
     .rows = {{.slot = RowSlot::One, .label = "数量", .unit = "", .range = {1, 200}, .rangeArgb = Range{1, 90},
               .setting = "Amount", .setupDefault = 10, .factory = 20},
              {.slot = RowSlot::Two, .range = {1, 200}, .setting = "Size", .setupDefault = 50, .factory = 60,
               .fill = Fill::TextFirst, .at = {10, 348}},
              // Below its range by design: the slider holds it at the minimum.
              {.slot = RowSlot::Three, .range = {1, 360}, .setting = "Hue", .setupDefault = 0, .factory = 0,
               .at = {10, 394}}},
     .angle = AngleSpec{.setupDefault = 45, .factory = 0, .at = {10, 300}},
     .options = {{.group = Group::Polar, .setting = "R2P", .form = Stored::TruthSelectsFirst, .setupDefault = 0,
                  .factory = 0},
                 {.group = Group::Splash, .setting = "SplashMode", .setupDefault = 0, .factory = 0,
                  .mirror = Mirror::SplashMode},
                 {.group = Group::Crystal, .setting = "GridType", .setupDefault = 2, .factory = 2,
                  .mirror = Mirror::CrystalGridType}},
     .checks = {{.box = Check::Masic, .setting = "FillMode", .form = Stored::TickInverted01, .setupDefault = 0,
                 .factory = 0},
                {.box = Check::Homochromy, .setting = "Homochromy", .form = Stored::TickTruthText, .setupDefault = 0,
                 .factory = 0, .disabledOnGray = true}},
     .places = {{Control::PolarPanel, {10, 440}}, {Control::SplashPanel, {190, 440}},
                {Control::ChkHomochromy, {9, 590}}, {Control::ChkMasic, {200, 590}}},
     .dotRadiusDefault = 8, .dotRadiusFactory = 8, .hasCenter = true, .lastFilterName = "全部"},
    {.key = "SynthSmear", .caption = "涂", .widthTwips = 5650, .heightTwips = 7000,
     .rows = {{.slot = RowSlot::One, .range = {2, 2000}, .setting = "Amount", .setupDefault = 100, .factory = 100},
              {.slot = RowSlot::Two, .range = {1, 200}, .setting = "Distance", .setupDefault = 32, .factory = 50,
               .at = {10, 348}}},
     .options = {{.group = Group::Smear, .setting = "SmearType", .setupDefault = 0, .factory = 0}},
     .hasCenter = true, .keepCenterOnReset = true, .hook = Hook::SmearRanges},
    {.key = "SynthGrid", .caption = "网", .widthTwips = 5650, .heightTwips = 7000,
     .rows = {{.slot = RowSlot::One, .range = {1, 100}, .setting = "GridSize", .setupDefault = 8},
              {.slot = RowSlot::Two, .range = {1, 100}, .setting = "Depth", .setupDefault = 8, .at = {10, 348}}},
     .options = {{.group = Group::GridType, .setting = "GridType", .setupDefault = 0}}},
    {.key = "SynthOther", .caption = "他", .widthTwips = 5650, .heightTwips = 5650, .section = "SynthAll",
     .rows = {{.range = {1, 200}, .setting = "Amount", .setupDefault = 10}}},
};
// A malformed entry stops the build here, before any test can fail for a misleading reason. The
// last test runs the same check on the real catalogue.
static_assert(CheckEntries(kSynth));

// Settings held in memory, keyed by setting name alone, without a section. The context's reader
// captures this object's address, so a Store must outlive every context taken from it.
struct Store {
  // The transparent comparator lets the reader look up a string_view without building a string
  // first.
  std::map<std::string, std::string, std::less<>> Values;
  SetupContext Context(int32_t format = PixelFormat24bppRGB, platform::Rect bound = {0, 0, 101, 60}) const {
    // A missing key gives nullopt, which is distinct from a stored empty text; the row test covers
    // both, and both end at the entry's default.
    return {format, bound, [this](std::string_view k) -> std::optional<std::string> {
              const auto it = Values.find(k);
              if (it == Values.end()) return std::nullopt;
              return it->second;
            }};
  }
};

// The key must be one of kSynth's, because FindFilter returns null for an unknown key and the
// result is dereferenced at once. The reference points into a constant table, so it stays valid
// throughout.
const FilterEntry& Synth(std::string_view key) { return *FindFilter(kSynth, key); }

// Rows one and two differ in their fill rule. Row one's text is rewritten from the clamped slider,
// so 900 shows as "200"; row two is TextFirst and keeps the stored text, so 300 shows as "300"
// while its slider stops at 200.
TEST(FilterSetup, RowsTakeTheirStoredValuesByTheirFillRule) {
  struct Case {
    const char* Name;
    int32_t Format;
    std::map<std::string, std::string, std::less<>> Stored;
    int32_t One, Two;
    std::string TextOne, TextTwo;
    Range RangeOne;
  };
  // The two rows also parse differently. Row one accepts fractions and rounds halves to even (12.5
  // gives 12, 13.5 gives 14), while row two takes "12.5" as unreadable and falls back to 50. Row
  // one returns to its default 10 for 1e30, but row two holds its slider at 200 for 99999999999
  // and leaves the digits in the box.
  const Case cases[] = {
      {"nothing stored", PixelFormat24bppRGB, {}, 10, 50, "10", "50", {1, 200}},
      {"above the maximum", PixelFormat24bppRGB, {{"Amount", "900"}, {"Size", "300"}}, 200, 200, "200", "300", {1, 200}},
      {"halves to even", PixelFormat24bppRGB, {{"Amount", "12.5"}, {"Size", "7"}}, 12, 7, "12", "7", {1, 200}},
      {"halves up to even", PixelFormat24bppRGB, {{"Amount", "13.5"}}, 14, 50, "14", "50", {1, 200}},
      {"32-bit ARGB range", PixelFormat32bppARGB, {{"Amount", "150"}}, 90, 50, "90", "50", {1, 90}},
      {"32-bit RGB is no ARGB", PixelFormat32bppRGB, {{"Amount", "150"}}, 150, 50, "150", "50", {1, 200}},
      {"texts", PixelFormat24bppRGB, {{"Amount", "abc"}, {"Size", "12.5"}}, 10, 50, "10", "50", {1, 200}},
      {"huge numbers", PixelFormat24bppRGB, {{"Amount", "1e30"}, {"Size", "99999999999"}}, 10, 200, "10", "99999999999",
       {1, 200}},
      {"separators and blanks", PixelFormat24bppRGB, {{"Amount", "1,5"}, {"Size", ""}}, 10, 50, "10", "50", {1, 200}},
      {"below the minimum", PixelFormat24bppRGB, {{"Amount", "-4"}, {"Size", "-4"}}, 1, 1, "1", "-4", {1, 200}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    Store store{c.Stored};
    const SetupValues v = ApplySetup(&Synth("SynthAll"), store.Context(c.Format));
    EXPECT_EQ(v.Rows[0].Slider, c.One);
    EXPECT_EQ(v.Rows[0].Text, c.TextOne);
    EXPECT_EQ(v.Rows[1].Slider, c.Two);
    EXPECT_EQ(v.Rows[1].Text, c.TextTwo);
    EXPECT_EQ(v.Rows[0].Range.min, c.RangeOne.min);
    EXPECT_EQ(v.Rows[0].Range.max, c.RangeOne.max);
    // A default below the range never escapes it.
    EXPECT_EQ(v.Rows[2].Slider, 1);
    // Without TextFirst the text follows the slider: the default 0 is raised to the minimum 1, and
    // the box shows 1 too.
    EXPECT_EQ(v.Rows[2].Text, "1");
  }
}

TEST(FilterSetup, CaptionsSizesPlacesAndTheDesignedFrame) {
  Store store;
  const SetupValues v = ApplySetup(&Synth("SynthAll"), store.Context());
  EXPECT_EQ(v.Caption, "全部");
  // At 15 twips to the pixel, 5650 by 9600 twips is about 376 by 640 pixels; the smaller expected
  // numbers leave room for the window frame.
  EXPECT_EQ(ClientWidth(v.WidthTwips), 370);
  EXPECT_EQ(ClientHeight(v.HeightTwips), 614);
  EXPECT_EQ(v.Rows[0].Label, "数量");
  // Row one sets an explicitly empty unit, which must stay empty. Row two sets no label or unit at
  // all and takes the form's own texts.
  EXPECT_EQ(v.Rows[0].Unit, "");
  EXPECT_EQ(v.Rows[1].Label, "半径：");  // as the form
  EXPECT_EQ(v.Rows[1].Unit, "像素");
  EXPECT_TRUE(v.Rows[2].Shown);
  EXPECT_EQ(v.Rows[2].At.y, 394);
  EXPECT_EQ(v.Placed.size(), 4u);
  EXPECT_TRUE(v.AngleShown);
  EXPECT_EQ(v.AngleText, "45");
  // This is 45 * 3.1415926535897 / 180, with pi cut short. EXPECT_DOUBLE_EQ tolerates only 4 ULPs,
  // so a full-precision pi, giving 0.785398163397448, would fail here.
  EXPECT_DOUBLE_EQ(v.FilterAngle, 0.785398163397425);
  EXPECT_EQ(v.DotRadiusText, "8");

  // A null entry is valid input: it yields the form's own caption and size, with the rows and the
  // angle hidden.
  const SetupValues none = ApplySetup(nullptr, store.Context());
  EXPECT_EQ(none.Caption, "滤镜");
  EXPECT_EQ(none.WidthTwips, 13440);
  EXPECT_EQ(none.HeightTwips, 8580);
  for (const RowValues& r : none.Rows) EXPECT_FALSE(r.Shown);
  EXPECT_FALSE(none.AngleShown);
}

TEST(FilterSetup, OptionsAndTicksReadEveryStoredForm) {
  struct Case {
    std::map<std::string, std::string, std::less<>> Stored;
    int32_t Polar, Splash, Crystal;
    bool Masic, Homochromy;
  };
  // Defaults are button indexes and tick states, not stored texts. FillMode shows the difference:
  // it is stored inverted, so a stored "0" ticks the box, yet with nothing stored its default 0
  // leaves it clear. R2P maps a true text to button 0 and a false one to button 1. Truth texts
  // ignore case and surrounding blanks, and numbers such as -1 and 1 count as true.
  const Case cases[] = {
      {{}, 0, 0, 2, false, false},
      {{{"R2P", "True"}, {"SplashMode", "2"}, {"GridType", "0"}, {"FillMode", "1"}, {"Homochromy", "True"}},
       0, 2, 0, false, true},
      {{{"R2P", "false"}, {"SplashMode", "3"}, {"FillMode", "0"}, {"Homochromy", "-1"}}, 1, 3, 2, true, true},
      {{{"R2P", "FALSE"}, {"Homochromy", " false "}}, 1, 0, 2, false, false},
      // No such button, no such tick, no truth: the entry's default.
      {{{"R2P", "maybe"}, {"SplashMode", "4"}, {"GridType", "-1"}, {"FillMode", "2"}, {"Homochromy", "yes"}},
       0, 0, 2, false, false},
      {{{"SplashMode", "x"}, {"Homochromy", "1"}, {"FillMode", "True"}}, 0, 0, 2, false, true},
  };
  for (const Case& c : cases) {
    Store store{c.Stored};
    const SetupValues v = ApplySetup(&Synth("SynthAll"), store.Context());
    EXPECT_EQ(v.Sel(Group::Polar), c.Polar);
    EXPECT_EQ(v.Sel(Group::Splash), c.Splash);
    EXPECT_EQ(v.SplashMode, c.Splash);  // the field follows the button shown
    EXPECT_EQ(v.Sel(Group::Crystal), c.Crystal);
    EXPECT_EQ(v.CellGridType, c.Crystal);
    EXPECT_EQ(v.Ticked[size_t(Check::Masic)], c.Masic);
    EXPECT_EQ(v.Ticked[size_t(Check::Homochromy)], c.Homochromy);
    EXPECT_TRUE(v.CheckEnabled[size_t(Check::Homochromy)]);
  }
  // On grey the colour-only box is disabled and clear, whatever was stored for colour.
  Store ticked{{{"Homochromy", "True"}}};
  // The store still says True; only the pixel format differs from the colour cases.
  const SetupValues gray = ApplySetup(&Synth("SynthAll"), ticked.Context(PixelFormat8bppGray));
  EXPECT_FALSE(gray.CheckEnabled[size_t(Check::Homochromy)]);
  EXPECT_FALSE(gray.Ticked[size_t(Check::Homochromy)]);
  // Indexed 8-bit pictures count as colour here, so only the grey format clears the tick.
  EXPECT_TRUE(ApplySetup(&Synth("SynthAll"), ticked.Context(PixelFormat8bppIndexed)).Ticked[size_t(Check::Homochromy)]);
}

// SmearType has to be read before the sliders are filled. Otherwise an Amount of 1500 would be
// accepted against the entry's own maximum of 2000 and end up outside the round style's 100.
TEST(FilterSetup, SmearRangesComeBeforeTheValuesAndTheFlatGridDisablesRowTwo) {
  Store round{{{"SmearType", "1"}, {"Amount", "1500"}, {"Distance", "150"}}};
  SetupValues v = ApplySetup(&Synth("SynthSmear"), round.Context());
  EXPECT_EQ(v.Rows[0].Range.max, 100);
  EXPECT_EQ(v.Rows[0].Slider, 100);
  EXPECT_EQ(v.Rows[1].Range.max, 50);
  EXPECT_EQ(v.Rows[1].Slider, 50);

  // With no SmearType stored, the default style 0 keeps the wide ranges, so 1500 survives until
  // the style changes.
  Store cross{{{"Amount", "1500"}, {"Distance", "150"}}};
  v = ApplySetup(&Synth("SynthSmear"), cross.Context());
  EXPECT_EQ(v.Rows[0].Slider, 1500);
  // Called directly on values already filled, the function must clamp the sliders and rewrite
  // their texts as well as lower the maxima; the minimum of 2 is untouched.
  ApplySmearRanges(v, 1);  // to the round style
  EXPECT_EQ(v.Rows[0].Slider, 100);
  EXPECT_EQ(v.Rows[0].Text, "100");
  EXPECT_EQ(v.Rows[0].Range.min, 2);
  EXPECT_EQ(v.Rows[1].Slider, 50);
  EXPECT_EQ(v.Rows[1].Range.max, 50);
  ApplySmearRanges(v, 3);  // back to a wide style: the values stay
  EXPECT_EQ(v.Rows[0].Range.max, 2000);
  EXPECT_EQ(v.Rows[0].Slider, 100);
  EXPECT_EQ(v.Rows[1].Range.max, 200);
  EXPECT_EQ(v.Rows[1].Slider, 50);

  // GridType 1 disables row two; the empty store below falls back to GridType 0 and leaves it
  // enabled.
  Store flat{{{"GridType", "1"}}};
  EXPECT_FALSE(ApplySetup(&Synth("SynthGrid"), flat.Context()).Rows[1].Enabled);
  Store deep;
  EXPECT_TRUE(ApplySetup(&Synth("SynthGrid"), deep.Context()).Rows[1].Enabled);
}

// Halves round to even here too: 101 / 2 = 50.5 gives 50. The second bound runs from 10 to 29, so
// its middle 19.5 gives 20, and 7 / 2 = 3.5 gives 4.
TEST(FilterSetup, TheCentreIsTheMiddleOfTheBound) {
  Store store;
  SetupValues v = ApplySetup(&Synth("SynthAll"), store.Context(PixelFormat24bppRGB, {0, 0, 101, 60}));
  EXPECT_TRUE(v.HasCenter);
  EXPECT_EQ(v.CenterX, 50);
  EXPECT_EQ(v.CenterY, 30);
  v = ApplySetup(&Synth("SynthAll"), store.Context(PixelFormat24bppRGB, {10, 0, 29, 7}));
  EXPECT_EQ(v.CenterX, 20);
  EXPECT_EQ(v.CenterY, 4);
  EXPECT_FALSE(ApplySetup(&Synth("SynthGrid"), store.Context()).HasCenter);
}

TEST(FilterSetup, OkStoresEachValueInItsForm) {
  Store store{{{"R2P", "False"}, {"SplashMode", "3"}, {"Amount", "77"}, {"Size", "300"}}};
  SetupValues v = ApplySetup(&Synth("SynthAll"), store.Context());
  v.Ticked[size_t(Check::Masic)] = true;
  v.Ticked[size_t(Check::Homochromy)] = true;
  // Only the mirrored field changes; the Crystal button still stands at 2. The "1" expected for
  // GridType therefore shows that OK stores the field and not the button.
  v.CellGridType = 1;
  const auto stored = StoredValues(Synth("SynthAll"), v, PixelFormat24bppRGB);
  // Order matters, since vectors are compared and indexes 4 and 7 are used below: rows, angle,
  // options, checks, then the dot radius. Size was stored as "300" and shown that way, but OK
  // writes the slider's 200. The ticked Masic box is written inverted, as "0".
  const std::vector<std::pair<std::string, std::string>> expected = {
      {"Amount", "77"},     {"Size", "200"},     {"Hue", "1"},        {"Angle", "45"},
      {"R2P", "False"},     {"SplashMode", "3"}, {"GridType", "1"},   {"FillMode", "0"},
      {"Homochromy", "True"}, {"DotRadius", "8"}};
  EXPECT_EQ(stored, expected);
  v.Sel(Group::Polar) = 0;
  v.Ticked[size_t(Check::Masic)] = false;
  const auto again = StoredValues(Synth("SynthAll"), v, PixelFormat24bppRGB);
  EXPECT_EQ(again[4].second, "True");
  EXPECT_EQ(again[7].second, "1");
  // An entry that reads another key's section stores nothing of its own.
  EXPECT_TRUE(StoredValues(Synth("SynthOther"), v, PixelFormat24bppRGB).empty());
}

TEST(FilterSetup, TheResetPutsBackFactoryValuesAndTheStateBehindTheButtons) {
  Store store{{{"Amount", "150"}, {"Size", "300"}, {"SplashMode", "2"}, {"GridType", "0"}, {"R2P", "False"}}};
  // The reset takes its centre from this bound: 5 / 2 = 2.5 gives 2 and 7 / 2 = 3.5 gives 4.
  const SetupContext context = store.Context(PixelFormat24bppRGB, {0, 0, 5, 7});
  SetupValues v = ApplySetup(&Synth("SynthAll"), context);
  // These edits move values away from what setup produced, so the reset has something to put back.
  v.CenterX = 99;
  v.Ticked[size_t(Check::Homochromy)] = true;
  v.DotRadiusText = "30";
  ApplyReset(Synth("SynthAll"), context, v);
  // The factory value 20 wins over both the stored 150 and the setup default 10.
  EXPECT_EQ(v.Rows[0].Slider, 20);
  EXPECT_EQ(v.Rows[0].Text, "20");
  EXPECT_EQ(v.Rows[1].Slider, 60);
  EXPECT_EQ(v.Rows[1].Text, "60");
  EXPECT_EQ(v.Rows[2].Text, "1");  // the box shows the clamped factory value
  EXPECT_EQ(v.AngleText, "0");
  EXPECT_EQ(v.FilterAngle, 0);
  EXPECT_EQ(v.Sel(Group::Polar), 0);
  // The mirrored fields must be reset along with their buttons, because OK reads CellGridType and
  // not the button.
  EXPECT_EQ(v.SplashMode, 0);
  EXPECT_EQ(v.CellGridType, 2);
  EXPECT_FALSE(v.Ticked[size_t(Check::Homochromy)]);
  EXPECT_EQ(v.DotRadiusText, "8");
  EXPECT_EQ(v.CenterX, 2);
  EXPECT_EQ(v.CenterY, 4);

  // On grey the colour-only box is disabled and keeps its tick.
  const SetupContext gray = store.Context(PixelFormat8bppGray);
  // Unlike setup, which clears this box on grey, the reset skips a disabled box. It does recompute
  // the enabled state from the context it is given.
  v.Ticked[size_t(Check::Homochromy)] = true;
  ApplyReset(Synth("SynthAll"), gray, v);
  EXPECT_TRUE(v.Ticked[size_t(Check::Homochromy)]);
  EXPECT_FALSE(v.CheckEnabled[size_t(Check::Homochromy)]);

  // The smear reset widens the ranges again; a kept centre stays; a row without a
  // factory value stays as it is.
  Store round{{{"SmearType", "1"}}};
  // Style 1 narrows the ranges to 100 and 50, so the 2000 and 200 expected after the reset can
  // only come from returning to style 0.
  SetupValues s = ApplySetup(&Synth("SynthSmear"), round.Context());
  s.CenterX = 7;
  ApplyReset(Synth("SynthSmear"), round.Context(), s);
  EXPECT_EQ(s.Sel(Group::Smear), 0);
  EXPECT_EQ(s.Rows[0].Range.max, 2000);
  EXPECT_EQ(s.Rows[1].Range.max, 200);
  EXPECT_EQ(s.Rows[1].Slider, 50);
  EXPECT_EQ(s.CenterX, 7);
  Store grid{{{"GridSize", "40"}}};
  SetupValues g = ApplySetup(&Synth("SynthGrid"), grid.Context());
  ApplyReset(Synth("SynthGrid"), grid.Context(), g);
  // Neither the setup default 8 nor a zero may replace the stored 40.
  EXPECT_EQ(g.Rows[0].Slider, 40);
}

TEST(FilterSetup, ClusteringListsFollowThePixelFormat) {
  const FilterEntry& fcm = *FindFilter(FilterCatalogue(), "FCM");
  // Distance 3 and DataSource 1 exist only in the longer colour lists; IniCenter 9 exists in
  // neither format.
  Store store{{{"Distance", "3"}, {"DataSource", "1"}, {"AntiFuzzy", "2"}, {"IniCenter", "9"}}};
  SetupValues colour = ApplySetup(&fcm, store.Context());
  EXPECT_EQ(colour.ListOf(List::Distance).Items, 4);
  EXPECT_EQ(colour.ListOf(List::Distance).Index, 3);
  EXPECT_EQ(colour.ListOf(List::IniCenter).Index, 3);  // no item 9: the default
  EXPECT_EQ(colour.ListOf(List::AntiFuzzy).Index, 2);
  SetupValues gray = ApplySetup(&fcm, store.Context(PixelFormat8bppGray));
  EXPECT_EQ(gray.ListOf(List::Distance).Items, 2);
  // The grey list has two items, so the stored index 3 is invalid and the default 0 applies.
  EXPECT_EQ(gray.ListOf(List::Distance).Index, 0);
  EXPECT_EQ(gray.ListOf(List::DataSource).Items, 1);
  // Distance and DataSource must be absent from the grey result, so that indexes from the
  // shortened lists do not replace choices made for colour.
  std::set<std::string> grayKeys;
  for (const auto& [k, t] : StoredValues(fcm, gray, PixelFormat8bppGray)) grayKeys.insert(k);
  EXPECT_EQ(grayKeys, (std::set<std::string>{"Cluster", "IniCenter", "AntiFuzzy"}));
  ApplyReset(fcm, store.Context(), colour);
  // Factory value and setup default differ for this list: an unusable stored index gave 3 above,
  // the reset gives 0.
  EXPECT_EQ(colour.ListOf(List::IniCenter).Index, 0);
  EXPECT_EQ(colour.ListOf(List::Distance).Index, 0);
  const FilterEntry& hcm = *FindFilter(FilterCatalogue(), "HCM");
  EXPECT_FALSE(ApplySetup(&hcm, store.Context()).ListOf(List::AntiFuzzy).Shown);
}

TEST(FilterCatalogue, KeysAreUniqueAcrossFamiliesAndEveryTablePassesItsChecks) {
  EXPECT_TRUE(CheckEntries(FilterCatalogue()));
  const FilterEntry* blur = FindFilter(FilterCatalogue(), "GuassBlur");
  // ASSERT rather than EXPECT, because the pointer is dereferenced below.
  ASSERT_NE(blur, nullptr);
  EXPECT_EQ(FindFilter(FilterCatalogue(), "guassblur"), nullptr);  // exact, case and all
  const ParamRow row = RowParam(*blur, blur->rows.v[0], true);
  // The section equals the entry's key, so the key's exact spelling decides both the lookup and
  // where settings are stored.
  EXPECT_EQ(row.Section, "GuassBlur");
  EXPECT_EQ(row.Key, "Radius");
  EXPECT_EQ(row.Maximum, 180);
}

}  // namespace
