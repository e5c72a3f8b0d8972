// What a tool selection loads into the options bar: the working mode and sub-tool
// first, then the frame, then the tool's stored values, whose change handlers write
// them back into the same variables.
#include <QCheckBox>

#include "controls/text_box.h"
#include "controls/xp_combox.h"
#include "panels/tool_options/options_bar.h"
#include "platform/settings_store.h"
#include "settings/app_settings.h"
#include "view/canvas.h"
#include "view/tools/tool_choice.h"

namespace panels {

using namespace AppSettings;

namespace {

static_assert(WorkingMode::Eraser == view::kEraserWorkingMode);

// Where the eraser's and the red-eye tool's numbers are kept: the red-eye tool shares
// the parameters of the red-eye removal filter.
struct StoredNumber {
  const char* Section;
  const char* Key;
  int32_t Default;
};
std::optional<StoredNumber> StoredNumberOf(NumberBox box) {
  switch (box) {
    case NumberBox::BrushSize: return StoredNumber{"Eraser", "BrushSize", view::kDefaultEraserSize};
    case NumberBox::RedEyeTolerance:
      return StoredNumber{"RemoveRedEye", "Tolerence", view::kDefaultRedEyeTolerence};
    case NumberBox::RedEyeSaturation:
      return StoredNumber{"RemoveRedEye", "NewSaturation", view::kDefaultRedEyeSaturation};
    default: return std::nullopt;
  }
}

// A code selects its list row only when the list has it.
void SetRow(controls::XpCombox* list, int32_t row) {
  if (row >= 0 && row < list->ListCount()) list->SetListIndex(row);
}

}  // namespace

void OptionsBar::SetText(NumberBox box, int32_t value) { Box(box)->SetText(std::to_string(value)); }

void OptionsBar::LoadStoredNumber(NumberBox box) {
  int32_t* target = NumberTarget(box, view::CurrentWorkingMode, view::CurrentSelectionTool);
  const std::optional<StoredNumber> stored = StoredNumberOf(box);
  if (!target || !stored) return;
  // A missing text, or one that is no number in range, gives the default.
  const std::optional<int32_t> v = NumberOfText(platform::SettingsStore::GetSetting(stored->Section, stored->Key, ""));
  const NumberRange r = RangeOf(box);
  *target = v && *v >= r.Min && *v <= r.Max ? *v : stored->Default;
  SetText(box, *target);
}

void OptionsBar::StoreNumber(NumberBox box, int32_t value) {
  if (const std::optional<StoredNumber> stored = StoredNumberOf(box))
    platform::SettingsStore::SaveSetting(stored->Section, stored->Key, std::to_string(value));
}

void OptionsBar::LoadStyle(int32_t style) {
  // The list's handler writes the style back and fills or empties the two boxes.
  SetRow(CmbSelStyle(), style);
}

void OptionsBar::LoadSelectionTool(int16_t id) {
  view::CurrentWorkingMode = WorkingMode::Selection;
  const bool styled = id == 0 || id == 1;
  std::optional<int32_t> sub;
  switch (id) {
    case 0: sub = RectSubTool(RectStyle); break;
    case 1: sub = EllipseSubTool(EllipseStyle); break;
    case 2: sub = kPolySubTool; break;
    case 3: sub = kLassoSubTool; break;
    case 4: sub = RowColSubTool(RowColShape); break;
    default: sub = kMagicWandSubTool; break;
  }
  // A stored style outside 0..2 leaves the sub-tool and the list row as they were.
  if (sub) view::CurrentSelectionTool = *sub;

  PlaceFrame(frameSelection_);
  const bool styleShown = id == 0 || id == 1 || id == 4;
  frameStyle_->setVisible(styleShown);
  frameFillMode_->setVisible(id == 2 || id == 3);
  frameShape_->setVisible(id == 4);
  frameMagicWand_->setVisible(id == 5);
  if (styleShown) PlaceSub(frameStyle_, frameSelection_, id == 4 ? 333 : 326);
  if (id == 2 || id == 3) PlaceSub(frameFillMode_, frameSelection_, 326);
  if (id == 4) PlaceSub(frameShape_, frameSelection_, 630);
  if (id == 5) PlaceSub(frameMagicWand_, frameSelection_, 330);

  controls::TextBox* feather = Box(NumberBox::Feather);
  const bool rowCol = id == 4;
  CmbSelStyle()->SetEnabled(styled);
  feather->SetEnabled(!rowCol);
  chkAntiAlias_->setEnabled(id != 0 && !rowCol);
  if (rowCol) {
    Box(NumberBox::Width)->SetEnabled(false);
    Box(NumberBox::Height)->SetEnabled(false);
    SetRow(CmbSingleRowCol(), RowColShape);
    CombineMode_Click(RowAndColCombineMode);
    return;
  }
  switch (id) {
    case 0:
      chkAntiAlias_->setChecked(false);
      LoadStyle(RectStyle);
      SetText(NumberBox::Feather, RectFeatherRadius);
      CombineMode_Click(RectCombineMode);
      break;
    case 1:
      chkAntiAlias_->setChecked(EllipseAntiAlias);
      LoadStyle(EllipseStyle);
      SetText(NumberBox::Feather, EllipseFeatherRadius);
      CombineMode_Click(EllipseCombineMode);
      break;
    case 2:
    case 3: {
      const bool poly = id == 2;
      CombineMode_Click(poly ? PolyCombineMode : LassoCombineMode);
      SetText(NumberBox::Feather, poly ? PolyFeatherRadius : LassoFeatherRadius);
      chkAntiAlias_->setChecked(poly ? PolyAntiAlias : LassoAntiAlias);
      SetRow(CmbFillMode(), poly ? PolyFillMode : LassoFillMode);
      break;
    }
    default:
      SetText(NumberBox::Feather, MagicWandFeatherRadius);
      SetText(NumberBox::Tolerance, MagicWandTolerance);
      chkAntiAlias_->setChecked(MagicWandAntiAlias);
      chkContiuous_->setChecked(MagicWandContiguous);
      chkSampleFromAllLayer_->setChecked(MagicSampleFromAllLayer);
      CombineMode_Click(MagicWandCombineMode);
      break;
  }
}

void OptionsBar::LoadTool(int16_t id) {
  if (!IsToolId(id)) return;
  if (id <= 5) {
    LoadSelectionTool(id);
    return;
  }
  switch (id) {
    case 6:
      view::CurrentWorkingMode = WorkingMode::Eyedropper;
      SetRow(CmbSampleSize(), SampleSize);
      PlaceFrame(framePickColor_);
      break;
    case 7:
      view::CurrentWorkingMode = WorkingMode::Gradient;
      PlaceFrame(frameGradient_);
      PlaceSub(frameBlend_, frameGradient_, 226);
      GradientButton_Click(GradientMode);
      SetRow(CmbBlendMode(), GradientBlendMode);
      SetText(NumberBox::Opacity, GradientOpacity);
      chkInvert_->setChecked(GradientInvert);
      chkDither_->setChecked(GradientDither);
      SetText(NumberBox::Edges, GradientEdges);
      chkUseTransparent_->setChecked(GradientUseTransparent);
      DrawGradientPreview(false);
      break;
    case 8:
      view::CurrentWorkingMode = WorkingMode::PaintBucket;
      PlaceFrame(framePaintBucket_);
      PlaceSub(frameBlend_, framePaintBucket_, 184);
      PlaceSub(frameMagicWand_, framePaintBucket_, 450);
      SetRow(CmbFillContent(), PaintBucketFillContent);
      SetRow(CmbBlendMode(), PaintBucketBlendMode);
      SetText(NumberBox::Opacity, PaintBucketOpacity);
      SetText(NumberBox::Tolerance, PaintBucketTolerance);
      chkContiuous_->setChecked(PaintBucketContiguous);
      chkSampleFromAllLayer_->setChecked(PaintSampleFromAllLayer);
      break;
    case 9:
      view::CurrentWorkingMode = WorkingMode::RedEye;
      PlaceFrame(frameRedEye_);
      LoadStoredNumber(NumberBox::RedEyeTolerance);
      LoadStoredNumber(NumberBox::RedEyeSaturation);
      break;
    case 10:
      view::CurrentWorkingMode = WorkingMode::Eraser;
      PlaceFrame(frameEraser_);
      LoadStoredNumber(NumberBox::BrushSize);
      break;
    case 11:
      view::CurrentWorkingMode = WorkingMode::Hand;
      PlaceFrame(frameZoom_);
      PlaceSub(frameZoomButton_, frameZoom_, 55);
      break;
    default:
      chkAdjustWindow_->setChecked(AdjustWindow);
      chkIgnorePanel_->setChecked(IgnorePanel);
      chkIgnorePanel_->setEnabled(chkAdjustWindow_->isChecked());
      PlaceFrame(frameZoom_);
      PlaceSub(frameZoomButton_, frameZoom_, 288);
      ZoomMode_Click(ZoomMode);
      break;
  }
}

}  // namespace panels
