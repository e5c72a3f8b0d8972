#pragma once
#include <cstddef>
#include <cstdint>

#include "platform/dc.h"
#include "platform/geometry.h"

// Playing enhanced metafiles onto a device context through our own record player.
namespace platform::metafile {

constexpr uint32_t kEmfSignature = 0x464D4520;  // " EMF"

struct EmfHeader {
  Rect Bounds;  // device pixels of the recording device, inclusive
  Rect Frame;   // hundredths of a millimetre
  uint32_t HeaderSize = 0;
  uint16_t Handles = 0;
  int32_t DeviceWidth = 0, DeviceHeight = 0;  // pixels
  double DeviceWidthMm = 0, DeviceHeightMm = 0;
};
// False when the bytes hold no enhanced-metafile header.
bool ReadEmfHeader(const uint8_t* data, size_t size, EmfHeader& header);

// The picture's width and height in hundredths of a millimetre: its frame.
bool EmfHimetricSize(const EmfHeader& header, int32_t& width, int32_t& height);

// Plays every record onto dc with the picture's frame placed on dest. Unknown and
// comment records are skipped; a record that does not fit the file ends the play.
bool PlayEmf(const uint8_t* data, size_t size, Dc& dc, const Rect& dest);

}  // namespace platform::metafile
