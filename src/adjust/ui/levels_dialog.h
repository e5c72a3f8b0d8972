#pragma once
#include <array>
#include <cstdint>

#include <QImage>

#include "adjust/ui/curves_levels_frame.h"
#include "adjust/ui/levels_values.h"

namespace controls {
class TextBox;
}

namespace adjust_ui {

// The levels dialog: input black, grey and white points and output black and white
// points per channel, set by markers under the histogram or by five number boxes.
class LevelsDialog : public CurvesLevelsFrame {
  Q_OBJECT

 public:
  explicit LevelsDialog(Canvas& canvas, QWidget* parent = nullptr);

  // The automatic levels with the given options; the composite values stay.
  void Auto(COLORREF shadow, COLORREF middle, COLORREF high, double lowCut, double highCut, bool paraMiddle,
            int32_t method);
  // The values the options button kept, back in force.
  void RestoreBefore();

  const LevelSet& Levels() const { return levels_; }
  double GrayRatio(int32_t channel) const { return ratio_[size_t(channel)]; }
  controls::TextBox* TxtLevel(int32_t i) const { return txtLevel_[size_t(i)]; }
  PointerBox* InputSlider() const { return inputSlider_; }
  PointerBox* OutPutSlider() const { return outputSlider_; }
  PointerBox* PicHist() const { return picHist_; }

 protected:
  bool ApplyOperation(CImage& img) override;
  void ResetParameters() override;
  void LoadOwnParameters() override;
  void RunAuto(const AutoOptions& options) override;
  void TakeSnapshot() override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  LevelValues& Shown() { return levels_[size_t(currentChannel_)]; }
  void OnPreset();
  void OnChannel();
  void SetLevels(const LevelSet& set);
  void RecomputeRatios();
  void UpdateLevelTexts();
  void DrawHistogram();
  void DrawLevelMarkers(bool input);
  void OnInputPress(QPointF p);
  void OnInputMove(QPointF p, bool force);
  void OnOutputPress(QPointF p);
  void OnOutputMove(QPointF p, bool force);
  void OnSliderRelease();
  void OnBand(QPointF p, int32_t phase);
  void OnBoxFocus(int32_t i);
  void OnBoxChange(int32_t i);
  void OnBoxLeaving(int32_t i);
  void OnBoxWheel(int32_t i, uint32_t wParam);

  LevelSet levels_{};
  std::array<double, 4> ratio_{};
  LevelSet snapshot_{};
  int32_t currentChannel_ = 0;
  int32_t marker_ = 0;
  bool dragging_ = false;
  bool dragInput_ = true;
  bool banding_ = false;
  int32_t lastX_ = -1, lastY_ = -1;
  int32_t bandStart_ = 0;
  QImage histPicture_;

  PointerBox* picHist_ = nullptr;
  PointerBox* inputSlider_ = nullptr;
  PointerBox* outputSlider_ = nullptr;
  std::array<controls::TextBox*, 5> txtLevel_{};
};

}  // namespace adjust_ui
