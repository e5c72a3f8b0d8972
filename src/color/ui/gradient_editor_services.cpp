/*
 * Hands out the main window and colour picker the editor works with: a replacement if one was set,
 * otherwise a built-in default. Replacements are not owned and must outlive their use; passing
 * null restores the default.
 */
#include "color/ui/gradient_editor_services.h"

#include "color/color_picker_exchange.h"
#include "color/ui/frm_color_picker.h"

namespace GradientEditorServices {

namespace {
MainWindow g_defaultMain;
ColorPicker g_defaultPicker;
MainWindow* g_main = nullptr;
ColorPicker* g_picker = nullptr;
}  // namespace

// Blocks until the shared picker closes; after a cancel, picked is left unwritten.
bool ColorPicker::PickColor(QWidget* owner, COLORREF color, const QString& caption, COLORREF& picked) {
  color_ui::FrmColorPicker& picker = color_ui::FrmColorPickerInstance();
  picker.SetColor(color);
  picker.SetLabelCaption(caption);
  picker.ShowModal(owner);
  if (ColorPickerCancelled) return false;
  picked = PickedColor;
  return true;
}

void SetMainWindow(MainWindow* mainWindow) { g_main = mainWindow; }
MainWindow& Main() { return g_main ? *g_main : g_defaultMain; }
void SetColorPicker(ColorPicker* picker) { g_picker = picker; }
ColorPicker& Picker() { return g_picker ? *g_picker : g_defaultPicker; }

}  // namespace GradientEditorServices
