#pragma once
#include <bitset>
#include <cstdint>
#include <functional>

#include <QObject>

#include "app/frm_main_services.h"
#include "app/menu_context.h"

class QKeyEvent;
class QScrollBar;
class QWidget;

// The keyboard of the main window: the accelerator ids run their menu items (most only
// while the item is enabled), single letters pick a tool or reset or swap the colours
// when released, Delete clears the selected pixels, and the wheel steps the swatch
// scroll bar one row per notch.
class EditorKeyboardCommands : public QObject, public MainWindowServices::KeyboardCommands {
 public:
  // What the letter keys act on: the tool box and its two colour images.
  struct ToolKeys {
    std::function<void(int16_t)> ToolButtonClick;
    std::function<int16_t()> SelectedTool;
    std::function<void()> DefaultColors;
    std::function<void()> SwapColors;
  };

  EditorKeyboardCommands() = default;
  ~EditorKeyboardCommands() override;
  // commands: the head of the window's command chain. Watches the application's keys from
  // here on, while the window is the active one.
  void Attach(QWidget& window, MainWindowServices::MenuCommands& commands, const MenuContext& ctx, ToolKeys keys);
  void WatchSwatchScroll(QScrollBar* scroll);

  bool OnAcceleratorCommand(uint16_t id) override;
  // Virtual-key codes; shift: 1 Shift, 2 Ctrl, 4 Alt. A letter counts only when it also
  // went down alone in the window; the tool letters wait while the active view has a
  // gesture open (a polygon with vertices, a button held).
  void Form_KeyUp(int16_t keyCode, int16_t shift) override;
  void Form_KeyDown(int16_t keyCode, int16_t shift);

  // The menu item an accelerator id runs, or null for ids that run none.
  struct Target {
    uint16_t Id;
    const char* Array;
    int16_t Index;
    bool Always;
  };
  static const Target* TargetOf(uint16_t id);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  bool KeyIsOurs(QObject* watched, const QKeyEvent& event) const;
  bool StepSwatches(int delta);
  bool GestureOpen() const;

  QWidget* window_ = nullptr;
  MainWindowServices::MenuCommands* commands_ = nullptr;
  MenuContext ctx_;
  ToolKeys keys_;
  QScrollBar* swatchScroll_ = nullptr;
  int wheelRest_ = 0;
  std::bitset<26> pressedAlone_;  // letters whose press came without Shift, Ctrl or Alt
};
