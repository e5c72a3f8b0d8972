#pragma once
#include <vector>

#include <QString>

#include "platform/colors.h"

class Canvas;
class QWidget;

// What the preferences dialog calls outside itself. The main window installs its own;
// each default does nothing (and the picker is cancelled).
class PreferencesServices {
 public:
  virtual ~PreferencesServices() = default;
  // Every open document's view, from the last tab to the first.
  virtual std::vector<Canvas*> OpenViews() { return {}; }
  // The navigator rebuilt over the new checkerboard (called with a document open).
  virtual void RefreshNavigator() {}
  virtual void UpdateFileHistoryMenu() {}
  virtual void DrawGradientPreview(bool /*refreshCheckBoard*/) {}
  // The colour picker with a caption, starting at color; false when cancelled.
  virtual bool PickColor(QWidget* /*owner*/, COLORREF /*color*/, const QString& /*caption*/, COLORREF& /*picked*/) {
    return false;
  }
};
