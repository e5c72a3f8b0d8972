#pragma once
#include <cstdint>

// The grey a colour shows on a grey image, as the clear and the fills paint it.
uint8_t GrayLevelOf(int32_t r, int32_t g, int32_t b);
