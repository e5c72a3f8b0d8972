// The image entry the document's image stands for, and how it becomes an entry of its
// own: a copy, the memory an operation lets go of, a trade of memory on undo and redo,
// or the memory of the old image when another takes its place.
#include <algorithm>
#include <utility>

#include "history/snapshot_memory.h"
#include "history/undo_history.h"
#include "image/cimage.h"
#include "image/released_pixels.h"

void UndoHistory::DisposeEntry(const CImagePtr& entry) const {
  if (!entry || entry.get() == Image()) return;
  // A thread making an entry from these pixels stops before they go.
  if (entry->Pointer()) StopReadyEntries(entry->Pointer());
  entry->DisposeResource();
}

bool UndoHistory::KeepPendingEntry() {
  if (!pending_) return true;
  CImage* img = Image();
  pending_ = false;
  const CImagePtr records = std::exchange(pendingRecords_, nullptr);
  if (!img) return false;
  // Oldest steps may go to make room; the entry stays at the index all the while.
  if (CImagePtr copy = CopyForEntry(*img)) {
    ImageSnapshots_[size_t(ImageSnapshotIndex_) - 1] = EntryWithRecords(*copy, *records);
    return true;
  }
  ForgetImageEntries();
  return false;
}

void UndoHistory::AwaitReleasedPixels(CImage& img, CImagePtr entry, CImagePtr records) {
  awaiting_ = std::move(entry);
  awaitingRecords_ = std::move(records);
  ReleasedPixels::Keep(img, awaiting_);
}

void UndoHistory::SettleReleasedPixels() {
  if (!awaiting_) return;
  const CImagePtr entry = std::exchange(awaiting_, nullptr);
  const CImagePtr records = std::exchange(awaitingRecords_, nullptr);
  CImage* img = Image();
  if (img) ReleasedPixels::Stop(*img);
  const auto at = std::find(ImageSnapshots_.begin(), ImageSnapshots_.end(), entry);
  if (at == ImageSnapshots_.end()) return;
  if (!entry->Section()) {
    // An operation that ended without letting its memory go changed nothing: the image
    // is still the state the entry is of.
    CImagePtr copy = img ? CopyForEntry(*img) : nullptr;
    // The oldest steps may have gone for the copy, and the entry's place with them.
    const auto place = std::find(ImageSnapshots_.begin(), ImageSnapshots_.end(), entry);
    if (!copy) {
      ForgetImageEntries();
      return;
    }
    if (place != ImageSnapshots_.end()) *place = EntryWithRecords(*copy, *records);
    return;
  }
  *at = EntryWithRecords(*entry, *records);
}

bool UndoHistory::TradeWithDocument(int32_t index) {
  CImage* img = Image();
  if (!pending_ || !img || index < 1 || size_t(index) > ImageSnapshots_.size()) return false;
  CImagePtr& target = ImageSnapshots_[size_t(index) - 1];
  CImagePtr& held = ImageSnapshots_[size_t(ImageSnapshotIndex_) - 1];
  if (!target || !SameGeometry(*img, *target)) return false;
  CImagePtr records = CloneRecords(*target);
  // The state the document stood for becomes an entry of the document's memory; the
  // document takes the entry's memory and palette and stands for it from now on.
  held = EntryWithRecords(*img, *pendingRecords_);
  img->AdoptPixelMemory(*target, false);
  img->SetPalette(records->Palette());
  target = image_.lock();
  pendingRecords_ = std::move(records);
  return true;
}

void UndoHistory::LeaveDocumentImage() {
  if (!pending_) return;
  pending_ = false;
  const CImagePtr records = std::exchange(pendingRecords_, nullptr);
  // The image leaving takes its memory along into the entry: the state it stood for,
  // with the records as they were then.
  CImage* img = Image();
  if (img && ImageSnapshotIndex_ >= 1 && size_t(ImageSnapshotIndex_) <= ImageSnapshots_.size())
    ImageSnapshots_[size_t(ImageSnapshotIndex_) - 1] = EntryWithRecords(*img, *records);
}

void UndoHistory::ForgetImageEntries() {
  // CopyForEntry gave up with every step before the document's state gone; what is
  // left could neither be undone nor redone.
  HistoryTop_ = HistoryPosition_;
  DiscardRedoSteps();
  for (const CImagePtr& e : ImageSnapshots_) DisposeEntry(e);
  ImageSnapshots_.clear();
  FollowEntriesAtTheEnd();
  ImageSnapshotIndex_ = 0;
}
