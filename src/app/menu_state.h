#pragma once
#include <cstdint>
#include <functional>
#include <string>

#include "app/frm_main_services.h"

class ClipboardWatch;
class MainMenu;
namespace controls {
class XpCombox;
}

// What the menu state is made of: the document of the view shown and the process-wide
// state the menus follow.
struct MenuInputs {
  enum class Kind { NoImage, OneBit, Indexed, Gray, Rgb24, Argb32 };
  Kind Image = Kind::NoImage;
  int32_t Bits = 0;             // bits per pixel of the image
  bool WholeImage = true;       // no selection
  bool ValidSelection = false;  // a selection that meets the image
  bool Undo = false, Redo = false;
  bool Dirty = false, NeverSaved = false;
  bool ClipboardPicture = false;
  std::string LastFilter;
  int32_t RecentFiles = 0;
  bool ShowRuler = false;
};

MenuInputs::Kind KindOfPixelFormat(int32_t pixelFormat);

// The ten per-menu rules and the blend-mode list. Each sets only its own items and
// skips items the menus do not have.
namespace MenuRules {
void File(MainMenu& menu, const MenuInputs& in);
void Edit(MainMenu& menu, const MenuInputs& in);
void Image(MainMenu& menu, const MenuInputs& in);
void Adjust(MainMenu& menu, const MenuInputs& in);
void Selection(MainMenu& menu, const MenuInputs& in);
void Filter(MainMenu& menu, const MenuInputs& in);
void Analysis(MainMenu& menu, const MenuInputs& in);
void Beautify(MainMenu& menu, const MenuInputs& in);
void Make(MainMenu& menu, const MenuInputs& in);
void View(MainMenu& menu, const MenuInputs& in);
// Rows 7, 13 and 28 to 31 work on colour images only.
void BlendModeList(controls::XpCombox& list, const MenuInputs& in);
// All of the above, in the window's order.
void All(MainMenu& menu, controls::XpCombox* blendList, const MenuInputs& in);
}  // namespace MenuRules

// The main window's menu state, read from the view passed. The clipboard's state is the
// one kept by the watch: an update never asks the clipboard itself.
class EditorMenuState : public MainWindowServices::MenuState {
 public:
  EditorMenuState() = default;
  void Attach(MainMenu& menu, controls::XpCombox* blendList, const ClipboardWatch* clipboard,
              std::function<int32_t()> recentFileCount);

  MenuInputs InputsOf(DocumentView& view) const;

  void UpdateMenuState(DocumentView& view) override;
  void UpdateFileMenu(DocumentView& view) override;
  void UpdateEditMenu(DocumentView& view) override;
  void UpdateMakeMenu(DocumentView& view);
  void UpdateBeautifyMenu(DocumentView& view);
  void UpdateAnalysisMenu(DocumentView& view);
  void UpdateImageMenu(DocumentView& view);
  void UpdateAdjustMenu(DocumentView& view);
  void UpdateSelectionMenu(DocumentView& view);
  void UpdateFilterMenu(DocumentView& view);
  void UpdateViewMenu(DocumentView& view);

 private:
  void Run(DocumentView& view, void (*rule)(MainMenu&, const MenuInputs&));

  MainMenu* menu_ = nullptr;
  controls::XpCombox* blendList_ = nullptr;
  const ClipboardWatch* clipboard_ = nullptr;
  std::function<int32_t()> recentFileCount_;
};
