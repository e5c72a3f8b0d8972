/*
 * Checks that a selection mask survives being saved and loaded, either in the run-length coded
 * .Sel form or as a BMP or GIF picture. Some tests pin the coded bytes by hand, so that writer and
 * reader are not merely consistent with each other; others round-trip masks, including the padding
 * bytes of each row. The rest feed damaged or unwritable files and check that a failure changes
 * neither the selection in memory nor the file already on disk.
 */
#include <algorithm>
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <random>

#include "image/selection/cselection.h"
#include "image/selection_test_helpers.h"
#include "support/test_environment.h"

using namespace seltest;

namespace {

using Bytes = std::vector<uint8_t>;

// The counter makes each call return a new path, even for the same name, so a test must keep the
// result if it needs the file again.
std::string TempFile(const std::string& name) {
  static int counter = 0;
  return test::TempDir() + "/selfile" + std::to_string(counter++) + name;
}

std::string MaskFixture(const std::string& name) { return std::string(TL_FIXTURES_DIR) + "/formats/sel/" + name; }

Bytes ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return Bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

void WriteAll(const std::string& path, const Bytes& b) {
  // The stream is a temporary, closed at the end of this statement, so the whole file is on disk
  // when the function returns.
  std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(b.data()), std::streamsize(b.size()));
}

void PutI32(Bytes& b, int32_t v) {
  // Lowest byte first. The cast to unsigned makes the shifts of a negative value plain bit moves:
  // -4 becomes FC FF FF FF.
  for (int i = 0; i < 4; ++i) b.push_back(uint8_t(uint32_t(v) >> (8 * i)));
}

// A .Sel file of w x h with the given coded rows.
Bytes SelFile(int32_t w, int32_t h, const Bytes& data) {
  Bytes b = {0xB1, 0x68, 0xDE, 0x3A};
  PutI32(b, w);
  PutI32(b, h);
  b.insert(b.end(), data.begin(), data.end());
  return b;
}

// Copies whole rows of Stride bytes, so comparisons also cover the padding.
Bytes MaskBytes(const CSelection& s) { return Bytes(s.Pointer(), s.Pointer() + size_t(s.Stride()) * size_t(s.Height())); }

}  // namespace

TEST(SelectionFiles, SelCodingWritesThePinnedBytes) {
  struct Case {
    int32_t width;
    Bytes row;  // Stride bytes, padding included
    Bytes coded;
  };
  // A byte of 0xC0 plus a count from 1 to 63 repeats the byte after it. Thus 100 equal bytes
  // become 0xFF (63) and 0xE5 (0xC0 + 37), each followed by the value. A single byte stands for
  // itself unless it is 192 or more, when it would look like a count: 200 becomes C1 C8.
  const Case cases[] = {
      {100, Bytes(100, 255), {0xFF, 0xFF, 0xE5, 0xFF}},  // runs of 63 and 37
      {7, {0, 0, 5, 200, 7, 7, 7, 0}, {0xC2, 0x00, 0x05, 0xC1, 0xC8, 0xC3, 0x07, 0x00}},
      {1, {192, 0, 0, 0}, {0xC1, 0xC0, 0xC3, 0x00}},  // 192 on its own is never bare
      {64, Bytes(64, 10), {0xFF, 0x0A, 0x0A}},         // 63, then a literal
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.width);
    CSelection s;
    ASSERT_TRUE(s.CreateNewSelection(c.width, 1));
    // Guards the copy below, which would otherwise run past the mask if the row were longer than
    // Stride.
    ASSERT_EQ(size_t(s.Stride()), c.row.size());
    std::copy(c.row.begin(), c.row.end(), s.Pointer());
    const std::string path = TempFile(".Sel");
    ASSERT_TRUE(s.SaveSelctionToFile(path, true, false));
    EXPECT_EQ(ReadAll(path), SelFile(c.width, 1, c.coded));
    CSelection back;
    ASSERT_TRUE(back.LoadSelctionFromFile(path));
    EXPECT_EQ(MaskBytes(back), c.row);
  }
}

TEST(SelectionFiles, ReadingTakesBareBytesAsLiteralsAndCutsRunsAtTheRowEnd) {
  const std::string path = TempFile(".Sel");
  // Width 4: 192 bare, then 1 2 3.
  WriteAll(path, SelFile(4, 1, {0xC0, 1, 2, 3}));
  CSelection s;
  ASSERT_TRUE(s.LoadSelctionFromFile(path));
  // 0xC0 carries a count of zero, so it is taken as the value 192. Treated as an empty run, it
  // would swallow the 1 after it.
  EXPECT_EQ(MaskBytes(s), (Bytes{192, 1, 2, 3}));
  // Width 5 (Stride 8): a run of 63 fills the first row only; the next code starts row 2.
  WriteAll(path, SelFile(5, 2, {0xFF, 7, 0xC8, 9}));
  ASSERT_TRUE(s.LoadSelctionFromFile(path));
  // The 55 repeats left over after the first 8 bytes are dropped. Carried over, they would fill
  // the second row with 7 instead of 9.
  Bytes want(16, 9);
  std::fill(want.begin(), want.begin() + 8, uint8_t(7));
  EXPECT_EQ(MaskBytes(s), want);
}

TEST(SelectionFiles, SelRoundTripKeepsEveryByteAndRaisesNoEvent) {
  CSelection s;
  ASSERT_TRUE(s.CreateNewSelection(13, 9));
  std::mt19937 rnd(5);
  // Long runs, single bytes above 191, and non-zero padding.
  for (int32_t i = 0; i < s.Stride() * s.Height(); ++i) s.Pointer()[i] = rnd() % 3 ? uint8_t(rnd() % 2 ? 255 : 0) : uint8_t(rnd());
  const std::string path = TempFile(".Sel");
  ASSERT_TRUE(s.SaveSelctionToFile(path, true, false));
  CSelection back;
  EventLog log;
  back.AddListener(&log);
  // Non-zero positions make the reset to 0 after loading visible. The log is already attached, so
  // these calls must raise no event either.
  back.SetLeft(3);
  back.SetTop(4);
  ASSERT_TRUE(back.LoadSelctionFromFile(path));
  EXPECT_EQ(back.Width(), 13);
  EXPECT_EQ(back.Height(), 9);
  EXPECT_EQ(MaskBytes(back), MaskBytes(s));
  EXPECT_TRUE(back.UseDefaultSetting());
  EXPECT_EQ(back.Left(), 0);
  EXPECT_EQ(back.Top(), 0);
  EXPECT_TRUE(log.events.empty());
  // log is declared after back and so is destroyed first; removing it keeps back from holding on
  // to a listener that no longer exists.
  back.RemoveListener(&log);
  // Merged as a new selection, the document's selection takes the mask.
  CSelection document;
  ASSERT_TRUE(document.CreateNewSelection(13, 9));
  bool merged = false;
  document.LoadSeletionFromSelection(back, 0, merged);
  EXPECT_FALSE(document.UseDefaultSetting());
  for (int32_t y = 0; y < 9; ++y)
    for (int32_t x = 0; x < 13; ++x) ASSERT_EQ(At(document, x, y), At(s, x, y)) << x << "," << y;
}

TEST(SelectionFiles, DamagedSelFilesLeaveTheSelectionAsItWas) {
  const Bytes run63 = {0xFF, 1};
  struct Case {
    const char* what;
    Bytes file;
  };
  Bytes bigRows;
  // 100 runs of 63 make 6300 bytes, not even one row of 60000, so the claimed size can be refused
  // from the length of the data.
  for (int i = 0; i < 100; ++i) bigRows.insert(bigRows.end(), {0xFF, 1});
  const Case cases[] = {
      {"width 0", SelFile(0, 1, run63)},
      {"height 0", SelFile(4, 0, run63)},
      {"negative width", SelFile(-4, 1, run63)},
      {"data ending before the last row", SelFile(4, 3, {0xC4, 1, 0xC4, 2})},
      {"count without its value", SelFile(4, 1, {0xC4})},
      {"no data", SelFile(4, 1, {})},
      {"far more rows than the data can make", SelFile(60000, 30000, bigRows)},
      {"beyond the pixel-memory cap", SelFile(0x7FFFFFFF, 0x7FFFFFFF, bigRows)},
      {"header cut short", Bytes{0xB1, 0x68, 0xDE, 0x3A, 4, 0, 0}},
  };
  const std::string path = TempFile(".Sel");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    WriteAll(path, c.file);
    CSelection s;
    ASSERT_TRUE(s.CreateNewSelection(2, 2));
    // A marker value: a load that wrote into the old mask before finding the damage would
    // overwrite it.
    s.Pointer()[0] = 99;
    EXPECT_FALSE(s.LoadSelctionFromFile(path));
    EXPECT_EQ(s.Width(), 2);
    EXPECT_EQ(s.Pointer()[0], 99);
    CSelection fresh;
    EXPECT_FALSE(fresh.LoadSelctionFromFile(path));
    EXPECT_EQ(fresh.Width(), 0);
  }
  CSelection s;
  EXPECT_FALSE(s.LoadSelctionFromFile(TempFile("missing.Sel")));
  // The file exists and is a picture, but this PNG is refused, while the BMP and GIF masks below
  // load.
  EXPECT_FALSE(s.LoadSelctionFromFile(std::string(TL_FIXTURES_DIR) + "/formats/png/rgb24.png"));
}

TEST(SelectionFiles, GreyPicturesLoadAsWeights) {
  for (const char* file : {"mask.bmp", "mask.gif"}) {
    SCOPED_TRACE(file);
    CSelection s;
    ASSERT_TRUE(s.LoadSelctionFromFile(MaskFixture(file)));
    ASSERT_EQ(s.Width(), 8);
    ASSERT_EQ(s.Height(), 4);
    EXPECT_TRUE(s.UseDefaultSetting());
    // What the tool decodes: R = G = B = the grey level.
    const Bytes rgba = ReadAll(MaskFixture(std::string(file) + ".rgba"));
    for (int32_t y = 0; y < 4; ++y)
      for (int32_t x = 0; x < 8; ++x) EXPECT_EQ(At(s, x, y), rgba[size_t(4 * (y * 8 + x))]) << x << "," << y;
  }
}

TEST(SelectionFiles, PictureFormsComeBackWithTheSameWeights) {
  CSelection s;
  ASSERT_TRUE(s.CreateNewSelection(9, 5));
  for (int32_t y = 0; y < 5; ++y)
    for (int32_t x = 0; x < 9; ++x) At(s, x, y) = uint8_t((x * 29 + y * 53) % 256);
  // With the second argument false the mask is saved as a picture, and the third chooses GIF over
  // BMP. Width 9 is not a multiple of four, so rows with padding are covered.
  for (bool gif : {false, true}) {
    SCOPED_TRACE(gif ? "gif" : "bmp");
    const std::string path = TempFile(gif ? ".gif" : ".bmp");
    ASSERT_TRUE(s.SaveSelctionToFile(path, false, gif));
    const Bytes head = ReadAll(path);
    // Makes sure there are enough bytes for the signature taken from the front in the next check.
    ASSERT_GE(head.size(), 6u);
    EXPECT_EQ(std::string(head.begin(), head.begin() + (gif ? 3 : 2)), gif ? "GIF" : "BM");
    CSelection back;
    ASSERT_TRUE(back.LoadSelctionFromFile(path));
    ASSERT_EQ(back.Width(), 9);
    ASSERT_EQ(back.Height(), 5);
    for (int32_t y = 0; y < 5; ++y)
      for (int32_t x = 0; x < 9; ++x) EXPECT_EQ(At(back, x, y), At(s, x, y)) << x << "," << y;
  }
}

TEST(SelectionFiles, AFailedSaveLeavesTheOldFile) {
  const Bytes old = {'o', 'l', 'd'};
  const std::string path = TempFile(".Sel");
  WriteAll(path, old);
  CSelection none;  // no mask: nothing to write
  // An empty selection must be refused in both forms before the file is opened for writing, since
  // opening it would already cut the old contents.
  for (bool compress : {true, false}) EXPECT_FALSE(none.SaveSelctionToFile(path, compress, false));
  EXPECT_EQ(ReadAll(path), old);
  CSelection s;
  ASSERT_TRUE(s.CreateNewSelection(3, 3));
  for (bool compress : {true, false})
    EXPECT_FALSE(s.SaveSelctionToFile(test::TempDir() + "/no/such/folder/x.Sel", compress, true));
}
