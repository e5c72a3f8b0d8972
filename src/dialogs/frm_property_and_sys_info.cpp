/*
 * Builds a fixed-size modal dialog that shows either the properties of the open image or a text
 * about the computer. The constructor builds both faces hidden; the key then decides which load
 * function resizes the window, fills the controls and shows the panel. For an image, LoadImageFace
 * draws the preview and fills three pages that share one place, and TabContent_TabClick shows one
 * of them at a time. A key filter is put on the finished window last.
 */
#include "dialogs/frm_property_and_sys_info.h"

#include <QCheckBox>
#include <QEvent>
#include <QFile>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <algorithm>
#include <cmath>

#include "base/byte_size_text.h"
#include "controls/cool_tabs.h"
#include "dialogs/exif_row_delegate.h"
#include "dialogs/system_info_text.h"
#include "image/cimage.h"
#include "platform/clipboard.h"
#include "formats/utility_formats.h"
#include "platform/dc.h"
#include "platform/dib_section.h"
#include "platform/file_facts.h"
#include "view/canvas.h"

namespace {

const QColor kBack(0xEC, 0xE9, 0xD8);  // &H00D8E9EC

// Outer sizes of the two faces (twips at 15 a pixel) less the frame and title bar.
constexpr int kImageFaceW = 9000 / 15 - 6, kImageFaceH = 3745 / 15 - 26;
// 8280 / 15 is 552, less 6 gives a width of 546; 6645 / 15 is 443, less 26 gives a height of 417.
// The division is integral, so the image face's 3745 / 15 drops its fraction: 249 less 26 is 223.
constexpr int kSystemFaceW = 8280 / 15 - 6, kSystemFaceH = 6645 / 15 - 26;
// Where the pages stand in the image face's panel, and their size.
constexpr int kPageX = 234, kPageY = 22, kPageW = 352, kPageH = 150;

// The palette's window colour shows on a child widget only when it fills its own background, so
// autofill has to be switched on along with the colour.
void Paint(QWidget* w, const QColor& colour) {
  w->setAutoFillBackground(true);
  QPalette pal = w->palette();
  pal.setColor(QPalette::Window, colour);
  w->setPalette(pal);
}

QLabel* Caption(QWidget* parent, const char* text, int x, int y) {
  auto* l = new QLabel(QString::fromUtf8(text), parent);
  l->setGeometry(x, y, 72, 18);
  return l;
}

// A read-only borderless box on the dialog's colour.
QLineEdit* ReadOnlyBox(QWidget* parent, int x, int y, int w) {
  auto* t = new QLineEdit(parent);
  t->setGeometry(x, y, w, 18);
  t->setReadOnly(true);
  t->setFrame(false);
  QPalette pal = t->palette();
  pal.setColor(QPalette::Base, kBack);
  t->setPalette(pal);
  return t;
}

// The length is passed along, so a zero byte inside the string does not cut the text short.
QString FromBytes(const std::string& s) { return QString::fromUtf8(s.data(), qsizetype(s.size())); }

// Halves to the even neighbour, as the window's placement rounds.
int RoundHalf(double v) { return int(std::nearbyint(v)); }

// A missing time gives an empty string and so an empty box. The parts are not padded: five minutes
// and three seconds past nine reads 9:5:3.
std::string TimeText(const std::optional<platform::CalendarTime>& t) {
  if (!t) return {};
  return std::to_string(t->Year) + "年" + std::to_string(t->Month) + "月" + std::to_string(t->Day) + "日  " +
         std::to_string(t->Hour) + ":" + std::to_string(t->Minute) + ":" + std::to_string(t->Second);
}

}  // namespace

FrmPropertyAndSysInfo::FrmPropertyAndSysInfo(Canvas& view, const std::string& key, const platform::SystemInfo& info,
                                             QWidget* parent)
    : QDialog(parent) {
  setWindowTitle(QStringLiteral("属性"));
  setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
  setModal(true);
  Paint(this, kBack);
  setFixedSize(kImageFaceW, kImageFaceH);
  BuildImageFace();
  BuildSystemFace();

  // Both faces exist by now whatever the key is, so the accessors return real widgets even for the
  // face that stays hidden.
  if (key == "ImageProperty") LoadImageFace(view);
  else if (key == "SystemInfo") LoadSystemFace(info);
  WatchKeys();
}

FrmPropertyAndSysInfo::~FrmPropertyAndSysInfo() = default;

// Blocks in a local event loop until the window closes. The result code is dropped, because OK,
// close and Esc all leave the image unchanged.
void FrmPropertyAndSysInfo::ShowModal() { exec(); }

void FrmPropertyAndSysInfo::BuildImageFace() {
  // The dialog owns the panel and the panel owns its controls, so Qt deletes them all with the
  // window.
  QWidget* panel = panels_[0] = new QWidget(this);
  panel->setGeometry(0, 6, kImageFaceW, kImageFaceH - 6);
  panel->hide();

  picPreview_ = new QLabel(panel);
  Paint(picPreview_, Qt::white);

  tabContent_ = new controls::CoolTabs(panel);
  tabContent_->setGeometry(kPageX, 0, kPageW, kPageY);
  tabContent_->SetTabOneCaption(QStringLiteral("常规"));
  tabContent_->SetTabTwoCaption(QStringLiteral("详细"));
  tabContent_->SetTabThreeCaption(QStringLiteral("EXIF"));
  tabContent_->PopUpButton()->hide();  // the pages have no menu
  connect(tabContent_, &controls::CoolTabs::TabClick, this, [this](int16_t i) { TabContent_TabClick(i); });

  picNormal_ = new QWidget(panel);
  picNormal_->resize(kPageW, kPageH);
  static const char* const normal[6] = {"文 件 名：", "所在位置：", "文件大小：",
                                        "创建时间：", "修改时间：", "文件属性："};
  // The six rows stand at y 10, 33, 56, 79, 102 and 125. The first five get a text box each; the
  // sixth belongs to the check boxes.
  for (int i = 0; i < 6; ++i) Caption(picNormal_, normal[i], 10, 10 + i * 23);
  for (size_t i = 0; i < txtNormal_.size(); ++i) txtNormal_[i] = ReadOnlyBox(picNormal_, 82, 10 + int(i) * 23, 262);
  static const char* const flags[4] = {"只读", "隐藏", "存档", "系统"};
  for (size_t i = 0; i < chkProperty_.size(); ++i) {
    chkProperty_[i] = new QCheckBox(QString::fromUtf8(flags[i]), picNormal_);
    // The boxes start at x 82, 144, 206 and 268, and 10 + 5 * 23 = 125 puts them level with the
    // sixth caption.
    chkProperty_[i]->setGeometry(82 + int(i) * 62, 10 + 5 * 23, 58, 18);
    // Disabled because they only report the file's attributes; LoadGeneralPage sets them from
    // code.
    chkProperty_[i]->setEnabled(false);
  }

  picSpec_ = new QWidget(panel);
  picSpec_->resize(kPageW, kPageH);
  static const char* const detailLabels[7] = {"图像宽度：", "图像高度：", "图像模式：", "调板数量：",
                                              "总颜色数：", "文件格式：", "占用内存："};
  // Seven rows need a tighter step than the general page: 20 apart, the last one ends at 6 + 120 +
  // 18 = 144, inside the page height of 150. A step of 23 would end at 162.
  for (size_t i = 0; i < txtSpec_.size(); ++i) {
    Caption(picSpec_, detailLabels[i], 10, 6 + int(i) * 20);
    txtSpec_[i] = ReadOnlyBox(picSpec_, 82, 6 + int(i) * 20, 262);
  }

  exifView_ = new QListWidget(panel);
  exifView_->resize(kPageW, kPageH);
  // exif_ is still empty here. LoadExifPage fills it later and puts only the captions into the
  // list itself.
  exifView_->setItemDelegate(new ExifRowDelegate(exif_, exifView_));
  exifView_->setUniformItemSizes(true);
  exifView_->setSelectionMode(QAbstractItemView::SingleSelection);
  exifView_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);

  // The cast gives the three entries one type; a braced list in a range-based for cannot be
  // deduced from mixed pointer types.
  for (QWidget* page : {picNormal_, picSpec_, static_cast<QWidget*>(exifView_)}) page->hide();

  line1_ = new QFrame(panel);
  line1_->setFrameShape(QFrame::HLine);
  line1_->setFrameShadow(QFrame::Sunken);
  line1_->setGeometry(8, 178, kImageFaceW - 16, 2);

  cmdOk_ = new QPushButton(QStringLiteral("确定"), panel);
  cmdOk_->setGeometry(kImageFaceW - 88, 186, 80, 24);
  cmdOk_->setDefault(true);
  connect(cmdOk_, &QPushButton::clicked, this, &QDialog::accept);
}

void FrmPropertyAndSysInfo::BuildSystemFace() {
  QWidget* panel = panels_[1] = new QWidget(this);
  panel->setGeometry(0, 0, kSystemFaceW, kSystemFaceH);
  panel->hide();
  txtSystemInfo_ = new QPlainTextEdit(panel);
  txtSystemInfo_->setGeometry(8, 8, kSystemFaceW - 16, kSystemFaceH - 50);
  txtSystemInfo_->setReadOnly(true);
  txtSystemInfo_->setLineWrapMode(QPlainTextEdit::NoWrap);
  txtSystemInfo_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  txtSystemInfo_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  txtSystemInfo_->setFont(QFont(QStringLiteral("宋体"), 9));
  cmdCopy_ = new QPushButton(QStringLiteral("复制"), panel);
  cmdCopy_->setGeometry(kSystemFaceW - 174, kSystemFaceH - 34, 80, 25);
  cmdClose_ = new QPushButton(QStringLiteral("关闭"), panel);
  cmdClose_->setGeometry(kSystemFaceW - 88, kSystemFaceH - 34, 80, 25);
  connect(cmdCopy_, &QPushButton::clicked, this, [this] { CmdCopy_Click(); });
  // Closing counts as a rejection, but ShowModal ignores the result, so it differs in nothing from
  // an accepted close.
  connect(cmdClose_, &QPushButton::clicked, this, &QDialog::reject);
}

// ---- the image face ----

void FrmPropertyAndSysInfo::LoadImageFace(Canvas& view) {
  setFixedSize(kImageFaceW, kImageFaceH);
  setWindowTitle(QStringLiteral("图像属性"));
  panels_[0]->move(0, 6);
  panels_[0]->show();
  const CImagePtr img = view.Cimg;
  // Without an image the face still opens, with an empty preview and blank pages.
  if (img) {
    int32_t fitX = 0, fitY = 0, w = 0, h = 0;
    view.GetBestFitInfo(220, 165, fitX, fitY, w, h);
    // Only the fitted size is used; the position is worked out anew around the point (120, 90). A
    // 200 x 151 fit lands at x 120 - 100 = 20 and y 90 - 75.5 = 14.5, which rounds to 14.
    picPreview_->setGeometry(RoundHalf(120 - w / 2.0), RoundHalf(90 - h / 2.0), w, h);
    DrawPreview(*img, w, h);
    LoadGeneralPage(*img);
    LoadDetailsPage(*img);
    LoadExifPage(*img);
  }
  // Stands outside the test for an image, because the pages were hidden when built and the first
  // one has to show in either case.
  TabContent_TabClick(0);
}

void FrmPropertyAndSysInfo::DrawPreview(const CImage& img, int32_t w, int32_t h) {
  // An empty fit, or a section that cannot be created, leaves the box plain white.
  if (w <= 0 || h <= 0) return;
  std::unique_ptr<platform::DibSection> section = platform::DibSection::Create(w, h, 32);
  if (!section) return;
  // Transparent parts show the box's own white.
  std::fill_n(section->Bits(), size_t(section->Stride()) * size_t(h), uint8_t(0xFF));
  platform::Dc dc;
  dc.Select(section.get());
  img.Render(dc, 0, 0, w, h, 0, 0, 0, 0, 2, 4, 255, 0, true);
  dc.Select(nullptr);
  // The box shows colours only: RGB32 takes no notice of the fourth byte.
  const QImage picture(section->Bits(), w, h, section->Stride(), QImage::Format_RGB32);
  // The QImage only wraps the section's memory, which is released when this function ends. copy()
  // gives the picture pixels of its own first.
  picPreview_->setPixmap(QPixmap::fromImage(picture.copy()));
}

void FrmPropertyAndSysInfo::LoadGeneralPage(const CImage& img) {
  const std::string& name = img.FileName();
  // A new document's name is its tab caption, no file: a file of that name in the
  // working folder must not be taken for it.
  if (img.RawImageFormat() == 0 && name.find_first_of("/\\") == std::string::npos) return;
  const std::optional<platform::FileFacts> facts = platform::ReadFileFacts(name);
  // When the file's facts cannot be read, the whole page stays blank, the name included.
  if (!facts) return;
  // For "/home/a/b.png" the cut is 7: the base is "b.png" and the folder "/home/a/", with its last
  // separator kept. A name without a separator is all base, and the folder box stays empty.
  const size_t cut = name.find_last_of("/\\");
  const std::string base = cut == std::string::npos ? name : name.substr(cut + 1);
  const std::string folder = cut == std::string::npos ? std::string() : name.substr(0, cut + 1);
  // Names are bytes on this system; one that is no UTF-8 still shows, with stand-ins.
  txtNormal_[0]->setText(QFile::decodeName(QByteArray::fromStdString(base)));
  txtNormal_[1]->setText(QFile::decodeName(QByteArray::fromStdString(folder)));
  txtNormal_[2]->setText(FromBytes(ByteSizeText(facts->Size)));
  txtNormal_[3]->setText(FromBytes(TimeText(facts->Created)));
  txtNormal_[4]->setText(FromBytes(TimeText(facts->Modified)));
  // Setting the text leaves the cursor at its end, so a long path would show its tail; position 0
  // brings the start back into sight.
  for (QLineEdit* t : txtNormal_) t->setCursorPosition(0);
  chkProperty_[0]->setChecked(facts->ReadOnly);
  chkProperty_[1]->setChecked(facts->Hidden);
  chkProperty_[2]->setChecked(facts->Archive);
  chkProperty_[3]->setChecked(facts->System);
}

void FrmPropertyAndSysInfo::LoadDetailsPage(const CImage& img) {
  txtSpec_[0]->setText(QString::number(img.Width()) + QStringLiteral(" 像素"));
  txtSpec_[1]->setText(QString::number(img.Height()) + QStringLiteral(" 像素"));
  QString mode, palette;
  // The one-bit case states its 2 entries outright, the 8-bit cases ask the palette, and the
  // direct-colour ones say there is none. Another pixel format leaves both boxes blank.
  switch (img.PixelFormat()) {
    case PixelFormat24bppRGB: mode = QStringLiteral("RGB"); palette = QStringLiteral("无"); break;
    case PixelFormat1bppIndexed: mode = QStringLiteral("位图"); palette = QStringLiteral("2"); break;
    case PixelFormat8bppIndexed: mode = QStringLiteral("索引"); palette = QString::number(img.Palette().Count); break;
    case PixelFormat8bppGray: mode = QStringLiteral("灰度"); palette = QString::number(img.Palette().Count); break;
    case PixelFormat32bppARGB: mode = QStringLiteral("RGBA"); palette = QStringLiteral("无"); break;
    default: break;
  }
  txtSpec_[2]->setText(mode);
  txtSpec_[3]->setText(palette);
  txtSpec_[4]->setText(QString::number(img.GetUsedColorAmount()) + QStringLiteral("种颜色"));
  std::string format = "UNKNOWN";
  if (img.RawImageFormat() != 0) {
    format = Utility::GetFormatExtensions(img.RawImageFormat());
    // Keeps the first of several extensions: "jpg,jpeg" becomes "jpg" and is shown as JPG. Without
    // a comma find returns npos, and substr then keeps the whole text.
    format = format.substr(0, format.find(','));
  }
  txtSpec_[5]->setText(FromBytes(format).toUpper());
  // Widened before multiplying, as a large image can pass the 32-bit range: a stride of 80000
  // bytes over 30000 rows makes 2,400,000,000.
  txtSpec_[6]->setText(QString::number(int64_t(img.Stride()) * img.Height()) + QStringLiteral("字节"));
}

void FrmPropertyAndSysInfo::LoadExifPage(const CImage& img) {
  // A false return leaves the EXIF page an empty list.
  if (!ExifRows::GetExifInfo(img.GetPropertyBuffer(), img.PropertyCount(), exif_)) return;
  // Rows are added in the order of PropertyName, so the row number in the view is also the index
  // into that list.
  for (const std::string& caption : exif_.PropertyName) exifView_->addItem(FromBytes(caption));
}

void FrmPropertyAndSysInfo::TabContent_TabClick(int16_t index) {
  if (index < 0 || index > 2) return;
  QWidget* pages[3] = {picNormal_, picSpec_, exifView_};
  for (int i = 0; i < 3; ++i) {
    // Skipping the chosen page means that a click on the tab already shown does not hide it first.
    if (i == index) continue;
    pages[i]->hide();
  }
  QWidget* shown = pages[index];
  // BuildImageFace gave the pages only a size, so this is where a page gets its place under the
  // tabs.
  shown->move(kPageX, kPageY);
  if (index == 2) shown->resize(shown->width(), kPageH);
  shown->show();
  shown->raise();
}

// ---- the system face ----

void FrmPropertyAndSysInfo::LoadSystemFace(const platform::SystemInfo& info) {
  // The constructor gave the window the image face's size, so the system face has to set its own.
  setFixedSize(kSystemFaceW, kSystemFaceH);
  setWindowTitle(QStringLiteral("系统信息"));
  panels_[1]->move(0, 0);
  panels_[1]->show();
  systemText_ = SystemInfoText::Build(info);
  // The box keeps lines by LF; the copy gives back the text as built.
  QString shown = FromBytes(systemText_);
  shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  txtSystemInfo_->setPlainText(shown);
}

void FrmPropertyAndSysInfo::CmdCopy_Click() {
  // If the clipboard cannot be opened, its contents stay untouched and nothing is reported. Once
  // open, it is emptied before the text goes in, and closed last.
  if (!platform::Clipboard::Open()) return;
  platform::Clipboard::Empty();
  platform::Clipboard::SetText(systemText_);
  platform::Clipboard::Close();
}

// ---- keys ----

// The window sees every key first: Esc closes it on either face, whichever control
// has the focus.
void FrmPropertyAndSysInfo::WatchKeys() {
  installEventFilter(this);
  // findChildren returns only widgets that exist now, so this has to run after both faces are
  // built; a control added later would need the filter installed separately.
  for (QWidget* w : findChildren<QWidget*>()) w->installEventFilter(this);
}

bool FrmPropertyAndSysInfo::eventFilter(QObject* watched, QEvent* event) {
  // The type test comes first because the cast to QKeyEvent is valid only for key events.
  if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
    reject();
    // Returning true keeps the key from the focused control, such as the text box, and from
    // handling Esc a second time.
    return true;
  }
  return QDialog::eventFilter(watched, event);
}
