/*
 * Shows one of three pages under a tab strip and keeps them fitted to the area. A tab click
 * arranges the pages and then brings the chosen one up to date from the active view. An event
 * filter refits the pages when the area is resized and paints the edges of the surrounding panel.
 */
#include "panels/side_panel/lower_panels.h"

#include <QCursor>
#include <QEvent>
#include <QMenu>
#include <QPainter>
#include <QWidget>

#include "controls/cool_tabs.h"
#include "panels/histogram/histogram_panel.h"
#include "panels/info/info_panel.h"
#include "panels/navigator/navigator_panel.h"
#include "panels/side_panel/lower_panel_host.h"
#include "view/canvas.h"

namespace panels {

LowerPanels::LowerPanels(QWidget* area, controls::CoolTabs* tabs, QWidget* panel, LowerPanelHost& host)
    : QObject(area), host_(host), area_(area), panel_(panel), tabs_(tabs) {
  // Navigator and histogram receive the same flag by reference, so a gesture begun in one is seen
  // by the other.
  navigator_ = new NavigatorPanel(area, host, pressed_);
  info_ = new InfoPanel(area);
  histogram_ = new HistogramPanel(area, host, pressed_);
  navigator_->hide();
  info_->hide();
  histogram_->hide();
  navigatorMenu_ = new QMenu(QStringLiteral("导航器"), area);
  // The item has no action of its own.
  navigatorMenu_->addAction(QStringLiteral("调板选项"));
  connect(tabs_, &controls::CoolTabs::PopUpClick, this, &LowerPanels::PopUpClick);
  area_->installEventFilter(this);
  if (panel_) panel_->installEventFilter(this);
  FitPages();
}

LowerPanels::~LowerPanels() {
  if (panel_) panel_->removeEventFilter(this);
}

bool LowerPanels::HasImage() const {
  const Canvas* v = host_.ActiveView();
  return v && v->Cimg;
}

void LowerPanels::FitPages() {
  const int w = area_->width();
  // The strip takes 18 pixels; an area only 10 high gives the pages height 0 instead of -8.
  const int h = std::max(area_->height() - 18, 0);
  navigator_->resize(w, h);
  info_->resize(w, h);
  // Only the width follows the area; the histogram keeps its own height.
  histogram_->resize(w, histogram_->height());
}

void LowerPanels::AdjustNavigatorPosition() {
  host_.SetLowerAreaTop(160);
  info_->hide();
  histogram_->hide();
  navigator_->move(0, 18);
  navigator_->show();
  navigator_->ShowBorders();
}

void LowerPanels::AdjustInfoPosition() {
  host_.SetLowerAreaTop(160);
  navigator_->hide();
  histogram_->hide();
  info_->move(0, 19);
  info_->show();
}

void LowerPanels::RefreshNavigator() {
  // The order matters: the outline is scaled by the thumbnail size this call sets.
  navigator_->UpdatePlacementAndBuffer(false);
  navigator_->UpdateBlendImage(true, true);
  navigator_->UpdateStandardZoomControlState();
}

void LowerPanels::TabPanOrInfoTabClick(int16_t index) {
  switch (index) {
    case 0:
      host_.SetPanelWidth(210);
      AdjustNavigatorPosition();
      // Runs with or without an image, as it also disables the controls and hides the thumbnail;
      // only the refresh needs an image.
      navigator_->AdjustNavigatorEnabled();
      if (HasImage()) RefreshNavigator();
      break;
    case 1:
      AdjustInfoPosition();
      host_.SetPanelWidth(210);
      break;
    case 2:
      histogram_->AdjustHistGramPosition();
      histogram_->AdjustHistgramCtlEnabled();
      histogram_->UpdateHistGram(false);
      break;
    default:
      break;
  }
}

void LowerPanels::PopUpClick(int16_t index) {
  // Index 1 has no menu, so its click does nothing.
  if (index == 0) navigatorMenu_->popup(QCursor::pos());
  if (index == 2) histogram_->HistGramMenu()->popup(QCursor::pos());
}

bool LowerPanels::eventFilter(QObject* watched, QEvent* event) {
  if (watched == area_ && event->type() == QEvent::Resize) FitPages();
  if (watched == panel_ && event->type() == QEvent::Paint) {
    // The panel's background is already filled; its three edges go over it.
    QPainter p(panel_);
    const int w = panel_->width(), h = panel_->height();
    p.setPen(QColor(73, 73, 73));
    p.drawLine(0, 0, 0, h - 1);
    p.setPen(QColor(51, 51, 51));
    p.drawLine(w - 1, 0, w - 1, h - 1);
    p.drawLine(0, h - 1, w, h - 1);
    // Stops the event here, so the panel's own paintEvent does not run and cannot cover the edges.
    return true;
  }
  return QObject::eventFilter(watched, event);
}

}  // namespace panels
