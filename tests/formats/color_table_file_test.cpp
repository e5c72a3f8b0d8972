/*
 * Checks how ActParser reads and writes colour tables of 768 bytes, or 772 with a tail that holds
 * an entry count and a transparent index. Table and WithTail build the expected file bytes, and
 * Opaque builds the matching palette, so loads and saves are compared with the same colours.
 */
#include <gtest/gtest.h>

#include <string>

#include "format_test_support.h"
#include "formats/color_table_file.h"

using namespace formats_test;

namespace {

// 256 distinct triples: entry i is (i, 255 - i, i / 2).
Bytes Table() {
  Bytes b;
  for (int i = 0; i < 256; ++i) b.insert(b.end(), {uint8_t(i), uint8_t(255 - i), uint8_t(i / 2)});
  return b;
}

// The tail is two big-endian 16-bit numbers, the count and then the transparent index: 0x00, 0x10,
// 0x00, 0x03 means 16 entries with entry 3 transparent.
Bytes WithTail(uint8_t a, uint8_t b, uint8_t c, uint8_t d) {
  Bytes t = Table();
  t.insert(t.end(), {a, b, c, d});
  return t;
}

std::string Save(const Bytes& b) { return WriteTemp(b, "table.act"); }

// All 256 entries are filled whatever the count, so a writer that ignores Count would be noticed.
// Entry 5 is 0xFF05FA02.
ColorPalette Opaque(uint32_t count) {
  ColorPalette p;
  p.Count = count;
  for (uint32_t i = 0; i < 256; ++i) p.Entries[i] = 0xFF000000u | (i << 16) | ((255 - i) << 8) | (i / 2);
  return p;
}

}  // namespace

TEST(ColorTableFile, ReadsBothForms) {
  struct Case {
    Bytes file;
    uint32_t count;
    int transparent;  // -1: none
  };
  // The count acts as a signed number: 0x7FFF is cut to 256, while 0xFFFF counts as -1 and is
  // raised to 0.
  const Case cases[] = {
      {Table(), 256, -1},
      {WithTail(0x00, 0x10, 0xFF, 0xFF), 16, -1},
      {WithTail(0x00, 0x10, 0x00, 0x03), 16, 3},
      {WithTail(0x01, 0x00, 0x00, 0xFF), 256, 255},
      {WithTail(0x00, 0x10, 0x01, 0x00), 16, -1},  // 256 is no entry
      // A count out of 0..256 is kept within the 256 entries.
      {WithTail(0x7F, 0xFF, 0xFF, 0xFF), 256, -1},
      {WithTail(0xFF, 0xFF, 0xFF, 0xFF), 0, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file.size());
    ColorPalette p;
    // A stale count shows that the loader sets the field itself.
    p.Count = 99;
    ASSERT_TRUE(ActParser().LoadActPalette(Save(c.file), p));
    EXPECT_EQ(p.Flags, 0u);
    EXPECT_EQ(p.Count, c.count);
    // Entries past the count are loaded too, so 256 are compared even when the count is 16.
    for (uint32_t i = 0; i < 256; ++i) {
      // A transparent entry loses its alpha but keeps its colour.
      const uint32_t alpha = int(i) == c.transparent ? 0 : 0xFF000000u;
      ASSERT_EQ(p.Entries[i], alpha | (i << 16) | ((255 - i) << 8) | (i / 2)) << i;
    }
  }
}

TEST(ColorTableFile, RefusesOtherSizesWithAnEmptyPalette) {
  // The sizes lie just around the valid 768 and 772, plus an empty and a far larger file.
  for (size_t size : {size_t(0), size_t(767), size_t(769), size_t(771), size_t(773), size_t(4096)}) {
    SCOPED_TRACE(size);
    Bytes b = Table();
    b.resize(size, 7);
    // The palette starts full, so the zeros checked below must come from the failed load.
    ColorPalette p = Opaque(256);
    EXPECT_FALSE(ActParser().LoadActPalette(Save(b), p));
    EXPECT_EQ(p.Count, 0u);
    EXPECT_EQ(p.Entries[5], 0u);
  }
  ColorPalette p;
  EXPECT_FALSE(ActParser().LoadActPalette(TempPath("missing.act"), p));
}

TEST(ColorTableFile, WritesTheShortFormOnlyWhenNeeded) {
  ColorPalette full = Opaque(256);
  std::string path = TempPath("full.act");
  ASSERT_TRUE(ActParser().SaveActPalette(path, full));
  EXPECT_EQ(ReadBytes(path), Table());

  path = TempPath("sixteen.act");
  ASSERT_TRUE(ActParser().SaveActPalette(path, Opaque(16)));
  Bytes b = ReadBytes(path);
  ASSERT_EQ(b.size(), 772u);
  const Bytes table = Table();
  EXPECT_EQ(Bytes(b.begin(), b.begin() + 48), Bytes(table.begin(), table.begin() + 48));
  // Sixteen entries take 48 bytes. The other 720 are written as zeros although the palette still
  // holds colours there.
  EXPECT_EQ(Bytes(b.begin() + 48, b.begin() + 768), Bytes(720, 0));
  EXPECT_EQ(Bytes(b.begin() + 768, b.end()), Bytes({0x00, 0x10, 0xFF, 0xFF}));

  ColorPalette holes = full;
  holes.Entries[5] &= 0x00FFFFFFu;
  holes.Entries[9] &= 0x00FFFFFFu;
  path = TempPath("holes.act");
  ASSERT_TRUE(ActParser().SaveActPalette(path, holes));
  b = ReadBytes(path);
  ASSERT_EQ(b.size(), 772u);
  // The tail has room for one index. Entries 5 and 9 are both transparent, the last one is stored,
  // and 5 therefore comes back opaque.
  EXPECT_EQ(Bytes(b.begin() + 768, b.end()), Bytes({0x01, 0x00, 0x00, 0x09}));
  // What is written reads back: the last transparent entry stays transparent.
  ColorPalette back;
  ASSERT_TRUE(ActParser().LoadActPalette(path, back));
  EXPECT_EQ(back.Count, 256u);
  EXPECT_EQ(back.Entries[9] >> 24, 0u);
  EXPECT_EQ(back.Entries[5] >> 24, 0xFFu);

  // A count beyond the block is written as 256 entries, never past them.
  ColorPalette wild = Opaque(256);
  wild.Count = 0x7FFF;
  path = TempPath("wild.act");
  ASSERT_TRUE(ActParser().SaveActPalette(path, wild));
  EXPECT_EQ(ReadBytes(path), Table());
}

TEST(ColorTableFile, ReportsFailedSavesAndReplacesOldFiles) {
  EXPECT_FALSE(ActParser().SaveActPalette(TempPath("missing/folder/x.act"), Opaque(16)));
  const std::string path = Save(Table());
  // The old 768-byte file would load with 256 entries, so reading 8 proves that it was replaced.
  ASSERT_TRUE(ActParser().SaveActPalette(path, Opaque(8)));
  ColorPalette back;
  ASSERT_TRUE(ActParser().LoadActPalette(path, back));
  EXPECT_EQ(back.Count, 8u);
}
