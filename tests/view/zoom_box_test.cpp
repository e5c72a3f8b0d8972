// The zoom entry box: its key filter, its validation and what it applies.
#include <QCoreApplication>
#include <QFocusEvent>

#include "canvas_fixture.h"
#include "view/zoom_box.h"

namespace {

class ZoomBoxTest : public test::CanvasTest {
 protected:
  void SetUp() override {
    CanvasTest::SetUp();
    Load(100, 100, 24);
    box = canvas->TxtZoomFactor();
    Focus(QEvent::FocusIn, Qt::TabFocusReason);  // keeps "100.00%"
  }
  void Focus(QEvent::Type type, Qt::FocusReason reason) {
    QFocusEvent e(type, reason);
    QCoreApplication::sendEvent(box, &e);
  }
  // Types into an emptied box and presses Enter.
  void Enter(const QString& keys) {
    box->clear();
    test::Type(box, keys);
    test::Key(box, Qt::Key_Return, "\r");
  }
  const std::vector<MessageBox::Request>& Shown() const { return test::MessageBoxes().Shown; }

  view::ZoomBox* box = nullptr;
};

TEST_F(ZoomBoxTest, KeyFilterTakesOnlyWhatANumberNeeds) {
  box->clear();
  test::Type(box, "1a2..5%%");
  EXPECT_EQ(box->text(), "12.5%");
  box->clear();
  test::Type(box, "%-3");  // "%" needs a digit before it
  EXPECT_EQ(box->text(), "-3");
  box->setText("25");
  box->setCursorPosition(1);
  test::Type(box, "%");  // only at the end
  EXPECT_EQ(box->text(), "25");
  test::Key(box, Qt::Key_C, QString(QChar(3)), Qt::ControlModifier);  // no clipboard shortcuts
  test::Key(box, Qt::Key_Backspace, "\b");
  EXPECT_EQ(box->text(), "5");
  EXPECT_TRUE(Shown().empty());
}

TEST_F(ZoomBoxTest, AValueInsideTheBoundsIsApplied) {
  Enter("150");
  EXPECT_DOUBLE_EQ(canvas->ZoomFactor(), 1.5);
  EXPECT_EQ(box->text(), "150%");
  EXPECT_EQ(canvas->Geometry().VisibleWidth, 150);
  EXPECT_TRUE(Shown().empty());
}

TEST_F(ZoomBoxTest, ValuesOutsideTheBoundsTakeTheNearestOne) {
  // 100 x 100: the lower bound is 2 / 100 = 2 %.
  Enter("1%");
  EXPECT_EQ(box->text(), "2.00%");
  EXPECT_DOUBLE_EQ(canvas->ZoomFactor(), 0.02);
  ASSERT_EQ(Shown().size(), 1u);
  EXPECT_EQ(Shown()[0].Prompt, "要求2.00%和2000%之间的整数。已插入最接近的数值。");
  EXPECT_EQ(Shown()[0].Style & 0xF0, 0x10);
  EXPECT_EQ(Shown()[0].Title, MessageBox::kDefaultTitle);

  Enter("5000");
  EXPECT_EQ(box->text(), "2000%");
  EXPECT_DOUBLE_EQ(canvas->ZoomFactor(), 20);
  EXPECT_EQ(Shown().size(), 2u);
}

TEST_F(ZoomBoxTest, AnInvalidEntryPutsTheKeptTextBack) {
  box->setText("abc");
  Focus(QEvent::FocusOut, Qt::TabFocusReason);
  EXPECT_EQ(box->text(), "100.00%");
  ASSERT_EQ(Shown().size(), 1u);
  EXPECT_EQ(Shown()[0].Prompt, "无效数字项，要求2.00%和2000%之间的整数。已插入前一个值。");
  EXPECT_DOUBLE_EQ(canvas->ZoomFactor(), 1);

  // Switching windows or opening a menu is not leaving the box.
  box->setText("abc");
  Focus(QEvent::FocusOut, Qt::ActiveWindowFocusReason);
  Focus(QEvent::FocusOut, Qt::PopupFocusReason);
  EXPECT_EQ(box->text(), "abc");
  EXPECT_EQ(Shown().size(), 1u);
}

// Whatever is typed, refused or put back, the box ends up showing the view's zoom:
// leaving it never jumps to another zoom, and the bound it wrote itself is not
// refused a second time.
TEST_F(ZoomBoxTest, TheBoxAlwaysShowsTheViewsZoom) {
  Load(6, 6, 24);  // the lower bound is 2 / 6 = 33.33 %
  Focus(QEvent::FocusIn, Qt::TabFocusReason);
  auto shown = [&] { return view::LeadingNumber(box->text().toStdString()) / 100; };
  auto expectInStep = [&](const char* step) {
    SCOPED_TRACE(step);
    EXPECT_NEAR(shown(), canvas->ZoomFactor(), 0.00005);
  };
  Enter("5000");
  expectInStep("5000 clamped");
  Enter("1");
  ASSERT_EQ(box->text(), "33.33%");
  expectInStep("1 clamped");
  test::Type(box, ".");
  EXPECT_EQ(box->text(), "33.33%");
  Focus(QEvent::FocusOut, Qt::TabFocusReason);
  expectInStep("left after the clamp");
  EXPECT_EQ(Shown().size(), 2u) << "no message for the box's own bound";

  // An invalid entry puts back the zoom in force, not the text the box had when it
  // took the focus.
  Focus(QEvent::FocusIn, Qt::TabFocusReason);
  Enter("5000");
  box->setText("-");
  Focus(QEvent::FocusOut, Qt::TabFocusReason);
  EXPECT_EQ(box->text(), "2000%");
  expectInStep("invalid entry");
  EXPECT_DOUBLE_EQ(canvas->ZoomFactor(), 20);
  Focus(QEvent::FocusOut, Qt::TabFocusReason);
  EXPECT_DOUBLE_EQ(canvas->ZoomFactor(), 20);
}

TEST_F(ZoomBoxTest, LeavingTheBoxAppliesKeepingTheScrollOffsets) {
  Load(2000, 2000, 24);
  canvas->SetZoomFactor(2, 1);
  canvas->SetHoriVertPos(300, 200, false);
  box->setText("200");
  Focus(QEvent::FocusOut, Qt::TabFocusReason);
  EXPECT_DOUBLE_EQ(canvas->ZoomFactor(), 2);
  EXPECT_DOUBLE_EQ(canvas->Geometry().ScrollX, 300);  // not recentred
  EXPECT_DOUBLE_EQ(canvas->Geometry().ScrollY, 200);
  // A view without a document has nothing to check or apply.
  canvas->DisposeAll();
  box->setText("abc");
  Focus(QEvent::FocusOut, Qt::TabFocusReason);
  EXPECT_TRUE(Shown().empty());
}

}  // namespace
