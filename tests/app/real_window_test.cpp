// The fixture itself: the program's window answers menus, accelerators and tool keys.
#include <gtest/gtest.h>

#include <QAction>

#include "controls/tool_button.h"
#include "panels/tool_box/tool_box.h"
#include "settings/app_settings.h"
#include "support/window/real_window.h"
#include "view/canvas.h"

namespace {

TEST(RealWindow, OpensADocumentAndAnswersMenusKeysAndToolLetters) {
  test::RealWindow w;
  EXPECT_FALSE(w.Item("Selection", 0)->isEnabled()) << "no document: nothing to select";
  ::Canvas& view = w.Open(w.Copy("formats/bmp/rgb24.bmp"));
  ASSERT_TRUE(view.Cimg);

  // A menu click selects all; the accelerator Ctrl+D takes it away again.
  ASSERT_TRUE(w.Trigger("Selection", 0));
  EXPECT_FALSE(view.Selection->UseDefaultSetting());
  EXPECT_TRUE(w.Item("Selection", 1)->isEnabled());
  w.FocusView();
  w.Key(Qt::Key_D, Qt::ControlModifier);
  EXPECT_TRUE(view.Selection->UseDefaultSetting());

  // H released alone picks the hand tool; the tool box shows it.
  w.Key(Qt::Key_H);
  EXPECT_EQ(AppSettings::LastSelectedTool, 11);
  EXPECT_EQ(w.Parts().Upper().Tools()->Button(11)->ButtonState(), controls::ToolButtonState::Selected);
}

}  // namespace
