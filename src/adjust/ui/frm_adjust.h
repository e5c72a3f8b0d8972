#pragma once
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <QString>

#include "adjust/tone_counts.h"
#include "adjust/ui/adjust_dialog.h"
#include "adjust/ui/adjust_modes.h"
#include "adjust/ui/document_means.h"
#include "adjust/ui/picture_box.h"
#include "platform/colors.h"

class QCheckBox;
class QLabel;
class QRadioButton;

namespace controls {
class Slider;
class ToolButton;
}  // namespace controls

namespace adjust_ui {

class PointerBox;

// What the multi-mode dialog opens outside itself: the gradient editor and the colour
// picker. The defaults leave the gradient as it is and cancel the pick; the main window
// installs the editor's own windows.
class FrmAdjustServices {
 public:
  virtual ~FrmAdjustServices() = default;
  // The gradient editor, modally; it replaces the current gradient on OK.
  virtual void EditGradient(QWidget* /*owner*/) {}
  // The colour picker with a caption, starting at color; false when cancelled.
  virtual bool PickColor(QWidget* /*owner*/, COLORREF /*color*/, const QString& /*caption*/, COLORREF& /*picked*/) {
    return false;
  }
};

// One operation call of a mode: the key and its whole-number arguments in order
// (switches as 0 and 1). The gradient of GradientMap and the table of ColorTable are the
// current gradient and TablePalette.
struct AdjustCall {
  std::string Key;
  std::vector<int32_t> Args;
};

// The dialog of ten adjustments chosen by key, each with its own panel, live preview on
// the document and one history step on OK; in the colour-table mode an editor of the
// indexed image's colour table.
class FrmAdjust : public AdjustDialog {
  Q_OBJECT

 public:
  // key: the command's key (its settings section); an unknown key opens nothing.
  FrmAdjust(Canvas& canvas, const std::string& key, FrmAdjustServices& services, QWidget* parent = nullptr);
  ~FrmAdjust() override;

  const AdjustMode* Mode() const { return mode_; }
  // The call the current values make.
  AdjustCall CurrentCall() const;

  // ---- state, for the tests and the windows of the modes ----
  const std::array<int32_t, 2>& BriContrastValues() const { return briContrast_; }
  const std::array<int32_t, 2>& ExposureValues() const { return exposure_; }
  int32_t PosterizeLevel() const { return posterizeLevel_; }
  int32_t ThresholdValue() const { return thresholdValue_; }
  const std::array<int32_t, 9>& BalanceValues() const { return balance_; }
  int32_t BalanceTone() const { return balanceTone_; }
  bool PreLum() const { return preLum_; }
  const std::array<int32_t, 3>& HsbValues() const { return hsb_; }
  const std::array<int32_t, 3>& HsbThumbOffsets() const { return hsbOffsets_; }
  const ColorPalette& TablePalette() const { return table_; }

  // ---- controls of the modes (null outside their mode) ----
  PictureSlider* ModeSlider(int32_t i) const { return sliders_[size_t(i)]; }
  controls::TextBox* ModeBox(int32_t i) const { return boxes_[size_t(i)]; }
  PointerBox* PicHist() const { return picHist_; }
  QRadioButton* RadEqual(int32_t i) const { return radEqual_[size_t(i)]; }
  QRadioButton* OptColorBalance(int32_t i) const { return optBalance_[size_t(i)]; }
  QCheckBox* ChkPreLum() const { return chkPreLum_; }
  PointerBox* PicGradientPreView() const { return picGradient_; }
  QCheckBox* ChkDither() const { return chkDither_; }
  QCheckBox* ChkInvert() const { return chkInvert_; }
  controls::XpCombox* CmbPreset() const { return cmbPreset_; }
  QCheckBox* ChkColorize() const { return chkColorize_; }
  controls::Slider* SliderHighLow(int32_t i) const { return sliderHighLow_[size_t(i)]; }
  controls::TextBox* TxtHighLow(int32_t i) const { return txtHighLow_[size_t(i)]; }
  controls::XpCombox* CmbColorTable() const { return cmbColorTable_; }
  PointerBox* PicColorTable() const { return picColorTable_; }
  controls::ToolButton* PickTrans() const { return pickTrans_; }
  QPushButton* CmdLoad() const { return cmdLoad_; }
  QPushButton* CmdSave() const { return cmdSave_; }

  // The mode's stored values written into its number boxes.
  void ShowValueTexts();
  // The colour table drawn from TablePalette.
  void DrawColorTable();

 protected:
  bool ApplyOperation(CImage& img) override;
  // Runs one call on the image (the tests record it).
  virtual bool Perform(CImage& img, const AdjustCall& call);
  // Brightness and contrast on a sample of the screen, about the document's own mean.
  bool ContrastOnSample(CImage& sample, int32_t brightness, int32_t contrast);
  void ResetParameters() override;
  void LoadParameters() override;
  bool KeepsPaletteOnly(const CImage& img) const override;
  bool MapsEachPixelAlone() const override;
  bool ApplyToSample(CImage& sample) override;
  bool RunsAtOpening() const override;
  DebounceRule Rule() const override;

 private:
  // The panels and their handlers, one builder a mode.
  void BuildSliderPair(const char* const labels[2], std::array<int32_t, 2>& values);
  void BuildPosterize();
  void BuildThreshold();
  void BuildEqualize();
  void BuildColorBalance();
  void BuildGradientMap();
  void BuildHsb();
  void BuildHighLow();
  void BuildColorTable();
  QWidget* MakePanel(int32_t w, int32_t h);

  void DrawThresholdHistogram();
  void OnHistogram(QPointF p, int32_t phase);
  void DrawBalanceThumbs();
  void OnBalanceTone(int32_t tone);
  void OnPreLum();
  void DrawGradientStrip();
  void OnPreset();
  void ShowHsb();
  void OnHighLowSlider(int32_t i);

  void OnColorTableList();
  void OnTablePress(QPointF p, Qt::MouseButton button);
  void OnTableRelease(QPointF p, Qt::MouseButton button);
  void OnLoadTable();
  void OnSaveTable();
  void SelectCustomTable();

  Canvas& view_;
  const AdjustMode* mode_ = nullptr;
  FrmAdjustServices& services_;

  std::array<int32_t, 2> briContrast_{0, 0};
  // The document's tones as the dialog opened on it, for the previews of the contrast.
  std::optional<ToneCounts> documentTones_;
  // The document's neighbourhood means, for the previews of the shadows and highlights.
  DocumentMeans documentMeans_;
  // Set while Perform runs on a sample of the screen.
  bool onSample_ = false;
  std::array<int32_t, 2> exposure_{0, 0};
  int32_t posterizeLevel_ = 4;
  int32_t thresholdValue_ = 128;
  int32_t histogramAnchorX_ = 0;
  bool histogramDragging_ = false;
  std::array<int32_t, 9> balance_{};
  int32_t balanceTone_ = 1;
  bool preLum_ = true;
  std::array<int32_t, 3> hsb_{0, 0, 0};
  std::array<int32_t, 3> hsbOffsets_{0, 0, 0};
  ColorPalette table_{};
  uint32_t tableCapacity_ = 256;

  QWidget* panel_ = nullptr;
  std::array<PictureSlider*, 3> sliders_{};
  std::array<controls::TextBox*, 3> boxes_{};
  PointerBox* picHist_ = nullptr;
  QImage histPicture_;
  std::array<QRadioButton*, 3> radEqual_{};
  std::array<QRadioButton*, 3> optBalance_{};
  QCheckBox* chkPreLum_ = nullptr;
  PointerBox* picGradient_ = nullptr;
  QCheckBox* chkDither_ = nullptr;
  QCheckBox* chkInvert_ = nullptr;
  controls::XpCombox* cmbPreset_ = nullptr;
  QCheckBox* chkColorize_ = nullptr;
  std::array<controls::Slider*, 8> sliderHighLow_{};
  std::array<controls::TextBox*, 8> txtHighLow_{};
  controls::XpCombox* cmbColorTable_ = nullptr;
  PointerBox* picColorTable_ = nullptr;
  controls::ToolButton* pickTrans_ = nullptr;
  QPushButton* cmdLoad_ = nullptr;
  QPushButton* cmdSave_ = nullptr;
};

}  // namespace adjust_ui
