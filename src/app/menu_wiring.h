#pragma once
#include "app/keyboard_commands.h"

class ClipboardWatch;
class EditorMenuCommands;
class EditorMenuState;
class FrmMain;

// Joins the menu state, the menu commands and the keyboard to a window once it exists.
// head: the first of the window's command chain, which the keys run their items through.
void AttachMenus(FrmMain& window, ClipboardWatch& clipboard, EditorMenuState& state, EditorMenuCommands& commands,
                 EditorKeyboardCommands& keys, MainWindowServices::MenuCommands& head,
                 EditorKeyboardCommands::ToolKeys toolKeys);
