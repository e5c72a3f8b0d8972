#include "adjust/ui/live_preview.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <utility>
#include <vector>

#include "history/operation_time_text.h"
#include "history/snapshot_memory.h"
#include "image/image_events.h"
#include "image/ops/operation_frame.h"
#include "image/utility_time_stamp.h"
#include "view/canvas.h"

namespace adjust_ui {

namespace {

// Whether two images share one pixel layout, so one block can be copied over the other.
bool SameLayout(const CImage& a, const CImage& b) {
  return a.Pointer() && b.Pointer() && a.Stride() == b.Stride() && a.Height() == b.Height() &&
         a.Width() == b.Width() && a.PixelFormat() == b.PixelFormat();
}

bool HeldByHistory(const Canvas& canvas, const CImage* img) {
  const std::vector<CImagePtr>& held = canvas.History().ImageSnapshots();
  return std::any_of(held.begin(), held.end(), [img](const CImagePtr& s) { return s.get() == img; });
}

// Shows the time of an operation on a stand-in image in the view's status strip, as the
// document's own operations show theirs there.
class ShownOperationTime : private IImageEvents {
 public:
  ShownOperationTime(CImage& img, Canvas& view) : img_(img), view_(view) { img_.AddListener(this); }
  ~ShownOperationTime() override { img_.RemoveListener(this); }
  ShownOperationTime(const ShownOperationTime&) = delete;
  ShownOperationTime& operator=(const ShownOperationTime&) = delete;

 private:
  static double NowMs() { return double(Utility::GetTimeStamp()) / double(Utility::kTimeStampUnitsPerMs); }
  void ProgressStart(bool innerCall, const std::string&, int32_t) override {
    if (!innerCall) start_ = int64_t(std::nearbyint(NowMs()));
  }
  void ProgressEnd(bool innerCall, const std::string& filterName, int32_t reserved,
                   const std::string& filterInfo) override {
    if (innerCall || reserved == ChangeKind::Commit) return;
    view_.DrawTextToPic(OperationTimeText(filterName, int64_t(std::nearbyint(NowMs() - double(start_))), filterInfo));
  }

  CImage& img_;
  Canvas& view_;
  int64_t start_ = 0;
};

}  // namespace

LivePreview::~LivePreview() { Close(); }

bool LivePreview::HoldsBackup() const {
  if (!working_ || !backup_ || paletteOnly_ || !SameLayout(*working_, *backup_)) return false;
  return std::memcmp(working_->Pointer(), backup_->Pointer(), size_t(backup_->Stride()) * size_t(backup_->Height())) ==
         0;
}

bool LivePreview::OpenOrSay(Canvas& canvas, bool paletteOnly, const std::string& caption) {
  if (Open(canvas, paletteOnly)) return true;
  if (canvas.Cimg && canvas.Cimg->Pointer()) ShowOutOfMemory(caption);
  return false;
}

bool LivePreview::Open(Canvas& canvas, bool paletteOnly) {
  Close();
  if (!canvas.Cimg || !canvas.Cimg->Pointer()) return false;
  CImagePtr backup;
  if (paletteOnly) {
    backup = CImage::New();
    canvas.Cimg->CopyPaletteTo(*backup);
  } else {
    backup = canvas.Cimg->CloneImage();
    if (!backup || !SameLayout(*backup, *canvas.Cimg)) return false;
  }
  canvas_ = &canvas;
  working_ = canvas.Cimg;
  sample_.Clear();
  ShowOnScreen(nullptr);
  backup_ = std::move(backup);
  paletteOnly_ = paletteOnly;
  committed_ = false;
  documentRun_ = false;
  refusedRun_ = false;
  canvas.SetNeedWriteToHistory(false);
  return true;
}

void LivePreview::Restore(bool setPalette) {
  if (!working_ || !backup_) return;
  if (paletteOnly_) {
    if (setPalette) working_->SetPalette(backup_->Palette());
    else working_->CopyPaletteFrom(*backup_);
    return;
  }
  // The document keeps its layout while the dialog holds it; checked all the same,
  // since a copy past a block's end is not to be had at any price.
  if (SameLayout(*working_, *backup_)) {
    std::memcpy(working_->Pointer(), backup_->Pointer(), size_t(backup_->Stride()) * size_t(backup_->Height()));
    documentRun_ = false;
    refusedRun_ = false;
  }
  if (setPalette) working_->SetPalette(backup_->Palette());
}

void LivePreview::RestoreAfterWholeRun() {
  if (documentRun_) Restore(true);
}

namespace {

// Whether the operation run while it listens was refused: it never started (refused at
// its door) or it ended as refused.
struct RefusalWatch : IImageEvents {
  CImage& Img;
  bool Started = false, EndedRefused = false;
  explicit RefusalWatch(CImage& img) : Img(img) { Img.AddListener(this); }
  ~RefusalWatch() override { Img.RemoveListener(this); }
  void ProgressStart(bool inner, const std::string&, int32_t) override { Started |= !inner; }
  void ProgressEnd(bool inner, const std::string&, int32_t kind, const std::string&) override {
    if (!inner) EndedRefused = kind == kRefusedChange;
  }
  bool Refused() const { return !Started || EndedRefused; }
};

}  // namespace

bool LivePreview::Run(const Operation& op, bool redraw) {
  if (!working_) return false;
  ShowOnScreen(nullptr);
  Restore(false);
  documentRun_ = true;
  bool done = false;
  {
    RefusalWatch watch(*working_);
    done = op ? op(*working_) : false;
    refusedRun_ = watch.Refused();
  }
  if (redraw) Redraw();
  return done;
}

bool LivePreview::RunOnScreen(const Operation& op) {
  if (!working_ || !canvas_) return false;
  // A selection's mask and edges would have to be sampled as well; those runs take the
  // whole document.
  const CSelection* sel = working_->Selection();
  if (paletteOnly_ || !sel || !sel->UseDefaultSetting()) return Run(op, true);
  const ScreenSample::Taking taking = sample_.Take(*canvas_, *backup_);
  if (taking != ScreenSample::Taking::Kept && taking != ScreenSample::Taking::Taken) return Run(op, true);
  sample_.Reset();
  // The other windows that read the document (navigator, histogram) see it as it was.
  RestoreAfterWholeRun();
  bool done;
  {
    const ShownOperationTime shown(sample_.Image(), *canvas_);
    done = op ? op(sample_.Image()) : false;
  }
  ShowOnScreen(&op);
  canvas_->UpdateBufferImageFromSample(sample_.Image(), sample_.Map());
  canvas_->UpdateGraphics();
  return done;
}

void LivePreview::ShowOnScreen(const Operation* op) {
  screenOnly_ = op != nullptr;
  screenOp_ = op ? *op : Operation();
  if (op && canvas_) canvas_->SetSampledPreview(this);
  else LeaveRedraws();
}

void LivePreview::LeaveRedraws() {
  if (canvas_ && canvas_->SampledPreview() == this) canvas_->SetSampledPreview(nullptr);
}

bool LivePreview::ComposeBuffer(Canvas& view) {
  if (!screenOnly_ || &view != canvas_ || !backup_) return false;
  switch (sample_.Take(view, *backup_)) {
    case ScreenSample::Taking::Kept:
      break;
    case ScreenSample::Taking::Taken:
      // The view shows other pixels than the run had: the same run on them.
      if (screenOp_) screenOp_(sample_.Image());
      break;
    case ScreenSample::Taking::NothingShown:
      // No pixel of the document is drawn: the view's own redraw gives the same screen.
      return false;
    case ScreenSample::Taking::Refused: {
      // No sample for what the view shows now: the document takes the run and the
      // view draws it.
      const Operation op = screenOp_;
      Run(op, false);
      return false;
    }
  }
  view.UpdateBufferImageFromSample(sample_.Image(), sample_.Map());
  return true;
}

void LivePreview::Redraw() {
  if (!canvas_) return;
  canvas_->UpdateBufferImage();
  canvas_->UpdateGraphics();
}

void LivePreview::ShowOriginal() {
  if (!working_ || !backup_) return;
  // The last run stays where it went; the view alone no longer shows it.
  LeaveRedraws();
  if (paletteOnly_) {
    const ColorPalette kept = working_->Palette();
    Restore(true);
    Redraw();
    working_->SetPalette(kept);
    return;
  }
  const CImagePtr kept = working_->CloneImage();
  const bool keptRun = documentRun_;
  Restore(true);
  Redraw();
  if (kept && SameLayout(*kept, *working_)) {
    std::memcpy(working_->Pointer(), kept->Pointer(), size_t(kept->Stride()) * size_t(kept->Height()));
    working_->SetPalette(kept->Palette());
    documentRun_ = keptRun;
    kept->DisposeResource();
  }
}

bool LivePreview::Commit(const std::string& stepName) {
  // A refused last run left the document as it was: there is no step to record.
  if (!working_ || !canvas_ || committed_ || (documentRun_ && refusedRun_ && HoldsBackup())) return false;
  // From now on the view shows the document.
  ShowOnScreen(nullptr);
  if (paletteOnly_) {
    const CImagePtr result = working_->CloneImage();
    if (!result || !SameLayout(*result, *working_)) return false;
    Restore(true);
    // The step's snapshot is taken when the operation starts: the image as it was.
    canvas_->SetNeedWriteToHistory(true);
    working_->VirtualExecute(*result, stepName);
    result->DisposeResource();
  } else {
    if (!SameLayout(*working_, *backup_)) return false;
    // The document holds the result already and the backup is the image as it was: the
    // backup itself is the history's first entry when one is due, so nothing is copied
    // back and forth to make the step.
    UndoHistory& history = canvas_->History();
    if (history.ImageSnapshots().empty()) {
      history.SetSnapshotMaker({[base = backup_](const CImage& img) mutable -> CImagePtr {
                                  if (base) return std::exchange(base, nullptr);
                                  return CloneImageSnapshot(img);
                                },
                                nullptr});
    }
    canvas_->SetNeedWriteToHistory(true);
    working_->VirtualExecute(*working_, stepName);
    history.SetSnapshotMaker({});
  }
  committed_ = true;
  return true;
}

void LivePreview::Close() {
  if (!canvas_) return;
  ShowOnScreen(nullptr);
  canvas_->SetNeedWriteToHistory(true);
  if (!committed_) {
    Restore(true);
    Redraw();
  }
  working_.reset();
  // A backup the history took as its first entry is the history's to let go.
  if (backup_ && !HeldByHistory(*canvas_, backup_.get())) backup_->DisposeResource();
  backup_.reset();
  sample_.Clear();
  canvas_ = nullptr;
}

}  // namespace adjust_ui
