#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <vector>

#include "formats/codecs/dxt_codec.h"

using DxtCodec::Variant;

namespace {

using Bytes = std::vector<uint8_t>;

// Pixels of a width x height picture, blue, green, red, alpha, tight rows.
struct Picture {
  int32_t Width, Height;
  Bytes Pixels;
  Picture(int32_t w, int32_t h, std::array<uint8_t, 4> bgra = {0, 0, 0, 0}) : Width(w), Height(h) {
    for (int32_t i = 0; i < w * h; ++i) Pixels.insert(Pixels.end(), bgra.begin(), bgra.end());
  }
  uint8_t* At(int32_t x, int32_t y) { return Pixels.data() + (int64_t(y) * Width + x) * 4; }
  std::array<uint8_t, 4> Get(int32_t x, int32_t y) const {
    const uint8_t* p = Pixels.data() + (int64_t(y) * Width + x) * 4;
    return {p[0], p[1], p[2], p[3]};
  }
  int64_t Stride() const { return int64_t(Width) * 4; }
};

Bytes Encode(Variant v, Picture& pic) {
  Bytes out;
  DxtCodec::EncodeSurface(v, pic.Pixels.data(), pic.Stride(), pic.Width, pic.Height, out);
  return out;
}

Picture Decode(Variant v, const Bytes& blocks, int32_t w, int32_t h) {
  Picture pic(w, h);
  DxtCodec::DecodeSurface(v, blocks.data(), blocks.size(), pic.Pixels.data(), pic.Stride(), w, h);
  return pic;
}

// a followed by b (a plain loop: the compiler misreads vector insertions of this
// shape as overflows).
Bytes Join(Bytes a, const Bytes& b) {
  for (uint8_t v : b) a.push_back(v);
  return a;
}

Bytes ColorBlock(uint16_t w0, uint16_t w1, uint32_t indices) {
  return {uint8_t(w0), uint8_t(w0 >> 8), uint8_t(w1), uint8_t(w1 >> 8),
          uint8_t(indices), uint8_t(indices >> 8), uint8_t(indices >> 16), uint8_t(indices >> 24)};
}

// Blue, green, red, alpha of texel 0 when every texel of a block uses `index`.
std::array<uint8_t, 4> Texel(uint16_t w0, uint16_t w1, int index) {
  return Decode(Variant::Dxt1, ColorBlock(w0, w1, 0x55555555u * uint32_t(index)), 4, 4).Get(0, 0);
}

}  // namespace

TEST(DxtDecoder, ColorBlocksInBothModes) {
  struct Case {
    uint16_t W0, W1;
    int Index;
    std::array<uint8_t, 4> Bgra;
  };
  const Case cases[] = {
      {0xF800, 0x001F, 0, {0, 0, 255, 255}},
      {0xF800, 0x001F, 2, {85, 0, 170, 255}},  // (2 c0 + c1) / 3, truncated
      {0xF800, 0x001F, 3, {170, 0, 85, 255}},
      {0x7BEF, 0x7BEF, 0, {123, 125, 123, 255}},  // equal words: three-colour mode
      {0x7BEF, 0x7BEF, 2, {123, 125, 123, 255}},
      {0x7BEF, 0x7BEF, 3, {0, 0, 0, 0}},
      {0xF800, 0x0800, 2, {0, 0, 172, 255}},
      {0xF800, 0x0800, 3, {0, 0, 90, 255}},
      {0x0800, 0xF800, 2, {0, 0, 131, 255}},  // (c0 + c1) / 2
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << std::hex << c.W0 << " " << c.W1 << " index " << c.Index);
    EXPECT_EQ(Texel(c.W0, c.W1, c.Index), c.Bgra);
  }
}

TEST(DxtDecoder, AlphaFormatsAlwaysUseFourColors) {
  // c0 < c1, which would be the three-colour form in DXT1.
  const Bytes color = ColorBlock(0x001F, 0xF800, 0xFFFFFFFFu);
  const Bytes dxt5 = Join({255, 255, 0, 0, 0, 0, 0, 0}, color);
  const Bytes dxt3 = Join(Bytes(8, 0xFF), color);
  const std::array<uint8_t, 4> expected = {85, 0, 170, 255};
  EXPECT_EQ(Decode(Variant::Dxt5, dxt5, 4, 4).Get(3, 3), expected);
  EXPECT_EQ(Decode(Variant::Dxt3, dxt3, 4, 4).Get(3, 3), expected);
  EXPECT_EQ(Decode(Variant::Dxt1, color, 4, 4).Get(3, 3), (std::array<uint8_t, 4>{0, 0, 0, 0}));
}

TEST(DxtDecoder, AlphaPalettesTruncate) {
  uint8_t p[8];
  DxtCodec::AlphaPalette(200, 10, p);
  EXPECT_EQ(Bytes(p, p + 8), Bytes({200, 10, 172, 145, 118, 91, 64, 37}));
  DxtCodec::AlphaPalette(10, 200, p);
  EXPECT_EQ(Bytes(p, p + 8), Bytes({10, 200, 48, 86, 124, 162, 0, 255}));
  // Explicit alpha: texel (r, c) is nibble c of word r, times 17.
  const Bytes dxt3 = Join({0x10, 0x32, 0, 0, 0, 0, 0, 0xF0}, ColorBlock(0, 0, 0));
  Picture pic = Decode(Variant::Dxt3, dxt3, 4, 4);
  EXPECT_EQ(pic.Get(0, 0)[3], 0);
  EXPECT_EQ(pic.Get(1, 0)[3], 17);
  EXPECT_EQ(pic.Get(3, 0)[3], 51);
  EXPECT_EQ(pic.Get(3, 3)[3], 255);
}

TEST(DxtDecoder, PartialEdgeBlocksAndShortData) {
  // 5 x 5: four blocks; the right and bottom ones write only their pixels inside.
  // The picture's memory is exactly 5 x 5 pixels, so a stray write would overrun it.
  Bytes blocks;
  const uint16_t words[4] = {0xF800, 0x07E0, 0x001F, 0xFFFF};
  for (uint16_t w : words) blocks = Join(blocks, ColorBlock(w, 0, 0));
  Picture pic = Decode(Variant::Dxt1, blocks, 5, 5);
  EXPECT_EQ(pic.Get(3, 3), (std::array<uint8_t, 4>{0, 0, 255, 255}));
  EXPECT_EQ(pic.Get(4, 0), (std::array<uint8_t, 4>{0, 255, 0, 255}));
  EXPECT_EQ(pic.Get(0, 4), (std::array<uint8_t, 4>{255, 0, 0, 255}));
  EXPECT_EQ(pic.Get(4, 4), (std::array<uint8_t, 4>{255, 255, 255, 255}));
  // Data cut in the third block: the blocks it does not hold stay as created.
  blocks.resize(8 * 2 + 5);
  pic = Decode(Variant::Dxt1, blocks, 5, 5);
  EXPECT_EQ(pic.Get(4, 0)[3], 255);
  EXPECT_EQ(pic.Get(0, 4), (std::array<uint8_t, 4>{0, 0, 0, 0}));
}

TEST(DxtEncoder, UniformBlockUsesOneEndPoint) {
  Picture pic(4, 4, {50, 100, 200, 255});
  const Bytes dxt1 = Encode(Variant::Dxt1, pic);
  EXPECT_EQ(dxt1, Bytes({0x26, 0xCB, 0x26, 0xCB, 0, 0, 0, 0}));
  EXPECT_EQ(Decode(Variant::Dxt1, dxt1, 4, 4).Get(2, 2), (std::array<uint8_t, 4>{49, 101, 206, 255}));
  // The alpha formats carry the same colour block after their alpha.
  for (Variant v : {Variant::Dxt3, Variant::Dxt5}) {
    const Bytes b = Encode(v, pic);
    ASSERT_EQ(b.size(), 16u);
    EXPECT_EQ(Bytes(b.begin() + 8, b.end()), dxt1);
  }
}

TEST(DxtEncoder, OutsideTexelsCountAsOpaqueWhite) {
  // A 1 x 1 black picture: the farthest pair is the black texel and a white one;
  // four-colour order puts the larger word first.
  Picture black(1, 1, {0, 0, 0, 255});
  EXPECT_EQ(Encode(Variant::Dxt1, black), ColorBlock(0xFFFF, 0x0000, 0x00000001));
  // 6 x 6 makes 2 x 2 blocks.
  Picture six(6, 6, {0, 0, 0, 255});
  EXPECT_EQ(Encode(Variant::Dxt5, six).size(), 4u * 16u);
  EXPECT_EQ(Encode(Variant::Dxt1, six).size(), 4u * 8u);
}

TEST(DxtEncoder, TransparentTexelsPickTheThreeColorForm) {
  for (int alpha : {127, 128}) {
    SCOPED_TRACE(alpha);
    Picture pic(4, 4, {10, 200, 30, 255});
    pic.At(0, 0)[0] = 240;  // two colours, so the end points differ
    pic.At(1, 1)[3] = uint8_t(alpha);
    const Bytes b = Encode(Variant::Dxt1, pic);
    const uint16_t w0 = uint16_t(b[0] | (b[1] << 8)), w1 = uint16_t(b[2] | (b[3] << 8));
    Picture back = Decode(Variant::Dxt1, b, 4, 4);
    if (alpha < 128) {
      EXPECT_LE(w0, w1);
      EXPECT_EQ(back.Get(1, 1), (std::array<uint8_t, 4>{0, 0, 0, 0}));
    } else {
      EXPECT_GT(w0, w1);
      EXPECT_EQ(back.Get(1, 1)[3], 255);
    }
    EXPECT_EQ(back.Get(2, 2)[3], 255);
  }
}

TEST(DxtEncoder, ExplicitAlphaKeepsTheTopFourBits) {
  Picture pic(16, 16);
  for (int a = 0; a < 256; ++a) pic.At(a % 16, a / 16)[3] = uint8_t(a);
  const Picture back = Decode(Variant::Dxt3, Encode(Variant::Dxt3, pic), 16, 16);
  for (int a = 0; a < 256; ++a) ASSERT_EQ(back.Get(a % 16, a / 16)[3], 17 * (a / 16)) << a;
}

TEST(DxtEncoder, InterpolatedAlphaEndPoints) {
  struct Case {
    std::vector<uint8_t> Values;  // repeated over the 16 texels
    uint8_t A0, A1;
  };
  const Case cases[] = {
      {{0, 255}, 255, 0},      // only the extremes
      {{90}, 90, 90},          // one value
      {{0, 100, 200}, 100, 200},  // an extreme present: the six-value palette
      {{40, 100, 200}, 200, 40},  // none: the eight-value palette
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << int(c.A0) << " " << int(c.A1));
    uint8_t alpha[16];
    Picture pic(4, 4, {1, 2, 3, 0});
    for (int i = 0; i < 16; ++i) {
      alpha[i] = c.Values[size_t(i) % c.Values.size()];
      pic.At(i % 4, i / 4)[3] = alpha[i];
    }
    uint8_t a0 = 0, a1 = 0;
    DxtCodec::ChooseAlphaEndPoints(alpha, a0, a1);
    EXPECT_EQ(a0, c.A0);
    EXPECT_EQ(a1, c.A1);
    const Bytes b = Encode(Variant::Dxt5, pic);
    EXPECT_EQ(b[0], c.A0);
    EXPECT_EQ(b[1], c.A1);
    const Picture back = Decode(Variant::Dxt5, b, 4, 4);
    // The values a palette holds exactly come back exactly.
    for (int i = 0; i < 16; ++i) {
      if (alpha[i] == 0 || alpha[i] == 255 || alpha[i] == c.A0 || alpha[i] == c.A1) {
        EXPECT_EQ(back.Get(i % 4, i / 4)[3], alpha[i]) << i;
      }
    }
  }
}

TEST(DxtEncoder, PremultipliedFormatsDivideAgainOnReading) {
  Picture pic(4, 4, {50, 100, 200, 128});
  pic.At(3, 3)[3] = 0;  // alpha 0 keeps its (black) bytes
  for (Variant v : {Variant::Dxt2, Variant::Dxt4}) {
    SCOPED_TRACE(int(v));
    const Bytes b = Encode(v, pic);
    // The colour block holds (100, 50, 25) for every texel of alpha 128.
    const uint16_t w0 = uint16_t(b[8] | (b[9] << 8)), w1 = uint16_t(b[10] | (b[11] << 8));
    EXPECT_EQ(w0, (100 / 8) * 2048 + (50 / 4) * 32 + 25 / 8);
    EXPECT_EQ(w1, 0);
    Picture back = Decode(v, b, 4, 4);
    const uint8_t a = back.Get(0, 0)[3];
    EXPECT_EQ(a, v == Variant::Dxt4 ? 128 : 136);  // explicit alpha keeps 8 of 128 -> 8 x 17
    // 99, 48, 24 over the alpha read back.
    EXPECT_EQ(back.Get(0, 0), (std::array<uint8_t, 4>{uint8_t(24 * 255 / a), uint8_t(48 * 255 / a),
                                                      uint8_t(99 * 255 / a), a}));
    EXPECT_EQ(back.Get(3, 3), (std::array<uint8_t, 4>{0, 0, 0, 0}));
  }
  // Channels that would pass 255 stop there.
  Picture bright(1, 1, {200, 10, 255, 20});
  DxtCodec::UnpremultiplyAlpha(bright.Pixels.data(), 4, 1, 1);
  EXPECT_EQ(bright.Get(0, 0), (std::array<uint8_t, 4>{255, 127, 255, 20}));
}
