#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <QDialog>
#include <QScrollBar>

#include "color/gradient_library.h"
#include "color/gradient_library_view.h"
#include "color/gradient_stops.h"
#include "controls/messages/subclassing_thunk.h"
#include "controls/messages/window_under_pointer.h"
#include "platform/dc.h"
#include "platform/dib_section.h"

class QFrame;
class QLineEdit;
class QMenu;
class QPushButton;
class QTimer;

namespace color_ui {
class PictureSurface;
class SwatchLabel;
}  // namespace color_ui

namespace controls {
class Slider;
class TextBox;
}  // namespace controls

namespace gradient_editor {

// The library's scroll bar. Its wheel steps come from the editor's hook on it, one row
// a notch, so the bar's own wheel scrolling is switched off.
class LibraryScrollBar : public QScrollBar {
  Q_OBJECT

 public:
  explicit LibraryScrollBar(QWidget* parent) : QScrollBar(Qt::Vertical, parent) {}

 protected:
  void wheelEvent(QWheelEvent* event) override;
};

// "渐变编辑器": the modal editor of the current gradient (its stops, their colour,
// opacity and position, and its name) with the library of named gradients. It starts
// from the settings and the current foreground and background colours; OK writes the
// gradient to GradientColors / GradientPositions and the settings, Cancel nothing.
class FrmGradientEditor : public QDialog, private ISubclassingSink {
  Q_OBJECT

 public:
  explicit FrmGradientEditor(QWidget* parent = nullptr);
  ~FrmGradientEditor() override;

  // Shows the window modally; true when it was closed with OK.
  bool ShowModal();

  // ---- the stops ----
  // Replaces the stops by those of the two texts; texts that hold no stop leave the
  // stops as they are (false).
  bool ParseGradientStops(const std::string& colorText, const std::string& positionText);
  void BuildGradientArrays(std::vector<int32_t>& colors, std::vector<float>& positions) const;
  void DrawColorPatch();
  void DrawGradientBar();
  void ShowSelectedStop();

  // ---- the library ----
  void AssignGradientLibrary(const GradientLibrary& set, bool replace);
  void LayoutLibraryView();
  void DrawLibraryView();
  void DrawGradientSwatch(platform::Dc& dc, const platform::Rect& rect, const std::string& colorText,
                          const std::string& positionText);
  bool SaveGradientLibrary(const std::string& path);
  bool LoadGradientLibrary(const std::string& path);
  // View kinds 0..4 as their menu items choose them.
  void ChooseViewKind(int32_t kind);

  // ---- state, for the windows that host the editor and for tests ----
  const std::vector<GradientStop>& Stops() const { return stops_; }
  int32_t SelectedStop() const { return selected_; }
  bool Busy() const { return busy_; }
  const GradientLibrary& Library() const { return library_; }
  const GradientLibraryView::Layout& ViewLayout() const { return layout_; }
  int32_t MarkedEntry() const { return marked_; }
  bool ComboHot() const { return comboHot_; }
  bool PopUpHot() const { return popUpHot_; }
  const GradientLibrary& MetalSet() const { return metalSet_; }

  // The tick count of the drop button's 200 ms rule and the window under the pointer of
  // the hover timers; tests put their own in place.
  void SetTickSource(std::function<uint32_t()> source) { ticks_ = std::move(source); }
  void SetPointerWindowProbe(controls::PointerWindowProbe probe) { probe_ = std::move(probe); }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;

 private:
  // ---- load and close (frm_gradient_editor.cpp) ----
  void BuildControls();
  void ConnectControls();
  void Load();
  void PlaceWindow();
  void OnOk();
  void Rename();

  // ---- stop bar, gradient bar, colour (frm_gradient_editor_stops.cpp) ----
  void OnMarkDown(Qt::MouseButton button, double x, double y);
  void OnMarkMove(Qt::MouseButtons buttons, double x, double y);
  void OnMarkUp(Qt::MouseButton button, double x, double y);
  void OnGradientUp(double x, double y);
  void OnDeleteClick();
  void OnColorPatchClick();
  void TakeStopColor(COLORREF color);
  void UpdateDeleteEnabled();
  void RedrawStops();
  void KeepSelectionOnList();
  GradientStop* Selected();

  // ---- the opacity and position boxes (frm_gradient_editor_boxes.cpp) ----
  void OnOpacityChange();
  bool FilterOpacityKey(QKeyEvent* event);
  void CheckOpacityText(int32_t min, int32_t max);
  void OnPositionChange();
  void CheckPositionText();
  void OnPositionWheel(intptr_t wParam);
  int32_t OpacityBoxValue() const;
  void SetBoxText(QLineEdit* box, const QString& text);
  void ShowBoxMessage(QWidget* box, const std::string& prompt, int32_t style, int32_t iconId);
  void OnComboMove(Qt::MouseButtons buttons);
  void OnComboDown(Qt::MouseButton button);
  void OnComboUp(Qt::MouseButton button);
  void OnComboTimer();
  void OnSliderChange();
  void CloseSliderPanel();
  void ShowComboPicture(const char* name);

  // ---- the library (frm_gradient_editor_library.cpp) ----
  void After(platform::LRESULT& lReturn, platform::HWND hWnd, uint32_t uMsg, platform::WPARAM wParam,
             platform::LPARAM lParam) override;
  void Before(bool& bHandled, platform::LRESULT& lReturn, platform::HWND& hWnd, uint32_t& uMsg,
              platform::WPARAM& wParam, platform::LPARAM& lParam) override;
  void BuildLibraryControls();
  void BuildMenus();
  void PaintTiles();
  void OnPresetMove(double x, double y);
  void OnPresetDown(Qt::MouseButton button, double x, double y);
  void OnNewEntry();
  void OnDeleteEntry();
  void OnPopUpMove(Qt::MouseButtons buttons);
  void OnPopUpDown(Qt::MouseButton button);
  void OnPopUpUp();
  void OnPopUpTimer();
  void AskForSet(const char* prompt, const GradientLibrary& set);
  void OnLoadClick();
  void OnSaveClick();
  void ShowPopUpPicture(const char* name);

  // ---- controls ----
  QPushButton* cmdOk_ = nullptr;
  QPushButton* cmdCancel_ = nullptr;
  QPushButton* cmdDelete_ = nullptr;
  QPushButton* cmdLoad_ = nullptr;
  QPushButton* cmdSave_ = nullptr;
  QPushButton* cmdNew_ = nullptr;
  controls::TextBox* txtName_ = nullptr;
  controls::TextBox* txtPosition_ = nullptr;
  QLineEdit* txtOpacity_ = nullptr;
  color_ui::PictureSurface* picGradient_ = nullptr;
  color_ui::PictureSurface* picMark_ = nullptr;
  color_ui::PictureSurface* imgCombo_ = nullptr;
  color_ui::PictureSurface* imgColorMenu_ = nullptr;
  color_ui::PictureSurface* popUp_ = nullptr;
  color_ui::PictureSurface* picPreset_ = nullptr;
  color_ui::SwatchLabel* lblColor_ = nullptr;
  QFrame* picBack_ = nullptr;
  QFrame* presetFrame_ = nullptr;
  controls::Slider* cmbSlider_ = nullptr;
  LibraryScrollBar* scrollList_ = nullptr;
  QMenu* menuColor_ = nullptr;
  QMenu* menuPreset_ = nullptr;
  QMenu* menuList_ = nullptr;
  std::array<QAction*, GradientLibraryView::kKindCount> viewItems_{};
  QTimer* timerComb_ = nullptr;
  QTimer* timPopup_ = nullptr;
  std::array<QRect, 3> shpBorder_{};

  // ---- pictures: the bar's checkerboard and the library's swatch tiles ----
  std::unique_ptr<platform::DibSection> barBack_;
  std::unique_ptr<platform::DibSection> barSection_;
  std::array<std::unique_ptr<platform::DibSection>, 4> tiles_;
  std::unique_ptr<platform::DibSection> presetSection_;

  // ---- editor state ----
  std::vector<GradientStop> stops_;
  int32_t selected_ = 0;
  bool busy_ = false;
  bool pressOnMark_ = false;
  bool comboHot_ = false;
  uint32_t comboPressTick_ = 0;
  std::string opacityTag_;
  std::string positionTag_;

  // ---- library state ----
  GradientLibrary library_;
  GradientLibrary defaultSet_, metalSet_, spectrumSet_, simpleSet_;
  GradientLibraryView::Layout layout_;
  int32_t marked_ = -1;
  bool popUpHot_ = false;
  SubclassingThunk scrollHook_;

  std::function<uint32_t()> ticks_;
  controls::PointerWindowProbe probe_ = controls::WindowUnderPointer;
};

}  // namespace gradient_editor
