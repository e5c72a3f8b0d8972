#pragma once
#include <array>
#include <cstdint>
#include <vector>

#include <QDialog>
#include <QString>

#include "color/ui/color_picker_marks.h"
#include "color/ui/color_picker_values.h"
#include "controls/messages/window_messages.h"
#include "platform/colors.h"

class QCheckBox;
class QLabel;
class QPushButton;
class QRadioButton;

namespace controls {
class TextBox;
}

namespace color_ui {

class PictureSurface;
class SwatchLabel;

// The editor's one colour dialog, "拾色器". A caller hands the starting colour in through
// PickedColor (before the window loads) or Color, sets LabelCaption to its prompt and
// shows it modally; afterwards ColorPickerCancelled and PickedColor hold the outcome
// (see color/color_picker_exchange.h). The window loads at the first of setting
// LabelCaption, setting Color, or showing it, and unloads when it closes.
class FrmColorPicker : public QDialog {
  Q_OBJECT

 public:
  static constexpr int32_t kBoxCount = 13;

  explicit FrmColorPicker(QWidget* parent = nullptr);
  ~FrmColorPicker() override;

  COLORREF Color() const;
  void SetColor(COLORREF value);
  QString LabelCaption() const;
  void SetLabelCaption(const QString& text);

  // Shows the dialog modally, centred, over owner (the active window when none is given)
  // and returns once it has closed.
  void ShowModal(QWidget* owner = nullptr);

  bool Loaded() const { return loaded_; }
  const ColorPickerValues& Values() const { return values_; }
  int32_t SelectedChannel() const { return selectedChannel_; }
  bool Dragging() const { return dragging_; }
  int32_t RingX() const { return ring_.X; }
  int32_t RingY() const { return ring_.Y; }
  int32_t MarkerRowShown() const { return markerRow_; }
  // The field and bar pictures (empty while the window is not loaded).
  const std::vector<uint8_t>& FieldPicture() const { return field_; }
  const std::vector<uint8_t>& BarPicture() const { return bar_; }

  void reject() override;
  void done(int result) override;

 protected:
  void paintEvent(QPaintEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void BuildControls();
  void ConnectControls();

  void Load();
  void Unload();

  // Color's setter without the load and redraw around it.
  void TakeColor(COLORREF value);
  void SelectChannel(int32_t channel);
  void UpdateColorBoxes();
  bool WebColors() const;

  void DrawColorField();
  void DrawColorBar();
  void CopyFieldToControl();
  void DrawColorRing(int32_t x, int32_t y);
  void DrawSliderMarkers(int32_t row);

  void OnBoxChange(int32_t index);
  void OnBoxWheel(int32_t index, platform::WPARAM wParam);
  void OnHexChange();
  void OnHexKeyPress(uint16_t& keyAscii);
  void OnHexWheel(platform::WPARAM wParam);
  void OnFieldMouseDown(Qt::MouseButton button, double x, double y);
  void OnFieldMouseMove(double x, double y);
  void OnBarMouseDown(Qt::MouseButton button, double c);
  void OnBarMouseMove(double c);
  void OnWebColorClick();
  void OnOldColorClick();
  void OnOk();

  // The RGB values from a pixel of the field picture, with the other models derived.
  void TakeFieldPixel(int32_t x, int32_t y);
  void DeriveFromRgb();

  ColorPickerValues values_;
  int32_t selectedChannel_ = ColorPickerChannel::Hue;
  bool dragging_ = false;
  bool updatingBoxes_ = false;
  bool cancelled_ = true;
  bool loaded_ = false;
  ColorPickerMarks::RingPoint ring_;
  int32_t markerRow_ = 0;
  std::vector<uint8_t> field_;
  std::vector<uint8_t> bar_;

  QLabel* lblCaption_ = nullptr;
  PictureSurface* picColor_ = nullptr;
  PictureSurface* picBar_ = nullptr;
  PictureSurface* picLeft_ = nullptr;
  PictureSurface* picRight_ = nullptr;
  SwatchLabel* colorNew_ = nullptr;
  SwatchLabel* colorOld_ = nullptr;
  QPushButton* cmdOk_ = nullptr;
  QPushButton* cmdCancel_ = nullptr;
  std::array<QRadioButton*, 9> optColor_{};
  std::array<controls::TextBox*, kBoxCount> txtColor_{};
  controls::TextBox* txtRgb_ = nullptr;
  QCheckBox* chkWebColor_ = nullptr;
};

// The one shared picker, created on first use; after OK it is released and the next
// use creates a new one.
FrmColorPicker& FrmColorPickerInstance();

}  // namespace color_ui
