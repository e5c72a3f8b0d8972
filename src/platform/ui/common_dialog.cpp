/*
 * Runs the modal print set-up, font and colour dialogs and turns their answers into values for the
 * caller. Print set-up reads the printer into a value struct, lets the dialog edit a copy and
 * writes it back only after OK. The font dialog begins from a normalised start font and holds OK
 * back while the size is out of range. The colour dialog packs its choice into a COLORREF. Each
 * dialog lives on the stack of its Show function, where exec() blocks until it closes.
 */
#include "platform/ui/common_dialog.h"

#include <algorithm>

#include <QButtonGroup>
#include <QColorDialog>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFontDatabase>
#include <QFontInfo>
#include <QFormLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPrinterInfo>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QSpinBox>
#include <QVBoxLayout>

#include "platform/message_box.h"
#include "platform/ui/printer.h"

namespace CommonDialog {

namespace {

constexpr QPageSize::PageSizeId kPaperSizes[] = {
    QPageSize::A3,     QPageSize::A4,      QPageSize::A5,        QPageSize::B4,         QPageSize::B5,
    QPageSize::Letter, QPageSize::Legal,   QPageSize::Executive, QPageSize::Tabloid,    QPageSize::Envelope10,
    QPageSize::EnvelopeDL, QPageSize::EnvelopeC5};
constexpr int32_t kQualities[] = {150, 300, 600, 1200};
// Bounds of the spin boxes. Starting values are clamped to them, so a printer at 5 per cent opens
// at 10, and OK then passes on 10.
constexpr int32_t kMostCopies = 999, kSmallestScale = 10, kLargestScale = 400;
// The duplex list, by QPrinter::DuplexMode.
constexpr const char* kDuplexItems[] = {"单面", "自动", "双面（长边翻转）", "双面（短边翻转）"};
constexpr const char* kStartFace = "Times New Roman";
constexpr int32_t kStartPointSize = 12;

QString Qs(const char* text) { return QString::fromUtf8(text); }

// The resolutions the printer offers, with the one it has, in rising order.
std::vector<int32_t> QualitiesOf(platform::Printer& printer, int32_t current) {
  std::vector<int32_t> list;
  const QPrinterInfo info = QPrinterInfo::printerInfo(QString::fromStdString(printer.DeviceName()));
  if (!info.isNull())
    for (int dpi : info.supportedResolutions()) list.push_back(dpi);
  // A name Qt does not know gives a null info, and a driver may report no resolutions; both cases
  // fall back to the fixed set.
  if (list.empty()) list.assign(std::begin(kQualities), std::end(kQualities));
  // The current value goes in even if the driver does not report it, so that the dialog finds a
  // row to preselect. Sorting has to come before unique, which drops only neighbouring equals:
  // adding 300 to 150, 300, 600, 1200 leaves those four.
  list.push_back(current);
  std::sort(list.begin(), list.end());
  list.erase(std::unique(list.begin(), list.end()), list.end());
  return list;
}

QColor QColorOf(COLORREF c) { return QColor(platform::RedOf(c), platform::GreenOf(c), platform::BlueOf(c)); }

void Centre(QWidget& window) {
  const QScreen* screen = window.screen() ? window.screen() : QGuiApplication::primaryScreen();
  if (!screen) return;
  // The screen's own origin counts: on a 1920-wide screen that starts at x = 1920, a 600-wide
  // window goes to 1920 + 660 = 2580.
  const QRect area = screen->geometry();
  window.move(area.x() + (area.width() - window.width()) / 2, area.y() + (area.height() - window.height()) / 2);
}

}  // namespace

// ---- print set-up ----

PrintSetupValues ReadPrintSetup(platform::Printer& printer) {
  const QPrinter& device = printer.Device();
  PrintSetupValues v;
  v.Orientation = device.pageLayout().orientation();
  v.Copies = device.copyCount();
  v.PaperSize = device.pageLayout().pageSize();
  v.Duplex = device.duplex();
  v.Quality = device.resolution();
  v.ColorMode = device.colorMode();
  // The zoom is kept by the wrapper; the other values come from the QPrinter underneath.
  v.Scale = printer.Zoom();
  return v;
}

int32_t WritePrintSetup(platform::Printer& printer, const PrintSetupValues& v) {
  QPrinter& device = printer.Device();
  int32_t skipped = 0;
  const auto check = [&skipped](bool taken) {
    if (!taken) ++skipped;
  };
  // Each is tried on its own and read back: a driver refuses some quietly.
  device.setColorMode(v.ColorMode);
  check(device.colorMode() == v.ColorMode);
  // A count below 1 is not handed to the printer, but the check after it still counts it as
  // skipped.
  if (v.Copies >= 1) device.setCopyCount(v.Copies);
  check(v.Copies >= 1 && device.copyCount() == v.Copies);
  device.setDuplex(v.Duplex);
  check(device.duplex() == v.Duplex);
  // The two page setters report success themselves, so their result is counted without reading the
  // value back.
  check(device.setPageOrientation(v.Orientation));
  check(v.PaperSize.isValid() && device.setPageSize(v.PaperSize));
  if (v.Quality > 0) device.setResolution(v.Quality);
  check(v.Quality > 0 && device.resolution() == v.Quality);
  check(printer.SetZoom(v.Scale));
  return skipped;
}

// Fills the controls from the values. The paper, quality and colour lists carry their value as
// item data, which Values() reads back, so their rows can be reordered freely; the duplex list has
// no data and depends on its row order.
PrintSetupDialog::PrintSetupDialog(const std::string& deviceName, const PrintSetupValues& values,
                                   const std::vector<int32_t>& qualities, QWidget* owner)
    : QDialog(owner, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint),
      start_(values) {
  setWindowTitle(Qs("打印设置"));
  setObjectName(QStringLiteral("PrintSetupDialog"));
  auto* outer = new QVBoxLayout(this);

  // The printer is named, not chosen; an output file has no name to show.
  LblPrinter = new QLabel(Qs("打印机：") + QString::fromStdString(deviceName), this);
  LblPrinter->setVisible(!deviceName.empty());
  outer->addWidget(LblPrinter);

  auto* paper = new QGroupBox(Qs("纸张"), this);
  auto* paperForm = new QFormLayout(paper);
  CmbPaperSize = new QComboBox(paper);
  bool listed = false;
  for (QPageSize::PageSizeId id : kPaperSizes) {
    CmbPaperSize->addItem(QPageSize::name(id), int(id));
    listed |= id == values.PaperSize.id();
  }
  // A size of the printer's own that the list lacks stays choosable.
  if (!listed) CmbPaperSize->addItem(values.PaperSize.name(), int(values.PaperSize.id()));
  // Searched by data because the rows follow kPaperSizes, not the enum. The extra row added above
  // guarantees a match.
  CmbPaperSize->setCurrentIndex(CmbPaperSize->findData(int(values.PaperSize.id())));
  paperForm->addRow(Qs("大小(&Z):"), CmbPaperSize);

  auto* orientation = new QGroupBox(Qs("方向"), this);
  auto* orientationRow = new QHBoxLayout(orientation);
  // The two buttons share a parent, so Qt keeps them exclusive. Index 1 is landscape here and in
  // Values().
  OptOrientation[0] = new QRadioButton(Qs("纵向(&O)"), orientation);
  OptOrientation[1] = new QRadioButton(Qs("横向(&A)"), orientation);
  for (QRadioButton* b : OptOrientation) orientationRow->addWidget(b);
  OptOrientation[values.Orientation == QPageLayout::Landscape ? 1 : 0]->setChecked(true);

  auto* job = new QGroupBox(Qs("打印"), this);
  auto* jobForm = new QFormLayout(job);
  TxtCopies = new QSpinBox(job);
  TxtCopies->setRange(1, kMostCopies);
  TxtCopies->setValue(std::clamp(values.Copies, 1, kMostCopies));
  jobForm->addRow(Qs("份数(&C):"), TxtCopies);
  CmbDuplex = new QComboBox(job);
  for (const char* item : kDuplexItems) CmbDuplex->addItem(Qs(item));
  // The row number is the mode itself: DuplexLongSide is 2 and selects the third item, and
  // Values() casts the row back. The clamp keeps a mode beyond the list from leaving no row
  // chosen.
  CmbDuplex->setCurrentIndex(std::clamp(int(values.Duplex), 0, int(std::size(kDuplexItems)) - 1));
  jobForm->addRow(Qs("双面打印(&D):"), CmbDuplex);
  CmbQuality = new QComboBox(job);
  for (int32_t dpi : qualities) CmbQuality->addItem(QStringLiteral("%1 dpi").arg(dpi), dpi);
  // A quality missing from the list gives index -1 and an empty choice; Values() then keeps the
  // quality the dialog started with.
  CmbQuality->setCurrentIndex(CmbQuality->findData(values.Quality));
  jobForm->addRow(Qs("打印质量(&Q):"), CmbQuality);
  CmbColor = new QComboBox(job);
  CmbColor->addItem(Qs("彩色"), int(QPrinter::Color));
  CmbColor->addItem(Qs("灰度"), int(QPrinter::GrayScale));
  CmbColor->setCurrentIndex(CmbColor->findData(int(values.ColorMode)));
  jobForm->addRow(Qs("颜色(&L):"), CmbColor);
  TxtScale = new QSpinBox(job);
  TxtScale->setRange(kSmallestScale, kLargestScale);
  TxtScale->setSuffix(QStringLiteral(" %"));
  TxtScale->setValue(std::clamp(values.Scale, kSmallestScale, kLargestScale));
  jobForm->addRow(Qs("缩放(&S):"), TxtScale);

  auto* buttons = new QDialogButtonBox(this);
  buttons->addButton(Qs("确定"), QDialogButtonBox::AcceptRole);
  buttons->addButton(Qs("取消"), QDialogButtonBox::RejectRole);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

  outer->addWidget(paper);
  outer->addWidget(orientation);
  outer->addWidget(job);
  outer->addWidget(buttons);
  // Comes last, because the size hint is right only once the layout holds every group and the
  // buttons.
  setFixedSize(sizeHint());
}

PrintSetupValues PrintSetupDialog::Values() const {
  // Starting from the opening values keeps whatever the controls leave undecided.
  PrintSetupValues v = start_;
  v.PaperSize = QPageSize(QPageSize::PageSizeId(CmbPaperSize->currentData().toInt()));
  v.Orientation = OptOrientation[1]->isChecked() ? QPageLayout::Landscape : QPageLayout::Portrait;
  v.Copies = TxtCopies->value();
  v.Duplex = QPrinter::DuplexMode(CmbDuplex->currentIndex());
  if (CmbQuality->currentIndex() >= 0) v.Quality = CmbQuality->currentData().toInt();
  v.ColorMode = QPrinter::ColorMode(CmbColor->currentData().toInt());
  v.Scale = TxtScale->value();
  return v;
}

bool ShowPrintSetupDialog(QWidget* owner, int32_t& flags) {
  return ShowPrintSetupDialog(owner, flags, platform::Printer::Current());
}

bool ShowPrintSetupDialog(QWidget* owner, int32_t& flags, platform::Printer& printer) {
  (void)flags;
  // No set-up while a job is open on the printer.
  if (printer.Printing()) return false;
  const PrintSetupValues start = ReadPrintSetup(printer);
  PrintSetupDialog dialog(printer.DeviceName(), start, QualitiesOf(printer, start.Quality), owner);
  if (dialog.exec() != QDialog::Accepted) return false;
  // The count of skipped values is not passed on: true tells the caller that the user confirmed,
  // not that the printer took each setting.
  WritePrintSetup(printer, dialog.Values());
  return true;
}

// ---- font ----

QFont StartFont(const QFont& keep) {
  QFont start(QString::fromUtf8(kStartFace), kStartPointSize, QFont::Normal, keep.italic());
  // The face the font configuration answers with, so that the list shows it chosen.
  const QString family = QFontInfo(start).family();
  start.setFamily(family);
  // The style by the face's own name: the dialog matches its list by name, and with its
  // texts translated the made-up name of a weight would match none.
  for (const QString& style : QFontDatabase::styles(family)) {
    // Weight and slant must both match: for an italic `keep`, a normal-weight italic style is
    // taken and a bold italic one passed over. If no style matches, no style name is set and the
    // weight and slant given to the constructor stand.
    if (QFontDatabase::weight(family, style) == QFont::Normal && QFontDatabase::italic(family, style) == keep.italic()) {
      start.setStyleName(style);
      break;
    }
  }
  start.setUnderline(keep.underline());
  start.setStrikeOut(keep.strikeOut());
  return start;
}

FontChoiceDialog::FontChoiceDialog(const QFont& start, QWidget* owner) : QFontDialog(owner) {
  // The adjustments below reach into Qt's own child widgets, which a native dialog would not use.
  setOption(QFontDialog::DontUseNativeDialog, true);
  setObjectName(QStringLiteral("FontChoiceDialog"));
  // The size list and box offer only the sizes OK takes, for every face the list is
  // refilled for: the box is the one that reads whole numbers, the list the last of three.
  const QList<QListView*> lists = findChildren<QListView*>();
  for (QLineEdit* edit : findChildren<QLineEdit*>())
    if (qobject_cast<const QIntValidator*>(edit->validator()))
      edit->setValidator(new QIntValidator(kSmallestFontSize, kLargestFontSize, edit));
  // With any other number of lists the sizes stay unfiltered, and done() still refuses a size out
  // of range.
  if (lists.size() == 3) {
    // Hidden rather than taken out: the dialog finds its sizes by row.
    QListView* sizes = lists[2];
    // The list pointer is captured by value because the connection outlives this constructor. Each
    // pass sets every row both ways: 8 and 96 are hidden, 12 is shown.
    auto keepOffered = [sizes] {
      for (int r = 0; r < sizes->model()->rowCount(); ++r) {
        const int size = sizes->model()->index(r, 0).data().toInt();
        sizes->setRowHidden(r, size < kSmallestFontSize || size > kLargestFontSize);
      }
    };
    connect(sizes->model(), &QAbstractItemModel::modelReset, this, keepOffered);
    // Covers the sizes already listed, for which no reset signal will come.
    keepOffered();
  }
  // Set after the filter is connected, so that a refill of the sizes caused by the new font is
  // filtered too.
  setCurrentFont(start);
}

// QDialog's accept() and reject() both end in done(), so the check meets OK however it was
// triggered, while Cancel passes with any size. Returning without the base call keeps exec()
// running. A size of 9 is refused and 10 passes; a font sized in pixels reports -1 points and is
// refused as well.
void FontChoiceDialog::done(int result) {
  if (result == QDialog::Accepted) {
    const int size = currentFont().pointSize();
    if (size < kSmallestFontSize || size > kLargestFontSize) {
      MessageBox::ShowMessageBox(kFontSizeRefusal, 48);
      return;
    }
  }
  QFontDialog::done(result);
}

// Centring waits until the dialog is shown, because it needs the final width and height, which the
// constructor does not have yet.
void FontChoiceDialog::showEvent(QShowEvent* event) {
  QFontDialog::showEvent(event);
  Centre(*this);
}

std::string ShowFontDialog(platform::Font& record, QWidget* owner, platform::Dc* dc) {
  (void)dc;
  // The record is overwritten before the dialog opens, so a caller that needs the old font after a
  // cancel must save it first.
  record.Face = StartFont(record.Face);
  FontChoiceDialog dialog(record.Face, owner);
  if (dialog.exec() != QDialog::Accepted) return "";
  record.Face = dialog.selectedFont();
  return record.Face.family().toStdString();
}

// ---- colour ----

COLORREF ShowColorDialog(QWidget* owner, COLORREF initialColor, bool fullOpen, const COLORREF* customColors,
                         const std::string& title, bool preloadOnly) {
  // Leaves before the loop below, since the custom colours are static in QColorDialog and shared
  // by all its dialogs.
  if (preloadOnly) return -1;
  (void)fullOpen;  // our dialog always shows its whole colour field
  for (int i = 0; i < 16; ++i) {
    // 17 * 15 is 255, so the greys run in even steps from black at 0 to white at 15.
    const COLORREF c = customColors ? customColors[i] : platform::Rgb(17 * i, 17 * i, 17 * i);
    QColorDialog::setCustomColor(i, QColorOf(c));
  }
  QColorDialog dialog(QColorOf(initialColor), owner);
  dialog.setOption(QColorDialog::DontUseNativeDialog, true);
  dialog.setWindowTitle(QString::fromStdString(title));
  if (dialog.exec() != QDialog::Accepted) return -1;
  const QColor chosen = dialog.selectedColor();
  return platform::Rgb(chosen.red(), chosen.green(), chosen.blue());
}

}  // namespace CommonDialog
