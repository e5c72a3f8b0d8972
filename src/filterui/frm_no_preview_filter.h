#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include <QDialog>

#include "adjust/ui/live_preview.h"
#include "adjust/ui/preview_debounce.h"
#include "adjust/ui/tick_source.h"
#include "filterui/no_preview_bar_code.h"
#include "filterui/no_preview_catalogue.h"
#include "filterui/no_preview_fractal_box.h"
#include "filterui/no_preview_panels.h"
#include "filterui/no_preview_shear_curve.h"
#include "platform/geometry.h"

class Canvas;

namespace controls {
class TextBox;
}

// The per-filter values the dialog keeps beside its controls; the editors' own state
// (shear curve, fractal view, bar-code place) comes with their bases.
struct NoPreviewState : filterui::ShearCurveState, filterui::FractalView, filterui::BarCodePlace {
  int32_t CloudSeed = 128;
  int32_t PatternMode = 0;
  int32_t Mode = 0, Action = 0;
  std::array<std::string, 7> BarCodeCharsets;
};

// The filter dialog without a preview pane: every run goes straight into the active
// document's own image, so the view is the preview; OK makes the result one history
// step. The filter is the one FilterState::CurrentFilterKey names at load.
class FrmNoPreviewFilter : public QDialog {
  Q_OBJECT

 public:
  static constexpr const char* kCancelCaption = "取消";
  static constexpr const char* kResetCaption = "复位";
  static constexpr const char* kMapFilter =
      "All supported images|*.bmp;*.jpg;*.gif;*.png;*.tif;*.tiff;*.ico;*.psd;*.tga;*.wmf;*.emf;*.pcx;*.pbt|"
      "BMP images|*.bmp|JPG images|*.jpg|GIF images|*.gif|PNG images|*.png|WMF images|*.wmf|EMF images|*.emf|"
      "TIFF images|*.tif;*.tiff|Ico Images|*.ico|Pcx images|*.Pcx|Tga images|*.tga|Psd Files|*.psd";

  explicit FrmNoPreviewFilter(Canvas& canvas,
                              std::span<const filterui::NoPreviewEntry> catalogue = filterui::NoPreviewCatalogue(),
                              QWidget* parent = nullptr);
  ~FrmNoPreviewFilter() override;

  // The countdown's tick and clock in place of the window timer; before Load.
  void UseTiming(std::unique_ptr<adjust_ui::TickSource> ticks, const adjust_ui::MillisecondClock& clock);

  // The set-up for the current key and its first run. False (the dialog unusable) when
  // the document cannot be held.
  bool Load();
  int ShowModal();
  void done(int result) override;

  // Restores the backup and runs the key's operation with the present values.
  void ApplyFilter();
  // The values the next run gets.
  filterui::NoPreviewInputs Inputs() const;

  bool IsBusy() const { return isBusy_; }
  bool IsApplied() const { return isApplied_; }
  const adjust_ui::PreviewDebounce* Debounce() const { return debounce_.get(); }
  const filterui::NoPreviewEntry* Entry() const { return entry_; }
  const NoPreviewState& State() const { return state_; }
  const filterui::NoPreviewControls& Controls() const { return c_; }
  // The fonts the bar-code texts are drawn with; null for the generator's own.
  platform::FontHandle MessageFontHandle() const { return messageFont_.get(); }
  platform::FontHandle RemarkFontHandle() const { return remarkFont_.get(); }
  const filterui::FractalZoomBox* ZoomBox() const { return zoomBox_; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // Set-up, reset and stored values, key by key (the keys' rows in frm_no_preview_setup.cpp).
  friend struct NoPreviewForm;
  void SetUpKey();
  void SetUpBlend();
  void ResetKey();
  void SaveParameters();
  void SetUpFractalBox();
  void DrawFractalThumbnail();
  void ShowBarCodePlace();
  void ResetShear();
  // The editors of the curve, the zoom box and the bar code.
  void ConnectEditors();
  void OnFractalType();
  void OnFractalZoomed();
  void OnChooseFont(std::unique_ptr<platform::Font>& font);
  // True when the bar-code text fits its symbology; else says why.
  bool ValidateBarCodeText();
  // Handlers.
  void Connect();
  void ParameterChanged();
  void RunNow();
  void OnOk();
  bool RunWithMap();
  void Finish(const std::string& mapFile);
  void OnCancel();
  void OnSeed();
  void OnSliderChanged(controls::Slider* slider, controls::TextBox* box);
  void OnSliderUp();
  void OnKernelChange(int32_t index);
  void OnCheckedBoxChange(controls::TextBox* box, std::string& lastAccepted);
  void OnBoxWheel(controls::TextBox* box, uint32_t wParam);
  void OnBoxLeaving(controls::TextBox* box, const std::string& lastAccepted);
  void SetAltCaption(bool altHeld);
  // A box's value for a run: its text when it is an integer in range, else its last
  // accepted text, else `fallback`.
  static int32_t RunValue(const controls::TextBox* box, const std::string& lastAccepted, int32_t fallback);

  Canvas& canvas_;
  std::span<const filterui::NoPreviewEntry> catalogue_;
  const filterui::NoPreviewEntry* entry_ = nullptr;
  std::string key_;
  adjust_ui::LivePreview preview_;
  std::unique_ptr<adjust_ui::TickSource> ticks_;
  const adjust_ui::MillisecondClock* clock_ = &adjust_ui::SystemClock();
  std::unique_ptr<adjust_ui::PreviewDebounce> debounce_;
  filterui::NoPreviewControls c_;
  NoPreviewState state_;
  bool isBusy_ = false;
  bool isApplied_ = false;
  bool loaded_ = false;
  bool unloaded_ = false;
  // Owned by their boxes.
  filterui::ShearCurveEditor* curveEditor_ = nullptr;
  filterui::FractalZoomBox* zoomBox_ = nullptr;
  filterui::BarCodePlacer* placer_ = nullptr;
  std::unique_ptr<platform::Font> messageFont_, remarkFont_;
  // The last accepted texts of the boxes a run reads.
  std::array<std::string, 25> cofAccepted_;
  std::string dividerAccepted_ = "25", offsetAccepted_ = "0", opacityAccepted_ = "100";
};
