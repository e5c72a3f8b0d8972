// The curves dialog on a document: the frame's sequence (no preview at load, the
// measured wait, OK as one step, Esc, indexed palettes, the channel keys) and editing
// in the curve box with synthetic pointer events.
#include <QCheckBox>
#include <QPushButton>

#include "adjust/ui/curves_dialog.h"
#include "controls/tool_button.h"
#include "controls/xp_combox.h"
#include "curves_levels_fixture.h"

namespace {

using adjust_ui::CurvesDialog;
using Fixture = test::CurvesLevelsTest<CurvesDialog>;

// Curve units to the box's pixels.
QPoint Px(int x, int y) { return {x, 255 - y}; }
void Send(QWidget* w, QEvent::Type type, QPoint p, Qt::MouseButtons buttons, Qt::KeyboardModifiers mods = {}) {
  QMouseEvent e(type, QPointF(p), w->mapToGlobal(QPointF(p)),
                type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton, buttons, mods);
  QApplication::sendEvent(w, &e);
}
// A press and a release at one place.
void Click(QWidget* w, QPoint p, Qt::KeyboardModifiers mods = {}) {
  Send(w, QEvent::MouseButtonPress, p, Qt::LeftButton, mods);
  Send(w, QEvent::MouseButtonRelease, p, Qt::NoButton);
}

ToneTable Tone(const adjust_ui::CurveTable& t) {
  ToneTable out;
  for (size_t i = 0; i < 256; ++i) out[i] = uint8_t(t[i]);
  return out;
}

class CurvesDialogTest : public Fixture {};

TEST_F(CurvesDialogTest, FreshDialogOkCommitsOneStepThatUndoesToTheSameBytes) {
  MakeDocument(40, 30, 24);
  Open();
  EXPECT_FALSE(canvas->NeedWriteToHistory());
  EXPECT_EQ(Bytes(), before);
  ASSERT_EQ(dlg->Points(0).size(), 3u);
  EXPECT_EQ(dlg->Points(0)[1].X, 128);
  EXPECT_EQ(dlg->CmbChannel()->ListCount(), 4);
  dlg->CmdOk()->click();
  EXPECT_TRUE(canvas->NeedWriteToHistory());
  EXPECT_EQ(Steps(), 1);
  EXPECT_EQ(Bytes(), before);
  canvas->Undo();
  EXPECT_EQ(Bytes(), before);
  EXPECT_EQ(platform::SettingsStore::GetSetting("Curve", "PreView", ""), "1");
}

TEST_F(CurvesDialogTest, DragsWaitTheMeasuredTicksAndOkCommitsTheToneCoreResult) {
  MakeDocument(40, 30, 24);
  Open();
  clock.Step = 100;
  QWidget* box = dlg->PicCurve();
  // A press on the curve adds a selected point at the pointer.
  Send(box, QEvent::MouseButtonPress, Px(64, 64), Qt::LeftButton);
  ASSERT_EQ(dlg->Points(0).size(), 4u);
  EXPECT_TRUE(dlg->Points(0)[1].Selected);
  Send(box, QEvent::MouseMove, Px(64, 100), Qt::LeftButton);
  EXPECT_EQ(dlg->CmbPreSet()->ListIndex(), adjust_ui::kCurveCustomPreset);
  EXPECT_EQ(Bytes(), before);
  Tick(2);  // start wait 2: the run comes on the third tick
  EXPECT_EQ(Bytes(), before);
  Tick(1);
  EXPECT_NE(Bytes(), before);
  EXPECT_EQ(dlg->Debounce()->RefreshDelay(), 5);  // a run of 100 ms
  // Further moves wait 5 + 1 ticks; the release runs at once.
  Send(box, QEvent::MouseMove, Px(64, 120), Qt::LeftButton);
  Tick(5);
  EXPECT_TRUE(dlg->Debounce()->Pending());
  Send(box, QEvent::MouseButtonRelease, Px(64, 120), Qt::NoButton);
  EXPECT_FALSE(dlg->Debounce()->Pending());
  EXPECT_EQ(dlg->Points(0)[1].Y, 120);
  const std::vector<uint8_t> shown = Bytes();
  const ToneTable c = Tone(dlg->Table(0));
  const std::vector<uint8_t> expected = Expected({c, c, c});
  EXPECT_EQ(shown, expected);

  // With the preview off a later change still reaches the committed step.
  dlg->ChkPreview()->click();
  EXPECT_EQ(Bytes(), shown);  // the document keeps the preview while the view shows the original
  dlg->CmbPreSet()->SetListIndex(9);
  dlg->CmdOk()->click();
  EXPECT_EQ(Steps(), 1);
  const ToneTable neg = Tone(dlg->Table(0));
  EXPECT_EQ(neg[0], 255);
  EXPECT_EQ(Bytes(), Expected({neg, neg, neg}));
  canvas->Undo();
  EXPECT_EQ(Bytes(), before);
}

TEST_F(CurvesDialogTest, EscapeGivesTheDocumentBackWithItsHistoryOn) {
  MakeDocument(40, 30, 24);
  Open();
  dlg->CmbPreSet()->SetListIndex(2);
  EXPECT_NE(Bytes(), before);
  QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
  QApplication::sendEvent(dlg->CmdOk(), &esc);
  EXPECT_EQ(Bytes(), before);
  EXPECT_EQ(Steps(), 0);
  EXPECT_TRUE(canvas->NeedWriteToHistory());
  EXPECT_EQ(platform::SettingsStore::GetSetting("Curve", "FormLeft", "none"), "none");
}

TEST_F(CurvesDialogTest, IndexedImagesChangeOnlyTheirPaletteAndCancelRestoresIt) {
  MakeDocument(20, 10, 8, true);
  Open();
  dlg->CmbPreSet()->SetListIndex(9);
  EXPECT_EQ(Bytes(), before);
  EXPECT_FALSE(SamePalette(canvas->Cimg->Palette(), beforePalette));
  dlg->CmdCancel()->click();
  EXPECT_TRUE(SamePalette(canvas->Cimg->Palette(), beforePalette));
  EXPECT_EQ(Steps(), 0);
}

TEST_F(CurvesDialogTest, ChannelKeysAndGreyImages) {
  MakeDocument(20, 10, 24);
  Open();
  AltKey(Qt::Key_3);
  EXPECT_EQ(dlg->CmbChannel()->ListIndex(), 1);
  EXPECT_FALSE(dlg->ChkShow(0)->isEnabled());
  AltKey(Qt::Key_2);
  EXPECT_EQ(dlg->CmbChannel()->ListIndex(), 0);
  dlg->reject();
  dlg.reset();

  MakeDocument(20, 10, 8);
  ASSERT_EQ(canvas->Cimg->PixelFormat(), PixelFormat8bppGray);
  Open();
  EXPECT_EQ(dlg->CmbChannel()->ListCount(), 1);
  AltKey(Qt::Key_3);
  EXPECT_EQ(dlg->CmbChannel()->ListIndex(), 0);
  // Presets 2 and 3 act on grey through their green curve.
  for (int preset : {2, 3}) {
    dlg->CmbPreSet()->SetListIndex(preset);
    const ToneTable g = Tone(dlg->Table(2));
    EXPECT_EQ(Bytes(), Expected({Tone(dlg->Table(1)), g, Tone(dlg->Table(3))}));
    EXPECT_EQ(Bytes()[5], g[before[5]]);
  }
  dlg->CmdOk()->click();
  canvas->Undo();
  EXPECT_EQ(Bytes(), before);
}

TEST_F(CurvesDialogTest, PointsModeEditsAndPencilStrokesStayInsideTheBox) {
  MakeDocument(20, 10, 24);
  Open();
  QWidget* box = dlg->PicCurve();
  // A press on the curve 12 beside a point adds one; 1 beside selects the point.
  Click(box, Px(140, 140));
  EXPECT_EQ(dlg->Points(0).size(), 4u);
  Click(box, Px(129, 128));
  EXPECT_EQ(dlg->Points(0).size(), 4u);
  EXPECT_TRUE(dlg->Points(0)[1].Selected);
  EXPECT_FALSE(dlg->Points(0)[2].Selected);
  // A press 30 above the curve away from points does nothing.
  Click(box, Px(60, 90));
  EXPECT_EQ(dlg->Points(0).size(), 4u);
  // Ctrl on an end point deletes nothing; on an inner one it deletes it.
  Click(box, Px(0, 0), Qt::ControlModifier);
  EXPECT_EQ(dlg->Points(0).size(), 4u);
  dlg->CmbPreSet()->SetListIndex(0);
  Click(box, Px(128, 128), Qt::ControlModifier);
  EXPECT_EQ(dlg->Points(0).size(), 2u);
  EXPECT_EQ(dlg->Table(0)[77], 77);

  // A drag far out of the box keeps every X inside and the table in range.
  Send(box, QEvent::MouseButtonPress, Px(0, 0), Qt::LeftButton);
  Send(box, QEvent::MouseMove, QPoint(900, 900), Qt::LeftButton);
  Send(box, QEvent::MouseButtonRelease, QPoint(900, 900), Qt::NoButton);
  for (const adjust_ui::CurvePoint& p : dlg->Points(0)) EXPECT_TRUE(p.X >= 0 && p.X <= 255 && p.Y >= 0 && p.Y <= 255);

  // Pencil: a stroke from (10, 200) to (20, 100), then one far beyond the box.
  dlg->CurveMode(1)->Click();
  EXPECT_TRUE(dlg->PencilMode());
  EXPECT_TRUE(dlg->CmdSmooth()->isEnabled());
  Send(box, QEvent::MouseButtonPress, Px(10, 200), Qt::LeftButton);
  Send(box, QEvent::MouseMove, Px(20, 100), Qt::LeftButton);
  for (int l = 10; l <= 20; ++l) EXPECT_EQ(dlg->Table(0)[size_t(l)], 200 - 10 * (l - 10));
  Send(box, QEvent::MouseMove, QPoint(-500, 2000), Qt::LeftButton);
  Send(box, QEvent::MouseButtonRelease, QPoint(-500, 2000), Qt::NoButton);
  EXPECT_EQ(dlg->Table(0)[0], 0);
  dlg->CurveMode(0)->Click();
  EXPECT_EQ(dlg->Points(0).size(), 9u);
  // Alt + click switches the grid.
  Send(box, QEvent::MouseButtonPress, Px(100, 30), Qt::LeftButton, Qt::AltModifier);
  EXPECT_EQ(dlg->Grid(1)->ButtonState(), 1);
  dlg->CmdCancel()->click();
  EXPECT_EQ(Bytes(), before);
}

TEST_F(CurvesDialogTest, ShiftGroupDragMovesBothAndAPointNearAnUnselectedNeighbourGoes) {
  MakeDocument(20, 10, 24);
  Open();
  QWidget* box = dlg->PicCurve();
  Click(box, Px(64, 64));
  ASSERT_EQ(dlg->Points(0).size(), 4u);
  // Shift adds the middle point to the selection; the drag moves both by 20.
  Send(box, QEvent::MouseButtonPress, Px(128, 128), Qt::LeftButton, Qt::ShiftModifier);
  Send(box, QEvent::MouseMove, Px(128, 148), Qt::LeftButton, Qt::ShiftModifier);
  Send(box, QEvent::MouseButtonRelease, Px(128, 148), Qt::NoButton);
  const adjust_ui::CurvePoints& pts = dlg->Points(0);
  ASSERT_EQ(pts.size(), 4u);
  EXPECT_EQ(pts[1].Y, 84);
  EXPECT_EQ(pts[2].Y, 148);
  EXPECT_TRUE(pts[1].Selected && pts[2].Selected);
  EXPECT_EQ(dlg->Table(0)[64], 84);
  EXPECT_EQ(dlg->Table(0)[128], 148);
  // Shift again takes the middle point out; the other one dragged to within 4 of it
  // leaves the curve at the release.
  Click(box, Px(128, 148), Qt::ShiftModifier);
  EXPECT_FALSE(dlg->Points(0)[2].Selected);
  Send(box, QEvent::MouseButtonPress, Px(64, 84), Qt::LeftButton);
  Send(box, QEvent::MouseMove, Px(125, 84), Qt::LeftButton);
  Send(box, QEvent::MouseButtonRelease, Px(125, 84), Qt::NoButton);
  ASSERT_EQ(dlg->Points(0).size(), 3u);
  EXPECT_EQ(dlg->Points(0)[1].X, 128);
  EXPECT_EQ(dlg->Points(0)[1].Y, 148);
  dlg->CmdOk()->click();
  std::array<ToneTable, 3> t;
  const adjust_ui::CurveTable& composite = dlg->Table(0);
  for (size_t i = 0; i < 256; ++i) t[0][i] = t[1][i] = t[2][i] = uint8_t(composite[i]);
  EXPECT_EQ(Bytes(), Expected(t));
  canvas->Undo();
  EXPECT_EQ(Bytes(), before);
}

TEST_F(CurvesDialogTest, DamagedAutoOptionsAndOneBitImagesGiveADefinedResult) {
  namespace SS = platform::SettingsStore;
  SS::SaveSetting("AutoOption", "LowCut", "nan");
  SS::SaveSetting("AutoOption", "AutoMethod", "77");
  SS::SaveSetting("AutoOption", "HighLightCoor", "zz");
  MakeDocument(30, 20, 24);
  Open();
  dlg->CmdAuto()->click();
  for (int c = 1; c < 4; ++c)
    for (int v : dlg->Table(c)) EXPECT_TRUE(v >= 0 && v <= 255);
  dlg->CmdOk()->click();
  canvas->Undo();
  EXPECT_EQ(Bytes(), before);
  dlg.reset();

  MakeDocument(16, 8, 1);
  Open();
  dlg->CmbPreSet()->SetListIndex(9);
  dlg->CmdOk()->click();
  canvas->Undo();
  EXPECT_EQ(Bytes(), before);
}

// The dialog as it shows: the composite curve of a preset drawn in black through the box
// (value v of input i at box pixel (i, 255 - v)), and the box white away from it.
TEST_F(CurvesDialogTest, TheDialogShowsThePresetsCurve) {
  MakeDocument(120, 80, 24);
  // One grey: the histogram behind the curve is one bar, in column 100.
  std::fill_n(canvas->Cimg->Pointer(), size_t(canvas->Cimg->Stride()) * 80, uint8_t(100));
  Redraw();
  Open();
  dlg->CmbPreSet()->SetListIndex(13);
  const QImage shot = dlg->grab().toImage().convertToFormat(QImage::Format_RGB32);
  const QPoint box = dlg->PicCurve()->mapTo(dlg.get(), QPoint(0, 0));
  const adjust_ui::CurveTable& t = dlg->Table(0);
  int bent = 0;
  for (int i = 0; i < 256; ++i) bent += t[size_t(i)] != i;
  ASSERT_GT(bent, 100) << "the preset bends the curve";
  for (int i : {5, 40, 90, 128, 170, 220, 250}) {
    SCOPED_TRACE(i);
    EXPECT_EQ(shot.pixel(box + QPoint(i, 255 - t[size_t(i)])) & 0xFFFFFF, 0u);
  }
  // Far from the curve, off the grid lines, the diagonal and the bar.
  const int far = t[20] > 128 ? 10 : 245;
  EXPECT_EQ(shot.pixel(box + QPoint(20, 255 - far)) & 0xFFFFFF, 0xFFFFFFu);
  if (const char* dir = std::getenv("TL_GRAB_DIR")) shot.save(QString::fromUtf8(dir) + "/curves_dialog.png");
}

}  // namespace

namespace {

// A document larger than the view, shown at 29 %: the preview runs on the pixels the
// screen holds and leaves the document alone; the screen shows what a run on the whole
// document shows, and OK commits that run's result.
TEST_F(CurvesDialogTest, AReducedViewPreviewsOnTheScreenAndOkCommitsTheWholeResult) {
  MakeDocument(1900, 1500, 24);
  canvas->SetZoomFactor(2, 0.29);
  Redraw();
  Open();
  dlg->CmbPreSet()->SetListIndex(3);  // a preset with its own colour curves
  ASSERT_TRUE(dlg->Preview().ShownOnScreenOnly());
  EXPECT_EQ(test::PixelBytes(*canvas->Cimg), before);
  const platform::DibSection* b = canvas->BackBufferBitmap();
  const std::vector<uint8_t> screen(b->Bits(), b->Bits() + size_t(b->Stride()) * size_t(b->Height()));
  // Each channel's curve, then the composite one.
  std::array<ToneTable, 3> t;
  for (size_t c = 0; c < 3; ++c)
    for (size_t i = 0; i < 256; ++i) t[c][i] = uint8_t(dlg->Table(0)[size_t(dlg->Table(int32_t(c) + 1)[i])]);
  const std::vector<uint8_t> expected = Expected(t);
  dlg->CmdOk()->click();
  EXPECT_EQ(Steps(), 1);
  EXPECT_EQ(test::PixelBytes(*canvas->Cimg), expected);
  Redraw();
  EXPECT_EQ(std::vector<uint8_t>(b->Bits(), b->Bits() + size_t(b->Stride()) * size_t(b->Height())), screen);
}

}  // namespace
