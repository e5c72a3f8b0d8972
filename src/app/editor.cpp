/*
 * Builds the main window and joins it to the parts it calls. A menu click enters at the file menu
 * and passes along a chain to the filters, while panels, keys and menu state reach the window
 * through one services record. Construction wires everything, Load then starts the window and its
 * accelerators, and destruction takes the window down before the members it points to.
 */
#include "app/editor.h"

#include <QApplication>
#include <QLabel>

#include "app/menu_wiring.h"
#include "filterui/no_preview_bar_code.h"
#include "panels/info/info_panel.h"
#include "panels/side_panel/lower_panels.h"
#include "panels/swatches/swatch_panel.h"
#include "panels/tool_box/tool_box.h"
#include "platform/ui/common_dialog.h"
#include "settings/app_settings.h"

namespace {

FileMenu::Services FileServices(FileMenu::NewImageWindow& newImage, FileMenu::SaveOptionsWindow& saveOptions,
                                EditorPrintDialog& print, ScannerAcquisition& acquisition) {
  FileMenu::Services s;
  s.NewImage = &newImage;
  s.SaveOptions = &saveOptions;
  s.Print = &print;
  s.Acquisition = &acquisition;
  return s;
}

}  // namespace

Editor::Editor(std::vector<std::string> files, Options options)
    : menuCommands_(&dialogs_),
      filterMenu_(menuCommands_.Context()),
      panels_(upperPanels_, lowerPanels_) {
  // Clicks go to the File menu first, then to the other menus, the filters last.
  menuCommands_.SetNext(&filterMenu_);
  // The bar-code labels choose their fonts in the common font dialog.
  filterui::SetFontDialogHook(
      [](QWidget* owner, platform::Font& record) { return CommonDialog::ShowFontDialog(record, owner); });
  // Made before the window, which takes it as its command handler; until SetWindow below, clicks
  // on File return false.
  fileMenu_ = std::make_unique<FileMenuCommands>(
      FileServices(newImageDialog_, saveOptionsDialog_, printDialog_, acquisition_), &menuCommands_);

  FrmMainServices services;
  services.Commands = fileMenu_.get();
  services.Menus = &menuState_;
  services.Keys = &keys_;
  services.Panels = &panels_;
  services.Music = options.Music ? options.Music : &music_;
  services.Quit = std::move(options.Quit);
  window_ = std::make_unique<FrmMain>(std::move(files), services);

  lowerPanels_.Attach(*window_);
  fileMenu_->SetWindow(window_.get());
  upperPanels_.Attach(*window_);
  upperPanels_.ToolboxInfoChanged = [this](const QString& text) {
    lowerPanels_.Pages()->Info().ToolboxInfo()->setText(text);
  };
  panels::ToolBox* tools = upperPanels_.Tools();
  AttachMenus(*window_, clipboard_, menuState_, menuCommands_, keys_, *fileMenu_,
              {[tools](int16_t id) { tools->ToolButton_Click(id); }, [] { return AppSettings::LastSelectedTool; },
               [tools] { tools->DefaultColorsClick(); }, [tools] { tools->SwapColorsClick(); }});
  keys_.WatchSwatchScroll(upperPanels_.Swatches()->ScrollBar());
}

Editor::~Editor() {
  // No translator exists if Load never ran. The filter comes off first because the translator was
  // given the window's pointer.
  if (translator_) qApp->removeEventFilter(translator_.get());
  // The window goes before the parts it calls.
  window_.reset();
}

void Editor::Load() {
  // Start-up finishes before the application-wide filter goes in, so accelerators are not
  // translated while the window loads.
  window_->Load();
  Accelerators::InitAccelerators(accelerators_);
  translator_ = std::make_unique<Accelerators::Translator>(accelerators_, window_.get());
  qApp->installEventFilter(translator_.get());
}
