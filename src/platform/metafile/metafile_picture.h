#pragma once
#include <cstdint>
#include <memory>
#include <vector>

class StdPicture;

namespace platform::metafile {

// A picture object over a metafile's bytes, as the picture loader makes one: type 2
// for a Windows metafile, 4 for an enhanced one, with the size in hundredths of a
// millimetre from the placeable header or the frame. A plain Windows metafile has no
// size of its own; it gets the one its records give, at the screen's resolution.
// Null when the bytes hold no metafile or no size.
std::shared_ptr<StdPicture> PictureFromMetafile(std::vector<uint8_t> bytes);

// The screen as a metafile's reference device: pixels and millimetres. The
// millimetres follow from the logical resolution, so sizes measured in them convert
// back to the same pixels.
struct ScreenMetrics {
  int32_t WidthPixels = 0, HeightPixels = 0;
  double WidthMm = 0, HeightMm = 0;
};
ScreenMetrics ScreenSize();

}  // namespace platform::metafile
