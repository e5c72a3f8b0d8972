/*
 * Checks for a Photo CD signature, reads enough of the file for one of three resolution steps,
 * converts its luminance and chroma planes to packed colour and writes them, turned upright, into
 * a new image. The pixels pass through a landscape buffer first, so turning is a plain coordinate
 * lookup afterwards. The thumbnail route loads the 768 x 512 step into a scratch image.
 */
#include "formats/pcd_parser.h"

#include <cstring>
#include <vector>

#include "platform/io/byte_cursor.h"
#include "platform/io/file_bytes.h"
#include "platform/io/file_head.h"
#include "formats/image_format.h"
#include "formats/thumbnail_pattern.h"
#include "image/cimage.h"
#include "base/pixel_math.h"

namespace {

constexpr size_t kSignatureOffset = 2048;
constexpr char kSignature[] = "PCD_IPI";
constexpr size_t kSignatureSize = sizeof kSignature - 1;
// The image pack attributes: bits 0 and 1 say how far the picture was turned to fit
// the landscape frame.
constexpr size_t kAttributeOffset = 0x0E02;

struct Step {
  size_t Offset;
  int32_t Width, Height;
};

Step StepOf(int32_t base) {
  if (base == 2) return {0x2000, 192, 128};
  if (base == 3) return {0xB800, 384, 256};
  return {0x30000, 768, 512};
}

}  // namespace

// Chroma is centred on 156 and 137, where both offsets are zero and the pixel comes out grey. A
// luminance of 182 then scales to about 256.2, so bright pixels need the clamp even without
// colour.
void PcdParser::YccToRgb(uint8_t y, uint8_t c1, uint8_t c2, uint8_t& red, uint8_t& green, uint8_t& blue) {
  const double l = y, a = int32_t(c1) - 156, b = int32_t(c2) - 137;
  red = ClampToByte(1.407488 * l + 0.0000256 * a + 1.3230336 * b);
  green = ClampToByte(1.407488 * l - 0.3954176 * a - 0.67392 * b);
  blue = ClampToByte(1.407488 * l + 2.0360448 * a + 0.0000256 * b);
}

bool PcdParser::IsPcd(const std::string& fileName) { return HeadMatches(fileName, &IsPcd); }

bool PcdParser::IsPcd(const FileHead& head) {
  return head.FirstSize() >= kSignatureOffset + kSignatureSize &&
         std::memcmp(head.First() + kSignatureOffset, kSignature, kSignatureSize) == 0;
}

bool PcdParser::LoadPictureFromFile(const FileHead& head, CImage& host, int32_t base) {
  if (!IsPcd(head)) return false;
  const std::string& fileName = head.Path();
  const Step step = StepOf(base);
  const int32_t w = step.Width, h = step.Height;
  FileBytes file;
  // The planes take one and a half bytes a pixel: 192 x 128 needs 36864 bytes after offset 8192, a
  // prefix of 45056. That also covers the attribute byte at 3586, read below without a check of
  // its own.
  if (!head.ReadPrefix(step.Offset + size_t(w) * size_t(h) * 3 / 2, file)) return false;
  const ByteCursor c(file.Begin(), file.Size);
  const uint8_t* data = c.At(step.Offset, uint64_t(w) * uint64_t(h) * 3 / 2);
  if (!data) return false;
  const uint8_t turn = file.Begin()[kAttributeOffset] & 3;

  // Decoded landscape pixels, blue, green, red.
  std::vector<uint8_t> pixels(size_t(w) * size_t(h) * 3);
  // Each group of 3 * w bytes holds two luminance lines, then half a line of each chroma, and
  // yields two rows; one chroma pair colours a 2 x 2 block.
  for (int32_t g = 0; g < h / 2; ++g) {
    const uint8_t* lines = data + size_t(g) * 3 * size_t(w);
    const uint8_t* c1 = lines + 2 * size_t(w);
    const uint8_t* c2 = c1 + w / 2;
    for (int32_t k = 0; k < 2; ++k) {
      const uint8_t* luma = lines + size_t(k) * size_t(w);
      uint8_t* out = pixels.data() + (size_t(2 * g + k) * size_t(w)) * 3;
      for (int32_t x = 0; x < w; ++x, out += 3) YccToRgb(luma[x], c1[x / 2], c2[x / 2], out[2], out[1], out[0]);
    }
  }

  // Turn 1 was stored a quarter turn clockwise, 3 a quarter turn anticlockwise.
  const bool upright = turn == 1 || turn == 3;
  const int32_t outW = upright ? h : w, outH = upright ? w : h;
  if (!host.CreateNewImage(outW, outH, 24, 0)) return false;
  for (int32_t y = 0; y < outH; ++y) {
    uint8_t* out = host.Pointer() + int64_t(y) * host.Stride();
    for (int32_t x = 0; x < outW; ++x, out += 3) {
      int32_t sx = x, sy = y;
      // With turn 1 at 768 x 512, output pixel (0, 0) comes from (767, 0) and (511, 0) from (767,
      // 511).
      if (turn == 1) sx = w - 1 - y, sy = x;
      else if (turn == 2) sx = w - 1 - x, sy = h - 1 - y;
      else if (turn == 3) sx = y, sy = h - 1 - x;
      std::memcpy(out, pixels.data() + (size_t(sy) * size_t(w) + size_t(sx)) * 3, 3);
    }
  }
  Finish(host, fileName, ImageFormatPcd);
  return true;
}

bool PcdParser::GetImageThumbAndInfo(const std::string& fileName, platform::GpGraphics* graphics, int32_t& width,
                                     int32_t& height, int32_t& colorBit) {
  return ThumbnailPattern::Run([&](CImage& scratch) { PcdParser().LoadPictureFromFile(fileName, scratch, 1); },
                               graphics, width, height, colorBit);
}
