/*
 * Opens the adjust and file menus of a window started on one picture and saves a grab of each as a
 * PNG, with no checks.
 */
#include <QMenu>
#include <QMenuBar>
#include "app/main_menu.h"
#include "frm_main_fixture.h"
namespace frm_main_test { namespace {
using Shot = FrmMainFixture;
TEST_F(Shot, TmpMenuShot) {
  Start({Picture("a.bmp")});
  for (const char* name : {"AdjustMenu", "FileMenu"}) {
    QMenu* m = W().Menu().Menu(name);
    W().menuBar()->setActiveAction(m->menuAction());
    for (int i = 0; i < 5; ++i) QApplication::processEvents();
    m->grab().save(QString("/tmp/h25/menu_%1.png").arg(name));
    m->hide();
    QApplication::processEvents();
  }
}
}}
