// The history without a window: a 4 x 3 document, operations of every change kind,
// undo and redo scripts, the byte budget and copies that fail.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "history/kept_old_pixels.h"
#include "history/snapshot_memory.h"
#include "history/undo_history.h"
#include "image/ops/operation_frame.h"
#include "image/pixel_format.h"
#include "image/selection/cselection.h"
#include "support/recording_message_box.h"

namespace {

// Everything an undo must bring back.
struct State {
  int32_t Width = 0, Height = 0, Format = 0;
  float Resolution = 0;
  std::vector<uint8_t> Bytes;
  std::vector<uint32_t> Palette;
  bool NoSelection = true;
  std::vector<uint8_t> Mask;
  bool operator==(const State&) const = default;
};

// The view's part played by a recorder: it holds the document and notes each call.
struct Document : IHistoryHost {
  CImagePtr Img;
  CSelectionPtr Sel;
  std::unique_ptr<UndoHistory> History;
  std::vector<std::string> Calls, Times, SelectionAtTime;
  int Busy = 0, MostBusy = 0;
  int64_t Clock = 0;

  // 8 bits: indexed with a coloured palette, or grey.
  Document(int32_t maxSteps, int32_t bits, int64_t budget = 0, bool grey = false, int32_t width = 4,
           int32_t height = 3) {
    Img = CImage::New();
    EXPECT_TRUE(Img->CreateNewImage(width, height, bits, 0));
    if (bits == 8 && !grey) {
      ColorPalette p;
      p.Count = 256;
      for (uint32_t i = 0; i < 256; ++i) p.Entries[i] = 0xFF000000u | (i * 0x010203u & 0xFFFFFFu);
      Img->SetPalette(p);
      Img->SetPixelFormat(PixelFormat8bppIndexed);
    }
    for (int32_t i = 0; i < Img->Stride() * Img->Height(); ++i) Img->Pointer()[i] = uint8_t(i * 5 + 1);
    Sel = std::make_shared<CSelection>();
    Sel->CreateNewSelection(width, height);
    Img->SetSelection(Sel.get());
    History = std::make_unique<UndoHistory>(*this, maxSteps, budget);
    History->SetTimeStampSource([this] { return Clock; });
    History->Listen(Img, Sel);
  }
  ~Document() override { History.reset(); }

  void ReplaceDocumentImage(CImagePtr img) override {
    Img = std::move(img);
    History->Listen(Img, Sel);
    Calls.push_back("replace");
  }
  void BeginBusy() override { MostBusy = std::max(MostBusy, ++Busy); }
  void EndBusy() override { --Busy; }
  void ShowOperationTime(const std::string& text) override {
    Times.push_back(text);
    SelectionAtTime.push_back(std::to_string(Sel->Width()) + "x" + std::to_string(Sel->Height()) +
                              (Sel->UseDefaultSetting() ? " none" : " selected"));
  }
  void ImageOperationEnded(int32_t kind) override { Calls.push_back("end" + std::to_string(kind)); }
  void SelectionChangeEnded() override { Calls.push_back("selection"); }
  void StepRestored(int32_t kind) override { Calls.push_back("restored" + std::to_string(kind)); }

  State Now() const {
    State s;
    s.Width = Img->Width();
    s.Height = Img->Height();
    s.Format = Img->PixelFormat();
    s.Resolution = Img->Resolution();
    s.Bytes.assign(Img->Pointer(), Img->Pointer() + size_t(Img->Stride()) * size_t(Img->Height()));
    if (Img->PixelFormat() == PixelFormat8bppIndexed)
      s.Palette.assign(Img->Palette().Entries, Img->Palette().Entries + 256);
    s.NoSelection = Sel->UseDefaultSetting();
    if (!s.NoSelection) s.Mask.assign(Sel->Pointer(), Sel->Pointer() + size_t(Sel->Stride()) * size_t(Sel->Height()));
    return s;
  }

  // A pixel operation of kind 0 (or 3) that adds `step` to every byte and, on an
  // indexed image, turns the palette.
  void PixelOperation(int32_t step) {
    OperationScope scope(*Img, "测试", ChangeKind::Pixels);
    Clock += 30000;  // 3 ms
    for (int32_t i = 0; i < Img->Stride() * Img->Height(); ++i) Img->Pointer()[i] += uint8_t(step);
    if (Img->PixelFormat() == PixelFormat8bppIndexed) {
      ColorPalette p = Img->Palette();
      for (uint32_t& e : p.Entries) e = 0xFF000000u | ((e + uint32_t(step) * 0x10101u) & 0xFFFFFFu);
      Img->SetPalette(p);
    }
    scope.SetInfo(",信息");
  }
  // A pixel operation that changes a few bytes at the start of the first two rows.
  void BoxOperation() {
    OperationScope scope(*Img, "测试", ChangeKind::Pixels);
    for (int32_t y = 0; y < 2; ++y)
      for (int32_t i = 0; i < 4; ++i) Img->Pointer()[y * Img->Stride() + i] ^= 0x33;
  }
  // An outer operation made of two inner ones: one step, one time.
  void NestedOperation() {
    OperationScope scope(*Img, "组合", ChangeKind::Pixels);
    InnerCallScope inner(*Img);
    PixelOperation(3);
    PixelOperation(4);
  }
  void Commit() {
    CImagePtr result = Img->CloneImage();
    for (int32_t i = 0; i < result->Stride() * result->Height(); ++i) result->Pointer()[i] ^= 0x5A;
    Img->VirtualExecute(*result, "提交");
  }
  void SelectRect() {
    int32_t x1 = 1, y1 = 0, x2 = 3, y2 = 2;
    Sel->AddRectangle(x1, y1, x2, y2);
  }

  // Runs a script: P pixels, B a small box of pixels, I nested, C commit, R resize (turn), M mode (grey),
  // S select a rectangle, A select all, X no selection, u undo, r redo. Returns the
  // state after each operation, the first entry being the state before any.
  std::vector<State> Run(const std::string& script) {
    std::vector<State> states{Now()};
    for (char c : script) {
      switch (c) {
        case 'P': PixelOperation(int32_t(states.size()) * 16 + 1); break;
        case 'B': BoxOperation(); break;
        case 'I': NestedOperation(); break;
        case 'C': Commit(); break;
        case 'R': Img->Rotate90(); break;
        case 'M': Img->ChangeToGrayMode(0); break;
        case 'S': SelectRect(); break;
        case 'A': Sel->SelectAll(); break;
        case 'X': Sel->SetUseDefaultSetting(true); break;
        case 'u': History->Undo(); continue;
        case 'r': History->Redo(); continue;
        default: ADD_FAILURE() << "no such step " << c; continue;
      }
      states.push_back(Now());
    }
    return states;
  }
};

struct ScriptCase {
  const char* Name;
  int32_t Bits, MaxSteps;
  const char* Script;
  size_t FinalState;  // index into the states Run returned
  std::vector<int32_t> Kinds;  // HistoryStepKinds 1 .. HistoryTop
  int32_t Position;
  size_t ImageSnapshots;
  int32_t ImageIndex;
  size_t SelectionSnapshots;
  int32_t SelectionIndex;
};

class Scripts : public ::testing::TestWithParam<ScriptCase> {};

TEST_P(Scripts, EndInTheRecordedState) {
  const ScriptCase& c = GetParam();
  test::MessageBoxes().Clear();
  Document doc(c.MaxSteps, c.Bits);
  const std::vector<State> states = doc.Run(c.Script);
  const UndoHistory& h = *doc.History;
  ASSERT_LT(c.FinalState, states.size());
  EXPECT_TRUE(doc.Now() == states[c.FinalState]) << "the document is not the state after step " << c.FinalState;
  EXPECT_EQ(h.HistoryPosition(), c.Position);
  ASSERT_EQ(size_t(h.HistoryTop()), c.Kinds.size());
  EXPECT_EQ(std::vector<int32_t>(h.HistoryStepKinds().begin() + 1, h.HistoryStepKinds().begin() + 1 + h.HistoryTop()),
            c.Kinds);
  EXPECT_EQ(h.ImageSnapshots().size(), c.ImageSnapshots);
  EXPECT_EQ(h.ImageSnapshotIndex(), c.ImageIndex);
  EXPECT_EQ(h.SelectionSnapshots().size(), c.SelectionSnapshots);
  EXPECT_EQ(h.SelectionSnapshotIndex(), c.SelectionIndex);
  EXPECT_EQ(h.HistoryStepKinds().size(), size_t(c.MaxSteps) + 1);
  // The entries at the indexes are the document.
  if (h.ImageSnapshotIndex() > 0) {
    const CImage& e = *h.ImageSnapshots()[size_t(h.ImageSnapshotIndex() - 1)];
    EXPECT_EQ(std::memcmp(e.Pointer(), doc.Img->Pointer(), size_t(e.Stride()) * size_t(e.Height())), 0);
  }
  EXPECT_EQ(doc.Busy, 0);
  EXPECT_TRUE(test::MessageBoxes().Shown.empty());
}

using K = std::vector<int32_t>;
constexpr int32_t Px = HistoryStepKind::Pixels, Sz = HistoryStepKind::Resize, Md = HistoryStepKind::Replace,
                  Sl = HistoryStepKind::Selection;

INSTANTIATE_TEST_SUITE_P(
    History, Scripts,
    ::testing::Values(
        // Four undos of five steps with room for four: back to the state after the first.
        ScriptCase{"FullHistoryKeepsFour", 24, 4, "PPPPPuuuuu", 1, K{Px, Px, Px, Px}, 0, 5, 1, 0, 0},
        ScriptCase{"OneStepReplacesTheLast", 24, 1, "PPPu", 2, K{Px}, 0, 2, 1, 0, 0},
        ScriptCase{"RedoAfterUndoWalksForward", 24, 4, "PPPuur", 2, K{Px, Px, Px}, 2, 4, 3, 0, 0},
        // A new step after undos discards the redo steps and their snapshots.
        ScriptCase{"NewStepDiscardsRedo", 24, 4, "PPPuuPr", 4, K{Px, Px}, 2, 3, 3, 0, 0},
        ScriptCase{"CommitIsAPixelStep", 24, 4, "PCu", 1, K{Px, Px}, 1, 3, 2, 0, 0},
        ScriptCase{"NestedOperationIsOneStep", 24, 4, "IPu", 1, K{Px, Px}, 1, 3, 2, 0, 0},
        // A resize undone brings the old size and the selection back; redone, no selection.
        ScriptCase{"ResizeUndone", 24, 4, "SRu", 1, K{Sl, Sz}, 1, 2, 1, 3, 2},
        ScriptCase{"ResizeRedone", 24, 4, "SRur", 2, K{Sl, Sz}, 2, 2, 2, 3, 3},
        ScriptCase{"ModeUndone", 24, 4, "PMu", 1, K{Px, Md}, 1, 3, 2, 0, 0},
        ScriptCase{"ModeRedone", 24, 4, "PMur", 2, K{Px, Md}, 2, 3, 3, 0, 0},
        ScriptCase{"IndexedPaletteComesBack", 8, 4, "PPu", 1, K{Px, Px}, 1, 3, 2, 0, 0},
        // Selection steps leave the image lists alone.
        ScriptCase{"SelectAllThenCancelUndone", 24, 4, "SAXuu", 1, K{Sl, Sl, Sl}, 1, 0, 0, 4, 2},
        ScriptCase{"MixedStepsUndoneToTheStart", 24, 4, "PSPRuuuu", 0, K{Px, Sl, Px, Sz}, 0, 4, 1, 3, 1},
        // The oldest resize step going drops one entry of each list.
        ScriptCase{"RotationDropsBothEntriesOfAResize", 24, 2, "RSP", 3, K{Sl, Px}, 2, 2, 2, 2, 2},
        ScriptCase{"UndoAtZeroAndRedoAtTopChangeNothing", 24, 4, "uPrr", 1, K{Px}, 1, 2, 2, 0, 0}),
    [](const ::testing::TestParamInfo<ScriptCase>& i) { return std::string(i.param.Name); });

// A box that the user reads for five seconds on the document's clock.
struct SlowBox : MessageBox::Presenter {
  int64_t* Clock;
  int Shown = 0;
  explicit SlowBox(int64_t* clock) : Clock(clock) {}
  MessageBox::Reply Show(const MessageBox::Request&) override {
    ++Shown;
    *Clock += 5000 * 10000;
    return {};
  }
};

TEST(History, ReadOutsLeaveOutTheTimeOfMessageBoxes) {
  Document doc(4, 24);
  SlowBox box(&doc.Clock);
  MessageBox::Presenter* const before = MessageBox::SetPresenter(&box);
  {
    OperationScope scope(*doc.Img, "测试", ChangeKind::Pixels);
    doc.Clock += 20000;
    MessageBox::ShowMessageBox("提示");
    doc.Clock += 10000;
  }
  // A single selected pixel feathered by 1 keeps at most 63: the faint-selection
  // warning comes between the two selection events.
  int32_t x1 = 1, y1 = 1, x2 = 2, y2 = 2;
  doc.Sel->AddRectangle(x1, y1, x2, y2);
  int32_t radius = 1;
  doc.Sel->Feather(radius);
  MessageBox::SetPresenter(before);
  EXPECT_EQ(box.Shown, 2);
  ASSERT_EQ(doc.Times.size(), 3u);
  EXPECT_EQ(doc.Times[0], "测试: 3ms");
  EXPECT_EQ(doc.Times[2], "选区处理用时:0毫秒");
}

TEST(History, ReadOutsAndCallsOfOneOperation) {
  test::MessageBoxes().Clear();
  Document doc(4, 24);
  doc.NestedOperation();
  // One outer pair: one time read-out (the inner ones show none), one end call; the
  // busy pointer went up for each pair and is down again.
  ASSERT_EQ(doc.Times.size(), 1u);
  EXPECT_EQ(doc.Times[0], "组合: 6ms");
  EXPECT_EQ(doc.Calls, std::vector<std::string>{"end0"});
  EXPECT_EQ(doc.MostBusy, 2);
  EXPECT_EQ(doc.Busy, 0);
  EXPECT_TRUE(doc.History->ImageChanged());

  doc.Calls.clear();
  doc.PixelOperation(1);
  EXPECT_EQ(doc.Times.back(), "测试: 3ms,信息");
  doc.Commit();  // a commit keeps the read-out of the run before it
  EXPECT_EQ(doc.Times.size(), 2u);
  doc.SelectRect();
  EXPECT_EQ(doc.Times.back(), "选区处理用时:0毫秒");
  doc.History->Undo();
  doc.History->Undo();
  doc.Img->ChangeToGrayMode(0);
  doc.History->Undo();
  EXPECT_EQ(doc.Calls, (std::vector<std::string>{"end0", "end3", "selection", "restored4", "restored6", "end2",
                                                 "replace", "restored32"}));
}

TEST(History, PreviewRunsLeaveNoStepAndTheirCommitOne) {
  test::MessageBoxes().Clear();
  Document doc(4, 24);
  const State before = doc.Now();
  CImagePtr backup = doc.Img->CloneImage();
  doc.History->SetNeedWriteToHistory(false);
  doc.PixelOperation(9);
  doc.PixelOperation(9);
  EXPECT_EQ(doc.History->HistoryTop(), 0);
  EXPECT_TRUE(doc.History->ImageSnapshots().empty());
  EXPECT_FALSE(doc.History->ImageChanged());
  EXPECT_EQ(doc.Times.size(), 2u);  // each preview run shows its time
  // OK: history on, the backup back, the result committed.
  CImagePtr result = doc.Img->CloneImage();
  doc.History->SetNeedWriteToHistory(true);
  std::memcpy(doc.Img->Pointer(), backup->Pointer(), size_t(backup->Stride()) * size_t(backup->Height()));
  doc.Img->VirtualExecute(*result, "预览");
  EXPECT_EQ(doc.History->HistoryTop(), 1);
  EXPECT_EQ(doc.History->HistoryStepKinds()[1], HistoryStepKind::Pixels);
  EXPECT_EQ(doc.Times.size(), 2u);
  doc.History->Undo();
  EXPECT_TRUE(doc.Now() == before);
}

// An operation refused after its start (its working memory could not be had) left the
// image as it was: no step, no time, the document as clean as before.
TEST(History, ARefusedOperationRecordsNothing) {
  test::MessageBoxes().Clear();
  Document doc(4, 24);
  ASSERT_FALSE(doc.History->ImageChanged());
  const size_t times = doc.Times.size();
  EXPECT_FALSE(RunOperation(*doc.Img, "测试", ChangeKind::Pixels, [](OperationScope&) -> bool { throw std::bad_alloc(); }));
  EXPECT_EQ(doc.History->HistoryTop(), 0);
  EXPECT_EQ(doc.History->HistoryPosition(), 0);
  EXPECT_FALSE(doc.History->ImageChanged());
  EXPECT_EQ(doc.Times.size(), times);
  EXPECT_EQ(doc.Busy, 0);
  ASSERT_EQ(test::MessageBoxes().Shown.size(), 1u);
  EXPECT_EQ(test::MessageBoxes().Shown[0].Prompt, "不能完成\"\"测试\"\"命令,因为内存不足.");
  doc.PixelOperation(2);
  EXPECT_EQ(doc.History->HistoryTop(), 1) << "the next operation is the first step";
}

TEST(History, PurgeEmptiesTheListsButKeepsTheDirtyFlag) {
  Document doc(4, 24);
  doc.Run("PSP");
  doc.History->SetNeedWriteToHistory(false);
  doc.History->PurgeHistory();
  const UndoHistory& h = *doc.History;
  EXPECT_TRUE(h.ImageSnapshots().empty());
  EXPECT_TRUE(h.SelectionSnapshots().empty());
  EXPECT_EQ(h.HistoryPosition() + h.HistoryTop() + h.ImageSnapshotIndex() + h.SelectionSnapshotIndex(), 0);
  EXPECT_TRUE(h.NeedWriteToHistory());
  EXPECT_TRUE(h.ImageChanged());  // closing still asks to save
  EXPECT_FALSE(h.GetUndoState());
  EXPECT_FALSE(h.GetRedoState());
}

TEST(History, ASelectionStepWithoutBaseTakesOne) {
  // A selection move after a purge writes its step straight away.
  Document doc(4, 24);
  doc.SelectRect();
  doc.History->PurgeHistory();
  doc.Sel->SetLeft(1);
  doc.History->DiscardRedoSteps();
  doc.History->RotateHistoryData();
  ASSERT_TRUE(doc.History->WriteSelectionHistory());
  EXPECT_EQ(doc.History->SelectionSnapshots().size(), 2u);
  EXPECT_EQ(doc.History->SelectionSnapshotIndex(), 2);
  doc.History->Undo();
  EXPECT_EQ(doc.History->SelectionSnapshotIndex(), 1);
  EXPECT_EQ(doc.Sel->Left(), 1);
}

// A resize's clear mask is made as the step ends, and the selection takes it in its
// turn: while the time is shown it is still the old one, recorded for the undo after.
TEST(History, AResizedSelectionTakesItsClearMaskAfterTheTimeIsShown) {
  test::MessageBoxes().Clear();
  Document doc(4, 24);
  doc.SelectRect();
  const State before = doc.Now();
  doc.SelectionAtTime.clear();
  doc.Img->Rotate90();
  EXPECT_EQ(doc.SelectionAtTime, std::vector<std::string>{"4x3 selected"});
  EXPECT_EQ(doc.Sel->Width(), 3);
  EXPECT_EQ(doc.Sel->Height(), 4);
  EXPECT_TRUE(doc.Sel->UseDefaultSetting());
  const uint8_t* mask = doc.Sel->Pointer();
  EXPECT_EQ(std::count(mask, mask + doc.Sel->Stride() * doc.Sel->Height(), uint8_t(0)),
            doc.Sel->Stride() * doc.Sel->Height());
  EXPECT_EQ(doc.Img->Selection(), doc.Sel.get());
  doc.History->Undo();
  EXPECT_TRUE(doc.Now() == before);
  EXPECT_TRUE(test::MessageBoxes().Shown.empty());
}

TEST(History, NoStepsRecordsNothing) {
  Document doc(0, 24);
  doc.Run("PSR");
  EXPECT_EQ(doc.History->HistoryTop(), 0);
  EXPECT_TRUE(doc.History->ImageSnapshots().empty());
  EXPECT_TRUE(doc.History->SelectionSnapshots().empty());
  doc.History->Undo();
  EXPECT_EQ(doc.Img->Width(), 3);  // the turn stays
}

TEST(History, ByteBudgetDropsTheOldestSteps) {
  test::MessageBoxes().Clear();
  // Room for three snapshots of this image: a base and two steps.
  const int64_t one = int64_t(12) * 3 + int64_t(sizeof(ColorPalette));
  Document doc(20, 24, 3 * one);
  const std::vector<State> states = doc.Run("PPPP");
  const UndoHistory& h = *doc.History;
  EXPECT_EQ(h.ImageSnapshots().size(), 3u);
  EXPECT_EQ(h.HistoryTop(), 2);
  EXPECT_LE(h.HeldBytes(), 3 * one);
  doc.History->Undo();
  doc.History->Undo();
  doc.History->Undo();  // nothing more to undo
  EXPECT_TRUE(doc.Now() == states[2]);
  EXPECT_TRUE(test::MessageBoxes().Shown.empty());

  // A snapshot larger than the whole budget is not kept; the user is told.
  test::MessageBoxes().Clear();
  Document small(20, 24, one / 2);
  small.Run("P");
  EXPECT_EQ(small.History->HistoryTop(), 0);
  ASSERT_EQ(test::MessageBoxes().Shown.size(), 1u);
  EXPECT_EQ(test::MessageBoxes().Shown[0].Prompt, UndoHistory::kNoMemoryMessage);
  test::MessageBoxes().Clear();
}

TEST(History, AFailedCopyDropsTheOldestStepAndRetries) {
  test::MessageBoxes().Clear();
  Document doc(20, 24);
  const std::vector<State> states = doc.Run("PPP");
  // The next copy fails once: the oldest step makes room and the copy is tried again.
  int failures = 1;
  doc.History->SetSnapshotMaker({[&failures](const CImage& img) -> CImagePtr {
                                   if (failures > 0) {
                                     --failures;
                                     return nullptr;
                                   }
                                   return CloneImageSnapshot(img);
                                 },
                                 nullptr});
  doc.PixelOperation(5);
  EXPECT_EQ(doc.History->HistoryTop(), 3);
  EXPECT_EQ(doc.History->ImageSnapshots().size(), 4u);
  EXPECT_TRUE(test::MessageBoxes().Shown.empty());

  // Copies that always fail: nothing is written, the user is told, earlier steps stay.
  failures = 1000;
  Document fresh(20, 24);
  const std::vector<State> kept = fresh.Run("PP");
  fresh.History->SetSnapshotMaker({[](const CImage&) -> CImagePtr { return nullptr; },
                                   [](const CSelection&) -> CSelectionPtr { return nullptr; }});
  fresh.PixelOperation(7);
  fresh.SelectRect();
  EXPECT_GE(test::MessageBoxes().Shown.size(), 1u);
  // Every step that could not be copied went; what is left is whole.
  const UndoHistory& h = *fresh.History;
  EXPECT_EQ(h.ImageSnapshots().size(), size_t(h.ImageSnapshotIndex()));
  EXPECT_EQ(h.HistoryTop(), h.HistoryPosition());
  EXPECT_EQ(fresh.Busy, 0);
  fresh.History->Undo();  // whatever remains can be walked without a crash
  fresh.History->Redo();
  test::MessageBoxes().Clear();

  // A failing copy on undo of a replace step leaves the document as it is.
  Document mode(20, 24);
  mode.Run("M");
  const State grey = mode.Now();
  mode.History->SetSnapshotMaker({[](const CImage&) -> CImagePtr { return nullptr; }, nullptr});
  mode.History->Undo();
  EXPECT_TRUE(mode.Now() == grey);
  EXPECT_EQ(mode.History->HistoryPosition(), 1);
  EXPECT_EQ(test::MessageBoxes().Shown.size(), 1u);
  test::MessageBoxes().Clear();
  (void)states;
  (void)kept;
}

TEST(History, APixelStepOfAnotherGeometryIsRestoredWhole) {
  // An operation that said "pixels" but turned the image: undo must not copy
  // 4 x 3 bytes into a 3 x 4 block.
  Document doc(4, 24);
  const State before = doc.Now();
  {
    OperationScope scope(*doc.Img, "错误", ChangeKind::Pixels);
    InnerCallScope inner(*doc.Img);
    doc.Img->Rotate90();
  }
  EXPECT_EQ(doc.History->HistoryStepKinds()[1], HistoryStepKind::Pixels);
  doc.Calls.clear();
  doc.History->Undo();
  EXPECT_EQ(doc.Calls, (std::vector<std::string>{"replace", "restored32"}));
  EXPECT_EQ(doc.Now().Bytes, before.Bytes);
  EXPECT_EQ(doc.Img->Width(), 4);
  doc.History->Redo();
  EXPECT_EQ(doc.Img->Width(), 3);
}

TEST(History, AnOperationIntoNewMemoryLeavesItsOldMemoryAsTheFirstEntry) {
  struct Case {
    const char* name;
    std::function<bool(CImage&)> run;
    bool letsGo;  // whether it lets its old memory go
  };
  const Case cases[] = {
      {"quarter turn", [](CImage& i) { return i.Rotate90(); }, true},
      {"turn by 30", [](CImage& i) { return i.Rotate(30, 0x00FF8040); }, true},
      {"resample", [](CImage& i) { return i.Resample(i.Width() + 5, i.Height() + 2, 7); }, true},
      {"announced, nothing done",
       [](CImage& i) {
         OperationScope scope(i, "测试", ChangeKind::Size);
         return false;
       },
       false},
  };
  for (const Case& c : cases) {
    for (const int32_t bits : {24, 8}) {
      SCOPED_TRACE(std::string(c.name) + ", " + std::to_string(bits) + " bits");
      Document doc(8, bits);
      const State before = doc.Now();
      const uint8_t* old = doc.Img->Pointer();
      RunKeepingOldPixelsForHistory(*doc.History, *doc.Img, [&] { return c.run(*doc.Img); });
      const State after = doc.Now();
      ASSERT_EQ(doc.History->ImageSnapshots().size(), 2u);
      ASSERT_TRUE(doc.History->ImageSnapshots()[0]->Pointer());
      // The entry is the old memory itself, not a copy of it.
      EXPECT_EQ(doc.History->ImageSnapshots()[0]->Pointer() == old, c.letsGo);
      // Memory let go later is the image's own business again.
      doc.PixelOperation(7);
      const State later = doc.Now();
      doc.History->Undo();
      EXPECT_EQ(doc.Now(), after);
      doc.History->Undo();
      EXPECT_EQ(doc.Now(), before);
      doc.History->Redo();
      EXPECT_EQ(doc.Now(), after);
      doc.History->Redo();
      EXPECT_EQ(doc.Now(), later);
      // With a first entry there, the operation runs as any other.
      RunKeepingOldPixelsForHistory(*doc.History, *doc.Img, [&] { return c.run(*doc.Img); });
      EXPECT_EQ(doc.History->ImageSnapshots().size(), 4u);
      doc.History->Undo();
      EXPECT_EQ(doc.Now(), later);
    }
  }
}

// The document formats every walk below runs on.
struct Format {
  const char* Name;
  int32_t Bits;
  bool Grey;
};
constexpr Format kFormats[] = {{"grey", 8, true}, {"indexed", 8, false}, {"24 bits", 24, false}, {"32 bits", 32, false}};

// Runs a script as Document::Run does, with two more operations that put new memory in
// place of the old as the image command dialog's OK runs them (Z resample one pixel
// larger, T turn by 30 degrees), against a model of the steps: an operation ends the
// timeline where the document is and adds its result; undo and redo walk it. Every
// state the document reaches is compared with the model's, and the memory a Z or T
// lets go of must be the entry of the state before it (no copy made).
struct Walk {
  Document& Doc;
  std::vector<State> Timeline;
  size_t At = 0;

  explicit Walk(Document& doc) : Doc(doc), Timeline{doc.Now()} {}

  void Step(char c) {
    UndoHistory& h = *Doc.History;
    if (c == 'u' || c == 'r') {
      const bool can = c == 'u' ? h.GetUndoState() : h.GetRedoState();
      c == 'u' ? h.Undo() : h.Redo();
      if (can) At = c == 'u' ? At - 1 : At + 1;
      EXPECT_EQ(Doc.Now(), Timeline[At]) << c << " to state " << At;
      return;
    }
    const uint8_t* old = Doc.Img->Pointer();
    const size_t calls = Doc.Calls.size();
    if (c == 'Z' || c == 'T') {
      RunKeepingOldPixelsForHistory(h, *Doc.Img, [&] {
        return c == 'Z' ? Doc.Img->Resample(Doc.Img->Width() + 1, Doc.Img->Height() + 1, 7)
                        : Doc.Img->Rotate(30, 0x00FF8040);
      });
      const int32_t before = h.ImageSnapshotIndex() - 2;
      ASSERT_GE(before, 0);
      EXPECT_EQ(h.ImageSnapshots()[size_t(before)]->Pointer(), old) << c << " copied the state before it";
    } else {
      Doc.Run(std::string(1, c));
    }
    // An operation with nothing to do (grey to grey) makes no step.
    if (Doc.Calls.size() == calls) {
      EXPECT_EQ(Doc.Now(), Timeline[At]) << c;
      return;
    }
    Timeline.resize(At + 1);
    Timeline.push_back(Doc.Now());
    ++At;
    // The document's image is the entry of the state it is in: no copy at the step.
    if (c != 'S' && c != 'A' && c != 'X') {
      EXPECT_TRUE(h.DocumentHoldsEntry()) << c;
    }
  }

  // Down as far as the history allows, up to the top and down again; the number of
  // steps between.
  size_t WalkDownUpDown() {
    UndoHistory& h = *Doc.History;
    while (h.GetUndoState()) Step('u');
    const size_t bottom = At;
    while (h.GetRedoState()) Step('r');
    const size_t top = At;
    while (h.GetUndoState()) Step('u');
    EXPECT_EQ(At, bottom);
    return top - bottom;
  }
};

struct WalkCase {
  const char* Script;
  int32_t MaxSteps;
  int32_t BudgetSnapshots;  // the byte budget in snapshots of the 4 x 3 document; 0 for none
  size_t Steps;             // steps the history holds at the end
  size_t GreySteps;         // the same on a grey document, where M has nothing to do
};

TEST(History, EveryStateComesBackWhenTheDocumentHoldsTheNewestEntry) {
  const WalkCase cases[] = {
      {"ZZ", 8, 0, 2, 2},          // two OKs
      {"ZZuur", 8, 0, 2, 2},       // undo both, redo one
      {"ZPZ", 8, 0, 3, 3},         // an in-place step after a resample, and one more
      {"TPuPZ", 8, 0, 3, 3},       // a new step after an undo
      {"PMuPr", 8, 0, 2, 1},       // undo across a mode change, then a step past it
      {"PMZuuM", 8, 0, 2, 2},      // a replace undone into a pixel step's state
      {"CZSPu", 8, 0, 4, 4},       // commit, selection step between image steps
      {"SZPuZ", 8, 0, 3, 3},       // a selection step before a resample
      {"ZPZPZ", 2, 0, 2, 2},       // a full history drops the oldest steps
      {"PPSPP", 20, 3, 1, 1},      // the byte budget drops them, counting the newest entry
  };
  for (const Format& f : kFormats) {
    CImage shape;
    ASSERT_TRUE(shape.CreateNewImage(4, 3, f.Bits, 0));
    const int64_t one = SnapshotBytes(shape);
    for (const WalkCase& c : cases) {
      SCOPED_TRACE(std::string(f.Name) + ", " + c.Script);
      test::MessageBoxes().Clear();
      Document doc(c.MaxSteps, f.Bits, c.BudgetSnapshots * one, f.Grey);
      Walk walk(doc);
      for (const char step : std::string(c.Script)) walk.Step(step);
      if (c.BudgetSnapshots > 0) {
        EXPECT_LE(doc.History->HeldBytes(), c.BudgetSnapshots * one);
      }
      EXPECT_EQ(walk.WalkDownUpDown(), f.Grey ? c.GreySteps : c.Steps);
      EXPECT_TRUE(test::MessageBoxes().Shown.empty());
    }
  }
}

TEST(History, RecordsChangedAfterAStepStayOutOfItsEntry) {
  // The image-size page sets the resolution after its step; the entry of the state
  // after the step keeps the resolution the image had at the step's end.
  for (const Format& f : kFormats) {
    SCOPED_TRACE(f.Name);
    for (const bool pixelStepBetween : {false, true}) {
      Document doc(8, f.Bits, 0, f.Grey);
      doc.Img->SetResolution(96);
      RunKeepingOldPixelsForHistory(*doc.History, *doc.Img, [&] { return doc.Img->Resample(6, 5, 7); });
      doc.Img->SetResolution(300);
      if (pixelStepBetween) doc.PixelOperation(3);
      while (doc.History->GetUndoState()) doc.History->Undo();
      EXPECT_EQ(doc.Img->Resolution(), 96);
      doc.History->Redo();
      EXPECT_EQ(doc.Img->Width(), 6);
      EXPECT_EQ(doc.Img->Resolution(), 96);
    }
  }
}

TEST(History, ACopyThatFailsAtAnOperationsStartLeavesThatStepUnrecorded) {
  for (const Format& f : kFormats) {
    SCOPED_TRACE(f.Name);
    test::MessageBoxes().Clear();
    Document doc(20, f.Bits, 0, f.Grey);
    doc.Run("PP");
    doc.History->SetSnapshotMaker({[](const CImage&) -> CImagePtr { return nullptr; }, nullptr});
    doc.PixelOperation(7);
    const State after = doc.Now();
    // Told once; the step cannot be undone, and nothing was undone instead.
    ASSERT_EQ(test::MessageBoxes().Shown.size(), 1u);
    EXPECT_EQ(test::MessageBoxes().Shown[0].Prompt, UndoHistory::kNoMemoryMessage);
    EXPECT_FALSE(doc.History->GetUndoState());
    doc.History->Undo();
    EXPECT_EQ(doc.Now(), after);
    // With memory again, the next step is recorded as usual.
    doc.History->SetSnapshotMaker({});
    doc.PixelOperation(9);
    doc.History->Undo();
    EXPECT_EQ(doc.Now(), after);
    test::MessageBoxes().Clear();
  }
}

// Documents of a megabyte, where a step over the whole picture keeps the pictures next to
// the document's state whole.
struct LargeFormat {
  const char* Name;
  int32_t Bits, Width, Height;
};
constexpr LargeFormat kLargeFormats[] = {{"indexed", 8, 1024, 1024}, {"32 bits", 32, 512, 512}};

// Entries that hold pixels besides the document's image.
size_t WholeEntries(const Document& doc) {
  const std::vector<CImagePtr>& entries = doc.History->ImageSnapshots();
  return size_t(std::count_if(entries.begin(), entries.end(),
                              [&doc](const CImagePtr& e) { return e && e != doc.Img && e->Pointer(); }));
}

TEST(History, UndoAndRedoOfLargeStepsTradePixelMemoryWithTheDocument) {
  for (const LargeFormat& f : kLargeFormats) {
    SCOPED_TRACE(f.Name);
    test::MessageBoxes().Clear();
    Document doc(8, f.Bits, 0, false, f.Width, f.Height);
    Walk walk(doc);
    for (const char step : std::string("PPPP")) walk.Step(step);
    // Besides the document only the picture before the newest step is whole.
    EXPECT_EQ(WholeEntries(doc), 1u);
    UndoHistory& h = *doc.History;
    // Every undo and redo takes an entry's block and leaves the block the document had
    // as the entry of the state it left; the next entry was made whole meanwhile.
    const auto traded = [&](char c) {
      const uint8_t* had = doc.Img->Pointer();
      const int32_t left = h.ImageSnapshotIndex();
      walk.Step(c);
      EXPECT_NE(doc.Img->Pointer(), had) << c << " to state " << walk.At;
      EXPECT_EQ(h.ImageSnapshots()[size_t(left) - 1]->Pointer(), had) << c << " to state " << walk.At;
      EXPECT_LE(WholeEntries(doc), 3u);
    };
    while (h.GetUndoState()) traded('u');
    while (h.GetRedoState()) traded('r');
    traded('u');
    traded('u');
    traded('r');
    EXPECT_TRUE(test::MessageBoxes().Shown.empty());
  }
}

TEST(History, WhateverComesBetweenLargeStepsEveryStateComesBack) {
  struct Case {
    const char* Script;
    int32_t MaxSteps;
    double BudgetSnapshots;  // the byte budget in snapshots of the document; 0 for none
  };
  const Case cases[] = {
      {"PPuPuu", 8, 0},    // a new step right after an undo
      {"PPPuuPr", 8, 0},   // a step while the next entry is being made
      {"PBPuuruu", 8, 0},  // a small step between large ones
      {"PSPuuP", 8, 0},    // a selection step between
      {"PPMuuPu", 8, 0},   // a mode change
      {"PRPuuru", 8, 0},   // a turn
      {"PPPPPP", 3, 0},    // a full history drops the oldest steps
      {"PPPuPP", 20, 4},   // the byte budget drops them, counting the whole pictures
      {"PP", 20, 2.5},     // no room for a whole picture beside the patch: the step is kept all the same
  };
  for (const LargeFormat& f : kLargeFormats) {
    CImage shape;
    ASSERT_TRUE(shape.CreateNewImage(f.Width, f.Height, f.Bits, 0));
    const int64_t one = SnapshotBytes(shape);
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(f.Name) + ", " + c.Script);
      test::MessageBoxes().Clear();
      const int64_t budget = int64_t(c.BudgetSnapshots * double(one));
      Document doc(c.MaxSteps, f.Bits, budget, false, f.Width, f.Height);
      Walk walk(doc);
      for (const char step : std::string(c.Script)) {
        walk.Step(step);
        if (budget > 0) {
          EXPECT_LE(doc.History->HeldBytes(), budget) << step;
        }
      }
      EXPECT_GE(walk.WalkDownUpDown(), 1u);
      EXPECT_TRUE(test::MessageBoxes().Shown.empty());
    }
  }
}

// The history goes while entries are being made from the document's pixels, or the
// document's image is replaced: nothing is left reading memory that went.
TEST(History, PurgeOrANewImageWhileTheNextEntryIsBeingMade) {
  for (const bool purge : {true, false}) {
    SCOPED_TRACE(purge ? "purge" : "new image");
    Document doc(8, 32, 0, false, 512, 512);
    doc.Run("PPPu");
    const State now = doc.Now();
    if (purge) {
      doc.History->PurgeHistory();
      EXPECT_FALSE(doc.History->GetUndoState());
    } else {
      CImagePtr other = doc.Img->CloneImage();
      doc.ReplaceDocumentImage(other);
      doc.History.reset();
    }
    EXPECT_EQ(doc.Now(), now);
  }
}

}  // namespace

