#include "app/startup.h"

#include <QApplication>
#include <QFont>
#include <QLibraryInfo>
#include <QLabel>
#include <QLocale>
#include <QStringList>
#include <QTranslator>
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
#include "app/menu_state.h"
#include "app/menu_wiring.h"
#include "app/side_panels_chain.h"
#include "app/upper_panels.h"
#include "panels/info/info_panel.h"
#include "panels/side_panel/lower_panels.h"
#include "panels/swatches/swatch_panel.h"
#include "panels/tool_box/tool_box.h"
#include "color/start_up_tables.h"
#include "filterui/no_preview_bar_code.h"
#include "settings/app_settings.h"
#include "image/utility_music.h"
#include "platform/ui/common_dialog.h"
#include "platform/ui/message_box_dialog.h"
#include "platform/vector_state.h"

namespace StartUp {

void StartGdiplus() { GdiplusToken = 1; }

int32_t ShiftLeft(int32_t value, int32_t count) {
  if (count == 0) return value;
  if (count < 1 || count > 31) return 0;
  return int32_t(uint32_t(value) << count);
}

int32_t ShiftRight(int32_t value, int32_t count) {
  if (count == 0) return value;
  if (count < 1 || count > 31) return 0;
  return int32_t(uint32_t(value) >> count);
}

int32_t ShiftRightArithmetic(int32_t value, int32_t count) {
  if (count == 0) return value;
  if (count < 1 || count > 31) return 0;
  return value >> count;
}

int32_t PowerOfTwo(int32_t n) {
  if (n < 0 || n > 31) return 0;
  return int32_t(uint32_t(1) << n);
}

int Main(int argc, char** argv) {
  QApplication app(argc, argv);
  ClearUpperVectorState();
  // The interface's faces: a Song face answers for "宋体" wherever a window asks for it.
  QFont::insertSubstitution(QStringLiteral("宋体"), QStringLiteral("AR PL UMing CN"));
  app.setFont(QFont(QStringLiteral("WenQuanYi Micro Hei"), 9));
  platform::InstallMessageBoxDialog();
  // Qt's own texts (the file dialog's side bar, columns and context menus) in Chinese.
  QTranslator qtTexts;
  if (qtTexts.load(QLocale(QLocale::Chinese, QLocale::China), QStringLiteral("qtbase"), QStringLiteral("_"),
                   QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
    app.installTranslator(&qtTexts);

  StartGdiplus();
  // The colour lookup tables are constants built at compile time.
  InitZoomLevels();
  InitNamedColors();
  InitSystemColors();
  InitSwatches();
  InitWebSafePalette();
  InitWebHuePalette();
  InitWebSpectrumPalette();
  InitMacSystemPalette();
  InitWindowsSystemPalette();
  InitPhotoFilterPresets();
  // The settings follow the swatches: with none stored they copy the default set.
  AppSettings::LoadSettings();
  Utility::ExtractBackgroundMusic();

  // Qt has taken its own options out of the arguments; the rest name files to open.
  std::vector<std::string> files;
  const QStringList args = QCoreApplication::arguments();
  for (qsizetype i = 1; i < args.size(); ++i) files.push_back(args[i].toStdString());
  // The menus and keys outlive the window they act on. Clicks go to the File menu first,
  // then to the other menus.
  ClipboardWatch clipboard;
  MenuDialogs::EditorDialogs dialogs;
  // The bar-code labels choose their fonts in the common font dialog.
  filterui::SetFontDialogHook(
      [](QWidget* owner, platform::Font& record) { return CommonDialog::ShowFontDialog(record, owner); });
  EditorMenuCommands menuCommands(&dialogs);
  FilterMenuCommands filterMenu(menuCommands.Context());
  menuCommands.SetNext(&filterMenu);
  // File menu dialogs: new image, save options and print.
  FileMenu::NewImageWindow newImageDialog;
  FileMenu::SaveOptionsWindow saveOptionsDialog;
  EditorPrintDialog printDialog;
  FileMenu::Services fileServices;
  fileServices.NewImage = &newImageDialog;
  fileServices.SaveOptions = &saveOptionsDialog;
  fileServices.Print = &printDialog;
  // Pictures from scanners and cameras.
  ScannerAcquisition acquisition;
  fileServices.Acquisition = &acquisition;
  FileMenuCommands fileMenu(fileServices, &menuCommands);
  EditorMenuState menuState;
  EditorKeyboardCommands keys;
  UpperPanels upperPanels;
  FrmMainServices services;
  services.Commands = &fileMenu;
  services.Menus = &menuState;
  services.Keys = &keys;
  LowerSidePanels lowerPanels;
  SidePanelsChain panels({&upperPanels, &lowerPanels});
  services.Panels = &panels;
  // The background music: the window starts its worker once it shows and stops it at unload.
  BackgroundMusicService music;
  services.Music = &music;
  auto window = std::make_unique<FrmMain>(std::move(files), services);
  lowerPanels.Attach(*window);
  fileMenu.SetWindow(window.get());
  upperPanels.Attach(*window);
  upperPanels.ToolboxInfoChanged = [&lowerPanels](const QString& text) {
    lowerPanels.Pages()->Info().ToolboxInfo()->setText(text);
  };
  panels::ToolBox* tools = upperPanels.Tools();
  AttachMenus(*window, clipboard, menuState, menuCommands, keys, fileMenu,
              {[tools](int16_t id) { tools->ToolButton_Click(id); }, [] { return AppSettings::LastSelectedTool; },
               [tools] { tools->DefaultColorsClick(); }, [tools] { tools->SwapColorsClick(); }});
  keys.WatchSwatchScroll(upperPanels.Swatches()->ScrollBar());
  window->Load();

  Accelerators::Table entries{};
  Accelerators::InitAccelerators(entries);
  Accelerators::Translator translator(entries, window.get());
  app.installEventFilter(&translator);
  const int rc = app.exec();
  app.removeEventFilter(&translator);
  return rc;
}

}  // namespace StartUp
