/*
 * Lets the user choose the name, size, resolution and colours of a blank image. Build makes the
 * controls and Load fills them. From then on values flow two ways: a preset writes width_, height_
 * and resolution_ and ShowSizeValues copies them into the boxes, while an edit in a box moves the
 * preset list to its last entry, the custom one. updatingValues_ keeps the first direction from
 * setting off the second. accept checks the boxes and reads the results from them, not from the
 * working values.
 */
#include "dialogs/frm_new_image.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <cstdlib>

#include "base/byte_size_text.h"
#include "base/pixel_math.h"
#include "controls/text_box.h"
#include "controls/xp_combox.h"
#include "dialogs/fixed_dialog.h"
#include "dialogs/new_image_presets.h"
#include "dialogs/preferences_values.h"
#include "image/utility_drawing.h"
#include "platform/clipboard.h"
#include "platform/message_box.h"
#include "platform/picture.h"
#include "settings/app_settings.h"

namespace NewImage {

// Negative sizes count as 0, and the 64-bit arithmetic keeps large products from overflowing.
// Rounding up to 4 turns a row of 5 grey pixels into 8 bytes and one of 5 RGB pixels, 15 bytes,
// into 16. Grey is tested first and so wins over transparent.
uint64_t ImageBytes(int32_t width, int32_t height, bool grey, bool transparent) {
  const uint64_t w = uint64_t(std::max(width, 0)), h = uint64_t(std::max(height, 0));
  if (grey) return ((w + 3) & ~uint64_t(3)) * h;
  if (transparent) return w * h * 4;
  return ((3 * w + 3) & ~uint64_t(3)) * h;
}

namespace {

// The caller makes sure that four bytes follow at. The bytes are joined unsigned, so a high top
// byte does not shift into a sign bit.
int32_t ReadLe32(const std::vector<uint8_t>& b, size_t at) {
  return int32_t(uint32_t(b[at]) | uint32_t(b[at + 1]) << 8 | uint32_t(b[at + 2]) << 16 | uint32_t(b[at + 3]) << 24);
}

}  // namespace

// Reads the size from the bitmap's header where it can. The picture object is asked only if the
// clipboard does not open or yields no block of at least 12 bytes; a header with an impossible
// size gives nothing at once.
std::optional<QSize> PlatformClipboardSize() {
  if (!platform::Clipboard::HoldsPicture()) return std::nullopt;
  if (platform::Clipboard::Open()) {
    const std::optional<platform::Clipboard::Dib> dib = platform::Clipboard::GetDib();
    platform::Clipboard::Close();
    if (dib && dib->Block.size() >= 12) {
      const std::vector<uint8_t>& b = dib->Block;
      const int32_t headerSize = ReadLe32(b, 0);
      // The old core header keeps its sizes in 16 bits, the others in 32.
      if (headerSize == 12) return QSize(b[4] | b[5] << 8, b[6] | b[7] << 8);
      const int32_t w = ReadLe32(b, 4), h = ReadLe32(b, 8);
      // A negative height marks rows stored top down, so -600 means 600 pixels. INT32_MIN is
      // refused because it has no positive counterpart for abs.
      if (w > 0 && h != 0 && h != INT32_MIN) return QSize(w, std::abs(h));
      return std::nullopt;
    }
  }
  const std::shared_ptr<StdPicture> picture = platform::Clipboard::GetPicture();
  if (!picture || picture->Type() == StdPicture::None) return std::nullopt;
  return QSize(Utility::HimetricToPixels(picture->HimetricWidth(), true),
               Utility::HimetricToPixels(picture->HimetricHeight(), false));
}

}  // namespace NewImage

namespace {

// Positions in the colour mode and content lists; they must match the order in which Load adds the
// entries.
constexpr int32_t kRgb = 0, kGreyMode = 1;
constexpr int32_t kWhite = 0, kBackColor = 1, kTransparent = 2;
constexpr int32_t kStopIcon = 16;
const char* const kResolutionRange = "要求1到9999之间的整数。已插入最接近的数值。";
const char* const kResolutionRestored = "无效数字项，要求1和9999之间的整数。已插入前一个值。";

// A label; with a control it carries the control's tooltip and its key moves there.
QLabel* Caption(QWidget* parent, const char* text, int x, int y, QWidget* control = nullptr) {
  auto* l = new QLabel(QString::fromUtf8(text), parent);
  l->move(x, y);
  if (control) {
    // Copied once, so the control must exist and have its tooltip before its caption is made.
    l->setToolTip(control->toolTip());
    l->setBuddy(control);
  }
  l->adjustSize();  // with a buddy the "&" takes no room
  return l;
}

controls::XpCombox* List(QWidget* parent, int x, int y, int w, const char* tip) {
  auto* l = new controls::XpCombox(parent);
  l->setGeometry(x, y, w, 20);
  l->SetFont(controls::XpCombox::HostFont());
  l->setToolTip(QString::fromUtf8(tip));
  return l;
}

controls::TextBox* Box(QWidget* parent, int x, int y, int w, int32_t style, const char* tip) {
  auto* b = new controls::TextBox(parent);
  b->setGeometry(x, y, w, 20);
  b->SetTextStyle(style);
  b->SetTooltip(QString::fromUtf8(tip));
  b->setToolTip(b->Tooltip());
  return b;
}

// A separator takes up a list position like an entry, so it counts in every index used below.
void AddSeparator(controls::XpCombox* list) { list->AddItem(QString(), 0, std::nullopt, 0, 0xFFFFFF, -1); }

// The frame round the size rows: a thin line with the preset caption on its top edge.
class Frame : public QWidget {
 public:
  using QWidget::QWidget;

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setPen(QColor(0x99, 0xA8, 0xAC));
    p.drawRect(rect().adjusted(0, 0, -1, -1));
  }
};

}  // namespace

FrmNewImage::FrmNewImage(NewImage::Sources sources, QWidget* parent)
    : QDialog(parent), clipboardSize_(std::move(sources.ClipboardSize)) {
  if (!clipboardSize_) clipboardSize_ = NewImage::PlatformClipboardSize;
  MakeFixedDialog(*this, QStringLiteral("新建"), QSize(432, 282));
  Build();
  Load(sources.Documents);
  // Watches the children that exist now, so that Esc reaches eventFilter from whichever has the
  // focus. Controls added later would not be covered.
  for (QWidget* w : findChildren<QWidget*>()) w->installEventFilter(this);
}

void FrmNewImage::Build() {
  // Stays set until Load has filled the lists, so the starting values do not pass for edits in
  // SwitchToCustom.
  updatingValues_ = true;
  txtName_ = Box(this, 92, 12, 236, controls::TextBoxTextStyle::FreeText, "设置此文档的名称");
  Caption(this, "名称(&N):", 12, 15, txtName_);
  txtName_->SetText("未标题-1");

  auto* frame = new Frame(this);
  frame->setGeometry(8, 50, 324, 222);
  cmbPreSet_ = List(this, 92, 64, 236, "选择新文档的预定义设置");
  auto* presetCaption = Caption(this, "预设(&P):             ", 14, 43, cmbPreSet_);
  // The caption starts at y 43 and lies across the frame's top edge at y 50. Its filled background
  // hides the line, and it stands above the frame because it is created later.
  presetCaption->setAutoFillBackground(true);
  cmbSize_ = List(this, 92, 92, 236, "选择新建文档的预设类型的大小");
  lblSize_ = Caption(this, "大小(&I):", 16, 95, cmbSize_);

  const int32_t uint = controls::TextBoxTextStyle::UnsignedInteger;
  txtWidth_ = Box(this, 92, 124, 120, uint, "设置新文档的宽度");
  txtHeight_ = Box(this, 92, 152, 120, uint, "设置新文档的高度");
  txtResolution_ = Box(this, 92, 180, 120, uint, "设置新文档的分辨率");
  Caption(this, "宽度(&W):", 16, 127, txtWidth_);
  Caption(this, "高度(&H):", 16, 155, txtHeight_);
  Caption(this, "分辨率(&R):", 16, 183, txtResolution_);
  Caption(this, "像素", 220, 127, txtWidth_);
  Caption(this, "像素", 220, 155, txtHeight_);
  Caption(this, "像素/英寸", 220, 183, txtResolution_);
  for (controls::TextBox* b : {txtWidth_, txtHeight_}) {
    b->SetMin(1);
    b->SetMax(6000);
    b->SetMaxLength(5);
  }
  txtResolution_->SetMin(0);
  txtResolution_->SetMax(1000);
  txtResolution_->SetMaxLength(5);
  txtWidth_->SetText("1024");
  txtHeight_->SetText("768");
  txtResolution_->SetText("72");

  cmbColorMode_ = List(this, 92, 210, 160, "设置新文档的颜色模式");
  cmbContent_ = List(this, 92, 238, 160, "设置新文档的初始背景内容");
  Caption(this, "颜色模式(&M):", 16, 213, cmbColorMode_);
  Caption(this, "背景内容(&C):", 16, 241, cmbContent_);

  cmdOk_ = new QPushButton(QStringLiteral("确定"), this);
  cmdOk_->setGeometry(344, 12, 78, 24);
  cmdOk_->setDefault(true);
  cmdCancel_ = new QPushButton(QStringLiteral("取消"), this);
  cmdCancel_->setGeometry(344, 44, 78, 24);
  Caption(this, "图像大小:", 344, 100);
  lblImageSize_ = new QLabel(this);
  lblImageSize_->setGeometry(338, 120, 90, 18);
  lblImageSize_->setAlignment(Qt::AlignCenter);

  connect(cmdOk_, &QPushButton::clicked, this, &FrmNewImage::accept);
  connect(cmdCancel_, &QPushButton::clicked, this, &FrmNewImage::OnCancel);
  connect(cmbPreSet_, &controls::XpCombox::Click, this, &FrmNewImage::OnPreset);
  connect(cmbSize_, &controls::XpCombox::Click, this, &FrmNewImage::OnSize);
  connect(cmbColorMode_, &controls::XpCombox::Click, this, &FrmNewImage::OnColorMode);
  connect(cmbContent_, &controls::XpCombox::Click, this, &FrmNewImage::OnContent);
  connect(txtWidth_, &controls::TextBox::Change, this, [this] { OnSizeBox(txtWidth_, width_); });
  connect(txtHeight_, &controls::TextBox::Change, this, [this] { OnSizeBox(txtHeight_, height_); });
  // Keeps the last text that was not empty, for CheckResolution to put back. Replacing 72 by 300
  // and then clearing the box in one step leaves 300 remembered. resolution_ does not follow
  // typing.
  connect(txtResolution_, &controls::TextBox::Change, this, [this] {
    SwitchToCustom();
    if (!txtResolution_->Text().empty()) rememberedResolution_ = txtResolution_->Text();
  });
  connect(txtResolution_, &controls::TextBox::GotFocus, this,
          [this] { rememberedResolution_ = txtResolution_->Text(); });
  connect(txtResolution_, &controls::TextBox::LostFocus, this, [this] { CheckResolution(); });
  // The wheel's turn is the signed high word of the parameter: 120 counts as forward, 0xFF88 reads
  // as -120 and counts as backward.
  for (controls::TextBox* b : {txtWidth_, txtHeight_, txtResolution_})
    connect(b, &controls::TextBox::MouseWheel, this,
            [this, b](platform::WPARAM w, platform::LPARAM) { BoxWheel(b, int16_t(uint32_t(w) >> 16) > 0); });
}

void FrmNewImage::Load(const std::vector<NewImage::Document>& documents) {
  // The order fixes the positions OnPreset compares with. These eleven entries, separators
  // included, take 0 to 10, which is why kFirstDocument is 11.
  for (const char* entry : {"剪贴板", "默认Tessaline大小", "", "美国标准纸张", "国际标准纸张", "照片", "", "Web",
                            "移动设备", "胶片和视频", ""}) {
    if (*entry) cmbPreSet_->AddItem(QString::fromUtf8(entry));
    else AddSeparator(cmbPreSet_);
  }
  cmbColorMode_->AddItem(QStringLiteral("RGB颜色"));
  cmbColorMode_->AddItem(QStringLiteral("灰度"));
  cmbColorMode_->SetListIndex(kRgb);
  cmbContent_->AddItem(QStringLiteral("白色"));
  cmbContent_->AddItem(QStringLiteral("背景色"));
  cmbContent_->AddItem(QStringLiteral("透明"));
  cmbContent_->SetListIndex(kWhite);
  txtName_->SelectAll();
  for (const NewImage::Document& d : documents) {
    cmbPreSet_->AddItem(QString::fromStdString(d.Caption));
    documents_.push_back(d);
  }
  // The custom entry must stay last, as SwitchToCustom finds it by that. With two documents at 11
  // and 12 the separator is 13 and custom 14; with none, custom is 11.
  if (!documents_.empty()) AddSeparator(cmbPreSet_);
  cmbPreSet_->AddItem(QStringLiteral("自定"));
  updatingValues_ = false;
  formLoaded_ = true;
  // Without a clipboard picture the dialog starts on the custom entry, and the boxes keep the 1024
  // by 768 from Build.
  if (!clipboardSize_()) {
    cmbPreSet_->SetItemInfo(NewImage::kClipboard, 0, std::nullopt, 0, 0xFFFFFF, 0, false);
    cmbPreSet_->SetListIndex(cmbPreSet_->ListCount() - 1);
  } else {
    cmbPreSet_->SetListIndex(NewImage::kClipboard);
  }
  // The custom entry sets no working size, so it is taken from the boxes before the first
  // read-out.
  width_ = std::atoi(txtWidth_->Text().c_str());
  height_ = std::atoi(txtHeight_->Text().c_str());
  ShowReadOut();
}

void FrmNewImage::OnPreset() {
  const int32_t p = cmbPreSet_->ListIndex();
  if (formLoaded_) {
    // Keeps the changes below from switching the preset to custom. ShowSizeValues clears the flag
    // when it ends, so a branch must make its list choices before calling it.
    updatingValues_ = true;
    const int32_t documentEnd = NewImage::kFirstDocument + int32_t(documents_.size());
    if (p == NewImage::kClipboard) {
      // The clipboard may have been emptied since the dialog opened: then the values stay.
      if (const std::optional<QSize> size = clipboardSize_()) {
        width_ = size->width();
        height_ = size->height();
        resolution_ = 72;
        cmbContent_->SetListIndex(kWhite);
        ShowSizeValues();
      }
    } else if (p == NewImage::kDefaultSize) {
      width_ = 454;
      height_ = 340;
      resolution_ = 72;
      cmbColorMode_->SetListIndex(kRgb);
      cmbContent_->SetListIndex(kWhite);
      ShowSizeValues();
    } else if (p == NewImage::kUsPaper || p == NewImage::kIsoPaper) {
      // The groups set only colours and background here; their sizes come through FillSizeList and
      // OnSize.
      cmbContent_->SetListIndex(kWhite);
    } else if (p == NewImage::kWeb) {
      cmbColorMode_->SetListIndex(kRgb);
    } else if (p == NewImage::kMobile || p == NewImage::kFilmVideo) {
      cmbColorMode_->SetListIndex(kRgb);
      cmbContent_->SetListIndex(kWhite);
    } else if (p >= NewImage::kFirstDocument && p < documentEnd) {
      const NewImage::Document& d = documents_[size_t(p - NewImage::kFirstDocument)];
      width_ = d.Width;
      height_ = d.Height;
      resolution_ = RoundHalfEven(d.Resolution);
      cmbContent_->SetListIndex(kWhite);
      cmbColorMode_->SetListIndex(kRgb);
      ShowSizeValues();
    }
  }
  updatingValues_ = false;
  FillSizeList(p);
}

void FrmNewImage::FillSizeList(int32_t position) {
  // Deletes from the end so that the positions still to be deleted do not shift.
  for (int32_t i = cmbSize_->ListCount() - 1; i >= 0; --i) cmbSize_->DeleteItem(i);
  const std::span<const NewImage::SizePreset> sizes = NewImage::GroupSizes(position);
  const bool group = !sizes.empty();
  cmbSize_->SetEnabled(group);
  lblSize_->setEnabled(group);
  if (!group) return;
  // Each preset, separators too, gets one list entry, so OnSize can use the list position as an
  // index into the same span.
  for (const NewImage::SizePreset& s : sizes) {
    if (s.Caption) cmbSize_->AddItem(QString::fromUtf8(s.Caption));
    else AddSeparator(cmbSize_);
  }
  cmbSize_->SetListIndex(0);
}

void FrmNewImage::OnSize() {
  const std::span<const NewImage::SizePreset> sizes = NewImage::GroupSizes(cmbPreSet_->ListIndex());
  const int32_t i = cmbSize_->ListIndex();
  // No selection or a separator leaves the working values as they are.
  if (i >= 0 && size_t(i) < sizes.size() && sizes[size_t(i)].Caption) {
    width_ = sizes[size_t(i)].Width;
    height_ = sizes[size_t(i)].Height;
    resolution_ = sizes[size_t(i)].Resolution;
  }
  if (sizes.empty()) return;
  ShowSizeValues();
}

// Leaves updatingValues_ false whatever it was before. The guard is needed because a new text in a
// box would otherwise count as an edit and drop the preset just chosen.
void FrmNewImage::ShowSizeValues() {
  updatingValues_ = true;
  txtWidth_->SetText(std::to_string(width_));
  txtHeight_->SetText(std::to_string(height_));
  txtResolution_->SetText(std::to_string(resolution_));
  updatingValues_ = false;
}

// Does nothing if custom is already chosen. OnPreset has no branch for that entry, so the switch
// keeps the working size and the text just typed.
void FrmNewImage::SwitchToCustom() {
  const int32_t last = cmbPreSet_->ListCount() - 1;
  if (!updatingValues_ && last >= 0 && cmbPreSet_->ListIndex() != last) cmbPreSet_->SetListIndex(last);
}

void FrmNewImage::OnColorMode() {
  SwitchToCustom();
  if (formLoaded_)
    cmbContent_->SetItemInfo(kTransparent, 0, std::nullopt, 0, 0xFFFFFF, 0, cmbColorMode_->ListIndex() == kRgb);
  ShowReadOut();
}

void FrmNewImage::OnContent() {
  SwitchToCustom();
  ShowReadOut();
}

void FrmNewImage::OnSizeBox(controls::TextBox* box, int32_t& value) {
  SwitchToCustom();
  const std::string text = box->Text();
  // An empty box blanks the read-out but keeps the last working value, so a size being retyped
  // does not become 0.
  if (text.empty()) {
    lblImageSize_->clear();
    return;
  }
  value = std::atoi(text.c_str());
  ShowReadOut();
}

// An empty box gets the remembered text back; a number outside 1 to 9999 goes to the nearer end,
// so 0 becomes 1 and 12000 becomes 9999. The result is false even though the box now holds a
// corrected value, so that accept stops and the user sees the change.
bool FrmNewImage::CheckResolution(bool messageNow) {
  const std::string text = txtResolution_->Text();
  std::string corrected = rememberedResolution_;
  const char* prompt = kResolutionRestored;
  if (!text.empty()) {
    const long v = std::strtol(text.c_str(), nullptr, 10);
    if (v >= 1 && v <= 9999) return true;
    corrected = std::to_string(v < 1 ? 1 : 9999);
    prompt = kResolutionRange;
  }
  txtResolution_->SetText(corrected);
  txtResolution_->SelectAll();
  const auto tell = [this, prompt] {
    MessageBox::ShowMessageBox(prompt, kStopIcon, "新建", 5);
    txtResolution_->SetFocus();
  };
  // On leaving the box the message waits for the event loop, so that it does not open in the
  // middle of the focus change. With this as context, the timer does not call back once the dialog
  // is destroyed.
  if (messageNow) tell();
  else QTimer::singleShot(0, this, tell);
  return false;
}

std::string FrmNewImage::GetImageSizeText() const {
  return ByteSizeText(NewImage::ImageBytes(width_, height_, Grey(), Transparent()));
}

void FrmNewImage::ShowReadOut() { lblImageSize_->setText(QString::fromStdString(GetImageSizeText())); }

bool FrmNewImage::Grey() const { return cmbColorMode_->ListIndex() == kGreyMode; }
bool FrmNewImage::Transparent() const { return cmbContent_->ListIndex() == kTransparent; }

void FrmNewImage::BoxWheel(controls::TextBox* box, bool forward) {
  const int32_t upper = box == txtResolution_ ? 10000 : 6000;
  const std::optional<int32_t> v = Preferences::WheelStep(box->Text(), 1, upper, forward);
  if (!v) return;
  box->SetText(std::to_string(*v));
  box->SelectAll();
}

void FrmNewImage::accept() {
  // OK takes no value that leaving its box would correct (Enter comes with the focus still
  // in a box, a message may have kept the check from running): such a box is checked now,
  // says why and gets the focus back, and the image waits for the next OK.
  for (controls::TextBox* b : {txtWidth_, txtHeight_, txtResolution_}) {
    if (!b->CheckNow()) return;
    if (b == txtResolution_ && !CheckResolution(true)) return;
  }
  // White also stands for the transparent choice; only the background colour entry takes the
  // colour from the settings.
  result_.BackColor = cmbContent_->ListIndex() == kBackColor ? AppSettings::SystemBackColor : 0xFFFFFF;
  result_.ColorBit = Grey() ? 8 : Transparent() ? 32 : 24;
  result_.Width = std::atoi(txtWidth_->Text().c_str());
  result_.Height = std::atoi(txtHeight_->Text().c_str());
  result_.Resolution = std::atoi(txtResolution_->Text().c_str());
  result_.Name = txtName_->Text();
  // Set before the base class closes the dialog, so that whoever is told of the closing already
  // finds the right state.
  closed_ = NewImage::Closing::Ok;
  QDialog::accept();
}

// Unlike Esc, Cancel resets the results, so the numbers read 0 afterwards.
void FrmNewImage::OnCancel() {
  result_ = NewImage::Results{};
  closed_ = NewImage::Closing::Cancel;
  QDialog::reject();
}

void FrmNewImage::reject() {
  // Esc and the close box leave every result as it was.
  if (closed_ != NewImage::Closing::Cancel) closed_ = NewImage::Closing::None;
  QDialog::reject();
}

bool FrmNewImage::eventFilter(QObject* watched, QEvent* event) {
  // Returning true consumes the key: the focused control does not see it, and the dialog does not
  // reject a second time.
  if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
    reject();
    return true;
  }
  return QDialog::eventFilter(watched, event);
}
