#pragma once
#include <cstdint>

#include <QDialog>
#include <QRect>

class CImage;
class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;

namespace controls {
class TextBox;
}
namespace platform {
class Printer;
}

namespace print_ui {

// Where a picture goes on the page, in printer pixels relative to the printable area.
// A resolution of 0 or below counts as 72 dots per inch.
QRect PrintPlacement(int32_t width, int32_t height, double resolution, double twipsPerPixelX,
                     double twipsPerPixelY, int32_t printableWidth, int32_t printableHeight, bool centre);

// The print dialog: one of the installed printers, the number of copies and whether the
// image is centred; prints the image on one page at the size its resolution gives. The
// printer is the process's current one, and a choice made here stays current. The image
// is never changed: 8-bit indexed and 32-bit images print from a 24-bit copy over white.
class FrmPrint : public QDialog {
  Q_OBJECT

 public:
  static constexpr const char* kCannotPrint = "无法开始打印，请检查打印机。";

  explicit FrmPrint(const CImage& img, QWidget* parent = nullptr);
  FrmPrint(const CImage& img, platform::Printer& printer, QWidget* parent);

  // A source size fitted into a destination box, keeping its ratio and never enlarged,
  // and centred.
  static void GetBestFitInfo(int32_t srcWidth, int32_t srcHeight, int32_t destWidth, int32_t destHeight,
                             int32_t& fitX, int32_t& fitY, int32_t& fitWidth, int32_t& fitHeight);

  int ShowModal() { return exec(); }

  // Handlers, callable by tests.
  void CmbPrinterClick();
  void CmdPageSetUpClick();
  // Prints and closes; a job the printer will not take says so and leaves the window open.
  void CmdPrintClick();

  QComboBox* CmbPrinter = nullptr;
  controls::TextBox* TxtCopy = nullptr;
  QCheckBox* ChkCenter = nullptr;
  QPushButton* CmdPageSetUp = nullptr;
  QPushButton* CmdCancel = nullptr;
  QPushButton* CmdPrint = nullptr;

 private:
  void Build();
  void Load();
  // Draws the picture into the open job.
  void PrintPicture();

  const CImage& img_;
  platform::Printer& printer_;
};

}  // namespace print_ui
