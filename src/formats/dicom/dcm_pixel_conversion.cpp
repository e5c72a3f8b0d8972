#include "formats/dicom/dcm_pixel_conversion.h"

#include <vector>

#include "image/cimage.h"

namespace {

// The display byte of every possible sample. shift: log2 of the divisor.
std::vector<uint8_t> SampleTable(int32_t bitsAllocated, int32_t shift, bool isSigned, bool invert) {
  std::vector<uint8_t> table(bitsAllocated == 16 ? 65536 : 256);
  for (size_t s = 0; s < table.size(); ++s) {
    // A divisor beyond the sample's range leaves 0.
    uint32_t v = shift >= 16 ? 0 : (uint32_t(s) >> shift) & 0xFF;
    // Signed data shows its non-negative half over the full range; negatives are black.
    if (isSigned) v = v >= 128 ? 0 : v * 2;
    if (invert) v = 255 - v;
    table[s] = uint8_t(v);
  }
  return table;
}

}  // namespace

bool ConvertDcmPixels(const DcmImageInfo& info, CImage& host) {
  const uint64_t frameBytes = DcmFrameBytes(info);
  if (frameBytes == 0 || info.Pixels.size() < frameBytes) return false;
  // The divisor is 2^(stored - 8) for 16-bit samples and 2^(8 - stored) for bytes; a
  // fractional one would round to 0 and leave no image.
  const int32_t shift = info.BitsAllocated == 16 ? info.BitsStored - 8 : 8 - info.BitsStored;
  if (shift < 0) return false;
  const bool colour = info.SamplesPerPixel >= 3;
  const std::vector<uint8_t> table =
      SampleTable(info.BitsAllocated, shift, info.Signed, !colour && info.Photometric == "MONOCHROME1");

  const int32_t width = info.Columns, height = info.Rows;
  if (!host.CreateNewImage(width, height, colour ? 24 : 8, 0)) return false;

  const uint8_t* data = info.Pixels.data();
  const bool wide = info.BitsAllocated == 16;
  const bool little = info.LittleEndian;
  auto sample = [&](size_t i) -> uint8_t {
    if (!wide) return table[data[i]];
    const uint8_t* p = data + 2 * i;
    return table[little ? p[0] | (p[1] << 8) : (p[0] << 8) | p[1]];
  };
  const size_t pixels = size_t(width) * size_t(height);
  // Colour planes one after another instead of interleaved samples.
  const bool planar = colour && info.PlanarConfiguration == 1;
  for (int32_t y = 0; y < height; ++y) {
    uint8_t* out = host.Pointer() + size_t(y) * size_t(host.Stride());
    const size_t first = size_t(y) * size_t(width);
    if (!colour) {
      for (int32_t x = 0; x < width; ++x) out[x] = sample(first + size_t(x));
    } else if (planar) {
      for (int32_t x = 0; x < width; ++x, out += 3) {
        const size_t i = first + size_t(x);
        out[2] = sample(i);
        out[1] = sample(pixels + i);
        out[0] = sample(2 * pixels + i);
      }
    } else {
      for (int32_t x = 0; x < width; ++x, out += 3) {
        const size_t i = 3 * (first + size_t(x));
        out[2] = sample(i);
        out[1] = sample(i + 1);
        out[0] = sample(i + 2);
      }
    }
  }
  return true;
}
