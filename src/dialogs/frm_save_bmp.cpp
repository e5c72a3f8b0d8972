// The BMP page: header family, depth, 16-bit layout with its dither, RLE and row order.
#include <QRadioButton>

#include "controls/xp_combox.h"
#include "dialogs/frm_save.h"
#include "dialogs/frm_save_widgets.h"
#include "formats/image_format.h"
#include "image/cimage.h"
#include "image/pixel_format.h"
#include "settings/app_settings.h"

namespace {

// The values double as positions in optDepth_: BuildBmpPage creates the buttons in this order and
// SelectedDepth returns the same numbers, so the two must change together.
enum Depth { k1 = 0, k4 = 1, k8 = 2, k16 = 3, k24 = 4, k32 = 5 };
// Positions in the page's list of 16-bit layouts. The chosen position is kept in bmp16Format_ and
// goes to ChangeTo16Bmp and into the writer's options as it is.
constexpr int32_t kA1R5G5B5 = 1, kR5G6B5 = 2, kA4R4G4B4 = 6;

bool Deep(int32_t pf) { return pf == PixelFormat24bppRGB || pf == PixelFormat32bppARGB; }

uint32_t PaletteCount(const CImage& img) {
  platform::ColorPalette palette;
  img.GetPalette(palette);
  return palette.Count;
}

}  // namespace

void FrmSave::BuildBmpPage(QWidget* page) {
  auto* system = new SaveOptions::PageFrame(page, "文件格式", 6, 4, 148, 46);
  optSystem_[0] = SaveOptions::Radio(system, "Windows", 10, 20);
  optSystem_[1] = SaveOptions::Radio(system, "OS/2", 92, 20);
  optSystem_[0]->setChecked(true);
  // Two depths a row: three of them side by side do not fit the frame in the window's font.
  auto* depth = new SaveOptions::PageFrame(page, "位深", 6, 54, 148, 96);
  const char* const depths[6] = {"1位", "4位", "8位", "16位", "24位", "32位"};
  // The grid fills row by row: 16 bits, i = 3, lands at x 80, y 44.
  for (int i = 0; i < 6; ++i) optDepth_[size_t(i)] = SaveOptions::Radio(depth, depths[i], 10 + 70 * (i % 2), 20 + 24 * (i / 2));
  optDepth_[k16]->setChecked(true);
  auto* sixteen = new SaveOptions::PageFrame(page, "16位选项", 6, 154, 248, 146);
  const char* const layouts[7] = {"X1 R5 G5 B5", "A1 R5 G5 B5", "R5 G6 B5", "R5 G5 B6", "R6 G5 B5", "X4 R4 G4 B4",
                                  "A4 R4 G4 B4"};
  // The first four layouts go down the left column and the rest down the right: i = 5 sits at x
  // 128, y 44.
  for (int i = 0; i < 7; ++i)
    optDepth16_[size_t(i)] = SaveOptions::Radio(sixteen, layouts[i], i < 4 ? 10 : 128, 20 + 24 * (i < 4 ? i : i - 4));
  optDepth16_[kR5G6B5]->setChecked(true);
  lblDither_ = new QLabel(QStringLiteral("抖动："), sixteen);
  lblDither_->setGeometry(10, 118, 44, 18);
  cmbDither_ = new controls::XpCombox(sixteen);
  cmbDither_->setGeometry(56, 116, 120, 20);
  cmbDither_->SetFont(controls::XpCombox::HostFont());
  cmbDither_->SetItemHeight(17);
  chkBmpRle_ = SaveOptions::Check(page, "压缩(RLE)", 12, 306);
  chkFlipRow_ = SaveOptions::Check(page, "翻转行序", 134, 306);

  // The rules hang on clicked, which Qt raises for a user's click but not for setChecked. Code
  // that needs a rule to run goes through Choose or calls the rule itself.
  for (int i = 0; i < 2; ++i) connect(optSystem_[size_t(i)], &QRadioButton::clicked, this, [this, i] { OnSystem(i); });
  for (int i = 0; i < 6; ++i) connect(optDepth_[size_t(i)], &QRadioButton::clicked, this, [this, i] { OnDepth(i); });
  for (int i = 0; i < 7; ++i)
    connect(optDepth16_[size_t(i)], &QRadioButton::clicked, this, [this, i] { bmp16Format_ = i; });
}

// The signal is raised by hand because setChecked gives none, so the handler runs even when the
// button is disabled or was already checked.
void FrmSave::Choose(QRadioButton* option) {
  option->setChecked(true);
  emit option->clicked(true);
}

void FrmSave::EnableBmp16Options(bool enabled) {
  // A 24-bit document has no alpha, so the two layouts with an alpha field stay off for it even
  // while the others are on.
  const bool rgb24 = doc_.PixelFormat() == PixelFormat24bppRGB;
  for (int i = 0; i < 7; ++i)
    optDepth16_[size_t(i)]->setEnabled(enabled && !(rgb24 && (i == kA1R5G5B5 || i == kA4R4G4B4)));
  lblDither_->setEnabled(enabled);
  cmbDither_->SetEnabled(enabled);
}

int FrmSave::SelectedDepth() const {
  for (int i = 0; i < 6; ++i)
    if (optDepth_[size_t(i)]->isChecked()) return i;
  return k16;
}

void FrmSave::OnDepth(int i) { EnableBmp16Options(i == k16); }

// Works from the depth selected at the moment of the click. For Windows, a selection of 16, 24 or
// 32 bits ends at 24, whose Choose also greys the 16-bit options through OnDepth; 16 and 32 can
// then be picked again.
void FrmSave::OnSystem(int i) {
  const int depth = SelectedDepth();
  if (i == 0) {
    if (depth == k1) {
      chkFlipRow_->setEnabled(true);
    } else if (depth == k4 || depth == k8) {
      chkBmpRle_->setEnabled(true);
      chkFlipRow_->setEnabled(true);
    } else {
      chkFlipRow_->setEnabled(true);
      Choose(optDepth_[k24]);
      optDepth_[k16]->setEnabled(true);
      optDepth_[k32]->setEnabled(true);
    }
    return;
  }
  chkBmpRle_->setEnabled(false);
  chkFlipRow_->setEnabled(false);
  if (Deep(doc_.PixelFormat())) {
    // The selection moves to 24 before the 16 and 32 buttons are disabled, so neither is left
    // checked while greyed.
    Choose(optDepth_[k24]);
    optDepth_[k16]->setEnabled(false);
    optDepth_[k32]->setEnabled(false);
    EnableBmp16Options(false);
  }
}

void FrmSave::LoadBmpPage() {
  for (const char* d : {"无", "有序抖动", "误差扩散"}) cmbDither_->AddItem(QString::fromUtf8(d));
  cmbDither_->SetListIndex(1);
  const bool os2 = doc_.RawImageFormat() == ImageFormatBmp && doc_.BmpFileSystem() != 0;
  // This goes before the depth set-up: OnSystem changes depth buttons and check boxes by its own
  // rules, starting from the 16-bit default of BuildBmpPage, and would undo the document's
  // settings if it ran after them.
  Choose(optSystem_[os2 ? 1 : 0]);

  const int32_t pf = doc_.PixelFormat();
  for (QRadioButton* d : optDepth_) d->setEnabled(false);
  // An OS/2 file gets both boxes disabled and cleared. Otherwise the ticks follow the document,
  // with RLE offered only where the caller passes true, for 4 and 8 bits.
  const auto boxes = [&](bool rle) {
    chkBmpRle_->setEnabled(!os2 && rle);
    chkFlipRow_->setEnabled(!os2);
    chkBmpRle_->setChecked(!os2 && rle && doc_.RleCompress());
    chkFlipRow_->setChecked(!os2 && doc_.BmpFlipRow());
  };
  int selected = k24;
  if (pf == PixelFormat1bppIndexed) {
    optDepth_[k1]->setEnabled(true);
    boxes(false);
    selected = k1;
  } else if (pf == PixelFormat4bppIndexed) {
    optDepth_[k4]->setEnabled(true);
    optDepth_[k8]->setEnabled(true);
    boxes(true);
    selected = k4;
  } else if (pf == PixelFormat8bppGray || pf == PixelFormat8bppIndexed) {
    optDepth_[k8]->setEnabled(true);
    // Four bits can index 16 colours: an indexed document with 16 palette entries is offered this
    // depth, one with 17 is not, nor is a gray one.
    optDepth_[k4]->setEnabled(pf == PixelFormat8bppIndexed && PaletteCount(doc_) <= 16);
    boxes(true);
    selected = k8;
  } else {
    optDepth_[k24]->setEnabled(true);
    optDepth_[k16]->setEnabled(!os2);
    optDepth_[k32]->setEnabled(!os2);
    boxes(false);
    // A 32-bit document that was read from ARGB1555 opens on 16 bits, so a plain OK keeps its
    // depth.
    if (!os2 && pf == PixelFormat32bppARGB)
      selected = doc_.RawPixelFormat() == PixelFormat16bppARGB1555 ? k16 : k32;
  }
  optDepth_[size_t(selected)]->setChecked(true);
  EnableBmp16Options(selected == k16);
  if (selected == k16) {
    Choose(optDepth16_[kA1R5G5B5]);
  } else {
    // No click handler runs for setChecked, so bmp16Format_ is set by hand to stay in step with
    // the button.
    optDepth16_[kR5G6B5]->setChecked(true);
    bmp16Format_ = kR5G6B5;
  }
}

ImageSaveOptions FrmSave::BmpOptions() const {
  return {int64_t(optSystem_[1]->isChecked() ? 1 : 0), chkFlipRow_->isChecked(), chkBmpRle_->isChecked(),
          int64_t(bmp16Format_)};
}

// The converts flag records that a copy was needed, so a conversion that gives null returns false
// instead of writing the document at the wrong depth. One bit falls to the default case and writes
// the document itself.
bool FrmSave::WriteBmp() {
  // The document is written as it is at its own depth, else through a converted copy.
  const int32_t pf = doc_.PixelFormat();
  CImagePtr copy;
  bool converts = false;
  switch (SelectedDepth()) {
    case k4:
      if ((converts = pf != PixelFormat4bppIndexed)) copy = doc_.Get4BppIndexedImage();
      break;
    case k8:
      if ((converts = pf == PixelFormat4bppIndexed)) copy = doc_.Get8BppIndexedImage();
      break;
    case k16:
      converts = true;
      copy = doc_.ChangeTo16Bmp(bmp16Format_, cmbDither_->ListIndex());
      break;
    case k24:
      if ((converts = pf != PixelFormat24bppRGB)) copy = doc_.GetRGB24Image(AppSettings::SystemBackColor, false);
      break;
    case k32:
      if ((converts = pf != PixelFormat32bppARGB)) copy = doc_.GetRGB32Image();
      break;
    default: break;
  }
  if (converts && !copy) return false;
  // A copy is the document at another depth: its resolution is the document's.
  if (copy) copy->SetResolution(doc_.Resolution());
  CImage& target = copy ? *copy : doc_;
  const bool written = target.SavePictureToFile(fileName_, ImageFormatBmp, BmpOptions());
  // The copy is released only after the write, which reads its pixels through target.
  if (copy) copy->DisposeResource();
  return written;
}
