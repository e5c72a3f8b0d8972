#pragma once
#include <array>
#include <cstdint>
#include <string>

#include <QWidget>

class QAction;
class QLabel;
class QMenu;

namespace panels {

// The info page: two colour read-outs of four labels each in a model the user picks
// per read-out, the pointer position, the dragged shape's size, the document caption
// and the current tool's hint. The view writes the values.
class InfoPanel : public QWidget {
  Q_OBJECT

 public:
  explicit InfoPanel(QWidget* parent);

  // Sets read-out `readout` (0 or 1) to a colour model and stores the choice.
  void ColorSpaceClick(int32_t readout, int32_t model);
  // Opens the model menu for a read-out with its own model checked; the menu is
  // shown at the pointer unless popUp is false (tests).
  void ColorModeClick(int32_t readout, bool popUp = true);
  // Label `index` of a group: 0 and 1 the read-outs, 2 / 3 position X / Y, 4 / 5 the
  // shape's W / H.
  void SetLabel(int32_t group, int32_t index, const std::string& text);

  QLabel* ReadoutLabel(int32_t readout, int32_t index) const { return readouts_[size_t(readout)][size_t(index)]; }
  QLabel* ToolboxInfo() const { return toolboxInfo_; }
  QMenu* ColorSpaceMenu() const { return menu_; }
  QAction* ColorSpace(int32_t model) const { return items_[size_t(model)]; }
  QWidget* ColorMode(int32_t readout) const { return colorMode_[size_t(readout)]; }
  int32_t Selector() const { return selector_; }

 protected:
  void paintEvent(QPaintEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  std::array<std::array<QLabel*, 4>, 2> readouts_{};
  std::array<QLabel*, 4> position_{};  // X, Y, W, H
  std::array<QWidget*, 2> colorMode_{};
  QLabel* documentSize_ = nullptr;
  QLabel* toolboxInfo_ = nullptr;
  QMenu* menu_ = nullptr;
  std::array<QAction*, 6> items_{};
  int32_t selector_ = 0;
};

}  // namespace panels
