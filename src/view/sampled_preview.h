#pragma once

class Canvas;

namespace view {

// What draws a view's back buffer in place of its document while a dialog shows a
// result on the screen's pixels alone (the document itself still holds the image as it
// was). Every rebuild of the buffer asks it, whatever the cause: a new result as well as
// a new size, scroll position or zoom, so that the screen never falls back to the
// document meanwhile.
class ISampledPreview {
 public:
  // Composes the whole buffer for the view as it stands now (through
  // UpdateBufferImageFromSample, never UpdateBufferImage); false when it did not, so
  // that the view composes it from its document.
  virtual bool ComposeBuffer(Canvas& view) = 0;

 protected:
  ~ISampledPreview() = default;
};

}  // namespace view
