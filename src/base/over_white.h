#pragma once
#include <cstdint>

// A colour channel put over a white background by its alpha, with truncating integer
// division: alpha 0 gives white, alpha 255 the colour itself.
inline uint8_t OverWhite(int32_t c, int32_t a) { return static_cast<uint8_t>(c * a / 255 + 255 - a); }
