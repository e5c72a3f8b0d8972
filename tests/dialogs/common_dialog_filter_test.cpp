/*
 * These tests cover the text handling around the file dialogs, without opening a window. A filter
 * written with bars goes through ConvertFilter first, and the converted text is what the type
 * list, the index lookup and the pattern lookup read. The second half checks how extensions are
 * stripped and appended, and how chosen paths are packed into one null-separated string and split
 * again. Expected strings with embedded nulls use the s suffix, since a plain literal would end at
 * the first null.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dialogs/common_dialog.h"
#include "dialogs/file_dialog_filter.h"
#include "dialogs/file_dialog_names.h"

using namespace CommonDialog;
using namespace std::string_literals;

namespace {

const std::string kSelectionFilter = "Bmp Files |*.bmp|Gif Files|*.gif|Selection Files|*.Sel";
// The shape of the Save As list for 24-bit images: BMP first, JPEG second.
const std::string kSaveList = "BMP 文件|*.bmp|JPEG 文件|*.jpg|PNG 文件|*.png|多种|*.jpg;*.jpeg";

TEST(FileDialogFilter, ConvertsBarsToNulsAndPadsToTheBufferLength) {
  const std::string short_ = ConvertFilter("A|*.a");
  EXPECT_EQ(short_.size(), 4096u);
  EXPECT_EQ(short_.substr(0, 6), "A\0*.a\0"s);
  // The text fills positions 0 to 4, so everything from 5 on must be padding.
  EXPECT_EQ(short_.find_first_not_of('\0', 5), std::string::npos);

  // Padding counts characters, not bytes.
  const std::string chinese = ConvertFilter("图像|*.a");
  // The two Chinese characters take six bytes, so the same text is 4100 bytes long.
  EXPECT_EQ(QString::fromStdString(chinese).size(), 4096);

  for (size_t length : {4095u, 4096u, 5000u}) {
    const std::string text(length, 'x');
    const std::string converted = ConvertFilter(text);
    // Text below 4096 is filled up to 4096, so 4095 gains a single null; from 4096 on two nulls
    // are added, so 5000 becomes 5002.
    const size_t expected = length >= 4096 ? length + 2 : 4096;
    EXPECT_EQ(converted.size(), expected) << length;
    EXPECT_EQ(converted.substr(length), std::string(expected - length, '\0')) << length;
  }
}

TEST(FileDialogFilter, TypeListForTheDialog) {
  const QStringList names =
      QtNameFilters(ConvertFilter("所有文件|*.*|Bmp Files |*.bmp|Images|*.png;*.jpg; *.gif|Empty|"));
  // The long run of padding nulls adds no types, though a type with an empty pattern is kept.
  ASSERT_EQ(names.size(), 4);
  EXPECT_EQ(names[0], QStringLiteral("所有文件 (*)")) << "*.* also shows names without a dot";
  EXPECT_EQ(names[1], QStringLiteral("Bmp Files  (*.bmp)"));
  // Semicolons become spaces and the blank before *.gif is dropped, while blanks at the end of a
  // description stay, as in the entry above.
  EXPECT_EQ(names[2], QStringLiteral("Images (*.png *.jpg *.gif)"));
  EXPECT_EQ(names[3], QStringLiteral("Empty ()"));
}

TEST(FileDialogFilter, IndexForFileMatchesOneWholePatternField) {
  const std::string selection = ConvertFilter(kSelectionFilter);
  const std::string saveList = ConvertFilter(kSaveList);
  // A name without a match gets a large index, not 0. The bars and the padding all count as
  // separators: 5 + (4096 - 54) = 4047, halved to 2023, plus one is 2024.
  const int32_t pastTheEnd = int32_t(4096 - kSelectionFilter.size() + 5) / 2 + 1;
  struct Case {
    const std::string* Filter;
    std::string File;
    int32_t Index;
  };
  // The index counts types from 1, as the dialog's callers do.
  const std::vector<Case> cases = {
      {&saveList, "photo.jpg", 2},
      {&saveList, "/home/u/shot.png", 3},
      {&selection, "x.Sel", 3},
      {&selection, "a.gif", 2},
      {&selection, "x.sel", pastTheEnd},  // letter case counts
      {&selection, "x.tiff", pastTheEnd},
  };
  for (const Case& c : cases) EXPECT_EQ(GetFilterIndexForFile(*c.Filter, c.File), c.Index) << c.File;
  // A field listing several patterns is never the match; "jpeg" takes four letters.
  EXPECT_GT(GetFilterIndexForFile(saveList, "a.jpeg"), 4);
  // A four-letter extension does match when its pattern stands alone in the field.
  EXPECT_EQ(GetFilterIndexForFile(ConvertFilter("T|*.tiff"), "page.tiff"), 1);
}

TEST(FileDialogFilter, PatternOfAType) {
  const std::string saveList = ConvertFilter(kSaveList);
  // Types count from 0 here, unlike the index from GetFilterIndexForFile.
  EXPECT_EQ(FilterPattern(saveList, 0), "*.bmp");
  EXPECT_EQ(FilterPattern(saveList, 2), "*.png");
  EXPECT_EQ(FilterPattern(saveList, 3), "") << "several patterns";
  EXPECT_EQ(FilterPattern(saveList, 4), "") << "past the last type";
  EXPECT_EQ(FilterPattern(saveList, -1), "");
}

TEST(FileDialogNames, TypedExtensionAndAppendedExtension) {
  struct Strip {
    std::string In, Out;
  };
  // The cases agree with cutting at the first dot among the last five characters and leaving
  // shorter names alone. So "a.b.c" loses everything after "a", while "ab.c", with four
  // characters, stays whole.
  for (const Strip& s : std::vector<Strip>{{"photo.jpg", "photo"},
                                           {"a.tiff", "a"},
                                           {"a.b.c", "a"},
                                           {"ab.c", "ab.c"},
                                           {"archive.tar.gz", "archive.tar"},
                                           {"long.name.x", "long.name"},
                                           {"noext", "noext"}})
    EXPECT_EQ(StripTypedExtension(s.In), s.Out) << s.In;

  EXPECT_EQ(DefaultSuffixOfPattern("*.png"), "png");
  EXPECT_EQ(DefaultSuffixOfPattern("*.*"), "");
  EXPECT_EQ(DefaultSuffixOfPattern("*."), "");

  EXPECT_EQ(AppendPatternExtension("/tmp/shot", "*.png"), "/tmp/shot.png");
  // A name that already has an extension keeps it, even when it differs from the chosen type.
  EXPECT_EQ(AppendPatternExtension("/tmp/shot.jpg", "*.png"), "/tmp/shot.jpg");
  EXPECT_EQ(AppendPatternExtension("/tmp/a.b/shot", "*.tiff"), "/tmp/a.b/shot.tiff") << "a dot in a folder";
  EXPECT_EQ(AppendPatternExtension("/tmp/shot", ""), "/tmp/shot");
  EXPECT_EQ(AppendPatternExtension("/tmp/shot", "*.*"), "/tmp/shot");
}

TEST(FileDialogNames, OpenResultAndItsSplit) {
  EXPECT_EQ(TrimAtNull("a\0b"s), "a");
  EXPECT_EQ(TrimAtNull("abc"), "abc");

  const std::string one = BuildOpenResult({"/pics/a.bmp"});
  // One file is its full path and two nulls; several are the folder, then the bare names, each
  // ended by a null, with one more null to close the list.
  EXPECT_EQ(one, "/pics/a.bmp\0\0"s);
  const std::string two = BuildOpenResult({"/pics/a.bmp", "/pics/b.gif"});
  EXPECT_EQ(two, "/pics\0a.bmp\0b.gif\0\0"s);
  EXPECT_EQ(TrimAtNull(two), "/pics") << "callers that take one name get the folder, as before";

  struct Case {
    std::string Text;
    std::vector<std::string> Files;
  };
  // The folder and name are joined with a slash unless the folder already ends in a separator, so
  // "/" and "C:\" gain none. A path without any null is taken as one file.
  const std::vector<Case> cases = {
      {one, {"/pics/a.bmp"}},
      {two, {"/pics/a.bmp", "/pics/b.gif"}},
      {BuildOpenResult({"/a.bmp", "/b.gif", "/c.png"}), {"/a.bmp", "/b.gif", "/c.png"}},
      {"C:\\pics\0a.bmp\0b.gif\0\0"s, {"C:\\pics/a.bmp", "C:\\pics/b.gif"}},
      {"C:\\\0a.bmp\0b.gif\0\0"s, {"C:\\a.bmp", "C:\\b.gif"}},
      {"/only/one.png", {"/only/one.png"}},
  };
  for (const Case& c : cases) {
    // The old entry shows that the split replaces the vector's contents and does not append to
    // them.
    std::vector<std::string> files{"stale"};
    SplitMultiSelect(files, c.Text);
    EXPECT_EQ(files, c.Files) << c.Text;
  }
  // Names from another folder stay reachable from the first one's.
  std::vector<std::string> files;
  // The packed form has room for one folder, the first file's, so y.png is stored relative to /p/a
  // as ../b/y.png.
  SplitMultiSelect(files, BuildOpenResult({"/p/a/x.png", "/p/b/y.png"}));
  ASSERT_EQ(files.size(), 2u);
  EXPECT_EQ(files[1], "/p/a/../b/y.png");
}

}  // namespace
