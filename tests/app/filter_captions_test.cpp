// The one table of filter names against the places that show them: every row belongs to
// a filter the editor has, and each menu item shows the name of the filter its command
// opens.
#include <gtest/gtest.h>

#include <string_view>

#include "app/filter_menu.h"
#include "app/main_menu_items.h"
#include "filterui/filter_catalogue.h"
#include "filterui/no_preview_catalogue.h"
#include "filters/filter_captions.h"

namespace {

const MainMenuItems::Item* MenuItem(std::string_view array, int16_t index) {
  for (const auto* menus : {&MainMenuItems::TopLevelMenus(), &MainMenuItems::Submenus()})
    for (const MainMenuItems::Menu& m : *menus)
      for (const MainMenuItems::Item& i : m.Items)
        if (i.Index == index && array == i.Array) return &i;
  return nullptr;
}

bool Same(const char* text, std::string_view name) { return text && std::string_view(text) == name; }

TEST(FilterCaptions, EveryRowIsADialogsOrADirectCommands) {
  for (const FilterCaptionRow& row : kFilterCaptions) {
    bool found = filterui::FindFilter(filterui::FilterCatalogue(), row.key) ||
                 filterui::FindNoPreviewFilter(filterui::NoPreviewCatalogue(), row.key);
    for (const FilterMenu::Command& c : FilterMenu::Commands())
      if (c.What == FilterMenu::Opens::Direct)
        found = found || Same(c.Refusal, row.At(CaptionAt::Refusal)) || Same(c.LastName, row.At(CaptionAt::Repeat));
    EXPECT_TRUE(found) << row.key << " names no filter";
  }
}

// The items and the commands are two tables side by side; a row of one that drifted to
// another key would show one filter's name over another's dialog.
TEST(FilterCaptions, DialogItemsShowTheNamesOfTheirKeys) {
  int checked = 0;
  for (const FilterMenu::Command& c : FilterMenu::Commands()) {
    if ((c.What != FilterMenu::Opens::Preview && c.What != FilterMenu::Opens::NoPreview) || !c.Key) continue;
    SCOPED_TRACE(std::string(c.Array) + " " + std::to_string(c.Index) + " " + c.Key);
    const FilterCaptionRow* row = FindFilterCaption(c.Key);
    ASSERT_NE(row, nullptr);
    if (c.Refusal) {
      EXPECT_STREQ(c.Refusal, row->At(CaptionAt::Refusal));
    }
    const MainMenuItems::Item* item = MenuItem(c.Array, c.Index);
    ASSERT_NE(item, nullptr);
    const std::string_view text = item->Caption, name = row->At(CaptionAt::Menu);
    ASSERT_TRUE(text.starts_with(name)) << text;
    // What follows the name is the dialog's "..." and at most some blanks.
    const std::string_view ending = text.substr(name.size());
    EXPECT_TRUE(ending.starts_with("...") && ending.find_first_not_of(' ', 3) == std::string_view::npos) << text;
    ++checked;
  }
  EXPECT_GT(checked, 0);
}

// The dialogs without preview keep their own texts; the table gives the same ones.
TEST(FilterCaptions, DialogsWithoutPreviewAgreeWithTheTable) {
  for (const filterui::NoPreviewEntry& e : filterui::NoPreviewCatalogue()) {
    const FilterCaptionRow* row = FindFilterCaption(e.Key);
    ASSERT_NE(row, nullptr) << e.Key;
    EXPECT_EQ(e.Caption, row->At(CaptionAt::Dialog)) << e.Key;
    if (!e.LastName.empty()) {
      EXPECT_EQ(e.LastName, row->At(CaptionAt::Repeat)) << e.Key;
    }
  }
}

}  // namespace
