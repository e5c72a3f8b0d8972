/*
 * Turns key presses, key releases and wheel turns into menu commands, tool choices and edits.
 * Attach installs the object as an event filter on the whole application; until it has run,
 * OnAcceleratorCommand drops the ids of kTargets. Keys pass through eventFilter, where KeyIsOurs
 * decides whether they count, and go on to Form_KeyDown or Form_KeyUp. A letter's press leaves a
 * mark in pressedAlone_ that its release reads and clears. Key events are only observed and still
 * reach the focused widget, while wheel turns over the swatch scroll bar are consumed.
 */
#include "app/keyboard_commands.h"

#include <algorithm>

#include <QAbstractSpinBox>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTextEdit>
#include <QWheelEvent>

#include "app/accelerators.h"
#include "app/edit_menu.h"
#include "app/main_menu.h"
#include "image/cimage.h"
#include "image/selection/cselection.h"
#include "settings/app_settings.h"
#include "view/canvas.h"
#include "view/surface_widget.h"
#include "view/tools/tool_dispatch.h"

namespace {

// Virtual-key code of Delete, the numbering Form_KeyDown expects; eventFilter passes it when Qt
// reports Key_Delete.
constexpr int16_t kDelete = 46;

// Array and Index must match the item tables of the main menu: 1205 runs Edit 6, the paste item,
// so renumbering an item there means changing its row here. Index -1 is an item of its own name.
// Only New, Open and Exit are marked to run without the enabled check.
const EditorKeyboardCommands::Target kTargets[] = {
    {1000, "File", 0, true},          {1001, "File", 1, true},          {1002, "File", 5, false},
    {1003, "File", 6, false},         {1004, "File", 12, false},        {1005, "File", 13, false},
    {1006, "File", 8, false},         {1007, "File", 14, true},         {1200, "Edit", 0, false},
    {1201, "Edit", 1, false},         {1202, "Edit", 4, false},         {1203, "Edit", 5, false},
    {1205, "Edit", 6, false},         {1207, "Edit", 9, false},         {1400, "ImageS", 2, false},
    {1500, "Adjust", 0, false},       {1501, "Adjust", 1, false},       {1502, "Adjust", 2, false},
    {1503, "Adjust", 3, false},       {1504, "Adjust", 4, false},       {1505, "Adjust", 8, false},
    {1506, "Adjust", 9, false},       {1507, "Adjust", 10, false},      {1508, "Adjust", 13, false},
    {1509, "Adjust", 19, false},      {1700, "Liquefaction", -1, false}, {1800, "Selection", 0, false},
    {1801, "Selection", 1, false},    {1802, "Selection", 2, false},    {1803, "Selection", 10, false},
    {1900, "Repeat", -1, false},
};

// The tool of a letter released alone, or -1.
int16_t ToolOfKey(int16_t key) {
  // Virtual-key codes of letters equal their upper-case characters. D and X never get here, as
  // Form_KeyUp handles them first.
  switch (key) {
    case 'M': return 0;
    case 'E': return 1;
    case 'P': return 2;
    case 'L': return 3;
    case 'W': return 5;
    case 'I': return 6;
    case 'G': return 7;
    case 'B': return 8;
    case 'H': return 11;
    case 'Z': return 12;
    default: return -1;
  }
}

int16_t ShiftOf(const QKeyEvent& event) {
  // The bits add up, so Ctrl with Shift gives 3; 0 means the key is alone.
  const uint8_t flags = Accelerators::ModifierFlagsOf(event);
  return int16_t(((flags & Accelerators::FSHIFT) ? 1 : 0) | ((flags & Accelerators::FCONTROL) ? 2 : 0) |
                 ((flags & Accelerators::FALT) ? 4 : 0));
}

// Keys typed into a text box are the box's.
bool TypingIntoText(const QWidget* w) {
  if (!w) return false;
  if (qobject_cast<const QLineEdit*>(w) || qobject_cast<const QTextEdit*>(w) ||
      qobject_cast<const QPlainTextEdit*>(w) || qobject_cast<const QAbstractSpinBox*>(w))
    return true;
  // A combo box without an edit field takes no text, so letters pressed on it still count as tool
  // keys.
  const auto* combo = qobject_cast<const QComboBox*>(w);
  return combo && combo->isEditable();
}

}  // namespace

EditorKeyboardCommands::~EditorKeyboardCommands() {
  // window_ is set only by Attach, so this runs only if the filter was installed, and qApp is null
  // once the application object is gone.
  if (qApp && window_) qApp->removeEventFilter(this);
}

const EditorKeyboardCommands::Target* EditorKeyboardCommands::TargetOf(uint16_t id) {
  for (const Target& t : kTargets)
    if (t.Id == id) return &t;
  return nullptr;
}

void EditorKeyboardCommands::Attach(QWidget& window, MainWindowServices::MenuCommands& commands, const MenuContext& ctx,
                              ToolKeys keys) {
  // The window and the command chain are kept by address and must outlive this object's use of
  // them; the context is held as a member of its own.
  window_ = &window;
  commands_ = &commands;
  ctx_ = ctx;
  keys_ = std::move(keys);
  qApp->installEventFilter(this);
}

void EditorKeyboardCommands::WatchSwatchScroll(QScrollBar* scroll) {
  swatchScroll_ = scroll;
  // The application's filter sees the same wheel event first and consumes it, so after Attach a
  // turn is still counted once.
  if (scroll) scroll->installEventFilter(this);
}

bool EditorKeyboardCommands::OnAcceleratorCommand(uint16_t id) {
  // This id has no row in kTargets and is answered here, without asking for a menu item.
  if (id == 1804) {
    // The ants of the active document; without one there is nothing to show or hide.
    Canvas* view = ctx_.ActiveView();
    if (view && view->Cimg) view->SetAntVisible(!view->AntVisible());
    return true;
  }
  const Target* t = TargetOf(id);
  if (!t || !commands_) return true;
  // Paste reads the clipboard as it is now, as opening the Edit menu does.
  if (id == 1205) EditMenu::Opening(ctx_);
  // An item that cannot be found counts as disabled. The id is reported as handled even when
  // nothing runs.
  if (!t->Always) {
    const QAction* item = ctx_.Menu() ? ctx_.Menu()->Item(t->Array, t->Index) : nullptr;
    if (!item || !item->isEnabled()) return true;
  }
  commands_->OnMenuClick(t->Array, t->Index);
  return true;
}

void EditorKeyboardCommands::Form_KeyUp(int16_t keyCode, int16_t shift) {
  // Ctrl let go before Z still ends the accelerator, not a tool key: a letter counts
  // only when it went down alone here.
  if (keyCode >= 'A' && keyCode <= 'Z') {
    // Reading the mark also clears it, so one press allows at most one release to act. Z maps to
    // 25, the last of the 26 bits.
    const bool alone = pressedAlone_[size_t(keyCode - 'A')];
    pressedAlone_[size_t(keyCode - 'A')] = false;
    if (!alone) return;
  }
  // A letter released after an accelerator (Ctrl+Z) is not a tool key.
  if (shift != 0) return;
  // The colour keys come before the GestureOpen test, so they work in the middle of a gesture too.
  if (keyCode == 'D') {
    if (keys_.DefaultColors) keys_.DefaultColors();
    return;
  }
  if (keyCode == 'X') {
    if (keys_.SwapColors) keys_.SwapColors();
    return;
  }
  const int16_t tool = ToolOfKey(keyCode);
  if (tool < 0 || !keys_.ToolButtonClick || GestureOpen()) return;
  // Without a SelectedTool callback the stored setting stands in. The button of the tool already
  // in use is not clicked again.
  const int16_t current = keys_.SelectedTool ? keys_.SelectedTool() : AppSettings::LastSelectedTool;
  if (current != tool) keys_.ToolButtonClick(tool);
}

bool EditorKeyboardCommands::GestureOpen() const {
  const Canvas* view = ctx_.ActiveView();
  return view && (view->MouseIsDown || view->Tools().State().PolygonPointCount > 0);
}

void EditorKeyboardCommands::Form_KeyDown(int16_t keyCode, int16_t /*shift*/) {
  if (keyCode != kDelete) return;
  Canvas* view = ctx_.ActiveView();
  // Delete does nothing without an image, or while the selection reports its default setting.
  if (!view || !view->Cimg || !view->Selection || view->Selection->UseDefaultSetting()) return;
  view->Cimg->Clear(AppSettings::SystemBackColor);
}

bool EditorKeyboardCommands::KeyIsOurs(QObject* watched, const QKeyEvent& event) const {
  // A held key repeats as further presses and releases; dropping those keeps it to one action.
  if (!window_ || event.isAutoRepeat()) return false;
  // Keys meant for another window, a modal dialog or an open menu must not change the document.
  if (QApplication::activeWindow() != window_ || QApplication::activeModalWidget() ||
      QApplication::activePopupWidget())
    return false;
  // One key reaches the focus widget and then its parents: take it once, where it lands.
  QWidget* focus = QApplication::focusWidget();
  if (watched != (focus ? focus : window_)) return false;
  return !TypingIntoText(focus);
}

bool EditorKeyboardCommands::StepSwatches(int delta) {
  // Small deltas add up across calls: three of 50 make 150, which moves one row and leaves 30 for
  // the next turn. A positive delta steps towards the minimum.
  wheelRest_ += delta;
  // One row per notch of 120, however the notches arrive.
  while (wheelRest_ >= 120 || wheelRest_ <= -120) {
    const int step = wheelRest_ > 0 ? -1 : 1;
    wheelRest_ += step * 120;
    // Steps past either end are used up here and not saved, so turning back responds at once.
    swatchScroll_->setValue(std::clamp(swatchScroll_->value() + step, swatchScroll_->minimum(), swatchScroll_->maximum()));
  }
  // Consumes the event, or the scroll bar would scroll by its own amount as well.
  return true;
}

bool EditorKeyboardCommands::eventFilter(QObject* watched, QEvent* event) {
  const QEvent::Type type = event->type();
  if (watched == swatchScroll_ && type == QEvent::Wheel)
    return StepSwatches(static_cast<QWheelEvent*>(event)->angleDelta().y());
  if (type != QEvent::KeyRelease && type != QEvent::KeyPress) return false;
  const auto& key = static_cast<const QKeyEvent&>(*event);
  if (!KeyIsOurs(watched, key)) return false;
  const uint16_t vk = Accelerators::VirtualKeyOf(key);
  const bool letter = vk >= 'A' && vk <= 'Z';
  if (type == QEvent::KeyPress) {
    if (key.key() == Qt::Key_Delete) Form_KeyDown(kDelete, ShiftOf(key));
    // Each press overwrites the letter's mark, so one left by a release that never arrived here
    // does no harm.
    if (letter) pressedAlone_[vk - 'A'] = ShiftOf(key) == 0;
  } else if (vk != 0 && !dynamic_cast<const view::CanvasSurface*>(watched)) {
    // A document view hands its own key-ups on through its host.
    Form_KeyUp(int16_t(vk), ShiftOf(key));
  }
  return false;
}
