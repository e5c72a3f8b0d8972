/*
 * Builds the four upper panels and stands between them, the window and the gradient editor. Calls
 * from the window go down to the panel that owns the work, while the panels come back through the
 * host functions for regions, dialogs and view commands. Panels reach one another through
 * callbacks set in Attach, so a colour change in one is redrawn in the others without their being
 * tied together.
 */
#include "app/upper_panels.h"

#include "app/canvas_document_view.h"
#include "app/frm_main.h"
#include "color/ui/frm_gradient_editor.h"
#include "dialogs/common_dialog.h"
#include "panels/color_panel/color_panel.h"
#include "panels/swatches/swatch_panel.h"
#include "panels/tool_box/tool_box.h"
#include "panels/tool_box/tool_table.h"
#include "panels/tool_options/options_bar.h"
#include "view/canvas.h"

UpperPanels::UpperPanels() : toolboxInfo_(QString::fromUtf8(panels::kInitialToolHint)) {}

UpperPanels::~UpperPanels() {
  // window_ is set only by Attach, which also registered this object, so an object that was never
  // attached leaves the registration alone.
  if (window_) GradientEditorServices::SetMainWindow(nullptr);
}

void UpperPanels::Attach(FrmMain& window) {
  // Set before any panel is built, because each constructor receives this host and the region
  // getters read window_.
  window_ = &window;
  // The options bar comes first as the tool box takes a reference to it. The members are declared
  // in the same order, so on destruction the tool box goes before the bar it refers to.
  options_ = std::make_unique<panels::OptionsBar>(*this);
  toolBox_ = std::make_unique<panels::ToolBox>(*this, *options_);
  colors_ = std::make_unique<panels::ColorPanel>(*this);
  swatches_ = std::make_unique<panels::SwatchPanel>(*this);
  // The callbacks go through this object's own functions rather than straight to a panel, which
  // keeps their null tests in the path. They capture this, so the object must stay at its address.
  toolBox_->RefreshColorPanel = [this](bool system) { RefreshColorPanel(system); };
  colors_->DrawForeColor = [this] { DrawForeColor(); };
  colors_->DrawBackColor = [this] { DrawBackColor(); };
  swatches_->DrawForeColor = [this] { DrawForeColor(); };
  swatches_->RefreshColorPanel = [this](bool system) { RefreshColorPanel(system); };
  // Needs no null test: the colour panel exists before this callback is set.
  swatches_->PopUpColorMenu = [this] { colors_->PopUp(); };
  GradientEditorServices::SetMainWindow(this);
}

// This and the forwards below test their panel because the window may call them before Attach has
// built it.
void UpperPanels::DrawForeColor() {
  if (toolBox_) toolBox_->DrawForeColor();
}
void UpperPanels::DrawBackColor() {
  if (toolBox_) toolBox_->DrawBackColor();
}
void UpperPanels::ToolButtonClick(int16_t toolId) {
  if (toolBox_) toolBox_->ToolButton_Click(toolId);
}
void UpperPanels::ZoomModeClick(int16_t mode) {
  if (options_) options_->ZoomMode_Click(mode);
}
void UpperPanels::LayoutSwatchGrid(bool keepSelection) {
  if (swatches_) swatches_->LayoutSwatchGrid(keepSelection);
}
void UpperPanels::DrawSwatchGrid() {
  if (swatches_) swatches_->DrawSwatchGrid();
}
void UpperPanels::ConfigureColorSliders() {
  if (colors_) colors_->ConfigureColorSliders();
}
void UpperPanels::RefreshColorPanel(bool refreshSystem) {
  if (colors_) colors_->RefreshColorPanel(refreshSystem);
}

// These getters use window_ without a test and so require Attach to have run.
QWidget* UpperPanels::ToolBoxRegion() const { return window_->PicToolBox(); }
QWidget* UpperPanels::ToolBarRegion() const { return window_->PicToolBar(); }
QWidget* UpperPanels::ColorPage() const { return window_->PicColorPanel(); }
QWidget* UpperPanels::SwatchPage() const { return window_->PicColorPatch(); }
controls::CoolTabs* UpperPanels::ColorTabs() const { return window_->TabColorAndPalette(); }
controls::XpCombox* UpperPanels::OptionList(int index) const { return window_->OptionList(index); }
int UpperPanels::PanelWidth() const { return window_->PanelWidth(); }

bool UpperPanels::PickColor(COLORREF& color, const QString& caption) {
  // The picker writes to a copy, so color keeps its old value when the choice is cancelled.
  COLORREF picked = color;
  if (!GradientEditorServices::Picker().PickColor(window_, color, caption, picked)) return false;
  color = picked;
  return true;
}

bool UpperPanels::EditGradient() {
  gradient_editor::FrmGradientEditor editor(window_);
  return editor.ShowModal();
}

std::string UpperPanels::ChooseOpenFile(const QString& filter, const QString& title) {
  std::string f = filter.toStdString();
  int32_t index = 1;
  const std::string result = CommonDialog::ShowFileDialog(window_, "", "", f, index, title.toStdString(), true);
  // Keeps the text up to the first NUL, so a result of several NUL-separated pieces yields the
  // first one. Without a NUL, find gives npos and the whole text is returned.
  return result.substr(0, result.find('\0'));
}

std::string UpperPanels::ChooseSaveFile(const QString& filter, const QString& title) {
  std::string f = filter.toStdString();
  int32_t index = 1;
  return CommonDialog::ShowFileDialog(window_, "", "", f, index, title.toStdString(), false);
}

void UpperPanels::RunViewCommand(panels::ViewCommand command) {
  // The zoom commands exist on Canvas only; for another kind of document view, such as
  // PictureView, the cast gives null and the command is dropped.
  auto* document = dynamic_cast<CanvasDocumentView*>(&window_->ActiveCanvas());
  if (!document) return;
  ::Canvas* view = &document->View();
  switch (command) {
    case panels::ViewCommand::ActualPixels: view->ShowImageAtItsOriginalSize(); break;
    case panels::ViewCommand::FitToScreen: view->ShowImageAtFitToScreen(); break;
    case panels::ViewCommand::FillScreen: view->ShowImageAtFillScreen(); break;
  }
}

void UpperPanels::SetToolboxInfo(const QString& text) {
  // Stored before the callback runs, so a listener that reads ToolboxInfo() gets the new text, and
  // one connected later can still fetch it.
  toolboxInfo_ = text;
  if (ToolboxInfoChanged) ToolboxInfoChanged(text);
}

// Reached through the gradient editor's MainWindow interface, which is how an edit there redraws
// the preview in the options bar.
void UpperPanels::DrawGradientPreview(bool refreshCheckBoard) {
  if (options_) options_->DrawGradientPreview(refreshCheckBoard);
}
