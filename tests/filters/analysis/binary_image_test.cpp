/*
 * Checks the binary-image operations of CImage: five ways of thinning, speck removal, outlining
 * and the Hough line space. A test draws a small picture as text or levels, runs an operation that
 * changes it in place, and compares the pixels with a pinned result or with a property such as an
 * unchanged number of shapes. Picture ties together the image, its selection and a listener that
 * counts notifications; since operations overwrite their input, each run starts from a new one.
 * The full-scan switch and the thread count outlive a single call, so the tests that change them
 * set them again before they end.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "filters/analysis/thinning_index_table.h"
#include "filters/analysis/thinning_support.h"
#include "image/cimage.h"
#include "image/ops/thread_pool.h"
#include "image/selection/cselection.h"

namespace {

struct EventLog : IImageEvents {
  int starts = 0, ends = 0;
  void ProgressStart(bool, const std::string&, int32_t) override { ++starts; }
  void ProgressEnd(bool, const std::string&, int32_t, const std::string&) override { ++ends; }
};

// A binary picture drawn as text: '#' black, '.' white, digits d the level d * 28.
struct Picture {
  // The image is given the addresses of sel and log, so the three belong to one object; the tests
  // use a Picture where it was built and do not copy it.
  CImage img;
  CSelection sel;
  EventLog log;
  // The width comes from the first row, so there must be at least one row and the others must be
  // as long. Set writes one byte at offset x, which suits 8 bits per pixel.
  explicit Picture(const std::vector<std::string>& rows, int32_t bits = 8) {
    const int32_t w = int32_t(rows[0].size()), h = int32_t(rows.size());
    img.CreateNewImage(w, h, bits, 0x00FFFFFF);
    for (int32_t y = 0; y < h; ++y)
      for (int32_t x = 0; x < w; ++x) {
        const char c = rows[size_t(y)][size_t(x)];
        // The digit 4 gives 112 and 9 gives 252, so no digit reaches 255 and a digit cannot turn
        // into white by accident.
        Set(x, y, c == '#' ? 0 : c == '.' ? 255 : uint8_t((c - '0') * 28));
      }
    sel.CreateNewSelection(w, h);
    img.SetSelection(&sel);
    img.AddListener(&log);
  }
  Picture(int32_t w, int32_t h, const std::vector<uint8_t>& levels) {
    img.CreateNewImage(w, h, 8, 0);
    // The levels are packed with no gap between rows, while the image steps by its own stride, so
    // each row is copied separately.
    for (int32_t y = 0; y < h; ++y) std::memcpy(Row(y), levels.data() + size_t(y) * size_t(w), size_t(w));
    sel.CreateNewSelection(w, h);
    img.SetSelection(&sel);
    img.AddListener(&log);
  }
  // The product is formed in 64 bits so that a row number times the stride cannot overflow 32
  // bits.
  uint8_t* Row(int32_t y) { return img.Pointer() + int64_t(y) * img.Stride(); }
  void Set(int32_t x, int32_t y, uint8_t v) { Row(y)[x] = v; }
  uint8_t At(int32_t x, int32_t y) { return Row(y)[x]; }
  // Any level other than 0 and 255 becomes '?', so a leftover grey makes a comparison with '#' and
  // '.' rows fail.
  std::vector<std::string> Text() {
    std::vector<std::string> out;
    for (int32_t y = 0; y < img.Height(); ++y) {
      std::string row;
      for (int32_t x = 0; x < img.Width(); ++x) row += At(x, y) == 0 ? '#' : At(x, y) == 255 ? '.' : '?';
      out.push_back(row);
    }
    return out;
  }
  std::vector<uint8_t> Levels() {
    std::vector<uint8_t> out;
    // Takes only Width() bytes of each row; stride padding would otherwise enter the comparisons
    // and the hash.
    for (int32_t y = 0; y < img.Height(); ++y) out.insert(out.end(), Row(y), Row(y) + img.Width());
    return out;
  }
  // Expects one byte per pixel, row after row. The bytes are written before the region update and
  // before the selection is handed over again, so that both calls see the finished mask.
  void SetMask(const std::vector<uint8_t>& m) {
    for (int32_t y = 0; y < img.Height(); ++y)
      std::memcpy(sel.Pointer() + y * sel.Stride(), m.data() + size_t(y) * size_t(img.Width()), size_t(img.Width()));
    sel.SetUseDefaultSetting(false);
    sel.UpdateSelectionRegion();
    img.SetSelection(&sel);
  }
};

// A white picture of w x h with the given black pixels.
std::vector<std::string> Blank(int w, int h) { return std::vector<std::string>(size_t(h), std::string(size_t(w), '.')); }
// Both corners are included, and the rows are taken by value, so the caller's picture stays as it
// was and calls can be nested to add several rectangles. Coordinates are not checked and must lie
// inside the picture.
std::vector<std::string> WithBlack(std::vector<std::string> rows, int x0, int y0, int x1, int y1) {
  for (int y = y0; y <= y1; ++y)
    for (int x = x0; x <= x1; ++x) rows[size_t(y)][size_t(x)] = '#';
  return rows;
}

using Op = std::function<bool(CImage&)>;
// The wrappers give the five thinning calls one signature, so tables and loops can run the same
// check over them.
const Op kIndex = [](CImage& i) { return i.BinaryzationThinByIndexTable(); };
const Op kLangRui = [](CImage& i) { return i.BinaryzationThinByLangRui(); };
const Op kRosenfeld = [](CImage& i) { return i.BinaryzationThinRosenfeld(); };
const Op kHilditch = [](CImage& i) { return i.BinaryzationThinHilditch(); };
const Op kMedial = [](CImage& i) { return i.BinaryzationMAT(); };

struct ThinCase {
  const char* name;
  Op op;
  std::vector<std::string> in, out;
};

TEST(Thinning, PinnedShapes) {
  // The bar is 20 x 3 pixels. Three methods shorten it to the 18 pixels of barLine, one less at
  // each end, and the medial one to 16, from x 5 to 20.
  const auto bar = WithBlack(Blank(24, 7), 3, 2, 22, 4);
  const auto barLine = WithBlack(Blank(24, 7), 4, 3, 21, 3);
  auto barIndex = barLine;
  // The index table leaves three of the bar's four corners beside the line: top right, bottom left
  // and bottom right. The lack of symmetry is part of the pinned result.
  barIndex[2][22] = barIndex[4][3] = barIndex[4][22] = '#';
  const auto square = WithBlack(Blank(9, 9), 2, 2, 6, 6);
  const auto centre = WithBlack(Blank(9, 9), 4, 4, 4, 4);
  // With no white pixel in the picture there is no edge to peel from inside. Three methods leave
  // it unchanged, while LangRui is pinned to take two pixels off each side, 8 x 8 down to 4 x 4.
  const auto black8 = WithBlack(Blank(8, 8), 0, 0, 7, 7);
  // The bent line stays whole under Hilditch.
  const auto bent = WithBlack(WithBlack(Blank(7, 7), 3, 3, 4, 3), 2, 4, 2, 4);
  const std::vector<ThinCase> cases = {
      {"LangRui bar", kLangRui, bar, barLine},
      {"Rosenfeld bar", kRosenfeld, bar, barLine},
      {"Hilditch bar", kHilditch, bar, barLine},
      {"index table bar", kIndex, bar, barIndex},
      {"medial bar", kMedial, bar, WithBlack(Blank(24, 7), 5, 3, 20, 3)},
      {"LangRui square", kLangRui, square, centre},
      {"Rosenfeld square", kRosenfeld, square, WithBlack(Blank(9, 9), 4, 3, 4, 5)},
      {"Hilditch square", kHilditch, square, centre},
      {"medial square", kMedial, square, centre},
      {"medial 3x3", kMedial, WithBlack(Blank(9, 9), 3, 3, 5, 5), centre},
      {"medial 2x2", kMedial, WithBlack(Blank(9, 9), 3, 3, 4, 4), Blank(9, 9)},
      {"medial black 6x6", kMedial, WithBlack(Blank(6, 6), 0, 0, 5, 5), Blank(6, 6)},
      {"index black", kIndex, black8, black8},
      {"Rosenfeld black", kRosenfeld, black8, black8},
      {"Hilditch black", kHilditch, black8, black8},
      {"LangRui black", kLangRui, black8, WithBlack(Blank(8, 8), 2, 2, 5, 5)},
      {"Hilditch bent line", kHilditch, bent, bent},
  };
  for (const ThinCase& c : cases) {
    Picture p(c.in);
    EXPECT_TRUE(c.op(p.img));
    EXPECT_EQ(p.Text(), c.out) << c.name;
    // Exactly one end notification is expected for a call, whether or not the picture changed.
    EXPECT_EQ(p.log.ends, 1) << c.name;
  }
}

TEST(Thinning, OnePixelLinesStayAndGreyLevelsGoToTwoLevels) {
  // The four shapes are kept at least one white pixel apart, so none is an eight-neighbour of
  // another and each is tested as a line or point by itself.
  auto lines = Blank(16, 12);
  for (int x = 2; x <= 13; ++x) lines[2][size_t(x)] = '#';        // horizontal
  for (int y = 4; y <= 9; ++y) lines[size_t(y)][3] = '#';          // vertical
  for (int k = 0; k < 5; ++k) lines[size_t(5 + k)][size_t(7 + k)] = '#';  // diagonal
  lines[9][13] = '#';                                                // single
  for (const Op& op : {kIndex, kLangRui, kRosenfeld, kHilditch, kMedial}) {
    Picture p(lines);
    op(p.img);
    EXPECT_EQ(p.Text(), lines);
  }
  for (const Op& op : {kLangRui, kMedial}) {
    // The digits stand for levels from 56 to 252. Only the two-level result is required here, not
    // which greys turn black.
    Picture p(std::vector<std::string>{"........", ".4567...", ".##9#...", ".###2...", "........", "........"});
    op(p.img);
    for (uint8_t v : p.Levels()) EXPECT_TRUE(v == 0 || v == 255) << int(v);
  }
}

TEST(Thinning, IndexTableIsTheDeletionTable) {
  // Rows: the high four bits of the code (W, SW, S, SE); columns: the low four (E, NE, N, NW).
  const char* const rows[16] = {
      "0000000100110011", "0000000000111011", "0000000010001011", "0000000010111011",
      "0000000000000000", "0000000000000000", "0000000010001011", "1000000010111011",
      "0011001100010011", "0000000000010011", "1101000100000000", "1101000111001000",
      "0111001100010011", "0000000000000111", "1111001111001100", "1111001111001100"};
  const auto& table = thinning::IndexTable();
  int ones = 0;
  for (int code = 0; code < 256; ++code) {
    // Code 248 is row 15, column 8, which holds '1'; code 136 is row 8, column 8, which holds '0'.
    EXPECT_EQ(table[size_t(code)], rows[code >> 4][code & 15] == '1') << code;
    ones += table[size_t(code)];
  }
  EXPECT_EQ(ones, 83);
  // Reading the directions from the highest bit down, 136 is W with E and 34 is S with N, two
  // opposite neighbours; 248 and 143 are each five neighbours in a row around the pixel.
  EXPECT_FALSE(table[136]);
  EXPECT_FALSE(table[34]);
  EXPECT_TRUE(table[248]);
  EXPECT_TRUE(table[143]);
}

// Random blobs at least 3 pixels from the border.
std::vector<std::string> Blobs(int w, int h, uint32_t seed) {
  // The standard fixes the output of mt19937, and plain remainders are used instead of library
  // distributions, so a seed draws the same blobs on every platform.
  std::mt19937 gen(seed);
  auto rows = Blank(w, h);
  for (int k = 0; k < 6; ++k) {
    const int r = 2 + int(gen() % 6);
    // The radius is 2 to 7. For w = 60 and r = 7 the centre lies in 10 to 49, so the blob covers
    // at most x 3 to 56. Both w and h must exceed 20, or the remainder would be taken by zero or
    // by a wrapped negative number.
    const int cx = 3 + r + int(gen() % unsigned(w - 6 - 2 * r)), cy = 3 + r + int(gen() % unsigned(h - 6 - 2 * r));
    for (int y = cy - r; y <= cy + r; ++y)
      for (int x = cx - r; x <= cx + r; ++x)
        if ((x - cx) * (x - cx) + (y - cy) * (y - cy) <= r * r + int(gen() % 3)) rows[size_t(y)][size_t(x)] = '#';
  }
  return rows;
}

// Counts connected regions of one character by flood fill, using an explicit stack instead of
// recursion. With eight set, pixels that touch at a corner belong together; otherwise they must
// share a side.
int Components(const std::vector<std::string>& rows, char which, bool eight) {
  const int h = int(rows.size()), w = int(rows[0].size());
  std::vector<int> seen(size_t(w * h), 0);
  int count = 0;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      if (rows[size_t(y)][size_t(x)] != which || seen[size_t(y * w + x)]) continue;
      ++count;
      std::vector<int> stack{y * w + x};
      // A pixel is marked when it is pushed, not when it is popped, so it enters the stack once
      // even if several neighbours reach it.
      seen[size_t(y * w + x)] = 1;
      while (!stack.empty()) {
        const int at = stack.back();
        stack.pop_back();
        for (int dy = -1; dy <= 1; ++dy)
          for (int dx = -1; dx <= 1; ++dx) {
            // Skips the pixel itself and, for four-connection, the diagonal steps, where dx and dy
            // are both nonzero.
            if ((!eight && dx && dy) || (!dx && !dy)) continue;
            const int nx = at % w + dx, ny = at / w + dy;
            if (nx < 0 || ny < 0 || nx >= w || ny >= h || rows[size_t(ny)][size_t(nx)] != which) continue;
            if (!seen[size_t(ny * w + nx)]) seen[size_t(ny * w + nx)] = 1, stack.push_back(ny * w + nx);
          }
      }
    }
  return count;
}

TEST(Thinning, KeepsTheShapesOfRandomBlobs) {
  for (uint32_t seed = 1; seed <= 20; ++seed) {
    const auto in = Blobs(60, 50, seed);
    // Black is joined over corners and white only over sides; with the same rule for both, a
    // diagonal line could be crossed by the white around it. The blobs stay off the border, so the
    // white count is the enclosed holes plus one for the background.
    const int shapes = Components(in, '#', true), holes = Components(in, '.', false);
    for (const auto& [name, op] : {std::pair{"Rosenfeld", kRosenfeld}, std::pair{"Hilditch", kHilditch},
                                   std::pair{"medial", kMedial}}) {
      Picture p(in);
      op(p.img);
      const auto out = p.Text();
      for (size_t y = 0; y < in.size(); ++y)
        for (size_t x = 0; x < in[0].size(); ++x)
          if (out[y][x] == '#') {
            EXPECT_EQ(in[y][x], '#') << name << " adds a pixel, seed " << seed;
          }
      EXPECT_EQ(Components(out, '#', true), shapes) << name << " seed " << seed;
      EXPECT_EQ(Components(out, '.', false), holes) << name << " seed " << seed;
      // Only Rosenfeld is also required to leave no 2 x 2 block of black.
      if (std::string(name) != "Rosenfeld") continue;
      for (size_t y = 0; y + 1 < out.size(); ++y)
        for (size_t x = 0; x + 1 < out[0].size(); ++x)
          EXPECT_FALSE(out[y][x] == '#' && out[y][x + 1] == '#' && out[y + 1][x] == '#' && out[y + 1][x + 1] == '#')
              << "seed " << seed;
    }
  }
}

TEST(Thinning, LookingOnlyWhereThingsChangedGivesTheSameResult) {
  for (uint32_t seed = 1; seed <= 6; ++seed) {
    // Big enough for many blocks of columns, with grey levels and marks in it.
    std::mt19937 gen(seed);
    std::vector<uint8_t> levels(size_t(150) * 90, 255);
    for (int k = 0; k < 12; ++k) {
      // The radius is at most 14, cx is 20 to 129 and cy is 18 to 71, so x stays in 6 to 143 and y
      // in 4 to 85, inside the 150 x 90 picture without a bounds check.
      const int r = 3 + int(gen() % 12), cx = 20 + int(gen() % 110), cy = 18 + int(gen() % 54);
      for (int y = cy - r; y <= cy + r; ++y)
        for (int x = cx - r; x <= cx + r; ++x)
          if ((x - cx) * (x - cx) + (y - cy) * (y - cy) <= r * r) levels[size_t(y * 150 + x)] = uint8_t(gen() % 4 ? 0 : 100);
    }
    // Grain over a third of the picture: many small shapes that thin over several passes.
    for (int y = 0; y < 90; ++y)
      for (int x = 100; x < 150; ++x)
        if ((x / 3 + y / 4 + int(gen() % 3)) % 3 != 0) levels[size_t(y * 150 + x)] = uint8_t(gen() % 8 ? 0 : 127);
    // A single level just below white, so both runs must also agree on a value that is almost but
    // not quite 255.
    levels[size_t(40 * 150 + 40)] = 254;
    for (const Op& op : {kIndex, kLangRui, kRosenfeld, kHilditch, kMedial}) {
      Picture skipping(150, 90, levels), full(150, 90, levels);
      op(skipping.img);
      // The switch covers only the second run. It must be off again before the next pass, or the
      // skipping picture would be fully scanned too and the comparison would prove nothing.
      thinning::SetFullScansForTests(true);
      op(full.img);
      thinning::SetFullScansForTests(false);
      EXPECT_EQ(skipping.Levels(), full.Levels()) << "seed " << seed;
    }
  }
}

TEST(Specks, RemovesSmallRegionsBlackFirst) {
  // A 3 x 3 white hole with a black centre in a black area.
  const std::vector<std::string> hole = {"#######", "#######", "##...##", "##.#.##", "##...##", "#######", "#######"};
  const auto solid = WithBlack(Blank(7, 7), 0, 0, 6, 6);
  auto opened = hole;
  opened[3][3] = '.';
  struct Case { int black, white; std::vector<std::string> out; };
  // The order shows in the first and third cases. Removing the centre joins it to the 8 white
  // pixels around it, making a region of 9: a white limit of 8 then leaves it, and 9 fills it.
  // With black limit 0 the centre stays, the ring still counts 8 and is filled. Zero and negative
  // limits remove nothing.
  const Case cases[] = {{1, 8, opened}, {0, 8, solid}, {1, 9, solid}, {0, 0, hole}, {-5, -5, hole}};
  for (const Case& c : cases) {
    Picture p(hole);
    p.img.BinaryzationClearIsolatePoint(c.black, c.white);
    EXPECT_EQ(p.Text(), c.out) << c.black << " " << c.white;
    EXPECT_EQ(p.log.ends, 1);
  }
  // Regions of exactly BlackPoint go, one more stays; corners do not connect.
  Picture p(std::vector<std::string>{"........", ".##..#..", "......#.", "..###...", "........"});
  p.img.BinaryzationClearIsolatePoint(2, 0);
  EXPECT_EQ(p.Text(), (std::vector<std::string>{"........", "........", "........", "..###...", "........"}));
}

TEST(Specks, RegionTakesItsSeedsMaskByte) {
  // A black speck at mask 128 becomes 128 all through, also where it leaves the
  // selection; a white speck becomes 127.
  Picture black(std::vector<std::string>{"......", ".##...", "......"});
  // The picture is 6 wide, so byte 7 is x 1, y 1, the left pixel of the speck; the right pixel has
  // mask 0.
  black.SetMask({0, 0, 0, 0, 0, 0, 0, 128, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0});
  black.img.BinaryzationClearIsolatePoint(5, 0);
  EXPECT_EQ(black.At(1, 1), 128);
  EXPECT_EQ(black.At(2, 1), 128);
  Picture white(std::vector<std::string>{"######", "#.####", "######"});
  white.SetMask(std::vector<uint8_t>(18, 128));
  white.img.BinaryzationClearIsolatePoint(0, 1);
  // The mask is 128 everywhere, and a white region gets 255 - 128 = 127 where a black one gets
  // 128.
  EXPECT_EQ(white.At(1, 1), 127);
}

TEST(Outline, KeepsTheBorderOfShapes) {
  Picture square(WithBlack(Blank(9, 9), 2, 2, 6, 6));
  square.img.BinaryzationGetOutLine();
  auto ring = WithBlack(Blank(9, 9), 2, 2, 6, 6);
  for (int y = 3; y <= 5; ++y)
    for (int x = 3; x <= 5; ++x) ring[size_t(y)][size_t(x)] = '.';
  EXPECT_EQ(square.Text(), ring);
  // No pixel here has a white neighbour, and the picture's edge does not count as white, so the
  // whole area is cleared.
  Picture black(WithBlack(Blank(5, 4), 0, 0, 4, 3));
  black.img.BinaryzationGetOutLine();
  EXPECT_EQ(black.Text(), Blank(5, 4));
  // Grey 100 beside white keeps its level; without a white neighbour it turns white.
  Picture grey(std::vector<std::string>{"#####", "#####", "#####"});
  grey.Set(2, 1, 100);
  // The only white pixel. It touches the grey at (1, 0) but is two columns away from the one at
  // (2, 1), whose neighbours are black or grey.
  grey.Set(0, 0, 255);
  grey.Set(1, 0, 100);
  grey.img.BinaryzationGetOutLine();
  EXPECT_EQ(grey.At(1, 0), 100);
  EXPECT_EQ(grey.At(2, 1), 255);
}

// Hough: colours 0x00BBGGRR; white background, black strongest cell.
constexpr int32_t kWhite = 0x00FFFFFF, kBlack = 0;

// In the result, columns stand for distance and rows for angle. The strongest cell gets the second
// colour and cells without votes the first. A vertical line peaks in row 0 and a horizontal one in
// row 50, halfway down; both pass through the centre, hence column 50.
TEST(Hough, DrawsTheLineSpaceOfTheWhitePixels) {
  struct Case { const char* name; std::function<void(Picture&)> draw; std::vector<std::pair<int, int>> dark; };
  const Case cases[] = {
      {"centre point", [](Picture& p) { p.Set(50, 50, 255); }, {}},
      {"row 50", [](Picture& p) { for (int x = 0; x < 100; ++x) p.Set(x, 50, 255); }, {{50, 50}}},
      {"column 50", [](Picture& p) { for (int y = 0; y < 100; ++y) p.Set(50, y, 255); }, {{50, 0}}},
  };
  for (const Case& c : cases) {
    Picture p(100, 100, std::vector<uint8_t>(10000, 0));
    c.draw(p);
    EXPECT_TRUE(p.img.HoughLineTransformation(kWhite, kBlack));
    // An empty dark list marks the single-point case. ASSERT ends the test at the first wrong
    // pixel, where EXPECT could report up to 10,000.
    if (c.dark.empty()) {
      // Every angle votes for the centre distance: column 50 at full strength.
      for (int y = 0; y < 100; ++y)
        for (int x = 0; x < 100; ++x) ASSERT_EQ(p.At(x, y), x == 50 ? 0 : 255) << x << "," << y;
      continue;
    }
    for (auto [x, y] : c.dark) EXPECT_EQ(p.At(x, y), 0) << c.name;
    int darkest = 0;
    // Counting the level 0 cells shows that the peak is unique: no neighbouring cell collects as
    // many votes as the line's own.
    for (uint8_t v : p.Levels()) darkest += v == 0;
    EXPECT_EQ(darkest, 1) << c.name;
  }
}

// The drawn line space of scattered points and two lines, pinned by its hash: every
// vote in its cell, on one thread or many.
TEST(Hough, ScatteredPointsGiveThePinnedPicture) {
  std::mt19937 gen(21);
  std::vector<uint8_t> levels(size_t(257) * 190, 0);
  for (size_t i = 0; i < levels.size(); ++i) levels[i] = gen() % 12 == 0 ? 255 : 0;
  // One line fills row 77; the other runs from corner to corner, since x = 256 gives 256 * 189 /
  // 256 = 189, the last row.
  for (int x = 0; x < 257; ++x) levels[size_t(77 * 257 + x)] = 255, levels[size_t((x * 189 / 256) * 257 + x)] = 255;
  // Both thread counts must reach the same hash, so votes may be neither lost nor counted twice
  // when the work is split.
  for (int32_t threads : {1, 4}) {
    ThreadPool::SetThreadCount(threads);
    Picture p(257, 190, levels);
    p.img.HoughLineTransformation(0x00302010, 0x00F0E0D0);
    // FNV-1a over the levels: xor the byte, then multiply, wrapping at 32 bits. It depends on
    // order, so a moved cell changes it as well as a wrong level.
    uint32_t hash = 2166136261u;
    for (uint8_t v : p.Levels()) hash = (hash ^ v) * 16777619u;
    EXPECT_EQ(hash, 740394063u) << threads << " threads";
  }
  // The thread count is not tied to a picture, so it is set to 0 here instead of leaving 4 to
  // later tests.
  ThreadPool::SetThreadCount(0);
}

TEST(Hough, NoVoteLeavesBackColourAndOtherFormatsStay) {
  // Level 254 does not vote, only full white does, so the picture is filled with the back colour,
  // whose three equal bytes give level 0x40.
  Picture p(20, 10, std::vector<uint8_t>(200, 254));
  p.img.HoughLineTransformation(0x00404040, kBlack);
  for (uint8_t v : p.Levels()) EXPECT_EQ(v, 0x40);
  // A single pixel has no distance cell.
  Picture one(1, 1, {255});
  EXPECT_TRUE(one.img.HoughLineTransformation(kWhite, kBlack));
  EXPECT_EQ(one.At(0, 0), 255);
  EXPECT_EQ(one.log.ends, 1);
  // Colour images vote with white colour bytes whatever the alpha, and keep the alpha.
  CImage argb;
  // This image has neither a selection nor a listener set, and the transform has to work without
  // them.
  argb.CreateNewImage(30, 20, 32, 0);
  for (int y = 0; y < 20; ++y)
    for (int x = 0; x < 30; ++x) argb.Pointer()[y * argb.Stride() + 4 * x + 3] = uint8_t(x * 8);
  // Sets the three colour bytes of pixel (7, 10) and leaves its alpha at 56, so a test for four
  // bytes of 255 would miss the only vote.
  std::memset(argb.Pointer() + 10 * argb.Stride() + 4 * 7, 255, 3);
  argb.HoughLineTransformation(kWhite, 0x000000FF);
  for (int x = 0; x < 30; ++x) EXPECT_EQ(argb.Pointer()[5 * argb.Stride() + 4 * x + 3], uint8_t(x * 8));
  int red = 0;
  for (int y = 0; y < 20; ++y)
    for (int x = 0; x < 30; ++x) {
      const uint8_t* px = argb.Pointer() + y * argb.Stride() + 4 * x;
      // Red is the low byte of the colour argument but the third byte of a pixel in memory, so
      // this also checks the channel order.
      red += px[0] == 0 && px[1] == 0 && px[2] == 255;
    }
  EXPECT_GT(red, 0);
}

}  // namespace
