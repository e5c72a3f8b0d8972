/*
 * Relays calls both ways between the main window and the pages held by panels::LowerPanels. A call
 * from the window goes to the page that does the work and is dropped while pages_ is null, so it
 * may come before Attach. A request from a page goes to the window, with a neutral answer while
 * window_ is null. Attach sets both pointers and nothing here resets them.
 */
#include "app/frm_main_lower_panels.h"

#include "app/canvas_document_view.h"
#include "app/frm_main.h"
#include "app/shell_state.h"
#include "controls/tab_header.h"
#include "panels/histogram/histogram_panel.h"
#include "panels/info/info_panel.h"
#include "panels/navigator/navigator_panel.h"
#include "panels/side_panel/lower_panels.h"
#include "view/canvas.h"

LowerSidePanels::LowerSidePanels() = default;
LowerSidePanels::~LowerSidePanels() = default;

void LowerSidePanels::Attach(FrmMain& window) {
  // LowerPanels is handed this object as its host, so window_ must be set first for a request made
  // during construction to reach the window.
  window_ = &window;
  // The pages belong to the window's widgets and go with them.
  pages_ = new panels::LowerPanels(window.PicHistGramAndInfo(), window.TabPanOrInfo(), window.PicPanel(), *this);
}

void LowerSidePanels::FillHistogramChannelList() {
  if (pages_) pages_->Histogram().FillHistogramChannelList();
}
void LowerSidePanels::ColorSpaceClick(int32_t model) {
  // The read-out is chosen by the window's ActiveReadout, so the caller sets that first:
  // ApplySidePanelSettings sets 0 before the first model and 1 before the second. A non-null
  // pages_ implies that window_ is set.
  if (pages_) pages_->Info().ColorSpaceClick(window_->ActiveReadout, model);
}
void LowerSidePanels::AdjustNavigatorPosition() {
  if (pages_) pages_->AdjustNavigatorPosition();
}
void LowerSidePanels::AdjustNavigatorEnabled() {
  if (pages_) pages_->Navigator().AdjustNavigatorEnabled();
}
void LowerSidePanels::UpdatePlacementAndBuffer(bool force) {
  if (pages_) pages_->Navigator().UpdatePlacementAndBuffer(force);
}
void LowerSidePanels::UpdateBlendImage(bool refresh, bool calc) {
  if (pages_) pages_->Navigator().UpdateBlendImage(refresh, calc);
}
void LowerSidePanels::UpdateStandardZoomControlState() {
  if (pages_) pages_->Navigator().UpdateStandardZoomControlState();
}
void LowerSidePanels::AdjustInfoPosition() {
  if (pages_) pages_->AdjustInfoPosition();
}
void LowerSidePanels::AdjustHistGramPosition() {
  if (pages_) pages_->Histogram().AdjustHistGramPosition();
}
void LowerSidePanels::AdjustHistgramCtlEnabled() {
  if (pages_) pages_->Histogram().AdjustHistgramCtlEnabled();
}
void LowerSidePanels::UpdateHistGram(bool force) {
  if (pages_) pages_->Histogram().UpdateHistGram(force);
}
void LowerSidePanels::SetInfoLabel(int32_t label, int32_t index, const std::string& text) {
  if (pages_) pages_->Info().SetLabel(label, index, text);
}
void LowerSidePanels::TabPanOrInfoTabClick(int16_t index) {
  if (pages_) pages_->TabPanOrInfoTabClick(index);
}

Canvas* LowerSidePanels::ActiveView() const {
  if (!window_) return nullptr;
  // The pointer form of the cast gives null, not an exception, when the active view is another
  // kind of DocumentView.
  auto* view = dynamic_cast<CanvasDocumentView*>(&window_->ActiveCanvas());
  return view ? &view->View() : nullptr;
}

std::vector<Canvas*> LowerSidePanels::OpenViews() const {
  return window_ ? OpenDocumentViews(*window_) : std::vector<Canvas*>();
}

// COLORREF keeps red in its lowest byte, so the fallback pen is pure red.
COLORREF LowerSidePanels::PenColor() const { return window_ ? window_->PenColor : 0x0000FF; }
QPixmap LowerSidePanels::Picture(const std::string& name) const { return window_ ? window_->Picture(name) : QPixmap(); }
void LowerSidePanels::SetPanelWidth(int width) {
  if (window_) window_->SetPanelWidth(width);
}
void LowerSidePanels::SetLowerAreaTop(int top) {
  if (window_) window_->SetLowerAreaTop(top);
}
// Handed out by reference, so a write lands in the window's own flag, which SaveSettings later
// stores. noFlag_ keeps the reference valid before Attach.
bool& LowerSidePanels::ShowStatistics() { return window_ ? window_->ShowStatistics : noFlag_; }
bool& LowerSidePanels::UseOriginalColor() { return window_ ? window_->UseOriginalColor : noFlag_; }
