#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

// The 4 x 4 block codes of compressed textures: DXT1 (colour with a 1-bit cut-out),
// DXT2/DXT3 (explicit 4-bit alpha) and DXT4/DXT5 (interpolated alpha); DXT2 and DXT4
// keep their colours premultiplied by alpha. Pixels are 32-bit blue, green, red,
// alpha (not premultiplied), rows top-down.
namespace DxtCodec {

// Which block layout a surface uses, by its FourCC digit.
enum class Variant { Dxt1 = 1, Dxt2, Dxt3, Dxt4, Dxt5 };

// The FourCC word of "DXT1" .. "DXT5", and the variant of such a word (0 for none).
constexpr uint32_t FourCc(Variant v) { return 0x30545844u + (uint32_t(v) << 24); }
int VariantOfFourCc(uint32_t fourCc);

constexpr size_t BlockBytes(Variant v) { return v == Variant::Dxt1 ? 8 : 16; }
// ((width + 3) / 4) x ((height + 3) / 4) blocks.
uint64_t BlockCount(int64_t width, int64_t height);

// Decoders of one block into the pixels at `pixels` (the block's top-left pixel),
// writing columns 0 .. lastColumn and rows 0 .. lastRow of it.
void DecodeDxt1(const uint8_t* block, uint8_t* pixels, int64_t stride, int lastColumn, int lastRow);
void DecodeDxt3(const uint8_t* block, uint8_t* pixels, int64_t stride, int lastColumn, int lastRow);
void DecodeDxt5(const uint8_t* block, uint8_t* pixels, int64_t stride, int lastColumn, int lastRow);

// Decodes a surface's blocks, block rows from the top, into a 32-bit image whose pixels
// were created transparent black; blocks that the data does not hold stay so. DXT2 and
// DXT4 colours are divided by alpha again afterwards.
void DecodeSurface(Variant v, const uint8_t* data, size_t size, uint8_t* pixels, int64_t stride, int32_t width,
                   int32_t height);

// Blue, green and red of every pixel with alpha a > 0 become c * 255 / a (at most 255).
void UnpremultiplyAlpha(uint8_t* pixels, int64_t stride, int32_t width, int32_t height);

// Encodes all blocks of the image, block rows from the top, appending them to `out`.
void EncodeSurface(Variant v, const uint8_t* pixels, int64_t stride, int32_t width, int32_t height,
                   std::vector<uint8_t>& out);

// The parts of the encoder, for the tests that pin its choices.
struct BlockTexel {
  uint8_t Red, Green, Blue, Alpha;     // as gathered (premultiplied for DXT2, DXT4)
  uint8_t QRed, QGreen, QBlue;         // what the 5-6-5 word decodes to
  uint16_t Word;
};
// The 16 texels of the block whose top-left pixel is (x, y); texels outside the
// image are opaque white.
void GatherBlockColors(const uint8_t* pixels, int64_t stride, int32_t width, int32_t height, int32_t x, int32_t y,
                       bool premultiply, BlockTexel texels[16]);
// The farthest pair of quantised colours, the first pair in order on ties.
void FindEndPoints(const BlockTexel texels[16], int& first, int& second);
// a0 and a1 of an interpolated-alpha block.
void ChooseAlphaEndPoints(const uint8_t alpha[16], uint8_t& a0, uint8_t& a1);
// The eight decoded alpha values of a0 and a1 (the decoder's truncating palette).
void AlphaPalette(uint8_t a0, uint8_t a1, uint8_t palette[8]);

}  // namespace DxtCodec
