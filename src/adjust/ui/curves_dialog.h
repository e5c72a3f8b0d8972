#pragma once
#include <array>
#include <cstdint>

#include <QImage>

#include "adjust/ui/curves_levels_frame.h"
#include "adjust/ui/curves_spline.h"

class QCheckBox;
class QLabel;

namespace controls {
class ToolButton;
}

namespace adjust_ui {

// The curve box, 256 x 256 pixels; the pointer in curve units (x the input from the
// left, y the output from the bottom).
inline QPointF CurveUnits(QPointF pixel) { return {pixel.x(), 255.0 - pixel.y()}; }

// The curves dialog: one tone curve per channel edited by points or drawn by hand.
class CurvesDialog : public CurvesLevelsFrame {
  Q_OBJECT

 public:
  explicit CurvesDialog(Canvas& canvas, QWidget* parent = nullptr);

  // The automatic curves with the given options in place of the stored ones.
  void Auto(COLORREF shadow, COLORREF middle, COLORREF high, double lowCut, double highCut, bool paraMiddle,
            int32_t method);

  const CurvePoints& Points(int32_t channel) const { return lists_[size_t(channel)]; }
  const CurveTable& Table(int32_t channel) const { return tables_[size_t(channel)]; }
  const CurvePoints& WorkingPoints() const { return working_; }
  bool PencilMode() const { return pencil_; }
  PointerBox* PicCurve() const { return picCurve_; }
  controls::ToolButton* CurveMode(int32_t i) const { return curveMode_[size_t(i)]; }
  controls::ToolButton* Grid(int32_t i) const { return grid_[size_t(i)]; }
  QCheckBox* ChkShow(int32_t i) const { return chkShow_[size_t(i)]; }
  QPushButton* CmdSmooth() const { return cmdSmooth_; }
  QLabel* LblInput() const { return lblInput_; }
  QLabel* LblOutPut() const { return lblOutPut_; }

 protected:
  bool ApplyOperation(CImage& img) override;
  void ResetParameters() override;
  void LoadOwnParameters() override;
  void RunAuto(const AutoOptions& options) override;
  void TakeSnapshot() override;

 private:
  void OnPreset();
  void OnChannel();
  void OnMode(int32_t index);
  void OnGrid(int32_t index);
  void OnSmooth();
  void OnPress(QPointF p, Qt::MouseButton button, Qt::KeyboardModifiers mods);
  void OnMove(QPointF p, Qt::MouseButtons buttons);
  void OnRelease();
  void SelectPoint(int32_t index, Qt::KeyboardModifiers mods);
  void AddPoint(int32_t x, int32_t y, Qt::KeyboardModifiers mods);
  void Rebuild(int32_t channel);
  void SetPreset(int32_t index);
  void RedrawCurveBox();
  void DrawCurve();
  void DrawCrossLines(const CurvePoint& p);
  void DrawTable(QImage& img, const CurveTable& t, COLORREF color) const;

  std::array<CurvePoints, 4> lists_;
  std::array<CurveTable, 4> tables_{};
  CurvePoints working_;
  bool pencil_ = false;
  bool dragging_ = false;
  int32_t lastX_ = 0, lastY_ = 0;
  QImage background_;
  QImage crossLines_;
  std::array<CurvePoints, 5> snapshot_;

  PointerBox* picCurve_ = nullptr;
  std::array<controls::ToolButton*, 2> curveMode_{};
  std::array<controls::ToolButton*, 2> grid_{};
  std::array<QCheckBox*, 4> chkShow_{};
  QPushButton* cmdSmooth_ = nullptr;
  QLabel* lblInput_ = nullptr;
  QLabel* lblOutPut_ = nullptr;
};

// A ramp painted across a picture of w x h from one colour to another, framed in two
// greys.
QImage GradientPicture(int32_t w, int32_t h, COLORREF startColor, COLORREF endColor, bool vertical);

}  // namespace adjust_ui
