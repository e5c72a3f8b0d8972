#include "app/startup.h"

#include <QApplication>
#include <QFont>
#include <QLibraryInfo>
#include <QLocale>
#include <QStringList>
#include <QTranslator>
#include <string>
#include <vector>

#include "app/editor.h"
#include "app/interface_fonts.h"
#include "color/start_up_tables.h"
#include "image/utility_music.h"
#include "platform/ui/message_box_dialog.h"
#include "platform/vector_state.h"
#include "settings/app_settings.h"
#include "settings/settings_warnings.h"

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

void PrepareTablesAndSettings() {
  InstallFontSubstitutes();
  QApplication::setFont(QFont(QStringLiteral("WenQuanYi Micro Hei"), 9));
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
  SettingsWarnings::ReportUnreadableFile();
}

int Main(int argc, char** argv) {
  QApplication app(argc, argv);
  ClearUpperVectorState();
  platform::InstallMessageBoxDialog();
  // Qt's own texts (the file dialog's side bar, columns and context menus) in Chinese.
  QTranslator qtTexts;
  if (qtTexts.load(QLocale(QLocale::Chinese, QLocale::China), QStringLiteral("qtbase"), QStringLiteral("_"),
                   QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
    app.installTranslator(&qtTexts);
  PrepareTablesAndSettings();
  Utility::ExtractBackgroundMusic();

  // Qt has taken its own options out of the arguments; the rest name files to open.
  std::vector<std::string> files;
  const QStringList args = QCoreApplication::arguments();
  for (qsizetype i = 1; i < args.size(); ++i) files.push_back(args[i].toStdString());
  Editor editor(std::move(files));
  editor.Load();
  return app.exec();
}

}  // namespace StartUp
