// Resampling and turns of pictures large enough for many bands of rows: the bytes are
// pinned (checksums of the single-threaded row walk the operations had before they
// were split over threads) and must not depend on the number of threads.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "image/cimage.h"
#include "image/ops/thread_pool.h"
#include "support/golden_table.h"

namespace {

using namespace golden;

// Odd sizes: partial bytes, row padding and no band boundary on a round number.
constexpr int32_t kW = 641, kH = 483;

struct Case {
  std::string Name;
  Fmt Format;
  std::function<void(CImage&)> Run;
  uint32_t Expected;
};

void Resample(CImage& img, int32_t w, int32_t h, int32_t method) { ASSERT_TRUE(img.Resample(w, h, method)); }

std::vector<Case> Cases() {
  std::vector<Case> cases;
  struct Size { const char* Name; int32_t W, H; };
  const Size sizes[] = {{"50%", kW / 2, kH / 2}, {"200%", kW * 2, kH * 2}, {"odd", 397, 701}};
  struct Method { const char* Name; int32_t Code; };
  const Method methods[] = {{"nearest", 5}, {"bilinear", 3}, {"bicubic", 4}, {"hq bilinear", 6}, {"hq bicubic", 7}};
  for (Fmt f : {Grey8, Rgb24, Argb32, Pal8, Rgb555, Pal4, Mono1})
    for (const Size& s : sizes)
      for (const Method& m : methods) {
        // The other formats reach the same filters through their colours.
        if (f != Grey8 && f != Rgb24 && f != Argb32 && m.Code != 5 && m.Code != 7) continue;
        if ((f == Pal4 || f == Mono1) && m.Code != 5) continue;
        cases.push_back({std::string(m.Name) + " " + s.Name, f, [s, m](CImage& img) { Resample(img, s.W, s.H, m.Code); }, 0});
      }
  for (Fmt f : {Grey8, Rgb24, Argb32, Pal8, Rgb555})
    for (int32_t angle : {30, -17, 200}) {
      cases.push_back({"turn " + std::to_string(angle), f, [angle](CImage& img) { ASSERT_TRUE(img.Rotate(angle, 0x3080F0)); }, 0});
    }
  return cases;
}

// Checksums of Cases() in order, from the single-threaded walk.
const uint32_t kExpected[] = {
    0x1B385B32u,  // Grey8 nearest 50%
    0x11845623u,  // Grey8 bilinear 50%
    0x42FD84F1u,  // Grey8 bicubic 50%
    0x800E0A15u,  // Grey8 hq bilinear 50%
    0xB12CF48Bu,  // Grey8 hq bicubic 50%
    0x91AF57F5u,  // Grey8 nearest 200%
    0x041E8DDFu,  // Grey8 bilinear 200%
    0x62363DCAu,  // Grey8 bicubic 200%
    0x041E8DDFu,  // Grey8 hq bilinear 200%
    0x62363DCAu,  // Grey8 hq bicubic 200%
    0xC68DE2E1u,  // Grey8 nearest odd
    0xCD954F57u,  // Grey8 bilinear odd
    0x72017ABEu,  // Grey8 bicubic odd
    0x1F565AE7u,  // Grey8 hq bilinear odd
    0x7D3A8355u,  // Grey8 hq bicubic odd
    0x6B8D4D91u,  // Rgb24 nearest 50%
    0x32553CE4u,  // Rgb24 bilinear 50%
    0x508031D7u,  // Rgb24 bicubic 50%
    0x6B274A07u,  // Rgb24 hq bilinear 50%
    0xDF289FADu,  // Rgb24 hq bicubic 50%
    0xC940DE21u,  // Rgb24 nearest 200%
    0xA8BC44DFu,  // Rgb24 bilinear 200%
    0x243716B1u,  // Rgb24 bicubic 200%
    0xA8BC44DFu,  // Rgb24 hq bilinear 200%
    0x243716B1u,  // Rgb24 hq bicubic 200%
    0x27A01C80u,  // Rgb24 nearest odd
    0x98883D52u,  // Rgb24 bilinear odd
    0x5EE8A6CAu,  // Rgb24 bicubic odd
    0xE1BB8D3Fu,  // Rgb24 hq bilinear odd
    0x2A2ED7B1u,  // Rgb24 hq bicubic odd
    0xD24AE5F5u,  // Argb32 nearest 50%
    0x985064E3u,  // Argb32 bilinear 50%
    0xF54555D1u,  // Argb32 bicubic 50%
    0x148312EEu,  // Argb32 hq bilinear 50%
    0xEAB45F2Eu,  // Argb32 hq bicubic 50%
    0xFB52DAD7u,  // Argb32 nearest 200%
    0x2D057D5Fu,  // Argb32 bilinear 200%
    0xBA873575u,  // Argb32 bicubic 200%
    0x2D057D5Fu,  // Argb32 hq bilinear 200%
    0xBA873575u,  // Argb32 hq bicubic 200%
    0x48674B06u,  // Argb32 nearest odd
    0xE5BF9D58u,  // Argb32 bilinear odd
    0x648D9256u,  // Argb32 bicubic odd
    0x4349DF43u,  // Argb32 hq bilinear odd
    0x52D8557Cu,  // Argb32 hq bicubic odd
    0xB78ADF89u,  // Pal8 nearest 50%
    0x617ACFE9u,  // Pal8 hq bicubic 50%
    0xAF56B598u,  // Pal8 nearest 200%
    0xD8D79FF4u,  // Pal8 hq bicubic 200%
    0xE4B0C343u,  // Pal8 nearest odd
    0xA6DDB2A9u,  // Pal8 hq bicubic odd
    0x1AE5D140u,  // Rgb555 nearest 50%
    0xFE2E8C7Eu,  // Rgb555 hq bicubic 50%
    0xC9D10CB4u,  // Rgb555 nearest 200%
    0x4A1CFA53u,  // Rgb555 hq bicubic 200%
    0xDF60F2A8u,  // Rgb555 nearest odd
    0x6F626B97u,  // Rgb555 hq bicubic odd
    0x07F037D1u,  // Pal4 nearest 50%
    0xC02BE204u,  // Pal4 nearest 200%
    0x511C4F89u,  // Pal4 nearest odd
    0x0DB7110Du,  // Mono1 nearest 50%
    0xB56171B1u,  // Mono1 nearest 200%
    0x6719BDF3u,  // Mono1 nearest odd
    0x36380430u,  // Grey8 turn 30
    0x8B044ADCu,  // Grey8 turn -17
    0xEC5E187Du,  // Grey8 turn 200
    0xF151DD0Fu,  // Rgb24 turn 30
    0x9969F32Eu,  // Rgb24 turn -17
    0x3269DE56u,  // Rgb24 turn 200
    0x7E620953u,  // Argb32 turn 30
    0x03E883E1u,  // Argb32 turn -17
    0x4E98171Du,  // Argb32 turn 200
    0x7AC3D63Fu,  // Pal8 turn 30
    0x2AE4E934u,  // Pal8 turn -17
    0x0ED5B2FCu,  // Pal8 turn 200
    0x40C49291u,  // Rgb555 turn 30
    0x3388CD05u,  // Rgb555 turn -17
    0xB522C15Bu,  // Rgb555 turn 200
};

TEST(GeometryThreads, PinnedBytesOnAnyThreadCount) {
  const std::vector<Case> cases = Cases();
  const bool print = std::getenv("TL_GOLDEN_PRINT") != nullptr;
  ASSERT_TRUE(print || std::size(kExpected) == cases.size());
  for (size_t i = 0; i < cases.size(); ++i) {
    const Case& c = cases[i];
    const CImagePtr source = Fixture(c.Format, kW, kH);
    uint32_t first = 0;
    for (int32_t threads : {1, 2, 8}) {
      ThreadPool::SetThreadCount(threads);
      CImagePtr img = source->CloneImage();
      c.Run(*img);
      const uint32_t sum = Checksum(img);
      if (threads == 1) {
        first = sum;
        if (print) std::printf("    0x%08Xu,  // %s %s\n", sum, NameOf(c.Format), c.Name.c_str());
        else EXPECT_EQ(sum, kExpected[i]) << i << ": " << NameOf(c.Format) << " " << c.Name;
      } else {
        EXPECT_EQ(sum, first) << i << ": " << NameOf(c.Format) << " " << c.Name << " on " << threads << " threads";
      }
    }
  }
  ThreadPool::SetThreadCount(0);
}

}  // namespace
