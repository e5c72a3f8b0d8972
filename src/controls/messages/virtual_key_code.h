#pragma once
#include <cstdint>

#include <Qt>

class QKeyEvent;

namespace controls {

// The platform's virtual-key code of a key event (letters as upper-case ASCII, Page Up
// 0x21, Delete 0x2E and so on), 0 for a key that has none. Shifted symbols answer with
// the code of the key that carries them, as a key code names a key, not a character.
int16_t VirtualKeyOf(const QKeyEvent& event);

// The shift state of key and mouse events: 1 Shift, 2 Ctrl, 4 Alt.
int16_t ShiftBitsOf(Qt::KeyboardModifiers modifiers);

}  // namespace controls
