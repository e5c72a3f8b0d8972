#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <QImage>
#include <QRect>

class QPainter;
class QPrinter;

namespace platform {

// A printer the way the print and page set-up dialogs use it: a device name, a copy
// count, a resolution and printable area in device pixels, and one job of one page
// into which pictures are drawn. The process keeps one current printer (Current()); it
// starts as the system's default printer and keeps whatever the dialogs set on it.
class Printer {
 public:
  Printer();
  ~Printer();
  Printer(const Printer&) = delete;
  Printer& operator=(const Printer&) = delete;

  // The process-wide current printer.
  static Printer& Current();
  // The device names of the installed printers, in the system's order.
  static std::vector<std::string> InstalledPrinterNames();

  std::string DeviceName() const;
  // Makes the installed printer of that name this printer's device; false (nothing
  // changed) when no installed printer has the name.
  bool SelectPrinter(const std::string& deviceName);

  int16_t CopyCount() const;
  void SetCopyCount(int16_t copies);
  // 1440 divided by the device's dots per inch, on each axis.
  double TwipsPerPixelX() const;
  double TwipsPerPixelY() const;
  // The printable area of the page in device pixels (the page less its margins).
  int32_t PrintableWidth() const;
  int32_t PrintableHeight() const;

  // Starts a job with its first page; false when the device refuses it (no printer,
  // a printer that is off line, an output file that cannot be written).
  bool StartDocument();
  // Draws a picture smoothly scaled into a rectangle of device pixels, relative to the
  // printable area; only while a job is open.
  void DrawPicture(const QImage& picture, const QRect& target);
  // Ends the job, which sends it to the printer; false when it failed.
  bool EndDocument();
  bool Printing() const { return painter_ != nullptr; }
  // The rectangle the last picture was drawn into (empty before the first).
  const QRect& LastDrawnRect() const { return lastDrawn_; }

  // The scale of the page set-up in per cent (1 .. 1000), kept for the printer's driver;
  // false (nothing changed) for a value outside.
  int32_t Zoom() const { return zoom_; }
  bool SetZoom(int32_t percent);

  // The device itself, for the page set-up and for output to a file.
  QPrinter& Device() { return *device_; }

 private:
  std::unique_ptr<QPrinter> device_;
  std::unique_ptr<QPainter> painter_;
  QRect lastDrawn_;
  int32_t zoom_ = 100;
};

}  // namespace platform
