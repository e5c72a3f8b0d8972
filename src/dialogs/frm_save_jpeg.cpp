// The JPEG page: quality on a scale of 0 to 12 in a box, a list and a slider, the
// encoded size, and the decoded result drawn into the document view.
#include <QCheckBox>
#include <QLabel>
#include <QPainter>
#include <QTimer>
#include <cstdlib>

#include "base/pixel_math.h"
#include "controls/slider.h"
#include "controls/text_box.h"
#include "controls/xp_combox.h"
#include "dialogs/frm_save.h"
#include "dialogs/frm_save_widgets.h"
#include "dialogs/preferences_values.h"
#include "formats/image_format.h"
#include "formats/jpg_parser.h"
#include "formats/utility_codecs.h"
#include "image/cimage.h"
#include "image/pixel_format.h"
#include "image/utility_text.h"
#include "platform/settings_store.h"
#include "settings/app_settings.h"
#include "view/canvas.h"

namespace SaveOptions {

namespace {

// LoadJpegPage reads this setting and WriteJpeg stores it, both on the 0 to 12 scale and not as a
// percentage.
constexpr const char* kSection = "SaveSetting";
constexpr const char* kQualityKey = "JpegSaveQuality";
constexpr int32_t kStoredDefault = 8;
constexpr int32_t kMaxV = 12;
// The first value of each list entry's range and the value choosing the entry sets.
constexpr int32_t kEntryEnd[4] = {4, 7, 9, 12};
// Each value lies inside its own entry's range, so when the slider change comes back through
// JpegListEntry it finds the entry that was chosen.
constexpr int32_t kEntryValue[4] = {3, 5, 8, 10};

QPixmap Track(int width) {
  QPixmap p(width, 4);
  p.fill(QColor(172, 168, 153));
  QPainter painter(&p);
  painter.setPen(Qt::white);
  painter.drawLine(0, 3, width - 1, 3);
  return p;
}

QPixmap Thumb(QColor face) {
  QPixmap p(9, 14);
  p.fill(Qt::transparent);
  QPainter painter(&p);
  painter.setPen(QColor(64, 64, 64));
  painter.setBrush(face);
  // A one-pixel pen adds a pixel to each side length, so an 8 by 13 rectangle fills the 9 by 14
  // pixmap exactly.
  painter.drawRect(0, 0, 8, 13);
  return p;
}

}  // namespace

// For example 3 gives 25, 8 gives 66.67 and so 67, and 12 gives 100.
int32_t JpegQualityPercent(int32_t v) { return RoundHalfEven(double(v) * 100.0 / 12.0); }

// The table holds the last value of each range, inclusive: 0 to 4 is entry 0, 5 to 7 entry 1, 8
// and 9 entry 2, 10 to 12 entry 3. Anything above 12 also falls to entry 3.
int32_t JpegListEntry(int32_t v) {
  for (int32_t e = 0; e < 4; ++e)
    if (v <= kEntryEnd[e]) return e;
  return 3;
}

int32_t JpegEntryValue(int32_t entry) { return kEntryValue[std::clamp(entry, 0, 3)]; }

}  // namespace SaveOptions

void FrmSave::BuildJpegPage(QWidget* page) {
  auto* frame = new SaveOptions::PageFrame(page, "图像选项", 8, 6, 296, 116);
  auto* caption = new QLabel(QStringLiteral("品质(&Q):"), frame);
  caption->setGeometry(12, 26, 60, 18);
  txtJpgQuality_ = new controls::TextBox(frame);
  txtJpgQuality_->setGeometry(74, 24, 48, 20);
  // The box accepts any text, so the handlers that read it test for an integer and for the range
  // themselves.
  txtJpgQuality_->SetTextStyle(controls::TextBoxTextStyle::FreeText);
  txtJpgQuality_->SetMin(0);
  txtJpgQuality_->SetMax(SaveOptions::kMaxV);
  caption->setBuddy(txtJpgQuality_);
  cmbJpgQuality_ = new controls::XpCombox(frame);
  cmbJpgQuality_->setGeometry(134, 24, 140, 20);
  cmbJpgQuality_->SetFont(controls::XpCombox::HostFont());
  cmbJpgQuality_->SetItemHeight(17);
  sliderJpgQuality_ = new controls::Slider(frame);
  sliderJpgQuality_->SetSliderBackImage(SaveOptions::Track(262));
  sliderJpgQuality_->SetSliderImage(SaveOptions::Thumb(QColor(244, 243, 238)));
  sliderJpgQuality_->SetSliderFocusImage(SaveOptions::Thumb(QColor(255, 230, 160)));
  sliderJpgQuality_->move(14, 60);
  sliderJpgQuality_->SetMin(0);
  sliderJpgQuality_->SetMax(SaveOptions::kMaxV);
  // Set before the connections below, so this starting value does not reach OnJpgSlider.
  sliderJpgQuality_->SetValue(1);
  auto* small = new QLabel(QStringLiteral("小文件"), frame);
  small->setGeometry(12, 84, 60, 18);
  auto* large = new QLabel(QStringLiteral("大文件"), frame);
  large->setGeometry(230, 84, 60, 18);
  large->setAlignment(Qt::AlignRight);

  // Box, list and slider drive one another. The round from box to slider and back ends because the
  // slider raises no change for a value it already holds.
  connect(txtJpgQuality_, &controls::TextBox::Change, this, &FrmSave::OnJpgText);
  // The high word of the wheel message is a signed distance: 120 is a step forward, 0xFF88 is -120
  // and a step back.
  connect(txtJpgQuality_, &controls::TextBox::MouseWheel, this,
          [this](platform::WPARAM w, platform::LPARAM) { JpgQualityWheel(int16_t(uint32_t(w) >> 16) > 0); });
  connect(cmbJpgQuality_, &controls::XpCombox::Click, this, &FrmSave::OnJpgList);
  connect(sliderJpgQuality_, &controls::Slider::ValueChanged, this, &FrmSave::OnJpgSlider);
  // The preview box is not created here, so it must exist before this page is built.
  connect(chkPreview_, &QCheckBox::clicked, this, &FrmSave::RequestJpgPreview);
}

void FrmSave::LoadJpegPage() {
  // The entries go in first, since OnJpgSlider below selects one of them.
  for (const char* e : {"低", "中", "高", "最佳"}) cmbJpgQuality_->AddItem(QString::fromUtf8(e));
  const std::string stored = platform::SettingsStore::GetSetting(SaveOptions::kSection, SaveOptions::kQualityKey,
                                                                 std::to_string(SaveOptions::kStoredDefault));
  txtJpgQuality_->SetText(stored);
  // A stored text that is no integer leaves the slider at its starting 1, and OnJpgSlider then
  // writes that over the text in the box.
  if (Utility::IsIntegerText(txtJpgQuality_->Text()))
    sliderJpgQuality_->SetValue(std::atoi(txtJpgQuality_->Text().c_str()));
  // A stored value equal to the slider's first one raises no change: the read-out, the
  // list and the preview are brought up to date here in every case.
  OnJpgSlider();
  chkPreview_->show();
  lblJpgSize_->show();
}

// Half-typed, non-numeric and out-of-range texts are left in the box without moving the slider:
// typing 13 keeps the last good value in force.
void FrmSave::OnJpgText() {
  const std::string text = txtJpgQuality_->Text();
  if (!Utility::IsIntegerText(text)) return;
  const long v = std::strtol(text.c_str(), nullptr, 10);
  if (v < txtJpgQuality_->Min() || v > txtJpgQuality_->Max()) return;
  sliderJpgQuality_->SetValue(int32_t(v));
}

void FrmSave::OnJpgList() {
  const int32_t entry = cmbJpgQuality_->ListIndex();
  if (entry < 0) return;
  const std::string text = txtJpgQuality_->Text();
  if (Utility::IsIntegerText(text)) {
    const long v = std::strtol(text.c_str(), nullptr, 10);
    // A box value already inside the entry's range is kept. With 6 in the box, entry 1 being
    // selected by OnJpgSlider or by the user does not pull the value to 5; going from 6 to entry 2
    // sets 8.
    if (v >= 0 && v <= SaveOptions::kMaxV && SaveOptions::JpegListEntry(int32_t(v)) == entry) return;
  }
  const int32_t v = SaveOptions::JpegEntryValue(entry);
  txtJpgQuality_->SetText(std::to_string(v));
  sliderJpgQuality_->SetValue(v);
}

void FrmSave::OnJpgSlider() {
  const int32_t v = sliderJpgQuality_->Value();
  // The box is written before the list, because OnJpgList compares the entry with the number in
  // the box.
  txtJpgQuality_->SetText(std::to_string(v));
  const int32_t entry = SaveOptions::JpegListEntry(v);
  if (cmbJpgQuality_->ListIndex() != entry) cmbJpgQuality_->SetListIndex(entry);
  RequestJpgPreview();
}

void FrmSave::JpgQualityWheel(bool forward) {
  const std::optional<int32_t> v = Preferences::WheelStep(txtJpgQuality_->Text(), int32_t(txtJpgQuality_->Min()),
                                                          int32_t(txtJpgQuality_->Max()), forward);
  if (!v) return;
  // Setting the text raises the box's change, and OnJpgText moves the slider from there.
  txtJpgQuality_->SetText(std::to_string(*v));
  txtJpgQuality_->SelectAll();
}

void FrmSave::RequestJpgPreview() {
  // An encode of a large picture takes longer than the steps of a drag: steps that come
  // in before it runs are folded into one at the latest value.
  if (previewPending_) return;
  previewPending_ = true;
  // A zero delay runs the encode once control is back in the event loop. With this dialog as the
  // receiver, Qt drops the call if the dialog is destroyed first.
  QTimer::singleShot(0, this, &FrmSave::FlushJpgPreview);
}

void FrmSave::FlushJpgPreview() {
  // A direct call clears the flag, so the timer still queued finds nothing to do here.
  if (!previewPending_) return;
  previewPending_ = false;
  int32_t q = SaveOptions::JpegQualityPercent(sliderJpgQuality_->Value());
  UpdateJpgPreview(q);
}

size_t FrmSave::UpdateJpgPreview(int32_t& quality) {
  // A 24-bit document is encoded from its own pixels; any other through a copy with
  // its alpha laid over the background colour, as the file will be written.
  CImagePtr flat;
  if (doc_.PixelFormat() != PixelFormat24bppRGB) {
    flat = doc_.GetRGB24Image(AppSettings::SystemBackColor, false);
    if (!flat) return 0;
  }
  // Counts the attempts, including an encode that then yields no bytes; a failed conversion above
  // is not counted.
  ++encodes_;
  const std::vector<uint8_t> bytes = Utility::EncodeJpegToBytes(flat ? *flat : doc_, quality);
  if (flat) flat->DisposeResource();
  // On failure the size label and the view keep what they showed before.
  if (bytes.empty()) return 0;
  lblJpgSize_->setText(QString::fromStdString(SaveOptions::JpegSizeText(bytes.size())));
  if (!view_) return bytes.size();
  CImage decoded;
  // An unticked preview and a result that cannot be decoded both end in RestoreView, so an earlier
  // preview does not stay on the view.
  if (chkPreview_->isChecked() && JpgParser::DecodeBytes(bytes.data(), bytes.size(), decoded)) {
    view_->UpdateBufferImageFromImage(&doc_, decoded.Image());
    view_->UpdateGraphics();
    decoded.DisposeResource();
  } else {
    RestoreView();
  }
  return bytes.size();
}

bool FrmSave::WriteJpeg() {
  // Runs a waiting change first, so the read-out matches the slider's value when the file is
  // written.
  FlushJpgPreview();
  CImagePtr flat;
  if (doc_.PixelFormat() != PixelFormat24bppRGB) {
    flat = doc_.GetRGB24Image(AppSettings::SystemBackColor, false);
    if (!flat) return false;
  }
  CImage& target = flat ? *flat : doc_;
  const bool written = target.SavePictureToFile(fileName_, ImageFormatJpg, Options());
  if (flat) flat->DisposeResource();
  // The quality is remembered even when the write fails, but not when the 24-bit copy could not be
  // made.
  platform::SettingsStore::SaveSetting(SaveOptions::kSection, SaveOptions::kQualityKey,
                                       std::to_string(sliderJpgQuality_->Value()));
  return written;
}
