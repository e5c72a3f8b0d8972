/*
 * Lets the user choose a printer, the number of copies and centring, then prints one image. The
 * constructor builds the controls and then loads the printer list, which needs them. Choices of
 * printer go to the shared printer object at once, while the copy count is passed on when Print is
 * clicked. That click opens the document, has PrintPicture place and draw the image, closes the
 * document and accepts the dialog; if opening or closing fails, a message appears and the dialog
 * stays open.
 */
#include "image/ui/frm_print.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <optional>

#include "base/pixel_math.h"
#include "controls/text_box.h"
#include "image/cimage.h"
#include "image/utility_text.h"
#include "platform/message_box.h"
#include "platform/ui/common_dialog.h"
#include "platform/ui/printer.h"
#include "view/canvas_geometry.h"

namespace print_ui {

namespace {

constexpr QRgb kBackColor = 0xFFECE9D8;
constexpr double kDefaultResolution = 72;
// The print dialog opens in its set-up form.
constexpr int32_t kPrintSetupFlags = 64;

// The copies box's number when it is a whole number of the box's range.
std::optional<int16_t> CopiesOf(const controls::TextBox& box) {
  const std::string text = box.Text();
  // Four characters at most reach std::stoi, so it can't overflow, and the box's range of 1 to 100
  // then fits in 16 bits.
  if (!Utility::IsIntegerText(text) || text.size() > 4) return std::nullopt;
  const int value = std::stoi(text);
  if (value < box.Min() || value > box.Max()) return std::nullopt;
  return int16_t(value);
}

}  // namespace

// Converts the image's size to printer pixels through twips, 1440 to the inch. 720 pixels at 72
// per inch are 14400 twips, which at 15 twips per printer pixel is 960. Without centring the
// picture goes to the corner at that size, even if it is larger than the page; with centring it is
// fitted to the printable area.
QRect PrintPlacement(int32_t width, int32_t height, double resolution, double twipsPerPixelX, double twipsPerPixelY,
                     int32_t printableWidth, int32_t printableHeight, bool centre) {
  // Written as a negation so that NaN takes the default too, along with 0 and negative values.
  if (!(resolution > 0)) resolution = kDefaultResolution;
  // The products in 64 bits: a wide 1-bit image times 1440 leaves 32 bits.
  const int32_t wp = RoundHalfEven(double(int64_t(width) * 1440) / resolution / twipsPerPixelX);
  const int32_t hp = RoundHalfEven(double(int64_t(height) * 1440) / resolution / twipsPerPixelY);
  if (!centre) return QRect(0, 0, wp, hp);
  int32_t x = 0, y = 0, w = 0, h = 0;
  FrmPrint::GetBestFitInfo(wp, hp, printableWidth, printableHeight, x, y, w, h);
  return QRect(x, y, w, h);
}

FrmPrint::FrmPrint(const CImage& img, QWidget* parent) : FrmPrint(img, platform::Printer::Current(), parent) {}

FrmPrint::FrmPrint(const CImage& img, platform::Printer& printer, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint),
      img_(img),
      printer_(printer) {
  Build();
  Load();
}

void FrmPrint::GetBestFitInfo(int32_t srcWidth, int32_t srcHeight, int32_t destWidth, int32_t destHeight,
                              int32_t& fitX, int32_t& fitY, int32_t& fitWidth, int32_t& fitHeight) {
  view::BestFitInfo(srcWidth, srcHeight, destWidth, destHeight, fitX, fitY, fitWidth, fitHeight);
}

void FrmPrint::Build() {
  setWindowTitle(QStringLiteral("打印"));
  QPalette pal = palette();
  pal.setColor(QPalette::Window, QColor::fromRgb(kBackColor));
  pal.setColor(QPalette::Button, QColor::fromRgb(kBackColor));
  setPalette(pal);
  setAutoFillBackground(true);

  auto label = [this](const char* name, const char* text, int x, int y) {
    auto* l = new QLabel(QString::fromUtf8(text), this);
    l->setObjectName(QString::fromUtf8(name));
    l->move(x, y);
    l->adjustSize();
  };
  auto button = [this](const char* name, const char* text, int x, int w) {
    auto* b = new QPushButton(QString::fromUtf8(text), this);
    b->setObjectName(QString::fromUtf8(name));
    b->setGeometry(x, 88, w, 25);
    // With autoDefault off, none of the buttons becomes the dialog's default, so Enter in the
    // copies box does not start a print.
    b->setAutoDefault(false);
    return b;
  };
  label("LblTip(0)", "打印机:", 12, 17);
  CmbPrinter = new QComboBox(this);
  CmbPrinter->setObjectName(QStringLiteral("CmbPrinter"));
  CmbPrinter->setGeometry(64, 12, 256, 24);
  label("LblTip(1)", "份数:", 12, 53);
  TxtCopy = new controls::TextBox(this);
  TxtCopy->setObjectName(QStringLiteral("TxtCopy"));
  TxtCopy->setGeometry(64, 49, 60, 21);
  TxtCopy->SetTextStyle(controls::TextBoxTextStyle::UnsignedInteger);
  TxtCopy->SetMin(1);
  TxtCopy->SetMax(100);
  TxtCopy->SetText("1");
  TxtCopy->SetTag("1");
  ChkCenter = new QCheckBox(QStringLiteral("图像居中(&C)"), this);
  ChkCenter->setObjectName(QStringLiteral("ChkCenter"));
  ChkCenter->setGeometry(150, 50, 120, 20);
  ChkCenter->setChecked(true);
  CmdPageSetUp = button("CmdPageSetUp", "打印设置...", 12, 96);
  CmdCancel = button("CmdCancel", "取消", 164, 75);
  CmdPrint = button("CmdPrint", "打印(&P)", 245, 75);
  setFixedSize(332, 125);

  // `activated` comes from the user's choices and not from setCurrentIndex, which is why Load
  // calls CmbPrinterClick itself.
  connect(CmbPrinter, &QComboBox::activated, this, [this] { CmbPrinterClick(); });
  connect(CmdPageSetUp, &QPushButton::clicked, this, [this] { CmdPageSetUpClick(); });
  connect(CmdCancel, &QPushButton::clicked, this, [this] { reject(); });
  connect(CmdPrint, &QPushButton::clicked, this, [this] { CmdPrintClick(); });
}

void FrmPrint::Load() {
  for (const std::string& name : platform::Printer::InstalledPrinterNames())
    CmbPrinter->addItem(QString::fromStdString(name));
  // Nothing is chosen unless the current printer is among them.
  CmbPrinter->setCurrentIndex(-1);
  const QString current = QString::fromStdString(printer_.DeviceName());
  for (int i = 0; i < CmbPrinter->count(); ++i) {
    // Names are compared exactly. If none matches, the list shows no choice and printer_ keeps the
    // printer it had.
    if (CmbPrinter->itemText(i) == current) {
      CmbPrinter->setCurrentIndex(i);
      CmbPrinterClick();
      break;
    }
  }
}

void FrmPrint::CmbPrinterClick() {
  // The index is -1 while nothing is chosen, and then there is no name to pass on.
  if (CmbPrinter->currentIndex() >= 0) printer_.SelectPrinter(CmbPrinter->currentText().toStdString());
}

void FrmPrint::CmdPageSetUpClick() {
  int32_t flags = kPrintSetupFlags;
  CommonDialog::ShowPrintSetupDialog(this, flags, printer_);
}

void FrmPrint::CmdPrintClick() {
  // A click that came while the copies box's own correction message is up is dropped.
  if (QWidget* modal = QApplication::activeModalWidget(); modal && modal != this) return;
  // The count has to be set before the document starts. Text that gives no valid number leaves the
  // printer's count as it was.
  if (const std::optional<int16_t> copies = CopiesOf(*TxtCopy)) printer_.SetCopyCount(*copies);
  if (!printer_.StartDocument()) {
    MessageBox::ShowMessageBox(kCannotPrint, 16);
    return;
  }
  PrintPicture();
  if (!printer_.EndDocument()) {
    MessageBox::ShowMessageBox(kCannotPrint, 16);
    return;
  }
  accept();
}

void FrmPrint::PrintPicture() {
  // Only the formats a painter reads from the image's own bytes print without a copy.
  const int32_t format = img_.PixelFormat();
  const bool direct = format == PixelFormat24bppRGB || format == PixelFormat8bppGray ||
                      format == PixelFormat16bppRGB555;
  CImagePtr copy;
  const CImage* picture = &img_;
  if (!direct) {
    // The conversion works on a clone, so the document's image keeps its format.
    copy = img_.CloneImage();
    if (!copy) return;
    copy->ChangeToRGB24Mode(0xFFFFFF, false);
    // The format is tested again because it shows whether the conversion took place.
    if (copy->PixelFormat() != PixelFormat24bppRGB) {
      copy->DisposeResource();
      return;
    }
    picture = copy.get();
  }
  // The view reads the picture's own pixels, so a converted copy must last until DrawPicture has
  // returned; it is disposed of after that.
  const QImage view = picture->Hdc() ? picture->Hdc()->PaintView() : QImage();
  // The resolution is taken from the original image even when a converted copy supplies the
  // pixels.
  const QRect target = PrintPlacement(picture->Width(), picture->Height(), img_.Resolution(), printer_.TwipsPerPixelX(),
                                      printer_.TwipsPerPixelY(), printer_.PrintableWidth(),
                                      printer_.PrintableHeight(), ChkCenter->isChecked());
  printer_.DrawPicture(view, target);
  if (copy) copy->DisposeResource();
}

}  // namespace print_ui
