#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "history/history_host.h"
#include "history/history_step_kind.h"
#include "history/pixel_patch.h"
#include "image/cimage_fwd.h"
#include "image/image_events.h"
#include "image/selection/cselection.h"
#include "platform/message_box_watch.h"

// The linear undo and redo history of one document. It listens to the document's
// image and selection, turns each outer operation into one step and keeps an entry for
// the state before the first step of each list, then one for the state after every
// step. Lists count from 1 as the step tables do; index 0 means "empty".
//
// A pixel step keeps only what it changed: a patch of the rows and byte columns in
// which the two states differ (pixel_patch.h). The entries that patches lead to hold
// no pixels of their own, only the records (palette, resolution, names) of their state;
// undo and redo add or take away the patch on the document's image, which stands for
// the entry it reaches. Size and mode steps, and a pixel step that changed the layout,
// keep whole images on both sides.
//
// Next to the state the document is in, a pixel step that changed much of the picture
// keeps the whole picture too, so that its undo and redo trade pixel memory with the
// document (whole_neighbours.cpp). After an undo or redo, the entry next in line is
// made whole again (or the patch next in line unpacked) on a thread of its own; a walk
// that gets there first waits for it, and whatever changes the document's pixels stops
// it first.
//
// The image entry of the state the document is in may be the document's image itself:
// after a step, and after an undo or redo that traded pixel memory with the document,
// that entry is held by the document until the image is about to change (an operation
// starts, the history is turned off, undo or redo, another image is listened to). It is
// then made an entry of its own: the memory an operation lets go of, the memory of an
// image leaving the document, or a copy. It counts as held all the while and gives
// back what a copy made at the step would have.
//
// The number of steps is fixed when the history is made; a byte budget bounds the
// memory of the snapshots as well: the oldest steps go first, and a snapshot that
// cannot be made is not recorded at all (with a message), never half.
class UndoHistory : private IImageEvents, private ISelectionEvents {
 public:
  // How snapshots are made; tests replace them to make a copy fail (null).
  struct SnapshotMaker {
    std::function<CImagePtr(const CImage&)> CloneImage;
    std::function<CSelectionPtr(const CSelection&)> CloneSelection;
  };

  // maxHistoryStep: the most steps kept (0 records nothing); memoryBudget: the most
  // bytes all snapshots may hold (0: no limit but the step count).
  UndoHistory(IHistoryHost& host, int32_t maxHistoryStep, int64_t memoryBudget);
  ~UndoHistory() override;
  UndoHistory(const UndoHistory&) = delete;
  UndoHistory& operator=(const UndoHistory&) = delete;

  // The image and selection whose events become steps. Called whenever the document's
  // image or selection object is replaced; null for none.
  void Listen(const CImagePtr& img, const CSelectionPtr& sel);
  CImage* Image() const { return image_.lock().get(); }
  CSelection* Selection() const { return selection_.lock().get(); }

  // ---- The public members ----
  void Undo();
  void Redo();
  bool GetUndoState() const { return HistoryPosition_ != 0; }
  bool GetRedoState() const { return HistoryPosition_ >= 0 && HistoryPosition_ < HistoryTop_; }
  // Empties both lists and the counters; the dirty flag is left as it is, so a
  // document purged after an edit still asks to be saved.
  void PurgeHistory();
  // Drops the oldest step when the history is full.
  void RotateHistoryData();
  bool NeedWriteToHistory() const { return needWriteToHistory_; }
  // Turning it off (the image is about to change without a step) gives the entry the
  // document stands for its own copy first.
  void SetNeedWriteToHistory(bool v);
  bool ImageChanged() const { return imageChanged_; }
  void SetImageChanged(bool v) { imageChanged_ = v; }

  // The next outer operation puts new pixel memory in place of the old and does not
  // write into the old before letting it go: an entry due at its start takes that
  // memory instead of a copy (see kept_old_pixels.h).
  void ExpectReleasedPixels(bool v) { releasingNext_ = v; }
  // Whether the entry at ImageSnapshotIndex() is the document's image itself.
  bool DocumentHoldsEntry() const { return pending_; }

  // ---- Also used by the selection move ----
  void DiscardRedoSteps();
  // Appends the current selection as a selection step (a base first when the list is
  // empty). False when nothing was recorded.
  bool WriteSelectionHistory();
  // Appends the image after an operation of this ChangeKind. False when nothing was
  // recorded.
  bool WriteImageHistory(int32_t reserved);

  // ---- The step operations: each moves its index and restores that entry; false
  // (nothing changed) when the entry is missing or cannot be copied ----
  bool UndoSelectionStep();
  bool RedoSelectionStep();
  // restoredAs: Pixels, or Replace when the snapshot's geometry no longer matches.
  bool UndoPixelStep(int32_t& restoredAs);
  bool RedoPixelStep(int32_t& restoredAs);
  bool UndoResizeStep();
  bool RedoResizeStep();
  bool UndoReplaceStep();
  bool RedoReplaceStep();

  // ---- State ----
  // Entries that a patch leads to hold no pixels (see above).
  const std::vector<CImagePtr>& ImageSnapshots() const { return ImageSnapshots_; }
  // Entry k (from 0) is reached from entry k - 1 by this patch; null for entry 0 and
  // after a step that keeps whole images.
  const std::vector<PixelPatchPtr>& ImagePatches() const { return ImagePatches_; }
  const std::vector<CSelectionPtr>& SelectionSnapshots() const { return SelectionSnapshots_; }
  // Entries 1 .. MaxHistoryStep(); entry 0 is unused.
  const std::vector<int32_t>& HistoryStepKinds() const { return HistoryStepKinds_; }
  int32_t ImageSnapshotIndex() const { return ImageSnapshotIndex_; }
  int32_t SelectionSnapshotIndex() const { return SelectionSnapshotIndex_; }
  int32_t HistoryPosition() const { return HistoryPosition_; }
  int32_t HistoryTop() const { return HistoryTop_; }
  // Whole milliseconds of the clock when the last outer operation started; its elapsed
  // milliseconds once it ended, without the time its message boxes were open.
  int64_t OperationStartTime() const { return OperationStartTime_; }
  int32_t MaxHistoryStep() const { return maxHistoryStep_; }
  int64_t MemoryBudget() const { return memoryBudget_; }
  // Bytes the entries, patches and selection snapshots hold now; the document's image
  // counts for the entry it stands for, and what is being made ready counts too.
  int64_t HeldBytes() const;
  // Waits until what undo and redo made ready in the background is done and in place.
  void FinishBackgroundWork() { TakeReadyEntries(true); }

  // ---- Wiring ----
  void SetSnapshotMaker(SnapshotMaker maker) { maker_ = std::move(maker); }
  // The clock (ten-thousandths of a millisecond, as Utility::GetTimeStamp).
  void SetTimeStampSource(std::function<int64_t()> source) { timeStamp_ = std::move(source); }

  // The text shown when a step cannot be kept.
  static const char* const kNoMemoryMessage;

 private:
  // Image and selection events of the document.
  void ProgressStart(bool innerCall, const std::string& filterName, int32_t reserved) override;
  void ProgressEnd(bool innerCall, const std::string& filterName, int32_t reserved,
                   const std::string& filterInfo) override;
  void BeforeSelectionChanged(bool innerCall) override;
  void SelectionChanged(bool innerCall) override;

  // The oldest step and the snapshot only it needed go (the rule of the full history).
  void DropOldestStep();
  // Oldest steps go until `bytes` more fit the budget; false when they never will.
  bool MakeRoom(int64_t bytes);
  // A snapshot that fits: oldest steps go first, for the budget and for a failed copy.
  CImagePtr TakeImageSnapshot(const CImage& img);
  CSelectionPtr TakeSelectionSnapshot(const CSelection& sel);
  CSelectionPtr SelectionSnapshotOf(const CSelection& sel) const;
  // The step just written: one position up, its kind, the new top.
  void RecordStep(int32_t kind);
  void RecordNothing();
  // The undo (or redo) operation of a step kind.
  bool RunStepOperation(int32_t kind, bool undo, int32_t& restoredAs);
  // Counts whole milliseconds of the clock.
  double NowMs() const;
  // The milliseconds from `startMs` to now, less the time boxes were open meanwhile.
  int64_t ElapsedMs(int64_t startMs) const;

  // Milliseconds message boxes were open since the last Reset, on the history's clock
  // (a box inside a box counts once).
  class BoxTime final : public MessageBox::Watcher {
   public:
    explicit BoxTime(const UndoHistory& history) : history_(history) { MessageBox::AddWatcher(this); }
    ~BoxTime() override { MessageBox::RemoveWatcher(this); }
    BoxTime(const BoxTime&) = delete;
    BoxTime& operator=(const BoxTime&) = delete;
    void Reset() {
      total_ = 0;
      if (open_ > 0) openedAt_ = history_.NowMs();  // a box already open counts from now
    }
    double Total() const { return total_; }
    void BoxOpened() override;
    void BoxClosed() override;

   private:
    const UndoHistory& history_;
    int32_t open_ = 0;
    double openedAt_ = 0, total_ = 0;
  };
  // The restored clone of snapshot `index` (1-based) as the document's image.
  bool RestoreImageClone(int32_t index);

  // ---- Patches (patch_steps.cpp) ----
  // The patch that leads into entry `index` (1-based), or null.
  PixelPatch* PatchInto(int32_t index) const;
  // The patch from the entry the document stood for before a pixel step to the
  // document's image now; null when the step keeps whole images.
  PixelPatchPtr PatchOfStep(int32_t reserved) const;
  // Walks the patch into entry `index` (undo, forward false) or out of the current
  // entry to entry `index` (redo): the document's image changes and stands for it.
  bool WalkPatch(int32_t index, const PixelPatch& patch, bool forward);
  // Makes the document's image the entry of the state it is in, taking that entry's
  // memory when it holds a whole copy. False when their layouts differ.
  bool MakeDocumentTheEntry();
  // Patches whose packing finished hold the packed form from now on.
  void TakePackedPatches() const;
  // The patch list follows the entry list after entries went at either end.
  void FollowEntriesAtTheEnd();
  void FollowEntriesAtTheStart();

  // ---- Whole pictures next to the document's state (whole_neighbours.cpp) ----
  // A step that changed much of the picture keeps the pictures on either side of the
  // state the document is in whole, so that its undo and redo trade pixel memory with
  // the document; entries further away keep their records and are reached by patches.
  static bool KeepsNeighboursWhole(const PixelPatch& patch);
  // Whole entries two or more steps from entry `around` that a patch leads to from
  // the side of `around` keep their records only; the first picture let go goes to
  // `spare` when one is asked for. Patches that do not lead out of `around` are kept
  // packed only.
  void DropFarCopies(int32_t around, CImagePtr* spare = nullptr);
  // After an undo or redo: far copies go, and the entries next to the document's state
  // that such steps lead to are made whole off the interface thread; the patches of
  // the small steps next to it are unpacked.
  void SettleNeighbours();
  // Starts making entry `index` (records only) whole: the document's image with the
  // patch added (forward) or taken away, written over `spare` when that has the
  // document's layout (it is then taken).
  void MakeEntryReady(int32_t index, const PixelPatchPtr& patch, bool forward, CImagePtr& spare);
  // Puts the entries made whole in their places: those whose threads are done, or
  // (wait) all of them once they are. Anything that changes the document's pixels, or
  // lets a patch or an entry go, comes after a wait.
  void TakeReadyEntries(bool wait);
  // Starts unpacking a packed patch off the interface thread.
  void UnpackAhead(const PixelPatchPtr& patch);
  // Waits for entry `index` when it is being made whole and puts it in place; the
  // patch that leads there is walked unpacked only when its unpacking is done.
  void WaitForReadyEntry(int32_t index);
  // Before the undo or redo of a step of this kind to entry `index`.
  void AwaitEntriesFor(int32_t kind, int32_t index);
  // Stops the threads (all, or those reading these pixels) and waits for them; what
  // they made is let go.
  void StopReadyEntries(const uint8_t* pixels = nullptr) const;
  // Whether a thread still reads the patch.
  bool PatchInUse(const PixelPatch& patch) const;

  // ---- The entry the document stands for (pending_snapshot.cpp) ----
  // The entry becomes its own copy; false when no copy could be had even after the
  // oldest steps went.
  bool KeepPendingEntry();
  // The entry (or the first entry) is to take the memory the operation starting lets go.
  void AwaitReleasedPixels(CImage& img, CImagePtr entry, CImagePtr records);
  // At the operation's end: the awaited memory, or a copy when none was let go.
  void SettleReleasedPixels();
  // Entry `index` (1-based) comes to the document by a trade of pixel memory; the
  // entry it stood for takes the document's. False when the layouts differ.
  bool TradeWithDocument(int32_t index);
  // The document's image leaves: the entry it stood for keeps it as it was.
  void LeaveDocumentImage();
  // No copy of the document's state could be had, even with every older step gone:
  // the image entries go, and the operation starting is not recorded (as when its
  // first entry cannot be made).
  void ForgetImageEntries();
  // A copy for an entry; the oldest steps go while it cannot be had.
  CImagePtr CopyForEntry(const CImage& img);
  // Drops an entry's memory unless it is the document's image.
  void DisposeEntry(const CImagePtr& entry) const;

  IHistoryHost& host_;
  std::weak_ptr<CImage> image_;
  std::weak_ptr<CSelection> selection_;
  SnapshotMaker maker_;
  std::function<int64_t()> timeStamp_;

  std::vector<CImagePtr> ImageSnapshots_;
  std::vector<PixelPatchPtr> ImagePatches_;
  std::vector<CSelectionPtr> SelectionSnapshots_;
  std::vector<int32_t> HistoryStepKinds_;
  int32_t ImageSnapshotIndex_ = 0, SelectionSnapshotIndex_ = 0;
  int32_t HistoryPosition_ = 0, HistoryTop_ = 0;
  int64_t OperationStartTime_ = 0;
  BoxTime boxTime_{*this};
  int32_t maxHistoryStep_ = 0;
  int64_t memoryBudget_ = 0;
  bool imageChanged_ = false;
  bool needWriteToHistory_ = true;

  // The entry at ImageSnapshotIndex_ is the document's image; pendingRecords_ holds
  // what a copy made then would carry besides its pixels.
  bool pending_ = false;
  CImagePtr pendingRecords_;
  // An operation that lets its memory go: the entry waiting for it, and its records.
  bool releasingNext_ = false;
  CImagePtr awaiting_, awaitingRecords_;
  // Entries being made whole off the interface thread (ready_entry.h).
  struct ReadyEntry;
  mutable std::vector<std::unique_ptr<ReadyEntry>> ready_;
  // Those whose threads said they are done, joined in a while.
  std::vector<std::unique_ptr<ReadyEntry>> retired_;
};
