// What the view does around the steps its history records and restores: redraws,
// geometry after a size change, and the main window's menus and side panels.
#include "history/history_step_kind.h"
#include "image/cimage.h"
#include "image/pixel_format.h"
#include "view/busy_pointer.h"
#include "view/canvas.h"

void Canvas::ReplaceDocumentImage(CImagePtr img) {
  Cimg = std::move(img);
  ListenToDocument();
}

void Canvas::BeginBusy() { busy_.push_back(std::make_unique<view::BusyPointer>()); }

void Canvas::EndBusy() {
  if (!busy_.empty()) busy_.pop_back();
}

void Canvas::ShowOperationTime(const std::string& text) { DrawTextToPic(text); }

void Canvas::AfterImageResized() {
  geo_.CanvasWidth = Cimg ? Cimg->Width() : 0;
  geo_.CanvasHeight = Cimg ? Cimg->Height() : 0;
  UpdateSelectionRange();
  RefreshMarchingAnts();
  AdjustScrollAndShowRange();
  AdjustMemoryBitmap(false);
}

void Canvas::RefreshSidePanel(bool afterImageOperation) {
  if (!host_) return;
  switch (host_->LowerPanelPage()) {
    case ICanvasHost::kNavigatorPage:
      host_->UpdateBlendImage(true, true);
      break;
    case ICanvasHost::kHistogramPage:
      if (afterImageOperation) {
        host_->AdjustHistGramPosition();
        host_->AdjustHistgramCtlEnabled();
      }
      host_->UpdateHistGram(false);
      break;
    default:
      break;
  }
}

void Canvas::ImageOperationEnded(int32_t changeKind) {
  switch (changeKind) {
    case ChangeKind::Size:
      AfterImageResized();
      if (host_) {
        // A crop, rotation or trim also drops the selection: every menu follows, as
        // after a selection change.
        host_->UpdateMenuState(*this);
        host_->AdjustNavigatorPosition();
        host_->AdjustNavigatorEnabled();
        host_->UpdatePlacementAndBuffer(false);
        host_->UpdateBlendImage(true, true);
        host_->UpdateStandardZoomControlState();
      }
      break;
    case ChangeKind::Mode:
      if (host_) {
        host_->UpdateMenuState(*this);
        host_->RenewTabCaption(*this);
      }
      break;
    default:
      if (host_) {
        host_->UpdateFileMenu(*this);
        host_->UpdateEditMenu(*this);
      }
      break;
  }
  UpdateBufferImage();
  UpdateGraphics();
  if (changeKind == ChangeKind::Size) DrawRulers(true, true);
  RefreshSidePanel(true);
}

void Canvas::SelectionChangeEnded() {
  RefreshMarchingAnts();
  UpdateBufferImage();
  UpdateGraphics();
  UpdateSelectionRange();
  if (host_) {
    host_->UpdateMenuState(*this);
    if (host_->LowerPanelPage() == ICanvasHost::kHistogramPage) host_->UpdateHistGram(false);
  }
}

void Canvas::StepRestored(int32_t stepKind) {
  const bool resized = Cimg && (Cimg->Width() != geo_.CanvasWidth || Cimg->Height() != geo_.CanvasHeight);
  switch (stepKind) {
    case HistoryStepKind::Selection:
      UpdateSelectionRange();
      RefreshMarchingAnts();
      UpdateBufferImage();
      UpdateGraphics();
      if (host_) host_->UpdateMenuState(*this);
      break;
    case HistoryStepKind::Resize:
      AfterImageResized();
      UpdateBufferImage();
      UpdateGraphics();
      DrawRulers(true, true);
      // The restored image brings its own selection back: every menu follows.
      if (host_) host_->UpdateMenuState(*this);
      break;
    case HistoryStepKind::Replace:
      // A replaced image may also differ in size from the one it replaces.
      if (Cimg && (Cimg->Width() != geo_.CanvasWidth || Cimg->Height() != geo_.CanvasHeight)) {
        AfterImageResized();
        DrawRulers(true, true);
      }
      UpdateBufferImage();
      UpdateGraphics();
      if (host_) {
        host_->UpdateMenuState(*this);
        host_->RenewTabCaption(*this);
      }
      break;
    default:
      UpdateBufferImage();
      UpdateGraphics();
      if (host_) {
        host_->UpdateFileMenu(*this);
        host_->UpdateEditMenu(*this);
      }
      break;
  }
  if (!host_) return;
  // A step back to another size needs a thumbnail box of that size.
  if (resized) host_->UpdatePlacementAndBuffer(false);
  if (stepKind != HistoryStepKind::Selection && host_->LowerPanelPage() == ICanvasHost::kNavigatorPage)
    host_->UpdateBlendImage(true, true);
  if (host_->LowerPanelPage() == ICanvasHost::kHistogramPage) host_->UpdateHistGram(false);
}
