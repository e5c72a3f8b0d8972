// Recording: the document's events become steps, and the snapshots stay within the
// step count and the byte budget.
#include "history/undo_history.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "history/operation_time_text.h"
#include "history/ready_entry.h"
#include "history/snapshot_memory.h"
#include "image/ops/operation_frame.h"
#include "image/pixel_format.h"
#include "image/released_pixels.h"
#include "image/utility_time_stamp.h"
#include "platform/message_box.h"

namespace {
// Raw differences that may wait for the packer at once.
constexpr int64_t kMostWaitingBytes = int64_t(256) << 20;
}  // namespace

const char* const UndoHistory::kNoMemoryMessage = "内存不足,这一步操作未能记入历史记录,无法撤销.";

namespace {

template <class List, class Dispose>
void DisposeLastFirst(List& list, size_t keep, const Dispose& dispose) {
  while (list.size() > keep) {
    if (list.back()) dispose(list.back());
    list.pop_back();
  }
}

template <class List, class Dispose>
void DropFirst(List& list, int32_t& index, const Dispose& dispose) {
  if (list.empty()) return;
  if (list.front()) dispose(list.front());
  list.erase(list.begin());
  if (index > 0) --index;
}

void DisposeSelection(const CSelectionPtr& sel) { sel->DisposeResource(); }

}  // namespace

UndoHistory::UndoHistory(IHistoryHost& host, int32_t maxHistoryStep, int64_t memoryBudget)
    : host_(host), maxHistoryStep_(std::max(maxHistoryStep, 0)), memoryBudget_(std::max<int64_t>(memoryBudget, 0)) {
  // Fixed for the life of the history: a later change of the setting cannot make the
  // table too small for the steps it holds.
  HistoryStepKinds_.assign(size_t(maxHistoryStep_) + 1, 0);
  timeStamp_ = [] { return Utility::GetTimeStamp(); };
}

UndoHistory::~UndoHistory() {
  PurgeHistory();
  Listen(nullptr, nullptr);
}

void UndoHistory::SetNeedWriteToHistory(bool v) {
  if (!v) {
    // The image is about to change: entries are no longer made from it.
    StopReadyEntries();
    TakeReadyEntries(true);
    KeepPendingEntry();
  }
  needWriteToHistory_ = v;
}

void UndoHistory::Listen(const CImagePtr& img, const CSelectionPtr& sel) {
  if (img != image_.lock()) {
    StopReadyEntries();
    TakeReadyEntries(true);
    SettleReleasedPixels();
    LeaveDocumentImage();
  }
  if (CImagePtr old = image_.lock()) old->RemoveListener(this);
  if (CSelectionPtr old = selection_.lock()) old->RemoveListener(this);
  image_ = img;
  selection_ = sel;
  if (img) img->AddListener(this);
  if (sel) sel->AddListener(this);
}

double UndoHistory::NowMs() const {
  return double(timeStamp_ ? timeStamp_() : Utility::GetTimeStamp()) / double(Utility::kTimeStampUnitsPerMs);
}

int64_t UndoHistory::ElapsedMs(int64_t startMs) const {
  return int64_t(std::nearbyint(std::max(0.0, NowMs() - double(startMs) - boxTime_.Total())));
}

void UndoHistory::BoxTime::BoxOpened() {
  if (open_++ == 0) openedAt_ = history_.NowMs();
}

void UndoHistory::BoxTime::BoxClosed() {
  if (open_ == 0) return;
  if (--open_ == 0) total_ += history_.NowMs() - openedAt_;
}

int64_t UndoHistory::HeldBytes() const {
  TakePackedPatches();
  // Entries being made whole count from the start.
  int64_t total = 0;
  for (const std::unique_ptr<ReadyEntry>& w : ready_)
    if (!w->Stop.load()) total += w->Bytes;
  for (const CImagePtr& s : ImageSnapshots_)
    if (s) total += SnapshotBytes(*s);
  for (const PixelPatchPtr& p : ImagePatches_)
    if (p) total += p->Bytes();
  for (const CSelectionPtr& s : SelectionSnapshots_)
    if (s) total += SnapshotBytes(*s);
  return total;
}

// ---- Events ----

void UndoHistory::ProgressStart(bool innerCall, const std::string&, int32_t) {
  // The operation is about to change the pixels entries are being made from; the
  // step it makes leaves them two steps away in any case.
  StopReadyEntries();
  TakeReadyEntries(true);
  host_.BeginBusy();
  if (innerCall) return;
  // Raw differences packed meanwhile are let go before the operation takes its memory.
  TakePackedPatches();
  const bool releasing = std::exchange(releasingNext_, false);
  CImage* img = Image();
  if (img && pending_) {
    // The entry the document stands for is made now, before the image changes.
    if (releasing) {
      CImagePtr entry = CImage::New();
      ImageSnapshots_[size_t(ImageSnapshotIndex_) - 1] = entry;
      pending_ = false;
      AwaitReleasedPixels(*img, std::move(entry), std::exchange(pendingRecords_, nullptr));
    } else {
      KeepPendingEntry();
    }
  } else if (img && needWriteToHistory_ && ImageSnapshots_.empty() && maxHistoryStep_ > 0) {
    // A base that cannot be made is reported once, when the step is to be written.
    if (releasing) {
      if (MakeRoom(SnapshotBytes(*img))) {
        CImagePtr records = CloneRecords(*img);
        ImageSnapshots_.push_back(CImage::New());
        FollowEntriesAtTheEnd();
        ImageSnapshotIndex_ = 1;
        AwaitReleasedPixels(*img, ImageSnapshots_.back(), std::move(records));
      }
    } else if (CImagePtr base = TakeImageSnapshot(*img)) {
      ImageSnapshots_.push_back(std::move(base));
      FollowEntriesAtTheEnd();
      ImageSnapshotIndex_ = 1;
    }
  }
  OperationStartTime_ = int64_t(std::nearbyint(NowMs()));
  boxTime_.Reset();
}

void UndoHistory::ProgressEnd(bool innerCall, const std::string& filterName, int32_t reserved,
                              const std::string& filterInfo) {
  // The busy pointer ends however this returns.
  struct EndBusy {
    IHistoryHost& host;
    ~EndBusy() { host.EndBusy(); }
  } endBusy{host_};
  if (innerCall) return;
  SettleReleasedPixels();
  // A refused operation left the image as it was: no step, no time.
  if (reserved == kRefusedChange) return;
  OperationStartTime_ = ElapsedMs(OperationStartTime_);
  CImage* img = Image();
  CSelection* sel = Selection();
  // The clear mask of a resized image is made first, while the pool's threads are
  // still up from the operation; the selection takes it below, in its turn.
  const bool newMask = reserved == ChangeKind::Size && needWriteToHistory_ && img && sel;
  std::unique_ptr<platform::DibSection> clearMask =
      newMask ? CSelection::MakeClearMask(img->Width(), img->Height()) : nullptr;
  if (reserved != ChangeKind::Commit)
    host_.ShowOperationTime(OperationTimeText(filterName, OperationStartTime_, filterInfo));
  if (!needWriteToHistory_) return;

  imageChanged_ = true;
  DiscardRedoSteps();
  RotateHistoryData();
  const bool recorded = WriteImageHistory(reserved);
  if (newMask) {
    if (!sel->CreateNewSelection(std::move(clearMask))) sel->CreateNewSelection(img->Width(), img->Height());
    img->SetSelection(sel);
    sel->UpdateSelectionRegion();
    img->UpdateSelectionDealRect();
    if (recorded) {
      SelectionSnapshots_.push_back(std::make_shared<CSelection>());
      ++SelectionSnapshotIndex_;
    }
  } else if (reserved == ChangeKind::Mode && img) {
    img->SetSelection(sel);
    img->UpdateSelectionDealRect();
  }
  host_.ImageOperationEnded(reserved);
}

void UndoHistory::BeforeSelectionChanged(bool innerCall) {
  if (innerCall) return;
  if (SelectionSnapshots_.empty() && maxHistoryStep_ > 0) {
    if (CSelection* sel = Selection()) {
      if (CSelectionPtr base = TakeSelectionSnapshot(*sel)) {
        SelectionSnapshots_.push_back(std::move(base));
        SelectionSnapshotIndex_ = 1;
      }
    }
  }
  OperationStartTime_ = int64_t(std::nearbyint(NowMs()));
  boxTime_.Reset();
}

void UndoHistory::SelectionChanged(bool innerCall) {
  if (innerCall) return;
  OperationStartTime_ = ElapsedMs(OperationStartTime_);
  host_.ShowOperationTime("选区处理用时:" + std::to_string(OperationStartTime_) + "毫秒");
  if (CImage* img = Image()) img->UpdateSelectionDealRect();
  DiscardRedoSteps();
  RotateHistoryData();
  WriteSelectionHistory();
  host_.SelectionChangeEnded();
}

// ---- Writing ----

void UndoHistory::DiscardRedoSteps() {
  DisposeLastFirst(SelectionSnapshots_, size_t(std::max(SelectionSnapshotIndex_, 0)), DisposeSelection);
  DisposeLastFirst(ImageSnapshots_, size_t(std::max(ImageSnapshotIndex_, 0)),
                   [this](const CImagePtr& e) { DisposeEntry(e); });
  FollowEntriesAtTheEnd();
}

void UndoHistory::DropOldestStep() {
  if (HistoryPosition_ <= 0 || HistoryStepKinds_.size() < 2) return;
  const auto disposeImage = [this](const CImagePtr& e) { DisposeEntry(e); };
  switch (HistoryStepKinds_[1]) {
    case HistoryStepKind::Pixels:
    case HistoryStepKind::Replace:
      DropFirst(ImageSnapshots_, ImageSnapshotIndex_, disposeImage);
      FollowEntriesAtTheStart();
      break;
    case HistoryStepKind::Selection:
      DropFirst(SelectionSnapshots_, SelectionSnapshotIndex_, DisposeSelection);
      break;
    case HistoryStepKind::Resize:
      DropFirst(ImageSnapshots_, ImageSnapshotIndex_, disposeImage);
      FollowEntriesAtTheStart();
      DropFirst(SelectionSnapshots_, SelectionSnapshotIndex_, DisposeSelection);
      break;
    default:
      break;
  }
  --HistoryPosition_;
  if (HistoryTop_ > 0) --HistoryTop_;
  std::copy(HistoryStepKinds_.begin() + 2, HistoryStepKinds_.end(), HistoryStepKinds_.begin() + 1);
}

void UndoHistory::RotateHistoryData() {
  if (maxHistoryStep_ > 0 && HistoryPosition_ >= maxHistoryStep_) DropOldestStep();
}

bool UndoHistory::MakeRoom(int64_t bytes) {
  if (memoryBudget_ <= 0) return true;
  while (HeldBytes() + bytes > memoryBudget_ && HistoryPosition_ > 0) DropOldestStep();
  return HeldBytes() + bytes <= memoryBudget_;
}

CImagePtr UndoHistory::TakeImageSnapshot(const CImage& img) {
  if (!MakeRoom(SnapshotBytes(img))) return nullptr;
  return CopyForEntry(img);
}

CImagePtr UndoHistory::CopyForEntry(const CImage& img) {
  for (;;) {
    CImagePtr copy = maker_.CloneImage ? maker_.CloneImage(img) : CloneImageSnapshot(img);
    if (copy) return copy;
    // Memory held by the oldest step may be what the copy lacked.
    if (HistoryPosition_ <= 0) return nullptr;
    DropOldestStep();
  }
}

CSelectionPtr UndoHistory::SelectionSnapshotOf(const CSelection& sel) const {
  // No selection needs no mask.
  if (sel.UseDefaultSetting()) return std::make_shared<CSelection>();
  return maker_.CloneSelection ? maker_.CloneSelection(sel) : CloneSelectionSnapshot(sel);
}

CSelectionPtr UndoHistory::TakeSelectionSnapshot(const CSelection& sel) {
  if (!MakeRoom(SnapshotBytes(sel))) return nullptr;
  for (;;) {
    if (CSelectionPtr copy = SelectionSnapshotOf(sel)) return copy;
    if (HistoryPosition_ <= 0) return nullptr;
    DropOldestStep();
  }
}

void UndoHistory::RecordStep(int32_t kind) {
  ++HistoryPosition_;
  HistoryStepKinds_[size_t(HistoryPosition_)] = kind;
  HistoryTop_ = HistoryPosition_;
}

void UndoHistory::RecordNothing() {
  HistoryTop_ = HistoryPosition_;
  MessageBox::ShowMessageBox(kNoMemoryMessage, 0x30, "", 0, 0, "");
}

bool UndoHistory::WriteImageHistory(int32_t reserved) {
  CImage* img = Image();
  if (!img || maxHistoryStep_ <= 0) return false;
  KeepPendingEntry();
  if (HistoryPosition_ >= maxHistoryStep_) DropOldestStep();
  // Without the state before the first step there is nothing an undo could return to.
  if (ImageSnapshots_.empty()) {
    RecordNothing();
    return false;
  }
  CSelectionPtr selectionBase;
  if (reserved == ChangeKind::Size && SelectionSnapshots_.empty()) {
    CSelection* sel = Selection();
    selectionBase = sel ? TakeSelectionSnapshot(*sel) : std::make_shared<CSelection>();
    if (!selectionBase) {
      RecordNothing();
      return false;
    }
  }
  // A pixel step keeps what it changed; a small one keeps it in place of the whole
  // state before it, a large one beside it, for its undo to trade.
  PixelPatchPtr patch = PatchOfStep(reserved);
  // Two steps away from the state after this one, copies a patch leads to are not kept.
  DropFarCopies(ImageSnapshotIndex_ + 1);
  CImagePtr before, beforeRecords;
  int64_t saved = 0;
  bool keepBefore = false;
  if (patch) {
    before = ImageSnapshots_[size_t(ImageSnapshotIndex_) - 1];
    beforeRecords = CloneRecords(*before);
    saved = SnapshotBytes(*before) - SnapshotBytes(*beforeRecords) - patch->Bytes();
    // Speed is never bought with an older step: the whole picture stays only while the
    // budget has room for it.
    keepBefore = KeepsNeighboursWhole(*patch) &&
                 (memoryBudget_ <= 0 || HeldBytes() + SnapshotBytes(*img) + patch->Bytes() <= memoryBudget_);
    if (keepBefore) saved = -patch->Bytes();
  }
  // The state after the step is the document's image until that image is about to
  // change; it counts as held from now on.
  if (!MakeRoom(SnapshotBytes(*img) - saved)) {
    RecordNothing();
    return false;
  }
  if (patch) {
    // Older steps may have gone to make room; the entry before is still the last.
    CImagePtr& entry = ImageSnapshots_[size_t(ImageSnapshotIndex_) - 1];
    if (entry != before) {
      patch.reset();
    } else if (!keepBefore) {
      DisposeEntry(entry);
      entry = beforeRecords;
    }
  }
  pendingRecords_ = CloneRecords(*img);
  ImageSnapshots_.push_back(image_.lock());
  FollowEntriesAtTheEnd();
  ImagePatches_.back() = patch;
  // The patch of a small step is walked by its undo and stays unpacked while it is the
  // newest; the one before it is packed now. A large step's undo trades instead.
  bool packing = false;
  const auto pack = [&packing](const PixelPatchPtr& p) {
    if (!p || p->HandedToPacker() || p->RawBytes() < PixelPatch::kPackFromBytes) return;
    PatchPacker::Enqueue(p);
    packing = true;
  };
  if (ImagePatches_.size() >= 2) pack(ImagePatches_[ImagePatches_.size() - 2]);
  if (keepBefore) pack(patch);
  if (packing) {
    // Differences waiting for the packer hold their raw memory: rather than let them
    // pile up behind quick steps, the history waits for it.
    int64_t waiting = 0;
    for (const PixelPatchPtr& p : ImagePatches_)
      if (p && p->PackingPending()) waiting += p->RawBytes();
    if (waiting > kMostWaitingBytes) PatchPacker::WaitUntilIdle();
  }
  ++ImageSnapshotIndex_;
  pending_ = true;
  if (selectionBase) {
    SelectionSnapshots_.push_back(std::move(selectionBase));
    SelectionSnapshotIndex_ = 1;
  }
  RecordStep(reserved == ChangeKind::Size   ? HistoryStepKind::Resize
             : reserved == ChangeKind::Mode ? HistoryStepKind::Replace
                                            : HistoryStepKind::Pixels);
  return true;
}

bool UndoHistory::WriteSelectionHistory() {
  CSelection* sel = Selection();
  if (!sel || maxHistoryStep_ <= 0) return false;
  if (HistoryPosition_ >= maxHistoryStep_) DropOldestStep();
  // A step written with no base (a move after a purge) gets the current state as its
  // base, so its undo has an entry to read.
  if (SelectionSnapshots_.empty()) {
    CSelectionPtr base = TakeSelectionSnapshot(*sel);
    if (!base) {
      RecordNothing();
      return false;
    }
    SelectionSnapshots_.push_back(std::move(base));
    SelectionSnapshotIndex_ = 1;
  }
  CSelectionPtr after = TakeSelectionSnapshot(*sel);
  if (!after) {
    RecordNothing();
    return false;
  }
  SelectionSnapshots_.push_back(std::move(after));
  ++SelectionSnapshotIndex_;
  RecordStep(HistoryStepKind::Selection);
  return true;
}

void UndoHistory::PurgeHistory() {
  StopReadyEntries();
  TakeReadyEntries(true);
  if (CImage* img = Image(); img && awaiting_) ReleasedPixels::Stop(*img);
  awaiting_.reset();
  awaitingRecords_.reset();
  DisposeLastFirst(SelectionSnapshots_, 0, DisposeSelection);
  DisposeLastFirst(ImageSnapshots_, 0, [this](const CImagePtr& e) { DisposeEntry(e); });
  FollowEntriesAtTheEnd();
  pending_ = false;
  pendingRecords_.reset();
  ImageSnapshotIndex_ = SelectionSnapshotIndex_ = 0;
  HistoryTop_ = HistoryPosition_ = 0;
  needWriteToHistory_ = true;
}
