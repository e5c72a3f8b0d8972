#pragma once
#include <cstddef>
#include <cstdint>

#include <QImage>

#include "platform/metafile/gdi_objects.h"

namespace platform::metafile {

// A bitmap carried inside a record: its info block (header, masks, colour table) and
// its bits, both already checked to lie inside the record.
struct DibBlock {
  const uint8_t* Info = nullptr;
  size_t InfoSize = 0;
  const uint8_t* Bits = nullptr;
  size_t BitsSize = 0;
  // 0: the table holds colours; 1: 16-bit indices into the selected palette.
  uint32_t Usage = 0;
};

struct DecodedDib {
  QImage Image;        // ARGB32, top row first; null when the bitmap was refused
  bool BottomUp = true;  // the rows were stored bottom row first
  bool HasAlpha = false;  // 32-bit pixels whose fourth byte may carry alpha
};

// Header sizes 12 (core) and 40 to 124, 1 to 32 bits, plain, bit-field and
// run-length data. The bits must hold every row a plain bitmap claims, and no bitmap
// may pass the pixel-memory cap, before anything is allocated.
DecodedDib DecodeDib(const DibBlock& block, const LogPalette* palette);

// A device-dependent bitmap of the older metafile records: its 10-byte header (type,
// width, height, bytes a row, planes, bits a pixel) at p, its rows top-down from
// bitsAt. One-bit bitmaps come out black for 0 and white for 1; four-bit ones take
// the sixteen standard colours; eight-bit ones the palette when one is given, else a
// grey ramp. Null for a header it cannot read or rows the bytes do not hold.
DecodedDib DecodeBitmap16(const uint8_t* p, size_t n, size_t bitsAt, const LogPalette* palette);

// Width and height from a bitmap's info block, without decoding; False when the
// block holds no readable header.
bool DibSize(const uint8_t* info, size_t size, int32_t& width, int32_t& height);

}  // namespace platform::metafile
