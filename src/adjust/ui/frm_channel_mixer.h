#pragma once
#include <array>
#include <cstdint>
#include <vector>

#include "adjust/ui/adjust_dialog.h"

class QCheckBox;
class QLabel;

namespace adjust_ui {

// The channel mixer: each output channel (red, green, blue) a weighted sum of the three
// source channels plus a constant, a monochrome mode that gives the three outputs the
// same weights, and black-and-white presets; live preview on the document and one
// history step on OK.
class FrmChannelMixer : public AdjustDialog {
  Q_OBJECT

 public:
  static constexpr int32_t kCustomPreset = 9;

  explicit FrmChannelMixer(Canvas& canvas, QWidget* parent = nullptr);
  ~FrmChannelMixer() override;

  // Coefficient of source s (0 red, 1 green, 2 blue, 3 constant) for output o at s * 3 + o,
  // percentages -200 .. 200.
  const std::array<int32_t, 12>& MixerCoefficients() const { return coefficients_; }
  int32_t OutputChannel() const { return outputChannel_; }
  // The operation's twelve arguments in order: for each output its red, green and blue
  // weights and its constant.
  std::vector<int32_t> CurrentArgs() const;

  controls::XpCombox* CmbPreset() const { return cmbPreset_; }
  controls::XpCombox* CmbChannel() const { return cmbChannel_; }
  PictureSlider* PicSlider(int32_t row) const { return sliders_[size_t(row)]; }
  controls::TextBox* TxtChannelMixer(int32_t row) const { return boxes_[size_t(row)]; }
  QLabel* TotalLabel() const { return total_; }
  QCheckBox* ChkMono() const { return chkMono_; }

 protected:
  bool ApplyOperation(CImage& img) override;
  bool MapsEachPixelAlone() const override { return true; }
  // Runs the operation with the arguments of CurrentArgs (the tests record them).
  virtual bool Perform(CImage& img, const std::vector<int32_t>& args);
  void ResetParameters() override;
  void LoadParameters() override;

 private:
  void StoreRow(int32_t row, int32_t value);
  void ShowColumn();
  void ShowCoefficientTexts();
  void ShowTotal();
  void UpdateChannelList();
  void OnChannel();
  void OnMono();
  void OnPreset();

  std::array<int32_t, 12> coefficients_{};
  int32_t outputChannel_ = 0;

  controls::XpCombox* cmbPreset_ = nullptr;
  controls::XpCombox* cmbChannel_ = nullptr;
  std::array<PictureSlider*, 4> sliders_{};
  std::array<controls::TextBox*, 4> boxes_{};
  QLabel* total_ = nullptr;
  QCheckBox* chkMono_ = nullptr;
};

}  // namespace adjust_ui
