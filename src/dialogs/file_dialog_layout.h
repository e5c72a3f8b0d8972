#pragma once
#include <QMargins>
#include <QRect>
#include <QSize>

class QWidget;

// Placing the file dialog on a screen that may be smaller than the dialog wants.
namespace CommonDialog {

// The client rectangle of a window that wants `wanted` and needs `minimum`, with
// `frame` around it, inside `area`: as large as the area allows, never below the
// minimum, centred (or at the area's top left when it does not fit even so).
QRect FitIntoArea(QSize wanted, QSize minimum, QMargins frame, QRect area);

// Sizes and centres `window` on the free area (without task bars) of the owner's
// screen, or of the primary screen without an owner.
void FitToScreen(QWidget& window, QWidget* owner, QSize wanted);

}  // namespace CommonDialog
