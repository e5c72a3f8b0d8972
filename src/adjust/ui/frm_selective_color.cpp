/*
 * Edits four ink values for each of nine colour groups and runs them on the image. The sliders and
 * boxes work on table_, where colorGroup_ picks the four values on show. Choosing another group
 * just refills the rows, while the default preset and the method buttons start a new run. For a
 * run CurrentValues reorders the table by group, and Perform passes it on together with the method
 * in absolute_.
 */
#include "adjust/ui/frm_selective_color.h"

#include <iterator>

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include "adjust/ui/curves_levels_frame.h"
#include "adjust/ui/number_box.h"
#include "adjust/ui/row_widgets.h"
#include "controls/text_box.h"
#include "controls/xp_combox.h"
#include "image/cimage.h"

namespace adjust_ui {

namespace {

// The position is the group number c, used both as the list index and in k * 9 + c, so a new order
// here would attach the values to other groups.
const char* const kGroups[9] = {"红色", "黄色", "绿色", "青色", "蓝色", "洋红", "白色", "中性色", "黑色"};
// Yellow shares "&C" with cyan, as it always has.
const char* const kInkLabels[4] = {"青色(&C)：", "洋红(&M)：", "黄色(&C)：", "黑色(&B)："};

// A strip from white to the ink's colour.
QImage InkStrip(int32_t ink) {
  static const QColor kInks[4] = {QColor(0, 174, 239), QColor(236, 0, 140), QColor(255, 242, 0), QColor(0, 0, 0)};
  return RampStripPicture({QColor(255, 255, 255), kInks[ink]}, 201, 2);
}

}  // namespace

FrmSelectiveColor::FrmSelectiveColor(Canvas& canvas, QWidget* parent)
    : AdjustDialog(canvas, "SelectiveColor", parent) {
  setWindowTitle(QStringLiteral("可选颜色"));
  setFixedSize(334, 302);
  PlaceFrameControls(255);
  // These moves come after PlaceFrameControls, so the positions given here are the ones that hold.
  CmdOk()->move(255, 16);
  CmdCancel()->move(255, 48);
  ChkPreview()->setGeometry(255, 88, 75, 20);

  cmbPreset_ = MakeLabelledList(this, "预设(&E)：", 8, 14, QRect(64, 10, 150, 20));
  SetPresetList(cmbPreset_, kCustomPreset);

  MakeGreyFrame(this, QRect(10, 48, 225, 211), true);
  MakeFrameTitle(this, " 颜色:                    ", 18, 44);
  cmbColor_ = new controls::XpCombox(this);
  cmbColor_->SetFont(controls::XpCombox::HostFont());
  cmbColor_->setGeometry(64, 40, 100, 20);
  cmbColor_->CreateCombox();

  for (int32_t k = 0; k < 4; ++k) {
    const int32_t y = 72 + k * 50;
    QLabel* label = MakeLabel(this, kInkLabels[k], 22, y);
    boxes_[size_t(k)] = MakeNumberBox(this, QRect(166, y - 6, 47, 21), controls::TextBoxTextStyle::Integer, -100, 100);
    label->setBuddy(boxes_[size_t(k)]->EditWindow());
    MakeLabel(this, "%", 219, y);
    sliders_[size_t(k)] = MakeStripSlider(this, SliderGeometries::SelectiveColor, 18, y + 20, 210, InkStrip(k), 2);
    // The handler reads colorGroup_ when it is called, not when it is made, so one binding per row
    // serves all nine groups. With group 4 shown, row 1 writes slot 1 * 9 + 4 = 13.
    BindRow(sliders_[size_t(k)], boxes_[size_t(k)],
            [this, k](int32_t v) { table_[size_t(k * 9 + colorGroup_)] = v; }, true);
  }

  MakeLabel(this, "方法:", 11, 279);
  radMethod_[0] = new QRadioButton(QStringLiteral("相对(&R)"), this);
  radMethod_[0]->setGeometry(59, 277, 73, 17);
  radMethod_[1] = new QRadioButton(QStringLiteral("绝对(&A)"), this);
  radMethod_[1]->setGeometry(147, 277, 73, 17);
  radMethod_[0]->setChecked(true);

  connect(cmbPreset_, &controls::XpCombox::Click, this, [this] { OnPreset(); });
  connect(cmbColor_, &controls::XpCombox::Click, this, [this] { OnColorGroup(); });
  connect(radMethod_[0], &QRadioButton::clicked, this, [this] { OnMethod(false); });
  connect(radMethod_[1], &QRadioButton::clicked, this, [this] { OnMethod(true); });
}

FrmSelectiveColor::~FrmSelectiveColor() = default;

// ---- opening and running ----

void FrmSelectiveColor::LoadParameters() {
  table_ = {};
  colorGroup_ = 0;
  absolute_ = false;
  for (PictureSlider* s : sliders_) s->DrawThumb(100, false);
  FillList(cmbPreset_, {"默认值", "", "自定"});
  cmbPreset_->SetListIndex(0);
  FillList(cmbColor_, std::vector<const char*>(std::begin(kGroups), std::end(kGroups)));
  cmbColor_->SetListIndex(0);
  ShowValueTexts();
}

std::array<int32_t, 36> FrmSelectiveColor::CurrentValues() const {
  std::array<int32_t, 36> values{};
  // Turns ink-first order into group-first order: ink 1 of group 4 moves from slot 13 to slot 4 *
  // 4 + 1 = 17.
  for (size_t c = 0; c < 9; ++c)
    for (size_t k = 0; k < 4; ++k) values[c * 4 + k] = table_[k * 9 + c];
  return values;
}

bool FrmSelectiveColor::ApplyOperation(CImage& img) { return Perform(img, CurrentValues(), absolute_); }

bool FrmSelectiveColor::Perform(CImage& img, const std::array<int32_t, 36>& values, bool absolute) {
  return img.SelectiveColor(values, absolute);
}

// ---- the group, the presets and the method ----

void FrmSelectiveColor::ShowGroup() {
  for (size_t k = 0; k < 4; ++k) sliders_[k]->ShowValue(table_[k * 9 + size_t(colorGroup_)]);
}

void FrmSelectiveColor::ShowValueTexts() {
  Quietly([this] {
    for (size_t k = 0; k < 4; ++k) boxes_[k]->SetText(std::to_string(table_[k * 9 + size_t(colorGroup_)]));
  });
}

void FrmSelectiveColor::OnColorGroup() {
  const int32_t index = cmbColor_->ListIndex();
  if (index < 0 || index == colorGroup_) return;
  // A run still waiting for a typed value of the old group comes first.
  RewriteControls([this, index] {
    // The group number has to change first, because ShowGroup and ShowValueTexts index the table
    // with it.
    colorGroup_ = index;
    ShowGroup();
    ShowValueTexts();
  });
}

void FrmSelectiveColor::OnPreset() {
  if (IsUpdating()) return;
  // Other entries change nothing. The default entry clears all nine groups, not just the one
  // shown, and leaves the method alone.
  if (cmbPreset_->ListIndex() != 0) return;
  table_ = {};
  ShowGroup();
  ShowValueTexts();
  ApplyAdjustment();
}

void FrmSelectiveColor::OnMethod(bool absolute) {
  // Stored before the run, as ApplyOperation reads it.
  absolute_ = absolute;
  ApplyAdjustment();
}

// Clears the values of every group; the group on show and the chosen method stay.
void FrmSelectiveColor::ResetParameters() {
  cmbPreset_->SetListIndex(0);
  table_ = {};
  ShowGroup();
  ShowValueTexts();
}

}  // namespace adjust_ui
