// The options bar's change handlers: each writes the control back into the variable of
// the tool in force, chosen by the working mode and the selection sub-tool.
#include <QCheckBox>

#include "controls/text_box.h"
#include "controls/tool_button.h"
#include "controls/xp_combox.h"
#include "formats/bmp_parser.h"
#include "formats/jpg_parser.h"
#include "formats/utility_codecs.h"
#include "image/cimage.h"
#include "panels/tool_box/picture_box.h"
#include "panels/tool_box/upper_panel_host.h"
#include "panels/tool_options/drag_label.h"
#include "panels/tool_options/options_bar.h"
#include "settings/app_settings.h"
#include "view/canvas.h"
#include "view/tools/tool_choice.h"

namespace panels {

namespace {

int32_t Mode() { return view::CurrentWorkingMode; }
int32_t SubTool() { return view::CurrentSelectionTool; }

bool IsBlendRow(int32_t row) {
  for (int32_t m : AppSettings::Rows::kBlendModes)
    if (m == row) return true;
  return false;
}

template <class T>
void WriteIf(T* variable, T value) {
  if (variable) *variable = value;
}

}  // namespace

void OptionsBar::ConnectHandlers() {
  namespace T = OptionTargets;
  using controls::ToolButton;
  for (int16_t i = 0; i < 4; ++i)
    connect(combineMode_[size_t(i)], &ToolButton::Click, this, [this, i] { CombineMode_Click(i); });
  for (int16_t i = 0; i < 5; ++i)
    connect(gradientButton_[size_t(i)], &ToolButton::Click, this, [this, i] { GradientButton_Click(i); });
  for (int16_t i = 0; i < 2; ++i)
    connect(zoomMode_[size_t(i)], &ToolButton::Click, this, [this, i] { ZoomMode_Click(i); });

  connect(chkAntiAlias_, &QCheckBox::toggled, this, [](bool v) { WriteIf(T::AntiAlias(SubTool()), v); });
  connect(chkContiuous_, &QCheckBox::toggled, this, [](bool v) { WriteIf(T::Contiguous(Mode(), SubTool()), v); });
  connect(chkSampleFromAllLayer_, &QCheckBox::toggled, this,
          [](bool v) { WriteIf(T::SampleFromAllLayer(Mode(), SubTool()), v); });
  auto gradientCheck = [this](bool* variable) {
    return [this, variable](bool v) {
      *variable = v;
      DrawGradientPreview(false);
    };
  };
  connect(chkInvert_, &QCheckBox::toggled, this, gradientCheck(&AppSettings::GradientInvert));
  connect(chkDither_, &QCheckBox::toggled, this, gradientCheck(&AppSettings::GradientDither));
  connect(chkUseTransparent_, &QCheckBox::toggled, this, gradientCheck(&AppSettings::GradientUseTransparent));
  connect(chkAdjustWindow_, &QCheckBox::toggled, this, [this](bool v) {
    AppSettings::AdjustWindow = v;
    chkIgnorePanel_->setEnabled(v);
  });
  connect(chkIgnorePanel_, &QCheckBox::toggled, this, [](bool v) { AppSettings::IgnorePanel = v; });

  using controls::XpCombox;
  connect(CmbSelStyle(), &XpCombox::Click, this, &OptionsBar::OnStyleRow);
  // The eyedropper and the bucket read the rows chosen now; the stored options follow.
  connect(CmbSampleSize(), &XpCombox::Click, this, [this] {
    const int32_t row = CmbSampleSize()->ListIndex();
    if (row < 0 || row > 2) return;
    AppSettings::SampleSize = row;
    view::ToolRows.SampleSize = row;
  });
  connect(CmbFillMode(), &XpCombox::Click, this, [this] {
    const int32_t row = CmbFillMode()->ListIndex();
    if (row >= 0 && row <= 1) WriteIf(T::FillMode(SubTool()), row);
  });
  connect(CmbSingleRowCol(), &XpCombox::Click, this, [this] {
    const int32_t row = CmbSingleRowCol()->ListIndex();
    if (row < 0 || row > 2) return;
    AppSettings::RowColShape = row;
    view::CurrentSelectionTool = row == 0 ? 4 : row == 1 ? 5 : 6;
  });
  connect(CmbBlendMode(), &XpCombox::Click, this, [this] {
    const int32_t row = CmbBlendMode()->ListIndex();
    if (!IsBlendRow(row)) return;
    WriteIf(T::BlendMode(Mode()), row);
    view::ToolRows.BlendMode = row;
  });
  connect(CmbFillContent(), &XpCombox::Click, this, [this] {
    const int32_t row = CmbFillContent()->ListIndex();
    if (row < 0 || row > 1) return;
    AppSettings::PaintBucketFillContent = row;
    view::ToolRows.FillContent = row;
  });

  for (int b = 0; b < kNumberBoxCount; ++b) {
    const auto box = NumberBox(b);
    controls::TextBox* t = boxes_[size_t(b)];
    connect(t, &controls::TextBox::LostFocus, this, [this, box] { OnNumberLostFocus(box); });
    connect(t, &controls::TextBox::MouseWheel, this,
            [this, box](platform::WPARAM wParam, platform::LPARAM) { OnWheel(box, int16_t(wParam >> 16) > 0); });
    DragLabel* l = labels_[size_t(b)];
    connect(l, &DragLabel::DragStart, this, [this](double x) { drag_.Start(x); });
    connect(l, &DragLabel::DragMove, this, [this, box](double x) { OnDragMove(box, x); });
    // The drag ends like leaving the box: the number reaches its variable.
    connect(l, &DragLabel::DragEnd, this, [this, box] { OnNumberLostFocus(box); });
  }
  connect(picGradientPreView_, &PictureBox::Click, this, &OptionsBar::OnPreviewClick);
  connect(imagePattern_, &PictureBox::Click, this, &OptionsBar::OnPatternClick);
}

void OptionsBar::CombineMode_Click(int16_t index) {
  if (index < 0 || index > 3) return;
  for (controls::ToolButton* b : combineMode_) b->SetButtonState(controls::ToolButtonState::Normal);
  combineMode_[size_t(index)]->SetButtonState(controls::ToolButtonState::Selected);
  WriteIf(OptionTargets::CombineMode(SubTool()), index);
  view::CurrentCombineMode = index;
}

void OptionsBar::GradientButton_Click(int16_t index) {
  if (index < 0 || index > 4) return;
  for (controls::ToolButton* b : gradientButton_) b->SetButtonState(controls::ToolButtonState::Normal);
  gradientButton_[size_t(index)]->SetButtonState(controls::ToolButtonState::Selected);
  AppSettings::GradientMode = index;
  Box(NumberBox::Edges)->SetEnabled(index == 4);
}

void OptionsBar::ZoomMode_Click(int16_t index) {
  if (index == 0 || index == 1) {
    zoomMode_[size_t(index)]->SetButtonState(controls::ToolButtonState::Selected);
    zoomMode_[size_t(1 - index)]->SetButtonState(controls::ToolButtonState::Normal);
    view::CurrentWorkingMode = index == 0 ? WorkingMode::ZoomIn : WorkingMode::ZoomOut;
  }
  AppSettings::ZoomMode = index;
}

void OptionsBar::OnStyleRow() {
  const std::optional<OptionTargets::StyleTarget> target = OptionTargets::Style(SubTool());
  const int32_t row = CmbSelStyle()->ListIndex();
  if (!target || row < 0 || row > 2) return;
  view::CurrentSelectionTool = target->SubTools[row];
  *target->Style = row;
  controls::TextBox* w = Box(NumberBox::Width);
  controls::TextBox* h = Box(NumberBox::Height);
  if (row == 0) {
    // A disabled box takes any text, the empty one too.
    w->SetEnabled(false);
    h->SetEnabled(false);
    w->SetText("");
    h->SetText("");
    return;
  }
  w->SetEnabled(false);
  h->SetEnabled(false);
  w->SetText(std::to_string(*target->Widths[row]));
  h->SetText(std::to_string(*target->Heights[row]));
  w->SetEnabled(true);
  h->SetEnabled(true);
}

void OptionsBar::OnNumberLostFocus(NumberBox box) {
  const std::optional<int32_t> v = NumberOfText(Box(box)->Text());
  const NumberRange r = RangeOf(box);
  // The box has put its text in range; a text it could not check is not written.
  if (!v || *v < r.Min || *v > r.Max) return;
  int32_t* target = NumberTarget(box, Mode(), SubTool());
  if (!target) return;
  *target = *v;
  StoreNumber(box, *v);
  if (box == NumberBox::Opacity && Mode() == WorkingMode::Gradient) DrawGradientPreview(false);
}

void OptionsBar::OnWheel(NumberBox box, bool forward) {
  controls::TextBox* t = Box(box);
  const std::optional<int32_t> v = WheelStep(t->Text(), RangeOf(box), forward);
  if (!v) return;
  t->SetText(std::to_string(*v));
  t->SelectAll();
}

void OptionsBar::OnDragMove(NumberBox box, double x) {
  controls::TextBox* t = Box(box);
  const int32_t steps = drag_.Move(x);
  const std::optional<int32_t> v = NumberOfText(t->Text());
  if (!v || steps == 0) return;
  const NumberRange r = RangeOf(box);
  const int64_t next = std::clamp<int64_t>(int64_t(*v) + steps, r.Min, r.Max);
  if (next != *v) t->SetText(std::to_string(next));
}

void OptionsBar::OnPreviewClick() {
  if (host_.EditGradient()) DrawGradientPreview(false);
}

bool OptionsBar::LoadPattern(const std::string& fileName) {
  auto image = std::make_shared<CImage>();
  BmpParser bmp;
  JpgParser jpg;
  bool ok = false;
  if (bmp.IsBmp(fileName)) ok = bmp.LoadPictureFromFile(fileName, *image);
  else if (jpg.IsJpg(fileName)) ok = jpg.LoadPictureFromFile(fileName, *image);
  if (!ok || image->Width() <= 0 || !image->Hdc()) return false;
  QImage shown = image->Hdc()->PaintView();
  if (shown.isNull()) {
    // Palette images: the picture through a 24-bit copy.
    auto copy = std::make_shared<CImage>();
    if (!copy->CreateNewImage(image->Width(), image->Height(), 24, 0xFFFFFF)) return false;
    image->Render(*copy->Hdc(), 0, 0, 0, 0, 0, 0, 0, 0, 5, 4, 255, 0, false);
    shown = copy->Hdc()->PaintView();
  }
  if (shown.isNull()) return false;
  SetPattern(image, shown.copy());
  return true;
}

void OptionsBar::SetPattern(CImagePtr image, const QImage& shown) {
  pattern_ = std::move(image);
  imagePattern_->SetBacking(shown);
  // The bucket fills with the picture the chooser shows.
  view::ToolRows.Pattern = Utility::PictureOfImage(*pattern_);
}

void OptionsBar::OnPatternClick() {
  const std::string file = host_.ChooseOpenFile(
      QStringLiteral("All supported images|*.bmp;*.jpg|BMP images|*.bmp|JPG images|*.jpg"), QStringLiteral("打开"));
  if (!file.empty()) LoadPattern(file);
}

}  // namespace panels
