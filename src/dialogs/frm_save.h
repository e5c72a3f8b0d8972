#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include <QDialog>

#include "formats/image_save_options.h"

class CImage;
class Canvas;
class QCheckBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
namespace controls {
class Slider;
class TextBox;
class XpCombox;
}  // namespace controls

namespace SaveOptions {

enum class Outcome { Cancelled, Written, Failed };

// The JPEG page's scale of 0 to 12 and the encoder's quality of 0 to 100.
int32_t JpegQualityPercent(int32_t v);
// The list entry (0 "低" .. 3 "最佳") whose range holds v, and the value an entry sets.
int32_t JpegListEntry(int32_t v);
int32_t JpegEntryValue(int32_t entry);
// "大小:" and the byte count as the read-outs show it.
std::string JpegSizeText(uint64_t bytes);

// A four-character code read as a little-endian number, as DDS files store it.
constexpr int32_t FourCC(char a, char b, char c, char d) {
  return int32_t(uint32_t(uint8_t(a)) | uint32_t(uint8_t(b)) << 8 | uint32_t(uint8_t(c)) << 16 |
                 uint32_t(uint8_t(d)) << 24);
}
// The DDS layout codes of the page's twelve options, in order.
extern const std::array<int32_t, 12> kDdsFormats;
// The option a DDS page opens on for a document: its file's layout when it came from a
// DDS file, else "DXT1".
int32_t DdsDefaultOption(const CImage& doc);

// Formats that have a page.
bool HasPage(int32_t code);

}  // namespace SaveOptions

// The options of one file format, asked before the file is written: the BMP, JPEG,
// TIFF, TGA, DDS and PNM pages and the run-length page of SGI, Sun raster and IFF.
// OK writes the document (or a converted copy where the page makes one) and closes;
// the dialog never changes the document's pixels or names. The JPEG page draws the
// encoded result into the document view while it is open; closing redraws the view.
class FrmSave : public QDialog {
  Q_OBJECT

 public:
  // view: where the JPEG preview is drawn, or null.
  FrmSave(CImage& document, int32_t saveImageFormat, std::string fileName, Canvas* view, QWidget* parent = nullptr);
  ~FrmSave() override;

  SaveOptions::Outcome Result() const { return outcome_; }
  int32_t SaveImageFormat() const { return format_; }
  // The page shown (0 BMP, 1 JPEG, 2 TIFF, 3 TGA, 4 run-length, 5 DDS, 6 PNM).
  int32_t Page() const { return page_; }
  // The options OK would hand to the writer now.
  ImageSaveOptions Options() const;

  // BMP
  QRadioButton* OptSystem(int i) const { return optSystem_[size_t(i)]; }
  QRadioButton* OptDepth(int i) const { return optDepth_[size_t(i)]; }
  QRadioButton* OptDepth16(int i) const { return optDepth16_[size_t(i)]; }
  controls::XpCombox* CmbDither() const { return cmbDither_; }
  QCheckBox* ChkBmpRLE() const { return chkBmpRle_; }
  QCheckBox* ChkFlipRow() const { return chkFlipRow_; }
  int32_t Bmp16Format() const { return bmp16Format_; }
  // Selects an option button as a click does, its rule and all.
  void Choose(QRadioButton* option);
  // JPEG
  controls::TextBox* TxtJpgQuality() const { return txtJpgQuality_; }
  controls::XpCombox* CmbJpgQuality() const { return cmbJpgQuality_; }
  controls::Slider* SliderJpgQuality() const { return sliderJpgQuality_; }
  QCheckBox* ChkPreview() const { return chkPreview_; }
  QLabel* LblJpgSize() const { return lblJpgSize_; }
  // Encodes at quality (0 to 100, clamped), shows the size and, with the preview
  // ticked, draws the decoded result into the view. The encoded length.
  size_t UpdateJpgPreview(int32_t& quality);
  // Runs a quality change still waiting: steps made faster than an encode coalesce.
  void FlushJpgPreview();
  int32_t JpgEncodeCount() const { return encodes_; }
  void JpgQualityWheel(bool forward);
  // TIFF, TGA, DDS, PNM, run-length
  QRadioButton* OptTiff(int i) const { return optTiff_[size_t(i)]; }
  int32_t TiffCompression() const { return tiffCompression_; }
  QCheckBox* ChkTgaRle() const { return chkTgaRle_; }
  QPlainTextEdit* TxtAuthor() const { return txtAuthor_; }
  QPlainTextEdit* TxtComment() const { return txtComment_; }
  QRadioButton* OptDds(int i) const { return optDds_[size_t(i)]; }
  QRadioButton* OptPnm(int i) const { return optPnm_[size_t(i)]; }
  QCheckBox* ChkRle() const { return chkRle_; }
  QPushButton* CmdOk() const { return cmdOk_; }
  QPushButton* CmdCancel() const { return cmdCancel_; }

  void accept() override;
  void done(int r) override;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void BuildButtons();
  void BuildBmpPage(QWidget* page);
  void BuildJpegPage(QWidget* page);
  void BuildTiffPage(QWidget* page);
  void BuildTgaPage(QWidget* page);
  void BuildRlePage(QWidget* page);
  void BuildDdsPage(QWidget* page);
  void BuildPnmPage(QWidget* page);
  void LoadBmpPage();
  void LoadJpegPage();
  void LoadOtherPage();
  bool WriteBmp();
  bool WriteJpeg();
  ImageSaveOptions BmpOptions() const;

  void OnSystem(int i);
  void OnDepth(int i);
  void EnableBmp16Options(bool enabled);
  int SelectedDepth() const;

  void OnJpgText();
  void OnJpgList();
  void OnJpgSlider();
  void RequestJpgPreview();
  void RestoreView();

  CImage& doc_;
  int32_t format_;
  std::string fileName_;
  Canvas* view_;
  int32_t page_ = -1;
  SaveOptions::Outcome outcome_ = SaveOptions::Outcome::Cancelled;
  QWidget* buttons_ = nullptr;
  QPushButton* cmdOk_ = nullptr;
  QPushButton* cmdCancel_ = nullptr;

  std::array<QRadioButton*, 2> optSystem_{};
  std::array<QRadioButton*, 6> optDepth_{};
  std::array<QRadioButton*, 7> optDepth16_{};
  QLabel* lblDither_ = nullptr;
  controls::XpCombox* cmbDither_ = nullptr;
  QCheckBox* chkBmpRle_ = nullptr;
  QCheckBox* chkFlipRow_ = nullptr;
  int32_t bmp16Format_ = 2;

  controls::TextBox* txtJpgQuality_ = nullptr;
  controls::XpCombox* cmbJpgQuality_ = nullptr;
  controls::Slider* sliderJpgQuality_ = nullptr;
  QCheckBox* chkPreview_ = nullptr;
  QLabel* lblJpgSize_ = nullptr;
  bool previewPending_ = false;
  int32_t encodes_ = 0;

  std::array<QRadioButton*, 5> optTiff_{};
  int32_t tiffCompression_ = 2;
  QCheckBox* chkTgaRle_ = nullptr;
  QPlainTextEdit* txtAuthor_ = nullptr;
  QPlainTextEdit* txtComment_ = nullptr;
  std::array<QRadioButton*, 12> optDds_{};
  std::array<QRadioButton*, 2> optPnm_{};
  QCheckBox* chkRle_ = nullptr;
};
