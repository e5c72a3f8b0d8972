// The set-up of each filter of the dialog without preview: what its panels show, the
// values read from the store at load, the factory values the Alt reset writes, and what
// OK stores.
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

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

QString Qs(std::string_view s) { return QString::fromUtf8(s.data(), qsizetype(s.size())); }

using filterui::StoredBool;
using filterui::StoredChoice;
using filterui::StoredInt;

std::string BoolText(bool v) { return v ? "True" : "False"; }

void SetRow(controls::TextBox* box, controls::Slider* slider, const ParamRow& row, int32_t value) {
  if (slider) {
    slider->SetMin(int32_t(row.Minimum));
    slider->SetMax(int32_t(row.Maximum));
  }
  box->SetText(std::to_string(value));
  if (slider) slider->SetValue(value);
}

template <size_t N>
void ChooseIn(const std::array<QRadioButton*, N>& group, int32_t index) {
  filterui::Choose(std::span<QRadioButton* const>(group), index);
}

template <size_t N>
int32_t IndexIn(const std::array<QRadioButton*, N>& group) {
  return filterui::CheckedIndex(std::span<QRadioButton* const>(group));
}

}  // namespace

// ---- load ----

void FrmNoPreviewFilter::SetUpKey() {
  const filterui::NoPreviewEntry& e = *entry_;
  const std::string_view key = e.Key;
  setWindowTitle(Qs(e.Caption));
  setFixedSize(e.WidthTwips / 15 - 6, e.HeightTwips / 15 - 26);
  for (const filterui::PanelPlace& place : e.Panels) {
    if (place.Panel < 0 || place.Panel >= Count) continue;
    c_.PicPanel[size_t(place.Panel)]->move(place.X, place.Y);
    c_.PicPanel[size_t(place.Panel)]->show();
  }
  c_.PicButton->move(e.ButtonX, e.ButtonY);

  if (key == "DisPlace" || key == "VariableBlur") {
    const bool displace = key == "DisPlace";
    SetRow(c_.TxtHorization, nullptr, displace ? R::DisplaceHorization : R::VariableRadiusX,
           StoredInt(displace ? R::DisplaceHorization : R::VariableRadiusX));
    SetRow(c_.TxtVertical, nullptr, displace ? R::DisplaceVertical : R::VariableRadiusY,
           StoredInt(displace ? R::DisplaceVertical : R::VariableRadiusY));
    ChooseIn(c_.OptStretch, StoredBool(displace ? R::DisplaceStretch : R::VariableStretch) ? 0 : 1);
    ChooseIn(c_.OptRepeat, displace && StoredBool(R::DisplaceRepeat) ? 1 : 0);
  } else if (key == "Video") {
    state_.PatternMode = StoredChoice(R::VideoPatternMode);
    ChooseIn(c_.OptPatternMode, state_.PatternMode);
    c_.ChkAdditive->setChecked(StoredBool(R::VideoAdditive));
    c_.ChkRotated->setChecked(StoredBool(R::VideoRotated));
  } else if (key == "Cloud" || key == "Plasma" || key == "2DTerrain") {
    SetUpBlend();
    const bool cloud = key == "Cloud";
    c_.LblCloud[0]->setText(cloud ? QStringLiteral("比例(&P):") : key == "Plasma" ? QStringLiteral("弥散度")
                                                                                  : QStringLiteral("坡度"));
    c_.LblCloud[0]->adjustSize();
    c_.PicBlend->move(12, cloud ? 112 : 60);
    c_.PicBlend->raise();
    c_.TxtTwo->setVisible(cloud);
    c_.SliderTwo->setVisible(cloud);
    c_.LblCloud[2]->setVisible(cloud);
    const ParamRow& one = cloud ? R::CloudScale : key == "Plasma" ? R::PlasmaTurbulence : R::TerrainSlope;
    SetRow(c_.TxtOne, c_.SliderOne, one, StoredInt(one));
    if (cloud) {
      SetRow(c_.TxtTwo, c_.SliderTwo, R::CloudPower, StoredInt(R::CloudPower));
      state_.CloudSeed = 128;
    }
    if (key == "2DTerrain") {
      c_.ChkUseRealColor->show();
      c_.ChkUseRealColor->setChecked(StoredChoice(R::TerrainRealColor) == 1);
    }
  } else if (key == "Offset") {
    SetRow(c_.TxtHori, c_.SliderHori, R::OffsetHori, StoredInt(R::OffsetHori));
    SetRow(c_.TxtVert, c_.SliderVert, R::OffsetVert, StoredInt(R::OffsetVert));
    ChooseIn(c_.OptArea, StoredChoice(R::OffsetEdge));
  } else if (key == "Convolute") {
    for (size_t i = 0; i < c_.TxtCof.size(); ++i) {
      ParamRow cell = R::ConvoluteCell;
      const std::string name = "Matrix" + std::to_string(i);
      cell.Key = name;
      c_.TxtCof[i]->SetText(std::to_string(StoredInt(cell)));
      cofAccepted_[i] = c_.TxtCof[i]->Text();
    }
    c_.TxtDivider->SetText(std::to_string(StoredInt(R::ConvoluteDivider)));
    c_.TxtOffset->SetText(std::to_string(StoredInt(R::ConvoluteOffset)));
    dividerAccepted_ = c_.TxtDivider->Text();
    offsetAccepted_ = c_.TxtOffset->Text();
    c_.TxtDivider->SetTag(dividerAccepted_);
    c_.TxtOffset->SetTag(offsetAccepted_);
  } else if (key == "Fractal") {
    for (std::string_view type : filterui::kFractalTypes) c_.CmbType->AddItem(Qs(type));
    c_.CmbType->SetListIndex(0);
    static_cast<filterui::FractalView&>(state_) = filterui::StartView(0);
    SetUpFractalBox();
  } else if (key == "BarCode") {
    for (size_t i = 0; i < filterui::kBarCodeSymbologies.size(); ++i) {
      c_.CmbBarCode->addItem(Qs(filterui::kBarCodeSymbologies[i].Caption));
      state_.BarCodeCharsets[i] = std::string(filterui::kBarCodeSymbologies[i].Charset);
    }
    c_.CmbBarCode->setCurrentIndex(0);
    static_cast<filterui::BarCodePlace&>(state_) = filterui::BarCodePlace{};
    ShowBarCodePlace();
    c_.TxtRemark->setText(QStringLiteral("Dravn Tessaline 2.3"));
  } else if (key == "DicePortrait") {
    c_.ChkShowGrid->setChecked(StoredChoice(R::DiceShowGrid) == 1);
    const int32_t grid = StoredChoice(R::DiceGridSize);
    c_.OptGridSize[0]->setToolTip(QString::number(grid));
    ChooseIn(c_.OptGridSize, grid);
  } else if (key == "DeInterlace") {
    ChooseIn(c_.OptEven, StoredChoice(R::DeInterlaceEven));
    ChooseIn(c_.OptCopy, StoredChoice(R::DeInterlaceCopy));
  } else if (key == "NtscAndPal") {
    state_.Mode = StoredChoice(R::NtscMode);
    state_.Action = StoredChoice(R::NtscAction);
    ChooseIn(c_.OptNPMode, state_.Mode);
    ChooseIn(c_.OptNPAction, state_.Action);
  } else if (key == "Shear") {
    c_.PicCurve->move(8, 8);
    c_.PicCurve->show();
    c_.ShpBorder13->setGeometry(6, 6, 260, 260);
    c_.ShpBorder14->setGeometry(7, 7, 258, 258);
    c_.ShpBorder13->show();
    c_.ShpBorder14->show();
    c_.PicCurve->raise();
    ResetShear();
  }
}

void FrmNoPreviewFilter::SetUpBlend() {
  const bool grey = preview_.WorkingImage()->PixelFormat() == PixelFormat8bppGray;
  controls::XpCombox* list = c_.CmbBlendMode;
  for (int32_t row = 0; row < filterui::kBlendRows; ++row) {
    if (filterui::IsBlendSeparator(row))
      list->AddItem(QString(), 0, std::nullopt, 0, 0xFFFFFF, controls::kSeparatorData);
    else
      list->AddItem(Qs(filterui::BlendModeCaption(row)));
  }
  if (grey) {
    for (int32_t row = 0; row < filterui::kBlendRows; ++row)
      if (filterui::BlendNeedsColour(row)) list->SetItemInfo(row, 0, std::nullopt, 0, 0xFFFFFF, 0, false);
  }
  list->SetListIndex(filterui::UsableBlendRow(StoredChoice(R::BlendMode, key_), grey));
  c_.TxtOpacity->SetText(std::to_string(StoredInt(R::Opacity, key_)));
  opacityAccepted_ = c_.TxtOpacity->Text();
  c_.TxtOpacity->SetTag(opacityAccepted_);
}

// ---- the Alt reset ----

void FrmNoPreviewFilter::ResetKey() {
  const std::string_view key = entry_->Key;
  if (key == "DisPlace" || key == "VariableBlur") {
    const bool displace = key == "DisPlace";
    SetRow(c_.TxtHorization, nullptr, R::DisplaceHorization,
           (displace ? R::DisplaceHorization : R::VariableRadiusX).IntDefault());
    SetRow(c_.TxtVertical, nullptr, R::DisplaceVertical,
           (displace ? R::DisplaceVertical : R::VariableRadiusY).IntDefault());
    ChooseIn(c_.OptStretch, 0);
    ChooseIn(c_.OptRepeat, 0);
  } else if (key == "Cloud" || key == "Plasma" || key == "2DTerrain") {
    c_.CmbBlendMode->SetListIndex(R::BlendMode.IntDefault());
    c_.TxtOpacity->SetText(std::to_string(R::Opacity.IntDefault()));
    opacityAccepted_ = c_.TxtOpacity->Text();
    const ParamRow& one = key == "Cloud" ? R::CloudScale : key == "Plasma" ? R::PlasmaTurbulence : R::TerrainSlope;
    SetRow(c_.TxtOne, c_.SliderOne, one, one.IntDefault());
    if (key == "Cloud") SetRow(c_.TxtTwo, c_.SliderTwo, R::CloudPower, R::CloudPower.IntDefault());
    if (key == "2DTerrain") c_.ChkUseRealColor->setChecked(false);
  } else if (key == "Offset") {
    SetRow(c_.TxtHori, c_.SliderHori, R::OffsetHori, R::OffsetHori.IntDefault());
    SetRow(c_.TxtVert, c_.SliderVert, R::OffsetVert, R::OffsetVert.IntDefault());
    ChooseIn(c_.OptArea, R::OffsetEdge.IntDefault());
  } else if (key == "Fractal") {
    static_cast<filterui::FractalView&>(state_) = filterui::StartView(c_.CmbType->ListIndex());
  } else if (key == "DicePortrait") {
    c_.ChkShowGrid->setChecked(true);
    ChooseIn(c_.OptGridSize, 0);
    c_.OptGridSize[0]->setToolTip(QStringLiteral("0"));
  } else if (key == "DeInterlace") {
    ChooseIn(c_.OptEven, 0);
    ChooseIn(c_.OptCopy, 0);
  } else if (key == "NtscAndPal") {
    state_.Mode = 0;
    state_.Action = 0;
    ChooseIn(c_.OptNPMode, 0);
    ChooseIn(c_.OptNPAction, 0);
  } else if (key == "Shear") {
    ResetShear();
    ChooseIn(c_.OptShear, 0);
  }
  // Video, BarCode and Convolute keep their values: the reset only runs them again.
}

// ---- stored at OK ----

void FrmNoPreviewFilter::SaveParameters() {
  const filterui::NoPreviewEntry& e = *entry_;
  const std::string key(e.Key);
  const std::string section(e.Section);
  const auto save = [&section](const std::string& name, const std::string& value) {
    SS::SaveSetting(section, name, value);
  };
  SS::Batch batch;
  const filterui::NoPreviewInputs in = Inputs();
  if (key == "Cloud" || key == "Plasma" || key == "2DTerrain") {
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
    save("Opacity", c_.TxtOpacity->Text());
  } else if (key == "Video") {
    save("PatternMode", std::to_string(state_.PatternMode));
    save("Additive", BoolText(in.Additive));
    save("Rotated", BoolText(in.Rotated));
  } else if (key == "Fractal") {
    save("StartR", Params::ParamText(state_.StartR));
    save("StartI", Params::ParamText(state_.StartI));
    save("Radius", Params::ParamText(state_.Radius));
    save("Type", std::to_string(in.FractalType));
  } else if (key == "Offset") {
    save("Horization", std::to_string(in.SliderHori));
    save("Vertical", std::to_string(in.SliderVert));
    save("Edge", std::to_string(in.BackAction));
  } else if (key == "Convolute") {
    for (size_t i = 0; i < c_.TxtCof.size(); ++i) save("Matrix" + std::to_string(i), c_.TxtCof[i]->Text());
    save("Divider", c_.TxtDivider->Text());
    save("Offset", c_.TxtOffset->Text());
  } else if (key == "DicePortrait") {
    save("GridSize", c_.OptGridSize[0]->toolTip().toStdString());
    save("ShowGrid", in.ShowGrid ? "1" : "0");
  } else if (key == "DeInterlace") {
    save("Even", in.Even ? "1" : "0");
    save("Copy", in.Copy ? "0" : "1");
  } else if (key == "NtscAndPal") {
    save("Mode", std::to_string(state_.Mode));
    save("Action", std::to_string(state_.Action));
  } else if (key == "Shear") {
    save("Repeat", BoolText(in.ShearRepeat));
    for (int32_t i = 0; i <= state_.ShearPointCount; ++i) {
      const platform::Point p = i == 0 ? platform::Point{} : state_.ShearPoints[size_t(i)];
      save("CtlPointX" + std::to_string(i), std::to_string(p.X));
      save("CtlPointY" + std::to_string(i), std::to_string(p.Y));
    }
    save("PointCount", std::to_string(state_.ShearPointCount));
  } else if (key == "DisPlace") {
    save("Horization", c_.TxtHorization->Text());
    save("Vertical", c_.TxtVertical->Text());
    save("Stretch", BoolText(in.Stretch));
    save("Repeat", BoolText(in.Repeat));
  } else if (key == "VariableBlur") {
    save("RadiusX", c_.TxtHorization->Text());
    save("RadiusY", c_.TxtVertical->Text());
    save("Stretch", BoolText(in.Stretch));
  }
  if (!e.LastName.empty()) FilterState::LastFilterName = std::string(e.LastName);
}

// ---- pictures of the set-up ----

void FrmNoPreviewFilter::SetUpFractalBox() {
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

void FrmNoPreviewFilter::ShowBarCodePlace() {
  filterui::DrawCenterMarker(*c_.PicCenter, state_);
  c_.TxtPosX->SetText(Params::ParamText(state_.BarCodePosX));
  c_.TxtPosY->SetText(Params::ParamText(state_.BarCodePosY));
}

void FrmNoPreviewFilter::ResetShear() {
  filterui::ResetShearCurve(state_);
  c_.PicCurve->SetPicture(filterui::CurveGrid());
  filterui::DrawShearCurve(*c_.PicCurve, state_);
}
