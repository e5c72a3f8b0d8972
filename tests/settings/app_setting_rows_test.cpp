/*
 * Tests the stored settings as a table, without naming them one by one. A StoredSetting ties a
 * ParamRow, with its section, key, type, limits and default, to the variable it fills, and the
 * tests loop over StoredSettings(), so an added row is covered by the same checks. Two helpers
 * derive from a row a valid value other than its default and texts it has to refuse. These go into
 * the settings file, LoadSettings runs, and each variable is compared with what its row promises.
 */
#include <algorithm>
#include <cctype>
#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "settings/app_settings.h"
#include "settings/param_store.h"
#include "settings/settings_file_fixture.h"

namespace {

using namespace AppSettings;
namespace SS = platform::SettingsStore;

// tolower is undefined for negative values, which a plain char can hold for non-ASCII bytes, hence
// the cast.
std::string Folded(std::string_view text) {
  std::string s(text);
  for (char& c : s) c = char(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

// A value the row allows that is not its default.
ParamValue OtherValue(const ParamRow& row) {
  // Booleans are flipped and a choice takes its first allowed value that differs. A number takes
  // its maximum, or its minimum if the default is the maximum: limits 1 to 100 with default 20
  // give 100.
  switch (row.Type) {
    case ParamType::Boolean: return !row.BoolDefault();
    case ParamType::Choice:
      for (int32_t v : row.Allowed)
        if (v != row.IntDefault()) return v;
      break;
    default: return int32_t(row.IntDefault() == int32_t(row.Maximum) ? row.Minimum : row.Maximum);
  }
  // Reached by a choice whose allowed values are nothing but its default; the result then equals
  // the default.
  return row.IntDefault();
}

// Texts no value of the row may come from: past either end, not allowed, not a number.
std::vector<std::string> RefusedTexts(const ParamRow& row) {
  std::vector<std::string> texts = {"x1", "", "1.5", "12 3"};
  // Booleans get a list of their own because whole numbers count as truth values and would be
  // accepted.
  if (row.Type == ParamType::Boolean) return {"maybe", "", "Tru", "1.5"};
  if (row.Type == ParamType::Choice) {
    // One past the largest allowed value, then the smallest gap from 0 up: allowed values 0, 1 and
    // 3 give 4 and 2. Without a gap both texts can be the same number.
    texts.push_back(std::to_string(*std::max_element(row.Allowed.begin(), row.Allowed.end()) + 1));
    for (int32_t v = 0; v < 64; ++v)
      if (std::find(row.Allowed.begin(), row.Allowed.end(), v) == row.Allowed.end()) {
        texts.push_back(std::to_string(v));
        break;
      }
  } else {
    // Widened first, since a limit at the end of the 32-bit range would overflow: 2147483647
    // becomes 2147483648.
    texts.push_back(std::to_string(int64_t(row.Maximum) + 1));
    texts.push_back(std::to_string(int64_t(row.Minimum) - 1));
  }
  return texts;
}

// A settings file holding one text for every row.
std::string FileOf(const std::vector<std::pair<const ParamRow*, std::string>>& entries) {
  std::string file;
  for (const auto& [row, text] : entries) {
    // The section header is repeated for each entry, so rows may come in any order and one section
    // may appear several times in the file.
    file.append("[").append(row->Section).append("]\n");
    file.append(row->Key).append("=").append(text).append("\n");
  }
  return file;
}

using AppSettingRowsTest = SettingsFileTest;

TEST_F(AppSettingRowsTest, RowsAreWellFormedAndBoundOnce) {
  std::set<std::string> keys;
  std::set<const void*> variables;
  // These rows are not bound to single variables and are missing from StoredSettings(), so they
  // are entered first, for a clash with a bound row to show.
  const std::vector<const ParamRow*> numbered = {&Rows::SwatchCount,     &Rows::SwatchColor,    &Rows::SwatchName,
                                                  &Rows::RecentFileCount, &Rows::RecentFileName, &Rows::GradientColors,
                                                  &Rows::GradientPositions};
  for (const ParamRow* row : numbered)
    EXPECT_TRUE(keys.insert(Folded(row->Section) + "/" + Folded(row->Key)).second) << row->Key;
  for (const StoredSetting& s : StoredSettings()) {
    const ParamRow& row = *s.Row;
    SCOPED_TRACE(std::string(row.Section) + "/" + std::string(row.Key));
    // The store compares sections and keys without regard to case.
    EXPECT_TRUE(keys.insert(Folded(row.Section) + "/" + Folded(row.Key)).second);
    // Compared as plain addresses because the variant holds different pointer types. Two rows on
    // one variable would overwrite each other on load.
    EXPECT_TRUE(variables.insert(std::visit([](auto* p) { return static_cast<const void*>(p); }, s.Variable)).second);
    EXPECT_TRUE(Params::Fits(row, Params::DefaultValue(row))) << "the default is a value the row allows";
    EXPECT_EQ(std::holds_alternative<bool*>(s.Variable), row.Type == ParamType::Boolean);
    EXPECT_TRUE(row.Type == ParamType::Boolean || row.Type == ParamType::Integer || row.Type == ParamType::Choice);
    // A 16-bit variable needs limits that fit it, or a value the row allows would be cut when
    // assigned.
    if (std::holds_alternative<int16_t*>(s.Variable)) {
      EXPECT_GE(row.Minimum, INT16_MIN);
      EXPECT_LE(row.Maximum, INT16_MAX);
    }
    if (row.Type == ParamType::Choice) {
      EXPECT_FALSE(row.Allowed.empty());
      for (int32_t v : row.Allowed) {
        if (std::holds_alternative<int16_t*>(s.Variable)) {
          EXPECT_TRUE(v >= INT16_MIN && v <= INT16_MAX);
        }
      }
    }
  }
  // The record's 85 settings and the history's memory budget.
  EXPECT_EQ(StoredSettings().size(), 86u);
}

TEST_F(AppSettingRowsTest, EmptyStoreLoadsEveryDefault) {
  // Starting away from the defaults, a variable the load skips would be noticed.
  for (const StoredSetting& s : StoredSettings()) Assign(s, OtherValue(*s.Row));
  LoadSettings();
  for (const StoredSetting& s : StoredSettings())
    EXPECT_EQ(ValueOf(s), Params::DefaultValue(*s.Row)) << s.Row->Section << "/" << s.Row->Key;
  EXPECT_EQ(ReadFile(), "") << "loading writes nothing";
}

TEST_F(AppSettingRowsTest, StoredValuesAreKeptOnlyWhenTheRowAllowsThem) {
  std::vector<std::pair<const ParamRow*, std::string>> kept;
  for (const StoredSetting& s : StoredSettings()) kept.emplace_back(s.Row, Params::ParamText(OtherValue(*s.Row)));
  WriteFile(FileOf(kept));
  LoadSettings();
  for (const StoredSetting& s : StoredSettings())
    EXPECT_EQ(ValueOf(s), OtherValue(*s.Row)) << s.Row->Section << "/" << s.Row->Key;

  // Each refused text in turn, for every row at once, over a store that held the
  // other values: every variable falls back to its default.
  for (size_t k = 0; k < 6; ++k) {
    std::vector<std::pair<const ParamRow*, std::string>> refused;
    for (const StoredSetting& s : StoredSettings()) {
      const std::vector<std::string> texts = RefusedTexts(*s.Row);
      // Number rows have six texts and booleans four, so for booleans rounds 4 and 5 repeat texts
      // 0 and 1.
      refused.emplace_back(s.Row, texts[k % texts.size()]);
    }
    // The round before left the defaults in place, so they are replaced again; otherwise a load
    // that did nothing would pass.
    for (const StoredSetting& s : StoredSettings()) Assign(s, OtherValue(*s.Row));
    WriteFile(FileOf(refused));
    LoadSettings();
    for (const StoredSetting& s : StoredSettings())
      EXPECT_EQ(ValueOf(s), Params::DefaultValue(*s.Row))
          << s.Row->Section << "/" << s.Row->Key << " = \"" << refused[&s - StoredSettings().data()].second << "\"";
  }
}

TEST_F(AppSettingRowsTest, SaveAndLoadKeepEveryValue) {
  for (const StoredSetting& s : StoredSettings()) Assign(s, OtherValue(*s.Row));
  SaveSettings();
  const std::string file = ReadFile();
  // With the variables reset and the store reloaded, a value other than the default can only have
  // come from the file.
  ResetToDefaults();
  SS::Reload();
  LoadSettings();
  for (const StoredSetting& s : StoredSettings()) {
    SCOPED_TRACE(std::string(s.Row->Section) + "/" + std::string(s.Row->Key));
    const std::string line = std::string(s.Row->Key) + "=" + Params::ParamText(OtherValue(*s.Row)) + "\n";
    // A setting not marked WrittenBack must be missing from the file and therefore load as its
    // default.
    EXPECT_EQ(file.find(line) != std::string::npos, s.WrittenBack);
    EXPECT_EQ(ValueOf(s), s.WrittenBack ? OtherValue(*s.Row) : Params::DefaultValue(*s.Row));
  }
}

TEST_F(AppSettingRowsTest, TheGradientDefaultComesFromItsRows) {
  // Colours are signed ARGB values: -16777216 is 0xFF000000, opaque black, and -1 is 0xFFFFFFFF,
  // opaque white.
  const Gradient black_to_white{{-16777216, -1}, {0.0f, 1.0f}};
  EXPECT_EQ(DefaultGradient().Colors, black_to_white.Colors);
  EXPECT_EQ(DefaultGradient().Positions, black_to_white.Positions);
  GradientColors = {1, 2, 3};
  ResetToDefaults();
  EXPECT_EQ(GradientColors, black_to_white.Colors);
  // Four kinds of damage: three colours for two positions, positions that fall, a position past 1,
  // and a single stop. In each case colours and positions are replaced together, so their lengths
  // keep matching.
  for (const char* damaged : {"StrColor=-16777216,-1,5\nStrPosition=0,1\n", "StrColor=1,2\nStrPosition=0.5,0.25\n",
                              "StrColor=1,2\nStrPosition=0,1.5\n", "StrColor=1\nStrPosition=0\n"}) {
    GradientColors = {1, 2, 3};
    GradientPositions = {0.0f, 0.5f, 1.0f};
    WriteFile(std::string("[GradientEditor]\n") + damaged);
    LoadGradientSettings();
    EXPECT_EQ(GradientColors, black_to_white.Colors) << damaged;
    EXPECT_EQ(GradientPositions, black_to_white.Positions) << damaged;
  }
  // Spaces around a number, a plus sign and an exponent are all accepted.
  const std::optional<Gradient> read = ReadGradient(" -65536 ,+255", "0, 1e-1 ");
  ASSERT_TRUE(read);
  EXPECT_EQ(read->Colors, (std::vector<int32_t>{-65536, 255}));
  EXPECT_EQ(read->Positions, (std::vector<float>{0.0f, 0.1f}));
}

}  // namespace
