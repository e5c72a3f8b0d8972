/*
 * Checks conversion between UTF-8 and double-byte Chinese text, including broken input, and the
 * cutting of such text to a byte length.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/ansi_text.h"

namespace {

TEST(AnsiText, RoundTripsChineseAndMarksWhatCannotBeRead) {
  const std::string text = "黑色,白色 ＂€ abc";
  EXPECT_EQ(AnsiText::ToUtf8(AnsiText::FromUtf8(text)), text);
  EXPECT_EQ(AnsiText::FromUtf8("前"), "\xC7\xB0");
  // A lead byte without its trail byte, broken UTF-8 and characters GBK cannot hold
  // each become one replacement.
  EXPECT_EQ(AnsiText::ToUtf8("a\xC7"), "a\xEF\xBF\xBD");
  // The quote can't be a trail byte, so it survives and only the lead byte is replaced.
  EXPECT_EQ(AnsiText::ToUtf8("\xC7\"x"), "\xEF\xBF\xBD\"x");
  EXPECT_EQ(AnsiText::FromUtf8("a\xE5\x89z"), "a?z");
  EXPECT_EQ(AnsiText::FromUtf8("a😀b"), "a?b");
}

TEST(AnsiText, CutNeverSplitsADoubleByteCharacter) {
  const std::string gbk = AnsiText::FromUtf8("a前景");  // 1 + 2 + 2 bytes
  EXPECT_EQ(AnsiText::CutLength(gbk, 5), 5u);
  // Byte 4 falls inside the second character, so the cut moves back to 3.
  EXPECT_EQ(AnsiText::CutLength(gbk, 4), 3u);
  EXPECT_EQ(AnsiText::CutLength(gbk, 2), 1u);
  EXPECT_EQ(AnsiText::CutLength(gbk, 0), 0u);
}

TEST(AnsiText, OtherCodePages) {
  EXPECT_EQ(AnsiText::Convert("caf\xE9", "UTF-8", "CP1252", "?"), "café");
  EXPECT_EQ(AnsiText::Convert("x", "UTF-8", "NO-SUCH-PAGE", "?"), "x");
}

}  // namespace
