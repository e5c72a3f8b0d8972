#pragma once
#include <string>
#include <utility>

#include "history/undo_history.h"

namespace bench {

// The view's part in a history benchmark: it keeps the document's image and draws
// nothing.
struct QuietHistoryHost : IHistoryHost {
  CImagePtr* Img = nullptr;
  UndoHistory* History = nullptr;
  CSelectionPtr Sel;
  void ReplaceDocumentImage(CImagePtr img) override {
    *Img = std::move(img);
    History->Listen(*Img, Sel);
  }
  void BeginBusy() override {}
  void EndBusy() override {}
  void ShowOperationTime(const std::string&) override {}
  void ImageOperationEnded(int32_t) override {}
  void SelectionChangeEnded() override {}
  void StepRestored(int32_t) override {}
};

}  // namespace bench
