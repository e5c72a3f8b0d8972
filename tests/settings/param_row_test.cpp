/*
 * Pins down how a setting's text turns into a value and back, for rows of real, integer, choice,
 * boolean and text kind. The first tests work in memory: stored text goes through ParseParam,
 * values go through ParamText and return, and Fits and DefaultValue are asked directly. The last
 * test takes the same rows through a real settings file, where a refused or missing entry has to
 * read as the row's default.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>

#include "settings/param_row.h"
#include "settings/param_store.h"
#include "settings/settings_file_fixture.h"

namespace {

// The gaps matter: 1 and 3 lie between allowed values, so a mere check against the range 0 to 5
// would accept them and the tests below would fail.
constexpr int32_t kModes[] = {0, 2, 5};
constexpr ParamRow kRadius = Params::Real("GaussianBlur", "Radius", 1.5, 0.1, 250, "半径");
constexpr ParamRow kAmount = Params::Integer("Sharpen", "Amount", 50, -100, 500, "数量");
constexpr ParamRow kMode = Params::Choice("Emboss", "Mode", 2, kModes);
constexpr ParamRow kInvert = Params::Boolean("Emboss", "Invert", true);
constexpr ParamRow kFont = Params::Text("Text", "FontName", "宋体");

// Row points at one of the constants above, which outlive the test, so no copy of the row is
// needed.
struct Case {
  const ParamRow* Row;
  const char* Stored;
  std::optional<ParamValue> Expected;  // nothing: refused, the row's default applies
};

TEST(ParamRowTest, StoredTextsAreCheckedAgainstTheirRow) {
  // Limits belong to the range: 250, -100 and 500 pass while 250.0001, -101 and 501 are refused.
  // An empty text is refused for a number but is a real value for a text row.
  const Case cases[] = {
      {&kRadius, "2.25", 2.25},
      {&kRadius, " +0.1 ", 0.1},
      {&kRadius, "2.5e1", 25.0},
      {&kRadius, "250", 250.0},
      {&kRadius, "250.0001", std::nullopt},
      {&kRadius, "0.05", std::nullopt},
      {&kRadius, "2,5", std::nullopt},  // never the decimal comma of a locale
      {&kRadius, "nan", std::nullopt},
      {&kRadius, "inf", std::nullopt},
      {&kRadius, "0x10", std::nullopt},
      {&kRadius, "", std::nullopt},
      {&kAmount, "-100", int32_t(-100)},
      {&kAmount, "500", int32_t(500)},
      {&kAmount, "501", std::nullopt},
      {&kAmount, "-101", std::nullopt},
      {&kAmount, "99999999999999999999", std::nullopt},
      {&kAmount, "12.0", std::nullopt},
      {&kAmount, "1 2", std::nullopt},
      {&kMode, "5", int32_t(5)},
      {&kMode, "1", std::nullopt},
      {&kMode, "3", std::nullopt},
      {&kInvert, "FALSE", false},
      {&kInvert, " true ", true},
      {&kInvert, "0", false},
      {&kInvert, "-1", true},
      {&kInvert, "yes", std::nullopt},
      {&kFont, "黑体, \"bold\"", std::string("黑体, \"bold\"")},
      {&kFont, "", std::string()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.Row->Key) + " = \"" + c.Stored + "\"");
    EXPECT_EQ(Params::ParseParam(*c.Row, c.Stored), c.Expected);
    // Parser and range check must agree, so whatever ParseParam accepts must also pass Fits.
    if (c.Expected) {
      EXPECT_TRUE(Params::Fits(*c.Row, *c.Expected));
    }
  }
}

TEST(ParamRowTest, TextFormsReadBackToTheSameValue) {
  // 249.99999999999997 is the double just below 250, so text with too few digits would read back
  // as 250 and fail. The exact "0.1" expected below rules out simply printing 17 digits, which
  // would give 0.10000000000000001.
  const std::pair<const ParamRow*, ParamValue> values[] = {
      {&kRadius, 0.1},           {&kRadius, 1.0 / 3.0},     {&kRadius, 249.99999999999997},
      {&kAmount, int32_t(-100)}, {&kMode, int32_t(0)},      {&kInvert, false},
      {&kInvert, true},          {&kFont, std::string("a=b;c")},
  };
  for (const auto& [row, value] : values) {
    const std::string text = Params::ParamText(value);
    EXPECT_EQ(Params::ParseParam(*row, text), value) << text;
  }
  EXPECT_EQ(Params::ParamText(true), "True");
  EXPECT_EQ(Params::ParamText(false), "False");
  EXPECT_EQ(Params::ParamText(0.1), "0.1");
  EXPECT_EQ(Params::ParamText(int32_t(-7)), "-7");
}

TEST(ParamRowTest, ValuesOfTheWrongKindDoNotFit) {
  EXPECT_FALSE(Params::Fits(kRadius, int32_t(2)));
  // Comparisons with NaN are false, so a check that only asks whether a value is below the minimum
  // or above the maximum would let it through.
  EXPECT_FALSE(Params::Fits(kRadius, std::nan("")));
  EXPECT_FALSE(Params::Fits(kAmount, 2.0));
  EXPECT_FALSE(Params::Fits(kInvert, int32_t(1)));
  EXPECT_FALSE(Params::Fits(kMode, int32_t(1)));
  EXPECT_FALSE(Params::Fits(kFont, false));
  EXPECT_EQ(Params::DefaultValue(kRadius), ParamValue(1.5));
  EXPECT_EQ(Params::DefaultValue(kMode), ParamValue(int32_t(2)));
  EXPECT_EQ(Params::DefaultValue(kFont), ParamValue(std::string("宋体")));
}

using ParamStoreTest = SettingsFileTest;

TEST_F(ParamStoreTest, LoadFallsBackAndSaveWritesUnderTheNumberedKey) {
  // The radius 999 is readable but above 250, so it must give 1.5. FontName7 is a key of its own:
  // the plain FontName stays missing, and only the suffix "7" finds the stored font.
  WriteFile("[GaussianBlur]\nRadius=999\n[Sharpen]\nAmount=-5\n[Text]\nFontName7=黑体\n");
  EXPECT_EQ(Params::LoadParam(kRadius), ParamValue(1.5));
  EXPECT_EQ(Params::LoadParam(kAmount), ParamValue(int32_t(-5)));
  EXPECT_EQ(Params::LoadParam(kFont), ParamValue(std::string("宋体")));
  EXPECT_EQ(Params::LoadParam(kFont, "7"), ParamValue(std::string("黑体")));
  EXPECT_EQ(Params::LoadParam(kInvert), ParamValue(true)) << "a missing key reads as the default";

  Params::SaveParam(kRadius, 12.5);
  Params::SaveParam(kInvert, false, "2");
  // The file is read straight after the saves, so SaveParam must have brought it up to date
  // without a further call.
  EXPECT_NE(ReadFile().find("Radius=12.5\n"), std::string::npos);
  EXPECT_NE(ReadFile().find("Invert2=False\n"), std::string::npos);
  platform::SettingsStore::Reload();
  EXPECT_EQ(Params::LoadParam(kRadius), ParamValue(12.5));
  EXPECT_EQ(Params::LoadParam(kInvert, "2"), ParamValue(false));
}

}  // namespace
