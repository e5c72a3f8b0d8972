// The set-up of each filter of the dialog without preview: what its panels show, the
// values read from the store at load, the factory values the Alt reset writes, and what
// OK stores.
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <functional>

#include "adjust/ui/picture_box.h"
#include "base/pixel_math.h"
#include "controls/slider.h"
#include "controls/text_box.h"
#include "controls/xp_combox.h"
#include "filterui/filter_state.h"
#include "filterui/frm_no_preview_filter.h"
#include "filterui/no_preview_stored.h"
#include "image/cimage.h"
#include "image/pixel_format.h"
#include "platform/settings_store.h"

namespace {

namespace SS = platform::SettingsStore;
namespace R = filterui::NoPreviewRows;
using filterui::NoPreviewPanel::Count;

// The length is passed along because a string_view need not end in a null character.
QString Qs(std::string_view s) { return QString::fromUtf8(s.data(), qsizetype(s.size())); }

using filterui::StoredBool;
using filterui::StoredChoice;
using filterui::StoredInt;

// The map and video switches written this way are read back with StoredBool. Switches stored as 1
// or 0 are read with StoredChoice instead, so the two forms must not be mixed for one name.
std::string BoolText(bool v) { return v ? "True" : "False"; }

// The limits come before the value, so that the slider takes the value against the new row's range
// and not the one it had before. The row serves only the slider: with a null slider just the text
// is written, and the box's own range stays as it is.
void SetRow(controls::TextBox* box, controls::Slider* slider, const ParamRow& row, int32_t value) {
  if (slider) {
    slider->SetMin(int32_t(row.Minimum));
    slider->SetMax(int32_t(row.Maximum));
  }
  box->SetText(std::to_string(value));
  if (slider) slider->SetValue(value);
}

// Lets the option arrays of different lengths share one call, as a span cannot be deduced from an
// array in a template call.
template <size_t N>
void ChooseIn(const std::array<QRadioButton*, N>& group, int32_t index) {
  filterui::Choose(std::span<QRadioButton* const>(group), index);
}

}  // namespace

// ---- the rows of the keys ----

// What each key of the catalogue sets up at load, what the Alt reset writes and what OK
// stores; a key may leave out the reset (it only runs again) or the store.
struct NoPreviewForm {
  using Dialog = FrmNoPreviewFilter;
  // Writes one value into the key's section.
  using Store = std::function<void(const std::string& name, const std::string& value)>;

  // Compared whole and with case against the catalogue entry's key.
  std::string_view Key;
  void (*Load)(Dialog& d);
  void (*Reset)(Dialog& d) = nullptr;
  // Gets the inputs as read once by SaveParameters; the dialog is passed as well for texts and
  // state that are stored in their own form.
  void (*Save)(Dialog& d, const Store& save, const filterui::NoPreviewInputs& in) = nullptr;

  static const NoPreviewForm* Of(std::string_view key);

  // The map filters: displace and the variable blur share the panel.
  static void LoadMap(Dialog& d) {
    const bool displace = d.entry_->Key == "DisPlace";
    auto& c = d.c_;
    SetRow(c.TxtHorization, nullptr, displace ? R::DisplaceHorization : R::VariableRadiusX,
           StoredInt(displace ? R::DisplaceHorization : R::VariableRadiusX));
    SetRow(c.TxtVertical, nullptr, displace ? R::DisplaceVertical : R::VariableRadiusY,
           StoredInt(displace ? R::DisplaceVertical : R::VariableRadiusY));
    // Stretch is the first option and repeat the second, so a true value picks index 0 here but
    // index 1 below. Inputs reads the two groups the same way round.
    ChooseIn(c.OptStretch, StoredBool(displace ? R::DisplaceStretch : R::VariableStretch) ? 0 : 1);
    // Only displace has a stored repeat; the variable blur gets option 0.
    ChooseIn(c.OptRepeat, displace && StoredBool(R::DisplaceRepeat) ? 1 : 0);
  }
  static void ResetMap(Dialog& d) {
    const bool displace = d.entry_->Key == "DisPlace";
    auto& c = d.c_;
    // The displace row can stand for both filters here because SetRow leaves the row unused
    // without a slider; only the default value has to be the filter's own.
    SetRow(c.TxtHorization, nullptr, R::DisplaceHorization,
           (displace ? R::DisplaceHorization : R::VariableRadiusX).IntDefault());
    SetRow(c.TxtVertical, nullptr, R::DisplaceVertical,
           (displace ? R::DisplaceVertical : R::VariableRadiusY).IntDefault());
    ChooseIn(c.OptStretch, 0);
    ChooseIn(c.OptRepeat, 0);
  }
  static void SaveDisplace(Dialog& d, const Store& save, const filterui::NoPreviewInputs& in) {
    // What is stored is the text shown in the box, not the number a run took from it.
    save("Horization", d.c_.TxtHorization->Text());
    save("Vertical", d.c_.TxtVertical->Text());
    save("Stretch", BoolText(in.Stretch));
    save("Repeat", BoolText(in.Repeat));
  }
  static void SaveVariableBlur(Dialog& d, const Store& save, const filterui::NoPreviewInputs& in) {
    // The shared boxes go under the blur's own names, the ones its rows in LoadMap read. Repeat is
    // left out, as LoadMap does not read it for this filter.
    save("RadiusX", d.c_.TxtHorization->Text());
    save("RadiusY", d.c_.TxtVertical->Text());
    save("Stretch", BoolText(in.Stretch));
  }

  static void LoadVideo(Dialog& d) {
    // Inputs takes the pattern from state_ and not from the buttons, so both have to be set, or
    // the first run would differ from what is shown.
    d.state_.PatternMode = StoredChoice(R::VideoPatternMode);
    ChooseIn(d.c_.OptPatternMode, d.state_.PatternMode);
    d.c_.ChkAdditive->setChecked(StoredBool(R::VideoAdditive));
    d.c_.ChkRotated->setChecked(StoredBool(R::VideoRotated));
  }
  static void SaveVideo(Dialog& d, const Store& save, const filterui::NoPreviewInputs& in) {
    save("PatternMode", std::to_string(d.state_.PatternMode));
    save("Additive", BoolText(in.Additive));
    save("Rotated", BoolText(in.Rotated));
  }

  // The render keys: the clouds, the plasma and the terrain share the blend panel.
  static const ParamRow& RenderRow(std::string_view key) {
    // Any key other than the first two gets the terrain's row, so a new render key needs its own
    // case here.
    return key == "Cloud" ? R::CloudScale : key == "Plasma" ? R::PlasmaTurbulence : R::TerrainSlope;
  }
  static void LoadRender(Dialog& d) {
    const std::string_view key = d.entry_->Key;
    auto& c = d.c_;
    // Fills the blend list and the opacity box, which the three render keys share, before the
    // key's own controls are set.
    d.SetUpBlend();
    const bool cloud = key == "Cloud";
    c.LblCloud[0]->setText(cloud             ? QStringLiteral("比例(&P):")
                           : key == "Plasma" ? QStringLiteral("弥散度")
                                             : QStringLiteral("坡度"));
    c.LblCloud[0]->adjustSize();
    // The clouds have a second slider row, so their blend panel sits lower, at 112 instead of 60.
    c.PicBlend->move(12, cloud ? 112 : 60);
    c.PicBlend->raise();
    c.TxtTwo->setVisible(cloud);
    c.SliderTwo->setVisible(cloud);
    c.LblCloud[2]->setVisible(cloud);
    const ParamRow& one = RenderRow(key);
    SetRow(c.TxtOne, c.SliderOne, one, StoredInt(one));
    if (cloud) {
      SetRow(c.TxtTwo, c.SliderTwo, R::CloudPower, StoredInt(R::CloudPower));
      // The seed is not stored: the clouds open with 128, and only OnSeed changes it after that.
      // The Alt reset leaves it alone.
      d.state_.CloudSeed = 128;
    }
    if (key == "2DTerrain") {
      c.ChkUseRealColor->show();
      c.ChkUseRealColor->setChecked(StoredChoice(R::TerrainRealColor) == 1);
    }
  }
  static void ResetRender(Dialog& d) {
    const std::string_view key = d.entry_->Key;
    auto& c = d.c_;
    c.CmbBlendMode->SetListIndex(R::BlendMode.IntDefault());
    c.TxtOpacity->SetText(std::to_string(R::Opacity.IntDefault()));
    // OnCancel resets with isBusy_ raised, and OnCheckedBoxChange then returns before it accepts a
    // text. Without this line a later unusable text would fall back to the opacity from before the
    // reset.
    d.opacityAccepted_ = c.TxtOpacity->Text();
    const ParamRow& one = RenderRow(key);
    SetRow(c.TxtOne, c.SliderOne, one, one.IntDefault());
    if (key == "Cloud") SetRow(c.TxtTwo, c.SliderTwo, R::CloudPower, R::CloudPower.IntDefault());
    if (key == "2DTerrain") c.ChkUseRealColor->setChecked(false);
  }
  static void SaveRender(Dialog& d, const Store& save, const filterui::NoPreviewInputs& in) {
    const std::string_view key = d.entry_->Key;
    // The names differ from key to key and have to match those of the rows the load reads; the
    // blend mode and opacity below are common to all three.
    if (key == "Cloud") {
      save("ScaleFactor", std::to_string(in.SliderOne));
      save("Power", std::to_string(in.SliderTwo));
    } else if (key == "Plasma") {
      save("Turbulence", std::to_string(in.SliderOne));
    } else {
      save("UseRealColor", in.UseRealColor ? "1" : "0");
      save("Slope", std::to_string(in.SliderOne));
    }
    save("BlendMode", std::to_string(in.BlendMode));
    save("Opacity", d.c_.TxtOpacity->Text());
  }

  // The edge choice is stored as the option's index, 0 to 2, the same number Inputs works out as
  // BackAction.
  static void LoadOffset(Dialog& d) {
    auto& c = d.c_;
    SetRow(c.TxtHori, c.SliderHori, R::OffsetHori, StoredInt(R::OffsetHori));
    SetRow(c.TxtVert, c.SliderVert, R::OffsetVert, StoredInt(R::OffsetVert));
    ChooseIn(c.OptArea, StoredChoice(R::OffsetEdge));
  }
  static void ResetOffset(Dialog& d) {
    auto& c = d.c_;
    SetRow(c.TxtHori, c.SliderHori, R::OffsetHori, R::OffsetHori.IntDefault());
    SetRow(c.TxtVert, c.SliderVert, R::OffsetVert, R::OffsetVert.IntDefault());
    ChooseIn(c.OptArea, R::OffsetEdge.IntDefault());
  }
  // The shifts are stored from the sliders, which are also what a run reads, and not from the
  // boxes beside them.
  static void SaveOffset(Dialog&, const Store& save, const filterui::NoPreviewInputs& in) {
    save("Horization", std::to_string(in.SliderHori));
    save("Vertical", std::to_string(in.SliderVert));
    save("Edge", std::to_string(in.BackAction));
  }

  static void LoadConvolute(Dialog& d) {
    auto& c = d.c_;
    for (size_t i = 0; i < c.TxtCof.size(); ++i) {
      // All cells share one row for range and default. Each pass works on a copy and changes only
      // its key, Matrix0 for the first cell, Matrix1 for the next and so on.
      ParamRow cell = R::ConvoluteCell;
      const std::string name = "Matrix" + std::to_string(i);
      cell.Key = name;
      c.TxtCof[i]->SetText(std::to_string(StoredInt(cell)));
      // Load runs with isBusy_ raised, so OnKernelChange does not accept this text itself. Left
      // out, the cell would have an empty text to fall back on.
      d.cofAccepted_[i] = c.TxtCof[i]->Text();
    }
    c.TxtDivider->SetText(std::to_string(StoredInt(R::ConvoluteDivider)));
    c.TxtOffset->SetText(std::to_string(StoredInt(R::ConvoluteOffset)));
    // Accepted by hand for the same reason as the cells, and put in the tags too, as
    // OnCheckedBoxChange does when it accepts a text.
    d.dividerAccepted_ = c.TxtDivider->Text();
    d.offsetAccepted_ = c.TxtOffset->Text();
    c.TxtDivider->SetTag(d.dividerAccepted_);
    c.TxtOffset->SetTag(d.offsetAccepted_);
  }
  static void SaveConvolute(Dialog& d, const Store& save, const filterui::NoPreviewInputs&) {
    auto& c = d.c_;
    // The cell names are built just as in LoadConvolute; a change to one has to be made in both.
    for (size_t i = 0; i < c.TxtCof.size(); ++i) save("Matrix" + std::to_string(i), c.TxtCof[i]->Text());
    save("Divider", c.TxtDivider->Text());
    save("Offset", c.TxtOffset->Text());
  }

  static void LoadFractal(Dialog& d) {
    for (std::string_view type : filterui::kFractalTypes) d.c_.CmbType->AddItem(Qs(type));
    d.c_.CmbType->SetListIndex(0);
    // OnFractalType does nothing while the dialog is busy, so the start view is put in here. The
    // cast assigns only the fractal part of the state and leaves the seed, the curve and the rest
    // untouched.
    static_cast<filterui::FractalView&>(d.state_) = filterui::StartView(0);
    d.SetUpFractalBox();
  }
  // The chosen type stays and only its view goes back to the start. OnCancel then runs the filter
  // and redraws the thumbnail.
  static void ResetFractal(Dialog& d) {
    static_cast<filterui::FractalView&>(d.state_) = filterui::StartView(d.c_.CmbType->ListIndex());
  }
  static void SaveFractal(Dialog& d, const Store& save, const filterui::NoPreviewInputs& in) {
    // The view comes from state_, which the zoom box works on, as no control holds these three
    // values.
    save("StartR", Params::ParamText(d.state_.StartR));
    save("StartI", Params::ParamText(d.state_.StartI));
    save("Radius", Params::ParamText(d.state_.Radius));
    save("Type", std::to_string(in.FractalType));
  }

  static void LoadBarCode(Dialog& d) {
    auto& c = d.c_;
    // The list row and the character set share one index, which ValidateBarCodeText relies on when
    // it passes the current row with the sets. BarCodeCharsets has seven places, so the table must
    // not grow beyond that without it.
    for (size_t i = 0; i < filterui::kBarCodeSymbologies.size(); ++i) {
      c.CmbBarCode->addItem(Qs(filterui::kBarCodeSymbologies[i].Caption));
      d.state_.BarCodeCharsets[i] = std::string(filterui::kBarCodeSymbologies[i].Charset);
    }
    c.CmbBarCode->setCurrentIndex(0);
    // Puts back the default place before the marker and the two position boxes are drawn from it.
    static_cast<filterui::BarCodePlace&>(d.state_) = filterui::BarCodePlace{};
    d.ShowBarCodePlace();
    c.TxtRemark->setText(QStringLiteral("Dravn Tessaline 2.3"));
  }

  static void LoadDice(Dialog& d) {
    auto& c = d.c_;
    c.ChkShowGrid->setChecked(StoredChoice(R::DiceShowGrid) == 1);
    const int32_t grid = StoredChoice(R::DiceGridSize);
    // Checking the button alone would not reach a run, because Inputs reads the size from this
    // tooltip.
    c.OptGridSize[0]->setToolTip(QString::number(grid));
    ChooseIn(c.OptGridSize, grid);
  }
  // The factory state is the grid shown at size 0; the tooltip is reset along with the button so
  // that the two agree.
  static void ResetDice(Dialog& d) {
    d.c_.ChkShowGrid->setChecked(true);
    ChooseIn(d.c_.OptGridSize, 0);
    d.c_.OptGridSize[0]->setToolTip(QStringLiteral("0"));
  }
  static void SaveDice(Dialog& d, const Store& save, const filterui::NoPreviewInputs& in) {
    save("GridSize", d.c_.OptGridSize[0]->toolTip().toStdString());
    save("ShowGrid", in.ShowGrid ? "1" : "0");
  }

  static void LoadDeInterlace(Dialog& d) {
    ChooseIn(d.c_.OptEven, StoredChoice(R::DeInterlaceEven));
    ChooseIn(d.c_.OptCopy, StoredChoice(R::DeInterlaceCopy));
  }
  static void ResetDeInterlace(Dialog& d) {
    ChooseIn(d.c_.OptEven, 0);
    ChooseIn(d.c_.OptCopy, 0);
  }
  static void SaveDeInterlace(Dialog&, const Store& save, const filterui::NoPreviewInputs& in) {
    save("Even", in.Even ? "1" : "0");
    // Stored as the index of the chosen option, and copying is the first one: Copy true is written
    // as 0, which makes LoadDeInterlace choose option 0 again. Even belongs to the second option
    // and so is not turned round.
    save("Copy", in.Copy ? "0" : "1");
  }

  static void LoadNtsc(Dialog& d) {
    // A run takes mode and action from state_, so they are set there first and the buttons follow.
    d.state_.Mode = StoredChoice(R::NtscMode);
    d.state_.Action = StoredChoice(R::NtscAction);
    ChooseIn(d.c_.OptNPMode, d.state_.Mode);
    ChooseIn(d.c_.OptNPAction, d.state_.Action);
  }
  static void ResetNtsc(Dialog& d) {
    // Both the state and the buttons go back to 0; resetting only the buttons would leave the next
    // run on the old mode and action.
    d.state_.Mode = 0;
    d.state_.Action = 0;
    ChooseIn(d.c_.OptNPMode, 0);
    ChooseIn(d.c_.OptNPAction, 0);
  }
  static void SaveNtsc(Dialog& d, const Store& save, const filterui::NoPreviewInputs&) {
    save("Mode", std::to_string(d.state_.Mode));
    save("Action", std::to_string(d.state_.Action));
  }

  static void LoadShear(Dialog& d) {
    auto& c = d.c_;
    c.PicCurve->move(8, 8);
    c.PicCurve->show();
    // Two frames, each a pixel outside the next: the outer starts at 6, the inner at 7 and the
    // curve at 8. The inner one, 258 wide, leaves 256 pixels for the curve between its edges.
    c.ShpBorder13->setGeometry(6, 6, 260, 260);
    c.ShpBorder14->setGeometry(7, 7, 258, 258);
    c.ShpBorder13->show();
    c.ShpBorder14->show();
    // Raised last so that the frames, shown just before, do not lie over the curve.
    c.PicCurve->raise();
    d.ResetShear();
  }
  static void ResetShearCurve(Dialog& d) {
    d.ResetShear();
    // The first option means no repeat, since Inputs reads ShearRepeat from the second.
    ChooseIn(d.c_.OptShear, 0);
  }
  static void SaveShear(Dialog& d, const Store& save, const filterui::NoPreviewInputs& in) {
    save("Repeat", BoolText(in.ShearRepeat));
    // Runs up to and including the count, because the points are numbered from 1. Index 0 is
    // written as a default point: a count of 2 stores pairs 0, 1 and 2, of which 1 and 2 belong to
    // the curve.
    for (int32_t i = 0; i <= d.state_.ShearPointCount; ++i) {
      const platform::Point p = i == 0 ? platform::Point{} : d.state_.ShearPoints[size_t(i)];
      save("CtlPointX" + std::to_string(i), std::to_string(p.X));
      save("CtlPointY" + std::to_string(i), std::to_string(p.Y));
    }
    save("PointCount", std::to_string(d.state_.ShearPointCount));
  }
};

namespace {

using F = NoPreviewForm;

// The video, the bar code and the kernel keep their values at the Alt reset: it only
// runs them again. The bar code stores nothing.
const NoPreviewForm kForms[] = {
    {"DisPlace", F::LoadMap, F::ResetMap, F::SaveDisplace},
    {"VariableBlur", F::LoadMap, F::ResetMap, F::SaveVariableBlur},
    {"Video", F::LoadVideo, nullptr, F::SaveVideo},
    {"Cloud", F::LoadRender, F::ResetRender, F::SaveRender},
    {"Plasma", F::LoadRender, F::ResetRender, F::SaveRender},
    {"2DTerrain", F::LoadRender, F::ResetRender, F::SaveRender},
    {"Offset", F::LoadOffset, F::ResetOffset, F::SaveOffset},
    {"Convolute", F::LoadConvolute, nullptr, F::SaveConvolute},
    {"Fractal", F::LoadFractal, F::ResetFractal, F::SaveFractal},
    {"BarCode", F::LoadBarCode},
    {"DicePortrait", F::LoadDice, F::ResetDice, F::SaveDice},
    {"DeInterlace", F::LoadDeInterlace, F::ResetDeInterlace, F::SaveDeInterlace},
    {"NtscAndPal", F::LoadNtsc, F::ResetNtsc, F::SaveNtsc},
    {"Shear", F::LoadShear, F::ResetShearCurve, F::SaveShear},
};

}  // namespace

// Gives null for a key without a row. Its callers test for that and then skip the key's own
// set-up, reset or store.
const NoPreviewForm* NoPreviewForm::Of(std::string_view key) {
  for (const NoPreviewForm& f : kForms)
    if (f.Key == key) return &f;
  return nullptr;
}

// ---- load, the Alt reset, stored at OK ----

void FrmNoPreviewFilter::SetUpKey() {
  // Load calls this only with an entry found and the preview open, with all panels hidden and
  // isBusy_ raised. The set-up functions rely on this when they use the working image.
  const filterui::NoPreviewEntry& e = *entry_;
  setWindowTitle(Qs(e.Caption));
  // The same reckoning as ClientSize: 15 twips a pixel, less the frame. A design size of 6000 by
  // 4500 twips becomes 394 by 274 pixels.
  setFixedSize(e.WidthTwips / 15 - 6, e.HeightTwips / 15 - 26);
  for (const filterui::PanelPlace& place : e.Panels) {
    // A place whose panel number lies outside the array is passed over and not used as an index.
    if (place.Panel < 0 || place.Panel >= Count) continue;
    c_.PicPanel[size_t(place.Panel)]->move(place.X, place.Y);
    c_.PicPanel[size_t(place.Panel)]->show();
  }
  c_.PicButton->move(e.ButtonX, e.ButtonY);
  // Comes after the panels are placed, so that what the key's own set-up moves or shows is not
  // overwritten. A key without a row still gets its title, size and panels.
  if (const NoPreviewForm* form = NoPreviewForm::Of(e.Key)) form->Load(*this);
}

void FrmNoPreviewFilter::SetUpBlend() {
  const bool grey = preview_.WorkingImage()->PixelFormat() == PixelFormat8bppGray;
  controls::XpCombox* list = c_.CmbBlendMode;
  for (int32_t row = 0; row < filterui::kBlendRows; ++row) {
    // A separator takes up a list row of its own, which keeps the list index equal to the blend
    // row that Inputs passes to the run.
    if (filterui::IsBlendSeparator(row))
      list->AddItem(QString(), 0, std::nullopt, 0, 0xFFFFFF, controls::kSeparatorData);
    else
      list->AddItem(Qs(filterui::BlendModeCaption(row)));
  }
  // On an 8-bit grey image the modes that need colour are switched off but stay in the list;
  // removing them would shift the indexes of the rows below.
  if (grey) {
    for (int32_t row = 0; row < filterui::kBlendRows; ++row)
      if (filterui::BlendNeedsColour(row)) list->SetItemInfo(row, 0, std::nullopt, 0, 0xFFFFFF, 0, false);
  }
  // The stored row may come from a colour image, so it passes through UsableBlendRow with the
  // present image's kind before it is chosen.
  list->SetListIndex(filterui::UsableBlendRow(StoredChoice(R::BlendMode, key_), grey));
  c_.TxtOpacity->SetText(std::to_string(StoredInt(R::Opacity, key_)));
  // Accepted by hand, since the box's Change handler accepts nothing while Load keeps isBusy_
  // raised.
  opacityAccepted_ = c_.TxtOpacity->Text();
  c_.TxtOpacity->SetTag(opacityAccepted_);
}

// Only writes the controls and the state. A key without a reset changes nothing here, and the run
// that follows is started by OnCancel.
void FrmNoPreviewFilter::ResetKey() {
  const NoPreviewForm* form = NoPreviewForm::Of(entry_->Key);
  if (form && form->Reset) form->Reset(*this);
}

void FrmNoPreviewFilter::SaveParameters() {
  const filterui::NoPreviewEntry& e = *entry_;
  const std::string section(e.Section);
  // Finish already holds a batch around this call, in which it also stores the map's file name and
  // the window's place.
  SS::Batch batch;
  const NoPreviewForm* form = NoPreviewForm::Of(e.Key);
  // Inputs is read once for the whole save, so the values stored belong together. A key without a
  // save function, such as the bar code, writes nothing.
  if (form && form->Save)
    form->Save(
        *this, [&section](const std::string& name, const std::string& value) { SS::SaveSetting(section, name, value); },
        Inputs());
  // An entry without such a name leaves the earlier one in place, so the repeat command still has
  // the filter before it.
  if (!e.LastName.empty()) FilterState::LastFilterName = std::string(e.LastName);
}

// ---- pictures of the set-up ----

void FrmNoPreviewFilter::SetUpFractalBox() {
  // The outer size includes a one-pixel frame on each side: an outer box of 202 by 152 holds a
  // picture of 200 by 150, set at 1, 1 inside its parent.
  const CImage& img = *preview_.WorkingImage();
  const QSize outer = filterui::FractalBoxSize(img.Width(), img.Height());
  const QSize inner(outer.width() - 2, outer.height() - 2);
  c_.PicFractal->parentWidget()->setGeometry(QRect(filterui::FractalBoxPlace(inner), outer));
  c_.PicFractal->setGeometry(1, 1, inner.width(), inner.height());
}

void FrmNoPreviewFilter::DrawFractalThumbnail() {
  // Kept under the drawing, so that clearing the zoom box brings the thumbnail back.
  c_.PicFractal->SetPicture(
      filterui::FractalThumbnail(*preview_.WorkingImage(), c_.PicFractal->width(), c_.PicFractal->height()));
}

// Draws the marker and writes both boxes from the same state, so that they agree at load; later
// moves are written to the boxes by the placer's own callback.
void FrmNoPreviewFilter::ShowBarCodePlace() {
  filterui::DrawCenterMarker(*c_.PicCenter, state_);
  c_.TxtPosX->SetText(Params::ParamText(state_.BarCodePosX));
  c_.TxtPosY->SetText(Params::ParamText(state_.BarCodePosY));
}

// The order matters: the points are reset first, then the grid is set as the picture, and the
// curve is drawn over it last from the new points.
void FrmNoPreviewFilter::ResetShear() {
  filterui::ResetShearCurve(state_);
  c_.PicCurve->SetPicture(filterui::CurveGrid());
  filterui::DrawShearCurve(*c_.PicCurve, state_);
}
