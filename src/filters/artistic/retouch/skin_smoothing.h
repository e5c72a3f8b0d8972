#pragma once
#include <cstdint>

#include "image/cimage.h"

// One-step retouching of the Beautify menu, on the whole image (no guard, the selection
// ignored), each between its start and end events.

// A global brightening, then each value lifted by how dark it is among its
// (2 radius + 1)^2 neighbours ("磨皮").
bool SmoothSkinByReduceNosie(CImage& img, int32_t& radius);
// Dark detail of one channel (0 blue, 1 green, 2 red) lifted towards a brightening curve
// through a high-pass mask ("磨皮"); radius comes back in 1..250.
bool SmoothSkinByHighPass(CImage& img, int32_t& radius, int32_t& useChannel);
// Each byte lifted by half of what its brightness leaves to white ("美白"); radius has no
// effect.
bool FastWhite(CImage& img, int32_t& radius);
