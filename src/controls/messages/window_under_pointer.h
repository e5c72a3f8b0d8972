#pragma once
#include <functional>

class QWidget;

namespace controls {

// Answers which window lies under the pointer's screen position. The hover timers of
// the tab strips poll it; tests put their own answer in its place.
using PointerWindowProbe = std::function<QWidget*()>;

// The platform's answer: the widget at the cursor's screen position, or null.
QWidget* WindowUnderPointer();

}  // namespace controls
