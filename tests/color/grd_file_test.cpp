/*
 * Checks that gradient libraries survive the trip between memory and a count-prefixed text format.
 * Format turns a library into bytes and Parse turns bytes into a result with a success flag, a
 * message and the entries; Write and Read do the same through a file. The cases cover exact output
 * against a stored fixture, loosely written input, damaged input, texts the format cannot hold as
 * they are, and saves that fail.
 */
#include "color/grd_file.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "platform/ansi_text.h"
#include "support/test_environment.h"

namespace {

namespace fs = std::filesystem;

std::string FixturePath(const char* name) { return std::string(TL_FIXTURES_DIR) + "/grd/" + name; }

std::string FileText(const std::string& path) {
  // Binary mode keeps CR LF pairs and code-page bytes as stored, so the comparison with Format is
  // byte for byte.
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

void WriteText(const std::string& path, const std::string& bytes) {
  // The temporary stream closes at the end of the statement, so the bytes are in the file before
  // the caller goes on to read or replace it.
  std::ofstream(path, std::ios::binary) << bytes;
}

GrdFile::ReadResult ParseText(const std::string& text) { return GrdFile::Parse(text.data(), text.size()); }

std::string TempPath(const std::string& name) { return test::TempDir() + "/" + name; }

TEST(GrdFile, WriterMatchesTheFormatAndReadsBack) {
  const GradientLibrary defaults = GradientLibraries::DefaultGradients(0x000000, 0xFFFFFF);
  const std::string bytes = GrdFile::Format(defaults);
  EXPECT_EQ(bytes, FileText(FixturePath("default_set.Grd")));
  // One line for the count and three for each of the 14 entries: 1 + 14 * 3 = 43.
  EXPECT_EQ(std::count(bytes.begin(), bytes.end(), '\n'), 43);
  // The count line takes 4 bytes, the colours 16, the positions 7, the opening quote 1 and the two
  // characters 4 in the code page, which makes 32. In UTF-8 the name would take 6.
  EXPECT_EQ(bytes.substr(0, 32), "14\r\n\"-16777216,-1\"\r\n\"0,1\"\r\n\"" + AnsiText::FromUtf8("前景"));

  const std::string path = TempPath("defaults.Grd");
  ASSERT_TRUE(GrdFile::Write(path, defaults));
  const GrdFile::ReadResult read = GrdFile::Read(path);
  ASSERT_TRUE(read.Ok);
  EXPECT_EQ(read.Library, defaults);

  const GrdFile::ReadResult empty = ParseText("0\r\n");
  ASSERT_TRUE(empty.Ok);
  EXPECT_TRUE(empty.Library.empty());
  EXPECT_EQ(GrdFile::Format({}), "0\r\n");
}

TEST(GrdFile, FixturesFromOutside) {
  const GrdFile::ReadResult shortCount = GrdFile::Read(FixturePath("short_count.Grd"));
  ASSERT_TRUE(shortCount.Ok);
  ASSERT_EQ(shortCount.Library.size(), 2u);  // the third entry is not read
  EXPECT_EQ(shortCount.Library[1], (GradientPreset{"-65536,-16776961", "0,1", "乙"}));

  const GrdFile::ReadResult name = GrdFile::Read(FixturePath("gbk_name.Grd"));
  ASSERT_TRUE(name.Ok);
  ASSERT_EQ(name.Library.size(), 1u);
  EXPECT_EQ(name.Library[0].Name, "渐变·金属光泽");

  const GrdFile::ReadResult bad = GrdFile::Read(FixturePath("bad_count.Grd"));
  EXPECT_FALSE(bad.Ok);
  EXPECT_EQ(bad.Message, GrdFile::kNotGradientFile);
  EXPECT_TRUE(bad.Library.empty());
}

TEST(GrdFile, ItemsAsTheReaderTakesThem) {
  // Blanks before an item, text after a closing quote, commas between items, bare
  // items, LF or CR line ends, and a last line without its line end.
  const GrdFile::ReadResult r =
      ParseText("  2\n  \"1,2\" tail\r\"0 ,1\",\"a\"\nbare item  ,\"0,1\"\r\n\"b\"");
  // Six items make two entries: the text after a closing quote is dropped, the blank inside "0 ,1"
  // stays, and the blanks after the bare item go.
  ASSERT_TRUE(r.Ok);
  ASSERT_EQ(r.Library.size(), 2u);
  EXPECT_EQ(r.Library[0], (GradientPreset{"1,2", "0 ,1", "a"}));
  EXPECT_EQ(r.Library[1], (GradientPreset{"bare item", "0,1", "b"}));
  // A quote that is never closed ends with its line; the next line is the next item.
  const GrdFile::ReadResult open = ParseText("1\r\n\"1,2\r\n\"0,1\"\r\n\"name\"\r\n");
  ASSERT_TRUE(open.Ok);
  EXPECT_EQ(open.Library[0], (GradientPreset{"1,2", "0,1", "name"}));
}

TEST(GrdFile, DamagedFilesAreRefused) {
  const char* cases[] = {
      "",                                          // no count
      "abc\r\n\"1\"\r\n\"0\"\r\n\"n\"\r\n",       // a count that is no number
      "-1\r\n",                                    // negative
      "99999999999999999999\r\n",                  // beyond any count
      "2\r\n\"1\"\r\n\"0\"\r\n\"n\"\r\n\"1\"\r\n",  // ends inside the second entry
      "2000000000\r\n\"1\"\r\n\"0\"\r\n\"n\"\r\n",  // a count the file cannot back
  };
  for (const char* text : cases) {
    const GrdFile::ReadResult r = ParseText(text);
    EXPECT_FALSE(r.Ok) << text;
    EXPECT_EQ(r.Message, GrdFile::kNotGradientFile) << text;
    // The case that breaks off in its second entry must not hand back the complete first one.
    EXPECT_TRUE(r.Library.empty()) << text;
  }
  const GrdFile::ReadResult missing = GrdFile::Read(TempPath("no such file.Grd"));
  EXPECT_FALSE(missing.Ok);
  EXPECT_EQ(missing.Message, GrdFile::kCannotRead);
}

TEST(GrdFile, QuotesAndLineBreaksInTextsDoNotShiftLaterEntries) {
  const GradientLibrary library = {{"-16777216,-1", "0,1", "say \"hi\""},
                                   {"1,2", "0,1", "two\r\nlines"},
                                   {"-1,-1", "0,1", "last"},
                                   {"1,2", "0,1", "\xF0\x9F\x98\x80 emoji"}};
  const std::string path = TempPath("quotes.Grd");
  ASSERT_TRUE(GrdFile::Write(path, library));
  const GrdFile::ReadResult r = GrdFile::Read(path);
  ASSERT_TRUE(r.Ok);
  ASSERT_EQ(r.Library.size(), 4u);
  // The ASCII quote becomes its full-width form, since a plain one would close the item on
  // reading.
  EXPECT_EQ(r.Library[0].Name, "say ＂hi＂");
  // CR and LF each become one blank, so the name stays on one line and the next entry still starts
  // where the reader expects it.
  EXPECT_EQ(r.Library[1].Name, "two  lines");
  EXPECT_EQ(r.Library[2], library[2]);
  // A character the code page lacks is written as "?".
  EXPECT_EQ(r.Library[3].Name, "? emoji");
}

TEST(GrdFile, SavePathAndFailedSaves) {
  // The ending is compared with its case, so ".grd" does not count and gets ".Grd" added.
  EXPECT_EQ(GrdFile::SavePath("/tmp/a.grd"), "/tmp/a.grd.Grd");
  EXPECT_EQ(GrdFile::SavePath("/tmp/a.Grd"), "/tmp/a.Grd");
  EXPECT_EQ(GrdFile::SavePath("/tmp/lib"), "/tmp/lib.Grd");

  EXPECT_FALSE(GrdFile::Write(TempPath("no folder/x.Grd"), {}));
  // A save that cannot replace its target leaves it as it was.
  const std::string target = TempPath("kept.Grd");
  WriteText(target, "1\r\n\"1\"\r\n\"0\"\r\n\"old\"\r\n");
  // A folder under the target's name cannot be replaced by a file, which makes this save fail.
  fs::create_directories(TempPath("kept.Grd.dir"));
  EXPECT_FALSE(GrdFile::Write(TempPath("kept.Grd.dir"), {{"1", "0", "new"}}));
  EXPECT_TRUE(fs::is_directory(TempPath("kept.Grd.dir")));
  ASSERT_TRUE(GrdFile::Write(target, {{"1", "0", "new"}}));
  EXPECT_EQ(GrdFile::Read(target).Library[0].Name, "new");
}

}  // namespace
