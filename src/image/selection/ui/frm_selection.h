#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include <QDialog>
#include <QImage>

#include "image/selection/cselection.h"

class Canvas;
class QCheckBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QTimer;

namespace controls {
class Slider;
class TextBox;
class XpCombox;
}  // namespace controls

namespace selection_ui {

// The picture box the colour range page previews in: it shows its own persistent
// picture and reports where a button came up.
class PreviewBox : public QWidget {
  Q_OBJECT

 public:
  explicit PreviewBox(QWidget* parent) : QWidget(parent) {}
  QImage Picture;

 signals:
  void MouseUp(int x, int y);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
};

// The dialog of the Selection menu's commands that need a value: the border, smooth,
// expand, shrink and feather radius, the colour range and loading a selection file. The
// page follows the command's key at each opening; only OK changes the
// document's selection. The main window keeps one object from one opening to the next
// (the chosen file and the pick point carry over); Cancel ends it, OK, Esc and the
// close box keep it.
class FrmSelection : public QDialog {
  Q_OBJECT

 public:
  static constexpr const char* kNoFileChosen = "请正确选择要加载的选区.";
  static constexpr const char* kUnreadableFile = "无法将选定的文件加载为选区.";
  static constexpr const char* kFileFilter =
      "Bmp Files |*.[bB][mM][pP]|Gif Files|*.[gG][iI][fF]|Selection Files|*.[sS][eE][lL]";

  explicit FrmSelection(QWidget* parent = nullptr);
  ~FrmSelection() override;

  // The set-up of the page of `key` (the menu command's FilterState::CurrentFilterKey)
  // for the document of `view`; ShowModal then shows the window modally.
  void Load(Canvas& view, const std::string& key);
  int ShowModal(Canvas& view, const std::string& key);
  // True once Cancel has ended the object: the owner drops it.
  bool Discarded() const { return discarded_; }
  const std::string& Key() const { return key_; }

  // ---- Handlers (the controls' events; tests call them directly) ----
  void CmdOkClick();
  void CmdCancelClick();
  void CmdLoadClick();
  // The wheel rule of the numeric boxes: wParam > 0 steps up.
  void BoxWheel(controls::TextBox* box, int32_t wParam);
  void CmbSelectedClick();
  void ChkInvertClick();
  void OptShowClick(int index);
  void PreviewMouseUp(int x, int y);
  void TorSliderMouseDown();
  void TorSliderValueChanged();
  void TorSliderMouseUp();
  void TxtTorlanceChange();
  void TimRefreshTimer();

  // ---- State of the object ----
  const std::string& ChosenFile() const { return fileName_; }
  int32_t CombineMode() const { return combineMode_; }
  int32_t PickX() const { return pickX_; }
  int32_t PickY() const { return pickY_; }
  QRect FitRect() const { return {fitX_, fitY_, fitWidth_, fitHeight_}; }
  bool Busy() const { return busy_; }
  const CSelection* PreviewSelection() const { return preview_.get(); }
  // How many mask refreshes and image renders the preview has drawn.
  int32_t PreviewDraws() const { return previewDraws_; }

  // ---- Controls, named as on the form ----
  std::array<QWidget*, 3> PicPanel{};
  QWidget* PicButton = nullptr;
  QPushButton* CmdOk = nullptr;
  QPushButton* CmdCancel = nullptr;
  // Radius page.
  QLabel* LblCaption = nullptr;
  controls::TextBox* TxtValue = nullptr;
  QLabel* LblUnit = nullptr;
  QCheckBox* ChkUseRectRadius = nullptr;
  // Colour range page.
  controls::XpCombox* CmbSelected = nullptr;
  controls::TextBox* TxtTorlance = nullptr;
  controls::Slider* TorSlider = nullptr;
  QCheckBox* ChkInvert = nullptr;
  PreviewBox* PicPreview = nullptr;
  std::array<QRadioButton*, 2> OptShow{};
  QTimer* TimRefresh = nullptr;
  // Load page.
  std::array<QGroupBox*, 2> LoadFrames{};
  controls::TextBox* TxtFileName = nullptr;
  QPushButton* CmdLoad = nullptr;
  QCheckBox* ChkSelInvert = nullptr;
  std::array<QRadioButton*, 4> OptSelCombine{};

 protected:
  void done(int result) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void BuildFrame();
  void BuildRadiusPage();
  void BuildColourRangePage();
  void BuildLoadPage();
  void Connect();
  void SetUpRadiusPage(int32_t row);
  void SetUpColourRangePage();
  void SetUpLoadPage();
  // OK's work per page; false keeps the dialog open.
  bool ApplyRadius();
  bool ApplyColourRange();
  bool ApplyLoad();
  // A box's number when its text is a whole number of its range. Otherwise, when the
  // box has the focus, its own check runs (it corrects the text and says why) and
  // nothing is returned, so the caller stops.
  std::optional<int32_t> CheckedValue(controls::TextBox* box);
  int32_t TolerancePreviewValue() const;
  void RefreshPreview();
  void MaskRefresh();
  void ImageRender();
  void EnableTolerance();
  void Unload();

  Canvas* view_ = nullptr;
  std::string key_;
  int32_t row_ = -1;
  bool discarded_ = false;
  bool loaded_ = false;
  // Load page.
  std::string fileName_;
  int32_t combineMode_ = 3;
  // Colour range page.
  CSelectionPtr preview_;
  platform::Dc previewDc_;
  std::unique_ptr<platform::DibSection> previewBits_;
  int32_t fitX_ = 0, fitY_ = 0, fitWidth_ = 0, fitHeight_ = 0;
  int32_t pickX_ = 0, pickY_ = 0;
  bool busy_ = false;
  int32_t ticks_ = 0;
  int32_t previewDraws_ = 0;
};

}  // namespace selection_ui
