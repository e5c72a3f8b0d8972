#pragma once
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "app/filter_menu_rows.h"
#include "app/frm_main_services.h"

class CImage;
struct MenuContext;

// The Filter, Beautify, Analysis and Make menus and the repeat of the last filter. Each
// item refuses an empty selection, or opens a dialog for its filter key, or runs one
// operation at once.
namespace FilterMenu {

// The click on an item; false for arrays these menus do not have.
bool Click(const MenuContext& ctx, std::string_view array, int16_t index);

// Runs the last filter once more with its stored values, without a dialog. True when an
// operation ran.
bool Repeat(CImage& img);

}  // namespace FilterMenu

// The menu commands of these menus in the window's chain; other clicks go on to `next`.
class FilterMenuCommands : public MainWindowServices::MenuCommands {
 public:
  explicit FilterMenuCommands(const MenuContext& ctx, MainWindowServices::MenuCommands* next = nullptr)
      : ctx_(ctx), next_(next) {}
  bool OnMenuClick(const std::string& array, int16_t index) override;
  bool SaveDocument(DocumentView& view) override { return next_ && next_->SaveDocument(view); }

 private:
  const MenuContext& ctx_;
  MainWindowServices::MenuCommands* next_;
};
