/*
 * Shows a chosen file in the open dialog's preview panel by sending each file or frame to a shared
 * worker and filling in the answer when it comes back. UpdateThumb and the two step buttons go
 * through ShowFrame, which puts up the checkerboard, path and file size at once and submits a
 * request; Deliver later adds the picture and the image's facts. A running serial number ties the
 * two together: a request, a cleared selection or an unload raises it, and an answer with an older
 * number is dropped.
 */
#include "dialogs/frm_preview.h"

#include <QFontMetrics>
#include <QFrame>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>

#include "dialogs/file_dialog_file_check.h"
#include "dialogs/file_dialog_preview_worker.h"
#include "image/utility_files.h"

using namespace CommonDialog;

namespace {

QLabel* MakeLabel(QWidget* parent, int x, int y, int w, int h) {
  auto* label = new QLabel(parent);
  label->setGeometry(x, y, w, h);
  label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  return label;
}

// Starts disabled, since stepping has a meaning only once Deliver has learned that the file holds
// several frames.
QPushButton* MakeFrameButton(QWidget* parent, int x, const char* text, const char* tip) {
  auto* button = new QPushButton(QString::fromUtf8(text), parent);
  button->setGeometry(x, 142, 27, 17);
  button->setToolTip(QString::fromUtf8(tip));
  button->setEnabled(false);
  button->setFocusPolicy(Qt::NoFocus);
  return button;
}

}  // namespace

FrmPreview::FrmPreview(QWidget* parent) : QWidget(parent, Qt::Tool | Qt::FramelessWindowHint) {
  resize(592, 191);
  PicOpen = new QWidget(this);
  PicOpen->setGeometry(0, 0, 561, 169);
  PicOpen->setFixedSize(561, 169);
  PicOpen->hide();

  auto* frameLine = new QFrame(PicOpen);
  frameLine->setGeometry(8, 8, 130, 130);
  frameLine->setFrameStyle(QFrame::Box | QFrame::Plain);
  frameLine->setLineWidth(1);
  PicPreView = new QLabel(PicOpen);
  PicPreView->setGeometry(9, 9, kPreviewBoxSize, kPreviewBoxSize);

  CmdBefore = MakeFrameButton(PicOpen, 32, "<", "上一帧");
  CmdNext = MakeFrameButton(PicOpen, 80, ">", "下一帧");
  connect(CmdBefore, &QPushButton::clicked, this, &FrmPreview::OnCmdBefore);
  connect(CmdNext, &QPushButton::clicked, this, &FrmPreview::OnCmdNext);

  lblPath = MakeLabel(PicOpen, 158, 16, 410, 22);
  lblsize = MakeLabel(PicOpen, 158, 48, 410, 22);
  lblFilesize = MakeLabel(PicOpen, 158, 80, 410, 15);
  lblFrame = MakeLabel(PicOpen, 158, 112, 410, 25);

  // A channel has to exist before Load, because Load begins with Unload and that calls Close on
  // it.
  channel_ = ResultChannel::Open(this);
  Load();
}

FrmPreview::~FrmPreview() { Unload(); }

void FrmPreview::Load() {
  Unload();
  OpenFrameIndex = 0;
  fileName_.clear();
  format_ = 0;
  frameCount_ = 1;
  CmdBefore->setEnabled(false);
  CmdNext->setEnabled(false);
  lblPath->setText(QStringLiteral("文件路径："));
  lblsize->setText(QStringLiteral("图像大小："));
  lblFilesize->setText(QStringLiteral("文件大小："));
  SetFileSizeColor(Qt::black);
  lblFrame->setText(QStringLiteral("帧信息："));
  // The checkerboard settings may have changed since the last dialog.
  background_ = CheckBoardPicture();
  SetPicture(background_);
}

// Jobs already submitted keep their share of the closed channel, while later requests get the new
// one. Raising the serial also makes Deliver turn away a result of an earlier request.
void FrmPreview::Unload() {
  ++serial_;
  busy_ = false;
  channel_->Close();
  channel_ = ResultChannel::Open(this);
}

void FrmPreview::UpdateThumb(const std::string& fileName) {
  // A missing file leaves the panel as it was, along with any preview still being made.
  if (!Utility::FileExists(fileName)) return;
  OpenFrameIndex = 0;
  fileName_ = fileName;
  // These stand in until Deliver brings the worker's values. With one frame OnCmdNext does
  // nothing, as 0 >= 1 - 1.
  format_ = 0;
  frameCount_ = 1;
  // Enabled again once the frames are counted.
  CmdBefore->setEnabled(false);
  CmdNext->setEnabled(false);
  ShowFrame(true);
}

// newFile is true for a fresh selection and false for a step inside the same file; Deliver needs
// it to know whether the buttons must be set anew.
void FrmPreview::ShowFrame(bool newFile) {
  SetPicture(background_);
  const QString name = QString::fromStdString(fileName_);
  lblPath->setText(Compact(QStringLiteral("文件路径： ") + name, lblPath->width() - 20));
  const int64_t size = RegularFileSize(fileName_);
  lblFilesize->setText(QStringLiteral("文件大小： %1 字节").arg(size < 0 ? 0 : size));
  lblsize->setText(QStringLiteral("图像大小： "));
  lblFrame->setText(QStringLiteral("帧信息  ： "));

  PreviewRequest request;
  request.FileName = fileName_;
  request.Frame = OpenFrameIndex;
  request.NewFile = newFile;
  request.Format = format_;
  request.FrameCount = frameCount_;
  // Captured by value below: if this request carries 5 and another step raises serial_ to 6, the
  // answer for 5 no longer matches.
  const uint64_t serial = ++serial_;
  busy_ = true;
  PreviewWorker::Shared().Submit(std::move(request), [channel = channel_, owner = this, serial, newFile](PreviewResult result) {
    channel->Post([owner, serial, newFile, result = std::move(result)] { owner->Deliver(serial, newFile, result); });
  });
}

void FrmPreview::Deliver(uint64_t serial, bool newFile, const PreviewResult& result) {
  if (serial != serial_) return;  // a newer selection or frame replaced it
  busy_ = false;
  format_ = result.Format;
  frameCount_ = result.FrameCount;
  // After a step the click handlers have already set the buttons for the new index; enabling both
  // here again would undo the switch-off at either end.
  if (newFile) {
    const bool several = frameCount_ > 1;
    CmdBefore->setEnabled(several);
    CmdNext->setEnabled(several);
  }
  SetPicture(result.Picture.isNull() ? background_ : result.Picture);
  // A file too large to preview still gets its width and height shown, so only a result with
  // neither flag stops here.
  if (!result.Drawn && !result.TooLarge) {
    lblsize->setText(QStringLiteral("图像大小： 非图像文件或本系统不支持的图像文件。"));
    lblFrame->setText(QStringLiteral("帧信息  ： 无效属性。"));
    return;
  }
  QString size = QStringLiteral("图像大小： %1 × %2像素    ").arg(result.Width).arg(result.Height);
  size += result.TooLarge ? QStringLiteral("图像过大，不显示预览。") : QStringLiteral("位深:%1位").arg(result.ColorBit);
  lblsize->setText(size);
  if (ExtensionMatchesFormat(fileName_, format_)) {
    SetFileSizeColor(Qt::black);
  } else {
    // Appending does not pile up over several steps, because ShowFrame writes this label afresh
    // for each request.
    lblFilesize->setText(lblFilesize->text() + QStringLiteral("      图像的实际格式为:") +
                         QString::fromStdString(FormatShortName(format_)));
    SetFileSizeColor(Qt::red);
  }
  lblFrame->setText(QStringLiteral("帧信息  ： 该图像共有%1帧，当前选中第%2帧。").arg(frameCount_).arg(OpenFrameIndex + 1));
}

void FrmPreview::ClearThumb(const std::string& fileName) {
  ++serial_;  // whatever is still being made belongs to the previous selection
  busy_ = false;
  SetPicture(background_);
  lblFrame->setText(QStringLiteral("帧信息  ： 无效属性。"));
  lblFilesize->setText(QStringLiteral("文件大小： 无效属性"));
  SetFileSizeColor(Qt::black);
  lblsize->setText(QStringLiteral("图像大小： 无效属性"));
  lblPath->setText(Compact(QStringLiteral("文件夹路径： ") + QString::fromStdString(fileName), lblPath->width()));
}

void FrmPreview::OnCmdBefore() {
  // Needed although the button can be disabled: Deliver enables both buttons for a new file with
  // several frames, so a click can arrive at frame 0.
  if (OpenFrameIndex <= 0) return;
  --OpenFrameIndex;
  ShowFrame(false);
  CmdNext->setEnabled(true);
  if (OpenFrameIndex == 0) CmdBefore->setEnabled(false);
}

void FrmPreview::OnCmdNext() {
  // With three frames the last index is 2: there 2 >= 2 returns, and the step from 1 to 2 switches
  // the button off because 2 + 1 == 3.
  if (OpenFrameIndex >= frameCount_ - 1) return;
  ++OpenFrameIndex;
  ShowFrame(false);
  CmdBefore->setEnabled(true);
  if (OpenFrameIndex + 1 == frameCount_) CmdNext->setEnabled(false);
}

void FrmPreview::SetPicture(const QImage& picture) {
  // Kept beside the label's pixmap because Picture() hands it out by reference.
  picture_ = picture;
  PicPreView->setPixmap(QPixmap::fromImage(picture_));
}

void FrmPreview::SetFileSizeColor(const QColor& color) {
  QPalette palette = lblFilesize->palette();
  palette.setColor(QPalette::WindowText, color);
  lblFilesize->setPalette(palette);
}

QString FrmPreview::Compact(const QString& text, int width) const {
  return lblPath->fontMetrics().elidedText(text, Qt::ElideMiddle, width);
}
