// The colour adjustments and the local corrections pinned byte for byte: each runs on a
// picture of every 24-bit colour (or on a mixed photo-like picture, with and without a
// feathered mask) and the hash of the result must stay what the written formulas give.
// A faster loop that changes one byte anywhere fails here.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <functional>
#include <vector>

#include "adjust_test_helpers.h"

namespace {

using namespace adjust_test;

// Each byte is XORed in before the multiplication, so the order of the bytes counts, and the
// product wraps modulo 2^64. Both constants are part of every expected hash below: changing either
// one invalidates them all.
uint64_t Fnv(const uint8_t* p, size_t n) {
  uint64_t h = 1469598103934665603ull;
  for (size_t i = 0; i < n; ++i) h = (h ^ p[i]) * 1099511628211ull;
  return h;
}
// Hashes whole rows of Stride() bytes, so any padding after the last pixel counts too. The palette
// is not part of the hash.
uint64_t Fnv(const CImage& img) { return Fnv(img.Pointer(), size_t(img.Stride()) * size_t(img.Height())); }

// 4096 x 4096 24-bit pixels, each colour once.
const CImage& EveryColour() {
  // Built on the first call and shared afterwards. Callers copy from it and must not adjust it,
  // which the const reference enforces.
  static CImage img;
  if (!img.Pointer()) {
    EXPECT_TRUE(img.CreateNewImage(4096, 4096, 24, 0));
    for (uint32_t c = 0; c < (1u << 24); ++c) {
      // A row is 4096 * 3 = 12288 bytes, already a multiple of four, so rows follow each other
      // without padding and colour c sits at byte c * 3.
      uint8_t* p = img.Pointer() + size_t(c) * 3;
      // Blue is stored first: c = 0x010203 becomes the bytes 3, 2, 1, that is red 1, green 2, blue
      // 3.
      p[0] = uint8_t(c), p[1] = uint8_t(c >> 8), p[2] = uint8_t(c >> 16);
    }
  }
  return img;
}

// Smooth light and dark regions with fine noise over them, so that local means differ
// from the pixels; 32-bit pictures get an alpha that varies too.
uint8_t Mixed(int32_t x, int32_t y, int32_t i) {
  // The unsigned product wraps, and the shift keeps its top five bits, so the noise lies in 0..31.
  const uint32_t noise = (uint32_t(x) * 7919u + uint32_t(y) * 104729u + uint32_t(i) * 613u) * 2654435761u >> 27;
  if (i == 3) return uint8_t((x * 3 + y) % 256);
  // Patches 151 by 97 pixels large step by 50, smaller ones by 6, and a ramp adds 0..19. The base
  // reaches at most 200 + 12 + 19 = 231; with noise 31 that makes 262, hence the limit to 255
  // below.
  const int32_t base = ((x / 151 + y / 97 + i / 2) % 5) * 50 + (x / 37 + y / 23 + i) % 3 * 6 + (x + 2 * y) % 20;
  return uint8_t(std::min(255, int32_t(base + noise)));
}

struct Case {
  const char* Name;
  // Returns nothing, so the adjustment's own success flag is dropped. Check notices a refused run
  // because the picture is unchanged.
  std::function<void(CImage&)> Run;
  uint64_t Expected;
};

void Check(CImage& img, const Case& c) {
  const uint64_t before = Fnv(img);
  c.Run(img);
  const uint64_t got = Fnv(img);
  // Without this, the hash of an untouched picture could be pinned as an expected result and the
  // case would then test nothing.
  EXPECT_NE(got, before) << c.Name << " changed nothing";
  // The new hash is printed in hexadecimal, the form used in the case lists, so an intended change
  // of the formulas can be carried over from the failure message.
  EXPECT_EQ(got, c.Expected) << c.Name << ": 0x" << std::hex << got;
}

// Spreads the values over -span..span without randomness. With step 13 and span 30 they run -30,
// -17, -4, 9, 22, then wrap to -26, since 65 % 61 = 4. The cast comes before the subtraction
// because size_t cannot go below zero.
CImage::SelectiveColorValues Spread(int32_t step, int32_t span) {
  CImage::SelectiveColorValues v{};
  for (size_t k = 0; k < v.size(); ++k) v[k] = int32_t(k * size_t(step) % size_t(2 * span + 1)) - span;
  return v;
}

TEST(ColourAdjustBytes, EveryColourThroughEachAdjustment) {
  const std::vector<Case> cases = {
      {"hls", [](CImage& i) { i.AdjustHLS(60, 20, -10, false); }, 0xa49e1b924c881131ull},
      {"hls far", [](CImage& i) { i.AdjustHLS(-170, -80, 70, false); }, 0xdf8a0168dde561e2ull},
      {"hls colorize", [](CImage& i) { i.AdjustHLS(-75, 35, -20, true); }, 0x6388826f0c53a5aull},
      {"balance lum", [](CImage& i) { i.ColorBalance(20, -10, 5, 30, 0, -40, -20, 10, 50, true); }, 0x27cca5b85328fc30ull},
      {"balance", [](CImage& i) { i.ColorBalance(-80, 60, 5, 30, -100, 40, -80, 10, 100, false); }, 0x7ff1ed1524e7edbbull},
      {"selective relative", [](CImage& i) { i.SelectiveColor(Spread(13, 30), false); }, 0x2d73d2b82836f7c9ull},
      {"selective absolute", [](CImage& i) { i.SelectiveColor(Spread(17, 100), true); }, 0x22c242d9caa6ef84ull},
      {"selective wide", [](CImage& i) { i.SelectiveColor(Spread(29, 100), false); }, 0x1f67f731a2685295ull},
      {"black and white", [](CImage& i) { i.BlackAndWhite(40, 60, 40, 60, 20, 80, true, 30, 50); }, 0x4232e74ecff1b0c5ull},
      {"black and white far", [](CImage& i) { i.BlackAndWhite(-200, 300, 120, -50, 250, -150, false, 0, 0); }, 0x9fde56b8a52f2c01ull},
      {"mixer", [](CImage& i) { i.ChannelMixer(60, 30, 10, -5, 20, 80, 0, 3, -20, 40, 90, 7); }, 0x8762411785917588ull},
      {"mixer far", [](CImage& i) { i.ChannelMixer(-200, 200, 150, 100, 200, -170, 30, -100, 33, 33, 33, 0); }, 0x695cead458665eddull},
      {"gradient", [](CImage& i) {
         // The casts are required: these constants exceed the largest int32_t, and braces reject a
         // narrowing conversion.
         i.GradientMap({int32_t(0xFF14283Cu), int32_t(0xFFE6B40Au)}, {0.f, 1.f}, false, false);
       }, 0x1dc848b582677883ull},
      {"gradient dither", [](CImage& i) {
         i.GradientMap({int32_t(0xFF203040), int32_t(0xFFE0A010), -1}, {0.f, 0.4f, 1.f}, true, true);
       }, 0xbec6b50667d61f2full},
  };
  CImage img;
  ASSERT_TRUE(img.CreateNewImage(4096, 4096, 24, 0));
  const size_t bytes = size_t(img.Stride()) * size_t(img.Height());
  Selected everything(img);  // the default state: the whole image
  for (const Case& c : cases) {
    // Adjustments work in place, so each case needs the full set of colours back. Both pictures
    // have the same size and depth, so one copy of all rows is enough.
    std::memcpy(img.Pointer(), EveryColour().Pointer(), bytes);
    Check(img, c);
  }
  img.SetSelection(nullptr);
}

TEST(ColourAdjustBytes, LocalCorrectionsOnAMixedPicture) {
  // Only the radius varies between the pinned cases. It is captured by value because the returned
  // function outlives this call.
  const auto shadows = [](int32_t radius) {
    return [radius](CImage& i) { i.ShadowHighlight(35, 50, 90, 40, 50, 20, radius, 150, 100, 100); };
  };
  const auto haze = [](int32_t radius) { return [radius](CImage& i) { i.HazeRemoveal(radius); }; };
  struct Picture {
    int32_t Format;
    bool Feathered;
    bool FullRowsToo;  // some feathered rows fully selected
    std::vector<Case> Cases;
  };
  const std::vector<Picture> pictures = {
      {PixelFormat24bppRGB, false, false,
       {{"shadows r0", shadows(0), 0x220e3bc595f9998bull}, {"shadows r3", shadows(3), 0x4818b5c04f167d41ull}, {"shadows r60", shadows(60), 0xddfc81a7247d3f4bull},
        {"shadows defaults", [](CImage& i) { i.ShadowHighlight(35, 50, 90, 0, 50, 0, 30, 100, 100, 100); }, 0xa7a15be9873e2a99ull},
        {"haze r0", haze(0), 0xf8774ea80f77ab53ull}, {"haze r3", haze(3), 0xc2abf11e86ce317cull}, {"haze r60", haze(60), 0x8934cb4edc0c8e61ull}}},
      {PixelFormat24bppRGB, true, false, {{"shadows feathered", shadows(5), 0xeb1dd9145ef43ceaull}}},
      {PixelFormat24bppRGB, true, true,
       {{"gradient dither feathered", [](CImage& i) {
           i.GradientMap({int32_t(0xFF203040), int32_t(0xFFE0A010), -1}, {0.f, 0.4f, 1.f}, false, true);
         }, 0x60c0abe2279f324cull}}},
      {PixelFormat32bppARGB, false, false, {{"shadows 32", shadows(4), 0xc0add60540dd018bull}, {"haze 32", haze(4), 0x8858382f7d88aa16ull}}},
      {PixelFormat8bppGray, false, false, {{"shadows grey", shadows(4), 0x909d3c4ee7c8d692ull}}},
  };
  for (const Picture& pic : pictures)
    for (const Case& c : pic.Cases) {
      // Every case gets a fresh picture and selection, so no hash depends on the cases that ran
      // before it.
      CImage img;
      ASSERT_TRUE(Make(img, pic.Format, 613, 401, Mixed));
      Selected sel(img);
      // Bands of seven rows start every nine rows, which leaves two unselected rows between them.
      // The mask byte is y * 3 modulo 256, so the band at 109 gets 327 - 256 = 71. With
      // FullRowsToo, bands whose y divides by four, such as 28, get 255 instead.
      if (pic.Feathered)
        for (int32_t y = 10; y < 390; y += 9) sel.Select(img, 20, y, 590, y + 6, uint8_t(pic.FullRowsToo && y % 4 == 0 ? 255 : y * 3));
      Check(img, c);
      img.SetSelection(nullptr);
    }
}

}  // namespace
