#pragma once
#include <cstdint>
#include <string>

#include <QString>

#include "platform/colors.h"

class QWidget;

// What the image command dialog calls outside itself: the colour picker and the
// placing of a window at a stored position. The main window installs its own.
class MultiUseServices {
 public:
  virtual ~MultiUseServices() = default;
  // The colour picker with a caption, starting at color; false when cancelled.
  virtual bool PickColor(QWidget* /*owner*/, COLORREF /*color*/, const QString& /*caption*/, COLORREF& /*picked*/) {
    return false;
  }
  // Moves the window to the stored position (texts in twips, empty or damaged for
  // none: then centred), brought onto a visible screen.
  virtual void PlaceWindow(QWidget& window, const std::string& storedLeft, const std::string& storedTop) = 0;
  // The stored text of a window coordinate in pixels.
  virtual std::string PositionText(int32_t pixels) = 0;
};
