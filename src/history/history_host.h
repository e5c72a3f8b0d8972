#pragma once
#include <cstdint>
#include <string>

#include "image/cimage_fwd.h"

// What the history asks of the document view that holds it: the view's own redraws
// and the main window's refreshes after each recorded or restored step. The history
// itself keeps and restores the image and selection data.
class IHistoryHost {
 public:
  virtual ~IHistoryHost() = default;
  // A restored image takes the place of the document's image; the view keeps it and
  // lets the history listen to it.
  virtual void ReplaceDocumentImage(CImagePtr img) = 0;
  // The busy pointer: one Begin for every start event, one End for every end event.
  virtual void BeginBusy() = 0;
  virtual void EndBusy() = 0;
  // The status strip's time read-out.
  virtual void ShowOperationTime(const std::string& text) = 0;
  // An outer image operation ended while the history was on (changeKind 0 to 3); the
  // history has recorded it (or said why not) and rebuilt the selection of a resized
  // image.
  virtual void ImageOperationEnded(int32_t changeKind) = 0;
  // An outer selection change ended and was recorded.
  virtual void SelectionChangeEnded() = 0;
  // Undo or redo restored a step of this kind (HistoryStepKind); a pixel step that had
  // to be restored whole is reported as a replace step.
  virtual void StepRestored(int32_t stepKind) = 0;
};
