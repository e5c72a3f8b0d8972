#pragma once
#include <array>
#include <cstdint>
#include <future>
#include <string>
#include <vector>

#include <QDialog>
#include <QImage>

#include "dialogs/multi_use/index_palette.h"
#include "dialogs/multi_use/multi_use_services.h"
#include "dialogs/multi_use/multi_use_values.h"
#include "image/cimage_fwd.h"
#include "image/cpalette.h"
#include "platform/colors.h"

class Canvas;
class QCheckBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QTimer;

namespace controls {
class TextBox;
class XpCombox;
}  // namespace controls

// The image command dialog: one modal window for fill, arbitrary rotation, trim, the
// bitmap and indexed-colour modes and the image size, one page per command key. The
// main window keeps one object: Cancel and Esc leave it (and what it holds, such as the
// custom fill colour) for the next opening, an OK ends it. The document changes only at
// OK, by one operation of its image, which the view records as one history step.
class FrmMultiUse : public QDialog {
  Q_OBJECT

 public:
  static constexpr const char* kCancelCaption = "取消";
  static constexpr const char* kResetCaption = "复位";
  // The quiet spell after a change before the indexed preview runs.
  static constexpr int32_t kPreviewDelayMs = 80;

  // The controls of the pages, by their names on the form.
  struct Controls {
    std::array<QWidget*, multi_use::Panel::Count> PicPanel{};
    QWidget* PicButton = nullptr;
    QPushButton* CmdOk = nullptr;
    QPushButton* CmdCancel = nullptr;
    QCheckBox* ChkPreview = nullptr;
    // Fill
    controls::XpCombox* CmbFillContent = nullptr;
    QLabel* LblPattern = nullptr;
    QLabel* ImagePattern = nullptr;
    controls::XpCombox* CmbBlendMode = nullptr;
    QLabel* LblOpacity = nullptr;
    controls::TextBox* TxtOpacity = nullptr;
    QCheckBox* ChkPreserveOpacity = nullptr;
    // Rotate
    controls::TextBox* TxtAngle = nullptr;
    std::array<QRadioButton*, 2> OptRotation{};
    // Bitmap
    controls::XpCombox* CmbBitmapMethod = nullptr;
    controls::TextBox* TxtAmount = nullptr;
    // Indexed colour
    controls::XpCombox* CmbPalette = nullptr;
    controls::TextBox* TxtColorAmount = nullptr;
    controls::XpCombox* CmbForce = nullptr;
    QCheckBox* ChkUseOpacity = nullptr;
    controls::XpCombox* CmbDither = nullptr;
    controls::TextBox* TxtDitherAmount = nullptr;
    QCheckBox* ChkPreseveActualColor = nullptr;
    // Image size
    controls::TextBox* TxtWidth = nullptr;
    controls::XpCombox* CmbWidthUnits = nullptr;
    controls::TextBox* TxtHeight = nullptr;
    controls::XpCombox* CmbHeightUnits = nullptr;
    controls::TextBox* TxtResolution = nullptr;
    controls::XpCombox* CmbResolution = nullptr;
    QCheckBox* ChkAspectRatio = nullptr;
    controls::XpCombox* CmbQuick = nullptr;
    controls::XpCombox* CmbResample = nullptr;
    QLabel* LblSizeCaption = nullptr;
    // Trim
    std::array<QRadioButton*, 3> OptBase{};
    QCheckBox* ChkTop = nullptr;
    QCheckBox* ChkLeft = nullptr;
    QCheckBox* ChkBottom = nullptr;
    QCheckBox* ChkRight = nullptr;
  };

  explicit FrmMultiUse(MultiUseServices& services, QWidget* parent = nullptr);
  ~FrmMultiUse() override;

  // Shows the page of `key` for the view's document, placed where it was last
  // confirmed. False (nothing shown) when the view has no document.
  bool Load(Canvas& canvas, const std::string& key);
  // Load, then the dialog modally; the dialog's result.
  int ShowModal(Canvas& canvas, const std::string& key);
  // Whether an OK ran: the owner then lets the object go.
  bool Ended() const { return ended_; }

  const Controls& Ui() const { return ui_; }
  const std::string& Key() const { return key_; }
  bool PageReady() const { return pageReady_; }

  // ---- Image size ----
  int32_t TargetWidth() const { return targetWidth_; }
  int32_t TargetHeight() const { return targetHeight_; }
  int32_t TargetResolution() const { return targetResolution_; }
  // The memory size of the target size in the document's pixel format.
  std::string GetImageSizeText() const;

  // ---- Fill ----
  COLORREF CustomColor() const { return customColor_; }
  const CImage* PatternImage() const { return pattern_.get(); }

  // ---- Indexed colour ----
  void UpdatePalette();
  const std::vector<uint32_t>& CurrentPalette() const { return currentPalette_; }
  int32_t ExactColorCount() const { return exactColorCount_; }
  const std::vector<uint32_t>& OctreePalette() const { return octreePalette_; }
  // The image the palettes and the preview are made from: the document itself, or a
  // 32-bit copy of a document in another format.
  const CImage* IndexSource() const { return indexSource_.get(); }
  // Whether a preview is waiting for the quiet spell, or being made; RunPendingPreview
  // makes a waiting one now, on this thread.
  bool PreviewPending() const;
  bool PreviewRunning() const { return previewJob_.valid(); }
  void RunPendingPreview();
  // How many previews have been set going (off the window's thread or at once).
  int32_t PreviewsMade() const { return previewsMade_; }
  // The controls of the indexed page as GetIndexedImage takes them.
  int32_t DitherChoice() const;
  bool PreserveExactColors() const;
  bool UseOpacity() const;
  int32_t DitherAmountValue() const;

  static void GetBestFitInfoEx(int32_t srcWidth, int32_t srcHeight, int32_t destWidth, int32_t destHeight,
                               int32_t& fitX, int32_t& fitY, int32_t& fitWidth, int32_t& fitHeight) {
    multi_use::GetBestFitInfoEx(srcWidth, srcHeight, destWidth, destHeight, fitX, fitY, fitWidth, fitHeight);
  }

  // Every way of closing ends here.
  void done(int result) override;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void BuildFrame();
  void BuildFillPage(QWidget* panel);
  void BuildRotatePage(QWidget* panel);
  void BuildBitmapPage(QWidget* panel);
  void BuildIndexPage(QWidget* panel);
  void BuildImageSizePage(QWidget* panel);
  void BuildTrimPage(QWidget* panel);

  void OnOk();
  void OnCancel();
  // A box left with an empty or out-of-range text corrects it first, as leaving it with
  // the mouse would; true when it did (OK then waits for the user).
  bool CheckFocusedBox();
  void SetAltCaption(bool altHeld);
  // The wheel rule of the dialog's numeric boxes: one step within the box's range.
  static void WheelStep(controls::TextBox& box, uintptr_t wParam);

  // Fill
  void SetUpFill();
  void OnFillContentClick();
  void OnPatternClick();
  void RunFill();
  void OpacityDrag(QEvent* event);
  // Rotate, trim, bitmap
  void SetUpRotate();
  void RunRotate();
  void SetUpTrim();
  void RunTrim();
  void SetUpBitmap();
  void RunBitmap();
  // Image size
  void SetUpImageSize();
  bool RefuseImageSize();
  void RunImageSize();
  void OnSizeChange(bool width);
  void OnSizeWheel(bool width, uintptr_t wParam);
  void OnSizeUnitClick(bool width);
  void OnQuickClick();
  void OnAspectClick();
  void OnResolutionChange();
  void OnResolutionWheel(uintptr_t wParam);
  void OnResolutionUnitClick();
  void UpdateSizeReadout();
  int32_t DerivedSide(bool fromWidth) const;
  // Index
  void SetUpIndexMode();
  void RunIndexMode();
  void OnPaletteClick();
  void OnForceClick();
  void OnColorAmountChange();
  void OnColorAmountLostFocus();
  void OnUseOpacityClick();
  void OnDitherClick();
  void OnDitherAmountChange();
  void ShowDitherControls(int32_t dither, const std::string& amount);
  void MakeOctreePalette();
  void RunPreview();
  // The preview made off the window's thread, so typing and the wheel go on meanwhile;
  // the result is shown when it comes unless the page has moved on.
  void StartPreviewJob();
  void PreviewDone(const CImagePtr& preview, uint64_t generation);
  void ShowPreview(const CImagePtr& preview);
  // Waits for a preview being made and drops its result.
  void WaitForPreview();
  void RaiseColorCount(int32_t least);
  multi_use::PaletteChoice Choice() const;

  MultiUseServices& services_;
  Controls ui_;
  Canvas* canvas_ = nullptr;
  CImagePtr image_;
  std::string key_;
  const multi_use::PageSpec* page_ = nullptr;
  bool pageReady_ = false;
  bool ended_ = false;
  bool open_ = false;

  // Fill
  COLORREF customColor_ = 0;
  CImagePtr pattern_;
  bool dragging_ = false;
  int32_t pressX_ = 0;
  std::optional<int32_t> pressValue_;
  // Trim
  int32_t trimBase_ = 1;
  // Image size
  int32_t sourceWidth_ = 0, sourceHeight_ = 0, targetWidth_ = 0, targetHeight_ = 0, targetResolution_ = 72;
  // Index
  std::unique_ptr<CPalette> paletteMaker_;
  CImagePtr indexSource_;
  int32_t exactColorCount_ = 0;
  std::vector<uint32_t> exactPalette_, octreePalette_, popularityPalette_, currentPalette_;
  QTimer* previewTimer_ = nullptr;
  std::future<void> previewJob_;
  uint64_t previewGeneration_ = 0;
  int32_t previewsMade_ = 0;
  bool previewAgain_ = false;
};
