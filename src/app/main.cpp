#include <QApplication>
#include <QFont>
#include <QMainWindow>

#include "platform/ui/message_box_dialog.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  app.setFont(QFont(QStringLiteral("WenQuanYi Micro Hei"), 9));
  platform::InstallMessageBoxDialog();
  QMainWindow window;
  window.setWindowTitle(QStringLiteral("Dravn TessaLine 2.3"));
  window.resize(1024, 720);
  window.show();
  return app.exec();
}
