#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include <QDialog>
#include <QImage>

#include "adjust/ui/live_preview.h"
#include "adjust/ui/preview_debounce.h"
#include "adjust/ui/tick_source.h"
#include "filterui/filter_catalogue.h"
#include "filterui/filter_inputs.h"
#include "filterui/filter_setup.h"
#include "filterui/preview_geometry.h"
#include "image/cimage_fwd.h"

class Canvas;
class QButtonGroup;
class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QPushButton;
class QRadioButton;

namespace controls {
class Slider;
class TextBox;
}  // namespace controls

namespace adjust_ui {
class PictureBox;
}

// The filter dialog with its preview pane: it works on the active document's own image,
// runs the filter of FilterState::CurrentFilterKey after each change (debounced), shows
// the result in the pane and the view, and commits it as one history step on OK.
class FrmPreViewFilters : public QDialog {
  Q_OBJECT

 public:
  static constexpr const char* kCancelCaption = "取消";
  static constexpr const char* kResetCaption = "复位";
  static constexpr const char* kPaneTip = "左键移动图像，右键在必要的时候可更改滤镜中心";

  explicit FrmPreViewFilters(Canvas& canvas, std::span<const filterui::FilterEntry> catalogue = filterui::FilterCatalogue(),
                             QWidget* parent = nullptr);
  ~FrmPreViewFilters() override;

  // The countdown's tick and clock, and the time of day the generator is seeded from
  // (seconds since midnight), in place of the window timer and the platform's; before Load.
  void UseTiming(std::unique_ptr<adjust_ui::TickSource> ticks, const adjust_ui::MillisecondClock& clock);
  void UseTimeOfDay(std::function<double()> secondsSinceMidnight) { timeOfDay_ = std::move(secondsSinceMidnight); }

  // The set-up: holds the document, builds the filter's rows, lays out the pane, runs and
  // times the first refresh. False (the dialog unusable) when the document cannot be held.
  bool Load();
  int ShowModal();
  void done(int result) override;

  // ---- What the frame does, for its handlers and tests ----
  // Restores the backup's pixels and runs the filter with the present values.
  void ApplyFilter();
  void DrawPreview(bool showBackup);
  void SetZoomFactor(int mode);
  // The values the next run gets.
  filterui::FilterInputs Inputs() const;

  bool IsBusy() const { return isBusy_; }
  bool IsApplied() const { return preview_.Committed(); }
  const adjust_ui::PreviewDebounce* Debounce() const { return debounce_.get(); }
  const filterui::PreviewGeometry& Geometry() const { return geometry_; }
  const filterui::FilterEntry* Entry() const { return entry_; }
  int32_t FilterCenterX() const { return centerX_; }
  int32_t FilterCenterY() const { return centerY_; }
  double FilterAngle() const { return filterAngle_; }
  int32_t SplashMode() const { return splashMode_; }
  int32_t CellGridType() const { return cellGridType_; }
  const CImage* TextureImage() const { return textureImage_.get(); }
  // What the controls show now, in the interpreter's terms.
  filterui::SetupValues ShownValues() const;

  QPushButton* CmdOk() const { return cmdOk_; }
  QPushButton* CmdCancel() const { return cmdCancel_; }
  QCheckBox* ChkPreview() const { return chkPreview_; }
  QPushButton* ZoomIn() const { return zoomIn_; }
  QPushButton* ZoomOut() const { return zoomOut_; }
  QLabel* LblTip() const { return lblTip_; }
  controls::Slider* SliderAt(int i) const { return rows_[size_t(i)].Slider; }
  controls::TextBox* TxtAt(int i) const { return rows_[size_t(i)].Box; }
  controls::TextBox* TxtAngle() const { return txtAngle_; }
  adjust_ui::PictureBox* PicAngle() const { return picAngle_; }
  adjust_ui::PictureBox* PicPreview() const { return picPreview_; }
  QWidget* PicPanel(int i) const { return picPanel_[size_t(i)]; }
  QWidget* PlacedControl(filterui::Control c) const;
  QRadioButton* Opt(filterui::Group g, int i) const { return opt_[size_t(g)][size_t(i)]; }
  QCheckBox* Chk(filterui::Check c) const { return chk_[size_t(c)]; }
  QCheckBox* ChkTextureInvert() const { return chkTextureInvert_; }
  QComboBox* Cmb(filterui::List l) const { return cmb_[size_t(l)]; }
  controls::TextBox* TxtDotRadius() const { return txtDotRadius_; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  struct Row {
    QWidget* Panel = nullptr;
    QLabel* Label = nullptr;
    QLabel* Unit = nullptr;
    controls::TextBox* Box = nullptr;
    controls::Slider* Slider = nullptr;
    std::string LastValid;
  };

  void BuildFrame();
  void BuildRows();
  void BuildAnglePanel();
  void BuildOptionPanels();
  void BuildListPanels();
  void BuildLooseChecks();
  // Writes the values into the controls; the caller holds IsBusy.
  void ShowValues(const filterui::SetupValues& v);
  // The frame: caption, size, the panels the filter uses and where they stand.
  void ShowFrame(const filterui::SetupValues& v);
  // What the controls hold: rows, angle, options, ticks and lists.
  void ShowControlValues(const filterui::SetupValues& v);
  void ShowRows(const filterui::SetupValues& v);
  static void SetRowEnabled(Row& row, bool enabled);
  void FillOptionInputs(filterui::FilterInputs& in) const;
  void OnOption(filterui::Group group, int index);
  void OnSmear(int index);
  void OnTexture(int index);
  bool LoadBuiltInTexture(int index);
  void UpdatePreviewLayout();
  void Refresh();
  void ParameterChanged();
  void OnOk();
  void OnCancel();
  void OnPreviewClick();
  void Reset();
  void SaveSettings();
  void SetAltCaption(bool altHeld);
  void OnSliderChanged(Row& row);
  void OnSliderUp();
  void OnBoxChange(Row& row);
  void OnBoxWheel(controls::TextBox* box, uint32_t wParam);
  void OnDotRadiusChange();
  void OnBoxLeaving(controls::TextBox* box, const std::string& lastValid);
  void OnAngleChange();
  void OnAngleWheel(uint32_t wParam);
  void DrawDial();
  bool PaneMouse(QEvent* event);
  bool DialMouse(QEvent* event);
  void EndDialDrag();

  Canvas& canvas_;
  std::span<const filterui::FilterEntry> catalogue_;
  const filterui::FilterEntry* entry_ = nullptr;
  std::string key_;
  adjust_ui::LivePreview preview_;
  std::unique_ptr<adjust_ui::TickSource> ticks_;
  const adjust_ui::MillisecondClock* clock_ = &adjust_ui::SystemClock();
  std::function<double()> timeOfDay_;
  std::unique_ptr<adjust_ui::PreviewDebounce> debounce_;
  filterui::PreviewGeometry geometry_;
  QImage checkerboard_;
  filterui::SetupContext context_;
  CImagePtr textureImage_;

  bool isBusy_ = false;
  bool loaded_ = false;
  bool unloaded_ = false;
  bool isPanning_ = false;
  bool isDialDragging_ = false;
  int32_t dragLastX_ = 0, dragLastY_ = 0;
  int32_t centerX_ = 0, centerY_ = 0;
  double filterAngle_ = 0;
  std::string angleLastValid_ = "0";
  std::string dotLastValid_ = "0";
  int32_t splashMode_ = 0, cellGridType_ = 0;

  QPushButton* cmdOk_ = nullptr;
  QPushButton* cmdCancel_ = nullptr;
  QCheckBox* chkPreview_ = nullptr;
  QPushButton* zoomIn_ = nullptr;
  QPushButton* zoomOut_ = nullptr;
  QLabel* lblTip_ = nullptr;
  QFrame* paneFrame_ = nullptr;
  adjust_ui::PictureBox* picPreview_ = nullptr;
  std::array<Row, 3> rows_;
  QWidget* anglePanel_ = nullptr;
  QLabel* lblAngle_ = nullptr;
  controls::TextBox* txtAngle_ = nullptr;
  adjust_ui::PictureBox* picAngle_ = nullptr;
  std::array<QWidget*, filterui::kPanelCount> picPanel_{};
  std::array<std::vector<QRadioButton*>, filterui::kGroupCount> opt_;
  std::array<QButtonGroup*, filterui::kGroupCount> optGroup_{};
  std::array<QCheckBox*, filterui::kCheckCount> chk_{};
  std::array<QComboBox*, filterui::kListCount> cmb_{};
  std::array<QLabel*, filterui::kListCount> cmbLabel_{};
  QCheckBox* chkTextureInvert_ = nullptr;
  controls::TextBox* txtDotRadius_ = nullptr;
};
