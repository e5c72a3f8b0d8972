#pragma once
#include <cstddef>
#include <cstdint>

class CImage;
class AtomicFileWriter;
class FileHead;

// PNG decoding and encoding on the system's PNG library. Library errors end the call,
// never the process; no pixel memory is made for a picture the file cannot hold.
namespace PngCodec {

// Pixel formats the library decodes 16-bit-per-channel colour into; the editor holds
// neither, so the reader refuses them.
constexpr int32_t PixelFormat48bppRGB = 0x10300C;
constexpr int32_t PixelFormat64bppARGB = 0x34400D;

struct Decoded {
  int32_t DecodedFormat = 0;  // the library's view of the file (a pixel-format code)
  float Resolution = 72.0f;   // dots per inch; 72 when the file has no physical size
};

// Decodes into img: 1-, 4- or 8-bit with the file's palette (8-bit grey files get the
// grey ramp), 24-bit or 32-bit blue-green-red(-alpha). img's PixelFormat is set.
// 16-bit-per-channel colour is refused unless narrowWide, which keeps the top bytes
// (for previews). False, with img emptied, when the file cannot be decoded. The file is
// read as the decoder goes, a block at a time.
bool Decode(const FileHead& file, bool narrowWide, CImage& img, Decoded& info);

// Writes img (any pixel format the editor holds) with its resolution. Palette images
// keep their palette (transparent entries go into the file's transparency table), a
// 256-level grey image is written as grey. False when the library or a write failed.
bool Encode(const CImage& img, AtomicFileWriter& out);

}  // namespace PngCodec
