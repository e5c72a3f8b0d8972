/*
 * Decodes and encodes 4 x 4 texel blocks. DecodeSurface walks the blocks, clips those at the right
 * and bottom edges, and undoes premultiplied colours once all are written. EncodeSurface gathers
 * 16 texels at a time, picks two of them as end points and gives each texel the index of its
 * nearest palette entry. In the 16-byte variants the alpha half comes first and the colour half
 * second. The order of the two end points selects the palette form, so encoder and decoder must
 * agree on it.
 */
#include "formats/codecs/dxt_codec.h"

#include <algorithm>
#include <array>

namespace DxtCodec {

namespace {

// The 8-bit values that a 5- or 6-bit field holding the top bits of v decodes to.
constexpr std::array<uint8_t, 256> MakeQuantiseTable(int bits) {
  std::array<uint8_t, 256> t{};
  // For 5 bits keep is 0xF8, so 200 becomes 200 | 6 = 206, the value ExpandWord makes from the
  // field 25.
  const int keep = 0xFF & (0xFF << (8 - bits));
  for (int v = 0; v < 256; ++v) t[size_t(v)] = uint8_t((v & keep) | (v >> bits));
  return t;
}
constexpr std::array<uint8_t, 256> kQ5 = MakeQuantiseTable(5);
constexpr std::array<uint8_t, 256> kQ6 = MakeQuantiseTable(6);

inline uint16_t Load16(const uint8_t* p) { return uint16_t(p[0] | (p[1] << 8)); }

// Four palette entries of blue, green, red, alpha.
using ColorPalette4 = std::array<std::array<uint8_t, 4>, 4>;

void ExpandWord(uint16_t w, std::array<uint8_t, 4>& c) {
  // The top bits are repeated below the field, so that full fields reach 255: 31 * 8 + 31 / 4 =
  // 255 and 63 * 4 + 63 / 16 = 255.
  const int r = w >> 11, g = (w >> 5) & 0x3F, b = w & 0x1F;
  c = {uint8_t(b * 8 + b / 4), uint8_t(g * 4 + g / 16), uint8_t(r * 8 + r / 4), 255};
}

// The decoder's palette of a colour block. The three-colour form with its transparent
// black entry belongs to DXT1 only; the colour blocks of the alpha formats always
// hold four colours.
ColorPalette4 DecodeColorPalette(const uint8_t* block, bool allowThreeColor) {
  const uint16_t w0 = Load16(block), w1 = Load16(block + 2);
  ColorPalette4 p;
  ExpandWord(w0, p[0]);
  ExpandWord(w1, p[1]);
  // Equal words take the three-colour form when it is allowed.
  if (w0 > w1 || !allowThreeColor) {
    for (int k = 0; k < 3; ++k) {
      p[2][k] = uint8_t((2 * p[0][k] + p[1][k]) / 3);
      p[3][k] = uint8_t((p[0][k] + 2 * p[1][k]) / 3);
    }
    p[2][3] = p[3][3] = 255;
  } else {
    for (int k = 0; k < 3; ++k) p[2][k] = uint8_t((p[0][k] + p[1][k]) / 2);
    p[2][3] = 255;
    p[3] = {0, 0, 0, 0};
  }
  return p;
}

void WriteColors(const uint8_t* colorBlock, bool withAlpha, bool allowThreeColor, uint8_t* pixels, int64_t stride,
                 int lastColumn, int lastRow) {
  const ColorPalette4 p = DecodeColorPalette(colorBlock, allowThreeColor);
  const uint8_t* indices = colorBlock + 4;
  for (int r = 0; r <= lastRow; ++r) {
    uint8_t* row = pixels + r * stride;
    for (int c = 0; c <= lastColumn; ++c) {
      // Each index byte holds one row, with the leftmost texel in the lowest two bits.
      const std::array<uint8_t, 4>& e = p[size_t((indices[r] >> (2 * c)) & 3)];
      uint8_t* px = row + 4 * c;
      px[0] = e[0];
      px[1] = e[1];
      px[2] = e[2];
      // Without withAlpha the fourth byte is left alone, for the caller to fill from the alpha
      // half.
      if (withAlpha) px[3] = e[3];
    }
  }
}

bool IsPremultiplied(Variant v) { return v == Variant::Dxt2 || v == Variant::Dxt4; }

}  // namespace

int VariantOfFourCc(uint32_t fourCc) {
  for (int v = 1; v <= 5; ++v)
    if (fourCc == FourCc(Variant(v))) return v;
  return 0;
}

uint64_t BlockCount(int64_t width, int64_t height) {
  return uint64_t((width + 3) / 4) * uint64_t((height + 3) / 4);
}

void DecodeDxt1(const uint8_t* block, uint8_t* pixels, int64_t stride, int lastColumn, int lastRow) {
  WriteColors(block, true, true, pixels, stride, lastColumn, lastRow);
}

void DecodeDxt3(const uint8_t* block, uint8_t* pixels, int64_t stride, int lastColumn, int lastRow) {
  WriteColors(block + 8, false, false, pixels, stride, lastColumn, lastRow);
  for (int r = 0; r <= lastRow; ++r) {
    const uint16_t w = Load16(block + 2 * r);
    // Times 17 spreads 0 to 15 over 0 to 255: 8 becomes 136 and 15 becomes 255.
    for (int c = 0; c <= lastColumn; ++c) pixels[r * stride + 4 * c + 3] = uint8_t(((w >> (4 * c)) & 0xF) * 17);
  }
}

void AlphaPalette(uint8_t a0, uint8_t a1, uint8_t p[8]) {
  p[0] = a0;
  p[1] = a1;
  if (a0 > a1) {
    // With a0 = 200 and a1 = 60, p[2] is (6 * 200 + 60) / 7 = 180. Swapped, the other branch gives
    // (4 * 60 + 200) / 5 = 88 and adds exact 0 and 255.
    for (int k = 1; k <= 6; ++k) p[k + 1] = uint8_t(((7 - k) * a0 + k * a1) / 7);
  } else {
    for (int k = 1; k <= 4; ++k) p[k + 1] = uint8_t(((5 - k) * a0 + k * a1) / 5);
    p[6] = 0;
    p[7] = 255;
  }
}

void DecodeDxt5(const uint8_t* block, uint8_t* pixels, int64_t stride, int lastColumn, int lastRow) {
  WriteColors(block + 8, false, false, pixels, stride, lastColumn, lastRow);
  uint8_t palette[8];
  AlphaPalette(block[0], block[1], palette);
  uint64_t field = 0;
  // The 16 three-bit indices form one 48-bit little-endian number; texel 0 sits in bits 0 to 2,
  // texel 15 in bits 45 to 47.
  for (int k = 0; k < 6; ++k) field |= uint64_t(block[2 + k]) << (8 * k);
  for (int r = 0; r <= lastRow; ++r)
    for (int c = 0; c <= lastColumn; ++c) pixels[r * stride + 4 * c + 3] = palette[(field >> (3 * (4 * r + c))) & 7];
}

void DecodeSurface(Variant v, const uint8_t* data, size_t size, uint8_t* pixels, int64_t stride, int32_t width,
                   int32_t height) {
  const size_t blockBytes = BlockBytes(v);
  // A file cut short holds fewer blocks; the rest of the picture stays as created.
  uint64_t blocksLeft = size / blockBytes;
  const uint8_t* block = data;
  for (int32_t y = 0; y < height && blocksLeft > 0; y += 4) {
    // Keeps writes inside the image: with height 6 the block row at y = 4 writes only rows 0 and
    // 1.
    const int lastRow = std::min(3, height - 1 - y);
    for (int32_t x = 0; x < width && blocksLeft > 0; x += 4, block += blockBytes, --blocksLeft) {
      const int lastColumn = std::min(3, width - 1 - x);
      uint8_t* at = pixels + int64_t(y) * stride + int64_t(x) * 4;
      switch (v) {
        case Variant::Dxt1: DecodeDxt1(block, at, stride, lastColumn, lastRow); break;
        case Variant::Dxt2:
        case Variant::Dxt3: DecodeDxt3(block, at, stride, lastColumn, lastRow); break;
        default: DecodeDxt5(block, at, stride, lastColumn, lastRow);
      }
    }
  }
  // Runs after the last block because it needs each pixel's final colour and alpha together.
  if (IsPremultiplied(v)) UnpremultiplyAlpha(pixels, stride, width, height);
}

void UnpremultiplyAlpha(uint8_t* pixels, int64_t stride, int32_t width, int32_t height) {
  for (int32_t y = 0; y < height; ++y) {
    uint8_t* px = pixels + int64_t(y) * stride;
    for (int32_t x = 0; x < width; ++x, px += 4) {
      const int a = px[3];
      // Nothing can be recovered at alpha 0, and the division below would fail.
      if (a == 0) continue;
      // Colour and alpha are stored with different precision, so a colour may exceed its alpha;
      // the cap keeps the quotient from wrapping in a byte.
      for (int k = 0; k < 3; ++k) px[k] = uint8_t(std::min(255, px[k] * 255 / a));
    }
  }
}

// ---- Encoder ----

void GatherBlockColors(const uint8_t* pixels, int64_t stride, int32_t width, int32_t height, int32_t x, int32_t y,
                       bool premultiply, BlockTexel t[16]) {
  for (int i = 0; i < 16; ++i) {
    const int32_t px = x + i % 4, py = y + i / 4;
    BlockTexel& e = t[i];
    if (px >= width || py >= height) {
      // Opaque padding never forces a DXT1 block into its transparent form, but its white does
      // take part in the end point search.
      e = {255, 255, 255, 255, 255, 255, 255, 0xFFFF};
      continue;
    }
    const uint8_t* p = pixels + int64_t(py) * stride + int64_t(px) * 4;
    int b = p[0], g = p[1], r = p[2];
    const int a = p[3];
    // Done before quantising, so that the word and the Q values describe the stored colour: 200 at
    // alpha 128 becomes 100.
    if (premultiply) {
      b = b * a / 255;
      g = g * a / 255;
      r = r * a / 255;
    }
    e.Red = uint8_t(r);
    e.Green = uint8_t(g);
    e.Blue = uint8_t(b);
    e.Alpha = uint8_t(a);
    e.QRed = kQ5[size_t(r)];
    e.QGreen = kQ6[size_t(g)];
    e.QBlue = kQ5[size_t(b)];
    e.Word = uint16_t((r / 8) * 2048 + (g / 4) * 32 + b / 8);
  }
}

namespace {

inline int Distance(int r0, int g0, int b0, int r1, int g1, int b1) {
  return (r0 - r1) * (r0 - r1) + (g0 - g1) * (g0 - g1) + (b0 - b1) * (b0 - b1);
}

struct RgbEntry {
  int R, G, B;
};

// Distances use the quantised colour, not the gathered one; on a tie the lowest index wins.
int Nearest(const BlockTexel& t, const RgbEntry* palette, int count) {
  int best = 0, bestDistance = Distance(t.QRed, t.QGreen, t.QBlue, palette[0].R, palette[0].G, palette[0].B);
  for (int k = 1; k < count; ++k) {
    const int d = Distance(t.QRed, t.QGreen, t.QBlue, palette[k].R, palette[k].G, palette[k].B);
    if (d < bestDistance) {
      bestDistance = d;
      best = k;
    }
  }
  return best;
}

RgbEntry EntryOf(const BlockTexel& t) { return {t.QRed, t.QGreen, t.QBlue}; }

// The colour block: end points ordered for the mode, palette, index word.
void EncodeColorBlock(const BlockTexel t[16], bool threeColor, uint8_t out[8]) {
  int i0 = 0, i1 = 1;
  // Equal words mean that all 16 quantised colours are the same. Every texel then takes entry 0 in
  // four-colour mode, which decodes alike in either form.
  FindEndPoints(t, i0, i1);
  // Three-colour blocks need word 0 <= word 1, four-colour ones word 0 >= word 1.
  if (threeColor ? t[i0].Word > t[i1].Word : t[i0].Word < t[i1].Word) std::swap(i0, i1);
  RgbEntry p[4] = {EntryOf(t[i0]), EntryOf(t[i1]), {}, {}};
  if (threeColor) {
    p[2] = {(p[0].R + p[1].R) / 2, (p[0].G + p[1].G) / 2, (p[0].B + p[1].B) / 2};
  } else {
    // Rounded, where DecodeColorPalette truncates: 206 and 0 give 69 for the last entry here and
    // 68 there. This palette only guides the choice of indices and is not stored.
    p[2] = {(2 * p[0].R + p[1].R + 1) / 3, (2 * p[0].G + p[1].G + 1) / 3, (2 * p[0].B + p[1].B + 1) / 3};
    p[3] = {(p[0].R + 2 * p[1].R + 1) / 3, (p[0].G + 2 * p[1].G + 1) / 3, (p[0].B + 2 * p[1].B + 1) / 3};
  }
  uint32_t indices = 0;
  for (int i = 0; i < 16; ++i) {
    // Index 3 is the transparent entry of the three-colour form, so the search for opaque texels
    // stops at three entries.
    const int index = threeColor && t[i].Alpha < 128 ? 3 : Nearest(t[i], p, threeColor ? 3 : 4);
    // Computed in 64 bits, so that the top texel's index reaches bit 31.
    indices |= uint32_t(uint64_t(index) << (2 * i));
  }
  const uint16_t w0 = t[i0].Word, w1 = t[i1].Word;
  out[0] = uint8_t(w0);
  out[1] = uint8_t(w0 >> 8);
  out[2] = uint8_t(w1);
  out[3] = uint8_t(w1 >> 8);
  for (int k = 0; k < 4; ++k) out[4 + k] = uint8_t(indices >> (8 * k));
}

void EncodeExplicitAlpha(const BlockTexel t[16], uint8_t out[8]) {
  // The even texel goes into the low nibble. The low four bits of alpha are dropped: 200 is stored
  // as 12 and decodes to 204.
  for (int k = 0; k < 8; ++k) out[k] = uint8_t((t[2 * k].Alpha >> 4) + 16 * (t[2 * k + 1].Alpha >> 4));
}

// The encoder measures against a rounded palette; the decoder's truncates.
void EncoderAlphaPalette(int a0, int a1, int p[8]) {
  p[0] = a0;
  p[1] = a1;
  if (a0 > a1) {
    for (int k = 1; k <= 6; ++k) p[k + 1] = ((7 - k) * a0 + k * a1 + 3) / 7;
  } else {
    for (int k = 1; k <= 4; ++k) p[k + 1] = ((5 - k) * a0 + k * a1 + 2) / 5;
    p[6] = 0;
    p[7] = 255;
  }
}

void EncodeInterpolatedAlpha(const BlockTexel t[16], uint8_t out[8]) {
  uint8_t alpha[16];
  for (int i = 0; i < 16; ++i) alpha[i] = t[i].Alpha;
  uint8_t a0, a1;
  ChooseAlphaEndPoints(alpha, a0, a1);
  int p[8];
  EncoderAlphaPalette(a0, a1, p);
  uint64_t field = 0;
  for (int i = 0; i < 16; ++i) {
    // 256 exceeds any possible difference, so entry 0 is always taken first and later entries must
    // be strictly nearer.
    int best = 0, bestDiff = 256;
    for (int k = 0; k < 8; ++k) {
      const int d = alpha[i] > p[k] ? alpha[i] - p[k] : p[k] - alpha[i];
      if (d < bestDiff) {
        bestDiff = d;
        best = k;
      }
    }
    field |= uint64_t(best) << (3 * i);
  }
  out[0] = a0;
  out[1] = a1;
  for (int k = 0; k < 6; ++k) out[2 + k] = uint8_t(field >> (8 * k));
}

}  // namespace

void FindEndPoints(const BlockTexel t[16], int& first, int& second) {
  // Starting below zero lets even a pair at distance 0 count, so a flat block yields texels 0 and
  // 1.
  int best = -1;
  first = 0;
  second = 1;
  for (int i = 0; i < 15; ++i)
    for (int j = i + 1; j < 16; ++j) {
      const int d = Distance(t[i].QRed, t[i].QGreen, t[i].QBlue, t[j].QRed, t[j].QGreen, t[j].QBlue);
      if (d > best) {
        best = d;
        first = i;
        second = j;
      }
    }
}

void ChooseAlphaEndPoints(const uint8_t alpha[16], uint8_t& a0, uint8_t& a1) {
  int lo = 255, hi = 0;
  bool extreme = false;
  for (int i = 0; i < 16; ++i) {
    const int a = alpha[i];
    // 0 and 255 are left out of the range because the six-value palette has them anyway: 0, 100,
    // 180 and 255 give end points 100 and 180. A block of nothing but 0 and 255 ends with lo = 255
    // and hi = 0, which are themselves the exact values needed.
    if (a != 0) lo = std::min(lo, a);
    if (a != 255) hi = std::max(hi, a);
    if (a == 0 || a == 255) extreme = true;
  }
  // With 0 or 255 present, a0 <= a1 picks the six-value palette that holds both
  // exactly; otherwise a0 > a1 picks the finer eight-value one.
  a0 = uint8_t(extreme ? lo : hi);
  a1 = uint8_t(extreme ? hi : lo);
}

void EncodeSurface(Variant v, const uint8_t* pixels, int64_t stride, int32_t width, int32_t height,
                   std::vector<uint8_t>& out) {
  const size_t blockBytes = BlockBytes(v);
  out.reserve(out.size() + size_t(BlockCount(width, height)) * blockBytes);
  BlockTexel t[16];
  uint8_t block[16];
  for (int32_t y = 0; y < height; y += 4)
    for (int32_t x = 0; x < width; x += 4) {
      GatherBlockColors(pixels, stride, width, height, x, y, IsPremultiplied(v), t);
      if (v == Variant::Dxt1) {
        bool transparent = false;
        // One texel below alpha 128 switches the whole block to three colours plus transparent.
        for (const BlockTexel& e : t) transparent |= e.Alpha < 128;
        EncodeColorBlock(t, transparent, block);
      } else {
        if (v == Variant::Dxt2 || v == Variant::Dxt3) EncodeExplicitAlpha(t, block);
        else EncodeInterpolatedAlpha(t, block);
        // Always the four-colour order here, matching the decoder, which never allows three
        // colours in these variants.
        EncodeColorBlock(t, false, block + 8);
      }
      // DXT1 fills and appends just the first 8 of the 16 bytes.
      out.insert(out.end(), block, block + blockBytes);
    }
}

}  // namespace DxtCodec
