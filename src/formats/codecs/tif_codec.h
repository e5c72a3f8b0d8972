#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

class CImage;
class FileHead;

// TIFF decoding and encoding on the system's TIFF library: files are read a strip or
// tile at a time as the library asks, and written to memory. Library messages stay
// silent; every allocation of the library is bounded, and no pixel memory is made for a
// page its file cannot hold.
namespace TifCodec {

// Decoded formats the editor holds no image of.
constexpr int32_t PixelFormat48bppRGB = 0x10300C;
constexpr int32_t PixelFormat64bppARGB = 0x34400D;
constexpr int32_t PixelFormat32bppCMYK = 0x200F;

struct Decoded {
  int32_t DecodedFormat = 0;
  float Resolution = 72.0f;
};

// Pages of the file, at most LibraryCodecs::kMostFrames; 0 when the library cannot
// open it.
int32_t CountPages(const FileHead& file);

// Page `page` into img with its PixelFormat set. Contiguous 1-, 2-, 4- and 8-bit grey
// and palette pages and 8-bit RGB(A) keep their samples (2-bit widened to 4, 1-bit
// min-is-white complemented); every other layout the library can convert arrives as
// 24- or 32-bit colour. 16-bit-per-channel colour is refused unless anyDepth (for
// previews). False, with img emptied, when the page cannot be read.
bool DecodePage(const FileHead& file, int32_t page, bool anyDepth, CImage& img, Decoded& info);

// The whole file of img (one page) with a library compression code, in memory.
// Depth by pixel format: 1-bit bilevel, 4-bit palette, 8-bit grey for the grey ramp
// and palette otherwise, 24-bit RGB, everything else RGBA with unassociated alpha.
// False when the library refuses the combination (fax codes above 1 bit) or fails.
bool Encode(const CImage& img, uint16_t compression, std::vector<uint8_t>& out);

}  // namespace TifCodec
