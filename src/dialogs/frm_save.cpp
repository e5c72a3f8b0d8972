/*
 * Asks for the settings of one file format and, on OK, writes the picture with them. LayoutOf
 * turns the format code into a page number, and that number steers the rest: which controls are
 * built, what they take over from the document, what Options gathers and how accept writes.
 * Options returns a list whose length, types and order depend on the page. OK and Cancel both end
 * in done, which refreshes the canvas before the window closes.
 */
#include "dialogs/frm_save.h"

#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalBlocker>

#include "base/byte_size_text.h"
#include "controls/slider.h"
#include "controls/xp_combox.h"
#include "dialogs/fixed_dialog.h"
#include "dialogs/frm_save_widgets.h"
#include "formats/image_format.h"
#include "image/cimage.h"
#include "image/pixel_format.h"
#include "view/canvas.h"

namespace SaveOptions {

namespace {

constexpr int32_t kDdsUncompressed = 7;

// Page selects the builder and the loader. The sizes are in twips, but ButtonsLeft is in pixels,
// as it goes straight to move().
struct PageLayout {
  int32_t Page;
  const char* Caption;
  int32_t WidthTwips, HeightTwips;
  int32_t ButtonsLeft;
};

// Three formats share page 4 and differ only in their caption. A code without a page gets -1,
// which HasPage reports as false.
PageLayout LayoutOf(int32_t code) {
  switch (code) {
    // Taller than designed by the third row of depths and a margin under the check boxes.
    case ImageFormatBmp: return {0, "Bmp选项", 4000, 5490, 160};
    case ImageFormatJpg: return {1, "JPEG选项", 6150, 2350, 312};
    case ImageFormatTif: return {2, "Tiff选项", 4000, 2900, 168};
    case ImageFormatTga: return {3, "Tga选项", 4950, 5650, 232};
    case ImageFormatDds: return {5, "Dds选项", 4500, 3800, 200};
    case ImageFormatPnm: return {6, "Pnm选项", 4000, 1800, 168};
    case ImageFormatSgi: return {4, "Sgi选项", 4000, 1650, 160};
    case ImageFormatRas: return {4, "Ras选项", 4000, 1650, 160};
    case ImageFormatIff: return {4, "Iff选项", 4000, 1650, 160};
    default: return {-1, "", 4000, 1650, 160};
  }
}

// A plain text box that takes at most `limit` characters, however they are typed or pasted.
void LimitCharacters(QPlainTextEdit* box, int limit) {
  QObject::connect(box, &QPlainTextEdit::textChanged, box, [box, limit] {
    const QString text = box->toPlainText();
    // Counts whole code points, not UTF-16 units, so a character made of a surrogate pair counts
    // once and is not cut in half.
    const QList<uint> chars = text.toUcs4();
    if (chars.size() <= limit) return;
    // setPlainText would emit textChanged again from inside this handler; the blocker holds that
    // back until the lambda returns.
    const QSignalBlocker quiet(box);
    box->setPlainText(QString::fromUcs4(reinterpret_cast<const char32_t*>(chars.constData()), limit));
    // Replacing the text puts the cursor at the start, so it is moved back to where typing goes
    // on.
    box->moveCursor(QTextCursor::End);
  });
}

}  // namespace

// The order has to match the captions in BuildDdsPage, since a radio button's index picks its
// value here: button 5, A8R8G8B8, gives 7, and button 7, DXT1, gives its FourCC.
const std::array<int32_t, 12> kDdsFormats = {
    0, 1, 4, 5, 6, 7, 8, FourCC('D', 'X', 'T', '1'), FourCC('D', 'X', 'T', '2'), FourCC('D', 'X', 'T', '3'),
    FourCC('D', 'X', 'T', '4'), FourCC('D', 'X', 'T', '5')};

// Returns an index into kDdsFormats, not a format value. The two sevens differ: kDxt1 is a
// position, kDdsUncompressed a value that stands at position 5. A DDS document in DXT3 gives 9; a
// document of another format gives 7.
int32_t DdsDefaultOption(const CImage& doc) {
  constexpr int32_t kDxt1 = 7;
  if (doc.RawImageFormat() != ImageFormatDds) return kDxt1;
  if (doc.RawDdsFileFormat() == kDdsUncompressed) return 5;
  for (int32_t i = kDxt1; i < 12; ++i)
    if (doc.RawDdsFileFormat() == kDdsFormats[size_t(i)]) return i;
  return kDxt1;
}

bool HasPage(int32_t code) { return LayoutOf(code).Page >= 0; }

std::string JpegSizeText(uint64_t bytes) { return "大小:" + ByteSizeText(bytes); }

}  // namespace SaveOptions

FrmSave::FrmSave(CImage& document, int32_t saveImageFormat, std::string fileName, Canvas* view, QWidget* parent)
    : QDialog(parent), doc_(document), format_(saveImageFormat), fileName_(std::move(fileName)), view_(view) {
  // For Bmp the client area comes to 4000 / 15 - 6 = 260 by 5490 / 15 - 26 = 340, and the 92 wide
  // button column at 160 ends at 252.
  const SaveOptions::PageLayout layout = SaveOptions::LayoutOf(format_);
  page_ = layout.Page;
  // The sizes are the window's outer ones; the client area is what lies inside the frame.
  MakeFixedDialog(*this, QString::fromUtf8(layout.Caption),
                  QSize(layout.WidthTwips / 15 - 6, layout.HeightTwips / 15 - 26));
  auto* page = new QWidget(this);
  page->setGeometry(0, 0, width(), height());
  BuildButtons();
  buttons_->move(layout.ButtonsLeft, 0);
  switch (page_) {
    case 0: BuildBmpPage(page); break;
    case 1: BuildJpegPage(page); break;
    case 2: BuildTiffPage(page); break;
    case 3: BuildTgaPage(page); break;
    case 4: BuildRlePage(page); break;
    case 5: BuildDdsPage(page); break;
    case 6: BuildPnmPage(page); break;
    default: break;
  }
  // The page covers the whole client area, so the buttons must lie above it to receive clicks.
  buttons_->raise();
  // Loading follows building because it sets controls that only the page's builder creates.
  switch (page_) {
    case 0: LoadBmpPage(); break;
    case 1: LoadJpegPage(); break;
    default: LoadOtherPage(); break;
  }
  for (QWidget* w : findChildren<QWidget*>()) w->installEventFilter(this);
}

FrmSave::~FrmSave() = default;

void FrmSave::BuildButtons() {
  buttons_ = new QWidget(this);
  buttons_->setGeometry(0, 0, 92, page_ == 1 ? 130 : height());
  cmdOk_ = new QPushButton(QStringLiteral("确定"), buttons_);
  cmdOk_->setGeometry(6, 10, 80, 24);
  cmdOk_->setDefault(true);
  cmdCancel_ = new QPushButton(QStringLiteral("取消"), buttons_);
  cmdCancel_->setGeometry(6, 42, 80, 24);
  chkPreview_ = SaveOptions::Check(buttons_, "预览", 8, 78);
  chkPreview_->setChecked(true);
  // The preview box and the size label are made for every page but start hidden.
  chkPreview_->hide();
  lblJpgSize_ = new QLabel(QStringLiteral("大小"), buttons_);
  lblJpgSize_->setGeometry(4, 102, 88, 18);
  lblJpgSize_->hide();
  connect(cmdOk_, &QPushButton::clicked, this, &FrmSave::accept);
  connect(cmdCancel_, &QPushButton::clicked, this, &FrmSave::reject);
}

void FrmSave::BuildTiffPage(QWidget* page) {
  auto* frame = new SaveOptions::PageFrame(page, "图像压缩", 8, 6, 154, 152);
  const char* const captions[5] = {"LZW压缩(&L)", "CCITT3 压缩", "CCITT4 压缩", "RLE压缩(&R)", "无压缩(&N)"};
  for (int i = 0; i < 5; ++i) {
    optTiff_[size_t(i)] = SaveOptions::Radio(frame, captions[i], 14, 22 + 26 * i);
    // Button i stands for the value i + 2, from 2 for LZW to 6 for no compression. clicked does
    // not fire on setChecked, so the preset below leaves tiffCompression_ alone and LoadOtherPage
    // sets the matching 2.
    connect(optTiff_[size_t(i)], &QRadioButton::clicked, this, [this, i] { tiffCompression_ = i + 2; });
  }
  optTiff_[0]->setChecked(true);
}

void FrmSave::BuildTgaPage(QWidget* page) {
  auto* compression = new SaveOptions::PageFrame(page, "图像压缩", 8, 6, 216, 46);
  chkTgaRle_ = SaveOptions::Check(compression, "RLE压缩", 14, 20);
  auto* extra = new SaveOptions::PageFrame(page, "附加选项", 8, 60, 216, 284);
  auto* authorCaption = new QLabel(QStringLiteral("作者信息(&A)"), extra);
  authorCaption->setGeometry(12, 20, 190, 18);
  txtAuthor_ = new QPlainTextEdit(extra);
  // The buddy makes the caption's Alt+A move the focus into the box, as a label cannot take it
  // itself.
  authorCaption->setBuddy(txtAuthor_);
  txtAuthor_->setGeometry(12, 40, 192, 60);
  txtAuthor_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  auto* commentCaption = new QLabel(QStringLiteral("评论(&C):"), extra);
  commentCaption->setGeometry(12, 108, 190, 18);
  txtComment_ = new QPlainTextEdit(extra);
  commentCaption->setBuddy(txtComment_);
  txtComment_->setGeometry(12, 128, 192, 146);
  txtComment_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  // Attached before LoadOtherPage fills the boxes, so text taken over from the document is cut to
  // the same limits.
  SaveOptions::LimitCharacters(txtAuthor_, 41);
  SaveOptions::LimitCharacters(txtComment_, 324);
  // Tab moves on, as in the platform's multi-line boxes of a dialog: a tab character would
  // go into the file's author and comment fields.
  txtAuthor_->setTabChangesFocus(true);
  txtComment_->setTabChangesFocus(true);
}

void FrmSave::BuildRlePage(QWidget* page) {
  auto* frame = new SaveOptions::PageFrame(page, "图像压缩", 8, 6, 146, 60);
  chkRle_ = SaveOptions::Check(frame, "RLE压缩(&R)", 14, 26);
}

void FrmSave::BuildDdsPage(QWidget* page) {
  auto* frame = new SaveOptions::PageFrame(page, "选项", 8, 6, 184, 214);
  const char* const captions[12] = {"X1R5G5B5", "R5G6B5", "X4R4G4B4", "A1R5G5B5", "A4R4G4B4 ", "A8R8G8B8",
                                    "R8G8B8",   "DXT1",   "DXT2",     "DXT3",     "DXT4",      "DXT5"};
  for (int i = 0; i < 12; ++i) {
    const bool left = i < 7;
    // The first seven go in the left column and the other five in the right: i = 8 lands at x 104,
    // y 22 + 26 = 48.
    optDds_[size_t(i)] = SaveOptions::Radio(frame, captions[i], left ? 12 : 104, 22 + 26 * (left ? i : i - 7));
  }
  optDds_[7]->setChecked(true);
}

void FrmSave::BuildPnmPage(QWidget* page) {
  auto* frame = new SaveOptions::PageFrame(page, "选项", 8, 6, 154, 80);
  optPnm_[0] = SaveOptions::Radio(frame, "ASCII存储", 14, 22);
  optPnm_[1] = SaveOptions::Radio(frame, "RAWBITS存储", 14, 48);
  optPnm_[1]->setChecked(true);
}

// Where the document came from the same format, the Tga, Rle and Pnm pages take over its settings;
// otherwise the builder's presets stand.
void FrmSave::LoadOtherPage() {
  const int32_t pf = doc_.PixelFormat();
  const bool sameFormat = doc_.RawImageFormat() == format_;
  switch (page_) {
    case 2: {
      const bool deep = pf == PixelFormat24bppRGB || pf == PixelFormat32bppARGB;
      const bool oneBit = pf == PixelFormat1bppIndexed;
      // Both CCITT choices need a one-bit image, and RLE is off for 24 and 32 bits. LZW and no
      // compression stay open at every depth.
      optTiff_[1]->setEnabled(oneBit);
      optTiff_[2]->setEnabled(oneBit);
      optTiff_[3]->setEnabled(!deep);
      tiffCompression_ = 2;
      break;
    }
    case 3:
      if (sameFormat) {
        chkTgaRle_->setChecked(doc_.RleCompress());
        txtAuthor_->setPlainText(QString::fromStdString(doc_.AuthorInformation()));
        txtComment_->setPlainText(QString::fromStdString(doc_.FileComment()));
      }
      break;
    case 4:
      if (sameFormat) chkRle_->setChecked(doc_.RleCompress());
      break;
    case 5:
      // Needs no test of sameFormat, because DdsDefaultOption checks the document's format itself.
      optDds_[size_t(SaveOptions::DdsDefaultOption(doc_))]->setChecked(true);
      break;
    case 6:
      if (sameFormat) optPnm_[doc_.PnmStoreWay() == 1 ? 1 : 0]->setChecked(true);
      break;
    default: break;
  }
}

// The casts fix each entry's type: double for the JPEG quality, int64_t for codes, bool for check
// boxes.
ImageSaveOptions FrmSave::Options() const {
  switch (page_) {
    case 0: return BmpOptions();
    // Scales twelfths to a percentage: a slider value of 12 gives 100, and 9 gives 75.
    case 1: return {double(sliderJpgQuality_->Value()) * 100.0 / 12.0};
    case 2: return {int64_t(tiffCompression_)};
    case 3:
      return {chkTgaRle_->isChecked(), txtAuthor_->toPlainText().toStdString(),
              txtComment_->toPlainText().toStdString()};
    case 4: return {chkRle_->isChecked()};
    case 5:
      for (size_t i = 0; i < optDds_.size(); ++i)
        if (optDds_[i]->isChecked()) return {int64_t(SaveOptions::kDdsFormats[i])};
      // Reached only if no button is checked; DXT1 is then used, the same choice the page starts
      // with.
      return {int64_t(SaveOptions::kDdsFormats[7])};
    case 6: return {int64_t(optPnm_[0]->isChecked() ? 0 : 1)};
    default: return {};
  }
}

void FrmSave::accept() {
  bool written = false;
  if (page_ == 0) written = WriteBmp();
  else if (page_ == 1) written = WriteJpeg();
  else if (page_ > 1) written = doc_.SavePictureToFile(fileName_, format_, Options());
  // The dialog closes as accepted even when writing failed, so the result code alone does not tell
  // success; outcome_ does. A format without a page writes nothing and counts as Failed.
  outcome_ = written ? SaveOptions::Outcome::Written : SaveOptions::Outcome::Failed;
  QDialog::accept();
}

// QDialog's accept and reject both call done, so the view is refreshed on every way out, Esc and
// the title bar's close button included.
void FrmSave::done(int r) {
  RestoreView();
  QDialog::done(r);
}

void FrmSave::RestoreView() {
  // The view is optional; without one there is nothing to refresh.
  if (!view_) return;
  view_->UpdateBufferImage();
  view_->UpdateGraphics();
}

bool FrmSave::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
    reject();
    // Swallows Esc, so the author and comment boxes do not get it and the dialog is not rejected
    // twice.
    return true;
  }
  return QDialog::eventFilter(watched, event);
}
