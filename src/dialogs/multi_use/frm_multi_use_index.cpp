// The indexed-colour page: a palette from the image, a fixed table or a colour cube,
// forced colours, a transparent entry and dithering, previewed on the document view
// after a quiet spell; OK converts the document.
#include <QCheckBox>
#include <QTimer>

#include "controls/text_box.h"
#include "controls/xp_combox.h"
#include "dialogs/multi_use/frm_multi_use.h"
#include "dialogs/multi_use/page_widgets.h"
#include "image/ops/operation_frame.h"
#include "image/utility_text.h"
#include "platform/dc.h"
#include "platform/settings_store.h"
#include "view/canvas.h"

namespace SS = platform::SettingsStore;
using namespace multi_use;

namespace {

constexpr const char* kSection = "IndexModeSetting";
constexpr int32_t kDitherNone = 0, kDitherDiffusion = 2, kDitherPattern = 3;
constexpr int32_t kOctreeSide = 512;

// Rows that can stand in when no exact palette is available: 0 is the exact row itself, 5 and 8
// are blank entries and 9 is disabled, so 1 to 4, 6 and 7 remain.
bool ChoosablePalette(int32_t row) { return row >= 1 && row <= 7 && row != 5; }

}  // namespace

void FrmMultiUse::BuildIndexPage(QWidget* panel) {
  MakeLabel(panel, QStringLiteral("调板(&L)： "), QRect(12, 14, 66, 20));
  // An entry's position is its PaletteRow number, so the blank entries must stay: without the one
  // at 5, the octree row would no longer be 6.
  ui_.CmbPalette = MakeList(panel, QRect(80, 12, 140, 22),
                            {"实际", "系统 (Mac OS)", "系统 (Windows)", "Web", "平均", "", "流行色", "高位拼接", "",
                             "自定义..."});
  // BuildPalette has no case for this row and would return an empty palette.
  SetRowEnabled(*ui_.CmbPalette, PaletteRow::Custom, false);
  MakeLabel(panel, QStringLiteral("颜色(&C)："), QRect(12, 44, 66, 20));
  ui_.TxtColorAmount = MakeNumberBox(panel, QRect(80, 42, 50, 21), 0, 256, 3);
  ui_.TxtColorAmount->SetText("256");
  ui_.TxtColorAmount->SetTag("256");
  MakeLabel(panel, QStringLiteral("强制(&F)："), QRect(12, 74, 66, 20));
  ui_.CmbForce = MakeList(panel, QRect(80, 72, 140, 22), {"无", "", "黑白", "三原色", "三基色", "", "自定义..."});
  SetRowEnabled(*ui_.CmbForce, ForceRow::Custom, false);
  ui_.ChkUseOpacity = MakeCheck(panel, QStringLiteral("透明度(&T)"), QRect(12, 102, 140, 22));

  MakeGroup(panel, QStringLiteral("选项"), QRect(8, 138, 218, 112));
  MakeLabel(panel, QStringLiteral("仿色(&D)："), QRect(18, 156, 64, 20));
  ui_.CmbDither = MakeList(panel, QRect(84, 154, 130, 22), {"无", "", "扩散", "图案"});
  MakeLabel(panel, QStringLiteral("数量(&D)："), QRect(18, 186, 64, 20));
  ui_.TxtDitherAmount = MakeNumberBox(panel, QRect(84, 184, 50, 21), 16, 48, 2);
  MakeLabel(panel, QStringLiteral("%"), QRect(138, 186, 16, 20));
  ui_.ChkPreseveActualColor = MakeCheck(panel, QStringLiteral("保留实际颜色(&E)"), QRect(18, 214, 160, 22));

  connect(ui_.CmbPalette, &controls::XpCombox::Click, this, &FrmMultiUse::OnPaletteClick);
  connect(ui_.CmbForce, &controls::XpCombox::Click, this, &FrmMultiUse::OnForceClick);
  connect(ui_.CmbDither, &controls::XpCombox::Click, this, &FrmMultiUse::OnDitherClick);
  connect(ui_.TxtColorAmount, &controls::TextBox::Change, this, &FrmMultiUse::OnColorAmountChange);
  connect(ui_.TxtColorAmount, &controls::TextBox::LostFocus, this, &FrmMultiUse::OnColorAmountLostFocus);
  connect(ui_.TxtDitherAmount, &controls::TextBox::Change, this, &FrmMultiUse::OnDitherAmountChange);
  connect(ui_.TxtDitherAmount, &controls::TextBox::MouseWheel, this,
          [this](platform::WPARAM w, platform::LPARAM) { WheelStep(*ui_.TxtDitherAmount, uintptr_t(w)); });
  // QCheckBox::clicked is not emitted by setChecked, so the code can set these boxes without
  // running their handlers.
  connect(ui_.ChkUseOpacity, &QCheckBox::clicked, this, &FrmMultiUse::OnUseOpacityClick);
  connect(ui_.ChkPreseveActualColor, &QCheckBox::clicked, this, [this] {
    if (pageReady_) UpdatePalette();
  });
}

// Only diffusion takes an amount. For the other rows the text is cleared, which DitherAmountValue
// reads as 32. The preserve box can be ticked with any dither, but its tick survives only a change
// to diffusion.
void FrmMultiUse::ShowDitherControls(int32_t dither, const std::string& amount) {
  controls::TextBox& box = *ui_.TxtDitherAmount;
  if (dither == kDitherDiffusion) {
    box.SetEnabled(true);
    box.SetText(amount);
    box.SetTag(amount);
  } else {
    box.SetEnabled(false);
    box.SetText("");
  }
  ui_.ChkPreseveActualColor->setEnabled(dither != kDitherNone);
  if (dither != kDitherDiffusion) ui_.ChkPreseveActualColor->setChecked(false);
}

// Brings the page to its starting state for the current document. The handlers are held off by
// pageReady_ and a running preview is waited for before the palettes are cleared; the octree and
// popularity palettes then stay empty until their row is chosen.
void FrmMultiUse::SetUpIndexMode() {
  pageReady_ = false;
  previewTimer_->stop();
  WaitForPreview();
  octreePalette_.clear();
  popularityPalette_.clear();
  currentPalette_.clear();
  exactPalette_.clear();
  ui_.ChkUseOpacity->setChecked(false);
  ui_.ChkPreseveActualColor->setChecked(false);
  SetRowEnabled(*ui_.CmbPalette, PaletteRow::Exact, true);

  ui_.CmbForce->SetListIndex(0);
  // Row 1 is a blank entry and counts as none. The disabled row 6 lies outside 0 to 4, so a stored
  // "6" also gives 0.
  int32_t force = StoredNumber(SS::GetSetting(kSection, "Force", "0"), 0, 4).value_or(0);
  if (force == 1) force = 0;
  ui_.CmbForce->SetListIndex(force);
  int32_t dither = StoredNumber(SS::GetSetting(kSection, "Dither", "0"), 0, 3).value_or(0);
  if (dither == 1) dither = 0;
  ui_.CmbDither->SetListIndex(dither);
  ui_.ChkPreview->setChecked(StoredNumber(SS::GetSetting(kSection, "Preview", "1"), 0, 1).value_or(1) == 1);
  const std::optional<int32_t> amount = StoredNumber(SS::GetSetting(kSection, "DitherAmount", "32"), 16, 48);
  ShowDitherControls(dither, std::to_string(amount.value_or(32)));
  ui_.ChkPreview->show();
  // Must exist before a palette row is chosen below, since MakeOctreePalette dereferences it.
  // RunIndexMode releases it.
  paletteMaker_ = std::make_unique<CPalette>();

  // The palette makers and the preview read 24- and 32-bit pixels: any other document
  // is read through one 32-bit copy.
  const int32_t format = image_->PixelFormat();
  // For 24- and 32-bit documents this is the same pointer as image_, which RunIndexMode tests to
  // decide whether to convert in place.
  indexSource_ = format == PixelFormat24bppRGB || format == PixelFormat32bppARGB ? image_ : image_->GetRGB32Image();
  if (!indexSource_) indexSource_ = image_;
  // Set before a palette row is chosen, because OnPaletteClick returns at once while it is false
  // and no first palette would be built.
  pageReady_ = true;

  exactColorCount_ = 0;
  // When the image yields an exact palette, that row wins and the stored row is not read.
  // Otherwise the row is disabled and the stored one is used if it can be chosen; a stored "5"
  // gives row 2.
  if (CPalette::GetExactPalette(*indexSource_, exactColorCount_, exactPalette_)) {
    ui_.CmbPalette->SetListIndex(PaletteRow::Exact);
  } else {
    SetRowEnabled(*ui_.CmbPalette, PaletteRow::Exact, false);
    const int32_t stored = StoredNumber(SS::GetSetting(kSection, "Palette", "2"), 0, 9).value_or(2);
    ui_.CmbPalette->SetListIndex(ChoosablePalette(stored) ? stored : PaletteRow::WindowsSystem);
  }
}

// Searches a reduced copy, which bounds the work for large images: 2048 x 1024 is read as 512 x
// 256, while an image already inside 512 x 512 keeps its size.
void FrmMultiUse::MakeOctreePalette() {
  int32_t fitX = 0, fitY = 0, fitW = 0, fitH = 0;
  GetBestFitInfoEx(indexSource_->Width(), indexSource_->Height(), kOctreeSide, kOctreeSide, fitX, fitY, fitW, fitH);
  CImagePtr copy = CImage::New();
  const int32_t bits = indexSource_->PixelFormat() == PixelFormat24bppRGB ? 24 : 32;
  if (!copy->CreateNewImage(std::max(1, fitW), std::max(1, fitH), bits, 0) || !copy->Hdc()) {
    // A full black palette stands in when the copy cannot be made. As it is not empty,
    // OnPaletteClick does not try again until SetUpIndexMode clears it.
    octreePalette_.assign(256, 0xFF000000u);
    return;
  }
  indexSource_->Render(*copy->Hdc(), 0, 0, copy->Width(), copy->Height(), 0, 0, 0, 0, 6, 4, 255, 0, false);
  copy->ChangeToRGBA32Mode();
  // Asks for all 256 colours once; BuildPalette takes as many from the front as the count box
  // wants, so a new count needs no new search.
  octreePalette_ = paletteMaker_->GetOctreePalette(*copy, 256, 8);
  copy->DisposeResource();
}

// Reads the controls as they stand. A count that is empty or above 256 is taken as 256.
PaletteChoice FrmMultiUse::Choice() const {
  PaletteChoice choice;
  choice.Row = ui_.CmbPalette->ListIndex();
  choice.Count = StoredNumber(ui_.TxtColorAmount->Text(), 0, 256).value_or(256);
  choice.Force = ui_.CmbForce->ListIndex();
  choice.UseOpacity = UseOpacity();
  return choice;
}

// Lifts the count but does not lower it: with a least of 9, "3" or an empty box becomes "9" and
// "40" stays.
void FrmMultiUse::RaiseColorCount(int32_t least) {
  const std::optional<int32_t> count = StoredNumber(ui_.TxtColorAmount->Text(), 0, 256);
  if (!count || *count < least) ui_.TxtColorAmount->SetText(std::to_string(least));
}

// Sets the other controls to what the chosen row allows, makes the image palette if that row needs
// one, then rebuilds the current palette.
void FrmMultiUse::OnPaletteClick() {
  if (!pageReady_) return;
  // Changing the texts and lists below would otherwise run their own handlers; with the flag down,
  // one UpdatePalette at the end covers them all.
  pageReady_ = false;
  const int32_t row = ui_.CmbPalette->ListIndex();
  controls::TextBox& count = *ui_.TxtColorAmount;
  const bool fixed = row == PaletteRow::Exact || row == PaletteRow::MacSystem || row == PaletteRow::WindowsSystem ||
                     row == PaletteRow::Web;
  count.SetEnabled(!fixed);
  // These counts are for display: BuildPalette does not read Count for the fixed rows. Web has 6 x
  // 6 x 6 = 216 colours, plus one for the transparent entry.
  if (row == PaletteRow::Exact) count.SetText(std::to_string(exactColorCount_));
  else if (row == PaletteRow::MacSystem || row == PaletteRow::WindowsSystem) count.SetText("256");
  else if (row == PaletteRow::Web) count.SetText(ui_.ChkUseOpacity->isChecked() ? "217" : "216");

  const bool forceOpen = row == PaletteRow::Exact || row == PaletteRow::Octree || row == PaletteRow::Popularity;
  ui_.CmbForce->SetEnabled(forceOpen);
  // The exact row opens the list but starts without forced colours; octree and popularity keep the
  // earlier choice.
  if (row != PaletteRow::Octree && row != PaletteRow::Popularity) ui_.CmbForce->SetListIndex(0);

  ui_.CmbDither->SetEnabled(row != PaletteRow::Exact);
  if (row == PaletteRow::Exact) {
    ui_.CmbDither->SetListIndex(kDitherNone);
    // Called directly, since OnDitherClick does nothing while pageReady_ is false.
    ShowDitherControls(kDitherNone, "");
  }
  const bool opacityOpen = row == PaletteRow::Web || row == PaletteRow::Uniform || row == PaletteRow::Octree ||
                           row == PaletteRow::Popularity;
  ui_.ChkUseOpacity->setEnabled(opacityOpen);
  if (!opacityOpen) ui_.ChkUseOpacity->setChecked(false);

  // Made on first use and kept until the page is set up again. This has to come before
  // UpdatePalette, which reads the result.
  if (row == PaletteRow::Octree && octreePalette_.empty()) MakeOctreePalette();
  if (row == PaletteRow::Popularity && popularityPalette_.empty())
    popularityPalette_ = CPalette::GetPopularityPalette(*indexSource_, 256);
  if (row == PaletteRow::Octree || row == PaletteRow::Popularity)
    RaiseColorCount(MinimumColorCount(ui_.CmbForce->ListIndex(), UseOpacity()));
  UpdatePalette();
  pageReady_ = true;
}

// The count also rises for the exact row, whose box is disabled: with 3 exact colours and the
// eight primaries it shows 8, the length to which AddForcedColors grows that palette.
void FrmMultiUse::OnForceClick() {
  if (!pageReady_) return;
  pageReady_ = false;
  if (!ForcedColors(ui_.CmbForce->ListIndex()).empty())
    RaiseColorCount(MinimumColorCount(ui_.CmbForce->ListIndex(), UseOpacity()));
  UpdatePalette();
  pageReady_ = true;
}

// Runs while the user types, so it leaves the text alone and passes over values below 2, such as
// the "1" on the way to "16". The lower limit is applied when the box loses focus.
void FrmMultiUse::OnColorAmountChange() {
  const std::string text = ui_.TxtColorAmount->Text();
  if (!pageReady_ || !Utility::IsIntegerText(text)) return;
  const std::optional<int32_t> count = StoredNumber(text, 0, 256);
  if (count && *count >= 2) UpdatePalette();
}

void FrmMultiUse::OnColorAmountLostFocus() {
  // A disabled box shows the count of a fixed row, which is not the user's to correct.
  if (!ui_.TxtColorAmount->Enabled()) return;
  Utility::CheckTextBoxRange(*ui_.TxtColorAmount, MinimumColorCount(ui_.CmbForce->ListIndex(), UseOpacity()), 256);
}

// The transparent entry takes a place of its own: Web goes from 216 to 217, and an open count box
// is raised if it has no room, as from 8 to 9 with the eight primaries.
void FrmMultiUse::OnUseOpacityClick() {
  if (!pageReady_) return;
  pageReady_ = false;
  const int32_t row = ui_.CmbPalette->ListIndex();
  if (row == PaletteRow::Web) ui_.TxtColorAmount->SetText(ui_.ChkUseOpacity->isChecked() ? "217" : "216");
  else if (ui_.TxtColorAmount->Enabled())
    RaiseColorCount(MinimumColorCount(ui_.CmbForce->ListIndex(), UseOpacity()));
  UpdatePalette();
  pageReady_ = true;
}

void FrmMultiUse::OnDitherClick() {
  if (!pageReady_) return;
  pageReady_ = false;
  // Choosing diffusion starts from 32, not from the amount used before.
  ShowDitherControls(ui_.CmbDither->ListIndex(), "32");
  UpdatePalette();
  pageReady_ = true;
}

void FrmMultiUse::OnDitherAmountChange() {
  const std::string text = ui_.TxtDitherAmount->Text();
  if (!pageReady_ || !Utility::IsIntegerText(text)) return;
  // Half-typed amounts start no preview: "4" on the way to "40" is below 16.
  const std::optional<int32_t> amount = StoredNumber(text, 16, 48);
  if (amount) UpdatePalette();
}

int32_t FrmMultiUse::DitherChoice() const { return ui_.CmbDither->ListIndex(); }
bool FrmMultiUse::PreserveExactColors() const { return ui_.ChkPreseveActualColor->isChecked(); }
bool FrmMultiUse::UseOpacity() const { return ui_.ChkUseOpacity->isChecked(); }
// The box is empty for any dither but diffusion, and 32 is passed on then.
int32_t FrmMultiUse::DitherAmountValue() const {
  const std::string text = ui_.TxtDitherAmount->Text();
  return text.empty() ? 32 : StoredNumber(text, 0, 99).value_or(32);
}

// Rebuilds the palette at once but leaves the costly mapping of the image to the timer. With the
// preview off, the canvas is refreshed from the document instead.
void FrmMultiUse::UpdatePalette() {
  if (!indexSource_) return;
  currentPalette_ = BuildPalette(Choice(), exactPalette_, octreePalette_, popularityPalette_);
  if (!ui_.ChkPreview->isChecked()) {
    previewTimer_->stop();
    if (canvas_) {
      canvas_->UpdateBufferImage();
      canvas_->UpdateGraphics();
    }
    return;
  }
  // Typing and the wheel go on while the preview waits for a quiet spell.
  previewTimer_->start();
}

bool FrmMultiUse::PreviewPending() const { return previewTimer_->isActive(); }

// Makes a waiting preview now, on the calling thread. A background job still running is waited for
// and its result dropped, so it cannot replace the newer one.
void FrmMultiUse::RunPendingPreview() {
  if (!previewTimer_->isActive()) return;
  previewTimer_->stop();
  WaitForPreview();
  RunPreview();
}

void FrmMultiUse::RunPreview() {
  if (!canvas_ || !indexSource_ || !ui_.ChkPreview->isChecked()) return;
  ++previewsMade_;
  ShowPreview(indexSource_->GetIndexedImage(currentPalette_, DitherChoice(), PreserveExactColors(), UseOpacity(),
                                            DitherAmountValue()));
}

void FrmMultiUse::ShowPreview(const CImagePtr& preview) {
  // The preview box is tested again because it may have been cleared while the job ran.
  if (!preview || !canvas_ || !ui_.ChkPreview->isChecked()) return;
  canvas_->UpdateBufferImageFromImage(preview.get(), nullptr);
  canvas_->UpdateGraphics();
  // The pixels are released only after the canvas has been updated from them.
  preview->DisposeResource();
}

// Maps the image on another thread. previewJob_ stays valid from here until PreviewDone or
// WaitForPreview clears it, and that is what marks a job as under way.
void FrmMultiUse::StartPreviewJob() {
  if (!open_ || !indexSource_ || !ui_.ChkPreview->isChecked()) return;
  // One job at a time; a change meanwhile makes another once this one is in.
  if (previewJob_.valid()) {
    previewAgain_ = true;
    return;
  }
  const uint64_t generation = ++previewGeneration_;
  ++previewsMade_;
  // The captures are evaluated here, on the calling thread, so the worker touches no control and
  // does not read currentPalette_ while a handler replaces it.
  previewJob_ = std::async(std::launch::async, [this, generation, source = indexSource_, palette = currentPalette_,
                                                dither = DitherChoice(), preserve = PreserveExactColors(),
                                                opacity = UseOpacity(), amount = DitherAmountValue()] {
    CImagePtr preview = source->GetIndexedImage(palette, dither, preserve, opacity, amount);
    // Queued to this object's thread, since widgets and the canvas may be used only there.
    QMetaObject::invokeMethod(this, [this, preview, generation] { PreviewDone(preview, generation); },
                              Qt::QueuedConnection);
  });
}

void FrmMultiUse::PreviewDone(const CImagePtr& preview, uint64_t generation) {
  // A result of a job that was waited for and dropped.
  if (generation != previewGeneration_ || !previewJob_.valid()) return;
  // The call is queued before the worker function returns, so the job may still be finishing.
  previewJob_.wait();
  // Cleared before StartPreviewJob is called below, which would otherwise only set previewAgain_
  // once more.
  previewJob_ = {};
  if (!open_) return;
  ShowPreview(preview);
  // However many changes came in meanwhile, one further job covers them, as it reads the palette
  // and controls afresh.
  if (previewAgain_) {
    previewAgain_ = false;
    StartPreviewJob();
  }
}

// A job cannot be cancelled, so this blocks until it ends. The new generation then makes
// PreviewDone ignore the result that may already be queued.
void FrmMultiUse::WaitForPreview() {
  if (previewJob_.valid()) previewJob_.wait();
  previewJob_ = {};
  ++previewGeneration_;
  previewAgain_ = false;
}

// Applies the page to the document: ends the previews, rebuilds the palette, stores the settings,
// then converts.
void FrmMultiUse::RunIndexMode() {
  previewTimer_->stop();
  // The document is about to change: no preview may still be reading it.
  WaitForPreview();
  // The palette of the controls as they stand, whatever the last preview showed.
  currentPalette_ = BuildPalette(Choice(), exactPalette_, octreePalette_, popularityPalette_);
  // The octree and popularity palettes are already made, so the maker is no longer needed;
  // SetUpIndexMode creates the next one.
  paletteMaker_.reset();
  {
    // The block closes the batch before the image work begins.
    SS::Batch batch;
    SS::SaveSetting(kSection, "Palette", std::to_string(ui_.CmbPalette->ListIndex()));
    // Empty unless the dither is diffusion; SetUpIndexMode then falls back to 32.
    SS::SaveSetting(kSection, "DitherAmount", ui_.TxtDitherAmount->Text());
    SS::SaveSetting(kSection, "Dither", std::to_string(DitherChoice()));
    SS::SaveSetting(kSection, "Force", std::to_string(ui_.CmbForce->ListIndex()));
    SS::SaveSetting(kSection, "Preview", ui_.ChkPreview->isChecked() ? "1" : "0");
  }
  if (indexSource_ == image_) {
    image_->ChangeToIndexMode(currentPalette_, DitherChoice(), PreserveExactColors(), UseOpacity(),
                              DitherAmountValue());
    return;
  }
  // Any other document is mapped again through its 32-bit copy, as one step.
  CImagePtr result = indexSource_->GetIndexedImage(currentPalette_, DitherChoice(), PreserveExactColors(),
                                                   UseOpacity(), DitherAmountValue());
  // Tested before the scope opens, so a failed mapping leaves the document as it was.
  if (!result) return;
  OperationScope scope(*image_, "Index模式", ChangeKind::Mode);
  image_->AdoptPixelMemory(*result, true);
  // The adopted pixels are laid out in the result's format, so the document's format has to follow
  // them.
  image_->SetPixelFormat(result->PixelFormat());
}
