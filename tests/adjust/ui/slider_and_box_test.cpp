// The rows of the tone dialogs: the three slider geometries, dragging a slider thumb
// (a pause runs, the release runs once), hover, and the number box: signed texts, the
// wheel, and leaving a box with a text out of range or none at all.
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>

#include "adjust_dialog_fixture.h"
#include "adjust/ui/number_box.h"
#include "support/recording_message_box.h"
#include "support/test_environment.h"

namespace {

using adjust_ui::SliderGeometry;
namespace Geometries = adjust_ui::SliderGeometries;
using test::AdjustDialogTest;

// Covers both directions of the mapping, ValueAt from pointer to value and ThumbPosOf from value
// to thumb. In these rows a pointer x lies 4 pixels right of the thumb position for the same
// value: the channel mixer's -200 is at pointer 4 and its 200 at 249, a travel of 245 pixels for
// 400 values.
TEST(SliderGeometry, PointerAndValueMapAsEachDialogDrawsThem) {
  struct Case {
    const char* name;
    SliderGeometry g;
    double x;
    int32_t value;
  };
  // Positions beyond either end clamp to the limits. For black and white one pixel is worth nearly
  // two values, so the neighbours 139 and 140 give 51 and 53 and no whole pixel gives 52. The
  // selective colour 110.5 works out at 6.5, which rounds to the even 6.
  const Case fromPointer[] = {
      {"channel mixer, start", Geometries::ChannelMixer, 4, -200},
      {"channel mixer, end", Geometries::ChannelMixer, 249, 200},
      {"channel mixer, beyond", Geometries::ChannelMixer, 400, 200},
      {"channel mixer, before", Geometries::ChannelMixer, -20, -200},
      {"black and white 139", Geometries::BlackAndWhite, 139, 51},
      {"black and white 140", Geometries::BlackAndWhite, 140, 53},
      {"selective colour, half to even", Geometries::SelectiveColor, 110.5, 6},
      {"selective colour, end", Geometries::SelectiveColor, 204, 100},
  };
  for (const Case& c : fromPointer) EXPECT_EQ(c.g.ValueAt(c.x), c.value) << c.name;
  // Here the expected field is the thumb position, and the input comes from the values array
  // below. Value 0 lies at 200 x 245 / 400 = 122.5 and rounds to the even 122, while 100 lies at
  // 183.75 and rounds to 184.
  const Case toThumb[] = {
      {"channel mixer 0 (122.5)", Geometries::ChannelMixer, 0, 122},
      {"channel mixer 100 (183.75)", Geometries::ChannelMixer, 0, 184},
      {"black and white 300", Geometries::BlackAndWhite, 0, 269},
      {"selective colour -100", Geometries::SelectiveColor, 0, 0},
  };
  // Paired with the rows above by index, so both lists must keep the same order and length.
  const int32_t values[] = {0, 100, 300, -100};
  for (size_t i = 0; i < std::size(toThumb); ++i)
    EXPECT_EQ(toThumb[i].g.ThumbPosOf(values[i]), toThumb[i].value) << toThumb[i].name;
}

TEST(NumberBoxTexts, SignedTextsAndWheelSteps) {
  EXPECT_EQ(adjust_ui::SignedText(25), "+25");
  EXPECT_EQ(adjust_ui::SignedText(0), "0");
  EXPECT_EQ(adjust_ui::SignedText(-30), "-30");
  // The wheel delta sits in the high 16 bits as a signed number, 120 a notch, so a negative delta
  // has to survive the cast and the shift.
  const uint32_t up = uint32_t(120) << 16, down = uint32_t(-120) << 16;
  // At a limit the step yields nullopt rather than the limit again, so a caller can tell that
  // nothing changes.
  EXPECT_EQ(adjust_ui::WheelStep(200, up, -200, 200), std::nullopt);
  EXPECT_EQ(adjust_ui::WheelStep(-200, down, -200, 200), std::nullopt);
  EXPECT_EQ(adjust_ui::WheelStep(200, down, -200, 200), 199);
  EXPECT_EQ(adjust_ui::WheelStep(5, 0, -200, 200), 4);  // 0 counts as towards the user
  EXPECT_EQ(adjust_ui::BoxInteger("+25"), 25);
  EXPECT_EQ(adjust_ui::BoxInteger("-"), std::nullopt);
  // A number too large for 32 bits saturates at the end of the range, unlike a bare sign, which is
  // no number at all.
  EXPECT_EQ(adjust_ui::BoxInteger("-99999999999"), std::numeric_limits<int32_t>::min());
}

class Rows : public AdjustDialogTest {
 protected:
  // The document has to exist before the dialog is opened on it, and the base fixture has to be
  // set up before both.
  void SetUp() override {
    AdjustDialogTest::SetUp();
    MakeDocument(20, 10, 24);
    Open();
  }
  // Sends the event straight to the slider of the given row, with p in that slider's own
  // coordinates. As in Qt, button is the one that caused the event and buttons are those still
  // held after it: a move has no causing button, and a release no longer lists the left one.
  void Mouse(QEvent::Type type, QPointF p, Qt::MouseButton button, Qt::MouseButtons buttons, int row = 0) {
    adjust_ui::PictureSlider* s = dlg->Slider[size_t(row)];
    QMouseEvent e(type, p, s->mapToGlobal(p), button, buttons, Qt::NoModifier);
    QApplication::sendEvent(s, &e);
  }
  void Press(double x, int row = 0) { Mouse(QEvent::MouseButtonPress, {x, 4}, Qt::LeftButton, Qt::LeftButton, row); }
  void DragTo(double x, int row = 0) { Mouse(QEvent::MouseMove, {x, 4}, Qt::NoButton, Qt::LeftButton, row); }
  void Release(double x, int row = 0) {
    Mouse(QEvent::MouseButtonRelease, {x, 4}, Qt::LeftButton, Qt::NoButton, row);
  }
  // The same move as DragTo but with no button held, which is what separates hovering from
  // dragging.
  void Hover(double x) { Mouse(QEvent::MouseMove, {x, 4}, Qt::NoButton, Qt::NoButton); }
  void Wheel(int row, int32_t delta) {
    const QPoint at(5, 5);
    QWheelEvent e(at, dlg->Box[size_t(row)]->EditWindow()->mapToGlobal(at), QPoint(), QPoint(0, delta),
                  Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(dlg->Box[size_t(row)]->EditWindow(), &e);
  }
  // Focus into a box, then away to the OK button by the mouse.
  void Leave(int row) {
    dlg->Box[size_t(row)]->SetFocus();
    // Events are processed after each focus change, so that whatever the change posts has run
    // before the caller looks at the box.
    QApplication::processEvents();
    dlg->CmdOk()->setFocus(Qt::MouseFocusReason);
    QApplication::processEvents();
  }
};

TEST_F(Rows, ADragRunsOnlyOnAPauseAndOnceAtTheRelease) {
  test::MessageBoxes().Clear();
  Press(100);
  EXPECT_TRUE(dlg->IsUpdating());
  EXPECT_TRUE(dlg->Slider[0]->IsDragging());
  // Each new position restarts the countdown and only two ticks follow it, one short of the three
  // a run needs, so forty moves in a row run nothing.
  for (double x = 101; x <= 140; x += 1) {
    DragTo(x);
    dlg->Ticks->Fire();
    dlg->Ticks->Fire();
  }
  EXPECT_TRUE(dlg->Calls.empty());
  // Back to the point last handled: nothing, not even a restart, so the pause goes on.
  DragTo(140.2);
  dlg->Ticks->Fire();
  ASSERT_EQ(dlg->Calls.size(), 1u);  // the third tick of the pause
  // Pointer 140 gives 136 x 400 / 245 - 200 = 22.04, so 22. Mapped back, 22 lies at 222 x 245 /
  // 400 = 135.98, hence the thumb at 136 below.
  const int32_t v140 = Geometries::ChannelMixer.ValueAt(140);
  EXPECT_EQ(dlg->Calls[0].A, v140);
  EXPECT_EQ(dlg->Box[0]->Text(), adjust_ui::SignedText(v140));
  EXPECT_EQ(dlg->Slider[0]->ThumbPos(), 136);
  EXPECT_EQ(dlg->CmbPreset->ListIndex(), 0);  // "自定" only at the release
  DragTo(180);
  Release(180);
  EXPECT_FALSE(dlg->IsUpdating());
  ASSERT_EQ(dlg->Calls.size(), 2u);
  EXPECT_EQ(dlg->Calls[1].A, Geometries::ChannelMixer.ValueAt(180));
  EXPECT_EQ(dlg->CmbPreset->ListIndex(), test::StubAdjustDialog::kCustomPreset);
  // The release used up the pending run, so further ticks must not repeat it.
  Tick(20);
  EXPECT_EQ(dlg->Calls.size(), 2u);
  // A press counts as a step; its release runs it at once.
  Press(180);
  Release(180);
  EXPECT_EQ(dlg->Calls.size(), 3u);
  // A release with nothing pending any more runs nothing.
  Press(180);
  // Lets the run started by the press come by countdown. That is the fourth call, and the release
  // after it adds none.
  dlg->Ticks->Fire();
  Tick(3);
  Release(180);
  EXPECT_EQ(dlg->Calls.size(), 4u);
  EXPECT_TRUE(test::MessageBoxes().Shown.empty());
}

TEST_F(Rows, TheThumbLightsUpUnderThePointer) {
  adjust_ui::PictureSlider* s = dlg->Slider[0];
  const int32_t p = s->ThumbPos();
  ASSERT_EQ(p, 122);
  // Row 4 of the slider shows row 3 of the thumb picture, as the thumb is drawn one pixel down;
  // hence the comparisons with (4, 3) below.
  auto thumbPixel = [&] { return s->Snapshot().pixelColor(p + 4, 4); };
  const QColor normal = thumbPixel();
  Hover(p);
  EXPECT_FALSE(s->ThumbHover());  // the edges are not the thumb
  Hover(p + 4);
  EXPECT_TRUE(s->ThumbHover());
  EXPECT_NE(thumbPixel(), normal);
  EXPECT_EQ(thumbPixel(), adjust_ui::ThumbOverPicture().pixelColor(4, 3));
  Hover(p + 9);
  EXPECT_FALSE(s->ThumbHover());
  EXPECT_EQ(thumbPixel(), normal);
  EXPECT_EQ(normal, adjust_ui::ThumbNormalPicture().pixelColor(4, 3));
}

TEST_F(Rows, TypedValuesMoveTheThumbAndTheWheelStepsWithinTheRange) {
  dlg->Box[0]->SetText("100");
  EXPECT_EQ(dlg->Slider[0]->ThumbPos(), 184);
  EXPECT_EQ(dlg->Box[0]->Tag(), "100");
  dlg->Box[0]->SetText("200");
  Wheel(0, 120);
  // The text stays without a plus sign: at the limit the box is not rewritten. The step down does
  // rewrite it, in the signed form.
  EXPECT_EQ(dlg->Box[0]->Text(), "200");
  Wheel(0, -120);
  EXPECT_EQ(dlg->Box[0]->Text(), "+199");
  EXPECT_EQ(dlg->A(), 199);
  // The second row has its own range, -100 to 100, and stops at its own lower limit.
  dlg->Box[1]->SetText("-100");
  Wheel(1, -120);
  EXPECT_EQ(dlg->Box[1]->Text(), "-100");
  Wheel(1, 120);
  EXPECT_EQ(dlg->Box[1]->Text(), "-99");
  EXPECT_EQ(dlg->B, -99);
  EXPECT_EQ(dlg->Slider[1]->ThumbPos(), 1);
}

TEST_F(Rows, LeavingABoxGivesOneCorrectedValueAndOneMessage) {
  struct Case {
    const char* name;
    int row;
    const char* typed;
    const char* corrected;
    const char* message;
    const char* title;
  };
  // A number out of range becomes the nearest limit, while an empty text or a bare sign brings
  // back the last valid text, the "+12" or "7" set at the start of each round.
  const Case cases[] = {
      // The box's own check.
      {"own check, too large", 0, "250", "200", "要求-200和200之间的整数。已插入最接近的数值。", "Dravn TessaLine 2.3"},
      {"own check, empty", 0, "", "+12", "无效数字项，要求数字必须在-200和200之间的整数。已恢复原来的有效数字。",
       "Dravn TessaLine 2.3"},
      // The dialog's check.
      {"dialog check, too small", 1, "-150", "-100", "要求-100和100之间的整数。已插入最接近的数值。", "索引颜色"},
      {"dialog check, empty", 1, "", "7", "无效数字项，要求-100和100之间的整数。已插入前一个值。", "索引颜色"},
      {"dialog check, bare sign", 1, "-", "7", "无效数字项，要求-100和100之间的整数。已插入前一个值。", "索引颜色"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    dlg->Box[0]->SetText("+12");
    dlg->Box[1]->SetText("7");
    // Lets the run for these two values finish first, so that the count taken next is a clean
    // base.
    Tick(3);
    const size_t runs = dlg->Calls.size();
    test::MessageBoxes().Clear();
    // Writes into the inner edit field, as typing would, instead of through the box's SetText. The
    // invalid text then stays there unchecked until the focus leaves.
    dlg->Box[size_t(c.row)]->EditWindow()->setText(QString::fromUtf8(c.typed));
    Tick(10);
    EXPECT_EQ(dlg->Calls.size(), runs);  // nothing until the box is left
    Leave(c.row);
    EXPECT_EQ(dlg->Box[size_t(c.row)]->Text(), c.corrected);
    ASSERT_EQ(test::MessageBoxes().Shown.size(), 1u);
    const MessageBox::Request& shown = test::MessageBoxes().Shown[0];
    EXPECT_EQ(shown.Prompt, c.message);
    EXPECT_EQ(shown.Title, c.title);
    EXPECT_EQ(shown.Style & MessageBox::StyleIconMask, 16);
    // std::stoi accepts a leading plus, so "+12" reads as 12.
    const int32_t value = std::stoi(c.corrected);
    EXPECT_EQ(c.row == 0 ? dlg->A() : dlg->B, value);
    Tick(3);
    EXPECT_EQ(dlg->Calls.size(), runs + 1);
  }
}

TEST_F(Rows, APictureBoxClearsBackToItsPicture) {
  adjust_ui::PictureBox* strip = dlg->Strip[0];
  const QImage kept = strip->Snapshot();
  ASSERT_EQ(kept.pixelColor(0, 2), strip->Picture().pixelColor(0, 2));
  // The picture must vary along the row, or a clear to one flat colour could pass as its return.
  ASSERT_NE(kept.pixelColor(200, 2), kept.pixelColor(0, 2));
  strip->Line(0, 2, 240, 2, platform::Rgb(255, 0, 0));
  EXPECT_EQ(strip->Snapshot().pixelColor(100, 2), QColor(255, 0, 0));
  strip->Cls();
  EXPECT_EQ(strip->Snapshot(), kept);
}

// The dialog as the screen shows it: the thumbs, one lit under the pointer, and the
// reset caption while Alt is held. Saved as a picture under the test folder (and in
// TL_GRAB_DIR when that is set) for a look by eye.
TEST_F(Rows, TheDialogAsDrawn) {
  const int32_t p = dlg->Slider[1]->ThumbPos();
  // Only the second row is hovered, so the first serves as the unlit thumb to compare with.
  Mouse(QEvent::MouseMove, {p + 4.0, 4}, Qt::NoButton, Qt::NoButton, 1);
  QKeyEvent alt(QEvent::KeyPress, Qt::Key_Alt, Qt::AltModifier);
  QApplication::sendEvent(dlg.get(), &alt);
  const QImage shot = dlg->grab().toImage();
  const QByteArray dir = qgetenv("TL_GRAB_DIR");
  shot.save(QString::fromStdString(test::TempDir() + "/adjust_dialog.png"));
  if (!dir.isEmpty()) shot.save(QString::fromUtf8(dir) + "/adjust_dialog.png");
  EXPECT_EQ(dlg->CmdCancel()->text(), "复位");
  // The shot covers the whole dialog, so slider points are mapped into its coordinates first. They
  // match image pixels at a device pixel ratio of 1.
  const QPoint lit = dlg->Slider[1]->mapTo(dlg.get(), QPoint(p + 4, 4));
  const QPoint plain = dlg->Slider[0]->mapTo(dlg.get(), QPoint(dlg->Slider[0]->ThumbPos() + 4, 4));
  EXPECT_EQ(shot.pixelColor(lit), adjust_ui::ThumbOverPicture().pixelColor(4, 3));
  EXPECT_EQ(shot.pixelColor(plain), adjust_ui::ThumbNormalPicture().pixelColor(4, 3));
}

}  // namespace
