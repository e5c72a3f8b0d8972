#pragma once
#include <cstdint>

#include "adjust/tone_table.h"

// The table of one channel of the colour balance from its shadow, midtone and
// highlight values (negative toward the complementary colour).
ToneTable ColourBalanceTable(int32_t shadow, int32_t middle, int32_t highlight);
