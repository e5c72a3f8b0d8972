#pragma once
#include <cstdint>

#include "platform/dc.h"

namespace platform {

// Stretch modes of a block transfer. Black-on-white and white-on-black keep the
// darker or lighter of merged pixels on real devices; on our sections they behave as
// colour-on-colour, which is all that monochrome masks need.
namespace StretchMode {
constexpr int32_t BlackOnWhite = 1;
constexpr int32_t WhiteOnBlack = 2;
constexpr int32_t ColorOnColor = 3;
constexpr int32_t Halftone = 4;
}  // namespace StretchMode

// Source copy of the (sx, sy, sw, sh) block of src stretched onto the (x, y, w, h)
// block of dst. The mode is passed with the call rather than kept on the context, so
// a caller never has to restore it.
//
// - Colour-on-colour: each destination pixel takes the source pixel under its centre
//   (rows and columns repeated or dropped, never blended).
// - Halftone: a destination pixel that covers several source pixels takes their
//   average colour; one that covers less than a pixel takes the pixel under its centre.
// - A negative extent mirrors that axis; a negative destination width covers the
//   pixels from x + w up to x (left of x), likewise for the height.
// - Destination pixels whose centre falls outside the source bitmap are left as they
//   are, so a source block reaching past the bitmap draws only what exists.
// - Between the same format (and for palette sections the same colour table) pixel
//   values are copied as they are, all four bytes of 32-bit pixels included; otherwise
//   colours go through the source's colour table and into the destination's format as
//   Dc::BitBlt does (nearest colour-table entry, 555 packing, alpha 0 on 32-bit).
// - dst and src may be the same section.
// Returns false only when either context has no section selected.
bool StretchBlt(Dc& dst, int32_t x, int32_t y, int32_t w, int32_t h, const Dc& src, int32_t sx,
                int32_t sy, int32_t sw, int32_t sh, int32_t stretchMode);

}  // namespace platform
