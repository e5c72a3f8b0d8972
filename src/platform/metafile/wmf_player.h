#pragma once
#include <cstddef>
#include <cstdint>

#include <QRectF>

#include "platform/dc.h"

// Playing Windows metafiles (with or without the placeable header) onto a device
// context through our own record player.
namespace platform::metafile {

constexpr uint32_t kPlaceableKey = 0x9AC6CDD7;
constexpr size_t kPlaceableSize = 22;
constexpr size_t kWmfHeaderSize = 18;

// Exclusive-or of the ten 16-bit words before the checksum field of a placeable header.
uint16_t PlaceableChecksum(const uint8_t* header22);

struct WmfHeader {
  bool Placeable = false;
  int16_t Left = 0, Top = 0, Right = 0, Bottom = 0;  // placeable bounding box
  uint16_t UnitsPerInch = 0;
  uint16_t Objects = 0;
  size_t RecordsAt = 0;  // offset of the first record
};
// False when the bytes hold no metafile header (placeable key with a good checksum,
// or type 0/1 with version 0x0300; a placeable header must be followed by a standard one).
bool ReadWmfHeader(const uint8_t* data, size_t size, WmfHeader& header);

// How the mapping starts before the first record: a picture of a placeable file maps
// its bounding box (the window) onto the destination (the viewport).
struct WmfStart {
  int32_t MapMode = 1;
  QRectF Window{0, 0, 1, 1};
  QRectF Viewport{0, 0, 1, 1};
};

// Plays every record onto dc (null: only measures). Unknown records and escapes are
// skipped; a record that does not fit the file ends the play. bounds, when given,
// receives the device bounds of what was drawn. False when there is no metafile.
bool PlayWmf(const uint8_t* data, size_t size, Dc* dc, const WmfStart& start, QRectF* bounds = nullptr);

// The size of a plain metafile's picture: the extent of a first bitmap record, else
// of the first window extent, else the bounds of what its records draw; start
// receives the mapping to play it with. False when none of these gives a size.
bool PlainWmfSize(const uint8_t* data, size_t size, int32_t& width, int32_t& height, WmfStart& start);

}  // namespace platform::metafile
