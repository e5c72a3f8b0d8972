// Walking the history: undo, redo and the step operations that restore one entry.
#include <cstring>

#include "history/snapshot_memory.h"
#include "history/undo_history.h"
#include "image/cimage.h"
#include "platform/message_box.h"

namespace {

// The selection of a resized image starts as no selection, whatever the object held.
void ResetToNoSelection(CSelection& sel, int32_t width, int32_t height) {
  sel.CreateNewSelection(width, height);
  const bool restrained = sel.RestrainEvent();
  sel.SetRestrainEvent(true);
  sel.SetUseDefaultSetting(true);
  sel.SetRestrainEvent(restrained);
}

}  // namespace

bool UndoHistory::RunStepOperation(int32_t kind, bool undo, int32_t& restoredAs) {
  restoredAs = kind;
  switch (kind) {
    case HistoryStepKind::Selection: return undo ? UndoSelectionStep() : RedoSelectionStep();
    case HistoryStepKind::Pixels: return undo ? UndoPixelStep(restoredAs) : RedoPixelStep(restoredAs);
    case HistoryStepKind::Resize: return undo ? UndoResizeStep() : RedoResizeStep();
    case HistoryStepKind::Replace: return undo ? UndoReplaceStep() : RedoReplaceStep();
    default: return false;
  }
}

void UndoHistory::AwaitEntriesFor(int32_t kind, int32_t index) {
  if (kind == HistoryStepKind::Pixels) {
    // The entry the step goes to is waited for when it is being made whole; the others
    // go on in the background.
    WaitForReadyEntry(index);
  } else {
    TakeReadyEntries(kind != HistoryStepKind::Selection);
  }
}

void UndoHistory::Undo() {
  if (HistoryPosition_ < 1 || size_t(HistoryPosition_) >= HistoryStepKinds_.size()) return;
  const int32_t kind = HistoryStepKinds_[size_t(HistoryPosition_)];
  AwaitEntriesFor(kind, ImageSnapshotIndex_ - 1);
  int32_t restored = kind;
  if (!RunStepOperation(kind, true, restored)) return;
  if (kind != HistoryStepKind::Selection) SettleNeighbours();
  if (kind != HistoryStepKind::Selection) imageChanged_ = true;
  // The menus are refreshed before the position moves; the Edit command that called
  // this refreshes its menu once more afterwards.
  host_.StepRestored(restored);
  --HistoryPosition_;
}

void UndoHistory::Redo() {
  if (HistoryPosition_ >= HistoryTop_ || size_t(HistoryPosition_) + 1 >= HistoryStepKinds_.size()) return;
  const int32_t kind = HistoryStepKinds_[size_t(HistoryPosition_) + 1];
  AwaitEntriesFor(kind, ImageSnapshotIndex_ + 1);
  ++HistoryPosition_;
  int32_t restored = kind;
  if (!RunStepOperation(kind, false, restored)) {
    --HistoryPosition_;
    return;
  }
  if (kind != HistoryStepKind::Selection) SettleNeighbours();
  if (kind != HistoryStepKind::Selection) imageChanged_ = true;
  host_.StepRestored(restored);
}

// ---- Selection steps ----

namespace {

// Entry `index` (1-based) of a list, or null when there is none.
template <class List>
auto EntryAt(const List& list, int32_t index) -> decltype(list.front().get()) {
  if (index < 1 || size_t(index) > list.size()) return nullptr;
  return list[size_t(index) - 1].get();
}

}  // namespace

bool UndoHistory::UndoSelectionStep() {
  CSelection* sel = Selection();
  const CSelection* entry = EntryAt(SelectionSnapshots_, SelectionSnapshotIndex_ - 1);
  if (!sel || !entry) return false;
  --SelectionSnapshotIndex_;
  entry->CloneToSelection(*sel);
  sel->UpdateSelectionRegion();
  if (CImage* img = Image()) img->UpdateSelectionDealRect();
  return true;
}

bool UndoHistory::RedoSelectionStep() {
  CSelection* sel = Selection();
  const CSelection* entry = EntryAt(SelectionSnapshots_, SelectionSnapshotIndex_ + 1);
  if (!sel || !entry) return false;
  ++SelectionSnapshotIndex_;
  entry->CloneToSelection(*sel);
  sel->UpdateSelectionRegion();
  if (CImage* img = Image()) img->UpdateSelectionDealRect();
  return true;
}

// ---- Image steps ----

bool UndoHistory::RestoreImageClone(int32_t index) {
  // The document's image goes: entries are no longer made from it.
  StopReadyEntries();
  const CImage* entry = EntryAt(ImageSnapshots_, index);
  if (!entry) return false;
  CImagePtr copy = maker_.CloneImage ? maker_.CloneImage(*entry) : CloneImageSnapshot(*entry);
  // The document stays as it is when the copy cannot be made.
  if (!copy) {
    MessageBox::ShowMessageBox("内存不足,无法恢复这一步.", 0x30, "", 0, 0, "");
    return false;
  }
  CImagePtr old = image_.lock();
  // The pixels go back, the file does not: the document still names the file it was
  // last read from or written to, in that file's format.
  if (old) KeepFileRecords(*old, *copy);
  // An entry the old image stood for takes its memory along; any other goes.
  LeaveDocumentImage();
  host_.ReplaceDocumentImage(copy);
  if (old && old != copy) old->DisposeResource();
  return true;
}

namespace {

// Copies the bytes and the palette in place when the geometry agrees (the image keeps
// its identity); false when it does not.
bool CopyPixelsInPlace(CImage& img, const CImage& entry) {
  if (!SameGeometry(img, entry)) return false;
  std::memcpy(img.Pointer(), entry.Pointer(), size_t(img.Stride()) * size_t(img.Height()));
  img.SetPalette(entry.Palette());
  return true;
}

}  // namespace

bool UndoHistory::UndoPixelStep(int32_t& restoredAs) {
  CImage* img = Image();
  const CImage* entry = EntryAt(ImageSnapshots_, ImageSnapshotIndex_ - 1);
  if (!img || !entry) return false;
  // A whole picture there is traded for the document's memory; else the patch walks.
  const PixelPatch* patch = PatchInto(ImageSnapshotIndex_);
  if (patch && !(entry->Section() && TradeWithDocument(ImageSnapshotIndex_ - 1))) {
    if (!WalkPatch(ImageSnapshotIndex_ - 1, *patch, false)) return false;
    restoredAs = HistoryStepKind::Pixels;
    --ImageSnapshotIndex_;
    return true;
  }
  // Without a patch the document's pixels may be written over.
  if (!patch) StopReadyEntries();
  if (patch || TradeWithDocument(ImageSnapshotIndex_ - 1) || CopyPixelsInPlace(*img, *entry)) {
    restoredAs = HistoryStepKind::Pixels;
    --ImageSnapshotIndex_;
    return true;
  }
  // An operation changed more than it said: the snapshot comes back whole.
  if (!UndoReplaceStep()) return false;
  restoredAs = HistoryStepKind::Replace;
  return true;
}

bool UndoHistory::RedoPixelStep(int32_t& restoredAs) {
  CImage* img = Image();
  const CImage* entry = EntryAt(ImageSnapshots_, ImageSnapshotIndex_ + 1);
  if (!img || !entry) return false;
  const PixelPatch* patch = PatchInto(ImageSnapshotIndex_ + 1);
  if (patch && !(entry->Section() && TradeWithDocument(ImageSnapshotIndex_ + 1))) {
    if (!WalkPatch(ImageSnapshotIndex_ + 1, *patch, true)) return false;
    restoredAs = HistoryStepKind::Pixels;
    ++ImageSnapshotIndex_;
    return true;
  }
  if (!patch) StopReadyEntries();
  if (patch || TradeWithDocument(ImageSnapshotIndex_ + 1) || CopyPixelsInPlace(*img, *entry)) {
    restoredAs = HistoryStepKind::Pixels;
    ++ImageSnapshotIndex_;
    return true;
  }
  if (!RedoReplaceStep()) return false;
  restoredAs = HistoryStepKind::Replace;
  return true;
}

bool UndoHistory::UndoReplaceStep() {
  if (!RestoreImageClone(ImageSnapshotIndex_ - 1)) return false;
  --ImageSnapshotIndex_;
  if (CImage* img = Image()) {
    img->SetSelection(Selection());
    img->UpdateSelectionDealRect();
  }
  return true;
}

bool UndoHistory::RedoReplaceStep() {
  if (!RestoreImageClone(ImageSnapshotIndex_ + 1)) return false;
  ++ImageSnapshotIndex_;
  if (CImage* img = Image()) {
    img->SetSelection(Selection());
    img->UpdateSelectionDealRect();
  }
  return true;
}

bool UndoHistory::UndoResizeStep() {
  const CSelection* selectionEntry = EntryAt(SelectionSnapshots_, SelectionSnapshotIndex_ - 1);
  CSelection* sel = Selection();
  if (!sel || !selectionEntry || !RestoreImageClone(ImageSnapshotIndex_ - 1)) return false;
  --ImageSnapshotIndex_;
  --SelectionSnapshotIndex_;
  CImage* img = Image();
  if (!img) return true;
  ResetToNoSelection(*sel, img->Width(), img->Height());
  selectionEntry->CloneToSelection(*sel);
  sel->UpdateSelectionRegion();
  img->SetSelection(sel);
  img->UpdateSelectionDealRect();
  return true;
}

bool UndoHistory::RedoResizeStep() {
  CSelection* sel = Selection();
  if (!sel || !EntryAt(SelectionSnapshots_, SelectionSnapshotIndex_ + 1) ||
      !RestoreImageClone(ImageSnapshotIndex_ + 1))
    return false;
  ++ImageSnapshotIndex_;
  ++SelectionSnapshotIndex_;
  CImage* img = Image();
  if (!img) return true;
  // The step's selection snapshot is "no selection"; SetSelection rebuilds the area.
  ResetToNoSelection(*sel, img->Width(), img->Height());
  img->SetSelection(sel);
  return true;
}
