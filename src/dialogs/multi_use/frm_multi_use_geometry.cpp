// The rotate, trim and bitmap pages: one geometry or mode operation each at OK.
#include <QCheckBox>
#include <QRadioButton>

#include "controls/text_box.h"
#include "controls/xp_combox.h"
#include "dialogs/multi_use/frm_multi_use.h"
#include "dialogs/multi_use/page_widgets.h"
#include "history/kept_old_pixels.h"
#include "image/cimage.h"
#include "image/geometry/rotate_memory.h"
#include "platform/settings_store.h"
#include "settings/app_settings.h"
#include "view/canvas.h"

namespace SS = platform::SettingsStore;
using namespace multi_use;

namespace {

// Turns the document's image, trims its edges or reduces it to bitmap mode, by at most one
// operation of image_ per OK. Each of the three pages works in the same three steps: the Build
// method makes the controls, the SetUp method fills them from its settings section, and the Run
// method reads them, changes the image and stores the choices. Stored texts are range-checked on
// reading, so a bad one falls back to a default. The trim base is also held in trimBase_, which
// the option buttons keep current.
constexpr const char* kRotateSection = "RotatSetting";
constexpr const char* kTrimSection = "TrimImage";
constexpr const char* kBitmapSection = "BitmapSetting";
// Position in the method list of BuildBitmapPage; the amount box is enabled for this row alone.
constexpr int32_t kFloydSteinbergRow = 2;

// A stored check value: 0 or 1, anything else the default.
bool StoredCheck(const char* section, const char* key, bool byDefault) {
  // The default is given twice: once for a key that is not stored, once for a text outside 0 and
  // 1. A stored "2" with a default of true therefore reads as true.
  return StoredNumber(SS::GetSetting(section, key, byDefault ? "1" : "0"), 0, 1).value_or(byDefault ? 1 : 0) == 1;
}

}  // namespace

// ---- rotate ----

void FrmMultiUse::BuildRotatePage(QWidget* panel) {
  MakeLabel(panel, QStringLiteral("角度(&A):"), QRect(8, 22, 54, 20));
  // The range stops at 359 because a full turn of 360 would equal 0.
  ui_.TxtAngle = MakeNumberBox(panel, QRect(62, 20, 40, 21), 0, 359, 3);
  // The index is also the stored number: 0 is clockwise, 1 counter-clockwise.
  ui_.OptRotation[0] = MakeOption(panel, QStringLiteral("度(顺时针)(&C)"), QRect(106, 10, 112, 22));
  ui_.OptRotation[1] = MakeOption(panel, QStringLiteral("度(逆时针)(&W)"), QRect(106, 34, 112, 22));
  ui_.OptRotation[0]->setChecked(true);
  connect(ui_.TxtAngle, &controls::TextBox::MouseWheel, this,
          [this](platform::WPARAM w, platform::LPARAM) { WheelStep(*ui_.TxtAngle, uintptr_t(w)); });
}

void FrmMultiUse::SetUpRotate() {
  // A stored 400 is out of range and opens as 90.
  const std::optional<int32_t> angle = StoredNumber(SS::GetSetting(kRotateSection, "RotateAngle", "90"), 0, 359);
  ui_.TxtAngle->SetText(std::to_string(angle.value_or(90)));
  ui_.TxtAngle->SetTag(ui_.TxtAngle->Text());
  const int32_t way = StoredNumber(SS::GetSetting(kRotateSection, "Rotation", "0"), 0, 1).value_or(0);
  // The range check above keeps the index inside the two buttons.
  ui_.OptRotation[size_t(way)]->setChecked(true);
}

void FrmMultiUse::RunRotate() {
  const std::string text = ui_.TxtAngle->Text();
  const bool counterClockwise = ui_.OptRotation[1]->isChecked();
  const std::optional<int32_t> degrees = StoredNumber(text, 0, 359);
  // Rotate does nothing, and records no step, for 0.
  if (degrees) {
    // Direction and degrees become one angle here, so the memory test and the turn below work with
    // the same value.
    const int32_t angle = RotationAngle(*degrees, counterClockwise);
    // Captures by reference, so it has to run before this block ends. The test whether the turn
    // makes new pixels is asked before it, while the image still has its old ones.
    const auto rotate = [&] { return image_->Rotate(angle, AppSettings::SystemBackColor); };
    // A turn into new memory leaves the old to be the history's entry as it is.
    if (canvas_ && RotateMakesNewPixels(*image_, angle))
      RunKeepingOldPixelsForHistory(canvas_->History(), *image_, rotate);
    else
      rotate();
  }
  SS::Batch batch;
  // The text is stored even when it was no valid angle and the image was left alone; SetUpRotate
  // then falls back to 90.
  SS::SaveSetting(kRotateSection, "RotateAngle", text);
  SS::SaveSetting(kRotateSection, "Rotation", counterClockwise ? "1" : "0");
}

// ---- trim ----

void FrmMultiUse::BuildTrimPage(QWidget* panel) {
  MakeGroup(panel, QStringLiteral("基于 "), QRect(8, 10, 172, 86));
  ui_.OptBase[0] = MakeOption(panel, QStringLiteral("透明像素(&A)"), QRect(18, 22, 156, 22));
  ui_.OptBase[1] = MakeOption(panel, QStringLiteral("左上角像素颜色(&O)"), QRect(18, 46, 156, 22));
  ui_.OptBase[2] = MakeOption(panel, QStringLiteral("右下角像素颜色(&M)"), QRect(18, 70, 156, 22));
  MakeGroup(panel, QStringLiteral("修整 "), QRect(8, 110, 172, 68));
  ui_.ChkTop = MakeCheck(panel, QStringLiteral("顶(&T)"), QRect(18, 124, 70, 22));
  ui_.ChkLeft = MakeCheck(panel, QStringLiteral("左(&L)"), QRect(18, 148, 70, 22));
  ui_.ChkBottom = MakeCheck(panel, QStringLiteral("底(&B)"), QRect(96, 124, 70, 22));
  ui_.ChkRight = MakeCheck(panel, QStringLiteral("右(&R)"), QRect(96, 148, 70, 22));
  // A change of choice toggles two buttons, the one going off as well. Only the one going on
  // writes its index, so the order of the two signals does not matter.
  for (int32_t i = 0; i < 3; ++i)
    connect(ui_.OptBase[size_t(i)], &QRadioButton::toggled, this, [this, i](bool on) {
      if (on) trimBase_ = i;
    });
}

void FrmMultiUse::SetUpTrim() {
  trimBase_ = StoredNumber(SS::GetSetting(kTrimSection, "TrimBase", "1"), 0, 2).value_or(1);
  bool transparency = false;
  const int32_t format = image_->PixelFormat();
  // An image with an alpha channel can be trimmed by transparency without a look at its pixels. An
  // indexed one qualifies when its palette has a fully transparent entry.
  if (format == PixelFormat32bppARGB) {
    transparency = true;
  } else if (format == PixelFormat8bppIndexed) {
    const ColorPalette& palette = image_->Palette();
    // Alpha is the top byte of an entry: 0x00FFFFFF shifted by 24 gives 0, 0xFF000000 gives 255.
    // The limit of 256 keeps the loop in bounds if Count is larger.
    for (uint32_t i = 0; i < palette.Count && i < 256; ++i)
      if ((palette.Entries[i] >> 24) == 0) transparency = true;
  }
  ui_.OptBase[0]->setEnabled(transparency);
  // The transparency base is stored from another document perhaps; without transparency here it
  // becomes 1, the top left pixel's colour.
  if (!transparency && trimBase_ == 0) trimBase_ = 1;
  // setChecked can run the toggled handler, which writes trimBase_, but does not when the button
  // was already on. Holding the choice in a local and writing it back gives the same result either
  // way.
  const int32_t base = trimBase_;
  ui_.OptBase[size_t(base)]->setChecked(true);
  trimBase_ = base;
  ui_.ChkLeft->setChecked(StoredCheck(kTrimSection, "TrimLeft", true));
  ui_.ChkTop->setChecked(StoredCheck(kTrimSection, "TrimTop", true));
  ui_.ChkRight->setChecked(StoredCheck(kTrimSection, "TrimRight", true));
  ui_.ChkBottom->setChecked(StoredCheck(kTrimSection, "TrimBottom", true));
}

void FrmMultiUse::RunTrim() {
  const bool left = ui_.ChkLeft->isChecked(), top = ui_.ChkTop->isChecked();
  const bool right = ui_.ChkRight->isChecked(), bottom = ui_.ChkBottom->isChecked();
  // With no side ticked the image is not touched, though the choices are stored all the same.
  if (left || top || right || bottom) image_->TrimImage(trimBase_, left, top, right, bottom);
  SS::Batch batch;
  SS::SaveSetting(kTrimSection, "TrimLeft", left ? "1" : "0");
  SS::SaveSetting(kTrimSection, "TrimRight", right ? "1" : "0");
  SS::SaveSetting(kTrimSection, "TrimTop", top ? "1" : "0");
  SS::SaveSetting(kTrimSection, "TrimBottom", bottom ? "1" : "0");
  SS::SaveSetting(kTrimSection, "TrimBase", std::to_string(trimBase_));
}

// ---- bitmap ----

void FrmMultiUse::BuildBitmapPage(QWidget* panel) {
  MakeGroup(panel, QStringLiteral("方法"), QRect(8, 10, 184, 94));
  MakeLabel(panel, QStringLiteral("使用："), QRect(18, 30, 40, 20));
  ui_.CmbBitmapMethod =
      MakeList(panel, QRect(60, 28, 124, 22), {"50%阀值", "Bayer抖动", "Floyd_Steinberg", "误差扩散", "阈值矩阵"});
  MakeLabel(panel, QStringLiteral("数量："), QRect(18, 64, 40, 20));
  ui_.TxtAmount = MakeNumberBox(panel, QRect(60, 62, 40, 21), 16, 48, 2);
  // The same rule is applied again in SetUpBitmap, so the box matches the row whether or not
  // setting the list raises a Click.
  connect(ui_.CmbBitmapMethod, &controls::XpCombox::Click, this,
          [this] { ui_.TxtAmount->SetEnabled(ui_.CmbBitmapMethod->ListIndex() == kFloydSteinbergRow); });
  connect(ui_.TxtAmount, &controls::TextBox::MouseWheel, this,
          [this](platform::WPARAM w, platform::LPARAM) { WheelStep(*ui_.TxtAmount, uintptr_t(w)); });
}

void FrmMultiUse::SetUpBitmap() {
  ui_.CmbBitmapMethod->SetListIndex(StoredNumber(SS::GetSetting(kBitmapSection, "Method", "0"), 0, 4).value_or(0));
  // The default of 32 serves both an unset key and a text outside 16 to 48.
  const std::optional<int32_t> amount = StoredNumber(SS::GetSetting(kBitmapSection, "Amount", "32"), 16, 48);
  ui_.TxtAmount->SetText(std::to_string(amount.value_or(32)));
  ui_.TxtAmount->SetTag(ui_.TxtAmount->Text());
  ui_.TxtAmount->SetEnabled(ui_.CmbBitmapMethod->ListIndex() == kFloydSteinbergRow);
}

void FrmMultiUse::RunBitmap() {
  // The row number is handed on as the method code, so reordering the list would change which
  // method runs and what a stored number means.
  const int32_t method = ui_.CmbBitmapMethod->ListIndex();
  const std::string text = ui_.TxtAmount->Text();
  // The amount goes with every method; a disabled box may still hold a stale text.
  image_->ChangeToBitmapMode(method, StoredNumber(text, 16, 48).value_or(32));
  SS::Batch batch;
  SS::SaveSetting(kBitmapSection, "Method", std::to_string(method));
  // Stored as it stands, stale or empty; the next SetUpBitmap checks it.
  SS::SaveSetting(kBitmapSection, "Amount", text);
}
