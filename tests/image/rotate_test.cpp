/*
 * Checks quarter turns, half turns, flips and the turn by any angle on small and large pictures:
 * where pixels land, new sizes, formats, palettes, row padding and the events sent. A test builds
 * a picture, turns it or a clone of it, and compares the result with the old pixels through a
 * mapping from new position to old, or with values worked out by hand. Where events matter, the
 * listener is added after the picture is set up, so its entries belong to the turn alone. The
 * thread count is shared state, so the test that changes it sets it to 0 at its end.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <vector>

#include "image/cimage.h"
#include "image/ops/thread_pool.h"
#include "image/mode_test_helpers.h"
#include "platform/pixel_access.h"
#include "support/golden_table.h"

namespace {

using modetest::At;
using modetest::Events;
using modetest::Make;
using modetest::PaletteOf;
using modetest::SetBgr;
using modetest::SetBgra;

using golden::Fixture;
using golden::Fmt;

// Gives the stored value rather than a colour: the palette index below 8 bits, otherwise the
// pixel's bytes copied into a zeroed word. A 24-bit pixel fills three bytes and leaves the fourth
// 0, so equal values mean equal stored bytes. A pixel may have at most 32 bits, the size of v.
uint32_t PixelValue(const CImage& img, int32_t x, int32_t y) {
  const int bits = img.Section()->BitCount();
  const uint8_t* row = img.Pointer() + int64_t(y) * img.Stride();
  if (bits < 8) return platform::ReadIndex(row, x, bits);
  uint32_t v = 0;
  std::memcpy(&v, row + int64_t(x) * (bits / 8), size_t(bits / 8));
  return v;
}

// The sizes are asserted first because the loops run over a's size and read b at the same
// positions. A failing ASSERT leaves this helper only; the calling test carries on.
void ExpectSamePixels(const CImage& a, const CImage& b, const char* what) {
  ASSERT_EQ(a.Width(), b.Width()) << what;
  ASSERT_EQ(a.Height(), b.Height()) << what;
  for (int32_t y = 0; y < a.Height(); ++y)
    for (int32_t x = 0; x < a.Width(); ++x) ASSERT_EQ(PixelValue(a, x, y), PixelValue(b, x, y)) << what << " " << x << "," << y;
}

TEST(RotateQuarter, MappingsInEveryFormat) {
  for (int32_t format = 0; format < golden::kFormatCount; ++format) {
    const Fmt f = Fmt(format);
    // 11 x 6 has unequal sides, so a turn that forgot to exchange width and height shows at once,
    // and an odd width leaves the last byte of a row part used in formats below 8 bits.
    CImagePtr old = Fixture(f, 11, 6);
    CImagePtr cw = old->CloneImage(), ccw = old->CloneImage(), half = old->CloneImage();
    ASSERT_TRUE(cw->Rotate270());
    ASSERT_TRUE(ccw->Rotate90());
    ASSERT_TRUE(half->Rotate180());
    ASSERT_EQ(cw->Width(), 6);
    ASSERT_EQ(cw->Height(), 11);
    EXPECT_EQ(cw->PixelFormat(), golden::PixelFormatOf(f));
    EXPECT_EQ(0, std::memcmp(&cw->Palette(), &old->Palette(), sizeof(ColorPalette)));
    for (int32_t y = 0; y < 11; ++y)
      for (int32_t x = 0; x < 6; ++x) {
        // Clockwise, new (0, 0) comes from old (0, 5), the bottom left corner, and new (5, 10)
        // from old (10, 0), the top right.
        ASSERT_EQ(PixelValue(*cw, x, y), PixelValue(*old, y, 5 - x)) << golden::NameOf(f);
        // Anticlockwise, new (0, 0) comes from old (10, 0) and new (5, 10) from old (0, 5).
        ASSERT_EQ(PixelValue(*ccw, x, y), PixelValue(*old, 10 - y, x)) << golden::NameOf(f);
      }
    // The half turn keeps 11 x 6, so the loop limits are exchanged here: new (0, 0) comes from old
    // (10, 5).
    for (int32_t y = 0; y < 6; ++y)
      for (int32_t x = 0; x < 11; ++x)
        ASSERT_EQ(PixelValue(*half, x, y), PixelValue(*old, 10 - x, 5 - y)) << golden::NameOf(f);
    // Four quarter turns give the starting bytes back, padding included.
    for (int i = 0; i < 3; ++i) cw->Rotate270();
    // Equal strides are needed before the block of six whole rows can be compared in one go.
    ASSERT_EQ(cw->Stride(), old->Stride());
    EXPECT_EQ(0, std::memcmp(cw->Pointer(), old->Pointer(), size_t(old->Stride()) * 6)) << golden::NameOf(f);
  }
}

// Pictures of many bands and odd rows (row padding), turned and flipped on several
// thread counts: every pixel lands where the mapping puts it, and the padding of the new
// rows is clear even where the new pixels take a freed block of dirty memory.
TEST(RotateQuarter, LargeTurnsAndFlipsOnAnyThreadCount) {
  // Rows of 1301 or 1001 pixels are no multiple of four bytes at 8, 16 or 24 bits: 1301, 2602 and
  // 3903 bytes, or 1001, 2002 and 3003 after a quarter turn.
  constexpr int32_t W = 1301, H = 1001;
  struct Op {
    const char* name;
    bool turns;  // width and height exchanged
    std::function<bool(CImage&)> run;
    std::function<void(int32_t x, int32_t y, int32_t& ox, int32_t& oy)> from;
  };
  // Each from function takes a position in the new picture and gives the old one it was filled
  // from. Clockwise, new (0, 0) gives ox = 0, oy = 1000. W and H are constexpr, so the lambdas can
  // read them without a capture.
  const Op ops[] = {
      {"clockwise", true, [](CImage& i) { return i.Rotate270(); },
       [](int32_t x, int32_t y, int32_t& ox, int32_t& oy) { ox = y, oy = H - 1 - x; }},
      {"anticlockwise", true, [](CImage& i) { return i.Rotate90(); },
       [](int32_t x, int32_t y, int32_t& ox, int32_t& oy) { ox = W - 1 - y, oy = x; }},
      {"half turn", false, [](CImage& i) { return i.Rotate180(); },
       [](int32_t x, int32_t y, int32_t& ox, int32_t& oy) { ox = W - 1 - x, oy = H - 1 - y; }},
      {"flip horizontal", false, [](CImage& i) { return i.FlipHorizontal(); },
       [](int32_t x, int32_t y, int32_t& ox, int32_t& oy) { ox = W - 1 - x, oy = y; }},
      {"flip vertical", false, [](CImage& i) { return i.FlipVertical(); },
       [](int32_t x, int32_t y, int32_t& ox, int32_t& oy) { ox = x, oy = H - 1 - y; }},
  };
  for (int32_t bits : {8, 16, 24, 32}) {
    CImagePtr source = Make(W, H, bits);
    const int32_t bpp = bits / 8;
    for (int32_t y = 0; y < H; ++y)
      for (int32_t x = 0; x < W * bpp; ++x) source->Pointer()[int64_t(y) * source->Stride() + x] = uint8_t(x * 7 + y * 13);
    for (const Op& op : ops)
      for (int32_t threads : {1, 2, 8}) {
        ThreadPool::SetThreadCount(threads);
        const int32_t w = op.turns ? H : W, h = op.turns ? W : H;
        // Cloned before the dirty block is made and freed, so that the clone itself cannot take
        // that block.
        CImagePtr img = source->CloneImage();
        {
          // A block of the new size let go dirty, for the turn to take.
          CImagePtr dirty = Make(w, h, bits);
          // The fill covers the whole stride, padding included, and the block is released at the
          // closing brace, just before the operation runs. Padding that the turn fails to clear
          // could then show up as 0xA5.
          std::memset(dirty->Pointer(), 0xA5, size_t(dirty->Stride()) * size_t(h));
        }
        ASSERT_TRUE(op.run(*img));
        ASSERT_EQ(img->Width(), w);
        ASSERT_EQ(img->Height(), h);
        const char* what = op.name;
        for (int32_t y = 0; y < h; ++y) {
          const uint8_t* row = img->Pointer() + int64_t(y) * img->Stride();
          for (int32_t x = 0; x < w; ++x) {
            int32_t ox = 0, oy = 0;
            op.from(x, y, ox, oy);
            // Compares a whole pixel of bpp bytes, so a swap of channels within a pixel is caught
            // as well as a wrong position.
            ASSERT_EQ(0, std::memcmp(row + int64_t(x) * bpp, source->Pointer() + int64_t(oy) * source->Stride() + int64_t(ox) * bpp,
                                     size_t(bpp)))
                << what << " " << bits << " bits, " << threads << " threads at " << x << "," << y;
          }
          // Starts at the first byte after the last pixel; at 32 bits there may be none, and the
          // loop is then empty.
          for (int32_t i = w * bpp; i < img->Stride(); ++i)
            ASSERT_EQ(row[i], 0) << what << " " << bits << " bits, padding of row " << y;
        }
      }
  }
  // The setting outlives the test, so the last count of 8 is not left for the tests that follow.
  ThreadPool::SetThreadCount(0);
}

TEST(RotateQuarter, SmallCasesAndEvents) {
  // 3 x 2 clockwise: new (x', y') = old (y', 1 - x').
  CImagePtr img = Make(3, 2, 24);
  // Blue holds the old x and green the old y, so each pixel names the place it came from. After
  // the turn new (0, 0) must read blue 0, green 1.
  for (int32_t y = 0; y < 2; ++y)
    for (int32_t x = 0; x < 3; ++x) SetBgr(*img, x, y, x, y, 7);
  Events ev;
  img->AddListener(&ev);
  ASSERT_TRUE(img->Rotate270());
  ASSERT_EQ(img->Width(), 2);
  for (int32_t y = 0; y < 3; ++y)
    for (int32_t x = 0; x < 2; ++x) {
      EXPECT_EQ(At(*img, x, y, 3)[0], y);
      EXPECT_EQ(At(*img, x, y, 3)[1], 1 - x);
    }
  // One turn sends two events. The quarter turn carries kind 1, which goes with a change of size;
  // the half turn below has kind 0 on its first event.
  ASSERT_EQ(ev.entries.size(), 2u);
  EXPECT_EQ(ev.entries[0].name, "顺时针旋转90度");
  EXPECT_EQ(ev.entries[1].kind, 1);

  // 3 x 4 by 180: every pixel at (2 - x, 3 - y), the middle column too.
  CImagePtr tall = Make(3, 4, 24);
  for (int32_t y = 0; y < 4; ++y)
    for (int32_t x = 0; x < 3; ++x) SetBgr(*tall, x, y, x, y, 0);
  Events ev2;
  tall->AddListener(&ev2);
  ASSERT_TRUE(tall->Rotate180());
  for (int32_t y = 0; y < 4; ++y)
    for (int32_t x = 0; x < 3; ++x) {
      EXPECT_EQ(At(*tall, x, y, 3)[0], 2 - x);
      EXPECT_EQ(At(*tall, x, y, 3)[1], 3 - y);
    }
  ASSERT_EQ(ev2.entries.size(), 2u);
  EXPECT_EQ(ev2.entries[0].name, "旋转180度");
  EXPECT_EQ(ev2.entries[0].kind, 0);

  // A square keeps its memory and still reports a size change.
  CImagePtr square = Make(4, 4, 8);
  const uint32_t handle = square->Handle();
  Events ev3;
  square->AddListener(&ev3);
  square->Rotate90();
  EXPECT_EQ(square->Handle(), handle);
  EXPECT_EQ(ev3.entries[0].name, "逆时针旋转90度");
  EXPECT_EQ(ev3.entries[0].kind, 1);
}

// An angle of 0 does nothing, returns false and sends no event. An angle of 90 is reported under
// the same name as Rotate90, so positive angles turn anticlockwise.
TEST(RotateAnyAngle, ZeroQuarterAngles) {
  CImagePtr img = Make(4, 3, 24);
  Events ev;
  img->AddListener(&ev);
  EXPECT_FALSE(img->Rotate(0, 0));
  EXPECT_TRUE(ev.entries.empty());
  EXPECT_TRUE(img->Rotate(90, 0));
  ASSERT_EQ(ev.entries.size(), 2u);
  EXPECT_EQ(ev.entries[0].name, "逆时针旋转90度");
  EXPECT_EQ(img->Width(), 3);
}

TEST(RotateAnyAngle, NewSizes) {
  // The new width is floor(|cos| * w + |sin| * h + 0.5), and the height has the two factors
  // exchanged. For 640 x 480 at 30 degrees that is 554.26 + 240 + 0.5, giving 794, and 320 +
  // 415.69 + 0.5, giving 736. The sign of the angle makes no difference.
  struct Case { int32_t w, h, angle, newW, newH; };
  const Case cases[] = {{100, 1, 1, 100, 3}, {640, 480, 30, 794, 736}, {640, 480, -30, 794, 736},
                        {640, 480, 360, 640, 480}, {1, 1, 45, 1, 1}};
  for (const Case& c : cases) {
    CImagePtr img = Make(c.w, c.h, 24);
    Events ev;
    img->AddListener(&ev);
    const uint32_t handle = img->Handle();
    ASSERT_TRUE(img->Rotate(c.angle, 0));
    EXPECT_EQ(img->Width(), c.newW) << c.angle;
    EXPECT_EQ(img->Height(), c.newH) << c.angle;
    // The section is kept exactly when the size stays the same, as at 360 degrees and for the
    // single pixel; any other case must come back with a new handle.
    EXPECT_EQ(img->Handle() == handle, c.newW == c.w && c.newH == c.h) << c.angle;
    ASSERT_EQ(ev.entries.size(), 2u);
    EXPECT_EQ(ev.entries[1].name, "旋转");
    EXPECT_EQ(ev.entries[1].kind, 1);
  }
}

// Unlike 0, an angle of 360 counts as a turn and returns true, yet each pixel must come back
// exactly. The back colour would show if an edge pixel were blended with the outside.
TEST(RotateAnyAngle, FullTurnGivesThePixelsBack) {
  for (Fmt f : {golden::Grey8, golden::Rgb24, golden::Argb32, golden::Rgb555, golden::Pal8, golden::Pal4}) {
    CImagePtr old = Fixture(f);
    CImagePtr img = old->CloneImage();
    ASSERT_TRUE(img->Rotate(360, platform::Rgb(1, 2, 3)));
    EXPECT_EQ(img->PixelFormat(), golden::PixelFormatOf(f));
    ExpectSamePixels(*img, *old, "360");
  }
}

TEST(RotateAnyAngle, CornersTakeTheBackColourAndEdgesBlendTowardsIt) {
  const COLORREF back = platform::Rgb(0, 255, 255);
  CImagePtr img = Make(20, 10, 24);
  img->Hdc()->FillRect({0, 0, 20, 10}, platform::Rgb(200, 100, 50));
  ASSERT_TRUE(img->Rotate(33, back));
  // Pixels are stored blue first, so Rgb(0, 255, 255) reads back as 255, 255, 0.
  EXPECT_EQ(std::vector<uint8_t>(At(*img, 0, 0, 3), At(*img, 0, 0, 3) + 3), (std::vector<uint8_t>{255, 255, 0}));
  // Every pixel lies between the picture's colour and the back colour, channel by channel.
  for (int32_t y = 0; y < img->Height(); ++y)
    for (int32_t x = 0; x < img->Width(); ++x) {
      const uint8_t* p = At(*img, x, y, 3);
      // Blue may run from 50 to 255, green from 100 to 255 and red from 0 to 200. Limits that are
      // the ends of a byte need no test.
      ASSERT_TRUE(p[0] >= 50 && p[1] >= 100 && p[1] <= 255 && p[2] <= 200) << x << "," << y;
    }

  // 32-bit corners: transparent, carrying the back colour.
  CImagePtr argb = Make(20, 10, 32);
  argb->FillAlpha();
  ASSERT_TRUE(argb->Rotate(45, platform::Rgb(9, 8, 7)));
  EXPECT_EQ(std::vector<uint8_t>(At(*argb, 0, 0, 4), At(*argb, 0, 0, 4) + 4), (std::vector<uint8_t>{7, 8, 9, 0}));
  // The result is 21 x 21, so (10, 10) is its exact middle and falls on old (9.5, 4.5), among four
  // covered pixels. Its alpha must therefore stay full.
  const int32_t cx = argb->Width() / 2, cy = argb->Height() / 2;
  EXPECT_EQ(At(*argb, cx, cy, 4)[3], 255);

  // Grey: the back colour as (B + 2G + R) / 4.
  CImagePtr grey = Make(6, 6, 8);
  ASSERT_TRUE(grey->Rotate(45, platform::Rgb(100, 50, 10)));
  EXPECT_EQ(grey->PixelFormat(), PixelFormat8bppGray);
  // The sum is 210, and the whole-number division gives 52.
  EXPECT_EQ(At(*grey, 0, 0, 1)[0], (10 + 100 + 100) / 4);
}

TEST(RotateAnyAngle, IndexedStaysIndexedWithItsExactColours) {
  // Neighbouring greys that the 16-level look-up cannot tell apart.
  std::vector<uint32_t> entries;
  // Entry i is the opaque grey 100 + i, so the halves filled with 5 and 6 below differ by a single
  // grey level, 105 against 106.
  for (uint32_t i = 0; i < 16; ++i) entries.push_back(0xFF000000u | ((100 + i) * 0x010101u));
  CImagePtr img = Make(24, 24, 8);
  img->SetPalette(PaletteOf(entries, 0));
  img->SetPixelFormat(PixelFormat8bppIndexed);
  for (int32_t y = 0; y < 24; ++y) std::memset(At(*img, 0, y, 1), y < 12 ? 5 : 6, 24);
  ASSERT_TRUE(img->Rotate(30, platform::Rgb(100, 100, 100)));
  EXPECT_EQ(img->PixelFormat(), PixelFormat8bppIndexed);
  EXPECT_EQ(img->Palette().Count, 16u);
  EXPECT_EQ(img->Palette().Flags, 0u);
  const int32_t cx = img->Width() / 2, cy = img->Height() / 2;
  // The result is 33 x 33 with its centre at (16, 16). Six rows above it lies old (14.5, 6.3),
  // well inside the upper half, and six below lies old (8.5, 16.7), inside the lower.
  EXPECT_EQ(At(*img, cx, cy - 6, 1)[0], 5);
  EXPECT_EQ(At(*img, cx, cy + 6, 1)[0], 6);
  EXPECT_EQ(At(*img, 0, 0, 1)[0], 0);  // the back colour's entry
}

TEST(RotateAnyAngle, TransparentEntryAtTheStartOfThePalette) {
  // As GIF files often have it: entry 0 transparent, the last entry an opaque colour.
  CImagePtr img = Make(10, 10, 8);
  img->SetPalette(PaletteOf({0x00FFFFFFu, 0xFFFF0000u, 0xFF0000FFu}, 1));
  img->SetPixelFormat(PixelFormat8bppIndexed);
  for (int32_t y = 0; y < 10; ++y) std::memset(At(*img, 0, y, 1), y < 5 ? 1 : 2, 10);
  ASSERT_TRUE(img->Rotate(45, 0));
  // The back colour is black, which no entry holds. The corner must take the transparent entry 0,
  // although opaque red and blue are both nearer to black than its white.
  EXPECT_EQ(At(*img, 0, 0, 1)[0], 0);  // uncovered corner
  const int32_t cx = img->Width() / 2, cy = img->Height() / 2;
  EXPECT_EQ(At(*img, cx, cy - 3, 1)[0], 1);
  EXPECT_EQ(At(*img, cx, cy + 3, 1)[0], 2);
  EXPECT_EQ(img->Palette().Entries[0], 0x00FFFFFFu);
}

TEST(RotateAnyAngle, LowColourImagesAreTurnedToo) {
  for (Fmt f : {golden::Pal4, golden::Mono1}) {
    CImagePtr img = Fixture(f, 9, 9);
    const int bits = img->Section()->BitCount();
    // A copy, since the picture's own palette could change during the turn.
    const ColorPalette before = img->Palette();
    ASSERT_TRUE(img->Rotate(20, 0));
    EXPECT_EQ(img->PixelFormat(), golden::PixelFormatOf(f));
    EXPECT_EQ(img->Section()->BitCount(), bits);
    EXPECT_EQ(0, std::memcmp(&img->Palette(), &before, sizeof(ColorPalette)));
    // At 20 degrees 9 * (0.940 + 0.342) + 0.5 is 12.03, so the side grows to 12 and the picture
    // has really been turned.
    EXPECT_GT(img->Width(), 9);
  }
}

// Turning an indexed picture runs further steps inside the turn. Those must be marked as inner,
// while the first and last events carry the flag the caller had set, and that flag is back in
// place afterwards.
TEST(RotateAnyAngle, InnerCallIsPutBackAndOnlyTheOuterStepCounts) {
  for (bool outer : {false, true}) {
    CImagePtr img = Fixture(golden::Pal8, 6, 6);
    img->SetInnerCall(outer);
    Events ev;
    img->AddListener(&ev);
    ASSERT_TRUE(img->Rotate(30, 0));
    EXPECT_EQ(img->InnerCall(), outer);
    // At least four entries means at least two between the first and the last, so the loop below
    // has something to check.
    ASSERT_GE(ev.entries.size(), 4u);
    EXPECT_EQ(ev.entries.front().name, "旋转");
    EXPECT_EQ(ev.entries.front().inner, outer);
    EXPECT_EQ(ev.entries.back().name, "旋转");
    EXPECT_EQ(ev.entries.back().inner, outer);
    for (size_t i = 1; i + 1 < ev.entries.size(); ++i) EXPECT_TRUE(ev.entries[i].inner) << ev.entries[i].name;
  }
}

}  // namespace
