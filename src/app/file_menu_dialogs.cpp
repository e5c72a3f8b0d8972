/*
 * Runs the new-image and save-options dialogs modally and turns their results into what the File
 * menu reads. New-image results land in shared variables that New consumes right after Show
 * returns; a save comes back as an outcome, and the caller reports failures and updates the
 * document.
 */
#include "app/file_menu_dialogs.h"

#include "app/document_view.h"
#include "app/frm_main.h"
#include "app/shell_state.h"
#include "controls/tab_header.h"
#include "dialogs/frm_new_image.h"
#include "dialogs/frm_save.h"
#include "image/cimage.h"
#include "image/utility_caption.h"
#include "view/canvas.h"

namespace FileMenu {

namespace {

// The open documents from the last tab down, as the new-image presets list them.
std::vector<NewImage::Document> OpenDocuments(const FrmMain* window) {
  std::vector<NewImage::Document> documents;
  if (!window) return documents;
  for (int32_t pos = window->TabDocument()->PanelCount() - 1; pos >= 0; --pos) {
    // A tab beyond the end of the map is skipped: with three tabs and two mapped, the documents
    // come out in the order 1, 0.
    if (size_t(pos) >= Shell::TabCanvasMap.size()) continue;
    const DocumentView* view = window->Canvas(Shell::TabCanvasMap[size_t(pos)]);
    const CImage* img = view ? view->Cimg() : nullptr;
    if (!img) continue;
    const ::Canvas* canvas = view->CanvasView();
    documents.push_back({Utility::GetDocumentCaption(*img), canvas ? canvas->CanvasWidth() : img->Width(),
                         canvas ? canvas->CanvasHeight() : img->Height(), img->Resolution()});
  }
  return documents;
}

}  // namespace

void NewImageWindow::Show(QWidget* owner) {
  FrmNewImage dialog({OpenDocuments(dynamic_cast<FrmMain*>(owner)), nullptr}, owner);
  dialog.exec();
  const NewImage::Results& r = dialog.Result();
  // OK differs from Cancel only in keeping the name as well. Both copy the colour depth, and New
  // goes on to create a document whenever that is not 0.
  switch (dialog.Closed()) {
    case NewImage::Closing::Ok:
      NewImageName = r.Name;
      [[fallthrough]];
    case NewImage::Closing::Cancel:
      NewImageWidth = r.Width;
      NewImageHeight = r.Height;
      NewImageResolution = r.Resolution;
      NewImageBackColor = r.BackColor;
      NewImageColorBit = r.ColorBit;
      break;
    case NewImage::Closing::None:
      break;
  }
}

SaveOutcome SaveOptionsWindow::Run(QWidget* owner, CImage& img, int32_t code, const std::string& fileName) {
  if (!SaveOptions::HasPage(code)) return SaveOptionsDialog::Run(owner, img, code, fileName);
  const FrmMain* window = dynamic_cast<FrmMain*>(owner);
  ::Canvas* view = nullptr;
  // The dialog gets a canvas only when img is the active document's picture; the tab count is
  // tested first so that ActiveCanvas is not asked with no tabs open.
  if (window && window->TabDocument()->PanelCount() > 0 && window->ActiveCanvas().Cimg() == &img)
    view = window->ActiveCanvas().CanvasView();
  FrmSave dialog(img, code, fileName, view, owner);
  dialog.exec();
  switch (dialog.Result()) {
    case SaveOptions::Outcome::Written: return SaveOutcome::Written;
    case SaveOptions::Outcome::Failed: return SaveOutcome::Failed;
    case SaveOptions::Outcome::Cancelled: break;
  }
  return SaveOutcome::Cancelled;
}

}  // namespace FileMenu
