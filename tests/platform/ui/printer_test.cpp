/*
 * Tests platform::Printer on PDF output: page measures, the order of a print job, requests that
 * must be refused and the one current printer of the process. A job runs from StartDocument
 * through DrawPicture to EndDocument, and calls outside that order are expected to have no effect
 * or return false.
 */
#include <gtest/gtest.h>

#include <QImage>
#include <QPageLayout>
#include <QPageSize>
#include <QPrinter>
#include <filesystem>

#include "platform/ui/printer.h"
#include "support/test_environment.h"

namespace {

// A PDF printer at 600 dpi on an 8 x 11 inch page without margins: 4800 x 6600 pixels.
void MakePdfPrinter(platform::Printer& printer, const std::string& file) {
  QPrinter& device = printer.Device();
  device.setOutputFormat(QPrinter::PdfFormat);
  device.setOutputFileName(QString::fromStdString(file));
  device.setResolution(600);
  device.setPageLayout(QPageLayout(QPageSize(QSizeF(8, 11), QPageSize::Inch), QPageLayout::Portrait, QMarginsF()));
}

TEST(PrinterTest, PdfJobAtSixHundredDpi) {
  platform::Printer printer;
  const std::string file = test::TempDir() + "/printer_job.pdf";
  // A file left by an earlier run would satisfy the size check at the end without anything being
  // printed.
  std::filesystem::remove(file);
  MakePdfPrinter(printer, file);
  // An inch has 1440 twips: 1440 / 600 dpi = 2.4 twips per pixel.
  EXPECT_DOUBLE_EQ(printer.TwipsPerPixelX(), 2.4);
  EXPECT_DOUBLE_EQ(printer.TwipsPerPixelY(), 2.4);
  EXPECT_EQ(printer.PrintableWidth(), 4800);
  EXPECT_EQ(printer.PrintableHeight(), 6600);
  printer.SetCopyCount(3);
  EXPECT_EQ(printer.CopyCount(), 3);
  printer.SetCopyCount(0);
  EXPECT_EQ(printer.CopyCount(), 3) << "no copies is no count";

  QImage picture(4, 2, QImage::Format_RGB32);
  picture.fill(Qt::red);
  // Before StartDocument the call is ignored, and the last drawn rectangle stays null.
  printer.DrawPicture(picture, QRect(0, 0, 10, 10));
  EXPECT_TRUE(printer.LastDrawnRect().isNull()) << "nothing is drawn outside a job";
  ASSERT_TRUE(printer.StartDocument());
  EXPECT_TRUE(printer.Printing());
  // The refused second start leaves the first job running; the drawing and EndDocument below still
  // succeed.
  EXPECT_FALSE(printer.StartDocument()) << "one job at a time";
  printer.DrawPicture(picture, QRect(100, 200, 400, 200));
  EXPECT_EQ(printer.LastDrawnRect(), QRect(100, 200, 400, 200));
  EXPECT_TRUE(printer.EndDocument());
  EXPECT_FALSE(printer.Printing());
  // Read only after EndDocument, which finishes the file.
  EXPECT_GT(std::filesystem::file_size(file), 100u);
  EXPECT_FALSE(printer.EndDocument());
}

TEST(PrinterTest, LandscapePageTurnsThePrintableArea) {
  platform::Printer printer;
  MakePdfPrinter(printer, test::TempDir() + "/landscape.pdf");
  // Turned, the 11 inch side lies across: 11 x 600 = 6600 wide and 8 x 600 = 4800 high.
  printer.Device().setPageOrientation(QPageLayout::Landscape);
  EXPECT_EQ(printer.PrintableWidth(), 6600);
  EXPECT_EQ(printer.PrintableHeight(), 4800);
}

TEST(PrinterTest, RefusedJobAndUnknownPrinter) {
  platform::Printer printer;
  // The folder does not exist, so the output file cannot be opened and the job cannot start.
  MakePdfPrinter(printer, test::TempDir() + "/no/such/folder/job.pdf");
  EXPECT_FALSE(printer.StartDocument());
  EXPECT_FALSE(printer.Printing());
  const std::string before = printer.DeviceName();
  EXPECT_FALSE(printer.SelectPrinter("no printer of this name"));
  EXPECT_EQ(printer.DeviceName(), before);
}

TEST(PrinterTest, OneCurrentPrinterForTheProcess) {
  EXPECT_EQ(&platform::Printer::Current(), &platform::Printer::Current());
  // A machine without printers gives an empty list, and the loop passes without checking anything.
  for (const std::string& name : platform::Printer::InstalledPrinterNames()) EXPECT_FALSE(name.empty());
}

}  // namespace
