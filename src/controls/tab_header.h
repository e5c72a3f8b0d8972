#pragma once
#include <array>
#include <cstdint>
#include <vector>

#include <QPixmap>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include "controls/messages/window_under_pointer.h"

class CImage;
class QMouseEvent;

namespace controls {

class TabHeaderPanel;
class TabCloseBox;

// The pictures of a close box.
namespace CloseBoxState {
constexpr int ActivedNormal = 0;
constexpr int ActivedMouseOver = 1;
constexpr int ActivedMouseDown = 2;
constexpr int NonActivedNormal = 3;
constexpr int NonActivedMouseOver = 4;
constexpr int NonActivedMouseDown = 5;
constexpr int NonActivedMouseOnPanel = 6;
}  // namespace CloseBoxState

// The strip of document tabs: one header per open document with its caption, the
// full path as tooltip and a close box. All tabs stand in one row; when they do not
// fit, the current one keeps its width and the others shrink.
class TabHeader : public QWidget {
  Q_OBJECT

 public:
  explicit TabHeader(QWidget* parent = nullptr);
  ~TabHeader() override;

  int16_t PanelCount() const { return panelCount_; }
  int16_t CurrentPanel() const { return currentPanel_; }
  // Acts as a click on that header.
  void SetCurrentPanel(int16_t Index);
  QString TagName(int16_t Index) const;

  void AddPanel(const CImage& Img);
  void DeletePanel(int16_t Index);
  void SetTagName(int16_t Index, const CImage& Img);

  // The windows of tab Index (header 0 and its close box exist also without tabs).
  QWidget* PicHeader(int16_t Index) const;
  QWidget* ImgClose(int16_t Index) const;

  void SetPointerWindowProbe(PointerWindowProbe probe) { probe_ = std::move(probe); }

 signals:
  // The close box of tab Index was clicked; the host decides whether the tab goes.
  void CloseImage(int16_t Index);
  // Tab Index became current.
  void PanelClick(int16_t Index);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  struct Tab {
    TabHeaderPanel* header = nullptr;
    TabCloseBox* closeBox = nullptr;
    QTimer* timer = nullptr;  // TimHeader
    bool timerRunning = false;
  };

  void CreateTab(int index);
  void DestroyLastTab();
  int Highest() const { return int(tabs_.size()) - 1; }

  void LayoutPanels();
  void DrawPanel(int look, int index);
  void SetCloseBoxState(int state, int index);

  void HeaderMove(int index, QMouseEvent* e);
  void HeaderPress(int index, QMouseEvent* e);
  void HeaderRelease(int index, QMouseEvent* e);
  void HeaderTick(int index);
  void CloseBoxMove(int index, QMouseEvent* e);
  void CloseBoxPress(int index, QMouseEvent* e);
  void CloseBoxRelease(int index, QMouseEvent* e);
  void CloseTick();

  std::vector<Tab> tabs_;
  int16_t panelCount_ = 0, currentPanel_ = 0;
  int16_t hoverCloseIndex_ = 0;
  bool hoverCloseOn_ = false;
  QTimer timClose_{this};
  int pressedHeader_ = -1;
  std::array<QPixmap, 7> closePictures_;
  PointerWindowProbe probe_ = WindowUnderPointer;
};

}  // namespace controls
