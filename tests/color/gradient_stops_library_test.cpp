// The gradient library: its built-in sets, its settings and the geometry of its view.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "color/gradient_library.h"
#include "color/gradient_library_view.h"
#include "color/gradient_stops.h"
#include "platform/colors.h"
#include "platform/settings_store.h"

namespace {

namespace SS = platform::SettingsStore;
using namespace GradientLibraries;

class GradientLibrarySettings : public ::testing::Test {
 protected:
  void SetUp() override { SS::DeleteSection("GradientEditor"); }
  void TearDown() override { SS::DeleteSection("GradientEditor"); }
};

TEST(GradientLibrarySets, BuiltInSets) {
  const GradientLibrary defaults = DefaultGradients(platform::Rgb(255, 0, 0), platform::Rgb(0, 0, 255));
  ASSERT_EQ(defaults.size(), 14u);
  EXPECT_EQ(MetalGradients().size(), 5u);
  EXPECT_EQ(SpectrumGradients().size(), 4u);
  EXPECT_EQ(SimpleGradients().size(), 14u);
  // The first two carry the current colours, made opaque.
  EXPECT_EQ(defaults[0], (GradientPreset{"-65536,-16776961", "0,1", "前景到背景"}));
  EXPECT_EQ(defaults[1], (GradientPreset{"-65536,0", "0,1", "前景到透明"}));
  EXPECT_EQ(defaults[2], (GradientPreset{"-16777216,-1", "0,1", "黑色,白色"}));
  // Position texts stand exactly as written, blanks included.
  EXPECT_EQ(defaults[10].PositionText, "0 ,0.30,0.83,1");
  EXPECT_EQ(defaults[13].Name, "透明彩虹");
  EXPECT_EQ(MetalGradients()[3], (GradientPreset{"-16777216,-65794,-16711423", "0,0.7,1", "钢条"}));
  EXPECT_EQ(SpectrumGradients()[3].PositionText, "0,0.2,0.4,0.6,0.8,1");
  EXPECT_EQ(SimpleGradients()[13], (GradientPreset{"-1,-7572051", "0,1", "浅紫红色"}));
  // Every built-in entry reads as the stops its texts name.
  for (const GradientLibrary& set : {defaults, MetalGradients(), SpectrumGradients(), SimpleGradients()}) {
    for (const GradientPreset& p : set) {
      const size_t colors = size_t(std::count(p.ColorText.begin(), p.ColorText.end(), ',')) + 1;
      EXPECT_EQ(GradientStops::ParseGradientStops(p.ColorText, p.PositionText).size(), colors) << p.Name;
    }
  }
}

TEST(GradientLibrarySets, ReplaceOrAppend) {
  GradientLibrary library = DefaultGradients(0, 0xFFFFFF);
  AssignGradientLibrary(library, MetalGradients(), false);
  ASSERT_EQ(library.size(), 19u);
  EXPECT_EQ(library[13].Name, "透明彩虹");
  EXPECT_EQ(library[14].Name, "黄铜色");
  AssignGradientLibrary(library, MetalGradients(), true);
  EXPECT_EQ(library, MetalGradients());
}

TEST_F(GradientLibrarySettings, MissingOrDamagedCountGivesTheDefaultSet) {
  const GradientLibrary defaults = DefaultGradients(0, 0xFFFFFF);
  EXPECT_EQ(LoadLibrarySettings(0, 0xFFFFFF), defaults);
  for (const char* count : {"0", "-3", "many", ""}) {
    SS::SaveSetting("GradientEditor", "GradientNumber", count);
    EXPECT_EQ(LoadLibrarySettings(0, 0xFFFFFF), defaults) << count;
  }
}

TEST_F(GradientLibrarySettings, StoredEntriesReadBack) {
  GradientLibrary library = {{"-16777216,-1", "0,1", "a \"quoted\" name"}, {"1,2", "0 ,1", "第二"}};
  SaveLibrarySettings(library);
  SS::SaveSetting("GradientEditor", "GradientNumber", "2");
  EXPECT_EQ(LoadLibrarySettings(0, 0), library);

  // Missing keys read as "0"; a count far beyond the stored keys reads only as many
  // entries as the store could hold, not two billion.
  SS::SaveSetting("GradientEditor", "GradientNumber", "2000000000");
  const GradientLibrary many = LoadLibrarySettings(0, 0);
  EXPECT_LE(many.size(), SS::GetAllSettings("GradientEditor").size());
  ASSERT_GE(many.size(), 3u);
  EXPECT_EQ(many[1], library[1]);
  EXPECT_EQ(many[2], (GradientPreset{"0", "0", "0"}));
}

TEST_F(GradientLibrarySettings, ViewStyle) {
  EXPECT_EQ(LoadViewStyle(), 1);
  for (const auto& [text, kind] : {std::pair{"0", 0}, {"4", 4}, {"5", 1}, {"-1", 1}, {"x", 1}}) {
    SS::SaveSetting("GradientEditor", "ViewStyle", text);
    EXPECT_EQ(LoadViewStyle(), kind) << text;
  }
}

TEST(GradientLibraryViewLayout, RowsColumnsAndScrollBar) {
  using namespace GradientLibraryView;
  struct Case {
    int32_t Kind, Count, Marked;
    int32_t Cell, Rows, Columns;
    bool Enabled;
    int32_t Max, Value;
  };
  const Case cases[] = {
      {0, 14, -1, 20, 6, 1, true, 9, 0},     // names: 6 rows, Max 14 - 6 + 1
      {1, 14, -1, 32, 4, 8, false, 0, 0},    // 3 rows are not below 14 / 8 = 1.75
      {2, 14, -1, 64, 2, 4, true, 3, 0},     // round(3.5 + 0.5) + 1 - 2
      {3, 14, -1, 20, 6, 1, true, 9, 0},
      {4, 14, -1, 34, 4, 1, true, 11, 0},
      {0, 5, -1, 20, 6, 1, false, 0, 0},
      {0, 0, -1, 20, 6, 1, false, 0, 0},
      {2, 14, 9, 64, 2, 4, true, 3, 2},      // the marked entry's row comes first
      {2, 14, 13, 64, 2, 4, true, 3, 3},     // as far as the bar reaches
      {0, 14, 12, 20, 6, 1, true, 9, 9},
      {1, 14, 12, 32, 4, 8, false, 0, 0},    // a disabled bar stays at 0
      {7, 14, -1, 32, 4, 8, false, 0, 0},    // an unknown kind shows small thumbnails
  };
  for (const Case& c : cases) {
    const Layout l = LayoutFor(c.Kind, c.Count, c.Marked);
    EXPECT_EQ(l.CellSize, c.Cell) << c.Kind << "/" << c.Count;
    EXPECT_EQ(l.Rows, c.Rows) << c.Kind << "/" << c.Count;
    EXPECT_EQ(l.Columns, c.Columns) << c.Kind << "/" << c.Count;
    EXPECT_EQ(l.ScrollEnabled, c.Enabled) << c.Kind << "/" << c.Count;
    EXPECT_EQ(l.ScrollMax, c.Max) << c.Kind << "/" << c.Count;
    EXPECT_EQ(l.ScrollValue, c.Value) << c.Kind << "/" << c.Count << "/" << c.Marked;
  }
}

TEST(GradientLibraryViewLayout, EntriesUnderThePointerAndDrawnRange) {
  using namespace GradientLibraryView;
  Layout grid = LayoutFor(2, 14, -1);
  EXPECT_EQ(EntryAt(grid, 14, 0, 0), 0);
  EXPECT_EQ(EntryAt(grid, 14, 200, 70), 7);
  EXPECT_EQ(EntryAt(grid, 14, 255.9, 0), 3);
  EXPECT_EQ(EntryAt(grid, 14, 256, 0), -1);  // right of the grid
  EXPECT_EQ(EntryAt(grid, 14, 100, 100), 5);
  grid.ScrollValue = 3;
  EXPECT_EQ(EntryAt(grid, 14, 100, 0), 13);
  EXPECT_EQ(EntryAt(grid, 14, 200, 0), -1);  // beyond the count
  EXPECT_EQ(VisibleRange(grid, 14).First, 12);
  EXPECT_EQ(VisibleRange(grid, 14).Last, 13);

  Layout rows = LayoutFor(0, 14, -1);
  EXPECT_EQ(EntryAt(rows, 14, 270, 45), 2);
  rows.ScrollValue = 9;
  EXPECT_EQ(EntryAt(rows, 14, 5, 90), 13);
  EXPECT_EQ(EntryAt(rows, 14, 5, 100), -1);
  // One entry beyond the visible rows is drawn (below the area).
  rows.ScrollValue = 0;
  EXPECT_EQ(VisibleRange(rows, 14).Last, 6);
  EXPECT_EQ(VisibleRange(LayoutFor(1, 0, -1), 0).Last, -1);
  EXPECT_EQ(EntryAt(LayoutFor(1, 0, -1), 0, 1, 1), -1);
}

}  // namespace
