#include <QComboBox>
#include <QFileDialog>
#include <QTimer>

#include "file_menu_fixture.h"

namespace file_menu_test {
namespace {

using RealDialog = FileMenuFixture;

// Answers the next file dialog once it shows: picks a type (0 keeps the one it opened
// on), types a name and confirms, as the mouse and keyboard would.
void AnswerDialog(int typeIndex, const QString& name, QStringList* seenFilters, int* openedOn) {
  auto* timer = new QTimer;
  timer->setInterval(5);
  QObject::connect(timer, &QTimer::timeout, [=] {
    auto* dlg = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
    if (!dlg || !dlg->isVisible()) return;
    timer->stop();
    timer->deleteLater();
    auto* combo = dlg->findChild<QComboBox*>(QStringLiteral("fileTypeCombo"));
    *seenFilters = dlg->nameFilters();
    *openedOn = combo ? combo->currentIndex() + 1 : -1;
    if (combo && typeIndex > 0) {
      combo->setCurrentIndex(typeIndex - 1);
      emit combo->activated(typeIndex - 1);
      emit combo->textActivated(combo->currentText());
    }
    // Typing a new name drops the selection of the document's own file.
    dlg->selectFile(name);
    static_cast<QDialog*>(dlg)->accept();  // the dialog's own checks, then closing

  });
  timer->start();
}

// Save As through the real dialog: a name typed without an extension gets the
// chosen entry's.
TEST_F(RealDialog, SaveAsAppendsTheEntrysExtension) {
  CommonDialog::SetFileDialogProvider(nullptr);
  struct Case {
    int typeIndex;
    const char* written;
  };
  const std::string source = Copy("tif/rgb24.tif", "a.tif");
  Start({source});
  for (const Case& c : std::vector<Case>{{0, "x.tiff"}, {13, "y.sct"}, {12, "z.xwd"}, {14, "w.fits"}}) {
    SCOPED_TRACE(c.written);
    QStringList filters;
    int openedOn = 0;
    const QString bare = QString::fromUtf8(c.written).section(QLatin1Char('.'), 0, 0);
    AnswerDialog(c.typeIndex, bare, &filters, &openedOn);
    EXPECT_TRUE(Commands().SaveAs(Active()));
    EXPECT_EQ(openedOn, 4) << "the document's own type, TIFF";
    EXPECT_EQ(filters.size(), 15);
    EXPECT_TRUE(std::filesystem::exists(dir_ + "/" + c.written));
    EXPECT_TRUE(Prompts().empty());
  }
  EXPECT_EQ(Img().FileName(), dir_ + "/x.tiff") << "only the own type moves the document";
}

}  // namespace
}  // namespace file_menu_test
