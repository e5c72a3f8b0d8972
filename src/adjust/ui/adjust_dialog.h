#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <QDialog>

#include "adjust/ui/live_preview.h"
#include "adjust/ui/preview_debounce.h"
#include "adjust/ui/tick_source.h"

class Canvas;
class QCheckBox;
class QPushButton;

namespace controls {
class TextBox;
class XpCombox;
}  // namespace controls

namespace adjust_ui {

class PictureSlider;

// How a parameter row departs from the common one.
struct RowStyle {
  // A drag writes the value as a plain integer rather than a signed one.
  bool PlainDragText = false;
  // A wheel step writes the value as a plain integer rather than a signed one.
  bool PlainWheelText = false;
  // A text that is no integer yet leaves a pending run waiting rather than dropping it.
  bool KeepPendingOnInvalid = false;
  // A drag step's slider value becomes the parameter here (it stores what it needs and
  // returns the value the box shows); without it the slider value is stored as it is.
  std::function<int32_t(int32_t)> Dragged;
  // Where a typed value puts the thumb; without it the slider's own mapping.
  std::function<int32_t(int32_t)> ThumbOf;
};

// What every tone dialog with a live preview on the document shares: the hold on the
// document while it is open, the debounced preview after each change, the preview box,
// OK as one history step, Cancel (or, with Alt held, reset), Esc, the stored preview
// choice and window place, and the slider and number-box rows of its parameters.
// A dialog supplies its operation, its reset and its controls.
class AdjustDialog : public QDialog {
  Q_OBJECT

 public:
  static constexpr const char* kCancelCaption = "取消";
  static constexpr const char* kResetCaption = "复位";

  // section: the settings section of the preview choice and the window place.
  AdjustDialog(Canvas& canvas, std::string section, QWidget* parent = nullptr);
  ~AdjustDialog() override;

  // The countdown's tick and clock, in place of the window timer and the platform's
  // tick count; before Load.
  void UseTiming(std::unique_ptr<TickSource> ticks, const MillisecondClock& clock);

  // The opening: takes hold of the document and shows the stored state. False (and the
  // dialog unusable) when the document cannot be held.
  bool Load();
  // Load, then the dialog modally; the dialog's result.
  int ShowModal();

  bool IsUpdating() const { return isUpdating_; }
  bool Committed() const { return preview_.Committed(); }
  const std::string& Section() const { return section_; }
  PreviewDebounce* Debounce() const { return debounce_.get(); }
  const LivePreview& Preview() const { return preview_; }
  QPushButton* CmdOk() const { return cmdOk_; }
  QPushButton* CmdCancel() const { return cmdCancel_; }
  QCheckBox* ChkPreview() const { return chkPreview_; }

  // Every way of closing ends here.
  void done(int result) override;

 protected:
  // The dialog's operation on the working image with the current parameters; false
  // when it refused.
  virtual bool ApplyOperation(CImage& img) = 0;
  // Factory values into the parameters and controls (IsUpdating is set meanwhile).
  virtual void ResetParameters() = 0;
  // Defaults drawn into the controls, lists filled, at opening (IsUpdating is set).
  virtual void LoadParameters() {}
  // Whether a backup of the palette alone serves for this image.
  virtual bool KeepsPaletteOnly(const CImage&) const { return false; }
  // Whether the operation maps every pixel by itself alone (with the present
  // parameters), so that a preview may run on the pixels the view shows.
  virtual bool MapsEachPixelAlone() const { return false; }
  // The operation on such a sample of the document's pixels (the preview's backup is the
  // document as it was): ApplyOperation, unless the operation measures the document.
  virtual bool ApplyToSample(CImage& sample) { return ApplyOperation(sample); }
  // Whether the opening shows one preview run at once.
  virtual bool RunsAtOpening() const { return false; }
  virtual DebounceRule Rule() const { return DebounceRules::AdjustDialog; }
  // The name of the history step OK records (the adjustment dialogs leave it empty).
  virtual std::string StepName() const { return ""; }

  // ---- For the dialogs ----
  // OK, Cancel and the preview box in a column at x; the dialog's client size.
  void PlaceFrameControls(int32_t x);
  // A hand edit of one value: the countdown starts again.
  void ParameterChanged();
  // One preview run now, untimed (presets, resets, check and option boxes).
  void ApplyAdjustment();
  // The dialog writes its own controls (another channel, group or tone shown): a run
  // still pending for the old values comes first, then the writes with IsUpdating set.
  void RewriteControls(const std::function<void()>& write);
  // Writes of the dialog's own controls with IsUpdating set, leaving a pending run waiting
  // (a drag step that also shows its value in a box).
  void Quietly(const std::function<void()>& write);
  // The preset list and the index of its "自定" item, chosen whenever a value is edited.
  void SetPresetList(controls::XpCombox* list, int32_t customIndex);
  void SelectCustomPreset();
  // A row: its slider (may be null) and number box store into a parameter through
  // `store` (which also updates what depends on the value). checkOnLeaving: the box
  // corrects an empty or out-of-range text itself when it is left, with its message.
  void BindRow(PictureSlider* slider, controls::TextBox* box, std::function<void(int32_t)> store,
               bool checkOnLeaving, RowStyle style = {});

  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  struct Row;

  void OnOk();
  void OnCancel();
  void OnPreviewClick();
  void RunPreview();
  void SaveSettings();
  void Place();
  void SetAltCaption(bool altHeld);
  void OnBoxChange(Row& row);
  void OnBoxWheel(Row& row, uint32_t wParam);
  void OnBoxLeaving(Row& row);
  void OnDragStep(Row& row, int32_t value);
  void OnDragEnd();

  Canvas& canvas_;
  std::string section_;
  LivePreview preview_;
  std::unique_ptr<TickSource> ticks_;
  const MillisecondClock* clock_ = &SystemClock();
  std::unique_ptr<PreviewDebounce> debounce_;
  bool isUpdating_ = false;
  bool loaded_ = false;
  bool unloaded_ = false;
  controls::XpCombox* cmbPreset_ = nullptr;
  int32_t customIndex_ = -1;
  std::vector<std::unique_ptr<Row>> rows_;

  QPushButton* cmdOk_ = nullptr;
  QPushButton* cmdCancel_ = nullptr;
  QCheckBox* chkPreview_ = nullptr;
};

}  // namespace adjust_ui
