// The automatic levels: limits found from the histograms, the targets of the
// "AutoOption" section (read afresh, damaged values read as defaults) and the channels
// that have no spread.
#include <gtest/gtest.h>

#include <string>

#include "adjust/auto_options.h"
#include "adjust/tone_table.h"
#include "adjust_test_helpers.h"
#include "platform/settings_store.h"

namespace {

using namespace adjust_test;
namespace SS = platform::SettingsStore;

// Checks the automatic adjustments by building images with known tone ranges, running them and
// comparing the bytes with tables from GetAdjustLevelArray for the limits expected. Most tests
// follow one path: make the image, attach a selection, take a snapshot, run, then look up every
// old byte in the expected table. The options come from a stored section shared by the whole
// process, so the fixture clears it before and after each test; otherwise one test's settings
// would move the limits of the next. The last test calls the limit search directly with explicit
// options and needs no fixture.
class AutoLevels : public ::testing::Test {
 protected:
  void SetUp() override { SS::DeleteSection("AutoOption"); }
  void TearDown() override { SS::DeleteSection("AutoOption"); }
};

// 231 x 2 pixels: red 10..240, green 30..200 and blue 20..220, each spread evenly.
void MakeSpread(CImage& img, int32_t format = PixelFormat24bppRGB) {
  // Bytes lie in the order blue, green, red, alpha. Integer division lets green and blue repeat
  // levels (x = 0 and 1 both give green 30), but x = 230 still reaches exactly 200 and 220. Alpha
  // is a constant 77.
  ASSERT_TRUE(Make(img, format, 231, 2, [](int32_t x, int32_t, int32_t i) {
    if (i == 2) return uint8_t(10 + x);
    if (i == 1) return uint8_t(30 + x * 170 / 230);
    if (i == 0) return uint8_t(20 + x * 200 / 230);
    return uint8_t(77);
  }));
}

// Every byte of channel c (0 blue, 1 green, 2 red) went through table t.
void ExpectChannel(const Snapshot& before, const CImage& img, int32_t bpp, int32_t c, const ToneTable& t,
                   const char* what) {
  for (int32_t y = 0; y < img.Height(); ++y)
    for (int32_t x = 0; x < img.Width(); ++x) {
      // The same offset serves both buffers, so the snapshot must come from an image of equal size
      // and format. With 3 bytes a pixel, red of x = 4 in the first row is byte 14.
      const size_t o = size_t(y) * size_t(img.Stride()) + size_t(x * bpp + c);
      ASSERT_EQ(img.Pointer()[o], t[before.Bytes[o]]) << what << " channel " << c << " at " << x;
    }
}

TEST_F(AutoLevels, EachChannelIsStretchedByItsOwnLimits) {
  CImage img;
  MakeSpread(img, PixelFormat32bppARGB);
  // With no rectangle marked, the selection does not restrict the change: every pixel is expected
  // to be adjusted.
  Selected sel(img);
  const Snapshot before = Take(img);
  ASSERT_TRUE(img.AutoLevel());
  // The first three arguments are low, middle and high; the middle is halfway, (10 + 240) / 2 =
  // 125 for red, 115 for green and 120 for blue.
  ExpectChannel(before, img, 4, 2, CImage::GetAdjustLevelArray(10, 125, 240, 0, 255, 0, 255), "red");
  ExpectChannel(before, img, 4, 1, CImage::GetAdjustLevelArray(30, 115, 200, 0, 255, 0, 255), "green");
  ExpectChannel(before, img, 4, 0, CImage::GetAdjustLevelArray(20, 120, 220, 0, 255, 0, 255), "blue");
  ExpectChannel(before, img, 4, 3, IdentityTable(), "alpha");
}

TEST_F(AutoLevels, ContrastSharesTheWidestLimits) {
  CImage img;
  MakeSpread(img);
  Selected sel(img);
  const Snapshot before = Take(img);
  ASSERT_TRUE(img.AutoContrast());
  // The lowest low of 10, 30, 20 and the highest high of 240, 200, 220 are both red's, so green
  // and blue go through red's table as well.
  const ToneTable t = CImage::GetAdjustLevelArray(10, 125, 240, 0, 255, 0, 255);
  for (int32_t c = 0; c < 3; ++c) ExpectChannel(before, img, 3, c, t, "contrast");
}

TEST_F(AutoLevels, ColourSearchesTheLuminance) {
  CImage img;
  // Luminance (r + 2g + b) \ 4 = 40 + x for x 0..150.
  ASSERT_TRUE(Make(img, PixelFormat24bppRGB, 151, 1, [](int32_t x, int32_t, int32_t i) {
    return uint8_t(i == 1 ? 40 + x : (i == 0 ? 30 + x : 50 + x));
  }));
  Selected sel(img);
  const Snapshot before = Take(img);
  ASSERT_TRUE(img.AutoColor());
  // One table from the luminance limits 40 and 190, middle 115, serves all three channels, though
  // red itself runs from 50 to 200 and blue from 30 to 180.
  const ToneTable t = CImage::GetAdjustLevelArray(40, 115, 190, 0, 255, 0, 255);
  for (int32_t c = 0; c < 3; ++c) ExpectChannel(before, img, 3, c, t, "colour");
}

TEST_F(AutoLevels, StoredTargetsAreReadOnEveryRun) {
  CImage first, second;
  MakeSpread(first);
  MakeSpread(second);
  Selected a(first), b(second);
  // Both images are filled alike, so one snapshot serves as the starting point for both runs.
  const Snapshot before = Take(first);
  SS::SaveSetting("AutoOption", "ShadowColor", "1315860");     // 0x141414
  SS::SaveSetting("AutoOption", "HighLightCoor", "15790320");  // 0xF0F0F0
  ASSERT_TRUE(first.AutoLevel());
  // With targets of 20 and 240 per channel, the expected limits widen from 10 and 240 to 0 and
  // 255, and the fourth argument becomes 10 instead of 0.
  ExpectChannel(before, first, 3, 2, CImage::GetAdjustLevelArray(0, 125, 255, 10, 255, 0, 255), "red");
  // Changed in the store between two runs: the second run sees the defaults again.
  SS::DeleteSection("AutoOption");
  ASSERT_TRUE(second.AutoLevel());
  ExpectChannel(before, second, 3, 2, CImage::GetAdjustLevelArray(10, 125, 240, 0, 255, 0, 255), "red");
}

TEST_F(AutoLevels, DamagedCutsReadAsTheirDefaults) {
  CImage reference;
  MakeSpread(reference);
  Selected r(reference);
  // Runs with the section empty, which gives the result of the defaults that each damaged text
  // must reproduce.
  ASSERT_TRUE(reference.AutoLevel());
  const Snapshot expected = Take(reference);
  for (const char* key : {"LowCut", "HighCut"})
    for (const char* text : {"150", "100.5", "-1", "nan", "inf", "-inf", "abc", "", "1e999"}) {
      // Clearing the section inside the loop leaves one damaged key at a time; a bad LowCut would
      // otherwise still be stored while HighCut is tried.
      SS::DeleteSection("AutoOption");
      SS::SaveSetting("AutoOption", key, text);
      CImage img;
      MakeSpread(img);
      Selected sel(img);
      ASSERT_TRUE(img.AutoLevel());
      EXPECT_EQ(Take(img), expected) << key << " = " << text;
    }
  SS::SaveSetting("AutoOption", "ShadowColor", "-5");
  SS::SaveSetting("AutoOption", "HighLightCoor", "black");
  // The colours are read directly: a negative number and a word both have to give the defaults,
  // black for the shadow and white for the highlight.
  const AutoOptions o = ReadAutoOptions();
  EXPECT_EQ(o.ShadowColor, 0);
  EXPECT_EQ(o.HighLightCoor, 0xFFFFFF);
}

TEST_F(AutoLevels, CutsThatFindNoLimitOrChannelsWithoutSpreadKeepTheirTones) {
  // Value 0 is taken as the marker for the spread picture, so flat black is written as 1 and
  // turned into 0 when the image is filled. Width is not used for the spread picture, which is 231
  // wide. A null HighCut leaves the key unset.
  struct Case {
    const char* What;
    int32_t Format, Width;
    uint8_t Value;  // 0: the spread picture
    const char* HighCut;
  };
  const Case cases[] = {
      {"high cut 0 finds no high", PixelFormat24bppRGB, 231, 0, "0"},
      {"flat grey", PixelFormat24bppRGB, 20, 90, nullptr},
      {"flat black", PixelFormat24bppRGB, 20, 1, nullptr},
      {"flat white", PixelFormat32bppARGB, 20, 255, nullptr},
      {"one pixel", PixelFormat24bppRGB, 1, 123, nullptr},
      {"flat grey image", PixelFormat8bppGray, 9, 200, nullptr},
      {"1-bit", PixelFormat1bppIndexed, 40, 0xA5, nullptr},
  };
  for (const Case& c : cases) {
    SS::DeleteSection("AutoOption");
    if (c.HighCut) SS::SaveSetting("AutoOption", "HighCut", c.HighCut);
    for (auto run : {&CImage::AutoLevel, &CImage::AutoContrast, &CImage::AutoColor}) {
      CImage img;
      if (c.Value == 0) MakeSpread(img, c.Format);
      else ASSERT_TRUE(Make(img, c.Format, c.Width, 1, [&](int32_t, int32_t, int32_t i) {
        // Alpha gets its own value of 9, so a change to it would show in the snapshot.
        return i == 3 ? uint8_t(9) : uint8_t(c.Value == 1 ? 0 : c.Value);
      }));
      Selected sel(img);
      EventLog log;
      img.AddListener(&log);
      const Snapshot before = Take(img);
      EXPECT_TRUE((img.*run)()) << c.What;
      EXPECT_EQ(Take(img), before) << c.What;
      // A run that changes no tone still goes through the full sequence and returns true: a start
      // and an end, outer and inner, make four entries.
      EXPECT_EQ(log.Entries.size(), 4u) << c.What << ": outer and inner events";
      // The log is declared after the image and so is destroyed before it; it has to be detached
      // first.
      img.RemoveListener(&log);
    }
  }
}

TEST_F(AutoLevels, GreyImagesSearchTheirGreyWhateverTheMethod) {
  Snapshot results[3];
  int n = 0;
  for (auto run : {&CImage::AutoLevel, &CImage::AutoContrast, &CImage::AutoColor}) {
    CImage img;
    ASSERT_TRUE(Make(img, PixelFormat8bppGray, 100, 2, [](int32_t x, int32_t, int32_t) { return uint8_t(60 + x); }));
    Selected sel(img);
    const Snapshot before = Take(img);
    ASSERT_TRUE((img.*run)());
    // The middle is cut to a whole number: (60 + 159) / 2 = 109.5 gives 109.
    ExpectChannel(before, img, 1, 0, CImage::GetAdjustLevelArray(60, 109, 159, 0, 255, 0, 255), "grey");
    results[n++] = Take(img);
  }
  EXPECT_EQ(results[0], results[1]);
  EXPECT_EQ(results[1], results[2]);
}

TEST_F(AutoLevels, MaskWeighsTheChangeButNotTheCount) {
  CImage img;
  MakeSpread(img);
  Selected sel(img);
  // The mask covers the whole image at half strength, so the limits must be those of the unmasked
  // case and only the blend differs.
  sel.Select(img, 0, 0, 230, 1, 128);
  const Snapshot before = Take(img);
  ASSERT_TRUE(img.AutoLevel());
  const ToneTable t = CImage::GetAdjustLevelArray(10, 125, 240, 0, 255, 0, 255);
  for (int32_t x = 0; x < 231; ++x) {
    // The blend truncates toward zero: if the table sent 10 to 0, the pixel would become 10 + 128
    // * -10 / 255 = 10 - 5 = 5. The index has no row offset, so just the first row is checked.
    const int32_t old = before.Bytes[size_t(x * 3 + 2)];
    EXPECT_EQ(int(img.Pointer()[x * 3 + 2]), old + 128 * (t[size_t(old)] - old) / 255) << x;
  }
}

TEST_F(AutoLevels, IndexedImagesCountEveryPixelAndChangeTheirPalette) {
  CImage img;
  // Eight-bit indices 0..99 over a palette whose red is 50 + i.
  ASSERT_TRUE(Make(img, PixelFormat8bppIndexed, 100, 1, [](int32_t x, int32_t, int32_t) { return uint8_t(x); }));
  ColorPalette p;
  p.Count = 256;
  // Red wraps after 255, so entry 206 has red 0; green and blue stay at 0x80 and have no spread.
  for (uint32_t i = 0; i < 256; ++i) p.Entries[i] = 0xFF000000u | (50 + i) % 256 << 16 | 0x8080u;
  img.SetPalette(p);
  Selected sel(img);
  sel.Select(img, 0, 0, 4, 0);  // only indices 0..4 selected: the count ignores it
  const Snapshot before = Take(img);
  ASSERT_TRUE(img.AutoLevel());
  // The pixels are indices and must stay; the adjustment shows in the palette alone.
  EXPECT_EQ(Take(img).Bytes, before.Bytes);
  // Indices 0 to 99 give reds 50 to 149, middle 99. Had the selection limited the count, the high
  // would be 54.
  const ToneTable t = CImage::GetAdjustLevelArray(50, 99, 149, 0, 255, 0, 255);
  for (uint32_t i = 0; i < 100; ++i) EXPECT_EQ((img.Palette().Entries[i] >> 16) & 255, t[50 + i]) << i;
}

TEST(AutoPara, FindsLimitsAndLeavesWhatNoSearchFinds) {
  CImage img;
  MakeSpread(img);
  Selected sel(img);
  int32_t v[15];
  // -7 is none of the expected results, so an output that was not written would be noticed.
  for (int32_t& x : v) x = -7;
  img.GetAutoPara(v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7], v[8], v[9], v[10], v[11], v[12], v[13], v[14], 0,
                  8355711, 0xFFFFFF, 0.1, 0.1, false, AutoLevelsMethod::PerChannel);
  // Low, middle and high for red, green and blue come first, then a pair of 0 and 255 for each
  // channel.
  const int32_t expected[15] = {10, 125, 240, 30, 115, 200, 20, 120, 220, 0, 255, 0, 255, 0, 255};
  for (int i = 0; i < 15; ++i) EXPECT_EQ(v[i], expected[i]) << i;
  // The new low rounds twice: an odd low of 11 becomes 12.
  CImage odd;
  ASSERT_TRUE(Make(odd, PixelFormat24bppRGB, 50, 1, [](int32_t x, int32_t, int32_t) { return uint8_t(11 + x); }));
  Selected s2(odd);
  // Clears the first call's results, so the 12 and 35 below must come from the second call.
  for (int32_t& x : v) x = 0;
  odd.GetAutoPara(v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7], v[8], v[9], v[10], v[11], v[12], v[13], v[14], 0,
                  8355711, 0xFFFFFF, 0.1, 0.1, false, AutoLevelsMethod::PerChannel);
  EXPECT_EQ(v[0], 12);
  // The middle comes from the low as found, (11 + 60) / 2 = 35; the rounded low of 12 would give
  // 36.
  EXPECT_EQ(v[1], 35);
}

}  // namespace
