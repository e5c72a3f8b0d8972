#pragma once
#include <cstdint>

#include "image/cimage_fwd.h"

// Whether img.Rotate(angle) puts the turned picture into new memory and lets the old go
// before writing anything: every turn but 0, the half turn, a square's quarter turns and
// a turn that keeps the size (those write in place).
bool RotateMakesNewPixels(const CImage& img, int32_t angle);
