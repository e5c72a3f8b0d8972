#pragma once
#include <array>
#include <cstdint>
#include <memory>

#include <QImage>
#include <QObject>

#include "image/cimage_fwd.h"
#include "panels/tool_box/tool_table.h"
#include "panels/tool_options/option_targets.h"

class QCheckBox;
class QLabel;
class QPushButton;
class QWidget;
namespace controls {
class TextBox;
class ToolButton;
class XpCombox;
}  // namespace controls

namespace panels {

class DragLabel;
class PictureBox;
class UpperPanelHost;

// The options bar: one frame per kind of tool on the bar, the shared blend and
// tolerance groups moved between them, and the handlers that write each control back
// into the variable of the tool in force.
class OptionsBar : public QObject {
  Q_OBJECT

 public:
  explicit OptionsBar(UpperPanelHost& host);
  ~OptionsBar() override;

  // Steps 2 to 4 of a tool selection: the working mode and sub-tool, the frame placed
  // and the tool's values loaded into the controls.
  void LoadTool(int16_t toolId);

  void CombineMode_Click(int16_t index);
  void GradientButton_Click(int16_t index);
  void ZoomMode_Click(int16_t index);
  int32_t DrawGradientPreview(bool forceUpdateCheckBoard);

  // ---- what tests and the paint bucket read ----
  QWidget* FrontFrame() const { return front_; }
  QWidget* Frame(OptionFrame frame) const;
  QWidget* FrameSelection() const { return frameSelection_; }
  QWidget* FrameStyle() const { return frameStyle_; }
  QWidget* FrameFillMode() const { return frameFillMode_; }
  QWidget* FrameShape() const { return frameShape_; }
  QWidget* FrameMagicWand() const { return frameMagicWand_; }
  QWidget* FrameBlend() const { return frameBlend_; }
  QWidget* FrameZoomButton() const { return frameZoomButton_; }
  controls::TextBox* Box(NumberBox box) const { return boxes_[size_t(box)]; }
  DragLabel* Label(NumberBox box) const { return labels_[size_t(box)]; }
  QCheckBox* ChkAntiAlias() const { return chkAntiAlias_; }
  QCheckBox* ChkContiuous() const { return chkContiuous_; }
  QCheckBox* ChkSampleFromAllLayer() const { return chkSampleFromAllLayer_; }
  QCheckBox* ChkInvert() const { return chkInvert_; }
  QCheckBox* ChkDither() const { return chkDither_; }
  QCheckBox* ChkUseTransparent() const { return chkUseTransparent_; }
  QCheckBox* ChkAdjustWindow() const { return chkAdjustWindow_; }
  QCheckBox* ChkIgnorePanel() const { return chkIgnorePanel_; }
  controls::XpCombox* CmbSelStyle() const { return lists_[0]; }
  controls::XpCombox* CmbFillMode() const { return lists_[1]; }
  controls::XpCombox* CmbSingleRowCol() const { return lists_[2]; }
  controls::XpCombox* CmbSampleSize() const { return lists_[3]; }
  controls::XpCombox* CmbBlendMode() const { return lists_[4]; }
  controls::XpCombox* CmbFillContent() const { return lists_[5]; }
  controls::ToolButton* CombineButton(int i) const { return combineMode_[size_t(i)]; }
  controls::ToolButton* GradientButton(int i) const { return gradientButton_[size_t(i)]; }
  controls::ToolButton* ZoomButton(int i) const { return zoomMode_[size_t(i)]; }
  const QImage& GradientPreview() const;
  // The picture the paint bucket fills with (content 1).
  CImagePtr Pattern() const { return pattern_; }
  // Loads a pattern through the size-checked BMP and JPEG readers; false leaves the
  // pattern as it was.
  bool LoadPattern(const std::string& fileName);

 private:
  void Build();
  void BuildSelection();
  void BuildZoom();
  void BuildGradient();
  void BuildPaintBucket();
  void BuildPickColor();
  void BuildEraser();
  void BuildRedEye();
  QLabel* AddNumberRow(NumberBox box, QWidget* parent, const char* label, int labelLeft, int boxLeft, const char* tip);
  // The eraser's and the red-eye tool's options, kept in their own settings sections.
  void LoadStoredNumber(NumberBox box);
  void StoreNumber(NumberBox box, int32_t value);
  controls::TextBox* AddNumberBox(NumberBox box, QWidget* parent, int left, int width);
  void ConnectHandlers();
  void PlaceFrame(QWidget* frame);
  static void PlaceSub(QWidget* sub, QWidget* parent, int left);
  void LoadSelectionTool(int16_t toolId);
  void LoadStyle(int32_t style);
  void SetText(NumberBox box, int32_t value);

  void OnStyleRow();
  void OnNumberLostFocus(NumberBox box);
  void OnWheel(NumberBox box, bool forward);
  void OnDragMove(NumberBox box, double x);
  void OnPatternClick();
  void SetPattern(CImagePtr image, const QImage& shown);
  void OnPreviewClick();
  void DrawCheckBoard();

  UpperPanelHost& host_;
  QWidget* bar_ = nullptr;
  QWidget* front_ = nullptr;
  QWidget *frameSelection_ = nullptr, *frameStyle_ = nullptr, *frameFillMode_ = nullptr, *frameShape_ = nullptr,
          *frameMagicWand_ = nullptr, *frameZoom_ = nullptr, *frameZoomButton_ = nullptr,
          *frameGradient_ = nullptr, *frameBorder_ = nullptr, *frameBlend_ = nullptr,
          *framePaintBucket_ = nullptr, *framePickColor_ = nullptr, *frameEraser_ = nullptr,
          *frameRedEye_ = nullptr;
  std::array<controls::ToolButton*, 4> combineMode_{};
  std::array<controls::ToolButton*, 5> gradientButton_{};
  std::array<controls::ToolButton*, 2> zoomMode_{};
  std::array<controls::TextBox*, kNumberBoxCount> boxes_{};
  std::array<DragLabel*, kNumberBoxCount> labels_{};
  std::array<controls::XpCombox*, 6> lists_{};
  QCheckBox *chkAntiAlias_ = nullptr, *chkContiuous_ = nullptr, *chkSampleFromAllLayer_ = nullptr,
            *chkInvert_ = nullptr, *chkDither_ = nullptr, *chkUseTransparent_ = nullptr,
            *chkAdjustWindow_ = nullptr, *chkIgnorePanel_ = nullptr;
  PictureBox* picGradientPreView_ = nullptr;
  PictureBox* imagePattern_ = nullptr;
  CImagePtr checkBoard_;
  CImagePtr pattern_;
  DragSteps drag_;
};

}  // namespace panels
