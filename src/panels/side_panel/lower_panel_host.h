#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include <QPixmap>

#include "platform/colors.h"

class Canvas;

namespace panels {

// What the navigator, info and histogram pages ask of the main window that holds them.
class LowerPanelHost {
 public:
  virtual ~LowerPanelHost() = default;
  // The active document's view, or null when there is none (the view may still hold
  // no image).
  virtual Canvas* ActiveView() const = 0;
  // Every open document's view, from the last tab to the first.
  virtual std::vector<Canvas*> OpenViews() const = 0;
  // The navigator's outline colour.
  virtual COLORREF PenColor() const = 0;
  // A picture of the side panel by resource name (null when missing).
  virtual QPixmap Picture(const std::string& name) const = 0;
  // 210 or 275: the documents' area is laid out again.
  virtual void SetPanelWidth(int width) = 0;
  // Moves the lower area's top (160, or 31 over the colour panel).
  virtual void SetLowerAreaTop(int top) = 0;
  // The histogram's two stored flags, kept by the window that writes them back.
  virtual bool& ShowStatistics() = 0;
  virtual bool& UseOriginalColor() = 0;
};

}  // namespace panels
