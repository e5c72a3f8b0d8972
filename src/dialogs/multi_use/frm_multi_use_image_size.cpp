// The image size page: a new size in pixels or percent, linked or free, a resolution
// and a resampling method; OK resamples the document.
#include <cmath>

#include <QCheckBox>
#include <QLabel>
#include <QPainter>

#include "base/byte_size_text.h"
#include "base/pixel_math.h"
#include "controls/text_box.h"
#include "controls/xp_combox.h"
#include "dialogs/multi_use/frm_multi_use.h"
#include "dialogs/multi_use/page_widgets.h"
#include "history/kept_old_pixels.h"
#include "image/cimage.h"
#include "image/utility_text.h"
#include "platform/message_box.h"
#include "view/canvas.h"

using namespace multi_use;

namespace {

// Chooses a new image size by typing, wheel, unit or preset, and at OK resamples the image and
// sets its resolution. The handlers all write to targetWidth_, targetHeight_ and
// targetResolution_, which are what OK uses; the boxes are just a view of them. Percentages and
// the linked side are worked out from the source size taken by SetUpImageSize. pageReady_ guards
// against re-entry: handlers clear it while they write to boxes and lists, so the events this
// raises do not start other handlers. RefuseImageSize holds the check against the longest side,
// which RunImageSize does not repeat.
constexpr int32_t kCustomQuickRow = 12, kHundredPercentRow = 4;
// Interpolation codes of the resampling rows.
constexpr int32_t kResampleCodes[] = {5, 3, 4, 6, 7};

// The whole number of a box's text when it is one within the box's bounds.
std::optional<int32_t> BoxValue(const controls::TextBox& box) {
  const std::string text = box.Text();
  if (!Utility::IsUnsignedIntegerText(text)) return std::nullopt;
  const std::optional<int32_t> v = StoredNumber(text, 0, 2000000000);
  // The bounds are read from the box each time because the unit lists change them: a resolution of
  // 2 is accepted per inch but not per centimetre, where the minimum is 3.
  if (!v || *v < box.Min() || *v > box.Max()) return std::nullopt;
  return v;
}

// A side of at least one pixel.
int32_t AtLeastOne(double v) { return std::max(1, RoundHalfEven(std::min(v, 2e9))); }

}  // namespace

namespace {

// The link beside the width and height rows: a bracket joining them with a chain link at its
// middle.
QPixmap LinkPicture(QSize size) {
  QPixmap out(size);
  // A new pixmap has undefined contents, so it is cleared before drawing.
  out.fill(Qt::transparent);
  QPainter p(&out);
  p.setPen(QColor(96, 96, 96));
  const int top = 9, bottom = size.height() - 10, x = 4;
  p.drawLine(0, top, x, top);
  p.drawLine(0, bottom, x, bottom);
  p.drawLine(x, top, x, bottom);
  // For the 14 by 48 label the lines lie at 9 and 38, so the middle is 23. The two links then
  // cover 15.5 to 23.5 and 22.5 to 30.5, overlapping by one pixel.
  const int mid = (top + bottom) / 2;
  // Switched on after the straight lines, so those stay sharp and only the rounded links are
  // smoothed.
  p.setRenderHint(QPainter::Antialiasing);
  p.drawRoundedRect(QRectF(x + 1.5, mid - 7.5, 6, 8), 3, 3);
  p.drawRoundedRect(QRectF(x + 1.5, mid - 0.5, 6, 8), 3, 3);
  return out;
}

}  // namespace

void FrmMultiUse::BuildImageSizePage(QWidget* panel) {
  MakeGroup(panel, QString(), QRect(8, 12, 288, 112));
  ui_.LblSizeCaption = MakeLabel(panel, QStringLiteral("图像大小:"), QRect(16, 4, 200, 16));
  // The caption lies across the group's top edge at y 12; its filled background hides the line
  // behind the text.
  ui_.LblSizeCaption->setAutoFillBackground(true);
  MakeLabel(panel, QStringLiteral("宽度(&W)："), QRect(20, 30, 70, 20));
  ui_.TxtWidth = MakeNumberBox(panel, QRect(96, 28, 70, 21), 1, kLongestSide, 5);
  ui_.CmbWidthUnits = MakeList(panel, QRect(172, 28, 80, 22), {"像素", "百分比"});
  MakeLabel(panel, QStringLiteral("高度(&H)："), QRect(20, 58, 70, 20));
  ui_.TxtHeight = MakeNumberBox(panel, QRect(96, 56, 70, 21), 1, kLongestSide, 5);
  ui_.CmbHeightUnits = MakeList(panel, QRect(172, 56, 80, 22), {"像素", "百分比"});
  auto* link = MakeLabel(panel, QString(), QRect(258, 30, 14, 48));
  link->setPixmap(LinkPicture(link->size()));
  link->setToolTip(QStringLiteral("按像素描述文档大小"));
  MakeLabel(panel, QStringLiteral("分辨率(&R)："), QRect(20, 86, 76, 20));
  ui_.TxtResolution = MakeNumberBox(panel, QRect(96, 84, 70, 21), 1, 9999, 4);
  ui_.CmbResolution = MakeList(panel, QRect(172, 84, 100, 22), {"像素/英寸", "像素/厘米"});

  MakeGroup(panel, QStringLiteral("其他"), QRect(8, 138, 288, 96));
  ui_.ChkAspectRatio = MakeCheck(panel, QStringLiteral("锁定宽高比"), QRect(20, 148, 120, 22));
  MakeLabel(panel, QStringLiteral("快速导航(&Q)："), QRect(20, 176, 90, 20));
  ui_.CmbQuick = MakeList(panel, QRect(112, 174, 100, 22),
                          {"10%", "25%", "50%", "75%", "100%", "125%", "150%", "200%", "250%", "300%", "400%",
                           "500%", "自定义"});
  MakeLabel(panel, QStringLiteral("重定像素(&I)："), QRect(20, 204, 90, 20));
  ui_.CmbResample =
      MakeList(panel, QRect(112, 202, 140, 22), {"临近", "双线性", "三次立方", "双线性(高质量)", "三次立方(高质量)"});

  connect(ui_.TxtWidth, &controls::TextBox::Change, this, [this] { OnSizeChange(true); });
  connect(ui_.TxtHeight, &controls::TextBox::Change, this, [this] { OnSizeChange(false); });
  connect(ui_.TxtWidth, &controls::TextBox::MouseWheel, this,
          [this](platform::WPARAM w, platform::LPARAM) { OnSizeWheel(true, uintptr_t(w)); });
  connect(ui_.TxtHeight, &controls::TextBox::MouseWheel, this,
          [this](platform::WPARAM w, platform::LPARAM) { OnSizeWheel(false, uintptr_t(w)); });
  connect(ui_.CmbWidthUnits, &controls::XpCombox::Click, this, [this] { OnSizeUnitClick(true); });
  connect(ui_.CmbHeightUnits, &controls::XpCombox::Click, this, [this] { OnSizeUnitClick(false); });
  connect(ui_.CmbQuick, &controls::XpCombox::Click, this, &FrmMultiUse::OnQuickClick);
  // clicked reports the user's clicks but not setChecked, which is why OnSizeUnitClick calls
  // OnAspectClick itself.
  connect(ui_.ChkAspectRatio, &QCheckBox::clicked, this, &FrmMultiUse::OnAspectClick);
  connect(ui_.TxtResolution, &controls::TextBox::Change, this, &FrmMultiUse::OnResolutionChange);
  connect(ui_.TxtResolution, &controls::TextBox::MouseWheel, this,
          [this](platform::WPARAM w, platform::LPARAM) { OnResolutionWheel(uintptr_t(w)); });
  connect(ui_.CmbResolution, &controls::XpCombox::Click, this, &FrmMultiUse::OnResolutionUnitClick);
}

void FrmMultiUse::SetUpImageSize() {
  // Otherwise the box writes below could run OnSizeChange and move the preset list to its custom
  // row.
  pageReady_ = false;
  ui_.CmbWidthUnits->SetListIndex(0);
  ui_.CmbHeightUnits->SetListIndex(0);
  ui_.CmbResolution->SetListIndex(0);
  ui_.CmbQuick->SetListIndex(kHundredPercentRow);
  // Row 3 is 双线性(高质量), code 6 in kResampleCodes.
  ui_.CmbResample->SetListIndex(3);
  ui_.ChkAspectRatio->setChecked(true);
  // An earlier opening may have left the limits of percent mode, so the pixel limits are put back
  // before the texts are set. Nothing on this page comes from stored settings.
  for (controls::TextBox* box : {ui_.TxtWidth, ui_.TxtHeight}) {
    box->SetMin(1);
    box->SetMax(kLongestSide);
  }
  ui_.TxtResolution->SetMin(1);
  ui_.TxtResolution->SetMax(9999);
  sourceWidth_ = targetWidth_ = image_->Width();
  sourceHeight_ = targetHeight_ = image_->Height();
  const float resolution = image_->Resolution();
  // A resolution that is infinite or not a number becomes 72. The clamp keeps the rest inside the
  // range of a 32-bit integer before rounding: 71.6 gives 72.
  targetResolution_ = std::isfinite(resolution) ? RoundHalfEven(std::clamp<double>(resolution, 0, 1e9)) : 72;
  UpdateSizeReadout();
  ui_.TxtWidth->SetText(std::to_string(targetWidth_));
  ui_.TxtHeight->SetText(std::to_string(targetHeight_));
  ui_.TxtResolution->SetText(std::to_string(targetResolution_));
  for (controls::TextBox* box : {ui_.TxtWidth, ui_.TxtHeight, ui_.TxtResolution}) box->SetTag(box->Text());
  pageReady_ = true;
}

std::string FrmMultiUse::GetImageSizeText() const {
  if (!image_) return "";
  // Worked out from the target size, so the caption follows each change before any pixels are
  // made.
  return ByteSizeText(ImageSizeBytes(image_->PixelFormat(), targetWidth_, targetHeight_));
}

void FrmMultiUse::UpdateSizeReadout() {
  ui_.LblSizeCaption->setText(QStringLiteral("图像大小:") + QString::fromStdString(GetImageSizeText()));
  // Fits the label to its new text, so its filled background covers no more of the frame than
  // needed.
  ui_.LblSizeCaption->adjustSize();
}

// Keeps the source's proportions, working from the target side that was just set; callers must
// store that side first. From 800 by 600, a target width of 400 gives 400 / 800 * 600 = 300. Both
// source sides must be above zero.
int32_t FrmMultiUse::DerivedSide(bool fromWidth) const {
  // AtLeastOne caps the value at 2e9 before rounding, so it fits the integer, and lifts 0 to 1: a
  // 2000 by 1 image made 100 wide works out at 0.05 and keeps a height of 1.
  if (fromWidth) return AtLeastOne(double(targetWidth_) / sourceWidth_ * sourceHeight_);
  return AtLeastOne(double(sourceWidth_) * targetHeight_ / sourceHeight_);
}

void FrmMultiUse::OnSizeChange(bool width) {
  if (!pageReady_) return;
  pageReady_ = false;
  // A typed size no longer matches a preset, so the list moves to 自定义, a row OnQuickClick ignores.
  if (ui_.CmbQuick->ListIndex() != kCustomQuickRow) ui_.CmbQuick->SetListIndex(kCustomQuickRow);
  controls::TextBox& box = width ? *ui_.TxtWidth : *ui_.TxtHeight;
  controls::TextBox& other = width ? *ui_.TxtHeight : *ui_.TxtWidth;
  const bool percent = (width ? ui_.CmbWidthUnits : ui_.CmbHeightUnits)->ListIndex() == 1;
  // An empty or out-of-range text changes neither target: both keep their last valid values while
  // the user is still typing.
  if (const std::optional<int32_t> v = BoxValue(box)) {
    // In percent mode the typed number refers to this side: 33 of 800 gives 264.
    const int32_t source = width ? sourceWidth_ : sourceHeight_;
    // A percentage that rounds to nothing still leaves one pixel.
    (width ? targetWidth_ : targetHeight_) = percent ? AtLeastOne(*v / 100.0 * source) : *v;
    if (ui_.ChkAspectRatio->isChecked()) {
      int32_t& derived = width ? targetHeight_ : targetWidth_;
      derived = DerivedSide(width);
      // In percent mode both boxes show the same number. In pixels the linked side can come out
      // beyond kLongestSide, which the box's own bounds do not catch; RefuseImageSize does.
      other.SetText(percent ? box.Text() : std::to_string(derived));
    }
    UpdateSizeReadout();
  }
  pageReady_ = true;
}

void FrmMultiUse::OnSizeWheel(bool width, uintptr_t wParam) {
  controls::TextBox& box = width ? *ui_.TxtWidth : *ui_.TxtHeight;
  controls::TextBox& other = width ? *ui_.TxtHeight : *ui_.TxtWidth;
  // A step needs a number to start from, so an empty box ignores the wheel.
  if (!Utility::IsUnsignedIntegerText(box.Text())) return;
  const bool was = pageReady_;
  // Keeps a Change raised by the step from running OnSizeChange. The same work is done below, with
  // one more limit on the linked side.
  pageReady_ = false;
  const std::string before = box.Text();
  WheelStep(box, wParam);
  // At the end of the range the step changes nothing, so the preset row and the targets stay too.
  if (box.Text() != before) {
    if (ui_.CmbQuick->ListIndex() != kCustomQuickRow) ui_.CmbQuick->SetListIndex(kCustomQuickRow);
    const bool percent = (width ? ui_.CmbWidthUnits : ui_.CmbHeightUnits)->ListIndex() == 1;
    const int32_t v = StoredNumber(box.Text(), 0, 2000000000).value_or(1);
    const int32_t source = width ? sourceWidth_ : sourceHeight_;
    (width ? targetWidth_ : targetHeight_) = percent ? AtLeastOne(v / 100.0 * source) : v;
    if (ui_.ChkAspectRatio->isChecked()) {
      // The direction test below reads the wheel value as a signed 32-bit number: its high word
      // holds the signed turn, positive for a step away from the user.
      int32_t& derived = width ? targetHeight_ : targetWidth_;
      derived = DerivedSide(width);
      // A step away from the user never makes the other side longer than a document may be.
      if (int32_t(uint32_t(wParam)) > 0) derived = std::min(derived, kLongestSide);
      other.SetText(percent ? box.Text() : std::to_string(derived));
    }
    UpdateSizeReadout();
  }
  // Restores the value found on entry, since the method does not require the page to be ready.
  pageReady_ = was;
}

void FrmMultiUse::OnSizeUnitClick(bool width) {
  if (!pageReady_) return;
  pageReady_ = false;
  controls::XpCombox& list = width ? *ui_.CmbWidthUnits : *ui_.CmbHeightUnits;
  controls::XpCombox& other = width ? *ui_.CmbHeightUnits : *ui_.CmbWidthUnits;
  // Both sides share one unit, so other handlers may ask either list. The guard stops the second
  // list from running this method again.
  other.SetListIndex(list.ListIndex());
  // A change of unit starts over from the source size and drops whatever was typed.
  targetWidth_ = sourceWidth_;
  targetHeight_ = sourceHeight_;
  const bool percent = list.ListIndex() == 1;
  const int32_t longer = sourceHeight_ < sourceWidth_ ? sourceWidth_ : sourceHeight_;
  for (controls::TextBox* box : {ui_.TxtWidth, ui_.TxtHeight}) {
    box->SetMin(1);
    // The percent limit is set by the longer side, so that neither side can pass kLongestSide:
    // with a longer side of 1000 it is kLongestSide / 10. The division rounds down, which errs on
    // the small side.
    box->SetMax(percent ? kLongestSide * 100 / longer : kLongestSide);
  }
  ui_.TxtWidth->SetText(percent ? "100" : std::to_string(sourceWidth_));
  ui_.TxtHeight->SetText(percent ? "100" : std::to_string(sourceHeight_));
  UpdateSizeReadout();
  pageReady_ = true;
  // pageReady_ is already true again here, so OnAspectClick also resets the targets and the
  // caption.
  if (!ui_.ChkAspectRatio->isChecked()) {
    ui_.ChkAspectRatio->setChecked(true);
    OnAspectClick();
  }
  // Set last, because a box write in OnAspectClick could reach OnSizeChange and select the custom
  // row. Should this raise a Click itself, OnQuickClick works out 100 percent, the same sizes
  // again.
  ui_.CmbQuick->SetListIndex(kHundredPercentRow);
}

void FrmMultiUse::OnQuickClick() {
  if (!pageReady_) return;
  const int32_t row = ui_.CmbQuick->ListIndex();
  // The custom row has no percentage, and a negative row means nothing is selected.
  if (row == kCustomQuickRow || row < 0) return;
  pageReady_ = false;
  // The number is taken from the row's text, so each preset must stay digits followed by a percent
  // sign.
  const int32_t p = ui_.CmbQuick->Text().remove(QLatin1Char('%')).toInt();
  if (ui_.CmbWidthUnits->ListIndex() == 0) {
    // Pixel mode cuts the fraction off: 75 percent of 333 is 249.75 and gives 249. The lower limit
    // turns 10 percent of 5, cut to 0, into 1.
    targetWidth_ = std::max(1, int32_t(sourceWidth_ * (p / 100.0)));
    targetHeight_ = std::max(1, int32_t(sourceHeight_ * (p / 100.0)));
    ui_.TxtWidth->SetText(std::to_string(targetWidth_));
    ui_.TxtHeight->SetText(std::to_string(targetHeight_));
  } else {
    // Percent mode rounds instead, as typing a percentage does: the same 249.75 gives 250.
    targetWidth_ = AtLeastOne(p * double(sourceWidth_) / 100);
    targetHeight_ = AtLeastOne(p * double(sourceHeight_) / 100);
    ui_.TxtWidth->SetText(std::to_string(p));
    ui_.TxtHeight->SetText(std::to_string(p));
  }
  UpdateSizeReadout();
  pageReady_ = true;
}

void FrmMultiUse::OnAspectClick() {
  // Unlinking leaves the sizes alone; linking again returns to the source size, whose proportions
  // the link keeps.
  if (!ui_.ChkAspectRatio->isChecked()) return;
  const bool percent = ui_.CmbWidthUnits->ListIndex() == 1;
  // The boxes may already read the source size while the targets differ.
  if (pageReady_) {
    targetWidth_ = sourceWidth_;
    targetHeight_ = sourceHeight_;
    UpdateSizeReadout();
  }
  // With the page ready, a Change raised here runs OnSizeChange, which arrives at the source size
  // again: the full width or 100 percent gives the full height through DerivedSide.
  ui_.TxtWidth->SetText(percent ? "100" : std::to_string(sourceWidth_));
  ui_.TxtHeight->SetText(percent ? "100" : std::to_string(sourceHeight_));
}

void FrmMultiUse::OnResolutionChange() {
  if (!pageReady_) return;
  pageReady_ = false;
  // targetResolution_ is held per inch whichever unit is shown. At 2.54 centimetres to the inch,
  // 28 per centimetre becomes 71.12 and is kept as 71.
  if (const std::optional<int32_t> v = BoxValue(*ui_.TxtResolution))
    targetResolution_ = ui_.CmbResolution->ListIndex() == 1 ? RoundHalfEven(*v * kInchInCentimetres) : *v;
  pageReady_ = true;
}

void FrmMultiUse::OnResolutionWheel(uintptr_t wParam) {
  // The step's change event takes the new value, as typing would.
  WheelStep(*ui_.TxtResolution, wParam);
}

void FrmMultiUse::OnResolutionUnitClick() {
  if (!pageReady_) return;
  // Only the display changes with the unit. 72 per inch shows as 28 per centimetre, cut down from
  // 28.3, yet targetResolution_ stays 72 until the user edits the number.
  pageReady_ = false;
  controls::TextBox& box = *ui_.TxtResolution;
  if (ui_.CmbResolution->ListIndex() == 1) {
    box.SetMin(3);
    box.SetMax(9999 / kInchInCentimetres);
    box.SetText(std::to_string(int32_t(std::floor(targetResolution_ / kInchInCentimetres))));
  } else {
    box.SetMin(1);
    box.SetMax(9999);
    box.SetText(std::to_string(targetResolution_));
  }
  pageReady_ = true;
}

// Returns true when a target side is too long, with the width tested first. The bounds of the
// boxes do not rule this out: a linked side or a preset can pass them, as 500% does for any side
// longer than a fifth of kLongestSide.
bool FrmMultiUse::RefuseImageSize() {
  controls::TextBox* box = targetWidth_ > kLongestSide ? ui_.TxtWidth
                           : targetHeight_ > kLongestSide ? ui_.TxtHeight
                                                          : nullptr;
  if (!box) return false;
  MessageBox::ShowMessageBox("无法创建该大小的图像，请重新修改尺寸.", 16, "", 5);
  box->SetFocus();
  // The whole number is selected, so typing replaces it.
  box->SelectAll();
  return true;
}

void FrmMultiUse::RunImageSize() {
  // An unselected list reports a negative row; the clamp turns that into row 0 and keeps the index
  // within the five codes.
  const int32_t row = std::clamp(ui_.CmbResample->ListIndex(), 0, 4);
  const auto resample = [&] { return image_->Resample(targetWidth_, targetHeight_, kResampleCodes[row]); };
  // The resample draws into new memory: the old can be the history's entry as it is.
  if (canvas_) RunKeepingOldPixelsForHistory(canvas_->History(), *image_, resample);
  else resample();
  // The resolution plays no part in the pixel size: changing it alone leaves both target sides as
  // they were.
  image_->SetResolution(float(targetResolution_));
}
