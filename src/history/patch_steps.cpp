// Pixel steps kept as patches: making one at the step's end, walking it on undo and
// redo, and keeping the patch list in line with the entries.
#include <utility>

#include "history/snapshot_memory.h"
#include "history/undo_history.h"
#include "image/cimage.h"
#include "image/pixel_format.h"

PixelPatch* UndoHistory::PatchInto(int32_t index) const {
  if (index < 1 || size_t(index) > ImagePatches_.size()) return nullptr;
  return ImagePatches_[size_t(index) - 1].get();
}

PixelPatchPtr UndoHistory::PatchOfStep(int32_t reserved) const {
  if (reserved != ChangeKind::Pixels && reserved != ChangeKind::Commit) return nullptr;
  const CImage* img = Image();
  if (!img || ImageSnapshotIndex_ < 1 || size_t(ImageSnapshotIndex_) > ImageSnapshots_.size()) return nullptr;
  const CImagePtr& before = ImageSnapshots_[size_t(ImageSnapshotIndex_) - 1];
  // The entry before the step is a whole copy by now (it was made as the step started).
  if (!before || before.get() == img || !before->Section()) return nullptr;
  return PixelPatch::Between(*before, *img);
}

bool UndoHistory::MakeDocumentTheEntry() {
  if (pending_) return true;
  CImage* img = Image();
  if (!img || ImageSnapshotIndex_ < 1 || size_t(ImageSnapshotIndex_) > ImageSnapshots_.size()) return false;
  CImagePtr& held = ImageSnapshots_[size_t(ImageSnapshotIndex_) - 1];
  if (!held) return false;
  if (held.get() == img) {
    pendingRecords_ = CloneRecords(*img);
  } else {
    // The entry's copy is the state; the document takes its memory, not a copy of it.
    if (!SameGeometry(*img, *held)) return false;
    CImagePtr records = CloneRecords(*held);
    img->AdoptPixelMemory(*held, false);
    img->SetPalette(records->Palette());
    pendingRecords_ = std::move(records);
  }
  held = image_.lock();
  pending_ = true;
  return true;
}

bool UndoHistory::WalkPatch(int32_t index, const PixelPatch& patch, bool forward) {
  CImage* img = Image();
  // The document's pixels change: entries are no longer made from them (those next to
  // the state reached are made again).
  if (img && img->Pointer()) StopReadyEntries(img->Pointer());
  if (!img || index < 1 || size_t(index) > ImageSnapshots_.size() || !ImageSnapshots_[size_t(index) - 1] ||
      !MakeDocumentTheEntry())
    return false;
  CImagePtr& target = ImageSnapshots_[size_t(index) - 1];
  if (!patch.Apply(*img, forward)) return false;
  // The entry reached holds its records only from now on; the document stands for it.
  CImagePtr records = target;
  if (target->Section()) {
    records = CloneRecords(*target);
    DisposeEntry(target);
  }
  img->SetPalette(records->Palette());
  ImageSnapshots_[size_t(ImageSnapshotIndex_) - 1] = std::exchange(pendingRecords_, records);
  target = image_.lock();
  return true;
}

void UndoHistory::TakePackedPatches() const {
  // A patch a thread still reads keeps its raw form until it is done.
  for (const PixelPatchPtr& p : ImagePatches_)
    if (p && !PatchInUse(*p)) p->TakePacked();
}

void UndoHistory::FollowEntriesAtTheEnd() {
  for (size_t i = ImageSnapshots_.size(); i < ImagePatches_.size(); ++i)
    if (ImagePatches_[i]) ImagePatches_[i]->Abandon();
  ImagePatches_.resize(ImageSnapshots_.size());
}

void UndoHistory::FollowEntriesAtTheStart() {
  if (ImagePatches_.empty()) return;
  ImagePatches_.erase(ImagePatches_.begin());
  // The first entry is reached from nothing.
  if (!ImagePatches_.empty() && ImagePatches_.front()) {
    ImagePatches_.front()->Abandon();
    ImagePatches_.front().reset();
  }
}
