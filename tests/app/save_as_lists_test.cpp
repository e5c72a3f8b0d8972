/*
 * Checks the tables behind the Save As and Open filters against expected values written out by
 * hand. A pixel format selects a list, and within it a stored format code and a 1-based filter
 * index are translated into each other. The filter strings are then checked for their start,
 * chosen inner parts, end and number of entries. Adding, removing or moving an entry therefore
 * means changing the numbers here too.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>

#include "app/file_menu_open_filter.h"
#include "app/save_as_lists.h"
#include "formats/image_format.h"
#include "image/pixel_format.h"

namespace {

using SaveAsLists::List;

// Every list read from the Code column to the Index column, and the codes no list has.
TEST(SaveAsLists, IndexMapsPerPixelFormat) {
  // The map leaves out the bitmap entry at index 1, so entries is one more than the map's size: 8
  // pairs and 9 entries for 32bppARGB.
  struct Case {
    int32_t pixelFormat;
    size_t entries;
    std::map<int32_t, int32_t> map;  // stored format -> index
  };
  const std::vector<Case> cases = {
      {PixelFormat32bppARGB, 9, {{2, 2}, {3, 3}, {5, 4}, {6, 5}, {10, 6}, {16, 7}, {15, 8}, {12, 9}}},
      {PixelFormat24bppRGB,
       15,
       {{2, 2}, {3, 3}, {5, 4}, {6, 5}, {10, 6}, {11, 7}, {16, 8}, {15, 9}, {19, 10}, {13, 11}, {21, 12}, {14, 13},
        {24, 14}, {17, 15}}},
      {PixelFormat8bppGray,
       15,
       {{3, 2}, {4, 3}, {5, 4}, {6, 5}, {10, 6}, {11, 7}, {16, 8}, {15, 9}, {19, 10}, {13, 11}, {21, 12}, {14, 13},
        {24, 14}, {22, 15}}},
      {PixelFormat8bppIndexed,
       12,
       {{3, 2}, {4, 3}, {5, 4}, {6, 5}, {10, 6}, {11, 7}, {16, 8}, {19, 9}, {21, 10}, {14, 11}, {22, 12}}},
      {PixelFormat4bppIndexed, 6, {{3, 2}, {4, 3}, {5, 4}, {6, 5}, {11, 6}}},
      {PixelFormat1bppIndexed,
       11,
       {{3, 2}, {4, 3}, {5, 4}, {6, 5}, {11, 6}, {16, 7}, {19, 8}, {13, 9}, {18, 10}, {20, 11}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pixelFormat);
    const List* list = SaveAsLists::ListFor(c.pixelFormat);
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->Entries.size(), c.entries);
    // Runs past both ends of the codes in use. A code the list lacks falls back to index 1: code 2
    // gives 2 for 24bppRGB but 1 for 8bppGray.
    for (int32_t code = -1; code <= 30; ++code) {
      const auto it = c.map.find(code);
      const int32_t expected = it == c.map.end() ? 1 : it->second;
      EXPECT_EQ(SaveAsLists::SaveAsFilterIndex(*list, code), expected) << "code " << code;
      // The way back holds only for listed codes, since the fallback index 1 leads to the bitmap
      // entry whatever code was asked.
      if (it != c.map.end()) {
        EXPECT_EQ(SaveAsLists::EntryAt(*list, expected)->Code, code);
      }
    }
    // BMP heads every list; the read-only formats and thumbnails are in none.
    EXPECT_EQ(SaveAsLists::EntryAt(*list, 1)->Code, ImageFormatBmp);
    for (int32_t code : {7, 8, 9, 23, 25, 26}) EXPECT_EQ(c.map.count(code), 0u);
    // Indexes count from 1, so 0 and entries + 1 are the nearest ones outside the list, and both
    // give null.
    EXPECT_EQ(SaveAsLists::EntryAt(*list, 0), nullptr);
    EXPECT_EQ(SaveAsLists::EntryAt(*list, int32_t(c.entries) + 1), nullptr);
  }
  // A pixel format without a list gives null, so callers must check before dereferencing.
  EXPECT_EQ(SaveAsLists::ListFor(PixelFormat16bppRGB555), nullptr);
  EXPECT_EQ(SaveAsLists::ListFor(PixelFormat32bppRGB), nullptr);
}

// The extension the dialog appends is the pattern without its "*".
TEST(SaveAsLists, FilterStringAndPatterns) {
  const List& rgb = *SaveAsLists::ListFor(PixelFormat24bppRGB);
  const std::string filter = SaveAsLists::FilterString(rgb);
  // rfind with position 0 can match only at the start, which makes this a prefix test.
  EXPECT_EQ(filter.rfind("Bmp (*.bmp;*.rle;*.dib)|*.bmp|Jpeg (*.jpg;*.jpeg;*.jpe;*.jfif)|*.jpg|Png (*.png)|*.png|", 0), 0u);
  EXPECT_NE(filter.find("|Tiff (*.tif;*.tiff)|*.tiff|"), std::string::npos);
  EXPECT_EQ(filter.substr(filter.size() - 24), "|Red Storm (*.rsb)|*.rsb");
  // Each entry is a caption and a pattern: 15 entries make 30 fields, joined by 29 bars with none
  // at the end.
  EXPECT_EQ(std::count(filter.begin(), filter.end(), '|'), 2 * 15 - 1);

  struct Case {
    int32_t pixelFormat, index;
    const char* pattern;
  };
  // The pattern follows the format, not the index: code 14 is entry 13 for 24bppRGB and entry 11
  // for 8bppIndexed, and both give *.sct.
  for (const Case& c : std::vector<Case>{{PixelFormat24bppRGB, 4, "*.tiff"},
                                         {PixelFormat24bppRGB, 14, "*.fits"},
                                         {PixelFormat24bppRGB, 13, "*.sct"},
                                         {PixelFormat8bppIndexed, 11, "*.sct"},
                                         {PixelFormat8bppGray, 12, "*.xwd"},
                                         {PixelFormat1bppIndexed, 10, "*.wbm"},
                                         {PixelFormat32bppARGB, 6, "*.tga"}})
    EXPECT_STREQ(SaveAsLists::EntryAt(*SaveAsLists::ListFor(c.pixelFormat), c.index)->Pattern, c.pattern);
}

TEST(SaveAsLists, OnlyNineFormatsAskForOptions) {
  std::set<int32_t> asking;
  for (int32_t code = 0; code <= 26; ++code)
    if (SaveAsLists::AsksForOptions(code)) asking.insert(code);
  // Comparing whole sets catches a code that wrongly asks as well as one that fails to.
  EXPECT_EQ(asking, (std::set<int32_t>{1, 2, 5, 10, 12, 13, 15, 16, 19}));
}

TEST(SaveAsLists, OpenFilterHasTwentyEightEntries) {
  const std::string& filter = FileMenu::OpenFilter();
  EXPECT_EQ(std::count(filter.begin(), filter.end(), '|'), 2 * 28 - 1);
  EXPECT_EQ(filter.rfind("所有支持格式|*.bmp;*.rle;", 0), 0u);
  // The combined entry ends with *.db, and the all-files entry stands between it and the first
  // single format.
  EXPECT_NE(filter.find(";*.dicom;*.db|所有文件|*.*|Bmp (*.bmp;*.rle;*.dib)|"), std::string::npos);
  EXPECT_NE(filter.find("|Microsoft Metafile  (*.wmf)|*.wmf|Microsoft Enhanced Metafile (*.emf)|*.emf|缩略图(*.db)|*.db"),
            std::string::npos);
  EXPECT_EQ(filter.back(), 'b');
}

}  // namespace
