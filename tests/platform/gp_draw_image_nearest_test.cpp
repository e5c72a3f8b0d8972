// Nearest-pixel draws pinned to their bytes: shrinking and enlarging, both sampling
// offsets, mirrored on either axis or both, from a block of the source and partly off
// the destination, on one thread and on several.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <random>

#include "image/cimage.h"
#include "image/ops/thread_pool.h"
#include "platform/gp_draw_image.h"
#include "support/golden_table.h"

namespace {

// Each case draws a 97 x 61 noise bitmap into a fresh 70 x 50 image; the one-thread checksum must
// equal the pinned one, and three threads must reproduce it.
TEST(GpDrawImageNearest, PinnedBytes) {
  struct Case { int32_t X, Y, W, H, Sx, Sy, Sw, Sh; bool Half; uint32_t Sum; };
  // A negative Sw or Sh mirrors that axis. The last case takes 20 x 20 from (90, 55), past the
  // source's right edge (90 + 20 = 110 > 97).
  const Case cases[] = {
      {0, 0, 70, 50, 0, 0, 97, 61, true, 0xC1585BFEu},     {0, 0, 70, 50, 0, 0, 97, 61, false, 0x598D654Cu},
      {0, 0, 70, 50, 3, 5, 31, 23, true, 0x486F5498u},     {0, 0, 70, 50, 3, 5, 31, 23, false, 0x21087A3Cu},
      {70, 0, 70, 50, 0, 0, -97, 61, true, 0xFF88D6C0u},   {0, 50, 70, 50, 0, 0, 97, -61, false, 0x2C457EECu},
      {80, 55, 90, 60, 7, 2, -80, -50, true, 0x5156CB91u}, {80, 55, 90, 60, 7, 2, -80, -50, false, 0xC9BE7118u},
      {12, -7, 41, 77, 60, 30, 37, 31, true, 0x891EBC9Bu}, {0, 0, 70, 50, 90, 55, 20, 20, true, 0x8CF3503Du},
  };
  CImagePtr src = golden::Fixture(golden::Rgb24, 97, 61);
  // The pinned sums depend on this seed; the standard fixes mt19937's sequence, so every library
  // gives the same noise.
  std::mt19937 rng(5);
  for (int64_t i = 0; i < int64_t(src->Stride()) * src->Height(); ++i) src->Pointer()[i] = uint8_t(rng());
  const bool print = std::getenv("TL_GOLDEN_PRINT") != nullptr;
  for (const Case& c : cases) {
    uint32_t first = 0;
    // One thread comes first because it sets the sum the threaded draw is compared with.
    for (int32_t threads : {1, 3}) {
      ThreadPool::SetThreadCount(threads);
      CImagePtr dst = CImage::New();
      ASSERT_TRUE(dst->CreateNewImage(70, 50, 24, 0x102030));
      src->Render(*dst->Hdc(), c.X, c.Y, c.W, c.H, c.Sx, c.Sy, c.Sw, c.Sh, platform::InterpolationMode::NearestNeighbor,
                  c.Half ? platform::PixelOffsetMode::HighQuality : platform::PixelOffsetMode::Default, 255, 0, true);
      const uint32_t sum = golden::Checksum(dst);
      if (threads == 1) {
        first = sum;
        // Prints the sums in case order, written as in the table, instead of checking them.
        if (print) std::printf("0x%08Xu\n", sum);
        else EXPECT_EQ(sum, c.Sum) << c.X << "," << c.Y << " " << c.W << "x" << c.H << " from " << c.Sx << "," << c.Sy
                                   << " " << c.Sw << "x" << c.Sh << (c.Half ? " half" : "");
      } else {
        EXPECT_EQ(sum, first) << "on " << threads << " threads";
      }
    }
  }
  // The thread count outlives this test, so it isn't left at 3 for those that follow.
  ThreadPool::SetThreadCount(0);
}

}  // namespace
