#pragma once

class QMargins;
class QRect;
class QWidget;

// Window helpers of the Utility module that need real windows.
namespace Utility {

// Full screen (restore false): remembers the window's outer rectangle in the settings
// ("FormPos": Left, Top, Width, Height), drops the caption and frame and covers the
// screen. Restoring puts the frame back and the window where the settings say (by
// default at 0, 0 with the screen's size), kept on the screen's free area; a window that
// was maximised, or covered the free area, is maximised again.
void ToggleFullScreen(QWidget* window, bool restore);
// Where the inside of a window goes whose outer rectangle was stored: the rectangle
// kept on the free area, less the frame.
QRect InsideOfStoredRectangle(const QRect& storedOuter, const QMargins& frame, const QRect& area);

// Asks for one hover report (after 400 ms at rest) and one leave report for the widget.
void TrackMouseLeave(QWidget* widget);

}  // namespace Utility
