#pragma once
#include <QRect>

// The main window's client area: the options bar across the top, the tool box down the
// left, the side panel down the right, and between them the document tab strip with the
// document views below it.
namespace MainWindowLayout {

constexpr int kToolBarHeight = 31;
constexpr int kToolBoxWidth = 38;
constexpr int kPanelWidth = 210;
constexpr int kWidePanelWidth = 275;  // while the histogram shows its extended views
constexpr int kTabStripHeight = 21;

struct Regions {
  bool ToolBarVisible = true;
  bool ToolBoxVisible = true;
  bool PanelVisible = true;
  int PanelWidth = kPanelWidth;
};

struct Placement {
  QRect ToolBar, ToolBox, Panel;
  QRect TabStrip;  // placed whether it shows or not
  QRect Views;     // every document view, shown or hidden
};

Placement Compute(int clientWidth, int clientHeight, const Regions& regions);

}  // namespace MainWindowLayout
