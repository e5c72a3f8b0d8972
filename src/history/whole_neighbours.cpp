// Whole pictures next to the state the document is in. Undoing a step that changed
// most of the picture by walking its patch reads and writes the whole picture; with the
// picture before it kept whole, the undo trades pixel memory with the document instead,
// and so does the redo after it. Further from the document's state the entries keep
// only their records; after an undo or redo the next entry of such a step is made whole
// again on a thread of its own, so that the next undo or redo trades too. The patches of
// small steps next to the state are unpacked ahead in the same way.
#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <new>
#include <system_error>
#include <utility>

#include "history/ready_entry.h"
#include "history/snapshot_memory.h"
#include "history/undo_history.h"
#include "image/cimage.h"

namespace {
// How long an undo or redo has to be the last before the patches next to it are
// unpacked: longer than the keyboard takes to repeat a key held down.
constexpr std::chrono::milliseconds kUnpackAfter{50};
// Threads that are done and not joined yet, at most.
constexpr size_t kMostRetired = 8;
}  // namespace

bool UndoHistory::KeepsNeighboursWhole(const PixelPatch& patch) {
  // A quarter of the picture or more, and big enough to be packed: walking it costs
  // about what a copy of the picture would.
  return patch.RawBytes() >= PixelPatch::kPackFromBytes && patch.RawBytes() * 4 >= patch.PictureBytes();
}

void UndoHistory::DropFarCopies(int32_t around, CImagePtr* spare) {
  const CImage* img = Image();
  for (int32_t i = 1; i <= int32_t(ImageSnapshots_.size()); ++i) {
    if (std::abs(i - around) < 2) continue;
    CImagePtr& entry = ImageSnapshots_[size_t(i) - 1];
    if (!entry || !entry->Section() || entry.get() == img || entry == awaiting_) continue;
    // The patch that reaches the entry from its neighbour on the side of `around`.
    if (!PatchInto(i < around ? i + 1 : i)) continue;
    CImagePtr old = std::exchange(entry, CloneRecords(*entry));
    if (spare && !*spare) {
      StopReadyEntries(old->Pointer());
      *spare = std::move(old);
    } else {
      DisposeEntry(old);
    }
  }
  const auto near = [this, around](const PixelPatch* p) { return p && (p == PatchInto(around) || p == PatchInto(around + 1)); };
  for (const PixelPatchPtr& p : ImagePatches_)
    if (p && !near(p.get()) && p->HasRaw() && !PatchInUse(*p)) p->DropUnpacked();
  // Nor is one unpacked any more.
  for (const std::unique_ptr<ReadyEntry>& w : ready_)
    if (!w->Target && !near(w->Patch.get())) w->RequestStop();
}

void UndoHistory::SettleNeighbours() {
  const int32_t at = ImageSnapshotIndex_;
  // A picture let go here is written over by the entry made next, if one is.
  CImagePtr spare;
  DropFarCopies(at, &spare);
  for (const int32_t into : {at, at + 1}) {
    const PixelPatch* patch = PatchInto(into);
    if (!patch) continue;
    const PixelPatchPtr& shared = ImagePatches_[size_t(into) - 1];
    if (KeepsNeighboursWhole(*patch)) {
      if (pending_) MakeEntryReady(into == at ? at - 1 : at + 1, shared, into != at, spare);
    } else if (patch->IsPacked() && !patch->HasRaw()) {
      UnpackAhead(shared);
    }
  }
  if (spare) spare->DisposeResource();
}

void UndoHistory::UnpackAhead(const PixelPatchPtr& patch) {
  for (const std::unique_ptr<ReadyEntry>& w : ready_)
    if (!w->Target && w->Patch == patch && !w->Stop.load()) return;
  if (memoryBudget_ > 0 && HeldBytes() + patch->RawBytes() > memoryBudget_) return;
  std::unique_ptr<ReadyEntry> work(new (std::nothrow) ReadyEntry());
  if (!work) return;
  ReadyEntry* w = work.get();
  w->Patch = patch;
  w->Bytes = patch->RawBytes();
  try {
    w->Worker = std::thread([w] {
      try {
        // Keys pressed in quick succession walk the packed form themselves: the
        // unpacking starts once the walk has paused.
        if (w->Pause(kUnpackAfter)) w->Raw = w->Patch->Unpacked(&w->Stop);
        w->Done = w->Raw != nullptr;
      } catch (const std::bad_alloc&) {
        // Not made: the patch is unpacked by its walk.
      }
      w->Finished.store(true, std::memory_order_release);
    });
  } catch (const std::system_error&) {
    return;
  }
  ready_.push_back(std::move(work));
}

void UndoHistory::MakeEntryReady(int32_t index, const PixelPatchPtr& patch, bool forward, CImagePtr& spare) {
  CImage* img = Image();
  if (!img || !pending_ || !patch || !img->Section() || index < 1 || size_t(index) > ImageSnapshots_.size()) return;
  const CImagePtr& target = ImageSnapshots_[size_t(index) - 1];
  if (!target || target->Section()) return;
  for (const std::unique_ptr<ReadyEntry>& w : ready_)
    if (w->Target == target && !w->Stop.load()) return;
  const int64_t bytes = SnapshotBytes(*img);
  // Speed is never bought with a step: without room in the budget the entry is walked
  // to when its turn comes (a spare picture goes first).
  const int64_t spareBytes = spare ? SnapshotBytes(*spare) : 0;
  if (memoryBudget_ > 0 && HeldBytes() + bytes > memoryBudget_ + spareBytes) return;
  std::unique_ptr<ReadyEntry> work(new (std::nothrow) ReadyEntry());
  if (!work) return;
  ReadyEntry* w = work.get();
  w->Target = target;
  w->Picture = spare && SameGeometry(*spare, *img) ? std::exchange(spare, nullptr) : CImage::New();
  w->Patch = patch;
  w->Source = img->Pointer();
  w->Bytes = bytes;
  const int32_t width = img->Width(), height = img->Height(), stride = img->Stride();
  const int32_t bits = img->Section()->BitCount(), format = img->PixelFormat();
  try {
    w->Worker = std::thread([w, width, height, stride, bits, format, forward] {
      try {
        CImage& picture = *w->Picture;
        if (!picture.Section() && (!picture.CreateUnclearedImage(width, height, bits) || picture.Stride() != stride)) {
          w->Finished.store(true, std::memory_order_release);
          return;
        }
        picture.SetPixelFormat(format);
        w->Done = w->Patch->ApplyFrom(w->Source, picture, forward, &w->Stop);
      } catch (const std::bad_alloc&) {
        // Not made: the entry stays records only.
      }
      w->Finished.store(true, std::memory_order_release);
    });
  } catch (const std::system_error&) {
    if (w->Picture->Section()) spare = std::move(w->Picture);
    return;
  }
  ready_.push_back(std::move(work));
}

void UndoHistory::TakeReadyEntries(bool wait) {
  // A thread that has said it is done is joined later, when it has long ended: the
  // interface does not wait for it to be given a processor to end on.
  if (wait || retired_.size() > kMostRetired) {
    for (const std::unique_ptr<ReadyEntry>& w : retired_) w->Wait();
    retired_.clear();
  }
  for (size_t i = 0; i < ready_.size();) {
    if (!wait && !ready_[i]->Finished.load(std::memory_order_acquire)) {
      ++i;
      continue;
    }
    std::unique_ptr<ReadyEntry> done = std::move(ready_[i]);
    ready_.erase(ready_.begin() + std::ptrdiff_t(i));
    if (wait) done->Wait();
    const bool made = done->Done && !done->Stop.load();
    if (!done->Target) {
      // Unpacked for a walk: kept unless the patch went or another thread reads it.
      if (made && std::find(ImagePatches_.begin(), ImagePatches_.end(), done->Patch) != ImagePatches_.end() &&
          !PatchInUse(*done->Patch))
        done->Patch->KeepUnpacked(std::move(done->Raw));
    } else {
      // The entry may have gone meanwhile (a new step, the oldest dropped) or be whole
      // by another way.
      const auto at = std::find(ImageSnapshots_.begin(), ImageSnapshots_.end(), done->Target);
      if (made && at != ImageSnapshots_.end() && !(*at)->Section())
        *at = EntryWithRecords(*done->Picture, *done->Target);
      else
        done->Picture->DisposeResource();
    }
    done->Raw.reset();
    done->Picture.reset();
    retired_.push_back(std::move(done));
  }
}

void UndoHistory::WaitForReadyEntry(int32_t index) {
  if (index >= 1 && size_t(index) <= ImageSnapshots_.size()) {
    const CImagePtr& target = ImageSnapshots_[size_t(index) - 1];
    const PixelPatch* way = PatchInto(std::max(index, ImageSnapshotIndex_));
    for (const std::unique_ptr<ReadyEntry>& w : ready_) {
      if (w->Target == target) w->Wait();
      // Walking the packed form costs no more than the rest of an unpacking, which
      // reads nothing the walk changes: it is told to stop and not waited for.
      if (!w->Target && w->Patch.get() == way && !w->Finished.load(std::memory_order_acquire)) w->RequestStop();
    }
  }
  TakeReadyEntries(false);
}

void UndoHistory::StopReadyEntries(const uint8_t* pixels) const {
  for (const std::unique_ptr<ReadyEntry>& w : ready_) {
    if (pixels && w->Source != pixels) continue;
    w->RequestStop();
    w->Wait();
  }
}

bool UndoHistory::PatchInUse(const PixelPatch& patch) const {
  return std::any_of(ready_.begin(), ready_.end(), [&patch](const std::unique_ptr<ReadyEntry>& w) {
    return w->Patch.get() == &patch && !w->Finished.load(std::memory_order_acquire);
  });
}
