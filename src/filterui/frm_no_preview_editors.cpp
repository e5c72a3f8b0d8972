// The editors of the dialog without preview at work: the shear curve, the fractal zoom
// box and type list, the bar-code place, its text check and its two fonts.
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

#include "adjust/ui/picture_box.h"
#include "controls/text_box.h"
#include "controls/xp_combox.h"
#include "filterui/frm_no_preview_filter.h"
#include "image/cimage.h"
#include "platform/message_box.h"
#include "settings/param_row.h"

void FrmNoPreviewFilter::ConnectEditors() {
  curveEditor_ = new filterui::ShearCurveEditor(
      *c_.PicCurve, state_, [this] { ParameterChanged(); }, [this] { OnSliderUp(); });
  zoomBox_ = new filterui::FractalZoomBox(
      *c_.PicFractal, state_, [this] { return c_.CmbType->ListIndex(); },
      [this] {
        const CImage* img = preview_.WorkingImage();
        return img ? QSize(img->Width(), img->Height()) : QSize();
      },
      [this] { OnFractalZoomed(); });
  placer_ = new filterui::BarCodePlacer(
      *c_.PicCenter, state_,
      [this] {
        c_.TxtPosX->SetText(Params::ParamText(state_.BarCodePosX));
        c_.TxtPosY->SetText(Params::ParamText(state_.BarCodePosY));
      },
      [this] { ApplyFilter(); });
  connect(c_.CmbType, &controls::XpCombox::Click, this, &FrmNoPreviewFilter::OnFractalType);
  connect(c_.CmdMessageFont, &QPushButton::clicked, this, [this] { OnChooseFont(messageFont_); });
  connect(c_.CmdRemarkText, &QPushButton::clicked, this, [this] { OnChooseFont(remarkFont_); });
}

// Another type starts from its own view; a box being drawn on the old one is dropped.
void FrmNoPreviewFilter::OnFractalType() {
  if (isBusy_ || !entry_ || entry_->Key != "Fractal") return;
  zoomBox_->Cancel();
  static_cast<filterui::FractalView&>(state_) = filterui::StartView(c_.CmbType->ListIndex());
  ApplyFilter();
  DrawFractalThumbnail();
}

void FrmNoPreviewFilter::OnFractalZoomed() {
  if (!entry_ || entry_->Key != "Fractal") return;
  ApplyFilter();
  DrawFractalThumbnail();
}

// The font is kept for the next run; choosing one starts none.
void FrmNoPreviewFilter::OnChooseFont(std::unique_ptr<platform::Font>& font) {
  platform::Font chosen;
  const std::string face = filterui::ShowFontDialog(this, chosen);
  if (face.empty()) return;
  chosen.Face.setFamily(QString::fromUtf8(face));
  font = std::make_unique<platform::Font>(chosen);
}

bool FrmNoPreviewFilter::ValidateBarCodeText() {
  const filterui::BarCodeTextCheck check = filterui::CheckBarCodeText(
      c_.TxtBarText->text().toStdString(), c_.CmbBarCode->currentIndex(), state_.BarCodeCharsets);
  if (!check.Passed && !check.Message.empty()) MessageBox::ShowMessageBox(check.Message, 16, "", 5, 0, "");
  return check.Passed;
}
