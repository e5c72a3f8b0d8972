/*
 * Checks an image class whose pixels sit in one block of rows padded to four bytes, with a palette
 * and properties kept beside them. Each test builds its own images with CreateNewImage, then reads
 * the raw bytes through Pointer() and compares them with values worked out by hand. Creation is
 * wrapped in ASSERT_TRUE because the reads that follow need a block to exist. The tests share no
 * images; the thread count of the pool is the one setting that reaches beyond a single test.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "image/cimage.h"
#include "image/ops/thread_pool.h"
#include "image/utility_pixel.h"

namespace {

TEST(CImageCreate, StrideFollowsBitCount) {
  struct Case { int32_t width; int bits; int32_t stride; };
  // Rows round up to whole 32-bit units: 5 px at 24 bits is 120 bits, so 128 bits or 16 bytes; 33
  // px at 1 bit needs two units, so 8 bytes.
  const Case cases[] = {
      {1, 1, 4}, {1, 4, 4}, {1, 8, 4}, {1, 16, 4}, {1, 24, 4}, {1, 32, 4},
      {5, 24, 16}, {5, 32, 20}, {3, 4, 4}, {10, 1, 4}, {33, 1, 8}, {9, 4, 8}, {3, 16, 8}, {7, 8, 8},
  };
  for (const Case& c : cases) {
    CImage img;
    ASSERT_TRUE(img.CreateNewImage(c.width, 2, c.bits, 0));
    EXPECT_EQ(img.Stride(), c.stride) << c.width << " px at " << c.bits << " bits";
    EXPECT_EQ(img.Image()->Stride(), c.stride);
  }
}

TEST(CImageCreate, RefusedSizesKeepOldPixels) {
  CImage img;
  ASSERT_TRUE(img.CreateNewImage(4, 4, 24, 0x0000FF));
  const uint8_t* before = img.Pointer();
  struct Case { int32_t w, h, bits; };
  // Besides empty, negative and unsupported depths, the last three are too big: 40000 x 40000 x 4
  // is 6.4 billion bytes, and 65536 x 65536 is 2^32, which would wrap to 0 in 32-bit arithmetic.
  const Case refused[] = {{0, 10, 24}, {10, 0, 24}, {-3, 10, 8}, {10, 10, 2}, {10, 10, 0},
                          {10, 10, 48}, {40000, 40000, 32}, {0x7FFFFFFF, 1, 8}, {65536, 65536, 8}};
  for (const Case& c : refused) {
    EXPECT_FALSE(img.CreateNewImage(c.w, c.h, c.bits, 0)) << c.w << "x" << c.h << "@" << c.bits;
    // A refusal must come before the old block is released, so size, address and contents all have
    // to survive.
    EXPECT_EQ(img.Width(), 4);
    EXPECT_EQ(img.Pointer(), before);
    EXPECT_EQ(img.Pointer()[2], 255);
  }
}

TEST(CImageCreate, DefaultPalettesAndFormats) {
  CImage grey;
  ASSERT_TRUE(grey.CreateNewImage(3, 3, 8, 0));
  // Eight-bit images report a grey format of their own, while the underlying Image object sees
  // them as plain indexed.
  EXPECT_EQ(grey.PixelFormat(), PixelFormat8bppGray);
  EXPECT_EQ(grey.Image()->Format(), PixelFormat8bppIndexed);
  EXPECT_EQ(grey.Palette().Count, 256u);
  EXPECT_EQ(grey.Palette().Flags, 2u);
  EXPECT_EQ(grey.Palette().Entries[0], 0xFF000000u);
  // The default ramp maps index i to grey level i with full alpha: 200 is 0xC8 in each channel.
  EXPECT_EQ(grey.Palette().Entries[200], 0xFFC8C8C8u);
  EXPECT_EQ(grey.Section()->ColorTable()[200].Green, 200);
  EXPECT_EQ(grey.Image()->Palette().Entries[200], 0xFFC8C8C8u);

  CImage mono;
  ASSERT_TRUE(mono.CreateNewImage(3, 3, 1, 0));
  EXPECT_EQ(mono.PixelFormat(), PixelFormat1bppIndexed);
  EXPECT_EQ(mono.Palette().Count, 2u);
  EXPECT_EQ(mono.Palette().Entries[0], 0xFF000000u);
  EXPECT_EQ(mono.Palette().Entries[1], 0xFFFFFFFFu);

  const std::pair<int, int32_t> formats[] = {{4, PixelFormat4bppIndexed}, {16, PixelFormat16bppRGB555},
                                             {24, PixelFormat24bppRGB}, {32, PixelFormat32bppARGB}};
  for (auto [bits, format] : formats) {
    CImage img;
    ASSERT_TRUE(img.CreateNewImage(2, 2, bits, 0));
    EXPECT_EQ(img.PixelFormat(), format);
    EXPECT_EQ(img.Resolution(), 72.0f);
    EXPECT_NE(img.Handle(), 0u);
  }
}

TEST(CImageCreate, FillColourByFormat) {
  CImage rgb;
  ASSERT_TRUE(rgb.CreateNewImage(5, 2, 24, 0x0000FF));
  for (int32_t y = 0; y < 2; ++y)
    for (int32_t x = 0; x < 5; ++x) {
      // The fill colour 0x0000FF has red in its low byte, but pixels are stored blue, green, red,
      // so red lands in p[2].
      const uint8_t* p = rgb.Pointer() + y * rgb.Stride() + x * 3;
      EXPECT_EQ(p[0], 0);
      EXPECT_EQ(p[1], 0);
      EXPECT_EQ(p[2], 255);
    }
  // Five pixels take 15 of the 16 bytes in a row, which makes byte 15 the padding.
  EXPECT_EQ(rgb.Pointer()[15], 0) << "row padding stays 0";

  CImage argb;
  ASSERT_TRUE(argb.CreateNewImage(3, 3, 32, 0x0000FF));
  // Rows of 32-bit pixels have no padding, so one flat index can walk all nine.
  for (int i = 0; i < 9; ++i) {
    EXPECT_EQ(argb.Pointer()[i * 4 + 2], 255);
    EXPECT_EQ(argb.Pointer()[i * 4 + 3], 0) << "a drawn fill leaves alpha 0";
  }

  CImage grey;
  ASSERT_TRUE(grey.CreateNewImage(2, 2, 8, 0x808080));
  EXPECT_EQ(grey.Pointer()[0], 128);

  CImage hi;
  ASSERT_TRUE(hi.CreateNewImage(2, 1, 16, 0x00FF00));
  uint16_t v;
  std::memcpy(&v, hi.Pointer(), 2);
  // Green fills bits 5 to 9 in RGB555, and 255 scales down to the five-bit maximum of 31.
  EXPECT_EQ(v, 31u << 5);

  for (int bits : {1, 4}) {
    CImage low;
    ASSERT_TRUE(low.CreateNewImage(8, 2, bits, 0xFFFFFF));
    EXPECT_EQ(low.Pointer()[0], 0) << "colour ignored at " << bits << " bits";
  }
}

TEST(CImageClone, CopiesPixelsPaletteAndProperties) {
  CImage src;
  ASSERT_TRUE(src.CreateNewImage(4, 3, 8, 0));
  ColorPalette p;
  p.Count = 3;
  p.Flags = 0;
  p.Entries[0] = 0xFF112233;
  p.Entries[1] = 0xFF445566;
  p.Entries[2] = 0xFF778899;
  src.SetPalette(p);
  src.SetPixelFormat(PixelFormat8bppIndexed);
  // The stride is 4, so byte 5 is column 1 of row 1.
  src.Pointer()[5] = 2;
  src.SetFileName("/tmp/a.bmp");
  src.SetRawImageFormat(1);
  src.SetBmp16PixelFormat(3);
  src.SetResolution(300);
  src.SetLeft(7);
  src.SetPropertyBuffer({1, 2, 3});
  src.SetPropertyCount(1);

  CImagePtr clone = src.CloneImage();
  EXPECT_EQ(clone->PixelFormat(), PixelFormat8bppIndexed);
  EXPECT_EQ(clone->Palette().Count, 3u);
  EXPECT_EQ(clone->Palette().Entries[1], 0xFF445566u);
  EXPECT_EQ(clone->Section()->ColorTable()[1].Red, 0x44);
  EXPECT_EQ(clone->Pointer()[5], 2);
  EXPECT_NE(clone->Pointer(), src.Pointer());
  EXPECT_EQ(clone->FileName(), "/tmp/a.bmp");
  // These two settings were 1 and 3 on the source; a clone starts again from 0, unlike file name,
  // resolution and left.
  EXPECT_EQ(clone->RawImageFormat(), 0);
  EXPECT_EQ(clone->Bmp16PixelFormat(), 0);
  EXPECT_EQ(clone->Resolution(), 300.0f);
  EXPECT_EQ(clone->Left(), 7);
  EXPECT_EQ(clone->GetPropertyBuffer(), (std::vector<uint8_t>{1, 2, 3}));
  EXPECT_TRUE(clone->IsSelectionEmpty());

  CImage empty;
  CImagePtr emptyClone = empty.CloneImage();
  EXPECT_EQ(emptyClone->Handle(), 0u);
  EXPECT_EQ(emptyClone->Width(), 0);
}

// Blocks large enough to be copied in slices on the pool, the last slice a short one:
// every byte lands where it was, on one thread and on several.
TEST(CImageClone, LargeBlocksCopyWholeAtAnyThreadCount) {
  CImage src;
  ASSERT_TRUE(src.CreateNewImage(2999, 1001, 24, 0));
  const size_t bytes = size_t(src.Stride()) * size_t(src.Height());
  // i * 131 alone repeats every 256 bytes; the i >> 12 term shifts the pattern by one every 4096,
  // so a slice landing 4096 bytes off compares unequal.
  for (size_t i = 0; i < bytes; ++i) src.Pointer()[i] = uint8_t(i * 131 + (i >> 12));
  for (int32_t threads : {1, 3, 0}) {
    SCOPED_TRACE(threads);
    ThreadPool::SetThreadCount(threads);
    CImagePtr clone = src.CloneImage();
    ASSERT_TRUE(clone->Pointer());
    EXPECT_EQ(std::memcmp(clone->Pointer(), src.Pointer(), bytes), 0);
    // Wiping the clone first means the second comparison can't pass on bytes left from CloneImage.
    clone->ClearImage();
    src.CloneToImage(*clone);
    EXPECT_EQ(std::memcmp(clone->Pointer(), src.Pointer(), bytes), 0);
  }
  ThreadPool::SetThreadCount(0);
}

TEST(CImagePalette, CopyToZeroesTailCopyFromKeepsIt) {
  CImage a, b;
  ASSERT_TRUE(a.CreateNewImage(2, 2, 8, 0));
  ASSERT_TRUE(b.CreateNewImage(2, 2, 8, 0));
  ColorPalette p = a.Palette();
  p.Count = 2;
  a.SetPalette(p);
  a.CopyPaletteTo(b);
  EXPECT_EQ(b.Palette().Count, 2u);
  EXPECT_EQ(b.Palette().Entries[1], 0xFF010101u);
  // b began with a full 256-entry ramp, so a 0 here shows the copy cleared what lay past the two
  // entries in use.
  EXPECT_EQ(b.Palette().Entries[5], 0u);

  CImage c;
  ASSERT_TRUE(c.CreateNewImage(2, 2, 8, 0));
  c.CopyPaletteFrom(a);
  EXPECT_EQ(c.Palette().Count, 2u);
  EXPECT_EQ(c.Palette().Entries[5], 0xFF050505u) << "entries past Count keep their values";
}

TEST(CImageAlpha, CheckAlphaOnlyWhenAllZero) {
  CImage img;
  ASSERT_TRUE(img.CreateNewImage(3, 2, 32, 0));
  // Byte 19 is the alpha of pixel 4. One non-zero alpha marks the channel as in use, so CheckAlpha
  // must leave the zeros of the other pixels alone.
  img.Pointer()[4 * 4 + 3] = 1;
  img.CheckAlpha();
  EXPECT_EQ(img.Pointer()[3], 0);
  img.Pointer()[4 * 4 + 3] = 0;
  img.CheckAlpha();
  for (int i = 0; i < 6; ++i) EXPECT_EQ(img.Pointer()[i * 4 + 3], 255);

  CImage rgb;
  ASSERT_TRUE(rgb.CreateNewImage(3, 1, 24, 0));
  rgb.SetAlphaChannelToMaxValue();
  rgb.CheckAlpha();
  EXPECT_EQ(rgb.Pointer()[3], 0) << "24-bit images are left alone";
  // Unlike the two calls above, FillAlpha writes whatever the depth: byte 3 is set although it is
  // the blue of the second pixel here.
  rgb.FillAlpha();  // must stay inside the 12-byte block
  EXPECT_EQ(rgb.Pointer()[3], 255);
}

TEST(CImageLifecycle, DisposeKeepsFormatAndPaletteAndIsIdempotent) {
  CImage img;
  ASSERT_TRUE(img.CreateNewImage(5, 5, 8, 0));
  img.DisposeResource();
  img.DisposeResource();
  EXPECT_EQ(img.Width(), 0);
  EXPECT_EQ(img.Handle(), 0u);
  EXPECT_EQ(img.Pointer(), nullptr);
  EXPECT_EQ(img.Hdc(), nullptr);
  EXPECT_EQ(img.Stride(), 8);
  EXPECT_EQ(img.PixelFormat(), PixelFormat8bppGray);
  EXPECT_EQ(img.Palette().Count, 256u);
  // With no block left, both calls must return without writing; reaching the end of the test is
  // the check.
  img.ClearImage();
  img.FillSolidColor(3);
}

TEST(CImageBuffer, ClearFillAndCloneTo) {
  CImage a, b, small;
  ASSERT_TRUE(a.CreateNewImage(3, 3, 24, 0));
  ASSERT_TRUE(b.CreateNewImage(3, 3, 24, 0));
  ASSERT_TRUE(small.CreateNewImage(2, 2, 24, 0));
  a.FillSolidColor(9);
  // The last byte, 35, is row padding, so the fill covers the whole block and not just the pixels.
  EXPECT_EQ(a.Pointer()[a.Stride() * 3 - 1], 9);
  a.CloneToImage(b);
  EXPECT_EQ(b.Pointer()[20], 9);
  a.CloneToImage(small);  // another size: nothing is copied
  EXPECT_EQ(small.Pointer()[0], 0);
  a.ClearImage();
  EXPECT_EQ(a.Pointer()[0], 0);
}

}  // namespace
