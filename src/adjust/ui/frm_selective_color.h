#pragma once
#include <array>
#include <cstdint>
#include <vector>

#include "adjust/ui/adjust_dialog.h"

class QRadioButton;

namespace adjust_ui {

// Selective colour: the cyan, magenta, yellow and black ink of nine colour groups, each
// changed by -100 to +100 percent, relative to the ink present or by absolute amounts;
// live preview on the document and one history step on OK.
class FrmSelectiveColor : public AdjustDialog {
  Q_OBJECT

 public:
  static constexpr int32_t kCustomPreset = 2;

  explicit FrmSelectiveColor(Canvas& canvas, QWidget* parent = nullptr);
  ~FrmSelectiveColor() override;

  // The value of ink k (0 cyan, 1 magenta, 2 yellow, 3 black) for colour group c at
  // k * 9 + c, percentages -100 .. 100.
  const std::array<int32_t, 36>& SelectiveColorTable() const { return table_; }
  int32_t ColorGroup() const { return colorGroup_; }
  bool Absolute() const { return absolute_; }
  // The operation's values group by group (cyan, magenta, yellow, black of each).
  std::array<int32_t, 36> CurrentValues() const;

  controls::XpCombox* CmbPreset() const { return cmbPreset_; }
  controls::XpCombox* CmbColor() const { return cmbColor_; }
  PictureSlider* PicSlider(int32_t row) const { return sliders_[size_t(row)]; }
  controls::TextBox* TxtSelColor(int32_t row) const { return boxes_[size_t(row)]; }
  QRadioButton* RadMethod(int32_t i) const { return radMethod_[size_t(i)]; }

 protected:
  bool ApplyOperation(CImage& img) override;
  bool MapsEachPixelAlone() const override { return true; }
  // Runs the operation (the tests record the arguments).
  virtual bool Perform(CImage& img, const std::array<int32_t, 36>& values, bool absolute);
  void ResetParameters() override;
  void LoadParameters() override;
  bool RunsAtOpening() const override { return true; }

 private:
  void ShowGroup();
  void ShowValueTexts();
  void OnColorGroup();
  void OnPreset();
  void OnMethod(bool absolute);

  std::array<int32_t, 36> table_{};
  int32_t colorGroup_ = 0;
  bool absolute_ = false;

  controls::XpCombox* cmbPreset_ = nullptr;
  controls::XpCombox* cmbColor_ = nullptr;
  std::array<PictureSlider*, 4> sliders_{};
  std::array<controls::TextBox*, 4> boxes_{};
  std::array<QRadioButton*, 2> radMethod_{};
};

}  // namespace adjust_ui
