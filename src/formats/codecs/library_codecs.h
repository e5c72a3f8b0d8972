#pragma once
#include <cstddef>
#include <cstdint>

#include "image/utility_pixel.h"
#include "platform/colors.h"

// Limits and small pieces shared by the readers that hand their decoding to the PNG,
// GIF and TIFF libraries.
namespace LibraryCodecs {

// Frames or pages counted in one file; a chain of thousands of tiny directories would
// otherwise make every count and every page change crawl.
constexpr int32_t kMostFrames = 10000;

// The readers' frame selection: an index outside 0 .. count - 1 becomes the last frame.
inline int32_t SelectFrame(int32_t index, int32_t count) { return index < 0 || index >= count ? count - 1 : index; }

// The previews' frame selection: a negative frame becomes the first, one past the end
// the last.
inline int32_t ClampFrame(int32_t frame, int32_t count) { return frame < 0 ? 0 : frame >= count ? count - 1 : frame; }

// The depth of a file as its decoder saw it: the editor's own formats by their bits, the
// wider ones it holds no image of (48- and 64-bit colour, 16-bit grey, CMYK) by the bit
// count that every pixel-format code carries in its second byte.
inline int32_t DecodedDepth(int32_t decodedFormat) {
  const int32_t bits = Utility::GetPixelFormatBits(decodedFormat);
  return bits != 0 ? bits : (decodedFormat >> 8) & 0xFF;
}

// `levels` evenly spaced opaque greys from black to white (2 to 256 levels).
inline ColorPalette GreyLevels(uint32_t levels) {
  ColorPalette p;
  p.Flags = 2;
  p.Count = levels;
  for (uint32_t i = 0; i < levels && i < 256; ++i) {
    const uint32_t v = i * 255 / (levels - 1);
    p.Entries[i] = 0xFF000000u | (v << 16) | (v << 8) | v;
  }
  return p;
}

}  // namespace LibraryCodecs
