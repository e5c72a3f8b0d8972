// Dialogs opened from the real main window's menus.
#include <gtest/gtest.h>

#include <QDialog>
#include <QLabel>

#include "support/when_shown.h"
#include "support/window/real_window.h"

namespace {

// The labels of a dialog whose text marks an access key ("&" before a letter) but that
// lead nowhere: such a label shows the "&" instead of underlining the letter.
std::vector<std::string> LabelsShowingTheirMark(QWidget& dialog) {
  std::vector<std::string> shown;
  for (QLabel* l : dialog.findChildren<QLabel*>()) {
    const QString t = l->text();
    const qsizetype amp = t.indexOf(QLatin1Char('&'));
    if (amp < 0 || amp + 1 >= t.size() || t[amp + 1] == QLatin1Char('&')) continue;
    if (!l->buddy()) shown.push_back(t.toStdString());
  }
  return shown;
}

TEST(WindowDialogs, EveryModeOfTheAdjustmentDialogUnderlinesItsAccessKeys) {
  struct Case { const char* fixture; const char* array; int16_t index; std::vector<const char*> labels; } cases[] = {
      {"app/photo24.bmp", "Adjust", 8, {"预设(&E)：", "色相(&H):", "饱和度(&A):", "明度(&I):"}},
      {"app/photo24.bmp", "Adjust", 14, {"色阶(&L):"}},
      {"app/photo24.bmp", "Adjust", 15, {"阈值色阶(&T):"}},
      {"app/photo24.bmp", "Adjust", 23, {"数量(&A):", "色调宽度(&T):", "饱和度(&S):", "数量(&U):", "色调宽度(&N):",
                                          "饱和度(&D):", "半径(&R):", "颜色校正(&C):"}},
      {"app/indexed8.bmp", "ColorTableMenu", -1, {"颜色表(&T):"}},
  };
  for (const Case& c : cases) {
    test::RealWindow w;
    w.Open(w.Copy(c.fixture));
    bool shown = false;
    test::WhenShown<QDialog>([&](QDialog& d) {
      shown = true;
      for (const char* text : c.labels) {
        auto* label = qobject_cast<QLabel*>(test::RealWindow::WidgetWithText(&d, QString::fromUtf8(text)));
        ASSERT_TRUE(label) << text;
        EXPECT_TRUE(label->buddy()) << text;
      }
      EXPECT_EQ(LabelsShowingTheirMark(d), std::vector<std::string>{}) << c.array << c.index;
      d.reject();
    });
    ASSERT_TRUE(w.Trigger(c.array, c.index)) << c.array << c.index;
    EXPECT_TRUE(shown) << c.array << c.index;
  }
}

}  // namespace
