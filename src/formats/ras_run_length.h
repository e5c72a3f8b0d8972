#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

// The byte run-length code of Sun raster data: 128 n v stands for n + 1 copies of v
// (n 1..255), 128 0 for one byte 128, any other byte for itself.
namespace RasRunLength {

// Decodes into out[0, outSize); stops at the end of either buffer and returns the
// bytes written.
size_t Decode(const uint8_t* data, size_t size, uint8_t* out, size_t outSize);

std::vector<uint8_t> Encode(const uint8_t* data, size_t size);

}  // namespace RasRunLength
