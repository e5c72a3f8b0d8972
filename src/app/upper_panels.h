#pragma once
#include <functional>
#include <memory>

#include "app/frm_main_services.h"
#include "color/ui/gradient_editor_services.h"
#include "panels/tool_box/upper_panel_host.h"

class FrmMain;

namespace panels {
class ColorPanel;
class OptionsBar;
class SwatchPanel;
class ToolBox;
}  // namespace panels

// The upper side panels and the tool strips of the main window: the tool box, the
// options bar, the colour page and the swatch page, built over the window's regions
// once it exists, with the window's services they call.
class UpperPanels : public MainWindowServices::UpperPanelCalls,
                    public panels::UpperPanelHost,
                    private GradientEditorServices::MainWindow {
 public:
  UpperPanels();
  ~UpperPanels() override;

  // Builds the panels over the window's regions; before this every call does nothing.
  void Attach(FrmMain& window);

  panels::ToolBox* Tools() const { return toolBox_.get(); }
  panels::OptionsBar* Options() const { return options_.get(); }
  panels::ColorPanel* Colors() const { return colors_.get(); }
  panels::SwatchPanel* Swatches() const { return swatches_.get(); }
  // The hint line of the info panel, and who shows it.
  const QString& ToolboxInfo() const { return toolboxInfo_; }
  std::function<void(const QString&)> ToolboxInfoChanged;

  // ---- MainWindowServices::UpperPanelCalls ----
  void DrawForeColor() override;
  void DrawBackColor() override;
  void ToolButtonClick(int16_t toolId) override;
  void ZoomModeClick(int16_t mode) override;
  void LayoutSwatchGrid(bool keepSelection) override;
  void DrawSwatchGrid() override;
  void ConfigureColorSliders() override;
  void RefreshColorPanel(bool refreshSystem) override;

  // ---- panels::UpperPanelHost ----
  QWidget* ToolBoxRegion() const override;
  QWidget* ToolBarRegion() const override;
  QWidget* ColorPage() const override;
  QWidget* SwatchPage() const override;
  controls::CoolTabs* ColorTabs() const override;
  controls::XpCombox* OptionList(int index) const override;
  controls::ToolButtonKeyTarget* KeyTarget() const override { return nullptr; }
  int PanelWidth() const override;
  bool PickColor(COLORREF& color, const QString& caption) override;
  bool EditGradient() override;
  std::string ChooseOpenFile(const QString& filter, const QString& title) override;
  std::string ChooseSaveFile(const QString& filter, const QString& title) override;
  void RunViewCommand(panels::ViewCommand command) override;
  void SetToolboxInfo(const QString& text) override;

 private:
  void DrawGradientPreview(bool refreshCheckBoard) override;

  FrmMain* window_ = nullptr;
  std::unique_ptr<panels::OptionsBar> options_;
  std::unique_ptr<panels::ToolBox> toolBox_;
  std::unique_ptr<panels::ColorPanel> colors_;
  std::unique_ptr<panels::SwatchPanel> swatches_;
  QString toolboxInfo_;
};
