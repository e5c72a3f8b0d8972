// The colour range page of the selection dialog: the same colour range the document
// gets at OK, computed into a selection of the page's own and shown shrunk, as the mask
// or as the image.
#include <QCheckBox>
#include <QMouseEvent>
#include <QPainter>
#include <QRadioButton>
#include <QTimer>

#include "base/pixel_math.h"
#include "controls/slider.h"
#include "controls/text_box.h"
#include "controls/xp_combox.h"
#include "image/cimage.h"
#include "image/selection/selection_codes.h"
#include "image/selection/ui/frm_selection.h"
#include "image/utility_text.h"
#include "platform/settings_store.h"
#include "view/canvas.h"
#include "view/tools/tool_cursors.h"

namespace selection_ui {

namespace {

namespace SS = platform::SettingsStore;

constexpr const char* kSection = "ColorRange";
constexpr const char* kDefaultTolerance = "32";
// The preview's area in the page and its place before it is fitted.
constexpr int32_t kPreviewWidth = 200, kPreviewHeight = 150;
constexpr int32_t kPreviewLeft = 15, kPreviewTop = 95;
// The timer's ticks from the last tolerance change to the redraw.
constexpr int32_t kRefreshTicks = 4;

// The list's rows; nullptr marks a separator.
constexpr const char* kRows[] = {"取样颜色", "取样色彩", nullptr, "红色", "黄色", "绿色", "青色",
                                 "蓝色",     "洋红",     nullptr, "高光", "中间调", "暗调"};

// The length test comes before std::stol, so the conversion sees at most nine digits, and
// 999999999 still fits in 32 bits. Longer text gives nullopt, as does a number outside min to max.
std::optional<int32_t> NumberIn(const std::string& text, int32_t min, int32_t max) {
  if (!Utility::IsUnsignedIntegerText(text) || text.size() > 9) return std::nullopt;
  const int32_t v = int32_t(std::stol(text));
  if (v < min || v > max) return std::nullopt;
  return v;
}

}  // namespace

void PreviewBox::paintEvent(QPaintEvent*) {
  if (Picture.isNull()) return;
  QPainter painter(this);
  // Drawn unscaled from the corner, so a mouse position in the box is also a pixel position in the
  // picture. PreviewMouseUp relies on this.
  painter.drawImage(0, 0, Picture);
}

void PreviewBox::mouseReleaseEvent(QMouseEvent* event) {
  const QPoint p = event->position().toPoint();
  emit MouseUp(p.x(), p.y());
}

void FrmSelection::SetUpColourRangePage() {
  // While busy_ is up, CmbSelectedClick and TxtTorlanceChange do no work, so filling the controls
  // draws nothing. That is why EnableTolerance is called by hand further down.
  busy_ = true;
  while (CmbSelected->ListCount() > 0) CmbSelected->DeleteItem(0);
  for (const char* row : kRows) {
    if (row) CmbSelected->AddItem(QString::fromUtf8(row));
    else CmbSelected->AddItem(QString(), 0, std::nullopt, 0, 0xFFFFFF, controls::kSeparatorData);
  }
  view::tools::ApplyCursor(PicPreview, "PickColor");
  // A stored row that is no row, or a separator, reads as the first.
  std::optional<int32_t> row = NumberIn(SS::GetSetting(kSection, "Selected", "0"), 0, int32_t(std::size(kRows)) - 1);
  // The separators take up indexes too: a stored "3" selects the first plain colour, while "2" or
  // "9" lands on a separator and becomes 0.
  if (!row || !kRows[*row]) row = 0;
  CmbSelected->SetListIndex(*row);
  EnableTolerance();
  // A stored tolerance that is not a number of the box's range reads as the default.
  std::string tolerance = SS::GetSetting(kSection, "Torlance", kDefaultTolerance);
  if (!NumberIn(tolerance, 0, 200)) tolerance = kDefaultTolerance;
  // EnableTolerance has already disabled the box if the row is 2 or more, so its state is kept
  // here and put back after the text is written.
  const bool boxEnabled = TxtTorlance->Enabled();
  TxtTorlance->SetEnabled(true);
  TxtTorlance->SetText(tolerance);
  TxtTorlance->SetEnabled(boxEnabled);
  TxtTorlance->SetTag(tolerance);
  // There is a number to dereference in both cases: the text passed the same test above, or it is
  // the default 32.
  TorSlider->SetValue(*NumberIn(tolerance, 0, 200));
  ChkInvert->setChecked(SS::GetSetting(kSection, "Invert", "0") == "1");
  const bool imageView = SS::GetSetting(kSection, "Show", "0") != "0";
  OptShow[imageView ? 1 : 0]->setChecked(true);
  busy_ = false;
  // The set-up's own slider value asks for no redraw: the preview is drawn below.
  TimRefresh->stop();

  const CImage& img = *view_->Cimg;
  // The page's own selection takes the size of the document's selection, or of the image if there
  // is none. If it can't be created, preview_ stays null and both drawing methods return at once.
  const int32_t width = view_->Selection ? view_->Selection->Width() : img.Width();
  const int32_t height = view_->Selection ? view_->Selection->Height() : img.Height();
  preview_ = std::make_shared<CSelection>();
  if (!preview_->CreateNewSelection(width, height)) preview_.reset();
  view_->GetBestFitInfo(kPreviewWidth, kPreviewHeight, fitX_, fitY_, fitWidth_, fitHeight_);
  PicPreview->setGeometry(fitX_ + kPreviewLeft, fitY_ + kPreviewTop, fitWidth_, fitHeight_);
  // The DC must let go of the old section before the next line replaces it, because it was handed
  // only a raw pointer.
  previewDc_.Select(nullptr);
  // A very long, thin image can fit to a height or width of 0, so the section is kept at least 1 x
  // 1.
  previewBits_ = platform::DibSection::Create(std::max(fitWidth_, 1), std::max(fitHeight_, 1), 24);
  if (previewBits_) {
    previewDc_.Select(previewBits_.get());
    // Picture is set just this once. Later redraws render into previewDc_ and call update(), so it
    // has to be a view of the section's own pixels, not a copy.
    PicPreview->Picture = previewDc_.PaintView();
  } else {
    PicPreview->Picture = QImage();
  }
  // With the mask showing, sampling starts from the middle of the image until the user clicks in
  // the preview.
  if (!imageView) {
    pickX_ = RoundHalfEven(img.Width() / 2.0);
    pickY_ = RoundHalfEven(img.Height() / 2.0);
    MaskRefresh();
  } else {
    ImageRender();
  }
  PicPreview->update();
}

// Falls back in steps: the box's text, then its Tag (the last good value), then the default. With
// "250" typed over a Tag of "40" the preview goes on using 40.
int32_t FrmSelection::TolerancePreviewValue() const {
  if (const std::optional<int32_t> v = NumberIn(TxtTorlance->Text(), 0, 200)) return *v;
  if (const std::optional<int32_t> v = NumberIn(TxtTorlance->Tag(), 0, 200)) return *v;
  return std::stoi(kDefaultTolerance);
}

void FrmSelection::EnableTolerance() {
  const bool sampled = CmbSelected->ListIndex() < 2;
  TxtTorlance->SetEnabled(sampled);
  TorSlider->SetEnabled(sampled);
}

void FrmSelection::MaskRefresh() {
  // A failed set-up leaves preview_ or previewBits_ null, and the page then works without a
  // picture.
  if (!preview_ || !previewBits_ || !view_ || !view_->Cimg) return;
  preview_->ColorRange(*view_->Cimg, CmbSelected->ListIndex(), TolerancePreviewValue(), pickX_, pickY_,
                       ChkInvert->isChecked(), true);
  preview_->Render(previewDc_, 0, 0, fitWidth_, fitHeight_, 0, 0, preview_->Width(), preview_->Height());
  ++previewDraws_;
  PicPreview->update();
}

void FrmSelection::ImageRender() {
  if (!preview_ || !previewBits_ || !view_ || !view_->Cimg) return;
  // The source rectangle comes from preview_, so the image view covers the same area as the mask
  // and needs preview_ even though no mask is drawn.
  view_->Cimg->Render(previewDc_, 0, 0, fitWidth_, fitHeight_, 0, 0, preview_->Width(), preview_->Height(), 4, 4,
                      255, 0, false);
  ++previewDraws_;
  PicPreview->update();
}

void FrmSelection::RefreshPreview() {
  if (OptShow[0]->isChecked()) MaskRefresh();
  else ImageRender();
}

// Returns false before touching the selection or the settings when the tolerance fails its check.
// Rows from 2 on have the box disabled, so they skip the check and take the preview's value.
bool FrmSelection::ApplyColourRange() {
  const int32_t row = CmbSelected->ListIndex();
  int32_t tolerance = TolerancePreviewValue();
  if (row < 2) {
    const std::optional<int32_t> checked = CheckedValue(TxtTorlance);
    if (!checked) return false;
    tolerance = *checked;
  }
  if (view_->Selection && view_->Cimg)
    view_->Selection->ColorRange(*view_->Cimg, row, tolerance, pickX_, pickY_, ChkInvert->isChecked(), false);
  SS::Batch batch;
  // The keys and the "0"/"1" values must stay those that SetUpColourRangePage reads back,
  // including the spelling "Torlance".
  SS::SaveSetting(kSection, "Selected", std::to_string(row));
  SS::SaveSetting(kSection, "Torlance", std::to_string(tolerance));
  SS::SaveSetting(kSection, "Invert", ChkInvert->isChecked() ? "1" : "0");
  SS::SaveSetting(kSection, "Show", OptShow[0]->isChecked() ? "0" : "1");
  return true;
}

// ---- handlers ----

void FrmSelection::CmbSelectedClick() {
  if (busy_) return;
  EnableTolerance();
  if (OptShow[0]->isChecked()) MaskRefresh();
}

void FrmSelection::ChkInvertClick() {
  if (OptShow[0]->isChecked()) MaskRefresh();
}

void FrmSelection::OptShowClick(int index) {
  if (index == 0) MaskRefresh();
  else ImageRender();
}

void FrmSelection::PreviewMouseUp(int x, int y) {
  if (CmbSelected->ListIndex() > 1 || !view_ || !view_->Cimg) return;
  // A drag can end outside the picture; the old point then stays and the preview is just redrawn.
  if (x >= 0 && x < fitWidth_ && y >= 0 && y < fitHeight_) {
    // Scales from the shrunk picture to the image: x = 50 of 200 in an image 800 wide gives 200.
    // Without the cast, 50 / 200 would be 0 in integers.
    pickX_ = RoundHalfEven(double(x) / fitWidth_ * view_->Cimg->Width());
    pickY_ = RoundHalfEven(double(y) / fitHeight_ * view_->Cimg->Height());
  }
  RefreshPreview();
}

// Held up until the mouse is released, so that the text written by the moving slider is not sent
// back to the slider by TxtTorlanceChange.
void FrmSelection::TorSliderMouseDown() { busy_ = true; }

void FrmSelection::TorSliderValueChanged() {
  TxtTorlance->SetText(std::to_string(TorSlider->Value()));
  // The timer starts after the text is written, because TxtTorlanceChange stops it when it runs
  // with busy_ up.
  ticks_ = 0;
  TimRefresh->start();
}

void FrmSelection::TorSliderMouseUp() {
  if (CmbSelected->ListIndex() <= 1 && OptShow[0]->isChecked()) MaskRefresh();
  busy_ = false;
}

void FrmSelection::TxtTorlanceChange() {
  const std::string text = TxtTorlance->Text();
  if (!Utility::IsUnsignedIntegerText(text) || busy_) {
    TimRefresh->stop();
    return;
  }
  const std::optional<int32_t> v = NumberIn(text, 0, 200);
  // A number out of range leaves the Tag, the slider and a running timer as they are.
  if (!v) return;
  ticks_ = 0;
  TimRefresh->start();
  TxtTorlance->SetTag(text);
  TorSlider->SetValue(*v);
}

void FrmSelection::TimRefreshTimer() {
  // Each change sets ticks_ back to 0, so a quick run of changes ends in one redraw, on the fourth
  // tick after the last of them.
  if (++ticks_ < kRefreshTicks) return;
  TimRefresh->stop();
  RefreshPreview();
}

}  // namespace selection_ui
