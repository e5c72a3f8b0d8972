#pragma once

namespace controls {

// The system's warning beep, played through the editor's sound service (the desktop's
// own bell is silent on many machines).
void SystemBeep();

}  // namespace controls
