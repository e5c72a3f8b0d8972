#include "adjust/ui/live_preview.h"

#include <algorithm>
#include <cstring>
#include <utility>
#include <vector>

#include "history/snapshot_memory.h"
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

}  // namespace

LivePreview::~LivePreview() { Close(); }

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
  backup_ = std::move(backup);
  paletteOnly_ = paletteOnly;
  committed_ = false;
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
  if (SameLayout(*working_, *backup_))
    std::memcpy(working_->Pointer(), backup_->Pointer(), size_t(backup_->Stride()) * size_t(backup_->Height()));
  if (setPalette) working_->SetPalette(backup_->Palette());
}

bool LivePreview::Run(const Operation& op, bool redraw) {
  if (!working_) return false;
  Restore(false);
  const bool done = op ? op(*working_) : false;
  if (redraw) Redraw();
  return done;
}

void LivePreview::Redraw() {
  if (!canvas_) return;
  canvas_->UpdateBufferImage();
  canvas_->UpdateGraphics();
}

void LivePreview::ShowOriginal() {
  if (!working_ || !backup_) return;
  if (paletteOnly_) {
    const ColorPalette kept = working_->Palette();
    Restore(true);
    Redraw();
    working_->SetPalette(kept);
    return;
  }
  const CImagePtr kept = working_->CloneImage();
  Restore(true);
  Redraw();
  if (kept && SameLayout(*kept, *working_)) {
    std::memcpy(working_->Pointer(), kept->Pointer(), size_t(kept->Stride()) * size_t(kept->Height()));
    working_->SetPalette(kept->Palette());
    kept->DisposeResource();
  }
}

bool LivePreview::Commit(const std::string& stepName) {
  if (!working_ || !canvas_ || committed_) return false;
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
  canvas_->SetNeedWriteToHistory(true);
  if (!committed_) {
    Restore(true);
    Redraw();
  }
  working_.reset();
  // A backup the history took as its first entry is the history's to let go.
  if (backup_ && !HeldByHistory(*canvas_, backup_.get())) backup_->DisposeResource();
  backup_.reset();
  canvas_ = nullptr;
}

}  // namespace adjust_ui
