/*
 * Reads a document view and the process-wide state into MenuInputs and hands them to the rules
 * that enable, tick and caption the menu items. Each update takes a fresh snapshot, so nothing
 * about the document is kept here. Attach has to come first, since updates do nothing without a
 * menu; it stores plain pointers, so the menu, list and clipboard watch have to outlive their use
 * here.
 */
#include "app/menu_state.h"

#include "app/clipboard_watch.h"
#include "app/document_view.h"
#include "filterui/filter_state.h"
#include "image/cimage.h"
#include "image/utility_pixel.h"
#include "view/canvas.h"

void EditorMenuState::Attach(MainMenu& menu, controls::XpCombox* blendList, const ClipboardWatch* clipboard,
                             std::function<int32_t()> recentFileCount) {
  menu_ = &menu;
  blendList_ = blendList;
  clipboard_ = clipboard;
  recentFileCount_ = std::move(recentFileCount);
}

MenuInputs EditorMenuState::InputsOf(DocumentView& view) const {
  MenuInputs in;
  // Clipboard, last filter and recent files are read before the image test, because the menus
  // follow them without a document too.
  in.ClipboardPicture = clipboard_ && clipboard_->HoldsPicture();
  in.LastFilter = FilterState::LastFilterName;
  in.RecentFiles = recentFileCount_ ? recentFileCount_() : 0;
  const Canvas* canvas = view.CanvasView();
  if (canvas) in.ShowRuler = canvas->ShowRuler();
  const CImage* img = view.Cimg();
  // The defaults then stand: NoImage, whole image, no undo or redo.
  if (!img) return in;
  in.Image = KindOfPixelFormat(img->PixelFormat());
  in.Bits = Utility::GetPixelFormatBits(img->PixelFormat());
  in.Dirty = view.ImageChanged();
  // A raw format of 0 marks an image not yet tied to a file format.
  in.NeverSaved = img->RawImageFormat() == 0;
  if (canvas) {
    in.Undo = canvas->GetUndoState();
    in.Redo = canvas->GetRedoState();
    // Without a selection object the image counts as wholly selected.
    if (canvas->Selection) {
      in.WholeImage = canvas->Selection->UseDefaultSetting();
      in.ValidSelection = canvas->Selection->IsSelectionValidToCanvas();
    }
  }
  return in;
}

void EditorMenuState::Run(DocumentView& view, void (*rule)(MainMenu&, const MenuInputs&)) {
  if (menu_) rule(*menu_, InputsOf(view));
}

void EditorMenuState::UpdateMenuState(DocumentView& view) {
  // Does not go through Run because All also takes the blend list.
  if (menu_) MenuRules::All(*menu_, blendList_, InputsOf(view));
}
void EditorMenuState::UpdateFileMenu(DocumentView& view) { Run(view, MenuRules::File); }
void EditorMenuState::UpdateEditMenu(DocumentView& view) { Run(view, MenuRules::Edit); }
void EditorMenuState::UpdateImageMenu(DocumentView& view) { Run(view, MenuRules::Image); }
void EditorMenuState::UpdateAdjustMenu(DocumentView& view) { Run(view, MenuRules::Adjust); }
void EditorMenuState::UpdateSelectionMenu(DocumentView& view) { Run(view, MenuRules::Selection); }
void EditorMenuState::UpdateFilterMenu(DocumentView& view) { Run(view, MenuRules::Filter); }
void EditorMenuState::UpdateAnalysisMenu(DocumentView& view) { Run(view, MenuRules::Analysis); }
void EditorMenuState::UpdateBeautifyMenu(DocumentView& view) { Run(view, MenuRules::Beautify); }
void EditorMenuState::UpdateMakeMenu(DocumentView& view) { Run(view, MenuRules::Make); }
void EditorMenuState::UpdateViewMenu(DocumentView& view) { Run(view, MenuRules::View); }
