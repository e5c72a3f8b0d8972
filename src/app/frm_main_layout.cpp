#include "app/frm_main_layout.h"

#include <QCoreApplication>
#include <QResizeEvent>

#include "app/frm_main.h"
#include "app/shell_state.h"
#include "controls/cool_tabs.h"
#include "controls/tab_header.h"
#include "image/cimage.h"

#include <algorithm>

namespace MainWindowLayout {

Placement Compute(int clientWidth, int clientHeight, const Regions& regions) {
  Placement p;
  const int t = regions.ToolBarVisible ? kToolBarHeight : 0;
  const int l = regions.ToolBoxVisible ? kToolBoxWidth : 0;
  const int r = regions.PanelVisible ? regions.PanelWidth : 0;
  p.ToolBar = QRect(0, 0, clientWidth, kToolBarHeight);
  p.ToolBox = QRect(0, t, kToolBoxWidth, clientHeight - t);
  p.Panel = QRect(clientWidth - regions.PanelWidth, t, regions.PanelWidth, clientHeight - t);
  p.TabStrip = QRect(l, t, clientWidth - l - r, kTabStripHeight);
  p.Views = QRect(l, t + kTabStripHeight, clientWidth - l - r, clientHeight - t - kTabStripHeight);
  return p;
}

}  // namespace MainWindowLayout

namespace {

// Places a view. A hidden widget hears of its new size only when it shows; a view lays
// its parts out (and a document being loaded picks its zoom) by its size, so it is told
// at once.
void PlaceView(QWidget* w, const QRect& r) {
  const QSize old = w->size();
  w->setGeometry(r);
  if (!w->isVisible() && old != r.size()) {
    QResizeEvent resize(r.size(), old);
    QCoreApplication::sendEvent(w, &resize);
  }
}

MainWindowLayout::Placement PlacementOf(const FrmMain& w, int panelWidth) {
  MainWindowLayout::Regions regions;
  // The visibility the user chose, whether or not the window shows yet.
  regions.ToolBarVisible = !w.PicToolBar()->isHidden();
  regions.ToolBoxVisible = !w.PicToolBox()->isHidden();
  regions.PanelVisible = !w.PicPanel()->isHidden();
  regions.PanelWidth = panelWidth;
  return MainWindowLayout::Compute(w.ClientArea()->width(), w.ClientArea()->height(), regions);
}

}  // namespace

void FrmMain::LayoutDocumentArea() {
  if (windowState() & Qt::WindowMinimized) return;
  const MainWindowLayout::Placement p = PlacementOf(*this, panelWidth_);
  // The docked regions follow the client area as the platform's docking would.
  picToolBar_->setGeometry(p.ToolBar);
  picToolBox_->setGeometry(p.ToolBox);
  picPanel_->setGeometry(p.Panel);
  tabDocument_->setGeometry(p.TabStrip);
  // Every document's view, and the one whose file is still being read: the window can
  // change size while it waits for the reading (a window manager's late maximise), and
  // that view gets its tab only afterwards.
  for (size_t slot = 0; slot < slotTable_.size(); ++slot)
    if (slotTable_[slot] == int32_t(slot))
      if (DocumentView* view = Canvas(int32_t(slot))) ::PlaceView(view->Widget(), p.Views);
  if (tabDocument_->PanelCount() > 0 && ActiveCanvas().Cimg()) services_.Panels->UpdateBlendImage(false, true);
}

void FrmMain::SetPanelWidth(int width) {
  if (width != MainWindowLayout::kPanelWidth && width != MainWindowLayout::kWidePanelWidth) return;
  panelWidth_ = width;
  LayoutDocumentArea();
}

void FrmMain::LayoutSidePanel() {
  // The panel's parts take its width less the two-pixel border.
  const int width = picPanel_->width();
  const int inner = width - 2;
  imgRightPanelHeader_->setGeometry(0, 0, width, 13);
  picColorAndPalette_->setGeometry(1, 13, inner, 145);
  tabColorAndPalette_->setGeometry(0, 0, inner, 18);
  picColorPanel_->setGeometry(0, 18, inner, 127);
  picColorPatch_->setGeometry(0, 18, inner, 127);
  picHistGramAndInfo_->setGeometry(1, lowerAreaTop_, inner, std::max(0, picPanel_->height() - lowerAreaTop_));
  picHistGramAndInfo_->raise();
  tabPanOrInfo_->setGeometry(0, 0, inner, 18);
}

void FrmMain::PanelResized() {
  if (windowState() & Qt::WindowMinimized) return;
  LayoutSidePanel();
  // The swatch grid takes the new width: columns, scroll range and its scroll bar's place.
  if (tabColorAndPalette_->ActiveTab() == 1) {
    services_.Panels->LayoutSwatchGrid(true);
    services_.Panels->DrawSwatchGrid();
  }
}

void FrmMain::SetLowerAreaTop(int top) {
  if (top == lowerAreaTop_) return;
  lowerAreaTop_ = top;
  LayoutSidePanel();
}

void FrmMain::PlaceView(DocumentView& view) const {
  ::PlaceView(view.Widget(), PlacementOf(*this, panelWidth_).Views);
}
