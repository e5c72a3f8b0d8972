// Dialogs opened from the real main window's menus.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>

#include "controls/text_box.h"
#include "filterui/frm_preview_filters.h"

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
    // Passes over a text without "&", one that ends in it, and "&&", which stands for a literal
    // ampersand. Only the first "&" counts: "A && &B" is passed over.
    if (amp < 0 || amp + 1 >= t.size() || t[amp + 1] == QLatin1Char('&')) continue;
    // QLabel treats "&" as a mnemonic only when it has a buddy.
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
      // Set before the checks, since a failing ASSERT leaves only the lambda; the test can then
      // still tell a failed check from a dialog that never appeared.
      shown = true;
      for (const char* text : c.labels) {
        auto* label = qobject_cast<QLabel*>(test::RealWindow::WidgetWithText(&d, QString::fromUtf8(text)));
        ASSERT_TRUE(label) << text;
        EXPECT_TRUE(label->buddy()) << text;
      }
      // Catches labels that the case doesn't list, too.
      EXPECT_EQ(LabelsShowingTheirMark(d), std::vector<std::string>{}) << c.array << c.index;
      d.reject();
    });
    // The handler above must be in place before this opens the dialog.
    ASSERT_TRUE(w.Trigger(c.array, c.index)) << c.array << c.index;
    EXPECT_TRUE(shown) << c.array << c.index;
  }
}

// Where every part of a dialog stands and whether it shows.
std::vector<std::pair<QRect, bool>> FrameOf(QWidget& dialog) {
  // The dialog's own rectangle comes first, then its descendants at any depth. Each geometry is
  // relative to the widget's parent, and isVisibleTo leaves out whether the dialog itself is on
  // screen. Two frames compare entry by entry, so a part added or removed makes them differ as
  // well.
  std::vector<std::pair<QRect, bool>> frame{{dialog.rect(), true}};
  for (QWidget* w : dialog.findChildren<QWidget*>()) frame.emplace_back(w->geometry(), w->isVisibleTo(&dialog));
  return frame;
}

void SendAlt(QWidget& to, QEvent::Type type) {
  // The press reports Alt as held and the release as let go, so the key and the modifiers tell the
  // same story.
  QKeyEvent alt(type, Qt::Key_Alt, type == QEvent::KeyPress ? Qt::AltModifier : Qt::NoModifier);
  QApplication::sendEvent(&to, &alt);
}

TEST(WindowDialogs, AltResetInAPreviewFilterDialogKeepsItsOwnFrame) {
  // Radial blur (angle dial and one row) and the kaleidoscope (angle, rows, edge options).
  struct Case { int16_t index; const char* array; int32_t angle; } cases[] = {{3, "Blur", 45}, {12, "Distort", 45}};
  for (const Case& c : cases) {
    test::RealWindow w;
    w.Open(w.Copy("app/photo24.bmp"));
    bool shown = false;
    test::WhenShown<FrmPreViewFilters>([&](FrmPreViewFilters& d) {
      shown = true;
      // Moves the angle off its starting value: with 10 typed, only a real reset can bring back
      // 45.
      d.TxtAngle()->SetText("10");
      ASSERT_EQ(d.Inputs().Angle, 10);
      // Taken after the typing and before Alt goes down, so the comparison below covers both the
      // change of the button and the reset.
      const auto frame = FrameOf(d);
      const QSize size = d.size();
      SendAlt(d, QEvent::KeyPress);
      // The cancel button doubles as the reset button while Alt is down; its caption confirms the
      // switch before the click relies on it.
      ASSERT_EQ(d.CmdCancel()->text(), QStringLiteral("复位"));
      d.CmdCancel()->click();
      EXPECT_TRUE(d.isVisible()) << "a reset leaves the dialog open";
      EXPECT_EQ(d.Inputs().Angle, c.angle);
      EXPECT_EQ(d.size(), size);
      EXPECT_TRUE(FrameOf(d) == frame) << c.array << c.index << ": a part moved, or one shows that did not";
      // Alt has to be released before the last click, or that click would reset once more instead
      // of cancelling the dialog.
      SendAlt(d, QEvent::KeyRelease);
      EXPECT_EQ(d.CmdCancel()->text(), QStringLiteral("取消"));
      d.CmdCancel()->click();
    });
    ASSERT_TRUE(w.Trigger(c.array, c.index));
    EXPECT_TRUE(shown) << c.array << c.index;
  }
}

}  // namespace
