// Pixel steps kept as patches: the box a patch finds, its exact round trip, the history
// keeping only what a step changed (also when an operation writes past its selection),
// and large patches packed off the interface thread only when that saves memory.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "history/pixel_patch.h"
#include "history/snapshot_memory.h"
#include "history/undo_history.h"
#include "image/cimage.h"
#include "image/ops/operation_frame.h"
#include "image/selection/cselection.h"
#include "support/recording_message_box.h"

namespace {

std::vector<uint8_t> BytesOf(const CImage& img) {
  return std::vector<uint8_t>(img.Pointer(), img.Pointer() + size_t(img.Stride()) * size_t(img.Height()));
}

CImagePtr Gradient(int32_t w, int32_t h, int32_t bits) {
  CImagePtr img = CImage::New();
  EXPECT_TRUE(img->CreateNewImage(w, h, bits, 0));
  for (int32_t y = 0; y < h; ++y)
    for (int32_t i = 0; i < img->Stride(); ++i) img->Pointer()[int64_t(y) * img->Stride() + i] = uint8_t(i / 3 + y);
  return img;
}

TEST(PixelPatch, FindsTheChangedBoxAndUndoesItExactly) {
  struct Case {
    const char* Name;
    int32_t Bits;
    int32_t X0, Y0, X1, Y1;  // pixels changed, inclusive; X0 > X1 for none
    int32_t Top, Rows, ByteLeft, ByteCount;
  };
  const Case cases[] = {
      {"one pixel, 32 bits", 32, 7, 4, 7, 4, 4, 1, 28, 4},
      {"a block, 24 bits", 24, 3, 2, 9, 5, 2, 4, 9, 21},
      {"a block, 8 bits", 8, 3, 2, 9, 5, 2, 4, 3, 7},
      {"first and last pixel", 32, 0, 0, 39, 29, 0, 30, 0, 160},
      {"nothing", 24, 1, 1, 0, 0, 0, 0, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    CImagePtr before = Gradient(40, 30, c.Bits);
    CImagePtr after = before->CloneImage();
    const int32_t bpp = c.Bits / 8;
    if (std::string(c.Name) == "first and last pixel") {
      after->Pointer()[0] ^= 1;
      after->Pointer()[int64_t(29) * after->Stride() + 39 * bpp] ^= 1;
    } else {
      for (int32_t y = c.Y0; y <= c.Y1; ++y)
        for (int32_t x = c.X0; x <= c.X1; ++x) after->Pointer()[int64_t(y) * after->Stride() + x * bpp] += 77;
    }
    const PixelPatchPtr patch = PixelPatch::Between(*before, *after);
    ASSERT_TRUE(patch);
    EXPECT_EQ(patch->Top(), c.Top);
    EXPECT_EQ(patch->Rows(), c.Rows);
    if (c.Rows > 0) {
      EXPECT_EQ(patch->ByteLeft(), c.ByteLeft);
      EXPECT_EQ(patch->ByteCount(), c.ByteCount);
    }
    EXPECT_EQ(patch->Bytes(), int64_t(c.Rows) * c.ByteCount);
    const std::vector<uint8_t> a = BytesOf(*before), b = BytesOf(*after);
    ASSERT_TRUE(patch->Apply(*after, false));
    EXPECT_EQ(BytesOf(*after), a);
    ASSERT_TRUE(patch->Apply(*after, true));
    EXPECT_EQ(BytesOf(*after), b);
  }
  // Images of another layout have no patch between them, nor take one.
  CImagePtr small = Gradient(40, 30, 24), other = Gradient(30, 40, 24);
  EXPECT_FALSE(PixelPatch::Between(*small, *other));
  const PixelPatchPtr same = PixelPatch::Between(*small, *small);
  ASSERT_TRUE(same);
  EXPECT_FALSE(same->Apply(*other, true));
}

struct QuietDocument : IHistoryHost {
  CImagePtr Img;
  CSelectionPtr Sel;
  std::unique_ptr<UndoHistory> History;
  QuietDocument(int32_t w, int32_t h, int32_t bits) {
    Img = Gradient(w, h, bits);
    Sel = std::make_shared<CSelection>();
    Sel->CreateNewSelection(w, h);
    Img->SetSelection(Sel.get());
    History = std::make_unique<UndoHistory>(*this, 20, 0);
    History->Listen(Img, Sel);
  }
  ~QuietDocument() override { History.reset(); }
  void ReplaceDocumentImage(CImagePtr img) override {
    Img = std::move(img);
    History->Listen(Img, Sel);
  }
  void BeginBusy() override {}
  void EndBusy() override {}
  void ShowOperationTime(const std::string&) override {}
  void ImageOperationEnded(int32_t) override {}
  void SelectionChangeEnded() override {}
  void StepRestored(int32_t) override {}
  void Select(int32_t x1, int32_t y1, int32_t x2, int32_t y2) { Sel->AddRectangle(x1, y1, x2, y2); }
  // Undoes every step, checking each state on the way, and redoes them all again.
  void ExpectEveryStateBack(const std::vector<std::vector<uint8_t>>& states) {
    for (size_t i = states.size() - 1; i > 0; --i) {
      History->Undo();
      EXPECT_EQ(BytesOf(*Img), states[i - 1]) << "undo to state " << i - 1;
    }
    for (size_t i = 1; i < states.size(); ++i) {
      History->Redo();
      EXPECT_EQ(BytesOf(*Img), states[i]) << "redo to state " << i;
    }
  }
};

TEST(PatchHistory, AStepInASelectionKeepsItsBoxAndAFlipPastItStaysExact) {
  test::MessageBoxes().Clear();
  QuietDocument doc(200, 100, 24);
  const int64_t whole = SnapshotBytes(*doc.Img);
  std::vector<std::vector<uint8_t>> states{BytesOf(*doc.Img)};
  doc.Select(10, 5, 30, 15);  // pixels 10..29, rows 5..14
  doc.Img->Invert();
  states.push_back(BytesOf(*doc.Img));
  // The document's image, the entry before (its records), the box of 20 x 10 pixels and
  // the selection's mask.
  EXPECT_EQ(doc.History->HeldBytes(), whole + int64_t(sizeof(ColorPalette)) + 20 * 3 * 10 + SnapshotBytes(*doc.Sel));
  // A flip turns the whole picture whatever is selected: its patch is the whole picture.
  doc.Img->FlipVertical();
  states.push_back(BytesOf(*doc.Img));
  doc.Img->Invert();
  states.push_back(BytesOf(*doc.Img));
  doc.ExpectEveryStateBack(states);
  EXPECT_TRUE(test::MessageBoxes().Shown.empty());
}

TEST(PatchHistory, LargePatchesArePackedWhenThatPaysAndComeBackExactly) {
  // 1024 x 320 x 4 bytes: above the size worth packing.
  QuietDocument doc(1024, 320, 32);
  std::vector<std::vector<uint8_t>> states{BytesOf(*doc.Img)};
  doc.Img->Invert();  // a smooth difference: packs
  states.push_back(BytesOf(*doc.Img));
  {
    // Noise added to every byte: nothing to pack.
    OperationScope scope(*doc.Img, "噪声", ChangeKind::Pixels);
    std::mt19937 gen(5);
    for (int64_t i = 0; i < int64_t(doc.Img->Stride()) * doc.Img->Height(); ++i) doc.Img->Pointer()[i] += uint8_t(gen());
  }
  states.push_back(BytesOf(*doc.Img));
  doc.Img->Invert();
  states.push_back(BytesOf(*doc.Img));
  PatchPacker::WaitUntilIdle();
  const int64_t held = doc.History->HeldBytes();  // takes the packed forms
  const std::vector<PixelPatchPtr>& patches = doc.History->ImagePatches();
  ASSERT_EQ(patches.size(), 4u);
  ASSERT_TRUE(patches[1] && patches[2] && patches[3]);
  EXPECT_TRUE(patches[1]->IsPacked());
  EXPECT_LT(patches[1]->Bytes(), patches[1]->RawBytes() / 2);
  EXPECT_FALSE(patches[2]->IsPacked());
  EXPECT_EQ(patches[2]->Bytes(), patches[2]->RawBytes());
  int64_t kept = SnapshotBytes(*doc.Img);
  for (const CImagePtr& e : doc.History->ImageSnapshots())
    if (e != doc.Img) kept += SnapshotBytes(*e);
  for (const PixelPatchPtr& p : patches)
    if (p) kept += p->Bytes();
  EXPECT_EQ(held, kept) << "the budget weighs the packed form";
  doc.ExpectEveryStateBack(states);
}

TEST(PatchHistory, PatchesOfStepsNextToTheStateAreUnpackedAheadAndPackedOnlyFurtherAway) {
  // 1600 x 800 x 4 bytes; each step changes a box of 560 x 512 pixels: big enough to be
  // packed, too small to keep whole pictures for.
  QuietDocument doc(1600, 800, 32);
  doc.Select(100, 100, 660, 612);
  std::vector<std::vector<uint8_t>> states{BytesOf(*doc.Img)};
  for (int i = 0; i < 4; ++i) {
    if (i % 2 == 0)
      doc.Img->Invert();
    else
      doc.Img->AdjustBrightnessAndContrast(8, 12);
    states.push_back(BytesOf(*doc.Img));
  }
  PatchPacker::WaitUntilIdle();
  UndoHistory& h = *doc.History;
  h.HeldBytes();  // takes the packed forms
  // Patch k leads into entry k + 1.
  const std::vector<PixelPatchPtr>& patches = h.ImagePatches();
  ASSERT_EQ(patches.size(), 5u);
  for (size_t k = 1; k < 5; ++k) ASSERT_TRUE(patches[k]);
  for (size_t k = 1; k < 4; ++k) EXPECT_TRUE(patches[k]->IsPacked() && !patches[k]->HasRaw()) << k;
  EXPECT_FALSE(patches[4]->IsPacked()) << "the newest is walked first and stays unpacked";
  // Each undo walks the patch unpacked after the one before; a packed patch two steps
  // away is packed only again.
  for (size_t at = 4; at >= 2; --at) {
    h.Undo();
    EXPECT_TRUE(BytesOf(*doc.Img) == states[at - 1]) << "undo to state " << at - 1;
    h.FinishBackgroundWork();
    EXPECT_TRUE(patches[at - 1]->HasRaw()) << "the patch out of entry " << at;
    if (at + 1 < 4) {
      EXPECT_TRUE(patches[at + 1]->IsPacked() && !patches[at + 1]->HasRaw()) << "patch " << at + 1;
    }
  }
  EXPECT_TRUE(patches[4]->HasRaw()) << "a patch that never packed keeps its raw form";
  h.Undo();
  EXPECT_TRUE(BytesOf(*doc.Img) == states[0]);
  for (size_t at = 1; at < states.size(); ++at) {
    h.Redo();
    EXPECT_TRUE(BytesOf(*doc.Img) == states[at]) << "redo to state " << at;
  }
}

}  // namespace
