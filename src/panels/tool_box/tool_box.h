#pragma once
#include <array>
#include <cstdint>
#include <functional>

#include <QObject>
#include <QString>

class QLabel;
class QWidget;
namespace controls {
class ToolButton;
}

namespace panels {

class OptionsBar;
class PictureBox;
class UpperPanelHost;

// The tool box: thirteen tool buttons, the colour reset and swap images and the two
// colour swatches down the left edge, and the current tool's picture on the bar.
class ToolBox : public QObject {
  Q_OBJECT

 public:
  ToolBox(UpperPanelHost& host, OptionsBar& bar);

  void ToolButton_Click(int16_t index);
  int32_t DrawForeColor();
  int32_t DrawBackColor();
  void ForeColorClick();
  void BackColorClick();
  void DefaultColorsClick();
  void SwapColorsClick();

  // Reloads the colour panel (set by whoever holds it).
  std::function<void(bool)> RefreshColorPanel;

  controls::ToolButton* Button(int i) const { return buttons_[size_t(i)]; }
  const QString& PictureShown() const { return pictureShown_; }
  const QString& Hint() const { return hint_; }
  PictureBox* ForeSwatch() const { return picForeColor_; }
  PictureBox* BackSwatch() const { return picBackColor_; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void DrawSwatch(PictureBox& box, int32_t color);

  UpperPanelHost& host_;
  OptionsBar& bar_;
  QWidget* toolBox_;
  QWidget* toolBar_;
  std::array<controls::ToolButton*, 13> buttons_{};
  PictureBox* imgDefault_ = nullptr;
  PictureBox* imgChange_ = nullptr;
  PictureBox* picForeColor_ = nullptr;
  PictureBox* picBackColor_ = nullptr;
  QLabel* imgTool_ = nullptr;
  QString pictureShown_;
  QString hint_;
};

}  // namespace panels
