#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

// The device-independent-bitmap transfers that bitmap-based readers and writers share:
// run-length streams (RLE8, RLE4) in both directions, bit-field pixels widened to
// 24/32-bit rows, and the rounding multiply-divide used for field scaling.
namespace DibTransfer {

// Rows of pixel memory: top-down, `Stride` bytes apart.
struct Rows {
  uint8_t* Bits = nullptr;
  int64_t Stride = 0;
  int32_t Width = 0;
  int32_t Height = 0;
};

// Zero bits below the lowest set bit: 0 for a mask of 0, at most 31 otherwise.
int32_t MaskToShift(uint32_t mask);

// a * b / c rounded to the nearest integer, halves away from zero; -1 when c is 0 or
// the result does not fit 32 bits.
int32_t MulDiv(int32_t a, int32_t b, int32_t c);

struct BitFieldMasks {
  uint32_t Red = 0, Green = 0, Blue = 0, Alpha = 0;
};
// The layout of 16-bit pixels without masks: X1R5G5B5.
constexpr BitFieldMasks kDefault16Masks{0x7C00, 0x03E0, 0x001F, 0};

// One channel of a bit-field pixel widened to 8 bits: fields of fewer than 8 bits
// repeat their bits (5 bits v give v << 3 | v >> 2), longer ones keep their top 8.
class FieldExpander {
 public:
  explicit FieldExpander(uint32_t mask);
  uint8_t operator()(uint32_t pixel) const;
  bool Empty() const { return bits_ == 0; }

 private:
  uint32_t mask_;
  int32_t shift_;
  int32_t bits_;
};

// Converts 16-bit little-endian pixels into a 24- or 32-bit destination of the same
// size; the alpha byte of 32-bit pixels is left 0. `src` holds the rows in file order
// `srcStride` bytes apart; bottomUp: the first of them is the bottom row.
void Convert16Bit(const uint8_t* src, int64_t srcStride, bool bottomUp, const BitFieldMasks& masks,
                  int dstBits, const Rows& dst);

// Converts 32-bit bit-field pixels into a 32-bit destination, alpha from the alpha
// mask (0 without one).
void Convert32Bit(const uint8_t* src, int64_t srcStride, bool bottomUp, const BitFieldMasks& masks,
                  const Rows& dst);

// Decodes an RLE8 (bits 8) or RLE4 (bits 4) stream into a palette destination of that
// bit count whose pixels start at 0. Runs are cut at the row's end, rows past the last
// are dropped, and pixels skipped by a delta or an early end stay as they are.
// bottomUp: the stream's first row is the bottom row (as the format stores it).
void DecodeRle(const uint8_t* data, size_t size, int bits, bool bottomUp, const Rows& dst);

// The pixels of a width x height picture that an RLE8 / RLE4 stream can stand for, found
// without decoding it: every pixel a run or an absolute run gives (cut at its row's end),
// and for each row end or delta the pixels it passes, but no more than its bytes could
// have given as runs (255 pixels for every two bytes). A picture of many more pixels is
// mostly left out of the stream.
uint64_t RleCoverage(const uint8_t* data, size_t size, int bits, int32_t width, int32_t height);

// Encodes the rows of a 4- or 8-bit palette image, bottom row first, as RLE4 / RLE8:
// repeated runs, word-aligned absolute runs, an end of line after every row and an
// end of bitmap after the last.
std::vector<uint8_t> EncodeRle(const Rows& src, int bits);

}  // namespace DibTransfer
