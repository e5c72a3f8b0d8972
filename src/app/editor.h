#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/accelerators.h"
#include "app/acquisition_service.h"
#include "app/background_music_service.h"
#include "app/clipboard_watch.h"
#include "app/file_menu.h"
#include "app/file_menu_dialogs.h"
#include "app/file_menu_print.h"
#include "app/filter_menu.h"
#include "app/frm_main.h"
#include "app/frm_main_lower_panels.h"
#include "app/keyboard_commands.h"
#include "app/menu_commands.h"
#include "app/menu_dialogs.h"
#include "app/menu_state.h"
#include "app/side_panel_parts.h"
#include "app/upper_panels.h"

// The editor as the program runs it: the main window with every part it calls (menus,
// keys, side panels, file dialogs, music), joined to one another. The tables and the
// settings are loaded before one is made.
class Editor {
 public:
  struct Options {
    // Ends the event loop; empty: the application quits.
    std::function<void()> Quit;
    // In place of the background music service (a test's silent one); null: the real one.
    MainWindowServices::BackgroundMusic* Music = nullptr;
  };

  // The files are the program's arguments, opened when the window loads.
  explicit Editor(std::vector<std::string> files, Options options);
  Editor(std::vector<std::string> files) : Editor(std::move(files), Options{}) {}
  ~Editor();
  Editor(const Editor&) = delete;
  Editor& operator=(const Editor&) = delete;

  // The window's start-up, then the accelerator keys for as long as the editor lives.
  void Load();

  FrmMain& Window() const { return *window_; }
  UpperPanels& Upper() { return upperPanels_; }
  LowerSidePanels& Lower() { return lowerPanels_; }
  EditorMenuCommands& MenuCommands() { return menuCommands_; }
  EditorMenuState& MenuState() { return menuState_; }
  EditorKeyboardCommands& Keys() { return keys_; }

 private:
  ClipboardWatch clipboard_;
  MenuDialogs::EditorDialogs dialogs_;
  EditorMenuCommands menuCommands_;
  FilterMenuCommands filterMenu_;
  FileMenu::NewImageWindow newImageDialog_;
  FileMenu::SaveOptionsWindow saveOptionsDialog_;
  EditorPrintDialog printDialog_;
  ScannerAcquisition acquisition_;
  std::unique_ptr<FileMenuCommands> fileMenu_;
  EditorMenuState menuState_;
  EditorKeyboardCommands keys_;
  UpperPanels upperPanels_;
  LowerSidePanels lowerPanels_;
  SidePanelParts panels_;
  BackgroundMusicService music_;
  std::unique_ptr<FrmMain> window_;
  Accelerators::Table accelerators_{};
  std::unique_ptr<Accelerators::Translator> translator_;
};
