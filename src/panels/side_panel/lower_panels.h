#pragma once
#include <cstdint>
#include <string>

#include <QObject>

class QMenu;
class QWidget;
namespace controls {
class CoolTabs;
}

namespace panels {

class HistogramPanel;
class InfoPanel;
class LowerPanelHost;
class NavigatorPanel;

// The lower part of the side panel: the tab strip with the navigator, info and
// histogram pages, their pop-up menus, and the panel's painted edges.
class LowerPanels : public QObject {
  Q_OBJECT

 public:
  // area: the lower area the pages sit in, under the strip; panel: the whole side
  // panel, whose edges are painted here.
  LowerPanels(QWidget* area, controls::CoolTabs* tabs, QWidget* panel, LowerPanelHost& host);
  ~LowerPanels() override;

  // The strip's click on another tab (and the window's load).
  void TabPanOrInfoTabClick(int16_t index);
  void PopUpClick(int16_t index);

  void AdjustNavigatorPosition();
  void AdjustInfoPosition();
  // The navigator's refresh with an image in the active view.
  void RefreshNavigator();

  NavigatorPanel& Navigator() const { return *navigator_; }
  InfoPanel& Info() const { return *info_; }
  HistogramPanel& Histogram() const { return *histogram_; }
  QMenu* NavigatorMenu() const { return navigatorMenu_; }
  bool Pressed() const { return pressed_; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  bool HasImage() const;
  void FitPages();

  LowerPanelHost& host_;
  QWidget* area_;
  QWidget* panel_;
  controls::CoolTabs* tabs_;
  // One pressed flag for the navigator's and the histogram's gestures.
  bool pressed_ = false;
  NavigatorPanel* navigator_ = nullptr;
  InfoPanel* info_ = nullptr;
  HistogramPanel* histogram_ = nullptr;
  QMenu* navigatorMenu_ = nullptr;
};

}  // namespace panels
