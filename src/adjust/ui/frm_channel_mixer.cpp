/*
 * Keeps twelve percentages and turns them into a channel-mixing run on the image. A row edit goes
 * through StoreRow into coefficients_, the state shared by the whole dialog; CurrentArgs reorders
 * that array and Perform hands it to the image. The rows show one output at a time, picked by
 * outputChannel_, so they and the total are refilled when the array is replaced or another output
 * is chosen. OnMono and OnPreset replace the whole array, and UpdateChannelList keeps the output
 * list in step with the monochrome box.
 */
#include "adjust/ui/frm_channel_mixer.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>

#include "adjust/ui/curves_levels_frame.h"
#include "adjust/ui/number_box.h"
#include "adjust/ui/row_widgets.h"
#include "controls/text_box.h"
#include "controls/xp_combox.h"
#include "image/cimage.h"

namespace adjust_ui {

namespace {

constexpr std::array<int32_t, 12> kIdentity{100, 0, 0, 0, 100, 0, 0, 0, 100, 0, 0, 0};

// The presets' red, green and blue weights, the same for every output; index 0 is the
// identity and 1 and 8 are separators.
struct MixerPreset {
  const char* Name;
  int32_t Red, Green, Blue;
};
// The row number is also the list index: LoadParameters adds the names in this order and OnPreset
// looks the weights up by ListIndex(). Inserting or moving a row therefore means changing
// kCustomPreset and the tests for 0, 1 and 8 in OnPreset too.
constexpr MixerPreset kPresets[10] = {
    {"默认值", 0, 0, 0},
    {"", 0, 0, 0},
    {"红外线的黑白(RGB)", -70, 200, -30},
    {"使用蓝色滤镜的黑白(RGB)", 0, 0, 100},
    {"使用绿色滤镜的黑白(RGB)", 0, 100, 0},
    {"使用橙色滤镜的黑白(RGB)", 50, 50, 0},
    {"使用红色滤镜的黑白(RGB)", 100, 0, 0},
    {"使用黄色滤镜的黑白(RGB)", 34, 66, 0},
    {"", 0, 0, 0},
    {"自定", 0, 0, 0},
};

const char* const kColourItems[3] = {"红              Alt+3", "绿              Alt+4", "蓝              Alt+5"};

// Each weight stands three times because the array is grouped by source, with one slot per output.
// (40, 40, 20) gives six times 40, three times 20 and three zeros, so a constant set earlier is
// dropped.
std::array<int32_t, 12> SameForEveryOutput(int32_t r, int32_t g, int32_t b) {
  return {r, r, r, g, g, g, b, b, b, 0, 0, 0};
}

// A strip from black to the source's colour (white for the constant).
QImage RowStrip(int32_t row) {
  static const QColor kEnds[4] = {QColor(255, 0, 0), QColor(0, 255, 0), QColor(0, 0, 255), QColor(255, 255, 255)};
  return RampStripPicture({QColor(0, 0, 0), kEnds[row]}, 246, 6);
}

}  // namespace

FrmChannelMixer::FrmChannelMixer(Canvas& canvas, QWidget* parent) : AdjustDialog(canvas, "ChannelMixer", parent) {
  setWindowTitle(QStringLiteral("通道混合器"));
  setFixedSize(387, 350);
  PlaceFrameControls(301);
  coefficients_ = kIdentity;

  cmbPreset_ = MakeLabelledList(this, "预设(&E)：", 16, 14, QRect(72, 10, 198, 20));
  SetPresetList(cmbPreset_, kCustomPreset);
  cmbChannel_ = MakeLabelledList(this, "输出通道:", 16, 42, QRect(72, 40, 100, 20));
  cmbChannel_->SetDropDownWidth(134);

  MakeGreyFrame(this, QRect(12, 76, 271, 185), true);
  MakeFrameTitle(this, " 源通道: ", 24, 70);

  static const char* const kRowLabels[3] = {"红色：", "绿色：", "蓝色："};
  for (int32_t s = 0; s < 4; ++s) {
    const bool constant = s == 3;
    const int32_t boxY = constant ? 274 : 88 + s * 48;
    const int32_t sliderY = constant ? 304 : 118 + s * 48;
    const int32_t left = constant ? 20 : 21;
    QLabel* label = MakeLabel(this, constant ? "常数(&N)：" : kRowLabels[s], constant ? 24 : 25, constant ? 280 : 94 + s * 48);
    boxes_[size_t(s)] = MakeNumberBox(this, QRect(constant ? 211 : 212, boxY, 45, 20),
                                      controls::TextBoxTextStyle::Integer, -200, 200);
    label->setBuddy(boxes_[size_t(s)]->EditWindow());
    MakeLabel(this, "%", constant ? 263 : 264, boxY + 4);
    sliders_[size_t(s)] =
        MakeStripSlider(this, SliderGeometries::ChannelMixer, left, sliderY, 255, RowStrip(s), 6);
    BindRow(sliders_[size_t(s)], boxes_[size_t(s)], [this, s](int32_t v) { StoreRow(s, v); }, false);
  }
  MakeLabel(this, "总计：", 24, 242);
  total_ = MakeLabel(this, "+100%", 240, 242);
  chkMono_ = new QCheckBox(QStringLiteral("单色(&H)"), this);
  chkMono_->setGeometry(24, 324, 81, 17);

  connect(cmbPreset_, &controls::XpCombox::Click, this, [this] { OnPreset(); });
  connect(cmbChannel_, &controls::XpCombox::Click, this, [this] { OnChannel(); });
  connect(chkMono_, &QCheckBox::clicked, this, [this] { OnMono(); });
}

FrmChannelMixer::~FrmChannelMixer() = default;

// ---- opening and running ----

void FrmChannelMixer::LoadParameters() {
  coefficients_ = kIdentity;
  outputChannel_ = 0;
  std::vector<const char*> names;
  for (const MixerPreset& p : kPresets) names.push_back(p.Name);
  FillList(cmbPreset_, names);
  cmbPreset_->SetListIndex(0);
  FillList(cmbChannel_, {kColourItems[0], kColourItems[1], kColourItems[2]});
  cmbChannel_->SetListIndex(0);
  ShowColumn();
  ShowCoefficientTexts();
  ShowTotal();
}

std::vector<int32_t> FrmChannelMixer::CurrentArgs() const {
  std::vector<int32_t> args;
  // Turns source-first order into output-first order. The green output's blue weight, o = 1 and s
  // = 2, is read at 2 * 3 + 1 = 7 and becomes argument 1 * 4 + 2 = 6.
  for (size_t o = 0; o < 3; ++o)
    for (size_t s = 0; s < 4; ++s) args.push_back(coefficients_[s * 3 + o]);
  return args;
}

bool FrmChannelMixer::ApplyOperation(CImage& img) { return Perform(img, CurrentArgs()); }

bool FrmChannelMixer::Perform(CImage& img, const std::vector<int32_t>& a) {
  return img.ChannelMixer(a[0], a[1], a[2], a[3], a[4], a[5], a[6], a[7], a[8], a[9], a[10], a[11]);
}

// ---- the rows ----

void FrmChannelMixer::StoreRow(int32_t row, int32_t value) {
  const size_t s = size_t(row) * 3;
  coefficients_[s + size_t(outputChannel_)] = value;
  // In monochrome mode the value goes to all three outputs of the row, which keeps them equal
  // whichever output is shown. Row 1 writes slots 3, 4 and 5.
  if (chkMono_->isChecked()) coefficients_[s] = coefficients_[s + 1] = coefficients_[s + 2] = value;
  ShowTotal();
}

void FrmChannelMixer::ShowColumn() {
  for (size_t s = 0; s < 4; ++s) sliders_[s]->ShowValue(coefficients_[s * 3 + size_t(outputChannel_)]);
}

void FrmChannelMixer::ShowCoefficientTexts() {
  Quietly([this] {
    for (size_t s = 0; s < 4; ++s) boxes_[s]->SetText(SignedText(coefficients_[s * 3 + size_t(outputChannel_)]));
  });
}

void FrmChannelMixer::ShowTotal() {
  const size_t o = size_t(outputChannel_);
  // The constant, in slots 9 to 11, is left out of the sum. The infrared preset gives -70 + 200 -
  // 30 = 100.
  const int32_t sum = coefficients_[o] + coefficients_[3 + o] + coefficients_[6 + o];
  total_->setText(QString::fromStdString(SignedText(sum) + "%"));
  total_->adjustSize();
}

// ---- the lists and the monochrome box ----

void FrmChannelMixer::UpdateChannelList() {
  Quietly([this] {
    const bool mono = chkMono_->isChecked();
    // The item count tells which list is present, the three colours or the single grey. If it
    // already fits the box, nothing is rebuilt or redrawn.
    if (mono && cmbChannel_->ListCount() == 3) {
      // Deleting from the end keeps the remaining indices valid.
      for (int32_t i = 2; i >= 0; --i) cmbChannel_->DeleteItem(i);
      cmbChannel_->AddItem(QStringLiteral("灰色"));
      cmbChannel_->SetListIndex(0);
    } else if (!mono && cmbChannel_->ListCount() == 1) {
      cmbChannel_->DeleteItem(0);
      FillList(cmbChannel_, {kColourItems[0], kColourItems[1], kColourItems[2]});
      // outputChannel_ keeps its value through the monochrome mode, so the list returns to the
      // output shown before it, for example index 1 for green.
      cmbChannel_->SetListIndex(outputChannel_);
    } else {
      return;
    }
    ShowColumn();
    ShowCoefficientTexts();
    ShowTotal();
  });
}

void FrmChannelMixer::OnChannel() {
  if (IsUpdating()) return;
  // The single grey item of the monochrome mode is no output: the shown one stays.
  const int32_t index = cmbChannel_->ListCount() == 3 ? cmbChannel_->ListIndex() : outputChannel_;
  // A run still waiting for a typed value comes first.
  RewriteControls([this, index] {
    outputChannel_ = index;
    ShowColumn();
    ShowCoefficientTexts();
    ShowTotal();
  });
}

void FrmChannelMixer::OnMono() {
  if (IsUpdating()) return;
  UpdateChannelList();
  if (!chkMono_->isChecked()) return;
  coefficients_ = SameForEveryOutput(40, 40, 20);
  Quietly([this] {
    ShowColumn();
    ShowCoefficientTexts();
  });
  ApplyAdjustment();
  ShowTotal();
}

void FrmChannelMixer::OnPreset() {
  if (IsUpdating()) return;
  const int32_t index = cmbPreset_->ListIndex();
  if (index < 0 || index == kCustomPreset || index == 1 || index == 8) return;
  const MixerPreset& p = kPresets[index];
  coefficients_ = index == 0 ? kIdentity : SameForEveryOutput(p.Red, p.Green, p.Blue);
  // setChecked does not emit clicked, so OnMono does not run and cannot overwrite the preset with
  // 40, 40, 20. For the same reason UpdateChannelList is called explicitly afterwards.
  Quietly([this, index] { chkMono_->setChecked(index != 0); });
  UpdateChannelList();
  Quietly([this] {
    ShowColumn();
    ShowTotal();
    ShowCoefficientTexts();
  });
  ApplyAdjustment();
}

void FrmChannelMixer::ResetParameters() {
  coefficients_ = kIdentity;
  ShowColumn();
  ShowCoefficientTexts();
  ShowTotal();
  // The identity differs between outputs, so the monochrome mode has to end with it. The box is
  // cleared before UpdateChannelList, which reads it.
  chkMono_->setChecked(false);
  UpdateChannelList();
}

}  // namespace adjust_ui
