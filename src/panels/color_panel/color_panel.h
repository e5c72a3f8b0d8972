#pragma once
#include <array>
#include <cstdint>
#include <functional>

#include <QObject>

class QLabel;
class QMenu;
class QAction;
namespace controls {
class TextBox;
}

namespace panels {

class PictureBox;
class UpperPanelHost;

// The colour page: two patches choosing the edited colour, three slider rows in the
// gray, RGB, HSB or Lab model and the spectrum bar.
class ColorPanel : public QObject {
  Q_OBJECT

 public:
  explicit ColorPanel(UpperPanelHost& host);

  void ConfigureColorSliders();
  void RefreshColorPanel(bool refreshSystem);
  // The pop-up menu's items 0..8.
  void MenuClick(int index);
  void PopUp();

  // Repaint the tool box's swatches (set by whoever holds the tool box).
  std::function<void()> DrawForeColor;
  std::function<void()> DrawBackColor;

  // ---- the drag and entry steps, also driven by tests ----
  void SliderPress(int row, double trackX);
  void SliderMove(int row, double trackX);
  void SliderRelease();
  void ValueChanged(int row);
  void ValueWheel(int row, bool forward);
  void SpectrumPick(double x, double y);
  void PatchClick(bool fore);
  void PatchDblClick(bool fore);

  const std::array<int32_t, 3>& Values() const { return values_; }
  const std::array<int32_t, 3>& Markers() const { return markers_; }
  controls::TextBox* ValueBox(int row) const { return txtValue_[size_t(row)]; }
  QLabel* RowLabel(int row) const { return lblTip_[size_t(row)]; }
  QLabel* UnitLabel(int row) const { return lblUnit_[size_t(row)]; }
  PictureBox* Spectrum() const { return spectrum_; }
  QMenu* Menu() const { return menu_; }

 private:
  void DrawPatches();
  void DrawStrip(int row);
  void DrawOtherStrips(int row);
  void DrawMarker(int row);
  void ShowValue(int row);
  void ApplySliderColor();
  void ShowSpectrum();
  void DrawBlendSpectrum();
  int32_t& EditedColor();

  UpperPanelHost& host_;
  QWidget* page_;
  PictureBox* fore_ = nullptr;
  PictureBox* back_ = nullptr;
  std::array<QLabel*, 3> lblTip_{};
  std::array<PictureBox*, 3> strip_{};
  std::array<PictureBox*, 3> track_{};
  std::array<controls::TextBox*, 3> txtValue_{};
  std::array<QLabel*, 3> lblUnit_{};
  PictureBox* spectrum_ = nullptr;
  QMenu* menu_ = nullptr;
  std::array<QAction*, 9> items_{};
  std::array<int32_t, 3> values_{};
  std::array<int32_t, 3> markers_{};
  bool dragging_ = false;
  bool updating_ = false;
};

}  // namespace panels
