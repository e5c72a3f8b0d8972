#pragma once
#include <cstdint>
#include <vector>

#include "platform/dib_section.h"
#include "platform/geometry.h"

// The metafiles the editor writes: one block transfer of a whole bitmap, recorded as
// the platform's metafile recorder records it. Pixels go in as 24-bit rows.
namespace platform::metafile {

// A plain (not placeable) metafile: the 18-byte header, one device-independent
// bit-block record at (0, 0) with the plain copy operation (its height at file
// offset 32, its width at 34), and the end record. Empty when the bitmap is wider or
// higher than the format's 16-bit fields hold.
std::vector<uint8_t> RecordWmfBitmap(const DibSection& bitmap);

// An enhanced metafile: the header (frame in hundredths of a millimetre, the
// reference device's size in pixels and millimetres, an empty description), one
// stretched device-independent transfer at (0, 0) and the end record.
struct EmfReference {
  Rect Frame;
  int32_t WidthPixels = 0, HeightPixels = 0;
  double WidthMm = 0, HeightMm = 0;
};
std::vector<uint8_t> RecordEmfBitmap(const DibSection& bitmap, const EmfReference& reference);

}  // namespace platform::metafile
