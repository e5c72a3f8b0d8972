#pragma once
#include <array>
#include <cstdint>
#include <string>

#include <QDialog>

#include "dialogs/exif_rows.h"
#include "image/cimage_fwd.h"

class Canvas;
class QCheckBox;
class QFrame;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
namespace controls {
class CoolTabs;
}
namespace platform {
class SystemInfo;
}

// One window with two faces, picked at opening by the dialog key the command set:
// "ImageProperty" shows the active document's image (a preview beside the pages
// "常规", "详细" and "EXIF"), "SystemInfo" a text about the computer with "复制" and
// "关闭". Everything is read once, while the window opens; it changes nothing, stores
// nothing and shows no messages. Any other key opens it empty.
class FrmPropertyAndSysInfo : public QDialog {
  Q_OBJECT

 public:
  // view: the active document (the image face reads its image); key: the command's
  // dialog key; info: where the system face asks. All are read only while the window
  // is built.
  FrmPropertyAndSysInfo(Canvas& view, const std::string& key, const platform::SystemInfo& info,
                        QWidget* parent = nullptr);
  ~FrmPropertyAndSysInfo() override;

  void ShowModal();

  // ---- the image face ----
  QWidget* PicPanel(int i) const { return panels_[size_t(i)]; }
  QLabel* PicPreview() const { return picPreview_; }
  controls::CoolTabs* TabContent() const { return tabContent_; }
  QWidget* PicNormal() const { return picNormal_; }
  QWidget* PicSpec() const { return picSpec_; }
  QLineEdit* TxtNormal(int i) const { return txtNormal_[size_t(i)]; }
  QCheckBox* ChkProperty(int i) const { return chkProperty_[size_t(i)]; }
  QLineEdit* TxtSpec(int i) const { return txtSpec_[size_t(i)]; }
  QListWidget* ExifView() const { return exifView_; }
  QPushButton* CmdOk() const { return cmdOk_; }
  const ExifRowLists& ExifLists() const { return exif_; }
  // Shows page 0, 1 or 2; any other index does nothing.
  void TabContent_TabClick(int16_t index);

  // ---- the system face ----
  QPlainTextEdit* TxtSystemInfo() const { return txtSystemInfo_; }
  QPushButton* CmdCopy() const { return cmdCopy_; }
  QPushButton* CmdClose() const { return cmdClose_; }
  // The page's text as built, lines ending in CR LF (the box shows it with LF).
  const std::string& SystemText() const { return systemText_; }
  void CmdCopy_Click();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void BuildImageFace();
  void BuildSystemFace();
  void LoadImageFace(Canvas& view);
  void LoadSystemFace(const platform::SystemInfo& info);
  void DrawPreview(const CImage& img, int32_t w, int32_t h);
  void LoadGeneralPage(const CImage& img);
  void LoadDetailsPage(const CImage& img);
  void LoadExifPage(const CImage& img);
  void WatchKeys();

  std::array<QWidget*, 2> panels_{};
  QLabel* picPreview_ = nullptr;
  controls::CoolTabs* tabContent_ = nullptr;
  QWidget* picNormal_ = nullptr;
  QWidget* picSpec_ = nullptr;
  std::array<QLineEdit*, 5> txtNormal_{};
  std::array<QCheckBox*, 4> chkProperty_{};
  std::array<QLineEdit*, 7> txtSpec_{};
  QListWidget* exifView_ = nullptr;
  QFrame* line1_ = nullptr;
  QPushButton* cmdOk_ = nullptr;
  ExifRowLists exif_;

  QPlainTextEdit* txtSystemInfo_ = nullptr;
  QPushButton* cmdCopy_ = nullptr;
  QPushButton* cmdClose_ = nullptr;
  std::string systemText_;
};
