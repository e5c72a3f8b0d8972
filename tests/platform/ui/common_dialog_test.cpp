/*
 * Opens the print setup, font and colour dialogs inside the test process and checks what comes
 * back to the caller's printer or font. A modal Show call does not return until its dialog is
 * answered, so the answer is registered beforehand as a step: the step reads the widgets, changes
 * them and accepts or rejects, and then the Show call returns for the test to check. A WhenShown
 * call therefore has to come before the Show call it serves. The print tests work on a printer set
 * to PDF output, whose known starting values are what the dialog is expected to show.
 */
#include <gtest/gtest.h>

#include <QIntValidator>
#include <QListView>
#include <QLineEdit>
#include <QApplication>
#include <QComboBox>
#include <QFontInfo>
#include <QPixmap>
#include <QGuiApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QRadioButton>
#include <QScreen>
#include <QSpinBox>
#include <QTranslator>
#include <cstdlib>
#include <functional>

#include "platform/ui/common_dialog.h"
#include "platform/ui/printer.h"
#include "support/recording_message_box.h"
#include "support/test_environment.h"
#include "support/when_shown.h"

namespace {

// Qt's texts in Chinese, as the editor's start-up has them; with TL_SHOT_DIR set, each
// dialog as it opened, to look at.
template <typename D>
void WhenShown(std::function<void(D&)> step) {
  // Static because an installed translator is not owned by the application and must outlive this
  // call.
  static QTranslator qtTexts;
  // Once a load has succeeded the translator is no longer empty, so later calls neither load nor
  // install it again; after a failed load the next call tries again.
  if (qtTexts.isEmpty() &&
      qtTexts.load(QLocale(QLocale::Chinese, QLocale::China), QStringLiteral("qtbase"), QStringLiteral("_"),
                   QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
    QApplication::installTranslator(&qtTexts);
  // The step is captured by value, since this function returns before the dialog opens.
  test::WhenShown<D>([step](D& dialog) {
    // The picture is taken before the step changes anything. It is named after the dialog's object
    // name, so a second dialog of that name overwrites the first one's picture.
    if (const char* dir = std::getenv("TL_SHOT_DIR"))
      dialog.grab().save(QString::fromUtf8(dir) + "/" + dialog.objectName() + ".png");
    step(dialog);
  });
}

// A PDF printer needs no print server.
void MakePdfPrinter(platform::Printer& printer) {
  // A reference to the printer's own device: what is set here is what the dialog and
  // ReadPrintSetup find later.
  QPrinter& device = printer.Device();
  device.setOutputFormat(QPrinter::PdfFormat);
  device.setOutputFileName(QString::fromStdString(test::TempDir() + "/setup.pdf"));
  device.setPageOrientation(QPageLayout::Portrait);
  device.setPageSize(QPageSize(QPageSize::A4));
  // Two copies, like the A4, portrait, 600 dpi and colour around it, differs from what the dialog
  // step picks (3, Letter, landscape, 300, grey), so a value written back can be told from one
  // left alone.
  device.setCopyCount(2);
  device.setResolution(600);
  device.setColorMode(QPrinter::Color);
  device.setDuplex(QPrinter::DuplexNone);
}

TEST(PrintSetupDialogTest, StartsFromThePrinterAndWritesBackOnlyOnOk) {
  platform::Printer printer;
  MakePdfPrinter(printer);
  // Taken before a dialog opens; the cancelled round is compared with it field by field.
  const CommonDialog::PrintSetupValues start = CommonDialog::ReadPrintSetup(printer);

  // Cancel has to come first. Both rounds share one printer and expect the same starting values,
  // and the confirmed round changes them.
  for (const bool confirm : {false, true}) {
    SCOPED_TRACE(confirm ? "OK" : "Cancel");
    WhenShown<CommonDialog::PrintSetupDialog>([confirm](CommonDialog::PrintSetupDialog& d) {
      EXPECT_EQ(d.CmbPaperSize->currentData().toInt(), int(QPageSize::A4));
      EXPECT_TRUE(d.OptOrientation[0]->isChecked());
      EXPECT_EQ(d.TxtCopies->value(), 2);
      // The duplex list is read by index, which equals the enum value; paper, quality and colour
      // are found through their item data instead. Reordering the duplex entries would break this.
      EXPECT_EQ(d.CmbDuplex->currentIndex(), int(QPrinter::DuplexNone));
      EXPECT_EQ(d.CmbQuality->currentData().toInt(), 600);
      EXPECT_EQ(d.CmbColor->currentData().toInt(), int(QPrinter::Color));
      EXPECT_EQ(d.TxtScale->value(), 100);
      // Paper, duplex, quality and colour: no list of printers.
      EXPECT_EQ(d.findChildren<QComboBox*>().size(), 4);
      d.CmbPaperSize->setCurrentIndex(d.CmbPaperSize->findData(int(QPageSize::Letter)));
      d.OptOrientation[1]->setChecked(true);
      d.TxtCopies->setValue(3);
      d.CmbDuplex->setCurrentIndex(int(QPrinter::DuplexLongSide));
      d.CmbQuality->setCurrentIndex(d.CmbQuality->findData(300));
      d.CmbColor->setCurrentIndex(d.CmbColor->findData(int(QPrinter::GrayScale)));
      d.TxtScale->setValue(80);
      // Either call ends the modal loop, with the same edits made in both rounds, so the result is
      // the only difference between them.
      confirm ? d.accept() : d.reject();
    });
    int32_t flags = 64;
    // The return value is true for OK and false for Cancel.
    EXPECT_EQ(CommonDialog::ShowPrintSetupDialog(nullptr, flags, printer), confirm);
    const QPrinter& device = printer.Device();
    if (!confirm) {
      const CommonDialog::PrintSetupValues now = CommonDialog::ReadPrintSetup(printer);
      EXPECT_EQ(now.Orientation, start.Orientation);
      EXPECT_EQ(now.Copies, start.Copies);
      EXPECT_EQ(now.PaperSize.id(), start.PaperSize.id());
      EXPECT_EQ(now.Duplex, start.Duplex);
      EXPECT_EQ(now.Quality, start.Quality);
      EXPECT_EQ(now.ColorMode, start.ColorMode);
      EXPECT_EQ(now.Scale, start.Scale);
      continue;
    }
    EXPECT_EQ(device.pageLayout().orientation(), QPageLayout::Landscape);
    EXPECT_EQ(device.pageLayout().pageSize().id(), QPageSize::Letter);
    EXPECT_EQ(device.copyCount(), 3);
    // A PDF file has no duplex: that one is skipped, the rest are set.
    EXPECT_EQ(device.duplex(), QPrinter::DuplexNone);
    EXPECT_EQ(device.resolution(), 300);
    EXPECT_EQ(device.colorMode(), QPrinter::GrayScale);
    // The scale is kept by platform::Printer as its zoom, not by the QPrinter device.
    EXPECT_EQ(printer.Zoom(), 80);
    // The printable area follows the page turned.
    EXPECT_GT(printer.PrintableWidth(), printer.PrintableHeight());
  }
}

TEST(PrintSetupDialogTest, APropertyThePrinterRefusesIsSkipped) {
  platform::Printer printer;
  MakePdfPrinter(printer);
  CommonDialog::PrintSetupValues v = CommonDialog::ReadPrintSetup(printer);
  // No copies, an invalid page size and a scale of 5000 are the three values to be refused;
  // orientation and colour mode are valid changes placed beside them.
  v.Copies = 0;
  v.PaperSize = QPageSize();
  v.Scale = 5000;
  v.Orientation = QPageLayout::Landscape;
  v.ColorMode = QPrinter::GrayScale;
  // The result counts the refused properties: copies, paper and scale make 3.
  EXPECT_EQ(CommonDialog::WritePrintSetup(printer, v), 3);
  // A refused property keeps what the printer had: 2 copies, A4 and a zoom of 100.
  EXPECT_EQ(printer.Device().copyCount(), 2);
  EXPECT_EQ(printer.Device().pageLayout().pageSize().id(), QPageSize::A4);
  EXPECT_EQ(printer.Zoom(), 100);
  // One refusal does not stop the rest, so the valid changes are in place as well.
  EXPECT_EQ(printer.Device().pageLayout().orientation(), QPageLayout::Landscape);
  EXPECT_EQ(printer.Device().colorMode(), QPrinter::GrayScale);
}

TEST(FontDialogTest, OpensCentredAtTheStartFaceAndRefusesSizesBeyondTenToSeventyTwo) {
  // QFontInfo gives the family the system really uses for the requested name; comparing with the
  // requested name itself would fail wherever a substitute answers.
  const QString startFace = QFontInfo(QFont(QStringLiteral("Times New Roman"))).family();
  // The metric twin the set-up script installs answers for it.
  ASSERT_EQ(startFace.toStdString(), "Liberation Serif");
  platform::Font record;
  // Face, size, weight and slant all differ from a plain 12 point start face, which shows that the
  // dialog replaces the first three and keeps the italic.
  record.Face = QFont(QStringLiteral("DejaVu Sans"), 30, QFont::Bold, true);
  // The refusals are counted at the end, so boxes recorded by earlier tests must go first.
  test::MessageBoxes().Clear();
  // Capturing by reference works because the step runs inside ShowFontDialog below, while
  // startFace is still alive.
  WhenShown<CommonDialog::FontChoiceDialog>([&](CommonDialog::FontChoiceDialog& d) {
    EXPECT_EQ(d.currentFont().family(), startFace);
    EXPECT_EQ(d.currentFont().weight(), QFont::Normal);
    EXPECT_EQ(d.currentFont().pointSize(), 12);
    EXPECT_TRUE(d.currentFont().italic()) << "the caller's italic stays";
    EXPECT_TRUE(d.testOption(QFontDialog::DontUseNativeDialog));
    const QRect screen = d.screen()->geometry();
    // The screen's origin is added because a screen need not start at 0,0.
    EXPECT_EQ(d.x(), screen.x() + (screen.width() - d.width()) / 2);
    EXPECT_EQ(d.y(), screen.y() + (screen.height() - d.height()) / 2);
    // Only the sizes it takes are offered: in the list and as typed.
    const QList<QListView*> lists = d.findChildren<QListView*>();
    // The sizes are read from the third list below, which relies on the order in which the Qt
    // dialog holds its lists.
    ASSERT_EQ(lists.size(), 3);
    const QLineEdit* sizeEdit = nullptr;
    // The size field is recognised by its integer validator, as the dialog's other line edits
    // carry none.
    for (const QLineEdit* e : d.findChildren<QLineEdit*>())
      if (qobject_cast<const QIntValidator*>(e->validator())) sizeEdit = e;
    ASSERT_TRUE(sizeEdit);
    QStringList offered;
    for (int r = 0; r < lists[2]->model()->rowCount(); ++r)
      if (!lists[2]->isRowHidden(r)) offered << lists[2]->model()->index(r, 0).data().toString();
    ASSERT_FALSE(offered.isEmpty());
    for (const QString& size : offered) {
      EXPECT_GE(size.toInt(), 10) << size.toStdString();
      EXPECT_LE(size.toInt(), 72) << size.toStdString();
    }
    EXPECT_TRUE(offered.contains("10") && offered.contains("72"));
    // Both limits are tested from either side: 9 and 73 lie just outside, 10 and 72 are the last
    // values taken.
    for (const auto& [typed, taken] : {std::pair{"9", false}, {"73", false}, {"10", true}, {"72", true}}) {
      QString text = QString::fromLatin1(typed);
      int pos = 0;
      // A validator can also answer Intermediate; here that counts as not taken.
      EXPECT_EQ(sizeEdit->validator()->validate(text, pos) == QValidator::Acceptable, taken) << typed;
    }
    QFont f = d.currentFont();
    // setCurrentFont does not pass through the typed field's validator, so this reaches the check
    // in accept(), which must keep the dialog open.
    for (const int size : {9, 73}) {
      f.setPointSize(size);
      d.setCurrentFont(f);
      d.accept();
      EXPECT_TRUE(d.isVisible()) << size;
    }
    f.setPointSize(72);
    d.setCurrentFont(f);
    d.accept();
  });
  EXPECT_EQ(CommonDialog::ShowFontDialog(record, nullptr), startFace.toStdString());
  EXPECT_EQ(record.Face.family(), startFace);
  EXPECT_EQ(record.Face.pointSize(), 72);
  // One box for each refused size, 9 and 73, and none for the accepted 72.
  ASSERT_EQ(test::MessageBoxes().Shown.size(), 2u);
  EXPECT_EQ(test::MessageBoxes().Shown[0].Prompt, CommonDialog::kFontSizeRefusal);
}

// Cancelling returns an empty face name, yet the record does not keep its bold DejaVu Sans: the
// start face is put into it when the dialog opens and stays there.
TEST(FontDialogTest, CancelGivesNoFaceAndLeavesTheStartFont) {
  platform::Font record;
  record.Face = QFont(QStringLiteral("DejaVu Sans"), 30, QFont::Bold);
  WhenShown<CommonDialog::FontChoiceDialog>([](CommonDialog::FontChoiceDialog& d) { d.reject(); });
  EXPECT_EQ(CommonDialog::ShowFontDialog(record, nullptr), "");
  EXPECT_EQ(record.Face.family(), QFontInfo(QFont(QStringLiteral("Times New Roman"))).family());
  EXPECT_EQ(record.Face.weight(), QFont::Normal);
}

TEST(ColorDialogTest, PreloadShowsNothing) {
  // A dialog created by the preload would raise this count, even if it stayed hidden.
  const qsizetype windows = QApplication::topLevelWidgets().size();
  EXPECT_EQ(CommonDialog::ShowColorDialog(nullptr, 0, true, nullptr, "颜色", true), -1);
  EXPECT_EQ(QApplication::topLevelWidgets().size(), windows);
}

}  // namespace
