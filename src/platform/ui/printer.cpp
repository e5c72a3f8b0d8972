/*
 * Wraps a QPrinter and, while a job is open, the QPainter that draws on it. painter_ doubles as
 * the job's state: StartDocument sets it, DrawPicture needs it, EndDocument clears it. Sizes are
 * worked out from the device when asked, so they follow a change of printer or page layout.
 */
#include "platform/ui/printer.h"

#include <QPageLayout>
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>

namespace platform {

namespace {

// At 600 dots per inch a pixel is 1440 / 600 = 2.4 twips.
constexpr double kTwipsPerInch = 1440.0;

}  // namespace

Printer::Printer() : device_(std::make_unique<QPrinter>(QPrinter::HighResolution)) {
  const QPrinterInfo standard = QPrinterInfo::defaultPrinter();
  if (!standard.isNull()) device_->setPrinterName(standard.printerName());
}

Printer::~Printer() {
  if (painter_) painter_->end();
}

Printer& Printer::Current() {
  // Made at first use and kept for the whole process: a printer device must not outlive
  // the application object, which a static would.
  static Printer* current = new Printer;
  return *current;
}

std::vector<std::string> Printer::InstalledPrinterNames() {
  std::vector<std::string> names;
  for (const QString& name : QPrinterInfo::availablePrinterNames()) names.push_back(name.toStdString());
  return names;
}

std::string Printer::DeviceName() const { return device_->printerName().toStdString(); }

bool Printer::SelectPrinter(const std::string& deviceName) {
  const QPrinterInfo info = QPrinterInfo::printerInfo(QString::fromStdString(deviceName));
  // An open job also refuses the change, since its painter is bound to the present device.
  if (info.isNull() || painter_) return false;
  device_->setPrinterName(info.printerName());
  return true;
}

int16_t Printer::CopyCount() const { return int16_t(device_->copyCount()); }

void Printer::SetCopyCount(int16_t copies) {
  if (copies >= 1) device_->setCopyCount(copies);
}

double Printer::TwipsPerPixelX() const { return kTwipsPerInch / device_->resolution(); }

double Printer::TwipsPerPixelY() const { return kTwipsPerInch / device_->resolution(); }

int32_t Printer::PrintableWidth() const { return device_->pageLayout().paintRectPixels(device_->resolution()).width(); }

int32_t Printer::PrintableHeight() const {
  return device_->pageLayout().paintRectPixels(device_->resolution()).height();
}

bool Printer::StartDocument() {
  if (painter_) return false;
  // Held locally until begin() succeeds, so a refused start leaves Printing() false.
  auto painter = std::make_unique<QPainter>();
  if (!painter->begin(device_.get())) return false;
  painter_ = std::move(painter);
  return true;
}

void Printer::DrawPicture(const QImage& picture, const QRect& target) {
  // A skipped picture leaves LastDrawnRect() as it was.
  if (!painter_ || picture.isNull() || target.isEmpty()) return;
  painter_->setRenderHint(QPainter::SmoothPixmapTransform, true);
  painter_->drawImage(target, picture);
  lastDrawn_ = target;
}

bool Printer::EndDocument() {
  if (!painter_) return false;
  const bool done = painter_->end();
  // Cleared even when end() failed, so that a new job can be started.
  painter_.reset();
  return done;
}

bool Printer::SetZoom(int32_t percent) {
  if (percent < 1 || percent > 1000) return false;
  zoom_ = percent;
  return true;
}

}  // namespace platform
