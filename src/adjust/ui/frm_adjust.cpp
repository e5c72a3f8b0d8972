/*
 * Runs one of ten adjustments, picked by the key given to the constructor, which builds that
 * mode's controls only. The controls' values live in members; CurrentCall packs them into
 * whole-number arguments and Perform unpacks them by position, so the two must agree on the order
 * for each key. ApplyOperation runs the call on a full image, ApplyToSample on a screen sample
 * with onSample_ set. For contrast and for shadows and highlights, that flag makes Perform use
 * figures measured on the document rather than on the sample.
 */
#include "adjust/ui/frm_adjust.h"

#include "adjust/tone_counts.h"
#include "adjust/tone_step.h"

#include <QCheckBox>
#include <QPushButton>
#include <QRadioButton>

#include "adjust/tone_step.h"
#include "adjust/ui/adjust_pictures.h"
#include "adjust/ui/curves_levels_frame.h"
#include "adjust/ui/number_box.h"
#include "adjust/ui/picture_slider.h"
#include "adjust/ui/row_widgets.h"
#include "controls/slider.h"
#include "controls/text_box.h"
#include "controls/xp_combox.h"
#include "image/pixel_format.h"
#include "settings/app_settings.h"
#include "view/canvas.h"

namespace adjust_ui {

FrmAdjust::FrmAdjust(Canvas& canvas, const std::string& key, FrmAdjustServices& services, QWidget* parent)
    : AdjustDialog(canvas, key, parent), view_(canvas), mode_(FindAdjustMode(key)), services_(services) {
  // An unknown key leaves mode_ null and no controls built, which is why the methods below test
  // mode_ before touching a slider or box.
  if (!mode_) return;
  setWindowTitle(QString::fromUtf8(mode_->Caption));
  setFixedSize(ClientWidthOfTwips(mode_->WidthTwips), ClientHeightOfTwips(mode_->HeightTwips));
  const int32_t x = mode_->ColumnX + 8;
  CmdOk()->setGeometry(x, 16, 75, 23);
  CmdCancel()->setGeometry(x, 48, 75, 23);
  ChkPreview()->setGeometry(x, 80, 85, 20);
  static const char* const kBriLabels[2] = {"亮度:", "对比度:"};
  static const char* const kExpLabels[2] = {"曝光度:", "灰度校正系数:"};
  switch (mode_->Panel) {
    // Brightness with contrast and exposure with its correction share one builder; the array
    // passed in decides which stored pair the panel works on.
    case 0: BuildSliderPair(kBriLabels, briContrast_); break;
    case 7: BuildSliderPair(kExpLabels, exposure_); break;
    case 1: BuildPosterize(); break;
    case 2: BuildThreshold(); break;
    case 3: BuildEqualize(); break;
    case 4: BuildColorBalance(); break;
    case 5: BuildGradientMap(); break;
    case 6: BuildHsb(); break;
    case 8: BuildHighLow(); break;
    default: BuildColorTable(); break;
  }
  // The colour table puts its controls straight on the dialog and makes no panel, so panel_ can be
  // null here.
  if (panel_) panel_->move(mode_->PanelX, mode_->PanelY);
  // The column lies over the panel where the two meet.
  for (QWidget* w : {static_cast<QWidget*>(CmdOk()), static_cast<QWidget*>(CmdCancel()),
                     static_cast<QWidget*>(ChkPreview())})
    w->raise();
}

FrmAdjust::~FrmAdjust() = default;

QWidget* FrmAdjust::MakePanel(int32_t w, int32_t h) {
  // The dialog is the Qt parent and deletes the panel; the constructor moves it into place once
  // the builder has returned.
  panel_ = new QWidget(this);
  panel_->resize(w, h);
  return panel_;
}

// ---- opening ----

void FrmAdjust::LoadParameters() {
  const CImage* img = view_.Cimg.get();
  if (img && (img->PixelFormat() == PixelFormat8bppIndexed || img->PixelFormat() == PixelFormat4bppIndexed)) {
    table_ = img->Palette();
    // The drawing and editing code handles 256 cells, so a larger count is cut here.
    table_.Count = std::min(table_.Count, 256u);
  }
  if (img) tableCapacity_ = TableCapacity(img->PixelFormat());
  if (!mode_) return;
  const std::string key = mode_->Key;
  if (key == "BrightAndContrast" || key == "Exposure" || key == "AdjustHSB") {
    // The loop covers all three slots and skips the null ones, since the slider pairs fill two and
    // the HSB mode three. Thumb position 100 stands for the value 0.
    for (PictureSlider* s : sliders_)
      if (s) s->DrawThumb(100, false);
  }
  // The thumb stands two below the level: the starting level 4 is drawn at 2.
  if (key == "Posterize") sliders_[0]->DrawThumb(2, false);
  if (key == "Threshold") {
    sliders_[0]->DrawThumb(128, false);
    DrawThresholdHistogram();
  }
  if (key == "ColorBalance") DrawBalanceThumbs();
  if (key == "GradientMap") DrawGradientStrip();
  if (key == "AdjustHSB") {
    FillList(cmbPreset_, {"默认值", "", "补色", "", "自定"});
    cmbPreset_->SetListIndex(0);
  }
  if (key == "ColorTable") {
    FillList(cmbColorTable_, {"自定", "", "默认色板", "系统(Mac OS)", "系统(Windows)", "网络安全色", "灰度"});
    cmbColorTable_->SetListIndex(0);
    DrawColorTable();
  }
  ShowValueTexts();
}

bool FrmAdjust::KeepsPaletteOnly(const CImage& img) const {
  return img.PixelFormat() == PixelFormat8bppIndexed || img.PixelFormat() == PixelFormat4bppIndexed;
}

bool FrmAdjust::RunsAtOpening() const { return mode_ && mode_->RunsAtOpening; }

DebounceRule FrmAdjust::Rule() const {
  return mode_ && std::string(mode_->Key) == "AdjustHSB" ? DebounceRules::AdjustHSB : DebounceRules::AdjustDialog;
}

// ---- running ----

AdjustCall FrmAdjust::CurrentCall() const {
  AdjustCall c;
  if (!mode_) return c;
  c.Key = mode_->Key;
  // A button that was never built reads as 0, like an unchecked one.
  auto flag = [](const QAbstractButton* b) { return b && b->isChecked() ? 1 : 0; };
  const std::string& k = c.Key;
  if (k == "BrightAndContrast") c.Args = {briContrast_[0], briContrast_[1]};
  else if (k == "Exposure") c.Args = {exposure_[0], exposure_[1]};
  else if (k == "Posterize") c.Args = {posterizeLevel_};
  else if (k == "Threshold") c.Args = {thresholdValue_};
  else if (k == "Equalize") {
    // The two switches encode three choices: first button 1, 1; second 1, 0; otherwise 0, 1.
    if (flag(radEqual_[0])) c.Args = {1, 1};
    else if (flag(radEqual_[1])) c.Args = {1, 0};
    else c.Args = {0, 1};
  } else if (k == "ColorBalance") {
    // balance_ is stored box by box with three tones each, but the call wants tone by tone.
    // Indexes 0, 3, 6 are the three boxes of tone 0; box 1 at tone 2 is stored at 1 * 3 + 2 = 5
    // and becomes argument 7.
    for (size_t i : {0, 3, 6, 1, 4, 7, 2, 5, 8}) c.Args.push_back(balance_[i]);
    c.Args.push_back(preLum_ ? 1 : 0);
  } else if (k == "GradientMap") c.Args = {flag(chkInvert_), flag(chkDither_)};
  else if (k == "AdjustHSB") c.Args = {hsb_[0], hsb_[1], hsb_[2], flag(chkColorize_)};
  else if (k == "HighLow") {
    for (size_t i = 0; i < 7; ++i) c.Args.push_back(sliderHighLow_[i]->Value());
    // The eighth slider fills arguments 7, 8 and 9 with the same value, which brings the list to
    // the ten that Perform reads.
    for (int n = 0; n < 3; ++n) c.Args.push_back(sliderHighLow_[7]->Value());
  }
  return c;
}

namespace {

shadowhighlight::Values HighLowValues(const std::vector<int32_t>& a) {
  // Needs all ten arguments in the order CurrentCall pushes them; a shorter list would be read
  // past its end.
  return {a[0], a[1], a[2], a[3], a[4], a[5], a[6], a[7], a[8], a[9]};
}

}  // namespace

bool FrmAdjust::ApplyOperation(CImage& img) { return Perform(img, CurrentCall()); }

bool FrmAdjust::MapsEachPixelAlone() const {
  // Equalising looks at the whole image, the gradient map may dither, and the colour
  // table is the palette's. The shadows and highlights read each pixel with its mean,
  // which the dialog measures once on the document (Perform).
  if (!mode_) return false;
  const std::string key = mode_->Key;
  return key == "BrightAndContrast" || key == "Exposure" || key == "Posterize" || key == "Threshold" ||
         key == "ColorBalance" || key == "AdjustHSB" || key == "HighLow";
}

bool FrmAdjust::ApplyToSample(CImage& sample) {
  // The previous value is put back rather than false, so a nested run would not clear the flag for
  // the outer one.
  const bool was = onSample_;
  onSample_ = true;
  const bool done = Perform(sample, CurrentCall());
  onSample_ = was;
  return done;
}

bool FrmAdjust::ContrastOnSample(CImage& sample, int32_t brightness, int32_t contrast) {
  // Contrast turns about the document's mean, not the sample's: the whole document's,
  // since a sample stands only for a document without a selection. It is measured once
  // on the backup, which stays the document as it was.
  if (!documentTones_) documentTones_ = CountTones(*Preview().BackupImage(), true);
  // The step gets the table from the callback, which may return an empty optional; the tone counts
  // must therefore be filled before this call.
  return RunTableStep(sample, kBrightnessContrastCaption, [&]() -> std::optional<ToneTable> {
    return BrightnessContrastTableOf(*documentTones_, brightness, contrast);
  });
}

bool FrmAdjust::Perform(CImage& img, const AdjustCall& call) {
  const std::string& k = call.Key;
  const std::vector<int32_t>& a = call.Args;
  if (k == "BrightAndContrast")
    return onSample_ ? ContrastOnSample(img, a[0], a[1]) : img.AdjustBrightnessAndContrast(a[0], a[1]);
  if (k == "Exposure") return img.Exposure(a[0], a[1]);
  if (k == "Posterize") return img.Posterize(a[0]);
  if (k == "Threshold") return img.Threshold(a[0]);
  if (k == "Equalize") return img.Equalize(a[0] != 0, a[1] != 0);
  if (k == "ColorBalance") return img.ColorBalance(a[0], a[1], a[2], a[3], a[4], a[5], a[6], a[7], a[8], a[9] != 0);
  if (k == "GradientMap")
    return img.GradientMap(AppSettings::GradientColors, AppSettings::GradientPositions, a[0] != 0, a[1] != 0);
  if (k == "AdjustHSB") return img.AdjustHLS(a[0], a[1], a[2], a[3] != 0);
  if (k == "HighLow") {
    // The preview's runs on the document start from the backup's pixels: the means
    // measured on the backup are the document's. A sample of the screen takes the means
    // of the document's pixels it was taken from; without memory for those, its own
    // (a preview only: OK runs the whole document after a run on the screen).
    const CImage* backup = Preview().BackupImage();
    // A false result is no failure of the command: control falls through to the run at the end of
    // this branch, which uses the image's own means.
    if (onSample_ && backup && documentMeans_.RunOnSample(img, Preview().Sample(), *backup, HighLowValues(a)))
      return true;
    // Only the preview's working image may borrow the backup's means. Any other image passed in is
    // measured by itself below.
    if (!onSample_ && backup && &img == Preview().WorkingImage()) {
      // Argument 6 is the radius. Changing another slider keeps the cached plane; changing this
      // one has it measured again.
      const shadowhighlight::MeansPlane* m = documentMeans_.Of(*backup, a[6]);
      if (m && m->Width == img.Width() && m->Height == img.Height())
        return shadowhighlight::ShadowHighlightWithMeans(img, HighLowValues(a), *m);
    }
    return img.ShadowHighlight(a[0], a[1], a[2], a[3], a[4], a[5], a[6], a[7], a[8], a[9]);
  }
  // The palette comes from table_ and not from the arguments, so a recorded ColorTable call does
  // not carry the colours.
  if (k == "ColorTable") return img.ReplacePalette(table_);
  return false;
}

// ---- the boxes and the reset ----

void FrmAdjust::ShowValueTexts() {
  if (!mode_) return;
  Quietly([this] {
    const std::string key = mode_->Key;
    if (key == "BrightAndContrast" || key == "Exposure") {
      const std::array<int32_t, 2>& v = key == "Exposure" ? exposure_ : briContrast_;
      for (size_t i = 0; i < 2; ++i) boxes_[i]->SetText(SignedText(v[i]));
    } else if (key == "Posterize") {
      boxes_[0]->SetText(std::to_string(posterizeLevel_));
    } else if (key == "Threshold") {
      boxes_[0]->SetText(std::to_string(thresholdValue_));
    } else if (key == "ColorBalance") {
      // Each box shows its value for the chosen tone: with tone 1 the boxes read entries 1, 4 and
      // 7.
      for (size_t n = 0; n < 3; ++n) boxes_[n]->SetText(SignedText(balance_[n * 3 + size_t(balanceTone_)]));
    }
  });
}

void FrmAdjust::ResetParameters() {
  if (!mode_) return;
  const std::string key = mode_->Key;
  if (key == "BrightAndContrast") {
    briContrast_ = {0, 0};
    for (size_t i = 0; i < 2; ++i) sliders_[i]->DrawThumb(100, false);
  } else if (key == "Posterize") {
    // Level and thumb are set separately and must agree: level 4 belongs to thumb position 2.
    posterizeLevel_ = 4;
    sliders_[0]->DrawThumb(2, false);
  } else if (key == "Threshold") {
    thresholdValue_ = 128;
    sliders_[0]->DrawThumb(128, false);
  } else if (key == "ColorBalance") {
    // The thumbs are drawn without arguments, from the stored values and tone, so these are reset
    // before DrawBalanceThumbs runs.
    balance_ = {};
    preLum_ = true;
    balanceTone_ = 1;
    DrawBalanceThumbs();
    optBalance_[1]->setChecked(true);
    chkPreLum_->setChecked(true);
  } else if (key == "AdjustHSB") {
    hsb_ = {0, 0, 0};
    hsbOffsets_ = {0, 0, 0};
    for (size_t i = 0; i < 3; ++i) {
      sliders_[i]->DrawThumb(100, false);
      // ShowValueTexts has no branch for the HSB mode, so its boxes are written here.
      boxes_[i]->SetText("0");
    }
  }
  ShowValueTexts();
}

}  // namespace adjust_ui
