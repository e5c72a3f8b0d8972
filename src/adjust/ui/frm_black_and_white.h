#pragma once
#include <array>
#include <cstdint>
#include <vector>
#include <QImage>


#include "adjust/ui/adjust_dialog.h"
#include "platform/colors.h"

class QCheckBox;

namespace adjust_ui {

class FrmAdjustServices;
class PictureBox;
class PointerBox;

// Black and white: the selection turned grey, six weights (red, yellow, green, cyan,
// blue, magenta) deciding how light each colour family becomes, with an optional tint of
// one hue at one saturation, and presets; live preview on the document and one history
// step on OK. The tint swatch opens the colour picker of `services`.
class FrmBlackAndWhite : public AdjustDialog {
  Q_OBJECT

 public:
  static constexpr int32_t kCustomPreset = 15;

  FrmBlackAndWhite(Canvas& canvas, FrmAdjustServices& services, QWidget* parent = nullptr);
  ~FrmBlackAndWhite() override;

  // Red, yellow, green, cyan, blue, magenta in percent, -200 .. 300.
  const std::array<int32_t, 6>& Weights() const { return weights_; }
  bool UseHueAndSat() const { return useHueAndSat_; }
  int32_t Hue() const { return hue_; }
  int32_t Sat() const { return sat_; }
  COLORREF SwatchColor() const { return swatchColor_; }
  // The operation's nine arguments in order (the tint switch as 0 or 1).
  std::vector<int32_t> CurrentArgs() const;

  controls::XpCombox* CmbPreset() const { return cmbPreset_; }
  PictureSlider* PicSlider(int32_t i) const { return sliders_[size_t(i)]; }
  controls::TextBox* TxtBlackAndWhite(int32_t i) const { return boxes_[size_t(i)]; }
  QCheckBox* ChkHueAndSat() const { return chkHueAndSat_; }
  PictureSlider* PicHSslider(int32_t i) const { return hsSliders_[size_t(i)]; }
  controls::TextBox* TxtHueAndSat(int32_t i) const { return hsBoxes_[size_t(i)]; }
  PointerBox* PicHueAndSat() const { return swatch_; }
  PictureBox* PicHsb(int32_t i) const { return hsStrips_[size_t(i)]; }

 protected:
  bool ApplyOperation(CImage& img) override;
  bool MapsEachPixelAlone() const override { return true; }
  // Runs the operation with the arguments of CurrentArgs (the tests record them).
  virtual bool Perform(CImage& img, const std::vector<int32_t>& args);
  void ResetParameters() override;
  void LoadParameters() override;
  bool RunsAtOpening() const override { return true; }

 private:
  void BuildWeightRows();
  void BuildTintRows();
  void ApplyPreset(int32_t index);
  void ShowTint(bool on);
  void ShowSwatch(COLORREF color);
  void ShowHueAndSatColour();
  void RefreshTextBoxes();
  void OnPreset();
  void OnTint();
  void OnSwatch();

  FrmAdjustServices& services_;
  std::array<int32_t, 6> weights_{40, 60, 40, 60, 20, 80};
  bool useHueAndSat_ = false;
  int32_t hue_ = 42;
  int32_t sat_ = 20;
  COLORREF swatchColor_ = 0;

  controls::XpCombox* cmbPreset_ = nullptr;
  std::array<PictureSlider*, 6> sliders_{};
  std::array<controls::TextBox*, 6> boxes_{};
  QCheckBox* chkHueAndSat_ = nullptr;
  std::array<PictureBox*, 2> hsStrips_{};
  std::array<QImage, 2> hsNormal_, hsDisabled_;
  std::array<PictureSlider*, 2> hsSliders_{};
  std::array<controls::TextBox*, 2> hsBoxes_{};
  PointerBox* swatch_ = nullptr;
};

}  // namespace adjust_ui
