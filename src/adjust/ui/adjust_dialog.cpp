/*
 * Drives the common frame of the adjustment dialogs: edits in boxes and sliders become delayed
 * preview runs on the canvas, which OK commits and Cancel discards. Load has to come first, since
 * it creates the debounce and opens the preview that the rest works on. While isUpdating_ is set,
 * box changes come from the code itself and start no run. Accepting and rejecting both end in
 * done, which drops waiting work and closes the preview.
 */
#include "adjust/ui/adjust_dialog.h"

#include <QCheckBox>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

#include "adjust/ui/box_correction.h"
#include "adjust/ui/dialog_keys.h"
#include "adjust/ui/number_box.h"
#include "adjust/ui/picture_slider.h"
#include "controls/text_box.h"
#include "controls/xp_combox.h"
#include "platform/message_box.h"
#include "platform/settings_store.h"
#include "platform/ui/stored_window_place.h"
#include "view/canvas.h"

namespace adjust_ui {

namespace {

namespace SS = platform::SettingsStore;

constexpr int32_t kButtonWidth = 75, kButtonHeight = 25;

}  // namespace

// One parameter: its box, an optional slider and the callback that receives its value. rows_ holds
// each Row by unique_ptr, so the Row pointers captured by the signal handlers stay valid when the
// vector grows.
struct AdjustDialog::Row {
  PictureSlider* Slider = nullptr;
  controls::TextBox* Box = nullptr;
  std::function<void(int32_t)> Store;
  bool CheckOnLeaving = false;
  RowStyle Style;
  // The box's last valid text: what an empty box gets back.
  std::string LastValid;
};

AdjustDialog::AdjustDialog(Canvas& canvas, std::string section, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint),
      canvas_(canvas),
      section_(std::move(section)) {
  // Enter presses OK, except in a number box.
  controls::TextBox::KeepEnterInBoxes(*this);
  cmdOk_ = new QPushButton(QStringLiteral("确认"), this);
  cmdOk_->setDefault(true);
  cmdCancel_ = new QPushButton(QString::fromUtf8(kCancelCaption), this);
  chkPreview_ = new QCheckBox(QStringLiteral(" 预览(&P)"), this);
  connect(cmdOk_, &QPushButton::clicked, this, &AdjustDialog::OnOk);
  connect(cmdCancel_, &QPushButton::clicked, this, &AdjustDialog::OnCancel);
  connect(chkPreview_, &QCheckBox::clicked, this, &AdjustDialog::OnPreviewClick);
  PlaceFrameControls(10);
}

AdjustDialog::~AdjustDialog() {
  // The debounce goes first, as its callback runs ApplyAdjustment on this dialog and its preview.
  debounce_.reset();
  preview_.Close();
  // The rows go before the controls that call into them.
  for (QObject* child : findChildren<QObject*>()) {
    child->removeEventFilter(this);
    // Qt deletes the child controls only in the base destructor, when rows_ is already gone; a
    // signal raised then would still call handlers that use a Row.
    child->disconnect(this);
  }
}

// Call before Load, which builds the debounce on this source and clock and makes a timer source
// only if none was given. The clock is kept by address, so it must outlive its use here.
void AdjustDialog::UseTiming(std::unique_ptr<TickSource> ticks, const MillisecondClock& clock) {
  ticks_ = std::move(ticks);
  clock_ = &clock;
}

void AdjustDialog::PlaceFrameControls(int32_t x) {
  cmdOk_->setGeometry(x, 19, kButtonWidth, kButtonHeight);
  cmdCancel_->setGeometry(x, 51, kButtonWidth, kButtonHeight);
  chkPreview_->setGeometry(x, 93, kButtonWidth + 10, 20);
}

// ---- opening ----

bool AdjustDialog::Load() {
  // A repeated call does no work and tells whether the dialog is still usable: false after a
  // failed opening or after done.
  if (loaded_) return !unloaded_;
  loaded_ = true;
  // Stays set while the start values are written, so OnBoxChange remembers their texts but neither
  // stores them nor starts runs.
  isUpdating_ = true;
  const DebounceRule rule = Rule();
  if (!ticks_) ticks_ = MakeTimerTickSource(rule.IntervalMs);
  debounce_ = std::make_unique<PreviewDebounce>(rule, *ticks_, *clock_, [this] { ApplyAdjustment(); });

  // Any number but 0 switches the preview on, and so does a setting that cannot be read as a
  // number.
  const std::optional<int32_t> stored = BoxInteger(SS::GetSetting(section_, "PreView", "1"));
  chkPreview_->setChecked(stored ? *stored != 0 : true);
  LoadParameters();
  const bool held =
      canvas_.Cimg && preview_.OpenOrSay(canvas_, KeepsPaletteOnly(*canvas_.Cimg), windowTitle().toStdString());
  Place();
  // The window sees keys before its controls.
  installEventFilter(this);
  for (QWidget* child : findChildren<QWidget*>()) child->installEventFilter(this);
  if (held && RunsAtOpening()) ApplyAdjustment();
  isUpdating_ = false;
  debounce_->SetRefreshDelay(rule.StartDelay);
  // Marks a failed opening as already unloaded, so OnOk returns early and done leaves the preview
  // alone.
  if (!held) unloaded_ = true;
  return held;
}

int AdjustDialog::ShowModal() {
  if (!Load()) return QDialog::Rejected;
  return exec();
}

void AdjustDialog::Place() {
  namespace WP = platform::WindowPlace;
  WP::PlaceWindow(*this, WP::PixelsFromTwipsText(SS::GetSetting(section_, "FormLeft", "")),
                  WP::PixelsFromTwipsText(SS::GetSetting(section_, "FormTop", "")));
}

// ---- running ----

void AdjustDialog::ParameterChanged() {
  if (debounce_) debounce_->Restart();
}

void AdjustDialog::ApplyAdjustment() {
  // With the preview off, runs are skipped here, also those the debounce asks for; OnOk makes up
  // for them.
  if (!chkPreview_->isChecked()) return;
  RunPreview();
}

void AdjustDialog::RunPreview() {
  // Where each pixel maps by itself, a sample for the screen is enough for the preview. OnOk
  // checks ShownOnScreenOnly and then computes the full image before it commits.
  if (MapsEachPixelAlone()) preview_.RunOnScreen([this](CImage& sample) { return ApplyToSample(sample); });
  else preview_.Run([this](CImage& img) { return ApplyOperation(img); }, true);
}

void AdjustDialog::RewriteControls(const std::function<void()>& write) {
  // The waiting run is settled before the controls change. Otherwise the writes, made under
  // isUpdating_, could drop it in OnBoxChange.
  if (debounce_) debounce_->Flush();
  Quietly(write);
}

void AdjustDialog::Quietly(const std::function<void()>& write) {
  // The earlier value is put back rather than false, so that a call nested in Load or in a reset
  // does not end the outer quiet phase too soon.
  const bool was = isUpdating_;
  isUpdating_ = true;
  write();
  isUpdating_ = was;
}

void AdjustDialog::SetPresetList(controls::XpCombox* list, int32_t customIndex) {
  cmbPreset_ = list;
  customIndex_ = customIndex;
}

void AdjustDialog::SelectCustomPreset() {
  if (!cmbPreset_ || cmbPreset_->ListIndex() == customIndex_) return;
  const bool was = isUpdating_;
  isUpdating_ = true;
  cmbPreset_->SetListIndex(customIndex_);
  isUpdating_ = was;
}

// ---- the preview box, OK, Cancel ----

void AdjustDialog::OnPreviewClick() {
  if (isUpdating_ || !preview_.IsOpen()) return;
  if (chkPreview_->isChecked()) {
    ApplyAdjustment();
  } else {
    // Nothing is computed while the preview is off; OK computes what is due.
    if (debounce_) debounce_->Drop();
    preview_.ShowOriginal();
  }
}

void AdjustDialog::OnOk() {
  if (unloaded_ || !preview_.IsOpen()) return;
  // What is committed is computed from the values shown, also when a run was still
  // waiting or the preview was off.
  const bool due =
      (debounce_ && debounce_->Pending()) || !chkPreview_->isChecked() || preview_.ShownOnScreenOnly();
  // Must follow the reading of due, which asks whether a run is still pending.
  if (debounce_) debounce_->Drop();
  if (due) preview_.Run([this](CImage& img) { return ApplyOperation(img); }, false);
  // Has to come before accept, because accept ends in done and that closes the preview.
  preview_.Commit(StepName());
  SaveSettings();
  accept();
}

void AdjustDialog::OnCancel() {
  // The caption is the state: while Alt is held SetAltCaption shows the reset text, and a click
  // then resets the parameters and keeps the dialog open.
  if (cmdCancel_->text() != QString::fromUtf8(kResetCaption)) {
    reject();
    return;
  }
  if (debounce_) debounce_->Drop();
  const bool was = isUpdating_;
  isUpdating_ = true;
  ResetParameters();
  isUpdating_ = was;
  // The reset wrote its values quietly, so no run was started by them; this one shows the result.
  ApplyAdjustment();
}

// OnCancel does not come here, so a cancelled dialog leaves the stored place and preview choice as
// they were.
void AdjustDialog::SaveSettings() {
  namespace WP = platform::WindowPlace;
  SS::Batch batch;
  SS::SaveSetting(section_, "PreView", chkPreview_->isChecked() ? "1" : "0");
  SS::SaveSetting(section_, "FormLeft", WP::TwipsText(x()));
  SS::SaveSetting(section_, "FormTop", WP::TwipsText(y()));
}

void AdjustDialog::done(int result) {
  if (!unloaded_) {
    // Set before the closing steps, so they run once, and whatever asks during them already finds
    // the dialog unloaded.
    unloaded_ = true;
    if (debounce_) debounce_->Drop();
    preview_.Close();
  }
  QDialog::done(result);
}

// ---- keys ----

void AdjustDialog::SetAltCaption(bool altHeld) {
  cmdCancel_->setText(QString::fromUtf8(altHeld ? kResetCaption : kCancelCaption));
}

bool AdjustDialog::eventFilter(QObject* watched, QEvent* event) {
  // A dropped-down list is a window of its own: its keys are its own.
  const auto* widget = qobject_cast<QWidget*>(watched);
  if (widget && widget->window() != this) return QDialog::eventFilter(watched, event);
  switch (FrameKeyOf(*this, watched, *event)) {
    case FrameKey::AltDown: SetAltCaption(true); break;
    case FrameKey::AltUp: SetAltCaption(false); break;
    // Escape is consumed here, so the focused control never handles it; the other frame keys
    // travel on.
    case FrameKey::Escape: reject(); return true;
    // Alt may have come up in another window: the caption follows the keyboard as it is.
    case FrameKey::Activated: SetAltCaption(AltHeldNow()); break;
    case FrameKey::Deactivated: SetAltCaption(false); break;
    case FrameKey::None: break;
  }
  if (event->type() == QEvent::FocusOut &&
      controls::IsLeavingReason(static_cast<QFocusEvent*>(event)->reason())) {
    for (const std::unique_ptr<Row>& row : rows_)
      if (row->Box->EditWindow() == watched) OnBoxLeaving(*row);
  }
  return QDialog::eventFilter(watched, event);
}

// ---- parameter rows ----

void AdjustDialog::BindRow(PictureSlider* slider, controls::TextBox* box, std::function<void(int32_t)> store,
                           bool checkOnLeaving, RowStyle style) {
  auto row = std::make_unique<Row>();
  row->Slider = slider;
  row->Box = box;
  row->Store = std::move(store);
  row->CheckOnLeaving = checkOnLeaving;
  row->Style = std::move(style);
  // Taken as valid without a check, so the box should hold a proper start value before it is
  // bound.
  row->LastValid = box->Text();
  Row* r = row.get();
  rows_.push_back(std::move(row));
  connect(box, &controls::TextBox::Change, this, [this, r] { OnBoxChange(*r); });
  connect(box, &controls::TextBox::MouseWheel, this,
          [this, r](platform::WPARAM wParam, platform::LPARAM) { OnBoxWheel(*r, uint32_t(wParam)); });
  // Before the box's own check, so that only one of the two corrects and speaks.
  box->EditWindow()->installEventFilter(this);
  if (slider) {
    // A drag writes the box text itself. The flag keeps OnBoxChange from storing the value a
    // second time and from moving the thumb under the mouse.
    connect(slider, &PictureSlider::DragStarted, this, [this] { isUpdating_ = true; });
    connect(slider, &PictureSlider::ValueDragged, this, [this, r](int32_t v) { OnDragStep(*r, v); });
    connect(slider, &PictureSlider::DragEnded, this, &AdjustDialog::OnDragEnd);
  }
}

void AdjustDialog::OnBoxChange(Row& row) {
  const std::string text = row.Box->Text();
  const std::optional<int32_t> value = BoxInteger(text);
  const bool inRange = value && *value >= row.Box->Min() && *value <= row.Box->Max();
  // The dialog's own valid writes count as the last valid text as well.
  if (inRange) row.LastValid = text;
  row.Box->SetTag(row.LastValid);
  if (!value || isUpdating_) {
    // A text that is no number yet drops what was waiting.
    if (debounce_ && !row.Style.KeepPendingOnInvalid) debounce_->Drop();
    return;
  }
  // A number outside the limits stores nothing but leaves a waiting run alone. With limits
  // -100..100, typing 15 and then another 0 gives 150: the value 15 stays stored, and 15 stays the
  // last valid text.
  if (!inRange) return;
  ParameterChanged();
  if (row.Store) row.Store(*value);
  if (row.Slider) {
    if (row.Style.ThumbOf) row.Slider->DrawThumb(row.Style.ThumbOf(*value), false);
    else row.Slider->ShowValue(*value);
  }
  SelectCustomPreset();
}

void AdjustDialog::OnBoxWheel(Row& row, uint32_t wParam) {
  const std::optional<int32_t> value = BoxInteger(row.Box->Text());
  if (!value) return;
  const std::optional<int32_t> next = WheelStep(*value, wParam, int32_t(row.Box->Min()), int32_t(row.Box->Max()));
  if (!next) return;
  // isUpdating_ is not set here, so the new text passes through OnBoxChange like typed input,
  // which stores it, moves the thumb and restarts the debounce.
  row.Box->SetText(row.Style.PlainWheelText ? std::to_string(*next) : SignedText(*next));
  row.Box->SelectAll();
}

void AdjustDialog::OnBoxLeaving(Row& row) {
  row.Box->SetTag(row.LastValid);
  if (!row.CheckOnLeaving) return;  // the box's own check does it
  // The callback lets the correction ask whether the dialog is still loaded.
  CorrectBoxOnLeaving(*this, *row.Box, row.LastValid, [this] { return !unloaded_; });
}

void AdjustDialog::OnDragStep(Row& row, int32_t value) {
  // Dragged replaces Store for the drag and may alter the value; the box shows what it returns.
  if (row.Style.Dragged) value = row.Style.Dragged(value);
  else if (row.Store) row.Store(value);
  row.Box->SetText(row.Style.PlainDragText ? std::to_string(value) : SignedText(value));
  // Has to follow SetText: during a drag OnBoxChange sees isUpdating_ and, unless the style keeps
  // pending runs, drops the waiting one, which would undo an earlier restart.
  ParameterChanged();
}

void AdjustDialog::OnDragEnd() {
  // Ends the quiet phase begun by DragStarted. The flush then settles the last step's run without
  // waiting out the delay.
  isUpdating_ = false;
  SelectCustomPreset();
  if (debounce_) debounce_->Flush();
}

}  // namespace adjust_ui
