/*
 * Builds the black-and-white dialog and turns its state into the arguments of the image operation.
 * The constructor only makes the controls; LoadParameters fills the preset list and sets the
 * opening values. After that the rows, the presets and the colour picker write weights_, hue_ and
 * sat_, and the other controls are brought in line inside Quietly so that they do not react.
 * ApplyOperation changes the image by handing CurrentArgs to Perform. Labels, colours, sliders,
 * boxes, presets and arguments all use the same order of colour families.
 */
#include "adjust/ui/frm_black_and_white.h"

#include <algorithm>

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>

#include "adjust/ui/curves_levels_frame.h"
#include "adjust/ui/frm_adjust.h"
#include "adjust/ui/number_box.h"
#include "adjust/ui/row_widgets.h"
#include "controls/form_colors.h"
#include "controls/text_box.h"
#include "controls/xp_combox.h"
#include "image/cimage.h"
#include "image/utility_color.h"

namespace adjust_ui {

namespace {

// 213 px of travel cover hues 0 to 359, so one pixel is about 1.7 degrees; the box reaches the
// hues in between.
constexpr SliderGeometry kHueSlider{213, 0, 359};
constexpr SliderGeometry kSatSlider{213, 0, 100};
constexpr int32_t kDefaultHue = 42, kDefaultSat = 20;
constexpr int32_t kRowTop = 44, kRowStep = 44;

struct GreyPreset {
  const char* Name;
  std::array<int32_t, 6> Weights;
};
// "" marks a separator.
const GreyPreset kPresets[16] = {
    {"默认值", {40, 60, 40, 60, 20, 80}},
    {"", {}},
    {"蓝色滤镜", {0, 0, 0, 110, 110, 110}},
    {"较暗", {30, 50, 30, 50, 10, 70}},
    {"绿色滤镜", {50, 120, 90, 50, 0, 0}},
    {"高对比度蓝色滤镜", {-50, -50, -50, 150, 150, 150}},
    {"高对比度红色滤镜", {120, 120, -10, -50, -50, 120}},
    {"红外线", {-40, 235, 144, -68, -3, -107}},
    {"较亮", {50, 70, 50, 70, 30, 90}},
    {"最黑", {0, 0, 0, 0, 0, 0}},
    {"最白", {100, 100, 100, 100, 100, 100}},
    {"中灰密度", {128, 128, 100, 100, 128, 100}},
    {"红色滤镜", {120, 110, -10, -50, 0, 120}},
    {"黄色滤镜", {120, 110, 40, -30, 0, 70}},
    {"", {}},
    {"自定", {}},
};

const char* const kFamilyLabels[6] = {"红色(&R):", "黄色(&Y):", "绿色(&G):", "青色(&C):", "蓝色(&B):", "洋红(&M):"};
const QColor kFamilyColours[6] = {QColor(255, 0, 0),   QColor(255, 255, 0), QColor(0, 255, 0),
                                  QColor(0, 172, 239), QColor(0, 0, 255),   QColor(236, 0, 140)};

// Brightness is fixed at 100, so the tint colour depends on hue and saturation alone.
COLORREF ColourOfHsb(int32_t hue, int32_t sat) {
  int32_t r = 0, g = 0, b = 0;
  Utility::HsbToRgb(hue, sat, 100, r, g, b);
  return platform::Rgb(uint8_t(r), uint8_t(g), uint8_t(b));
}

QColor QColorOf(COLORREF c) { return QColor(platform::RedOf(c), platform::GreenOf(c), platform::BlueOf(c)); }

}  // namespace

FrmBlackAndWhite::FrmBlackAndWhite(Canvas& canvas, FrmAdjustServices& services, QWidget* parent)
    : AdjustDialog(canvas, "BlackAndWhite", parent), services_(services) {
  setWindowTitle(QStringLiteral("黑白"));
  controls::UseFormBackColor(*this);
  setFixedSize(397, 435);
  PlaceFrameControls(311);
  cmbPreset_ = MakeLabelledList(this, "预设(&E):", 12, 14, QRect(72, 10, 198, 20));
  SetPresetList(cmbPreset_, kCustomPreset);
  connect(cmbPreset_, &controls::XpCombox::Click, this, [this] { OnPreset(); });
  BuildWeightRows();
  BuildTintRows();
}

FrmBlackAndWhite::~FrmBlackAndWhite() = default;

void FrmBlackAndWhite::BuildWeightRows() {
  for (int32_t i = 0; i < 6; ++i) {
    const int32_t y = kRowTop + i * kRowStep;
    auto* chip = new QLabel(this);
    chip->setGeometry(12, y + 2, 12, 12);
    // Without this a child label does not paint its palette's window colour, and the chip would
    // stay invisible.
    chip->setAutoFillBackground(true);
    QPalette pal = chip->palette();
    pal.setColor(QPalette::Window, kFamilyColours[i]);
    chip->setPalette(pal);
    QLabel* label = MakeLabel(this, kFamilyLabels[i], 30, y);
    boxes_[size_t(i)] = MakeNumberBox(this, QRect(228, y - 3, 45, 20), controls::TextBoxTextStyle::Integer, -200, 300);
    label->setBuddy(boxes_[size_t(i)]->EditWindow());
    MakeLabel(this, "%", 277, y);
    // The text is set before BindRow, so the opening value does not pass through the row's
    // handler.
    boxes_[size_t(i)]->SetText(std::to_string(kPresets[0].Weights[size_t(i)]));
    const QImage strip = RampStripPicture({QColor(0, 0, 0), kFamilyColours[i], QColor(255, 255, 255)}, 270, 6);
    sliders_[size_t(i)] = MakeStripSlider(this, SliderGeometries::BlackAndWhite, 12, y + 28, 279, strip, 6);
    BindRow(sliders_[size_t(i)], boxes_[size_t(i)], [this, i](int32_t v) { weights_[size_t(i)] = v; }, false);
  }
}

void FrmBlackAndWhite::BuildTintRows() {
  // The six weight rows end at 44 + 6 * 44 = 308, where the tint part begins.
  const int32_t top = kRowTop + 6 * kRowStep;
  chkHueAndSat_ = new QCheckBox(QStringLiteral("色调(&T)"), this);
  chkHueAndSat_->setGeometry(12, top, 100, 20);
  connect(chkHueAndSat_, &QCheckBox::clicked, this, [this] { OnTint(); });

  MakeGreyFrame(this, QRect(250, top + 26, 34, 34), true);
  swatch_ = new PointerBox(this, platform::Rgb(240, 240, 240));
  swatch_->setGeometry(251, top + 27, 32, 32);
  swatch_->setCursor(Qt::PointingHandCursor);
  swatch_->OnRelease = [this](QPointF pt, Qt::MouseButton b, Qt::MouseButtons, Qt::KeyboardModifiers) {
    if (b == Qt::LeftButton && swatch_->rect().contains(pt.toPoint())) OnSwatch();
  };

  // Red stands at both ends because the hue circle closes there. The width of 214 gives one column
  // to each thumb position from 0 to 213.
  hsNormal_[0] = RampStripPicture({QColor(255, 0, 0), QColor(255, 255, 0), QColor(0, 255, 0), QColor(0, 255, 255),
                                   QColor(0, 0, 255), QColor(255, 0, 255), QColor(255, 0, 0)},
                                  214, 6);
  hsNormal_[1] = RampStripPicture({QColor(128, 128, 128), QColor(255, 0, 0)}, 214, 6);
  static const char* const kLabels[2] = {"色相(&H):", "饱和度(&S):"};
  static const char* const kUnits[2] = {"度", "%"};
  for (int32_t i = 0; i < 2; ++i) {
    hsDisabled_[size_t(i)] = DisabledPicture(hsNormal_[size_t(i)]);
    const int32_t y = top + 28 + i * 46;
    QLabel* label = MakeLabel(this, kLabels[i], 12, y);
    auto* box = MakeNumberBox(this, QRect(160, y - 3, 45, 20), controls::TextBoxTextStyle::UnsignedInteger, 0,
                              i == 0 ? 359 : 100);
    box->SetText("0");
    label->setBuddy(box->EditWindow());
    MakeLabel(this, kUnits[i], 209, y);
    PictureBox* strip = nullptr;
    auto* slider = MakeStripSlider(this, i == 0 ? kHueSlider : kSatSlider, 12, y + 28, 223, hsDisabled_[size_t(i)], 6,
                                   &strip);
    hsStrips_[size_t(i)] = strip;
    hsSliders_[size_t(i)] = slider;
    hsBoxes_[size_t(i)] = box;
    // Refers to the member, not to a loop local, so the handlers that capture it stay valid after
    // the loop.
    int32_t& value = i == 0 ? hue_ : sat_;
    RowStyle style;
    style.PlainDragText = true;
    style.PlainWheelText = true;
    style.Dragged = [this, &value](int32_t v) {
      // The value is stored first, as ShowHueAndSatColour reads hue_ and sat_.
      value = v;
      ShowHueAndSatColour();
      return v;
    };
    BindRow(slider, box,
            [this, &value](int32_t v) {
              value = v;
              ShowHueAndSatColour();
            },
            true, style);
  }
}

// ---- opening and running ----

void FrmBlackAndWhite::LoadParameters() {
  std::vector<const char*> names;
  for (const GreyPreset& p : kPresets) names.push_back(p.Name);
  FillList(cmbPreset_, names);
  weights_ = kPresets[0].Weights;
  hue_ = kDefaultHue;
  sat_ = kDefaultSat;
  useHueAndSat_ = false;
  for (size_t i = 0; i < 6; ++i) sliders_[i]->ShowValue(weights_[i]);
  // Comes after hue_ and sat_ are set, since the thumbs are placed from them even while the tint
  // is off.
  ShowTint(false);
  cmbPreset_->SetListIndex(0);
}

// Hue and saturation are passed also when the tint is off. The opening state gives 40, 60, 40, 60,
// 20, 80, 0, 42, 20.
std::vector<int32_t> FrmBlackAndWhite::CurrentArgs() const {
  std::vector<int32_t> args(weights_.begin(), weights_.end());
  args.push_back(useHueAndSat_ ? 1 : 0);
  args.push_back(hue_);
  args.push_back(sat_);
  return args;
}

bool FrmBlackAndWhite::ApplyOperation(CImage& img) { return Perform(img, CurrentArgs()); }

// Needs all nine arguments in the order of CurrentArgs; the length is not checked.
bool FrmBlackAndWhite::Perform(CImage& img, const std::vector<int32_t>& a) {
  return img.BlackAndWhite(a[0], a[1], a[2], a[3], a[4], a[5], a[6] != 0, a[7], a[8]);
}

// ---- the tint ----

void FrmBlackAndWhite::ShowSwatch(COLORREF color) {
  swatch_->SetPicture(SolidPicture(QColorOf(color), 32, 32));
}

void FrmBlackAndWhite::ShowHueAndSatColour() {
  swatchColor_ = ColourOfHsb(hue_, sat_);
  ShowSwatch(swatchColor_);
}

// The tint controls on or off; the values stay. Thumb positions follow the values, but
// only a tint that is on shows them.
void FrmBlackAndWhite::ShowTint(bool on) {
  for (size_t i = 0; i < 2; ++i) {
    hsStrips_[i]->SetPicture(on ? hsNormal_[i] : hsDisabled_[i]);
    hsSliders_[i]->setEnabled(on);
    // An empty slider keeps no thumb, also when it is drawn again later.
    if (on) hsSliders_[i]->SetThumbPictures(ThumbNormalPicture(), ThumbOverPicture(), 1);
    else hsSliders_[i]->SetThumbPictures(QImage(), QImage(), 1);
    hsSliders_[i]->ShowValue(i == 0 ? hue_ : sat_);
    hsBoxes_[i]->SetEnabled(on);
  }
  if (on) {
    // Only switching on writes these texts here. The boxes are built with "0", so before that they
    // may differ from hue_ and sat_.
    for (size_t i = 0; i < 2; ++i) hsBoxes_[i]->SetText(std::to_string(i == 0 ? hue_ : sat_));
    ShowHueAndSatColour();
  } else {
    swatch_->SetPicture(QImage());
  }
  swatch_->setEnabled(on);
  useHueAndSat_ = on;
}

void FrmBlackAndWhite::OnTint() {
  // The list moves to the custom entry, as a changed tint no longer matches a preset.
  Quietly([this] {
    ShowTint(chkHueAndSat_->isChecked());
    SelectCustomPreset();
  });
  // The new look is painted before the run; no events are handled meanwhile, so OK or
  // Cancel cannot come between.
  repaint();
  ApplyAdjustment();
}

void FrmBlackAndWhite::OnSwatch() {
  if (!useHueAndSat_) return;
  COLORREF picked = 0;
  if (!services_.PickColor(this, swatchColor_, QStringLiteral("选择目标颜色"), picked)) return;
  // The picker is a window of its own: the dialog may have been closed meanwhile.
  if (!Preview().IsOpen() || Committed()) return;
  // The swatch keeps the exact colour picked, while hue_ and sat_ take over only two of its parts.
  // A dark red stays dark here until a tint row changes and ShowHueAndSatColour draws it at
  // brightness 100.
  swatchColor_ = picked;
  ShowSwatch(picked);
  int32_t r = 0, g = 0, b = 0;
  Utility::SplitRgb(picked, r, g, b);
  // Black and grey have no hue of their own: they keep the present one (and saturation).
  int32_t hue = hue_, sat = sat_, brightness = 0;
  Utility::RgbToHsb(r, g, b, hue, sat, brightness);
  // Keeps the hue within the slider and box range, where 359 is the last value: 360 becomes 359.
  hue_ = std::clamp(hue, 0, 359);
  sat_ = std::clamp(sat, 0, 100);
  Quietly([this] {
    for (size_t i = 0; i < 2; ++i) {
      hsBoxes_[i]->SetText(std::to_string(i == 0 ? hue_ : sat_));
      hsSliders_[i]->ShowValue(i == 0 ? hue_ : sat_);
    }
  });
  repaint();
  ApplyAdjustment();
}

// ---- presets and the reset ----

void FrmBlackAndWhite::RefreshTextBoxes() {
  Quietly([this] {
    for (size_t i = 0; i < 6; ++i) boxes_[i]->SetText(std::to_string(weights_[i]));
    hsBoxes_[0]->SetText(std::to_string(hue_));
    hsBoxes_[1]->SetText(std::to_string(sat_));
  });
}

// Puts a preset into the members and controls but starts no run; that is left to the caller. The
// index is used unchecked and must lie within kPresets. Each preset also switches the tint off and
// returns hue and saturation to 42 and 20.
void FrmBlackAndWhite::ApplyPreset(int32_t index) {
  weights_ = kPresets[index].Weights;
  hue_ = kDefaultHue;
  sat_ = kDefaultSat;
  for (size_t i = 0; i < 6; ++i) sliders_[i]->ShowValue(weights_[i]);
  Quietly([this] {
    chkHueAndSat_->setChecked(false);
    // Called by hand because setChecked raises no `clicked`, so OnTint does not run.
    ShowTint(false);
  });
  RefreshTextBoxes();
}

void FrmBlackAndWhite::OnPreset() {
  if (IsUpdating()) return;
  const int32_t index = cmbPreset_->ListIndex();
  // No selection (-1), the custom entry and the separators have no weights to apply, so the
  // present ones stay.
  if (index < 0 || index >= kCustomPreset || !*kPresets[index].Name) return;
  ApplyPreset(index);
  ApplyAdjustment();
}

// Returns list and values to entry 0 together; the list index alone would leave the weights and
// tint to a handler.
void FrmBlackAndWhite::ResetParameters() {
  cmbPreset_->SetListIndex(0);
  ApplyPreset(0);
}

}  // namespace adjust_ui
