// The levels dialog on a document: fresh values, marker drags, the number boxes with
// their corrections and wheel steps, the histogram band, presets, automatic levels on
// grey, the channel switch and the values kept by the options button.
#include <QPushButton>
#include <QLineEdit>
#include <QWheelEvent>

#include "adjust/ui/levels_dialog.h"
#include "controls/text_box.h"
#include "controls/xp_combox.h"
#include "curves_levels_fixture.h"
#include "support/recording_message_box.h"

namespace {

using adjust_ui::LevelsDialog;

// Plays mouse, wheel and focus input into the levels dialog and compares the document's bytes with
// the result of the level tables, or with the bytes from before the dialog. Each test makes a
// document, then opens the dialog on it. Marker drags apply on release and presets at once, while
// a wheel step waits for the countdown that Tick advances. Because the expected bytes are computed
// from the dialog's own Levels(), the tests check those numbers separately. Cancel and Undo must
// both lead back to the first bytes.
void Send(QWidget* w, QEvent::Type type, QPointF p, Qt::MouseButtons buttons) {
  // Qt reports a move with no causing button; the held ones travel in buttons, which is why a
  // release passes none there.
  QMouseEvent e(type, p, w->mapToGlobal(p), type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton, buttons,
                Qt::NoModifier);
  QApplication::sendEvent(w, &e);
}

class LevelsDialogTest : public test::CurvesLevelsTest<LevelsDialog> {
 public:
  // The order is input black, grey and white, then output black and white; the indexes of Enter
  // and Wheel follow it.
  std::vector<std::string> Texts() const {
    std::vector<std::string> out;
    for (int i = 0; i < 5; ++i) out.push_back(dlg->TxtLevel(i)->Text());
    return out;
  }
  // The box takes the focus, gets a text and is left.
  void Enter(int i, const std::string& text) {
    controls::TextBox* box = dlg->TxtLevel(i);
    box->SetFocus();
    // Lets the focus arrive before the text changes, so that the box is really the one being
    // edited.
    QApplication::processEvents();
    box->SetText(text);
    // Only the focus moves to the OK button, nothing is clicked. Leaving the box is what sets off
    // its check and correction.
    dlg->CmdOk()->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
  }
  void Wheel(int i, bool up) {
    QWidget* edit = dlg->TxtLevel(i)->EditWindow();
    // 120 is one notch of a common wheel in Qt's angle units; the sign gives the direction.
    QWheelEvent e(QPointF(5, 5), edit->mapToGlobal(QPointF(5, 5)), QPoint(), QPoint(0, up ? 120 : -120), Qt::NoButton,
                  Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(edit, &e);
  }
};

TEST_F(LevelsDialogTest, FreshValuesAndOkWithoutAChange) {
  MakeDocument(40, 30, 24);
  Open();
  EXPECT_EQ(Texts(), (std::vector<std::string>{"0", "127", "255", "0", "255"}));
  EXPECT_EQ(Bytes(), before);
  dlg->CmdOk()->click();
  EXPECT_EQ(Steps(), 1);
  EXPECT_EQ(Bytes(), before);  // the default is the identity
  canvas->Undo();
  EXPECT_EQ(Bytes(), before);
}

TEST_F(LevelsDialogTest, MarkerDragsKeepTheGreyRatioAndCommitTheToneCoreResult) {
  MakeDocument(40, 30, 24);
  Open();
  QWidget* strip = dlg->InputSlider();
  Send(strip, QEvent::MouseButtonPress, QPointF(4, 4), Qt::LeftButton);  // black
  // Strip positions carry a 4 pixel offset, so 104 means 100. The grey marker keeps its share of
  // the span: 100 + 155 x 127 / 255 = 177.
  Send(strip, QEvent::MouseMove, QPointF(104, 4), Qt::LeftButton);
  EXPECT_EQ(dlg->Levels()[0].InputBlack, 100);
  EXPECT_EQ(dlg->Levels()[0].InputGray, 177);
  EXPECT_EQ(dlg->TxtLevel(1)->Text(), "177");
  Send(strip, QEvent::MouseMove, QPointF(400, 4), Qt::LeftButton);
  EXPECT_EQ(dlg->Levels()[0].InputBlack, 253);  // 2 short of white
  // Back from the clamped end within the same drag: 54 - 4 leaves black at 50 for the release.
  Send(strip, QEvent::MouseMove, QPointF(54, 4), Qt::LeftButton);
  Send(strip, QEvent::MouseButtonRelease, QPointF(54, 4), Qt::NoButton);
  EXPECT_EQ(dlg->CmbPreSet()->ListIndex(), adjust_ui::kLevelCustomPreset);
  EXPECT_FALSE(dlg->Debounce()->Pending());
  // Output black 255 and white 0 invert.
  QWidget* out = dlg->OutPutSlider();
  Send(out, QEvent::MouseButtonPress, QPointF(10, 4), Qt::LeftButton);  // black: nearer
  Send(out, QEvent::MouseMove, QPointF(600, 4), Qt::LeftButton);
  Send(out, QEvent::MouseButtonRelease, QPointF(600, 4), Qt::NoButton);
  // Both output markers now stand at 255. White has to win the tie, or this drag would pull black
  // back down to 0.
  Send(out, QEvent::MouseButtonPress, QPointF(255 + 4, 4), Qt::LeftButton);  // a tie: white
  Send(out, QEvent::MouseMove, QPointF(-20, 4), Qt::LeftButton);
  Send(out, QEvent::MouseButtonRelease, QPointF(-20, 4), Qt::NoButton);
  EXPECT_EQ(dlg->Levels()[0].OutputWhite, 0);
  EXPECT_EQ(dlg->Levels()[0].OutputBlack, 255);
  const std::vector<uint8_t> expected = Expected(adjust_ui::LevelTables(dlg->Levels()));
  EXPECT_EQ(Bytes(), expected);
  dlg->CmdOk()->click();
  EXPECT_EQ(Bytes(), expected);
  canvas->Undo();
  EXPECT_EQ(Bytes(), before);
}

TEST_F(LevelsDialogTest, BoxesCorrectWhatIsLeftOutOfRangeEmptyOrNoNumber) {
  MakeDocument(20, 10, 24);
  Open();
  test::MessageBoxes().Clear();
  Enter(2, "300");
  EXPECT_EQ(dlg->TxtLevel(2)->Text(), "255");
  ASSERT_EQ(test::MessageBoxes().Shown.size(), 1u);
  // The lower bound follows the black marker: 0 + 2. In the same way 253 is the highest black
  // below a white of 255.
  EXPECT_EQ(test::MessageBoxes().Shown[0].Prompt, "要求2和255之间的整数。已插入最接近的数值。");
  EXPECT_EQ(test::MessageBoxes().Shown[0].Title, "色阶");
  Enter(0, "253");
  EXPECT_EQ(dlg->Levels()[0].InputBlack, 253);  // the maximum itself applies
  Enter(3, "abc");
  EXPECT_EQ(dlg->TxtLevel(3)->Text(), "0");
  ASSERT_EQ(test::MessageBoxes().Shown.size(), 2u);
  // Searching from position 0 and expecting 0 is a test for the beginning of the text; the range
  // that follows is left open.
  EXPECT_EQ(test::MessageBoxes().Shown[1].Prompt.rfind("无效数字项，要求", 0), 0u);
  Enter(4, "");
  EXPECT_EQ(dlg->TxtLevel(4)->Text(), "255");
  EXPECT_EQ(dlg->Levels()[0].OutputWhite, 255);
  dlg->CmdCancel()->click();
  EXPECT_EQ(Bytes(), before);
}

TEST_F(LevelsDialogTest, WheelStepsStayWithinTheEditedBoxRange) {
  MakeDocument(20, 10, 24);
  Open();
  // Narrows the input span so that the limit for black falls to 10 - 2 = 8, within reach of a few
  // wheel steps.
  Enter(2, "10");
  ASSERT_EQ(dlg->Levels()[0].InputWhite, 10);
  controls::TextBox* black = dlg->TxtLevel(0);
  black->SetFocus();
  QApplication::processEvents();
  black->SetText("8");
  Wheel(0, true);  // W - 2 is the top
  EXPECT_EQ(black->Text(), "8");
  EXPECT_EQ(dlg->Levels()[0].InputBlack, 8);
  // Eight steps lead from 8 to 0; the ninth shows that the wheel stops there.
  for (int i = 0; i < 9; ++i) Wheel(0, false);
  EXPECT_EQ(black->Text(), "0");
  EXPECT_EQ(dlg->Levels()[0].InputBlack, 0);
  EXPECT_EQ(dlg->Levels()[0].InputGray, 5);  // still at its ratio between 0 and 10
  Wheel(0, true);
  EXPECT_EQ(dlg->Levels()[0].InputBlack, 1);
  EXPECT_TRUE(dlg->Debounce()->Pending());
  // The wheel step has changed the value but not yet the picture; three ticks make the waiting
  // run.
  Tick(3);
  EXPECT_EQ(Bytes(), Expected(adjust_ui::LevelTables(dlg->Levels())));
  dlg->CmdCancel()->click();
  EXPECT_EQ(Bytes(), before);
}

TEST_F(LevelsDialogTest, HistogramBandInvertsItsColumnsAndChangesNoValue) {
  MakeDocument(40, 30, 24);
  Open();
  QWidget* hist = dlg->PicHist();
  const QImage plain = dlg->PicHist()->Snapshot();
  // The drag goes leftwards on purpose: the band must cover the same columns whichever end was
  // pressed first. The fractions are cut off, giving columns 20 to 49, with the right end left
  // out.
  Send(hist, QEvent::MouseButtonPress, QPointF(50.6, 40), Qt::LeftButton);
  Send(hist, QEvent::MouseMove, QPointF(20.2, 40), Qt::LeftButton);
  const QImage band = dlg->PicHist()->Snapshot();
  ASSERT_EQ(band.size(), plain.size());
  for (int y = 0; y < band.height(); ++y)
    for (int x = 0; x < band.width(); ++x) {
      const bool inside = x >= 20 && x < 50 && y >= 1 && y < 101;
      // Inverting the whole pixel also clears its alpha, so the opaque alpha is put back before
      // comparing.
      const QRgb want = inside ? ~plain.pixel(x, y) | 0xFF000000u : plain.pixel(x, y);
      ASSERT_EQ(band.pixel(x, y), want) << x << "," << y;
    }
  // Far beyond the box the band stops at column 257.
  Send(hist, QEvent::MouseMove, QPointF(900, 40), Qt::LeftButton);
  EXPECT_EQ(dlg->PicHist()->Snapshot().pixel(256, 50), ~plain.pixel(256, 50) | 0xFF000000u);
  EXPECT_EQ(dlg->PicHist()->Snapshot().pixel(257, 50), plain.pixel(257, 50));
  // The release removes the band, so the box must look exactly as it did before the press.
  Send(hist, QEvent::MouseButtonRelease, QPointF(900, 40), Qt::NoButton);
  EXPECT_EQ(dlg->PicHist()->Snapshot(), plain);
  EXPECT_EQ(Texts(), (std::vector<std::string>{"0", "127", "255", "0", "255"}));
  EXPECT_FALSE(dlg->Debounce()->Pending());
  EXPECT_EQ(Bytes(), before);
}

TEST_F(LevelsDialogTest, RestoreBeforeBringsBackWhatTheOptionsButtonKept) {
  MakeDocument(20, 10, 24);
  Open();
  dlg->CmbPreSet()->SetListIndex(3);
  // A copy, not a reference, since the next preset changes the dialog's set.
  const adjust_ui::LevelSet kept = dlg->Levels();
  dlg->CmdOption()->click();
  dlg->CmbPreSet()->SetListIndex(10);
  // Without a real difference here the restore below would prove nothing.
  ASSERT_NE(dlg->Levels(), kept);
  dlg->RestoreBefore();
  EXPECT_EQ(dlg->Levels(), kept);
  EXPECT_EQ(Texts(), (std::vector<std::string>{"10", "127", "245", "0", "255"}));
  // No tick comes before this check: the restore updates the picture itself, not just the boxes.
  EXPECT_EQ(Bytes(), Expected(adjust_ui::LevelTables(kept)));
  dlg->CmdCancel()->click();
  EXPECT_EQ(Bytes(), before);
}

TEST_F(LevelsDialogTest, PresetsChannelsAndAutoOnGrey) {
  MakeDocument(20, 10, 24);
  Open();
  dlg->CmbPreSet()->SetListIndex(10);
  // This preset sets the channels apart: entries 1 and 3 get different greys, and channel item 1
  // below shows entry 1.
  EXPECT_EQ(dlg->Levels()[1].InputGray, 111);
  EXPECT_EQ(dlg->Levels()[3].InputGray, 146);
  EXPECT_EQ(Bytes(), Expected(adjust_ui::LevelTables(dlg->Levels())));
  const std::vector<uint8_t> shown = Bytes();
  dlg->CmbChannel()->SetListIndex(1);
  EXPECT_EQ(dlg->TxtLevel(1)->Text(), "111");
  dlg->CmbChannel()->SetListIndex(0);
  EXPECT_EQ(Bytes(), shown);
  EXPECT_FALSE(dlg->Debounce()->Pending());
  // The first dialog is closed and destroyed before the document it works on is replaced.
  dlg->reject();
  dlg.reset();

  MakeDocument(40, 20, 8);
  Open();
  dlg->CmdAuto()->click();
  const adjust_ui::LevelSet& v = dlg->Levels();
  // A grey picture has a single set of tones, so automatic levels give entries 1 to 3 the same
  // values and leave the combined entry 0 at its defaults.
  EXPECT_EQ(v[1], v[2]);
  EXPECT_EQ(v[2], v[3]);
  EXPECT_EQ(v[0].InputBlack, 0);
  EXPECT_EQ(v[0].InputGray, 127);
  EXPECT_EQ(v[0].InputWhite, 255);
  EXPECT_EQ(dlg->CmbPreSet()->ListIndex(), adjust_ui::kLevelCustomPreset);
  dlg->CmdOk()->click();
  canvas->Undo();
  EXPECT_EQ(Bytes(), before);
}

// The dialog as it shows: a picture of one grey, 100, has one full black bar in the
// histogram, in column 101 of the box (column 0 is its edge), and none elsewhere.
TEST_F(LevelsDialogTest, TheDialogShowsTheHistogramOfThePicture) {
  MakeDocument(120, 80, 24);
  // Fills whole strides, row padding included, so every colour byte of the picture is 100.
  std::fill_n(canvas->Cimg->Pointer(), size_t(canvas->Cimg->Stride()) * 80, uint8_t(100));
  Redraw();
  Open();
  const QImage shot = dlg->grab().toImage().convertToFormat(QImage::Format_RGB32);
  const QPoint box = dlg->PicHist()->mapTo(dlg.get(), QPoint(0, 0));
  // The mask drops the alpha byte. Rows 1, 50 and 100 are the top, middle and bottom of the box's
  // interior, so the bar must have full height.
  for (int y : {1, 50, 100}) EXPECT_EQ(shot.pixel(box + QPoint(101, y)) & 0xFFFFFF, 0u) << y;
  // Columns 100 and 102 are the direct neighbours, which shows that the bar is one column wide.
  for (int x : {2, 100, 102, 200, 256}) EXPECT_EQ(shot.pixel(box + QPoint(x, 50)) & 0xFFFFFF, 0xF0F0F0u) << x;
  // Saves the picture for viewing only when the variable is set; the result of the test does not
  // depend on it.
  if (const char* dir = std::getenv("TL_GRAB_DIR")) shot.save(QString::fromUtf8(dir) + "/levels_dialog.png");
}

}  // namespace
