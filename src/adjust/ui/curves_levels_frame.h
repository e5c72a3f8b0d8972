#pragma once
#include <array>
#include <cstdint>
#include <string>

#include "adjust/auto_options.h"
#include "adjust/tone_table.h"
#include "adjust/ui/adjust_dialog.h"
#include "adjust/ui/picture_box.h"

class QLabel;
class QPushButton;

namespace adjust_ui {

// The channel shown by the curves and levels dialogs.
namespace AdjustmentChannel {
constexpr int32_t Composite = 0;
constexpr int32_t Red = 1;
constexpr int32_t Green = 2;
constexpr int32_t Blue = 3;
}  // namespace AdjustmentChannel

// The red, green and blue tables with the composite table applied after each.
std::array<ToneTable, 3> ComposedTables(const ToneTable& composite, const ToneTable& red, const ToneTable& green,
                                        const ToneTable& blue);

// The top of a histogram's scale: its largest count, held down to 3N/64 when the
// selection is large enough (3N above `threshold`) for a few tall bins to flatten the rest.
int32_t HistogramScale(const std::array<int32_t, 256>& counts, int64_t selectedPixels, int64_t threshold);

// A picture box that reports the pointer's press, moves (also without a button, for
// the hover) and release in its pixels.
class PointerBox : public PictureBox {
 public:
  using Handler = std::function<void(QPointF pixel, Qt::MouseButton button, Qt::MouseButtons buttons,
                                     Qt::KeyboardModifiers mods)>;
  PointerBox(QWidget* parent, COLORREF backColor);
  Handler OnPress, OnMove, OnRelease;

 protected:
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
};

// A label of its own size at (x, y).
QLabel* MakeLabel(QWidget* parent, const char* text, int32_t x, int32_t y);
// The label's access key moves the focus to the control; the "&" is underlined, not shown.
void AccessKeyTo(QLabel* label, QWidget* control);
// A grey line (height 1) or rectangle outline drawn over the dialog, in RGB(120, 120, 120).
QWidget* MakeGreyFrame(QWidget* parent, QRect place, bool outline);

// What the curves and levels dialogs share beyond the adjustment frame: the channel
// list (Alt+2 to Alt+5), the preset list, the auto and options buttons, the histograms
// of the document as it was when the dialog opened, one history step named "色阶", and
// a backup of the palette alone for indexed images of 4 and 8 bits.
class CurvesLevelsFrame : public AdjustDialog {
  Q_OBJECT

 public:
  CurvesLevelsFrame(Canvas& canvas, std::string section, QWidget* parent = nullptr);

  controls::XpCombox* CmbChannel() const { return cmbChannel_; }
  controls::XpCombox* CmbPreSet() const { return cmbPreSet_; }
  QPushButton* CmdAuto() const { return cmdAuto_; }
  QPushButton* CmdOption() const { return cmdOption_; }
  bool IsGray() const { return isGray_; }
  int32_t Channel() const;
  // Counts of a channel (composite, red, green, blue).
  const std::array<int32_t, 256>& Histogram(int32_t channel) const { return histograms_[size_t(channel)]; }
  // Selected pixels of the document (all of them without a selection).
  int64_t SelectedPixels() const { return selectedPixels_; }

 protected:
  // The image as the dialog sees it (the document's).
  CImage* Image() const;
  Canvas& View() const { return canvas_; }
  void LoadParameters() override;
  bool KeepsPaletteOnly(const CImage& img) const override;
  // Both dialogs map the tones through tables.
  bool MapsEachPixelAlone() const override { return true; }
  DebounceRule Rule() const override { return DebounceRules::CurvesAndLevels; }
  std::string StepName() const override { return "色阶"; }
  bool eventFilter(QObject* watched, QEvent* event) override;
  // Maps the working image through three tables.
  static bool ApplyTables(CImage& img, const std::array<ToneTable, 3>& tables);

  // The dialog's own parts of the opening, the auto button and the options button.
  virtual void LoadOwnParameters() = 0;
  virtual void RunAuto(const AutoOptions& options) = 0;
  virtual void TakeSnapshot() = 0;
  // The preset list's items, with separators as "".
  void FillPresets(const std::vector<const char*>& names);
  // Places the auto and options buttons below OK and Cancel at x.
  void PlaceButtons(int32_t x, int32_t autoY, int32_t optionY, int32_t previewY);

 private:
  Canvas& canvas_;
  controls::XpCombox* cmbChannel_ = nullptr;
  controls::XpCombox* cmbPreSet_ = nullptr;
  QPushButton* cmdAuto_ = nullptr;
  QPushButton* cmdOption_ = nullptr;
  bool isGray_ = false;
  std::array<std::array<int32_t, 256>, 4> histograms_{};
  int64_t selectedPixels_ = 0;
};

}  // namespace adjust_ui
