/*
 * Sends synthetic drag and drop events to the window and to a document view, and checks which data
 * is accepted and which files open. The files open only after the drop handler has returned, so
 * each test runs the event loop before it looks at the tabs.
 */
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QUrl>

#include "frm_main_fixture.h"

namespace frm_main_test {
namespace {

using Drops = FrmMainFixture;

// The caller owns the returned object; the tests put it in a unique_ptr.
QMimeData* Urls(const std::vector<QUrl>& urls) {
  auto* data = new QMimeData;
  data->setUrls(QList<QUrl>(urls.begin(), urls.end()));
  return data;
}

// Sends the drop only if the target accepted the drag, as Qt does for a real one. The result tells
// whether the drag was accepted, not whether a file opened.
bool Drop(QWidget* target, QMimeData* data) {
  QDragEnterEvent enter(QPoint(50, 50), Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(target, &enter);
  const bool accepted = enter.isAccepted();
  if (accepted) {
    QDropEvent drop(QPointF(50, 50), Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &drop);
  }
  return accepted;
}

QUrl Local(const std::string& path) { return QUrl::fromLocalFile(QString::fromStdString(path)); }

TEST_F(Drops, FrmMainDroppedFilesOpenInOrderOnceTheDropReturns) {
  const std::string a = Picture("a.bmp"), b = Picture("目录/b 2.bmp");
  Start();
  std::unique_ptr<QMimeData> data(
      Urls({Local(a), QUrl("http://example.invalid/remote.bmp"), Local(dir_ + "/missing.bmp"), Local(b)}));
  // One local file among the addresses is enough for the drag to be accepted; an address list with
  // only remote entries is refused in the test below.
  ASSERT_TRUE(Drop(&W(), data.get()));
  EXPECT_EQ(W().TabDocument()->PanelCount(), 0) << "nothing opens inside the drop";
  QApplication::processEvents();
  EXPECT_EQ(TabFiles(), (std::vector<std::string>{a, b}));
  EXPECT_EQ(Prompts(), (std::vector<std::string>{"无法完成请求，因为他不是所指类型的文档."}))
      << "the missing local file reports; the remote address is never opened";
}

TEST_F(Drops, FrmMainFilesDroppedOnAViewOpenAndOtherDataIsRefused) {
  const std::string a = Picture("a.bmp"), b = Picture("b.bmp");
  Start({a});
  std::unique_ptr<QMimeData> data(Urls({Local(b)}));
  ASSERT_TRUE(Drop(W().Canvas(Shell::ActiveCanvasIndex)->Widget(), data.get()));
  QApplication::processEvents();
  EXPECT_EQ(TabFiles(), (std::vector<std::string>{a, b}));

  QMimeData text;
  text.setText(QString::fromStdString(a));
  EXPECT_FALSE(Drop(&W(), &text));
  std::unique_ptr<QMimeData> remote(Urls({QUrl("https://example.invalid/x.bmp")}));
  EXPECT_FALSE(Drop(&W(), remote.get()));
}

}  // namespace
}  // namespace frm_main_test
