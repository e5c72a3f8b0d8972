// Selection commands of the view and the ants: ticks move the dashes, weak masks show
// no outline, the square-radius choice, and the history steps the commands leave.
#include <QTimer>

#include "canvas_fixture.h"
#include "history/history_step_kind.h"
#include "image/cimage.h"

namespace {

// Tests the selection commands by their effects on the back buffer, the mask, the ants' timer and
// the history. The fixture copies buffer and mask into vectors, so a state taken earlier can be
// compared with a later one. Ticks are made by calling TimAntTimer directly, which keeps their
// number exact and needs no waiting. Steps are counted from a history top read after the set-up,
// so what the set-up records doesn't matter.
class Ants : public test::CanvasTest {
 protected:
  // The back buffer's bytes.
  std::vector<uint8_t> BufferBytes() const {
    const platform::DibSection* s = canvas->BackBufferBitmap();
    return std::vector<uint8_t>(s->Bits(), s->Bits() + size_t(s->Stride()) * size_t(s->Height()));
  }
  std::vector<uint8_t> Mask() const {
    const CSelection& s = *canvas->Selection;
    return std::vector<uint8_t>(s.Pointer(), s.Pointer() + size_t(s.Stride()) * size_t(s.Height()));
  }
  void SelectRect(int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
    canvas->Selection->AddRectangle(x1, y1, x2, y2);
    canvas->UpdateSelection();
  }
};

TEST_F(Ants, EachTickPaintsTheOutlineWithTheNextBrush) {
  Load(40, 30, 24);
  canvas->SelectAll();
  ASSERT_TRUE(canvas->TimAnt()->isActive());
  ASSERT_TRUE(canvas->MarchingAnt->Visible());
  const std::vector<uint8_t> drawn = BufferBytes();
  const int32_t brush = canvas->MarchingAnt->BrushIndex();
  canvas->TimAntTimer();
  const std::vector<uint8_t> first = BufferBytes();
  // Eight brushes are used in turn: after 7 comes 0.
  EXPECT_EQ(canvas->MarchingAnt->BrushIndex(), (brush + 1) % 8);
  canvas->TimAntTimer();
  const std::vector<uint8_t> second = BufferBytes();
  EXPECT_NE(first, second);
  // Only outline pixels change: the image's inside stays as it was drawn.
  const view::CanvasGeometry& g = canvas->Geometry();
  EXPECT_EQ(Buffer(g.PlacementX + 10, g.PlacementY + 10), PatternBgr(10, 10));
  int changed = 0;
  for (size_t i = 0; i < first.size(); ++i) changed += first[i] != second[i];
  EXPECT_GT(changed, 0);
  // The border has 2 * (40 + 30) = 140 pixels of 3 bytes, 420 in all. The limit of 840 leaves a
  // factor of two and still rules out a repaint of the whole image, which has 3600 bytes.
  EXPECT_LT(changed, 2 * 3 * (40 + 30) * 2);
  (void)drawn;
}

TEST_F(Ants, AMaskOfWeakBytesHasNoOutline) {
  Load(40, 30, 24);
  CSelection& sel = *canvas->Selection;
  std::memset(sel.Pointer(), 128, size_t(sel.Stride()) * size_t(sel.Height()));
  // The mask was written as raw bytes, so the region is rebuilt by hand and the selection declared
  // present before the view is updated.
  sel.UpdateSelectionRegion();
  sel.SetUseDefaultSetting(false);  // a selection, but no byte above 128
  canvas->UpdateSelection();
  const std::vector<uint8_t> before = BufferBytes();
  canvas->TimAntTimer();
  canvas->TimAntTimer();
  EXPECT_EQ(BufferBytes(), before);
  EXPECT_FALSE(canvas->Cimg->IsSelectionEmpty());  // it still weights operations
}

TEST_F(Ants, SelectAllThenCancelRecordsTwoStepsAndUndoBringsTheAntsBack) {
  Load(40, 30, 24);
  const int32_t top = canvas->History().HistoryTop();
  canvas->SelectAll();
  canvas->CancelSelect();
  EXPECT_EQ(canvas->History().HistoryTop(), top + 2);
  EXPECT_EQ(canvas->History().HistoryStepKinds()[size_t(top + 2)], HistoryStepKind::Selection);
  EXPECT_FALSE(canvas->TimAnt()->isActive());
  EXPECT_FALSE(canvas->MarchingAnt->Visible());
  // rfind at position 0 is a starts-with test; the time after the prefix varies between runs.
  EXPECT_EQ(canvas->StatusText().rfind("选区处理用时:", 0), 0u);
  EXPECT_FALSE(canvas->ImageChanged());
  // The first undo takes back the cancelling, the second the selecting, and the ants follow the
  // selection both times.
  canvas->Undo();
  EXPECT_FALSE(canvas->Selection->UseDefaultSetting());
  EXPECT_TRUE(canvas->TimAnt()->isActive());
  EXPECT_TRUE(canvas->MarchingAnt->Visible());
  canvas->Undo();
  EXPECT_TRUE(canvas->Selection->UseDefaultSetting());
  EXPECT_FALSE(canvas->TimAnt()->isActive());
  EXPECT_FALSE(canvas->ImageChanged());
}

TEST_F(Ants, OnlyUseRectRadiusOneIsSquare) {
  // Each command from the same selection with UseRectRadius 0, 1 and 2: 0 and 2 are
  // the round form, 1 differs from it.
  using Command = void (Canvas::*)(int32_t, int32_t);
  // The three commands share one signature, so a single loop can run them through a member
  // pointer.
  const std::pair<const char*, Command> commands[] = {{"border", &Canvas::BorderSelection},
                                                      {"expand", &Canvas::ExpandSelection},
                                                      {"shrink", &Canvas::ShrinkSelection}};
  for (const auto& [name, command] : commands) {
    std::vector<uint8_t> masks[3];
    for (int32_t rect = 0; rect < 3; ++rect) {
      // Reloaded for each value, because a command changes the mask and the next value has to
      // start from the same rectangle.
      Load(40, 30, 24);
      SelectRect(5, 5, 35, 25);
      // A hole, so that shrinking has a corner to round.
      std::memset(canvas->Selection->Pointer() + 15 * canvas->Selection->Stride() + 20, 0, 1);
      (canvas->*command)(3, rect);
      masks[rect] = Mask();
    }
    EXPECT_EQ(masks[0], masks[2]) << name;
    EXPECT_NE(masks[0], masks[1]) << name;
  }
}

TEST_F(Ants, AntVisibleHidesAndShowsWithoutAStep) {
  // No document: nothing to show, nothing breaks.
  EXPECT_FALSE(canvas->AntVisible());
  canvas->SetAntVisible(true);
  canvas->SetAntVisible(false);
  Load(40, 30, 24);
  canvas->SetAntVisible(false);  // no selection: nothing changes
  // Without a selection the request to hide is dropped, and the getter still says true.
  EXPECT_TRUE(canvas->AntVisible());
  canvas->SelectAll();
  const int32_t top = canvas->History().HistoryTop();
  canvas->SetAntVisible(false);
  EXPECT_FALSE(canvas->AntVisible());
  EXPECT_FALSE(canvas->TimAnt()->isActive());
  EXPECT_FALSE(canvas->MarchingAnt->Visible());
  EXPECT_EQ(canvas->History().HistoryTop(), top);
  canvas->SetAntVisible(true);
  EXPECT_TRUE(canvas->TimAnt()->isActive());
  canvas->DisposeAll();
  // With the document gone, asking for the ants has no effect.
  canvas->SetAntVisible(true);
  EXPECT_FALSE(canvas->AntVisible());
}

TEST_F(Ants, InvertAndSimilarRecordASelectionStepEach) {
  Load(40, 30, 24);
  SelectRect(0, 0, 20, 30);
  const int32_t top = canvas->History().HistoryTop();
  canvas->InvertSelect();
  // In row 0, column 0 lies inside the rectangle and column 30 outside it, so inverting gives them
  // 0 and 255.
  EXPECT_EQ(canvas->Selection->Pointer()[0], 0);
  EXPECT_EQ(canvas->Selection->Pointer()[30], 255);
  canvas->SelectSimilar();
  EXPECT_EQ(canvas->History().HistoryTop(), top + 2);
  canvas->Undo();
  canvas->Undo();
  EXPECT_EQ(canvas->Selection->Pointer()[0], 255);
  EXPECT_TRUE(canvas->TimAnt()->isActive());
}

}  // namespace
