#pragma once
#include <array>
#include <cstdint>

#include <QPixmap>
#include <QString>
#include <QTimer>
#include <QWidget>

#include "controls/messages/window_under_pointer.h"

class QLabel;

namespace controls {

class PropertyBag;

// A header strip of up to three tabs with a pop-up button at its right end. The host
// shows its own pages on TabClick and opens a menu for the active tab on PopUpClick.
class CoolTabs : public QWidget {
  Q_OBJECT

 public:
  explicit CoolTabs(QWidget* parent = nullptr);

  QString TabOneCaption() const;
  void SetTabOneCaption(const QString& v);
  QString TabTwoCaption() const;
  void SetTabTwoCaption(const QString& v);
  QString TabThreeCaption() const;
  void SetTabThreeCaption(const QString& v);
  int16_t TabAmount() const { return tabAmount_; }
  void SetTabAmount(int16_t n);
  int16_t ActiveTab() const { return activeTab_; }
  void SetActiveTab(int16_t v);

  // The tab amount and the active tab read here take effect when the control is shown.
  void ReadProperties(const PropertyBag& bag);
  void WriteProperties(PropertyBag& bag) const;

  // The parts as windows: tab pictures, captions and the pop-up button.
  QLabel* TabPicture(int i) const { return faces_[i]; }
  QLabel* TabCaption(int i) const { return captions_[i]; }
  QLabel* PopUpButton() const { return popUp_; }

  void SetPointerWindowProbe(PointerWindowProbe probe) { probe_ = std::move(probe); }

 signals:
  void PopUpClick(int16_t Index);
  void TabClick(int16_t Index);
  // A stored property changed (its stored name).
  void PropertyChanged(const QString& name);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void showEvent(QShowEvent* event) override;

 private:
  void SetCaption(int i, const QString& v, const char* storedName);
  void DrawTabs(int16_t active);
  void PlacePopUp();
  void OnCaptionClick(int i);
  void OnHoverTick();

  std::array<QLabel*, 3> faces_{};
  std::array<QLabel*, 3> captions_{};
  QLabel* popUp_ = nullptr;
  QPixmap popUpNormal_, popUpMouseOver_;
  QTimer hoverTimer_{this};
  bool hot_ = false;
  int pressedCaption_ = -1;
  int16_t tabAmount_ = 3, activeTab_ = 0;
  PointerWindowProbe probe_ = WindowUnderPointer;
};

}  // namespace controls
