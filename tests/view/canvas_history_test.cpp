// The view around its history: what each recorded and restored step redraws and asks
// of the main window, the busy pointer and the listener following the image.
#include <QCursor>
#include <QGuiApplication>
#include <QTimer>

#include "canvas_fixture.h"
#include "history/history_step_kind.h"
#include "image/ops/operation_frame.h"

namespace {

// Puts a RecordingHost behind the view, so that tests can compare the exact sequence of requests a
// step makes, repeats included.
class ViewHistory : public test::CanvasTest {
 protected:
  void SetUp() override {
    CanvasTest::SetUp();
    // Only after the base SetUp, which creates the canvas.
    canvas->SetHost(&host);
  }
  void TearDown() override {
    // Detached before the base deletes the window and, with it, the canvas.
    canvas->SetHost(nullptr);
    CanvasTest::TearDown();
  }
  // The host calls since the last look, then forgets them.
  std::vector<std::string> TakeCalls() {
    std::vector<std::string> calls;
    // Swapping with an empty vector hands over the calls and clears the record in one go.
    calls.swap(host.Calls);
    return calls;
  }
  test::RecordingHost host;
};

using Calls = std::vector<std::string>;

TEST_F(ViewHistory, APixelStepRefreshesFileAndEditMenusAndTheNavigator) {
  Load(40, 30, 24);
  // A reference, so the later reads use the placement as it is then.
  const view::CanvasGeometry& g = canvas->Geometry();
  // Forgets the calls made while loading.
  TakeCalls();
  canvas->Cimg->FlipVertical();
  // The digits are the refresh and calc arguments, both true here. The host starts on the
  // navigator page.
  EXPECT_EQ(TakeCalls(), (Calls{"UpdateFileMenu", "UpdateEditMenu", "UpdateBlendImage11"}));
  // rfind at position 0 tests for a prefix; what follows the name is left open.
  EXPECT_EQ(canvas->StatusText().rfind("垂直翻转: ", 0), 0u);
  EXPECT_TRUE(canvas->ImageChanged());
  // Of 30 rows the last, 29, is now on top; the undo below brings row 0 back.
  EXPECT_EQ(Buffer(g.PlacementX + 3, g.PlacementY), PatternBgr(3, 29));
  // Cleared so that the check after Undo shows that undoing marks the document changed by itself.
  canvas->SetImageChanged(false);
  canvas->Undo();
  EXPECT_EQ(TakeCalls(), (Calls{"UpdateFileMenu", "UpdateEditMenu", "UpdateBlendImage11"}));
  EXPECT_TRUE(canvas->ImageChanged());
  EXPECT_EQ(Buffer(g.PlacementX + 3, g.PlacementY), PatternBgr(3, 0));
  // The flip was the only step, so after undoing it there is something to redo and nothing to
  // undo.
  EXPECT_TRUE(canvas->GetRedoState());
  EXPECT_FALSE(canvas->GetUndoState());
  // The histogram page: its refresh instead of the navigator's.
  host.Page = ICanvasHost::kHistogramPage;
  canvas->Redo();
  EXPECT_EQ(TakeCalls(), (Calls{"UpdateFileMenu", "UpdateEditMenu", "UpdateHistGram"}));
  canvas->Cimg->FlipVertical();
  // A new step also has the histogram's position and enabled state adjusted; the redo above asked
  // for the refresh alone.
  EXPECT_EQ(TakeCalls(), (Calls{"UpdateFileMenu", "UpdateEditMenu", "AdjustHistGramPosition",
                                "AdjustHistgramCtlEnabled", "UpdateHistGram"}));
}

TEST_F(ViewHistory, AResizeUndoneBringsSizeAndSelectionBack) {
  Load(40, 30, 24);
  int32_t x1 = 2, y1 = 2, x2 = 12, y2 = 12;
  canvas->Selection->AddRectangle(x1, y1, x2, y2);
  // The timer runs while there is a selection and stops once the rotation has reset it.
  ASSERT_TRUE(canvas->TimAnt()->isActive());
  const std::string width = host.Text(ICanvasHost::InfoLabel::DimensionW, 0);
  // The leading 1 comes from the selection's width, as the image's would be 40. The text is kept
  // to compare after the undo.
  ASSERT_EQ(width.rfind("W:     1", 0), 0u);
  TakeCalls();
  canvas->Cimg->Rotate90();
  EXPECT_EQ(canvas->CanvasWidth(), 30);
  EXPECT_EQ(canvas->CanvasHeight(), 40);
  // The rotation drops the rectangle: the selection is back at its default and takes the new width
  // of 30.
  EXPECT_TRUE(canvas->Selection->UseDefaultSetting());
  EXPECT_EQ(canvas->Selection->Width(), 30);
  EXPECT_FALSE(canvas->TimAnt()->isActive());
  EXPECT_EQ(TakeCalls(), (Calls{"UpdateMenuState", "AdjustNavigatorPosition", "AdjustNavigatorEnabled",
                                "UpdatePlacementAndBuffer", "UpdateBlendImage11", "UpdateStandardZoomControlState",
                                "UpdateBlendImage11"}));
  // Kept only to compare addresses: undoing a size change puts another image object in place, so
  // pointers to the old one must not be used afterwards.
  CImage* turned = canvas->Cimg.get();
  canvas->Undo();
  EXPECT_NE(canvas->Cimg.get(), turned);
  EXPECT_EQ(canvas->CanvasWidth(), 40);
  EXPECT_EQ(canvas->Cimg->Width(), 40);
  EXPECT_FALSE(canvas->Selection->UseDefaultSetting());
  // The mask has one byte per pixel; (5, 5) lies inside the rectangle from 2 to 12 and is fully
  // selected.
  EXPECT_EQ(canvas->Selection->Pointer()[5 * canvas->Selection->Stride() + 5], 255);
  // The replaced image must refer to the view's own selection again.
  EXPECT_EQ(canvas->Cimg->Selection(), canvas->Selection.get());
  EXPECT_TRUE(canvas->TimAnt()->isActive());
  EXPECT_EQ(host.Text(ICanvasHost::InfoLabel::DimensionW, 0), width);
  // The restored image is the one the history listens to: the next step is recorded.
  const int32_t position = canvas->History().HistoryPosition();
  canvas->Cimg->FlipVertical();
  EXPECT_EQ(canvas->History().HistoryPosition(), position + 1);
  canvas->Undo();
  canvas->Redo();
  canvas->Redo();  // the resize's redo was discarded by the flip
  // Had the rotation's redo survived, the second Redo would have made this 30.
  EXPECT_EQ(canvas->CanvasWidth(), 40);
}

TEST_F(ViewHistory, AModeChangeAndItsUndoRenewTheTabCaption) {
  Load(20, 10, 24);
  TakeCalls();
  canvas->Cimg->ChangeToGrayMode(0);
  // The size stays the same, so no placement, navigator or zoom calls are expected. Undo and redo
  // must ask for the same three things as the change itself.
  EXPECT_EQ(TakeCalls(), (Calls{"UpdateMenuState", "RenewTabCaption", "UpdateBlendImage11"}));
  canvas->Undo();
  EXPECT_EQ(canvas->Cimg->PixelFormat(), PixelFormat24bppRGB);
  EXPECT_EQ(TakeCalls(), (Calls{"UpdateMenuState", "RenewTabCaption", "UpdateBlendImage11"}));
  canvas->Redo();
  EXPECT_EQ(canvas->Cimg->PixelFormat(), PixelFormat8bppGray);
  EXPECT_EQ(TakeCalls(), (Calls{"UpdateMenuState", "RenewTabCaption", "UpdateBlendImage11"}));
}

// Notes whether the busy pointer is up at each event of the image it listens to.
struct PointerWatch : IImageEvents {
  std::vector<std::string> Seen;
  // Qt returns null when no override cursor is set.
  static bool Busy() { return QGuiApplication::overrideCursor() != nullptr; }
  void ProgressStart(bool inner, const std::string&, int32_t) override {
    Seen.push_back(std::string(inner ? "inner" : "outer") + " start " + (Busy() ? "busy" : "idle"));
  }
  void ProgressEnd(bool inner, const std::string&, int32_t, const std::string&) override {
    Seen.push_back(std::string(inner ? "inner" : "outer") + " end " + (Busy() ? "busy" : "idle"));
  }
};

TEST_F(ViewHistory, TheBusyPointerLastsFromTheOuterStartToTheOuterEnd) {
  Load(20, 10, 24);
  PointerWatch watch;
  canvas->Cimg->AddListener(&watch);  // after the history: sees its start, then its end
  {
    OperationScope outer(*canvas->Cimg, "外层", ChangeKind::Pixels);
    // Scopes close in reverse order of declaration, the inner one before the outer.
    InnerCallScope inner(*canvas->Cimg);
    canvas->Cimg->FlipHorizontal();
  }
  // The image outlives this local listener, so it has to be taken off before the function returns.
  canvas->Cimg->RemoveListener(&watch);
  // The pointer stays busy through the inner end. At the outer end the history has already been
  // told, so the watch finds it idle.
  EXPECT_EQ(watch.Seen, (Calls{"outer start busy", "inner start busy", "inner end busy", "outer end idle"}));
  // The nested flip adds no step of its own: one step is recorded, under the outer name.
  EXPECT_EQ(canvas->History().HistoryTop(), 1);
  EXPECT_EQ(canvas->StatusText().rfind("外层: ", 0), 0u);
}

TEST_F(ViewHistory, PreviewRunsShowTheirTimeButNeitherRecordNorRedraw) {
  Load(20, 10, 24);
  const view::CanvasGeometry& g = canvas->Geometry();
  canvas->SetNeedWriteToHistory(false);
  TakeCalls();
  canvas->Cimg->FlipVertical();
  EXPECT_TRUE(TakeCalls().empty());
  EXPECT_EQ(canvas->StatusText().rfind("垂直翻转: ", 0), 0u);
  // The image's top row is now the old row 9, but the buffer still shows row 0.
  EXPECT_EQ(Buffer(g.PlacementX, g.PlacementY), PatternBgr(0, 0));  // not redrawn
  EXPECT_EQ(canvas->History().HistoryTop(), 0);
  EXPECT_FALSE(canvas->ImageChanged());
}

TEST_F(ViewHistory, PurgeKeepsTheDocumentDirtyAndAMoveAfterItHasABase) {
  Load(20, 10, 24);
  canvas->Cimg->FlipVertical();
  canvas->PurgeHistory();
  // With the steps gone there is nothing to undo, yet the change is still unsaved.
  EXPECT_TRUE(canvas->ImageChanged());
  EXPECT_FALSE(canvas->GetUndoState());
  // The selection move writes its step itself.
  canvas->Selection->SetLeft(2);
  // The calls that record a selection move by hand: the redo steps go first, and the new selection
  // is written last.
  canvas->DiscardRedoSteps();
  canvas->RotateHistoryData();
  canvas->WriteSelectionHistory();
  canvas->Undo();
  // The step written after the purge is the base, so Undo stays at 2 instead of returning to the
  // position before the move.
  EXPECT_EQ(canvas->Selection->Left(), 2);
  EXPECT_EQ(canvas->History().SelectionSnapshotIndex(), 1);
}

}  // namespace
