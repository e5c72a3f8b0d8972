#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <QDialog>
#include <QSize>

#include "platform/colors.h"

class QLabel;
class QPushButton;
namespace controls {
class TextBox;
class XpCombox;
}  // namespace controls

namespace NewImage {

// An open document offered as a preset: its tab caption and size.
struct Document {
  std::string Caption;
  int32_t Width = 0;
  int32_t Height = 0;
  float Resolution = 72;
};

// What the dialog reads from the editor when it opens.
struct Sources {
  // The open documents, the last tab first.
  std::vector<Document> Documents;
  // The pixel size of the picture on the clipboard, or nothing; null asks the
  // platform's clipboard.
  std::function<std::optional<QSize>()> ClipboardSize;
};

// What the dialog leaves behind. After OK every field holds the dialog's values; after
// Cancel the numbers are 0 and the name is not to be taken; after Esc or the close box
// nothing is to be taken.
struct Results {
  int32_t Width = 0;
  int32_t Height = 0;
  int32_t Resolution = 0;
  COLORREF BackColor = 0;
  int32_t ColorBit = 0;
  std::string Name;
};
enum class Closing { None, Ok, Cancel };

// Bytes of the pixel rows of a new image, each row padded to 4 bytes: 8 bits for grey,
// 32 for a transparent colour image, else 24.
uint64_t ImageBytes(int32_t width, int32_t height, bool grey, bool transparent);
// The clipboard picture's size as the platform's clipboard tells it.
std::optional<QSize> PlatformClipboardSize();

// Preset list positions that are not groups.
constexpr int32_t kClipboard = 0, kDefaultSize = 1, kFirstDocument = 11;

}  // namespace NewImage

// "新建": the name, size, resolution, colour mode and background of a blank document,
// with preset sizes and a read-out of the bytes its pixels take. Every opening starts
// from the same defaults; nothing is stored.
class FrmNewImage : public QDialog {
  Q_OBJECT

 public:
  explicit FrmNewImage(NewImage::Sources sources, QWidget* parent = nullptr);

  NewImage::Closing Closed() const { return closed_; }
  const NewImage::Results& Result() const { return result_; }

  controls::TextBox* TxtName() const { return txtName_; }
  controls::XpCombox* CmbPreSet() const { return cmbPreSet_; }
  controls::XpCombox* CmbSize() const { return cmbSize_; }
  controls::TextBox* TxtWidth() const { return txtWidth_; }
  controls::TextBox* TxtHeight() const { return txtHeight_; }
  controls::TextBox* TxtResolution() const { return txtResolution_; }
  controls::XpCombox* CmbColorMode() const { return cmbColorMode_; }
  controls::XpCombox* CmbContent() const { return cmbContent_; }
  QLabel* LblImageSize() const { return lblImageSize_; }
  QLabel* LblSizeCaption() const { return lblSize_; }
  QPushButton* CmdOk() const { return cmdOk_; }
  QPushButton* CmdCancel() const { return cmdCancel_; }

  // The working size the read-out is computed from.
  int32_t WorkingWidth() const { return width_; }
  int32_t WorkingHeight() const { return height_; }
  std::string GetImageSizeText() const;
  // A wheel notch over a number box; forward is the wheel turned away from the user.
  void BoxWheel(controls::TextBox* box, bool forward);

  void accept() override;
  void reject() override;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void Build();
  void Load(const std::vector<NewImage::Document>& documents);
  void OnPreset();
  void OnSize();
  void FillSizeList(int32_t position);
  void ShowSizeValues();
  void SwitchToCustom();
  void OnColorMode();
  void OnContent();
  void OnSizeBox(controls::TextBox* box, int32_t& value);
  // The resolution's own check after the box's: false when it put another value in.
  bool CheckResolution(bool messageNow = false);
  void ShowReadOut();
  void OnCancel();
  bool Grey() const;
  bool Transparent() const;

  std::function<std::optional<QSize>()> clipboardSize_;
  std::vector<NewImage::Document> documents_;
  controls::TextBox* txtName_ = nullptr;
  controls::XpCombox* cmbPreSet_ = nullptr;
  controls::XpCombox* cmbSize_ = nullptr;
  controls::TextBox* txtWidth_ = nullptr;
  controls::TextBox* txtHeight_ = nullptr;
  controls::TextBox* txtResolution_ = nullptr;
  controls::XpCombox* cmbColorMode_ = nullptr;
  controls::XpCombox* cmbContent_ = nullptr;
  QLabel* lblSize_ = nullptr;
  QLabel* lblImageSize_ = nullptr;
  QPushButton* cmdOk_ = nullptr;
  QPushButton* cmdCancel_ = nullptr;
  std::string rememberedResolution_ = "72";
  int32_t width_ = 0, height_ = 0, resolution_ = 0;
  bool formLoaded_ = false;
  bool updatingValues_ = false;
  NewImage::Closing closed_ = NewImage::Closing::None;
  NewImage::Results result_;
};
