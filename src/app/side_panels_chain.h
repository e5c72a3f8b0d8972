/*
 * Broadcasts side-panel calls over a list fixed at construction. Each override wraps its arguments
 * in a small lambda, and Each runs that lambda on the parts one after another. The calls return
 * nothing, so there are no results to combine. As the chain is itself a SidePanels, it can also
 * stand as a part within another chain.
 */
#pragma once
#include <vector>

#include "app/frm_main_services.h"

// Several side-panel parts behind the window's one side-panel service: every call goes
// to each part in order.
class SidePanelsChain : public MainWindowServices::SidePanels {
 public:
  // The vector is taken over, but the parts it points to are not owned and must live as long as
  // calls can arrive. Its order is the call order, so a part that relies on another's update
  // belongs behind it.
  explicit SidePanelsChain(std::vector<MainWindowServices::SidePanels*> parts) : parts_(std::move(parts)) {}

  void DrawForeColor() override { Each([](auto& p) { p.DrawForeColor(); }); }
  void DrawBackColor() override { Each([](auto& p) { p.DrawBackColor(); }); }
  void ToolButtonClick(int16_t id) override { Each([id](auto& p) { p.ToolButtonClick(id); }); }
  void FillHistogramChannelList() override { Each([](auto& p) { p.FillHistogramChannelList(); }); }
  void ColorSpaceClick(int32_t m) override { Each([m](auto& p) { p.ColorSpaceClick(m); }); }
  void LayoutSwatchGrid(bool k) override { Each([k](auto& p) { p.LayoutSwatchGrid(k); }); }
  void DrawSwatchGrid() override { Each([](auto& p) { p.DrawSwatchGrid(); }); }
  void ConfigureColorSliders() override { Each([](auto& p) { p.ConfigureColorSliders(); }); }
  void RefreshColorPanel(bool r) override { Each([r](auto& p) { p.RefreshColorPanel(r); }); }
  void AdjustNavigatorPosition() override { Each([](auto& p) { p.AdjustNavigatorPosition(); }); }
  void AdjustNavigatorEnabled() override { Each([](auto& p) { p.AdjustNavigatorEnabled(); }); }
  void UpdatePlacementAndBuffer(bool f) override { Each([f](auto& p) { p.UpdatePlacementAndBuffer(f); }); }
  void UpdateBlendImage(bool r, bool c) override { Each([r, c](auto& p) { p.UpdateBlendImage(r, c); }); }
  void UpdateStandardZoomControlState() override { Each([](auto& p) { p.UpdateStandardZoomControlState(); }); }
  void AdjustInfoPosition() override { Each([](auto& p) { p.AdjustInfoPosition(); }); }
  void AdjustHistGramPosition() override { Each([](auto& p) { p.AdjustHistGramPosition(); }); }
  void AdjustHistgramCtlEnabled() override { Each([](auto& p) { p.AdjustHistgramCtlEnabled(); }); }
  void UpdateHistGram(bool f) override { Each([f](auto& p) { p.UpdateHistGram(f); }); }
  // Capturing by reference, which avoids copying the text, is sound because Each finishes before
  // this function returns.
  void SetInfoLabel(int32_t l, int32_t i, const std::string& t) override {
    Each([&](auto& p) { p.SetInfoLabel(l, i, t); });
  }
  void TabPanOrInfoTabClick(int16_t i) override { Each([i](auto& p) { p.TabPanOrInfoTabClick(i); }); }

 private:
  template <class Fn>
  void Each(Fn fn) {
    // Null entries are skipped, so a list may hold places for absent parts. The list must not
    // change while the loop runs.
    for (MainWindowServices::SidePanels* p : parts_)
      if (p) fn(*p);
  }
  std::vector<MainWindowServices::SidePanels*> parts_;
};
