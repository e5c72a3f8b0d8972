#pragma once
#include <QString>

#include "platform/colors.h"

class QWidget;

// What the gradient editor calls outside itself: the main window's gradient preview
// (redrawn after OK) and the colour picker. The defaults draw nothing and show the
// editor's shared colour picker; the main window and tests install their own.
namespace GradientEditorServices {

class MainWindow {
 public:
  virtual ~MainWindow() = default;
  // Redraws the gradient tool's preview from GradientColors / GradientPositions;
  // False reuses the preview's checkerboard.
  virtual void DrawGradientPreview(bool /*refreshCheckBoard*/) {}
};

class ColorPicker {
 public:
  virtual ~ColorPicker() = default;
  // Shows the picker modally over owner, starting from color with the caption; true
  // with picked set when the user chose a colour, false when cancelled.
  virtual bool PickColor(QWidget* owner, COLORREF color, const QString& caption, COLORREF& picked);
};

// Null restores the default.
void SetMainWindow(MainWindow* mainWindow);
MainWindow& Main();
void SetColorPicker(ColorPicker* picker);
ColorPicker& Picker();

}  // namespace GradientEditorServices
