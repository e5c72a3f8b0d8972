/*
 * Checks where a picture lands on the page and how the print window drives a printer. The
 * placement arithmetic is tested with plain numbers; the window tests then print to a PDF device
 * and read back the drawn rectangle, copy count, dialog result and recorded message boxes. The
 * page set-up gives 4800 x 6600 device pixels, the same page the arithmetic cases use, so both
 * halves expect the same rectangles for a 600 x 400 picture.
 */
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPageLayout>
#include <QPageSize>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <cstring>
#include <vector>

#include "controls/text_box.h"
#include "image/cimage.h"
#include "image/ui/frm_print.h"
#include "platform/ui/common_dialog.h"
#include "platform/ui/printer.h"
#include "support/recording_message_box.h"
#include "support/test_environment.h"
#include "support/when_shown.h"

namespace {

using print_ui::FrmPrint;
using print_ui::PrintPlacement;

// The scale is the smaller of the two side ratios, capped at 1. For 5000 x 3333 on 4800 x 6600 it
// is 0.96, so the height is 3199.68, rounded to 3200, and y is (6600 - 3200) / 2 = 1700. An odd
// remainder loses its half: (512 - 257) / 2 gives 127.
TEST(PrintPlacementTest, BestFit) {
  const struct {
    int32_t sw, sh, dw, dh, x, y, w, h;
  } cases[] = {
      {100, 50, 512, 512, 206, 231, 100, 50},   // never enlarged
      {1024, 514, 512, 512, 0, 127, 512, 257},  // 514 x 0.5 = 257
      {1024, 1024, 512, 512, 0, 0, 512, 512},   // equal ratios
      {5000, 3333, 4800, 6600, 0, 1700, 4800, 3200},
  };
  for (const auto& c : cases) {
    int32_t x = -1, y = -1, w = -1, h = -1;
    FrmPrint::GetBestFitInfo(c.sw, c.sh, c.dw, c.dh, x, y, w, h);
    EXPECT_EQ(QRect(x, y, w, h), QRect(c.x, c.y, c.w, c.h)) << c.sw << " x " << c.sh;
  }
}

// Sizes go through 1440ths of an inch, 2.4 to a device pixel at 600 dpi: 600 pixels at 72 dpi are
// 12000, hence 5000 wide. Uncentred, that may run past the 4800 page; centred, it is shrunk to
// fit.
TEST(PrintPlacementTest, PhysicalSizeOnA600DpiPage) {
  const struct {
    int32_t w, h;
    double dpi;
    bool centre;
    QRect expected;
  } cases[] = {
      {600, 400, 72, false, {0, 0, 5000, 3333}},
      {600, 400, 72, true, {0, 1700, 4800, 3200}},
      {2000, 3000, 300, true, {400, 300, 4000, 6000}},
      {600, 400, 0, false, {0, 0, 5000, 3333}},   // no resolution counts as 72 dpi
      {600, 400, -5, false, {0, 0, 5000, 3333}},
      {2000000, 1, 72, false, {0, 0, 16666667, 8}},  // 2000000 x 1440 leaves 32 bits
  };
  for (const auto& c : cases)
    EXPECT_EQ(PrintPlacement(c.w, c.h, c.dpi, 2.4, 2.4, 4800, 6600, c.centre), c.expected)
        << c.w << " x " << c.h << " at " << c.dpi;
}

class FrmPrintTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The message box record is shared between tests, so entries from an earlier one would spoil
    // the counts below.
    test::MessageBoxes().Clear();
    Use(test::TempDir() + "/frm_print.pdf");
  }
  void Use(const std::string& file) {
    QPrinter& device = printer.Device();
    device.setOutputFormat(QPrinter::PdfFormat);
    device.setOutputFileName(QString::fromStdString(file));
    device.setResolution(600);
    // 8 x 11 inches at 600 dpi with no margins is 4800 x 6600.
    device.setPageLayout(QPageLayout(QPageSize(QSizeF(8, 11), QPageSize::Inch), QPageLayout::Portrait, QMarginsF()));
  }
  CImagePtr Image(int32_t w, int32_t h, int32_t bits, float dpi) {
    CImagePtr img = CImage::New();
    // EXPECT, since ASSERT returns without a value and would not compile in a function that
    // returns one.
    EXPECT_TRUE(img->CreateNewImage(w, h, bits, 0x336699));
    for (int32_t i = 0; i < img->Stride() * h; ++i) img->Pointer()[i] = uint8_t(i * 7);
    img->SetResolution(dpi);
    return img;
  }
  // Copies whole strides, so any row padding is compared too.
  static std::vector<uint8_t> Bytes(const CImage& img) {
    return {img.Pointer(), img.Pointer() + int64_t(img.Stride()) * img.Height()};
  }

  // Shared by reference with each dialog built on it, so copy count and page layout carry over
  // from one dialog to the next within a test.
  platform::Printer printer;
};

TEST_F(FrmPrintTest, PrintsEveryFormatAndLeavesTheDocumentAlone) {
  for (const int32_t bits : {8, 24, 32}) {
    CImagePtr img = Image(600, 400, bits, 72);
    const int32_t format = img->PixelFormat();
    const std::vector<uint8_t> before = Bytes(*img);
    FrmPrint dialog(*img, printer, nullptr);
    dialog.ChkCenter->setChecked(bits != 24);
    dialog.TxtCopy->SetText("2");
    dialog.CmdPrintClick();
    EXPECT_EQ(dialog.result(), QDialog::Accepted) << bits;
    EXPECT_EQ(printer.LastDrawnRect(), bits == 24 ? QRect(0, 0, 5000, 3333) : QRect(0, 1700, 4800, 3200)) << bits;
    EXPECT_EQ(printer.CopyCount(), 2);
    EXPECT_EQ(img->PixelFormat(), format);
    EXPECT_EQ(Bytes(*img), before) << bits;
  }
  EXPECT_TRUE(test::MessageBoxes().Shown.empty());
}

TEST_F(FrmPrintTest, RefusedJobSaysSoAndStaysOpen) {
  // The folder does not exist, so the PDF cannot be opened and the job fails.
  Use(test::TempDir() + "/missing/folder/job.pdf");
  CImagePtr img = Image(10, 10, 24, 72);
  FrmPrint dialog(*img, printer, nullptr);
  dialog.show();
  dialog.CmdPrintClick();
  ASSERT_EQ(test::MessageBoxes().Shown.size(), 1u);
  EXPECT_EQ(test::MessageBoxes().Shown[0].Prompt, FrmPrint::kCannotPrint);
  EXPECT_EQ(test::MessageBoxes().Shown[0].Style & 0xF0, 0x10);
  EXPECT_TRUE(dialog.isVisible());
  EXPECT_NE(dialog.result(), QDialog::Accepted);
}

TEST_F(FrmPrintTest, NoPrinterInstalledSaysSo) {
  if (!platform::Printer::InstalledPrinterNames().empty()) GTEST_SKIP() << "this machine has printers";
  CImagePtr img = Image(10, 10, 24, 72);
  FrmPrint dialog(*img, nullptr);
  EXPECT_EQ(dialog.CmbPrinter->count(), 0);
  EXPECT_EQ(dialog.CmbPrinter->currentIndex(), -1);
  dialog.CmdPrintClick();
  ASSERT_EQ(test::MessageBoxes().Shown.size(), 1u);
  EXPECT_EQ(test::MessageBoxes().Shown[0].Prompt, FrmPrint::kCannotPrint);
  EXPECT_NE(dialog.result(), QDialog::Accepted);
}

TEST_F(FrmPrintTest, CopiesOutsideTheBoxRangeLeaveTheCount) {
  // 4 differs from the box's initial 1, so falling back to 1 would show.
  printer.SetCopyCount(4);
  CImagePtr img = Image(10, 10, 24, 0);
  for (const char* text : {"0", "101", ""}) {
    FrmPrint dialog(*img, printer, nullptr);
    dialog.ChkCenter->setChecked(false);
    dialog.TxtCopy->EditWindow()->setText(QString::fromUtf8(text));
    dialog.CmdPrintClick();
    EXPECT_EQ(printer.CopyCount(), 4) << '"' << text << '"';
    // 10 pixels are 200 / 2.4 = 83.3, so 83.
    EXPECT_EQ(printer.LastDrawnRect(), QRect(0, 0, 83, 83)) << "0 dpi prints at 72";
  }
}

TEST_F(FrmPrintTest, ListsTheInstalledPrinters) {
  CImagePtr img = Image(4, 4, 24, 72);
  FrmPrint dialog(*img, printer, nullptr);
  const std::vector<std::string> names = platform::Printer::InstalledPrinterNames();
  ASSERT_EQ(dialog.CmbPrinter->count(), int(names.size()));
  // Only the current printer is chosen; a PDF device is none of them.
  if (dialog.CmbPrinter->currentIndex() >= 0) {
    EXPECT_EQ(dialog.CmbPrinter->currentText().toStdString(), printer.DeviceName());
  }
  EXPECT_EQ(dialog.windowTitle(), QStringLiteral("打印"));
  EXPECT_TRUE(dialog.ChkCenter->isChecked());
  EXPECT_EQ(dialog.TxtCopy->Text(), "1");
}

// The set-up button works on the window's printer: OK keeps what was chosen there,
// Cancel keeps the printer as it was.
TEST_F(FrmPrintTest, TheSetUpButtonChangesTheWindowsPrinter) {
  CImagePtr img = Image(4, 4, 24, 72);
  FrmPrint dialog(*img, printer, nullptr);
  // Cancel goes first: OK leaves the shared printer on landscape with 5 copies, which would break
  // the Cancel expectations.
  for (const bool confirm : {false, true}) {
    // Registered before the click, because this handler is what closes the set-up window.
    test::WhenShown<CommonDialog::PrintSetupDialog>([confirm](CommonDialog::PrintSetupDialog& setup) {
      setup.OptOrientation[1]->setChecked(true);
      setup.TxtCopies->setValue(5);
      confirm ? setup.accept() : setup.reject();
    });
    dialog.CmdPageSetUp->click();
    EXPECT_EQ(printer.Device().pageLayout().orientation(), confirm ? QPageLayout::Landscape : QPageLayout::Portrait);
    EXPECT_EQ(printer.CopyCount(), confirm ? 5 : 1);
  }
}

}  // namespace
