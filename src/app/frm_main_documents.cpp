// Documents: slots, tabs, opening, activating and closing.
#include <QApplication>
#include <QWidget>

#include "app/document_origin.h"
#include "app/document_paths.h"
#include "app/frm_main.h"
#include "app/shell_state.h"
#include "controls/cool_tabs.h"
#include "controls/tab_header.h"
#include "dialogs/frm_preview.h"
#include "image/cimage.h"
#include "platform/message_box.h"

namespace {

// Keeps three records in step as documents open, show and close: slotTable_, where a slot that
// holds its own number is taken; views_, which owns the view of each slot; and
// Shell::TabCanvasMap, which gives the slot behind each tab position. Files and new images both go
// through AddDocument, which claims a slot before loading and gives it back on failure. Closing
// releases the slot and then closes the gap in the tab map. Shell::ActiveCanvasIndex is set to the
// slot in use before the menus and side panel are refreshed.
constexpr int32_t kInformation = 64;

}  // namespace

FrmMain::OpenResult FrmMain::OpenDocument(const std::string& fileName) { return OpenDocument(fileName, true); }

FrmMain::OpenResult FrmMain::OpenDocument(const std::string& fileName, bool reportNoFreeSlot) {
  // The comparison with open tabs, the load and the recent list all use this one converted path,
  // whether the caller gave a path or a URI.
  const std::string path = DocumentPaths::LocalPath(fileName);

  // A file that is open already only comes to the front.
  for (int16_t i = 0; i < tabDocument_->PanelCount(); ++i) {
    DocumentView* view = Canvas(Shell::TabCanvasMap[size_t(i)]);
    if (!view || !view->Cimg() || !DocumentPaths::SameFile(view->Cimg()->FileName(), path)) continue;
    tabDocument_->SetCurrentPanel(i);
    AddRecentFile(path);
    view->Widget()->setFocus();
    return OpenResult::Activated;
  }

  return AddDocument(
      [&](DocumentView& view) {
        if (!view.LoadPictureFromFile(path, OpenFrameIndex)) return false;
        // Set only after the load, because AddDocument clears Origin before it calls fill and the
        // image is needed here.
        view.Origin = OriginOfLoadedFile(*view.Cimg(), path);
        return true;
      },
      [&] { AddRecentFile(path); }, reportNoFreeSlot);
}

FrmMain::OpenResult FrmMain::NewDocument(const std::function<bool(DocumentView&)>& fill) {
  // There is no path to add to the recent files, so only the menu is rebuilt.
  return AddDocument(fill, [this] { UpdateFileHistoryMenu(); }, true);
}

FrmMain::OpenResult FrmMain::AddDocument(const std::function<bool(DocumentView&)>& fill,
                                         const std::function<void()>& added, bool reportNoFreeSlot) {
  const int32_t previous = Shell::ActiveCanvasIndex;
  int32_t slot = -1;
  // Takes the lowest free slot: a table of 0, -1, 2 gives slot 1.
  for (size_t s = 0; s < slotTable_.size(); ++s)
    if (slotTable_[s] != int32_t(s)) {
      slot = int32_t(s);
      break;
    }
  if (slot < 0 || tabDocument_->PanelCount() >= int16_t(Shell::kMostTabs)) {
    if (reportNoFreeSlot) MessageBox::ShowMessageBox("无法同时打开更多的文档.", kInformation, "错误", 0);
    return OpenResult::NoFreeSlot;
  }
  // The slot is claimed before fill runs, so that LayoutDocumentArea also resizes this view if the
  // window changes size during the load.
  Shell::ActiveCanvasIndex = slot;
  slotTable_[size_t(slot)] = slot;
  if (slot != 0) views_[size_t(slot)] = NewView();
  DocumentView& view = *views_[size_t(slot)];
  view.Origin = DocumentOrigin{};
  PlaceView(view);

  // A fill that reports success but leaves no image counts as a failure too.
  if (!fill(view) || !view.Cimg()) {
    MessageBox::ShowMessageBox("无法完成请求，因为他不是所指类型的文档.", kInformation, "", 0);
    // Undoes the claim. Slot 0's view is emptied but kept, since the window relies on it existing;
    // any other view is destroyed.
    if (slot != 0) {
      views_[size_t(slot)].reset();
    } else {
      view.DisposeAll();
      view.Origin = DocumentOrigin{};
      view.Widget()->setGeometry(0, 0, 1000, 1000);
    }
    slotTable_[size_t(slot)] = -1;
    Shell::ActiveCanvasIndex = previous;
    return OpenResult::NotADocument;
  }

  tabDocument_->show();
  tabDocument_->AddPanel(*view.Cimg());
  // The new tab must be the current one here, and its entry must be written before
  // ShowOnlyCurrentView looks views up through the map.
  Shell::TabCanvasMap[size_t(tabDocument_->CurrentPanel())] = slot;
  ShowOnlyCurrentView();
  UpdateMenuState(view);
  added();
  RefreshSidePanel(PanelMoment::Open);
  view.Widget()->setFocus();
  return OpenResult::Opened;
}

int16_t FrmMain::TabOfView(const DocumentView& view) const {
  for (int16_t i = 0; i < tabDocument_->PanelCount(); ++i)
    if (Canvas(Shell::TabCanvasMap[size_t(i)]) == &view) return i;
  return -1;
}

void FrmMain::RenewTabCaption(DocumentView& view) {
  const int16_t tab = TabOfView(view);
  if (tab >= 0 && view.Cimg()) tabDocument_->SetTagName(tab, *view.Cimg());
}

void FrmMain::OpenDocuments(const std::vector<std::string>& fileNames) {
  // Once the slots are full, the rest would each say so again: one message does.
  bool full = false;
  for (const std::string& name : fileNames) {
    if (name.empty()) continue;
    // Later names are still tried when the slots are full, because a file that is already open can
    // be activated without a slot.
    if (OpenDocument(name, !full) == OpenResult::NoFreeSlot) full = true;
  }
}

void FrmMain::ShowOnlyCurrentView() {
  const int16_t current = tabDocument_->CurrentPanel();
  for (int16_t i = 0; i < tabDocument_->PanelCount(); ++i)
    if (DocumentView* view = Canvas(Shell::TabCanvasMap[size_t(i)])) view->Widget()->setVisible(i == current);
}

void FrmMain::ActivateTab(int16_t index) {
  if (index < 0 || index >= tabDocument_->PanelCount()) return;
  Shell::ActiveCanvasIndex = Shell::TabCanvasMap[size_t(index)];
  UpdateMenuState(ActiveCanvas());
  RefreshSidePanel(PanelMoment::Activation);
  ShowOnlyCurrentView();
  ActiveCanvas().Widget()->setFocus();
}

bool FrmMain::NeedsSavePrompt(const DocumentView& view) const {
  const CImage* img = view.Cimg();
  // A document that never came from a file or went to one is asked about too.
  return img && (view.ImageChanged() || img->RawImageFormat() == 0);
}

int32_t FrmMain::CloseDocument(int16_t index) {
  if (index < 0 || index >= tabDocument_->PanelCount()) return 0;
  const int32_t slot = Shell::TabCanvasMap[size_t(index)];
  DocumentView* view = Canvas(slot);
  if (!view) return 0;

  // Stays IdOk (1) when no prompt is needed, which callers can tell from a saved or discarded
  // document.
  int32_t result = MessageBox::IdOk;
  if (NeedsSavePrompt(*view)) {
    // The document asked about is the one the user sees.
    if (tabDocument_->CurrentPanel() != index) tabDocument_->SetCurrentPanel(index);
    const std::string name = DocumentPaths::FileNamePart(view->Cimg()->FileName());
    result = MessageBox::ShowMessageBox("要在关闭之前存储对Dravn TessaLine文档" + name + "的更改吗？", kInformation, "", 3);
    if (result == MessageBox::IdCancel) return MessageBox::IdCancel;
    // A save that failed or was cancelled keeps the document and stops the closing:
    // its changes must not go.
    if (result == MessageBox::IdYes && !services_.Commands->SaveDocument(*view))
      return MessageBox::IdCancel;
  }

  // Taken before the panel is deleted, so it still includes the closing tab.
  const int16_t count = tabDocument_->PanelCount();
  // Hiding the view that has the keys would hand them to the next control in line, the
  // options bar's lists, whose rows the arrow keys would then change.
  const QWidget* focus = QApplication::focusWidget();
  const bool hadKeys = focus && (focus == view->Widget() || view->Widget()->isAncestorOf(focus));
  if (hadKeys) setFocus(Qt::OtherFocusReason);
  view->Widget()->hide();
  // For any slot but 0 this destroys the view, so view must not be used below; the later steps go
  // through ActiveCanvas().
  ReleaseSlot(slot);
  if (count < 2) {
    tabDocument_->DeletePanel(index);
    tabDocument_->hide();
    // Slot 0 always has a view, so ActiveCanvas() stays usable with no document open.
    Shell::ActiveCanvasIndex = 0;
  } else {
    // Positions move down but slots keep their numbers: closing position 0 of a map 0, 1, 2 leaves
    // 1, 2 for the two remaining tabs.
    for (int16_t k = index; k < count - 1; ++k) Shell::TabCanvasMap[size_t(k)] = Shell::TabCanvasMap[size_t(k) + 1];
    tabDocument_->DeletePanel(index);
    Shell::ActiveCanvasIndex = Shell::TabCanvasMap[size_t(tabDocument_->CurrentPanel())];
    ShowOnlyCurrentView();
  }
  UpdateMenuState(ActiveCanvas());
  RefreshSidePanel(PanelMoment::Close);
  // The keys go on to the document that is shown now; with none left the window keeps them.
  if (hadKeys && tabDocument_->PanelCount() > 0) ActiveCanvas().Widget()->setFocus(Qt::OtherFocusReason);
  return result;
}

void FrmMain::ReleaseSlot(int32_t slot) {
  if (slot != 0) {
    views_[size_t(slot)].reset();
  } else {
    // Slot 0's view stays with the window, empty and out of the way.
    views_[0]->Widget()->hide();
    views_[0]->Widget()->setGeometry(0, 0, 1000, 1000);
    views_[0]->DisposeAll();
  }
  slotTable_[size_t(slot)] = -1;
}

bool FrmMain::CloseAllDocuments() {
  // Going from the last tab down keeps the positions still to be visited unchanged. Documents
  // closed before a cancel stay closed.
  for (int16_t p = int16_t(tabDocument_->PanelCount() - 1); p >= 0; --p)
    if (CloseDocument(p) == MessageBox::IdCancel) return false;
  return true;
}

void FrmMain::RefreshSidePanel(PanelMoment moment) {
  MainWindowServices::SidePanels& p = *services_.Panels;
  // Only the lower panel page now showing is refreshed.
  switch (tabPanOrInfo_->ActiveTab()) {
    case 0:
      if (moment == PanelMoment::Open) {
        p.AdjustNavigatorPosition();
        p.AdjustNavigatorEnabled();
      } else if (moment == PanelMoment::Close && tabDocument_->PanelCount() == 0) {
        p.AdjustNavigatorEnabled();
        p.AdjustNavigatorPosition();
        return;
      }
      p.UpdatePlacementAndBuffer(false);
      p.UpdateBlendImage(true, true);
      p.UpdateStandardZoomControlState();
      break;
    case 1:
      if (moment == PanelMoment::Open) return;
      p.AdjustInfoPosition();
      ActiveCanvas().UpdateSelectionRange();
      break;
    case 2:
      p.AdjustHistGramPosition();
      p.AdjustHistgramCtlEnabled();
      p.UpdateHistGram(false);
      break;
    default:
      break;
  }
}
