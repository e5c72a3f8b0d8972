/*
 * Lets the window hold a single SidePanels object although two separate objects do the work. Each
 * override passes its arguments on unchanged to exactly one of them, and the class keeps no state
 * beyond the two references. SidePanelsChain offers the same interface but sends a call to several
 * parts instead.
 */
#pragma once
#include "app/frm_main_services.h"

// The window's one side-panel service over its two parts: each call goes to the part
// that owns it, the upper panels (tool box, options, colours, swatches) or the lower
// pages (navigator, info, histogram).
class SidePanelParts final : public MainWindowServices::SidePanels {
 public:
  // Both parts are borrowed, not owned, so they have to outlive this object. Being references,
  // they can't be missing or exchanged later, which is why the calls below need no null test.
  SidePanelParts(MainWindowServices::UpperPanelCalls& upper, MainWindowServices::LowerPanelCalls& lower)
      : upper_(upper), lower_(lower) {}

  // Calls for the upper part. A new function in the SidePanels interface needs a forward in one of
  // the two groups.
  void DrawForeColor() override { upper_.DrawForeColor(); }
  void DrawBackColor() override { upper_.DrawBackColor(); }
  void ToolButtonClick(int16_t id) override { upper_.ToolButtonClick(id); }
  void ZoomModeClick(int16_t mode) override { upper_.ZoomModeClick(mode); }
  void LayoutSwatchGrid(bool keep) override { upper_.LayoutSwatchGrid(keep); }
  void DrawSwatchGrid() override { upper_.DrawSwatchGrid(); }
  void ConfigureColorSliders() override { upper_.ConfigureColorSliders(); }
  void RefreshColorPanel(bool system) override { upper_.RefreshColorPanel(system); }

  // From here on the calls go to the lower part, including the colour model choice and the zoom
  // control state.
  void FillHistogramChannelList() override { lower_.FillHistogramChannelList(); }
  void ColorSpaceClick(int32_t model) override { lower_.ColorSpaceClick(model); }
  void AdjustNavigatorPosition() override { lower_.AdjustNavigatorPosition(); }
  void AdjustNavigatorEnabled() override { lower_.AdjustNavigatorEnabled(); }
  void UpdatePlacementAndBuffer(bool force) override { lower_.UpdatePlacementAndBuffer(force); }
  void UpdateBlendImage(bool refresh, bool calc) override { lower_.UpdateBlendImage(refresh, calc); }
  void UpdateStandardZoomControlState() override { lower_.UpdateStandardZoomControlState(); }
  void AdjustInfoPosition() override { lower_.AdjustInfoPosition(); }
  void AdjustHistGramPosition() override { lower_.AdjustHistGramPosition(); }
  void AdjustHistgramCtlEnabled() override { lower_.AdjustHistgramCtlEnabled(); }
  void UpdateHistGram(bool force) override { lower_.UpdateHistGram(force); }
  void SetInfoLabel(int32_t label, int32_t index, const std::string& text) override {
    lower_.SetInfoLabel(label, index, text);
  }
  void TabPanOrInfoTabClick(int16_t index) override { lower_.TabPanOrInfoTabClick(index); }

 private:
  MainWindowServices::UpperPanelCalls& upper_;
  MainWindowServices::LowerPanelCalls& lower_;
};
