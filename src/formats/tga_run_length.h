#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

// The packet code of run-length Targa data. A header byte with bit 7 set starts a run
// of (header & 0x7F) + 1 copies of the one pixel that follows; a clear bit 7 starts a
// raw packet of header + 1 pixels.
namespace TgaRunLength {

// Decodes pixels of `bytesPerPixel` bytes into out[0, outPixels * bytesPerPixel) as
// one stream (packets may run on into the next row, as older writers made them).
// Stops at the end of either buffer and returns the pixels written.
size_t Decode(const uint8_t* data, size_t size, int bytesPerPixel, uint8_t* out, size_t outPixels);

// Encodes `height` rows of `width` pixels, the last row (at rows + (height - 1) *
// stride) first, packets never crossing a row. Gives up, returning false, as soon as
// a packet would not leave the output shorter than `limit` bytes.
bool Encode(const uint8_t* rows, int64_t stride, int32_t width, int32_t height, int bytesPerPixel, size_t limit,
            std::vector<uint8_t>& out);

}  // namespace TgaRunLength
