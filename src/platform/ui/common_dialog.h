#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include <QDialog>
#include <QFontDialog>
#include <QPageLayout>
#include <QPageSize>
#include <QPrinter>

#include "platform/colors.h"
#include "platform/font.h"

class QButtonGroup;
class QComboBox;
class QLabel;
class QRadioButton;
class QSpinBox;

namespace platform {
class Dc;
class Printer;
}  // namespace platform

// The colour, font and print set-up dialogs of the editor.
namespace CommonDialog {

// ---- print set-up ----

// What the set-up dialog shows and changes of a printer.
struct PrintSetupValues {
  QPageLayout::Orientation Orientation = QPageLayout::Portrait;
  int32_t Copies = 1;
  QPageSize PaperSize{QPageSize::A4};
  QPrinter::DuplexMode Duplex = QPrinter::DuplexNone;
  int32_t Quality = 300;  // dots per inch
  QPrinter::ColorMode ColorMode = QPrinter::Color;
  int32_t Scale = 100;  // per cent
};

PrintSetupValues ReadPrintSetup(platform::Printer& printer);
// Sets each value on the printer; one the printer does not take is skipped and the rest
// are still set. Returns how many were skipped.
int32_t WritePrintSetup(platform::Printer& printer, const PrintSetupValues& values);

// The set-up window: paper, orientation, copies, duplex, quality, colour and scale of
// the current printer. It offers no other printer: that is chosen in the print window.
class PrintSetupDialog : public QDialog {
  Q_OBJECT

 public:
  PrintSetupDialog(const std::string& deviceName, const PrintSetupValues& values,
                   const std::vector<int32_t>& qualities, QWidget* owner);
  PrintSetupValues Values() const;

  QLabel* LblPrinter = nullptr;
  QComboBox* CmbPaperSize = nullptr;
  std::array<QRadioButton*, 2> OptOrientation{};
  QSpinBox* TxtCopies = nullptr;
  QComboBox* CmbDuplex = nullptr;
  QComboBox* CmbQuality = nullptr;
  QComboBox* CmbColor = nullptr;
  QSpinBox* TxtScale = nullptr;

 private:
  PrintSetupValues start_;
};

// The set-up dialog on the current printer (or the one given). True when the user
// confirmed it and the values were written back; false when cancelled, the printer left
// as it was. `flags` is kept for the callers' sake: the dialog is always the set-up one.
bool ShowPrintSetupDialog(QWidget* owner, int32_t& flags);
bool ShowPrintSetupDialog(QWidget* owner, int32_t& flags, platform::Printer& printer);

// ---- font ----

constexpr int32_t kSmallestFontSize = 10, kLargestFontSize = 72;
constexpr const char* kFontSizeRefusal = "字号必须介于 10 和 72 之间。";

// The font dialog: a choice of face, style, size and effects that refuses a size
// outside 10 .. 72 points and stays open for a better one.
class FontChoiceDialog : public QFontDialog {
  Q_OBJECT

 public:
  FontChoiceDialog(const QFont& start, QWidget* owner);
  void done(int result) override;

 protected:
  void showEvent(QShowEvent* event) override;
};

// The face every font choice starts from, regular and 12 points; the system's font
// configuration answers for it with its nearest face. Italic, underline and strike-out
// are kept from `keep`.
QFont StartFont(const QFont& keep);

// Sets `record` to the start font, shows the dialog centred on the screen and, on OK,
// fills `record` with the choice and returns its face name; "" when cancelled (the
// record then holds the start font). `dc` is the device the font is for; the choice
// offers the same faces for screen and printer.
std::string ShowFontDialog(platform::Font& record, QWidget* owner, platform::Dc* dc = nullptr);

// ---- colour ----

// The colour dialog. In preload mode (the main window's load) nothing is shown and the
// result is -1; otherwise the chosen colour, or -1 when cancelled. `customColors` holds
// 16 colours, or is null for 16 greys.
COLORREF ShowColorDialog(QWidget* owner, COLORREF initialColor, bool fullOpen, const COLORREF* customColors,
                         const std::string& title, bool preloadOnly);

}  // namespace CommonDialog
