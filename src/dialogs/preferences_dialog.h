#pragma once
#include <array>
#include <cstdint>

#include <QDialog>

#include "dialogs/preferences_values.h"
#include "platform/colors.h"

class QCheckBox;
class QLabel;
class QPushButton;
class QRadioButton;
class PreferencesServices;
namespace controls {
class TextBox;
class XpCombox;
}  // namespace controls

namespace Preferences {
class ColorBox;
}

// "设置": the preferences on four pages picked from a bar on the left. Lists and colour
// boxes change the settings record at once; OK takes the numbers and check boxes and
// brings the views, the navigator and the gradient preview up to date; Cancel puts back
// what the record held when the dialog opened; Esc and the close box just close, so the
// changes made live stay. Nothing is written to the store here.
class FrmSetting : public QDialog {
  Q_OBJECT

 public:
  // item: the page to open (0 to 3).
  FrmSetting(int32_t item, PreferencesServices& services, QWidget* parent = nullptr);

  int32_t Item() const { return item_; }
  int32_t ShownPage() const { return shown_; }
  void ShowPage(int32_t page);
  // The left bar's row colour of a page (0xFF9933 for the shown one).
  COLORREF RowColor(int32_t page) const;

  controls::TextBox* TxtMaxHistoryStep() const { return numbers_[0]; }
  controls::TextBox* TxtMaxOpenFileCount() const { return numbers_[1]; }
  controls::TextBox* TxtMaxHistoryListCount() const { return numbers_[2]; }
  // A wheel notch over number box i (0 to 2).
  void NumberWheel(int32_t i, bool forward);
  controls::XpCombox* CmbGridSize() const { return cmbGridSize_; }
  controls::XpCombox* CmbGridType() const { return cmbGridType_; }
  controls::XpCombox* CmbAppendixcCase() const { return cmbCase_; }
  controls::XpCombox* CmbRGB() const { return cmbRgb_; }
  QWidget* PicGridOne() const;
  QWidget* PicGridTwo() const;
  QWidget* PicAntColorOne() const;
  QWidget* PicAntColorTwo() const;
  QLabel* PicGridPreview() const { return preview_; }
  QRadioButton* OptAntStartPos(int32_t i) const { return antStart_[size_t(i)]; }
  QCheckBox* ChkCheckBmp32Alpha() const { return chkBmp_; }
  QCheckBox* ChkShowPromptSaveNotSupported() const { return chkPromptSave_; }
  QCheckBox* ChkIgnoreExif() const { return chkExif_; }
  QCheckBox* ChkShowPromptChangeToGrayMode() const { return chkPromptGray_; }
  QCheckBox* ChkIgnore24Alpha() const { return chkAlpha_; }
  QPushButton* CmdOk() const { return cmdOk_; }
  QPushButton* CmdCancel() const { return cmdCancel_; }

  // The colour boxes' clicks: 0 / 1 the grid colours, 2 / 3 the ant colours.
  void ColorBoxClick(int32_t box);

  void accept() override;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void BuildPages();
  void Load();
  void DrawGridPreview();
  void OnGridSize();
  void OnGridType();
  void ApplyGridType(int32_t k);

  int32_t item_;
  PreferencesServices& services_;
  Preferences::Snapshot kept_;
  bool loading_ = true;
  int32_t shown_ = -1;
  QWidget* leftBar_ = nullptr;
  std::array<QLabel*, 4> optionName_{};
  std::array<QWidget*, 4> pages_{};
  std::array<controls::TextBox*, 3> numbers_{};
  controls::XpCombox* cmbGridSize_ = nullptr;
  controls::XpCombox* cmbGridType_ = nullptr;
  controls::XpCombox* cmbCase_ = nullptr;
  controls::XpCombox* cmbRgb_ = nullptr;
  std::array<Preferences::ColorBox*, 4> boxes_{};
  QLabel* preview_ = nullptr;
  std::array<QRadioButton*, 4> antStart_{};
  QCheckBox* chkBmp_ = nullptr;
  QCheckBox* chkPromptSave_ = nullptr;
  QCheckBox* chkExif_ = nullptr;
  QCheckBox* chkPromptGray_ = nullptr;
  QCheckBox* chkAlpha_ = nullptr;
  QPushButton* cmdOk_ = nullptr;
  QPushButton* cmdCancel_ = nullptr;
};
