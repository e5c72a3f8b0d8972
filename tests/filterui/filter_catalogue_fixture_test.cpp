// The catalogue's entries against the tables extracted from the design documents
// (scripts/extract_filter_catalogue.py): every entry has its lines there, and every
// field it carries matches them.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "filterui/filter_catalogue.h"
#include "filterui/filter_setup.h"

namespace {

using namespace filterui;
using Line = std::vector<std::string>;

// Splits a fixture into lines of tab-separated cells, which the tests address by position. A file
// that cannot be opened gives no lines, so callers need a check of their own that something was
// read.
std::vector<Line> ReadTsv(const char* name) {
  std::ifstream in(std::string(TL_FIXTURES_DIR) + "/filter_catalogue/" + name);
  std::vector<Line> out;
  std::string text;
  while (std::getline(in, text)) {
    Line line;
    std::stringstream s(text);
    std::string cell;
    while (std::getline(s, cell, '\t')) line.push_back(cell);
    // getline yields no cell after a final tab: "a", tab, "b", tab would give two cells. The empty
    // third one is added here because the tests tell some tables apart by their number of cells.
    if (!text.empty() && text.back() == '\t') line.emplace_back();
    out.push_back(line);
  }
  return out;
}

// The tables write "<form>" where an entry carries the kAsForm marker, so the marker is translated
// before comparing.
std::string Shown(std::string_view caption) { return caption == kAsForm ? "<form>" : std::string(caption); }

// Matches the slot by its number written as text, as the tables give it. The result points into
// the entry's rows and is null when no row has that slot.
const RowSpec* RowOf(const FilterEntry& e, const std::string& slot) {
  for (const RowSpec& r : e.rows)
    if (std::to_string(int(r.slot)) == slot) return &r;
  return nullptr;
}

TEST(FilterCatalogueFixture, EveryEntryMatchesItsExtractedLines) {
  const std::vector<Line> entries = ReadTsv("entries.tsv"), rows = ReadTsv("rows.tsv");
  const std::vector<Line> further = ReadTsv("further_keys.tsv"), furtherRows = ReadTsv("further_rows.tsv");
  // Fixed counts stop the test on a missing or shortened fixture, before its lines are used.
  ASSERT_EQ(entries.size(), 63u);
  ASSERT_EQ(further.size(), 26u);
  // Holds pointers into the two vectors above, which must not be changed while the map is in use.
  std::map<std::string, const Line*> byKey;
  for (const Line& l : entries) byKey[l[0]] = &l;
  for (const Line& l : further) byKey[l[0]] = &l;
  // 63 + 26 = 89: a key present twice would overwrite its first line and leave the map smaller.
  ASSERT_EQ(byKey.size(), 89u);  // no key in both lists
  // Keys are unique and each has its line: as many entries as lines is every key once.
  EXPECT_EQ(FilterCatalogue().size(), byKey.size());

  for (const FilterEntry& e : FilterCatalogue()) {
    SCOPED_TRACE(std::string(e.key));
    const auto it = byKey.find(std::string(e.key));
    ASSERT_NE(it, byKey.end()) << "no extracted line";
    const Line& l = *it->second;
    EXPECT_EQ(l[1], e.caption) << "caption";
    EXPECT_EQ(l[2], std::to_string(e.widthTwips)) << "widthTwips";
    EXPECT_EQ(l[3], std::to_string(e.heightTwips)) << "heightTwips";
    // Six cells mark a line of the main table. This decides which rows table is searched, which
    // columns hold the settings and which checks apply, since the further tables lack the centre,
    // 32-bit and position cells.
    const bool mainKey = l.size() == 6;
    if (mainKey) {
      EXPECT_EQ(l[4] == "yes", e.hasCenter) << "hasCenter";
    }

    size_t rowLines = 0;
    for (const Line& r : mainKey ? rows : furtherRows) {
      if (r[0] != e.key) continue;
      // Angle and dot lines share the table but are no slider rows. Counting them would break the
      // comparison with e.rows.size() below.
      if (mainKey && (r[1] == "angle" || r[1] == "dot")) continue;
      // RowOf finds table lines that the entry lacks; this count finds the opposite, an entry row
      // without a line.
      ++rowLines;
      SCOPED_TRACE("row " + r[1]);
      const RowSpec* entryRow = RowOf(e, r[1]);
      ASSERT_NE(entryRow, nullptr) << "row missing";
      EXPECT_EQ(r[2], Shown(entryRow->label)) << "label";
      EXPECT_EQ(r[3], Shown(entryRow->unit)) << "unit";
      EXPECT_EQ(r[4], std::to_string(entryRow->range.min)) << "min";
      EXPECT_EQ(r[5], std::to_string(entryRow->range.max)) << "max";
      // Main rows carry the two 32-bit limits in cells 6 and 7, which moves the setting from cell
      // 6 to cell 8. The default and fill follow it in both tables.
      const int setting = mainKey ? 8 : 6;
      // '"RadiusX" (section "MinFilter")' names a setting read from another key's section.
      std::string name = r[size_t(setting)], section(e.key);
      if (const size_t at = name.find(" (section \""); at != std::string::npos) {
        // The searched text is 11 characters long, so at + 11 is the first letter of the section:
        // MinFilter in the example. The section must be cut out before the next line reduces name
        // to RadiusX.
        section = name.substr(at + 11, name.find('"', at + 11) - at - 11);
        name = name.substr(1, name.find('"', 1) - 1);
      }
      EXPECT_EQ(name, entryRow->setting) << "setting";
      EXPECT_EQ(section, e.Section()) << "section";
      EXPECT_EQ(r[size_t(setting) + 1], std::to_string(entryRow->setupDefault)) << "default";
      EXPECT_EQ(r[size_t(setting) + 2], entryRow->fill == Fill::TextFirst ? "T" : "S") << "fill";
      if (mainKey) {
        // A row without its own 32-bit range uses the common one, and the table repeats the common
        // limits in that case.
        const Range argb = entryRow->rangeArgb.value_or(entryRow->range);
        EXPECT_EQ(r[6], std::to_string(argb.min)) << "min32";
        EXPECT_EQ(r[7], std::to_string(argb.max)) << "max32";
        EXPECT_EQ(r[11], std::to_string(entryRow->at.x)) << "x";
        EXPECT_EQ(r[12], std::to_string(entryRow->at.y)) << "y";
      }
    }
    EXPECT_EQ(rowLines, e.rows.size()) << "rows";
  }
}

// The angle panel, the factory values, the names OK writes and the name the repeat takes,
// for every entry that the design's tables list.
TEST(FilterCatalogueFixture, AnglesFactoryValuesAndStoredNamesMatchTheTables) {
  // All three maps are keyed by the filter key. For the factory lines emplace keeps the first line
  // of a key, and the minimum of seven cells keeps out the shorter lines of the differences table.
  std::map<std::string, Line> angles, factory, stored;
  for (const Line& r : ReadTsv("rows.tsv"))
    if (r[1] == "angle") angles[r[0]] = r;
  // The first table only: the one after it lists the differences from the set-up.
  for (const Line& l : ReadTsv("factory_table.tsv"))
    if (l.size() >= 7) factory.emplace(l[0], l);
  for (const Line& l : ReadTsv("stored_table.tsv")) stored[l[0]] = l;
  // Captures the word whose closing quote stands directly before an arrow, so other words in the
  // cell are not taken for stored names.
  const std::regex name("\"?(\\w+)\" ←");

  for (const FilterEntry& e : FilterCatalogue()) {
    SCOPED_TRACE(std::string(e.key));
    const auto angle = angles.find(std::string(e.key));
    // Fails in both directions, for a panel without a line and a line without a panel, and must
    // stop here because the block below dereferences the iterator.
    ASSERT_EQ(angle != angles.end(), e.angle.has_value()) << "angle panel";
    if (e.angle) {
      const Line& a = angle->second;
      EXPECT_EQ(a[2], Shown(e.angle->label)) << "angle label";
      EXPECT_EQ(a[8], e.angle->setting) << "angle setting";
      EXPECT_EQ(a[9], std::to_string(e.angle->setupDefault)) << "angle default";
      EXPECT_EQ(a[11], std::to_string(e.angle->at.x)) << "angle x";
      EXPECT_EQ(a[12], std::to_string(e.angle->at.y)) << "angle y";
    }

    if (const auto f = factory.find(std::string(e.key)); f != factory.end()) {
      const Line& l = f->second;
      for (const RowSpec& r : e.rows) {
        // Cell 0 is the key, hence the shift by one from the slot number.
        const std::string& cell = l[1 + size_t(r.slot)];
        ASSERT_TRUE(r.factory.has_value()) << "row factory";
        // Takes the last word of the cell. Without a space rfind gives npos, and npos + 1 wraps to
        // 0, so a bare number is used whole.
        EXPECT_EQ(cell.substr(cell.rfind(' ') + 1), std::to_string(*r.factory)) << "row factory";
      }
      if (e.angle) {
        ASSERT_TRUE(e.angle->factory.has_value()) << "angle factory";
        EXPECT_EQ(l[4], std::to_string(*e.angle->factory)) << "angle factory";
      }
      // "kept" implies a centre as well, so it counts in both checks, while "reset" counts only in
      // this one.
      EXPECT_EQ(l[6] == "reset" || l[6] == "kept", e.hasCenter) << "centre";
      EXPECT_EQ(l[6] == "kept", e.keepCenterOnReset) << "centre kept";
    }

    if (const auto s = stored.find(std::string(e.key)); s != stored.end()) {
      std::set<std::string> names;
      for (std::sregex_iterator m(s->second[1].begin(), s->second[1].end(), name), end; m != end; ++m)
        names.insert((*m)[1]);
      std::set<std::string> written;
      // A reader that finds nothing and a format of 0 are enough here, since only the names
      // written are compared and not their values.
      const SetupValues v = ApplySetup(&e, {0, {}, [](std::string_view) { return std::nullopt; }});
      for (const auto& [key, value] : StoredValues(e, v, 0)) written.insert(key);
      // Comparing whole sets catches a name missing from either side.
      EXPECT_EQ(names, written) << "stored names";
      EXPECT_EQ(s->second[2] == "unchanged" ? "" : s->second[2], e.lastFilterName) << "LastFilterName";
    }
  }
}

// The second factory table names every value whose factory value differs from the set-up's
// default ("`Width` 20 / 10", "angle 45 / 90", "`MatchEdges` (`ChkMatchEdge`) checked /
// unchecked"): an entry differs in exactly those of its rows, angle, buttons and boxes.
TEST(FilterCatalogueFixture, FactoryValuesDifferFromTheSetUpExactlyWhereTheTableSays) {
  using Values = std::map<std::string, std::pair<std::string, std::string>>;  // name: factory, default
  std::map<std::string, Values> table;
  bool differences = false;
  for (const Line& l : ReadTsv("factory_table.tsv")) {
    // Each table in the file opens with a "Filter key" line. The flag turns on only under the
    // heading whose second cell begins with "Parameter" and off again at another heading.
    if (l.size() > 1 && l[0] == "Filter key") differences = l[1].rfind("Parameter", 0) == 0;
    if (!differences || l.size() != 3 || l[0] == "Filter key") continue;
    Values values;
    std::stringstream items(l[1]);
    std::string item;
    while (std::getline(items, item, ';')) {
      const size_t slash = item.find(" / ");
      if (slash == std::string::npos) continue;
      const std::string left = item.substr(0, slash), right = item.substr(slash + 3);
      const size_t tick = left.find('`');
      // The first backquoted word is the name, so the example gives MatchEdges and not
      // ChkMatchEdge. An item without backquotes is the angle.
      const std::string name = tick == std::string::npos ? "angle" : left.substr(tick + 1, left.find('`', tick + 1) - tick - 1);
      // The factory value is the last word before the slash and the default the first word after
      // it: "angle 45 / 90" gives 45 and 90.
      values[name] = {left.substr(left.rfind(' ') + 1), right.substr(0, right.find(' '))};
    }
    // "HCM`, `FCM" names several keys.
    std::string keys = l[0];
    for (size_t at; (at = keys.find("`, `")) != std::string::npos;) {
      // For "HCM`, `FCM" the separator is found at 3: HCM gets the values, 3 + 4 characters are
      // erased, and FCM is left for the line after the loop.
      table[keys.substr(0, at)] = values;
      keys.erase(0, at + 4);
    }
    table[keys] = values;
  }
  // A missing file or a heading that no longer matches leaves the table empty and stops the test
  // here.
  ASSERT_TRUE(table.count("Wood"));

  auto tick = [](int32_t v) { return std::string(v ? "checked" : "unchecked"); };
  for (const FilterEntry& e : FilterCatalogue()) {
    SCOPED_TRACE(std::string(e.key));
    // Indexing adds an empty list for a key the table does not name, so such an entry may have no
    // differences at all.
    const Values& listed = table[std::string(e.key)];
    // Pairs are in the table's order, factory first, and values without a factory value are left
    // out.
    Values own;  // what the entry knows of, listed or not
    for (const RowSpec& r : e.rows)
      if (r.factory) own[std::string(r.setting)] = {std::to_string(*r.factory), std::to_string(r.setupDefault)};
    if (e.angle && e.angle->factory)
      own["angle"] = {std::to_string(*e.angle->factory), std::to_string(e.angle->setupDefault)};
    for (const CheckSpec& k : e.checks)
      if (k.factory) own[std::string(k.setting)] = {tick(*k.factory), tick(k.setupDefault)};
    for (const OptionSpec& o : e.options)
      if (o.factory) own[std::string(o.setting)] = {std::to_string(*o.factory), std::to_string(o.setupDefault)};
    for (const auto& [name, values] : own) {
      // A listed name must match both numbers of the table; an unlisted one must have equal
      // factory and default values.
      const auto it = listed.find(name);
      if (it != listed.end())
        EXPECT_EQ(it->second, values) << name;
      else
        EXPECT_EQ(values.first, values.second) << name << " differs but is not listed";
    }
  }
}

// What each key's run takes decides what its dialog shows: as many rows as the highest of
// S1..S3 it passes, the angle panel exactly when an angle goes in, the centre when cx does.
TEST(FilterCatalogueFixture, RowsAngleAndCentreFollowWhatTheRunTakes) {
  std::map<std::string, std::string> args;
  for (const Line& l : ReadTsv("run_table.tsv"))
    if (l.size() > 3) args[l[1]] = l[3];
  // The word boundaries matter: S1 counts only when it stands alone, and the angle needs a single
  // D or A after "= ", not a longer word starting with one.
  const std::regex slider("\\bS([123])\\b"), angle("= [DA]\\b"), centre("\\bc[xy]\\b");
  for (const FilterEntry& e : FilterCatalogue()) {
    SCOPED_TRACE(std::string(e.key));
    const auto it = args.find(std::string(e.key));
    if (it == args.end()) continue;
    std::string text = it->second;
    // A key described through another one gets that key's text put in front, so the sliders, angle
    // and centre named there count too. The name starts at 4, after "as `". Only one such step is
    // followed.
    if (text.rfind("as `", 0) == 0) text = args[text.substr(4, text.find('`', 4) - 4)] + ", " + text;  // "as `HCM`, then"
    size_t highest = 0;
    for (std::sregex_iterator m(text.begin(), text.end(), slider), end; m != end; ++m)
      highest = std::max(highest, size_t(std::stoi((*m)[1])));
    // The highest number counts, not how many are named: a run that takes S1 and S3 needs three
    // rows, and one that takes none needs no rows.
    EXPECT_EQ(highest, e.rows.size()) << "rows";
    EXPECT_EQ(std::regex_search(text, angle), e.angle.has_value()) << "angle";
    EXPECT_EQ(std::regex_search(text, centre), e.hasCenter) << "centre";
  }
}

}  // namespace
