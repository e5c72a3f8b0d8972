/*
 * Raises a flag on the history while an operation on its own image runs.
 */
#include "history/kept_old_pixels.h"

bool RunKeepingOldPixelsForHistory(UndoHistory& history, CImage& img, const std::function<bool()>& operation) {
  if (history.Image() != &img) return operation();
  history.ExpectReleasedPixels(true);
  const bool done = operation();
  // Lowered whether the operation succeeded or returned false.
  history.ExpectReleasedPixels(false);
  return done;
}
