/*
 * Wires up, loads and closes the modal gradient editor. The constructor builds the controls,
 * connects their signals to the handlers, puts itself in front of each child as event filter and
 * then loads the stored gradient, the library and the ready-made sets. From there the handlers
 * work on the stops, the library and the view layout held in the window. OnOk carries these to the
 * application settings and the settings store, while Cancel and Esc go to reject and skip that
 * step. The event filter also decides when a typed value is checked and when the slider panel
 * closes.
 */
#include "color/ui/frm_gradient_editor.h"

#include <algorithm>

#include <QAction>
#include <QApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTimer>

#include "color/ui/color_picker_surfaces.h"
#include "controls/messages/message_layer.h"
#include "controls/slider.h"
#include "controls/text_box.h"
#include "color/ui/gradient_editor_services.h"
#include "settings/app_settings.h"
#include "settings/param_store.h"
#include "base/pixel_math.h"
#include "platform/clock.h"
#include "platform/settings_store.h"
#include "platform/ui/stored_window_place.h"

namespace gradient_editor {

namespace {

namespace SS = platform::SettingsStore;
// Load and PlaceWindow read under this section what OnOk writes there, so section and key names
// must agree on both sides.
constexpr const char* kSection = "GradientEditor";
const std::string kCustomName = "自定";

}  // namespace

// Accepting the event without calling the base class drops the bar's own step and also keeps Qt
// from offering the notch to the parent.
void LibraryScrollBar::wheelEvent(QWheelEvent* event) { event->accept(); }

// The order matters: connecting needs the controls and menus to exist, and findChildren sees just
// the widgets present at that moment. A control created later would miss the Esc and focus
// handling in eventFilter.
FrmGradientEditor::FrmGradientEditor(QWidget* parent) : QDialog(parent), ticks_(platform::Clock::TickCount) {
  BuildControls();
  ConnectControls();
  // The window sees keys before its controls, so Esc cancels from any of them.
  for (QWidget* child : findChildren<QWidget*>()) child->installEventFilter(this);
  Load();
}

// The hook is taken off here because the scroll bar still exists: Qt deletes the child widgets
// later, in the base class destructor.
FrmGradientEditor::~FrmGradientEditor() { scrollHook_.Unsubclass(); }

// exec blocks until accept or reject runs; Cancel, Esc and the title bar's close button all end in
// false.
bool FrmGradientEditor::ShowModal() { return exec() == QDialog::Accepted; }

// Menu items are picked by their place in actions(), where separators count as well. Inserting or
// moving an entry in a menu therefore changes which handler it reaches here.
void FrmGradientEditor::ConnectControls() {
  using color_ui::PictureSurface;
  connect(cmdOk_, &QPushButton::clicked, this, &FrmGradientEditor::OnOk);
  connect(cmdCancel_, &QPushButton::clicked, this, &FrmGradientEditor::reject);
  connect(cmdDelete_, &QPushButton::clicked, this, &FrmGradientEditor::OnDeleteClick);

  connect(picMark_, &PictureSurface::MouseDown, this, &FrmGradientEditor::OnMarkDown);
  connect(picMark_, &PictureSurface::MouseMove, this, &FrmGradientEditor::OnMarkMove);
  connect(picMark_, &PictureSurface::MouseUp, this, &FrmGradientEditor::OnMarkUp);
  // The button is dropped, so OnGradientUp cannot tell which one was released.
  connect(picGradient_, &PictureSurface::MouseUp, this,
          [this](Qt::MouseButton, double x, double y) { OnGradientUp(x, y); });

  connect(lblColor_, &color_ui::SwatchLabel::Click, this, &FrmGradientEditor::OnColorPatchClick);
  // The menu opens on release, and just when the pointer is still over the picture, so dragging
  // off it calls the menu off. It drops down from the picture's lower edge.
  connect(imgColorMenu_, &PictureSurface::MouseUp, this, [this](Qt::MouseButton b, double x, double y) {
    if (b == Qt::LeftButton && imgColorMenu_->rect().contains(QPoint(int(x), int(y))))
      menuColor_->popup(imgColorMenu_->mapToGlobal(QPoint(0, imgColorMenu_->height())));
  });
  // The colour is read when the item is chosen, not when it is connected.
  connect(menuColor_->actions()[0], &QAction::triggered, this, [this] { TakeStopColor(AppSettings::SystemForeColor); });
  connect(menuColor_->actions()[1], &QAction::triggered, this, [this] { TakeStopColor(AppSettings::SystemBackColor); });

  connect(txtOpacity_, &QLineEdit::textChanged, this, &FrmGradientEditor::OnOpacityChange);
  connect(txtPosition_, &controls::TextBox::Change, this, &FrmGradientEditor::OnPositionChange);
  // Keeps the text from before typing, which CheckPositionText puts back when the new one is no
  // number.
  connect(txtPosition_, &controls::TextBox::GotFocus, this, [this] { positionTag_ = txtPosition_->Text(); });
  connect(txtPosition_, &controls::TextBox::MouseWheel, this,
          [this](platform::WPARAM w, platform::LPARAM) { OnPositionWheel(intptr_t(w)); });

  connect(imgCombo_, &PictureSurface::MouseMove, this,
          [this](Qt::MouseButtons buttons, double, double) { OnComboMove(buttons); });
  connect(imgCombo_, &PictureSurface::MouseDown, this,
          [this](Qt::MouseButton button, double, double) { OnComboDown(button); });
  connect(imgCombo_, &PictureSurface::MouseUp, this,
          [this](Qt::MouseButton button, double, double) { OnComboUp(button); });
  connect(timerComb_, &QTimer::timeout, this, &FrmGradientEditor::OnComboTimer);
  connect(cmbSlider_, &controls::Slider::ValueChanged, this, &FrmGradientEditor::OnSliderChange);

  connect(picPreset_, &PictureSurface::MouseMove, this,
          [this](Qt::MouseButtons, double x, double y) { OnPresetMove(x, y); });
  connect(picPreset_, &PictureSurface::MouseDown, this, &FrmGradientEditor::OnPresetDown);
  connect(scrollList_, &QScrollBar::valueChanged, this, [this] { DrawLibraryView(); });
  connect(popUp_, &PictureSurface::MouseMove, this,
          [this](Qt::MouseButtons buttons, double, double) { OnPopUpMove(buttons); });
  connect(popUp_, &PictureSurface::MouseDown, this,
          [this](Qt::MouseButton button, double, double) { OnPopUpDown(button); });
  connect(popUp_, &PictureSurface::MouseUp, this, [this] { OnPopUpUp(); });
  connect(timPopup_, &QTimer::timeout, this, &FrmGradientEditor::OnPopUpTimer);
  // k is captured by value; a reference would dangle once the loop has ended.
  for (int32_t k = 0; k < GradientLibraryView::kKindCount; ++k)
    connect(viewItems_[size_t(k)], &QAction::triggered, this, [this, k] { ChooseViewKind(k); });
  const QList<QAction*> preset = menuPreset_->actions();
  // The sets are still empty here, as Load fills them later. The lambdas capture the window and so
  // read the filled sets when an item is chosen.
  connect(preset[6], &QAction::triggered, this,
          [this] { AskForSet("要用默认渐变替代当前渐变吗?", defaultSet_); });
  connect(preset[9], &QAction::triggered, this,
          [this] { AskForSet("是否用金属渐变替代当前渐变?", metalSet_); });
  connect(preset[10], &QAction::triggered, this,
          [this] { AskForSet("是否用色谱渐变替代当前渐变?", spectrumSet_); });
  connect(preset[11], &QAction::triggered, this,
          [this] { AskForSet("是否用简单渐变替代当前渐变?", simpleSet_); });
  connect(menuList_->actions()[0], &QAction::triggered, this, &FrmGradientEditor::OnNewEntry);
  connect(menuList_->actions()[1], &QAction::triggered, this, &FrmGradientEditor::OnDeleteEntry);
  connect(cmdNew_, &QPushButton::clicked, this, &FrmGradientEditor::OnNewEntry);
  connect(cmdLoad_, &QPushButton::clicked, this, &FrmGradientEditor::OnLoadClick);
  connect(cmdSave_, &QPushButton::clicked, this, &FrmGradientEditor::OnSaveClick);
}

void FrmGradientEditor::Load() {
  // The hook gives the library's scroll bar its one-row wheel steps.
  scrollHook_.Subclass(platform::HandleOf(scrollList_), this, true);
  scrollHook_.AddAfterMessages({platform::WM_MOUSEWHEEL});

  PaintTiles();

  // The default set and the stored library are made with the current foreground and background
  // colours; the other three sets take none.
  defaultSet_ = GradientLibraries::DefaultGradients(AppSettings::SystemForeColor, AppSettings::SystemBackColor);
  metalSet_ = GradientLibraries::MetalGradients();
  spectrumSet_ = GradientLibraries::SpectrumGradients();
  simpleSet_ = GradientLibraries::SimpleGradients();
  library_ = GradientLibraries::LoadLibrarySettings(AppSettings::SystemForeColor, AppSettings::SystemBackColor);

  // The frame reaches 4 pixels left of the box and 17 right of it, taking in part of the drop
  // button placed next. For a box at x 100 and 30 wide it spans 96 to 146, and the button starts
  // at 130.
  shpBorder_[0] = QRect(txtOpacity_->x() - 4, txtOpacity_->y() - 3, txtOpacity_->width() + 21, 20);
  imgCombo_->move(txtOpacity_->x() + txtOpacity_->width(), txtOpacity_->y() - 1);
  ShowComboPicture("CmbNormal");
  ShowPopUpPicture("PopUpNormal");
  // One pixel larger on each side, because the control would cover anything the window paints
  // within its own area.
  shpBorder_[1] = picGradient_->geometry().adjusted(-1, -1, 1, 1);
  shpBorder_[2] = lblColor_->geometry().adjusted(-1, -1, 1, 1);

  // std::get throws when the parameter holds another type, so both rows must stay text parameters.
  const std::string colors = std::get<std::string>(Params::LoadParam(AppSettings::Rows::GradientColors));
  const std::string positions = std::get<std::string>(Params::LoadParam(AppSettings::Rows::GradientPositions));
  const int32_t viewKind = GradientLibraries::LoadViewStyle();
  txtName_->SetText(SS::GetSetting(kSection, "StrName", "Black,White"));
  // A stored gradient that holds no stop opens as black to white.
  if (!ParseGradientStops(colors, positions))
    ParseGradientStops(std::string(AppSettings::Rows::GradientColors.DefaultText),
                       std::string(AppSettings::Rows::GradientPositions.DefaultText));
  selected_ = 0;
  RedrawStops();
  ShowSelectedStop();
  UpdateDeleteEnabled();

  ChooseViewKind(viewKind);
  PlaceWindow();
}

// The place is stored in twips and converted back to pixels here. OnOk writes it, so a cancelled
// session leaves the stored place as it was.
void FrmGradientEditor::PlaceWindow() {
  namespace WP = platform::WindowPlace;
  WP::PlaceWindow(*this, WP::PixelsFromTwipsText(SS::GetSetting(kSection, "FormLeft", "")),
                  WP::PixelsFromTwipsText(SS::GetSetting(kSection, "FormTop", "")));
}

void FrmGradientEditor::OnOk() {
  // The arrays in AppSettings are filled first, so they already hold the new gradient when
  // DrawGradientPreview runs below.
  BuildGradientArrays(AppSettings::GradientColors, AppSettings::GradientPositions);
  {
    // Groups the writes that follow; the braces end the batch before the preview is drawn and the
    // window closes.
    SS::Batch batch;
    SS::SaveSetting(kSection, "ViewStyle", std::to_string(layout_.Kind));
    GradientLibraries::SaveLibrarySettings(library_);
    // Both texts come from one call, so colours and positions describe the same stops in the same
    // order.
    const GradientStops::StopTexts texts = GradientStops::WriteStopTexts(stops_);
    Params::SaveParam(AppSettings::Rows::GradientColors, texts.Colors);
    Params::SaveParam(AppSettings::Rows::GradientPositions, texts.Positions);
    SS::SaveSetting(kSection, "StrName", txtName_->Text());
    SS::SaveSetting(kSection, "GradientNumber", std::to_string(library_.size()));
    SS::SaveSetting(kSection, "FormLeft", platform::WindowPlace::TwipsText(x()));
    SS::SaveSetting(kSection, "FormTop", platform::WindowPlace::TwipsText(y()));
  }
  GradientEditorServices::Main().DrawGradientPreview(false);
  accept();
}

// Called after edits to the stops, since the gradient no longer matches its old name. Once the
// name has changed, further calls leave the box alone.
void FrmGradientEditor::Rename() {
  if (txtName_->Text() != kCustomName) txtName_->SetText(kCustomName);
}

// Returning true swallows the event before the control sees it. Esc is tested first, so it cancels
// from the opacity box too and does not reach that box's key filter.
bool FrmGradientEditor::eventFilter(QObject* watched, QEvent* event) {
  const QEvent::Type type = event->type();
  if (type == QEvent::KeyPress) {
    auto* key = static_cast<QKeyEvent*>(event);
    // Esc in an open menu closes only the menu.
    if (key->key() == Qt::Key_Escape && isVisible() && !QApplication::activePopupWidget()) {
      reject();
      return true;
    }
    if (watched == txtOpacity_ && FilterOpacityKey(key)) return true;
  } else if (type == QEvent::Wheel && watched == picPreset_) {
    // Over the entries the wheel scrolls them, as it does over their scroll bar.
    QApplication::sendEvent(scrollList_, event);
    return true;
  } else if (type == QEvent::FocusIn && watched == txtOpacity_) {
    // The text to go back to if CheckOpacityText finds no number when the box is left.
    opacityTag_ = txtOpacity_->text().toStdString();
  } else if (type == QEvent::FocusOut) {
    const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
    // Only the user moving on checks a box, not a menu or another window coming up.
    const bool leaving = reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason;
    // The position box is watched through EditWindow(), the inner widget that takes the focus. The
    // slider ignores the reason: its panel closes whenever it loses the focus, even to another
    // window.
    if (watched == txtOpacity_ && leaving) CheckOpacityText(0, 100);
    else if (watched == txtPosition_->EditWindow() && leaving) CheckPositionText();
    else if (watched == cmbSlider_) CloseSliderPanel();
  }
  // Focus events come through here as well, so the control still does its own focus handling.
  return QDialog::eventFilter(watched, event);
}

// A click on bare window area would leave the focus on the slider. Moving it to the opacity box
// sends the slider a FocusOut, and eventFilter then closes the panel.
void FrmGradientEditor::mousePressEvent(QMouseEvent* event) {
  if (cmbSlider_->hasFocus()) txtOpacity_->setFocus(Qt::MouseFocusReason);
  QDialog::mousePressEvent(event);
}

}  // namespace gradient_editor
