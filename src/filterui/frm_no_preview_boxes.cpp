// The controls of the dialog without preview at work: what a run reads from them, the
// kernel, divider, offset and opacity boxes with their checks and wheel steps, the
// sliders with their read-out boxes, and the buttons and options that run at once.
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include "adjust/ui/box_correction.h"
#include "adjust/ui/number_box.h"
#include "base/pixel_math.h"
#include "controls/slider.h"
#include "controls/text_box.h"
#include "controls/xp_combox.h"
#include "filterui/frm_no_preview_filter.h"
#include "image/cimage.h"
#include "platform/rnd.h"
#include "settings/app_settings.h"

namespace {

using adjust_ui::BoxInteger;

// Both ends count as inside, so a box running from 1 to 100 takes 1 and 100 themselves.
bool InRange(const controls::TextBox* box, int32_t v) { return v >= box->Min() && v <= box->Max(); }

}  // namespace

// The present text is tried first and the accepted one second, both against the box's range, so an
// accepted text that was never checked cannot bring in a wrong number. With 80 accepted and a
// maximum of 100, a box showing 800 gives 80.
int32_t FrmNoPreviewFilter::RunValue(const controls::TextBox* box, const std::string& lastAccepted, int32_t fallback) {
  for (const std::string& text : {box->Text(), lastAccepted}) {
    const std::optional<int32_t> v = BoxInteger(text);
    if (v && InRange(box, *v)) return *v;
  }
  return fallback;
}

// A snapshot of controls and state_ for one run or one save. Choices that the handlers keep in
// state_ are taken from there, the others straight from the buttons, so a new option has to be set
// wherever it is read here.
filterui::NoPreviewInputs FrmNoPreviewFilter::Inputs() const {
  filterui::NoPreviewInputs in;
  in.SliderOne = c_.SliderOne->Value();
  in.SliderTwo = c_.SliderTwo->Value();
  in.SliderHori = c_.SliderHori->Value();
  in.SliderVert = c_.SliderVert->Value();
  in.Opacity = filterui::OpacityByte(RunValue(c_.TxtOpacity, opacityAccepted_, 100));
  // A list with no row chosen reports a negative index, which counts here as row 0.
  in.BlendMode = std::max(0, c_.CmbBlendMode->ListIndex());
  // OnSeed can round up to 256, which does not fit a byte: a draw of 0.999 gives 255.744, rounded
  // to 256, and the remainder makes it 0.
  in.CloudSeed = uint8_t(state_.CloudSeed % 256);
  in.UseRealColor = c_.ChkUseRealColor->isChecked();
  in.PatternMode = state_.PatternMode;
  in.Additive = c_.ChkAdditive->isChecked();
  in.Rotated = c_.ChkRotated->isChecked();
  in.StartR = state_.StartR;
  in.StartI = state_.StartI;
  in.Radius = state_.Radius;
  in.FractalType = std::max(0, c_.CmbType->ListIndex());
  // With neither of the first two options checked the result is 2, also when no option is checked
  // at all.
  in.BackAction = c_.OptArea[0]->isChecked() ? 0 : c_.OptArea[1]->isChecked() ? 1 : 2;
  // An emptied cell counts as 0 and not as its last accepted value; other text that is no integer
  // in range falls back to the accepted one.
  for (size_t i = 0; i < in.Matrix.size(); ++i)
    in.Matrix[i] = c_.TxtCof[i]->Text().empty() ? 0 : RunValue(c_.TxtCof[i], cofAccepted_[i], 0);
  // The box's range keeps the divider off 0.
  in.Divider = RunValue(c_.TxtDivider, dividerAccepted_, 25);
  in.Offset = RunValue(c_.TxtOffset, offsetAccepted_, 0);
  // The first button's tooltip holds the chosen size for the whole group. Text that is no number
  // reads as 0, and the clamp keeps the index within 0 to 2.
  in.GridSize = Clamp(c_.OptGridSize[0]->toolTip().toInt(), 0, 2);
  in.ShowGrid = c_.ChkShowGrid->isChecked();
  in.Even = c_.OptEven[1]->isChecked();
  in.Copy = c_.OptCopy[0]->isChecked();
  in.Mode = state_.Mode;
  in.Action = state_.Action;
  // Curve points are numbered from 1, so entry 0 is passed over: a count of 3 copies entries 1 to
  // 3. The count has to stay below the array's size for the last of them to exist; otherwise the
  // run gets no points.
  if (state_.ShearPointCount > 0 && size_t(state_.ShearPointCount) < state_.ShearPoints.size())
    in.ShearPoints.assign(state_.ShearPoints.begin() + 1, state_.ShearPoints.begin() + 1 + state_.ShearPointCount);
  in.ShearRepeat = c_.OptShear[1]->isChecked();
  in.Horization = RunValue(c_.TxtHorization, "", 0);
  in.Vertical = RunValue(c_.TxtVertical, "", 0);
  in.Stretch = c_.OptStretch[0]->isChecked();
  in.Repeat = c_.OptRepeat[1]->isChecked();
  in.CodeType = std::max(0, c_.CmbBarCode->currentIndex());
  in.Message = c_.TxtBarText->text().toStdString();
  in.Description = c_.TxtRemark->text().toStdString();
  in.MesDist = RunValue(c_.TxtLabelToBar, "", 1);
  in.DesDist = RunValue(c_.TxtRemarkToBar, "", 1);
  in.NarrowBarWidth = RunValue(c_.TxtThinBarWidth, "", 2);
  in.Ratio = RunValue(c_.TxtRatio, "", 2);
  in.BarHeight = RunValue(c_.TxtBarHeight, "", 50);
  // The place is kept in percent and becomes pixels of the present image. At 25 percent, a width
  // of 802 gives 200.5, which rounds to the even 200. Without a working image X and Y keep their
  // defaults.
  if (const CImage* img = preview_.WorkingImage()) {
    in.X = RoundHalfEven(state_.BarCodePosX / 100.0 * img->Width());
    in.Y = RoundHalfEven(state_.BarCodePosY / 100.0 * img->Height());
  }
  // The fonts stay owned by the dialog, so these inputs must not be used after OnChooseFont has
  // replaced a font or done has released it.
  in.MesFont = messageFont_.get();
  in.DesFont = remarkFont_.get();
  in.ForeColor = AppSettings::SystemForeColor;
  in.BackColor = AppSettings::SystemBackColor;
  return in;
}

// ---- wiring ----

void FrmNoPreviewFilter::Connect() {
  connect(c_.CmdOk, &QPushButton::clicked, this, &FrmNoPreviewFilter::OnOk);
  connect(c_.CmdCancel, &QPushButton::clicked, this, &FrmNoPreviewFilter::OnCancel);
  connect(c_.CmdSeed, &QPushButton::clicked, this, &FrmNoPreviewFilter::OnSeed);
  connect(c_.CmdRefresh, &QPushButton::clicked, this, &FrmNoPreviewFilter::ApplyFilter);
  // These use clicked, which setChecked does not raise, so boxes checked by a key's set-up or
  // reset start no run of their own.
  for (QCheckBox* box : {c_.ChkShowGrid, c_.ChkUseRealColor, c_.ChkAdditive, c_.ChkRotated})
    connect(box, &QCheckBox::clicked, this, &FrmNoPreviewFilter::RunNow);
  std::vector<QRadioButton*> plain;
  for (auto* group : {&c_.OptShear, &c_.OptCopy, &c_.OptEven}) plain.insert(plain.end(), group->begin(), group->end());
  plain.insert(plain.end(), c_.OptArea.begin(), c_.OptArea.end());
  for (QRadioButton* b : plain) connect(b, &QRadioButton::clicked, this, &FrmNoPreviewFilter::RunNow);
  connect(c_.CmbBlendMode, &controls::XpCombox::Click, this, &FrmNoPreviewFilter::RunNow);
  // Options whose choice is kept beside the buttons: written first, then the run.
  const auto choice = [this](QRadioButton* b, int32_t i, auto write) {
    connect(b, &QRadioButton::clicked, this, [this, i, write] {
      // The write is guarded together with the run, so a click that comes while the dialog is busy
      // changes neither.
      if (isBusy_) return;
      write(i);
      ApplyFilter();
    });
  };
  // All three buttons write to the tooltip of the first, the one place where Inputs looks for the
  // size.
  for (int32_t i = 0; i < 3; ++i)
    choice(c_.OptGridSize[size_t(i)], i, [this](int32_t v) { c_.OptGridSize[0]->setToolTip(QString::number(v)); });
  for (int32_t i = 0; i < 9; ++i) choice(c_.OptPatternMode[size_t(i)], i, [this](int32_t v) { state_.PatternMode = v; });
  for (int32_t i = 0; i < 2; ++i) {
    choice(c_.OptNPMode[size_t(i)], i, [this](int32_t v) { state_.Mode = v; });
    choice(c_.OptNPAction[size_t(i)], i, [this](int32_t v) { state_.Action = v; });
  }

  const std::pair<controls::Slider*, controls::TextBox*> sliders[] = {
      {c_.SliderOne, c_.TxtOne}, {c_.SliderTwo, c_.TxtTwo}, {c_.SliderHori, c_.TxtHori}, {c_.SliderVert, c_.TxtVert}};
  for (const auto& [slider, box] : sliders) {
    // The pointers are copied into the lambda because the array they come from ends with this
    // function.
    connect(slider, &controls::Slider::ValueChanged, this, [this, s = slider, b = box] { OnSliderChanged(s, b); });
    connect(slider, &controls::Slider::MouseUp, this, &FrmNoPreviewFilter::OnSliderUp);
  }
  const auto wheel = [this](controls::TextBox* box) {
    connect(box, &controls::TextBox::MouseWheel, this,
            [this, box](platform::WPARAM w, platform::LPARAM) { OnBoxWheel(box, uint32_t(w)); });
  };
  for (int32_t i = 0; i < 25; ++i) {
    controls::TextBox* box = c_.TxtCof[size_t(i)];
    connect(box, &controls::TextBox::Change, this, [this, i] { OnKernelChange(i); });
    wheel(box);
  }
  // Each box is tied to the member string holding its accepted text. The handlers keep a pointer
  // to that string, so it has to live as long as the connections.
  const std::pair<controls::TextBox*, std::string*> checked[] = {
      {c_.TxtDivider, &dividerAccepted_}, {c_.TxtOffset, &offsetAccepted_}, {c_.TxtOpacity, &opacityAccepted_}};
  for (const auto& [box, accepted] : checked) {
    connect(box, &controls::TextBox::Change, this, [this, b = box, a = accepted] { OnCheckedBoxChange(b, *a); });
    // On entry the text present becomes the accepted one, with no check here; RunValue tests its
    // range again before using it.
    connect(box, &controls::TextBox::GotFocus, this, [b = box, a = accepted] {
      *a = b->Text();
      b->SetTag(*a);
    });
    wheel(box);
  }
}

// ---- handlers ----

void FrmNoPreviewFilter::OnSeed() {
  platform::Rnd::SeedFromClock();
  state_.CloudSeed = RoundHalfEven(platform::Rnd::Next() * 256.0);
  ApplyFilter();
}

// The guard keeps slider values written during set-up or reset from starting a countdown. The flag
// is then raised here too, so that handlers set off by the new box text return early.
void FrmNoPreviewFilter::OnSliderChanged(controls::Slider* slider, controls::TextBox* box) {
  if (isBusy_) return;
  isBusy_ = true;
  ParameterChanged();
  box->SetText(std::to_string(slider->Value()));
  isBusy_ = false;
}

// Letting go of the slider ends the wait for the countdown. The shear curve editor uses the same
// call, and before Load there is no countdown to flush.
void FrmNoPreviewFilter::OnSliderUp() {
  if (debounce_) debounce_->Flush();
}

void FrmNoPreviewFilter::OnKernelChange(int32_t index) {
  controls::TextBox* box = c_.TxtCof[size_t(index)];
  const std::optional<int32_t> v = BoxInteger(box->Text());
  // Anything else leaves a waiting run waiting.
  if (!v || isBusy_ || !InRange(box, *v)) return;
  cofAccepted_[size_t(index)] = box->Text();
  ParameterChanged();
}

void FrmNoPreviewFilter::OnCheckedBoxChange(controls::TextBox* box, std::string& lastAccepted) {
  const std::optional<int32_t> v = BoxInteger(box->Text());
  // Unlike a kernel cell, these boxes drop the waiting run when their text is no integer, and also
  // when the text changes while the dialog is busy.
  if (!v || isBusy_) {
    if (debounce_) debounce_->Drop();
    return;
  }
  // An integer out of range neither drops nor restarts the countdown, and the accepted text stays.
  // With a maximum of 100, typing 8, 80 and then 800 leaves 80 accepted.
  if (!InRange(box, *v)) return;
  lastAccepted = box->Text();
  box->SetTag(lastAccepted);
  ParameterChanged();
}

// Steps only from a text that is already an integer, within the box's own limits. Accepting the
// value and starting the countdown is left to the box's Change handler.
void FrmNoPreviewFilter::OnBoxWheel(controls::TextBox* box, uint32_t wParam) {
  const std::optional<int32_t> v = BoxInteger(box->Text());
  if (!v) return;
  const std::optional<int32_t> next = adjust_ui::WheelStep(*v, wParam, int32_t(box->Min()), int32_t(box->Max()));
  if (!next) return;
  box->SetText(std::to_string(*next));
  box->SelectAll();
}

// The tag is brought up to date before the correction starts. The lambda tells the correction
// whether the dialog is still in use, since unloaded_ is set once it has closed or failed to load.
void FrmNoPreviewFilter::OnBoxLeaving(controls::TextBox* box, const std::string& lastAccepted) {
  box->SetTag(lastAccepted);
  adjust_ui::CorrectBoxOnLeaving(*this, *box, lastAccepted, [this] { return !unloaded_; });
}
