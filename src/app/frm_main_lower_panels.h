#pragma once
#include <memory>

#include "app/frm_main_services.h"
#include "panels/side_panel/lower_panel_host.h"

class FrmMain;
namespace panels {
class LowerPanels;
}

// The navigator, info and histogram pages as the main window's side-panel service:
// made once the window stands (Attach), they reach the window through LowerPanelHost.
class LowerSidePanels : public MainWindowServices::LowerPanelCalls, public panels::LowerPanelHost {
 public:
  LowerSidePanels();
  ~LowerSidePanels() override;
  void Attach(FrmMain& window);
  panels::LowerPanels* Pages() const { return pages_; }

  // ---- the window's calls ----
  void FillHistogramChannelList() override;
  void ColorSpaceClick(int32_t model) override;
  void AdjustNavigatorPosition() override;
  void AdjustNavigatorEnabled() override;
  void UpdatePlacementAndBuffer(bool forceUpdateCheckBoard) override;
  void UpdateBlendImage(bool refreshCanvasImage, bool calcPanRect) override;
  void UpdateStandardZoomControlState() override;
  void AdjustInfoPosition() override;
  void AdjustHistGramPosition() override;
  void AdjustHistgramCtlEnabled() override;
  void UpdateHistGram(bool forceCacheLevelToOne) override;
  void SetInfoLabel(int32_t label, int32_t index, const std::string& text) override;
  void TabPanOrInfoTabClick(int16_t index) override;

  // ---- what the pages ask of the window ----
  Canvas* ActiveView() const override;
  std::vector<Canvas*> OpenViews() const override;
  COLORREF PenColor() const override;
  QPixmap Picture(const std::string& name) const override;
  void SetPanelWidth(int width) override;
  void SetLowerAreaTop(int top) override;
  bool& ShowStatistics() override;
  bool& UseOriginalColor() override;

 private:
  FrmMain* window_ = nullptr;
  panels::LowerPanels* pages_ = nullptr;
  bool noFlag_ = false;
};
