#pragma once
#include <cstdint>

namespace Distortion {

// The source column (row) of the polar inversion for position s on an image `size`
// pixels across: rounded, then wrapped (a negative position comes back one short: -1
// gives size - 2, -size gives size - 1) or held at the edge. The position is held in
// floating point first, so that no centre, however far, overflows an integer.
int32_t InversionIndex(double s, int32_t size, bool wrap);

}  // namespace Distortion
