/*
 * Fixes the results of three groups of image helpers: the document caption built from an image's
 * file name and pixel format, the splitting of a command line into file names, and the stored
 * colour swatches. The caption and command line cases run from tables and keep no state between
 * rows. The swatch tests read their results from static AppSettings members, so they run in a
 * fixture that resets the settings around them.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QStringList>

#include <string>
#include <vector>

#include "settings/app_settings.h"
#include "image/cimage.h"
#include "image/pixel_format.h"
#include "image/utility_caption.h"
#include "image/utility_command_line.h"
#include "image/utility_swatches.h"

namespace {

TEST(UtilityCaption, FileNameAndModeSuffix) {
  // The caption is the path cut after its last slash or backslash, followed by a suffix chosen by
  // pixel format: "C:\\photos\\a b.jpg" at 24 bits gives "a b.jpg (RGB/8)*". The 4 and 8 bit
  // indexed formats share one suffix, RGB565 gets none, and an empty name leaves the suffix with
  // its leading space.
  const struct { const char* path; int32_t format; const char* caption; } cases[] = {
      {"/home/u/pictures/scan.png", PixelFormat8bppGray, "scan.png (灰色/8)*"},
      {"C:\\photos\\a b.jpg", PixelFormat24bppRGB, "a b.jpg (RGB/8)*"},
      {"logo.png", PixelFormat32bppARGB, "logo.png (RGBA/8)*"},
      {"/x/pal.gif", PixelFormat8bppIndexed, "pal.gif (索引)*"},
      {"/x/pal16.bmp", PixelFormat4bppIndexed, "pal16.bmp (索引)*"},
      {"/x/mono.bmp", PixelFormat1bppIndexed, "mono.bmp (位图)*"},
      {"/x/raw.bmp", PixelFormat16bppRGB565, "raw.bmp"},
      {"", PixelFormat24bppRGB, " (RGB/8)*"},
  };
  for (const auto& c : cases) {
    CImage image;
    image.SetFileName(c.path);
    image.SetPixelFormat(c.format);
    EXPECT_EQ(Utility::GetDocumentCaption(image), c.caption);
  }
}

TEST(UtilityCommandLine, SplitsPlainAndQuotedNames) {
  // Entry 0 of the result is an empty string and the file names start at index 1, so callers must
  // skip the first entry. Line breaks separate names just as blanks do, and an empty pair of
  // quotes adds no name.
  const struct { const char* line; std::vector<std::string> names; } cases[] = {
      {"/tmp/a.png \"/tmp/my photo.jpg\"", {"", "/tmp/a.png", "/tmp/my photo.jpg"}},
      {"  one.bmp  ", {"", "one.bmp"}},
      // Runs of blanks act as one separator: no empty names.
      {"a.png   b.png", {"", "a.png", "b.png"}},
      {"\"x y.png\"\r\n z.png", {"", "x y.png", "z.png"}},
      {"\"\" c.png", {"", "c.png"}},
      {"   ", {""}},
  };
  for (const auto& c : cases) {
    // The old entry must be gone afterwards: a successful parse replaces the list and does not
    // append to it. A line of blanks still counts as success and leaves the single empty entry.
    std::vector<std::string> names{"stale"};
    EXPECT_TRUE(Utility::ParseCommandLine(c.line, names)) << c.line;
    EXPECT_EQ(names, c.names) << c.line;
  }
  // An empty line is the failing case: the result is false and the caller's list keeps its
  // content.
  std::vector<std::string> names{"kept"};
  EXPECT_FALSE(Utility::ParseCommandLine(std::string(), names));
  EXPECT_EQ(names, std::vector<std::string>{"kept"});
}

TEST(UtilityCommandLine, ReadsTheProgramArguments) {
  // Whatever the runner passed (ctest passes a test filter) comes back name by name.
  const QStringList args = QCoreApplication::arguments();
  std::vector<std::string> names{"kept"};
  const bool any = Utility::ParseCommandLine(names);
  if (args.size() <= 1) {
    EXPECT_FALSE(any);
    EXPECT_EQ(names, std::vector<std::string>{"kept"});
    return;
  }
  // Arguments start at index 1 because args[0] is the program itself; the empty entry takes its
  // place.
  std::vector<std::string> expect{""};
  for (qsizetype i = 1; i < args.size(); ++i) expect.push_back(args[i].toStdString());
  EXPECT_TRUE(any);
  EXPECT_EQ(names, expect);
}

class UtilitySwatches : public ::testing::Test {
 protected:
  // The swatch lists are static and outlive a test, so they are reset on both sides: before,
  // against leftovers, and after, for the tests that follow.
  void SetUp() override { AppSettings::ResetToDefaults(); }
  void TearDown() override { AppSettings::ResetToDefaults(); }
};

TEST_F(UtilitySwatches, ReplaceThenAppend) {
  Utility::SetColorPatch({1, 2, 3, 4, 5}, {"a", "b", "c", "d", "e"}, true);
  EXPECT_EQ(AppSettings::SwatchCount, 5);
  // With false as the last argument the three new swatches go behind the five stored ones, 5 + 3 =
  // 8; with true the old ones are dropped first.
  Utility::SetColorPatch({10, 20, 30}, {"x", "y", "z"}, false);
  EXPECT_EQ(AppSettings::SwatchCount, 8);
  EXPECT_EQ(AppSettings::SwatchColors, (std::vector<COLORREF>{1, 2, 3, 4, 5, 10, 20, 30}));
  EXPECT_EQ(AppSettings::SwatchNames, (std::vector<std::string>{"a", "b", "c", "d", "e", "x", "y", "z"}));

  Utility::SetColorPatch({7}, {"seven"}, true);
  EXPECT_EQ(AppSettings::SwatchCount, 1);
  EXPECT_EQ(AppSettings::SwatchColors, std::vector<COLORREF>{7});
  Utility::SetColorPatch({}, {}, true);
  EXPECT_EQ(AppSettings::SwatchCount, 0);
  EXPECT_TRUE(AppSettings::SwatchNames.empty());
}

TEST_F(UtilitySwatches, ColoursAndNamesAreTakenPairwise) {
  // The surplus colours 2 and 3 have no name and are dropped, which keeps both lists as long as
  // SwatchCount.
  Utility::SetColorPatch({1, 2, 3}, {"a"}, true);
  EXPECT_EQ(AppSettings::SwatchCount, 1);
  EXPECT_EQ(AppSettings::SwatchColors.size(), AppSettings::SwatchNames.size());
}

}  // namespace
