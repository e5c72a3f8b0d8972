/*
 * Tests the palette builders: fixed tables, the popularity count, the exact colour list and the
 * octree. Most images are painted run by run with known colours, so the expected entries can be
 * worked out by hand. The octree tests also read the tree that the last call left in the CPalette
 * object, through its leaf count, free node and node table. A slow reference walks pixels into a
 * tree one at a time, and its palette must equal the built one, order included.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <random>
#include <set>
#include <vector>

#include "image/cimage.h"
#include "image/cpalette.h"
#include "image/utility_pixel.h"

namespace {

uint32_t Rgb(uint8_t r, uint8_t g, uint8_t b) { return Utility::PackColor(255, r, g, b); }

// Pixels are stored blue, green, red and then alpha. A format other than 32bppARGB is written as
// three bytes per pixel, so the alpha argument is dropped there. Coordinates are not range
// checked.
void Put(CImage& img, int32_t x, int32_t y, uint8_t r, uint8_t g, uint8_t b, uint8_t a = 255) {
  const int bpp = img.PixelFormat() == PixelFormat32bppARGB ? 4 : 3;
  if (!img.Pointer()) return;
  uint8_t* p = img.Pointer() + y * img.Stride() + x * bpp;
  p[0] = b, p[1] = g, p[2] = r;
  if (bpp == 4) p[3] = a;
}

// An image whose pixels take the given colours in turn, each colour `runs[i]` times.
void FromRuns(CImage& img, int bits, int32_t w, int32_t h, const std::vector<uint32_t>& colours,
              const std::vector<int>& runs) {
  // A fatal assertion inside a helper returns from the helper alone, so the calling test carries
  // on after a failure here.
  ASSERT_TRUE(img.CreateNewImage(w, h, bits, 0));
  int32_t i = 0;
  // The counter i runs on across colours in row order. In a 3 x 2 image with runs {1, 1, 1, 2, 1},
  // the fifth colour lands at i = 5, which is x = 2, y = 1.
  for (size_t c = 0; c < colours.size(); ++c)
    for (int k = 0; k < runs[c]; ++k, ++i)
      Put(img, i % w, i / w, uint8_t(colours[c] >> 16), uint8_t(colours[c] >> 8), uint8_t(colours[c]),
          uint8_t(colours[c] >> 24));
  // The runs must add up to exactly the pixel count, and `runs` needs an entry for each colour.
  ASSERT_EQ(i, w * h);
}

// ---- Fixed palettes ----

TEST(CPaletteFixed, Web) {
  // The probed entries fit a 6 x 6 x 6 cube that counts down from white in steps of 51, blue
  // fastest and red slowest. Entry 6 is the first with green lowered to 204, and entry 215 has all
  // three channels at 0.
  const std::vector<uint32_t> p = CPalette::GetWebPalette(false);
  ASSERT_EQ(p.size(), 216u);
  EXPECT_EQ(p[0], Rgb(255, 255, 255));
  EXPECT_EQ(p[1], Rgb(255, 255, 204));
  EXPECT_EQ(p[5], Rgb(255, 255, 0));
  EXPECT_EQ(p[6], Rgb(255, 204, 255));
  EXPECT_EQ(p[215], Rgb(0, 0, 0));
  EXPECT_EQ(std::set<uint32_t>(p.begin(), p.end()).size(), 216u);
  // Asking for transparency appends a zero entry behind the 216 colours, so the indices of the
  // others stay as they were.
  const std::vector<uint32_t> t = CPalette().GetWebPalette(true);
  ASSERT_EQ(t.size(), 217u);
  EXPECT_EQ(t[216], 0u);
}

// The probed entries fit the web cube without its black (0 to 214), then ramps of ten reds,
// greens, blues and greys, then black at 255. The ramps hold the multiples of 17 that are not
// multiples of 51, since those are already in the cube: 238, 221, 187 and so on down to 34 and 17.
// That keeps all 256 entries distinct.
TEST(CPaletteFixed, MacSystem) {
  const std::vector<uint32_t> p = CPalette::GetMacSystemPalette();
  ASSERT_EQ(p.size(), 256u);
  EXPECT_EQ(p[0], Rgb(255, 255, 255));
  EXPECT_EQ(p[1], Rgb(255, 255, 204));
  EXPECT_EQ(p[2], Rgb(255, 255, 153));
  EXPECT_EQ(p[214], Rgb(0, 0, 51));
  EXPECT_EQ(p[215], Rgb(238, 0, 0));
  EXPECT_EQ(p[234], Rgb(0, 17, 0));
  EXPECT_EQ(p[235], Rgb(0, 0, 238));
  EXPECT_EQ(p[245], Rgb(238, 238, 238));
  EXPECT_EQ(p[253], Rgb(34, 34, 34));
  EXPECT_EQ(p[254], Rgb(17, 17, 17));
  EXPECT_EQ(p[255], Rgb(0, 0, 0));
  EXPECT_EQ(std::set<uint32_t>(p.begin(), p.end()).size(), 256u);
}

TEST(CPaletteFixed, WindowsSystem) {
  const std::vector<uint32_t> p = CPalette::GetWindowsSystemPalette();
  ASSERT_EQ(p.size(), 256u);
  const std::pair<int, uint32_t> entries[] = {
      {0, Rgb(0, 0, 0)},          {8, Rgb(192, 220, 192)},    {9, Rgb(166, 202, 240)},  {10, Rgb(42, 63, 170)},
      {11, Rgb(42, 63, 255)},     {211, Rgb(255, 255, 170)},  {212, Rgb(204, 204, 255)}, {217, Rgb(204, 255, 255)},
      {218, Rgb(0, 127, 0)},      {219, Rgb(0, 127, 85)},     {245, Rgb(42, 63, 85)},   {246, Rgb(255, 251, 240)},
      {255, Rgb(255, 255, 255)},
  };
  for (auto [i, c] : entries) EXPECT_EQ(p[size_t(i)], c) << i;
  // The top byte is alpha, so each entry must be opaque.
  for (uint32_t c : p) EXPECT_EQ(c >> 24, 255u);
  // The five colours that the fixed entries hold are left out of the cube part.
  for (int i = 10; i < 212; ++i) {
    // Red and yellow are the two probed here, over entries 10 to 211.
    EXPECT_NE(p[size_t(i)], Rgb(255, 0, 0)) << i;
    EXPECT_NE(p[size_t(i)], Rgb(255, 255, 0)) << i;
  }
}

TEST(CPaletteFixed, Uniform) {
  // The cube side is the largest n from 2 to 6 whose cube fits the count: 100 gives 4, as 64 <=
  // 100 < 125. Counts under 8, zero and negative ones included, still give 8 colours, and counts
  // over 216 stop at 216.
  const std::pair<int32_t, size_t> sizes[] = {{256, 216}, {216, 216}, {215, 125}, {125, 125}, {100, 64},
                                              {63, 27},   {27, 27},   {26, 8},    {8, 8},     {7, 8},
                                              {2, 8},     {0, 8},     {-5, 8},    {100000, 216}};
  for (auto [count, size] : sizes) {
    EXPECT_EQ(CPalette::GetUniformPalette(count, false).size(), size) << count;
    // The transparent entry comes on top of the cube, so a request for 216 returns 217 entries,
    // more than the count asked for.
    EXPECT_EQ(CPalette::GetUniformPalette(count, true).size(), size + 1) << count;
  }
  EXPECT_EQ(CPalette::GetUniformPalette(8, false),
            std::vector<uint32_t>({Rgb(0, 0, 0), Rgb(0, 0, 255), Rgb(0, 255, 0), Rgb(0, 255, 255), Rgb(255, 0, 0),
                                   Rgb(255, 0, 255), Rgb(255, 255, 0), Rgb(255, 255, 255)}));
  // Level m of n is m * 255 / (n - 1), rounded. For 125 colours n is 5 and the step 63.75, so the
  // levels are 0, 63.75, 127.5, 191.25 and 255, stored as 0, 64, 128, 191 and 255.
  const std::pair<int32_t, std::vector<uint8_t>> levels[] = {
      {125, {0, 64, 128, 191, 255}}, {27, {0, 128, 255}}, {64, {0, 85, 170, 255}}, {216, {0, 51, 102, 153, 204, 255}}};
  for (const auto& [count, lv] : levels) {
    const std::vector<uint32_t> p = CPalette::GetUniformPalette(count, true);
    // Blue varies fastest, so the first n entries show every level with red and green still at 0.
    for (size_t m = 0; m < lv.size(); ++m) EXPECT_EQ(p[m], Rgb(0, 0, lv[m])) << count;
    EXPECT_EQ(p[lv.size() * lv.size() * lv.size() - 1], Rgb(255, 255, 255));
    EXPECT_EQ(p.back(), 0u);
  }
}

// ---- Popularity ----

TEST(CPalettePopularity, BucketsByCount) {
  CImage one;
  // Colours are counted in buckets of four bits per channel and come back as the bucket's high
  // bits plus 7. Here 200 >> 4 is 12, giving 12 * 16 + 7 = 199, and likewise 100 gives 103 and 50
  // gives 55.
  FromRuns(one, 24, 4, 4, {Rgb(200, 100, 50)}, {16});
  std::vector<uint32_t> p = CPalette::GetPopularityPalette(one, 256);
  ASSERT_EQ(p.size(), 256u);
  EXPECT_EQ(p[0], Rgb(199, 103, 55));
  // Key 1 has blue nibble 1 and the others 0, hence (7, 7, 23). The sort swaps on a strictly
  // larger count, so records with no pixels keep their places once the one used bucket has moved
  // to the front.
  EXPECT_EQ(p[1], Rgb(7, 7, 23)) << "untouched record 1 holds key 1";
  EXPECT_EQ(p[255], Rgb(7, 247, 247));

  // Keys 0x111 (1 pixel), 0x222 (1 pixel), 0x333 (2 pixels): the exchange sort puts
  // the pair of ties in reverse.
  CImage three;
  // Position 0 first takes 0x111, then swaps it for 0x333, which drops 0x111 into the slot at
  // 0x333. Position 1 then meets 0x222 before 0x111, so the tie comes out reversed. Position 3
  // still holds the unused key 3, giving (7, 7, 55). A stable sort would change this palette.
  FromRuns(three, 24, 4, 1, {Rgb(16, 16, 16), Rgb(32, 32, 32), Rgb(48, 48, 48)}, {1, 1, 2});
  p = CPalette::GetPopularityPalette(three, 4);
  EXPECT_EQ(p, std::vector<uint32_t>({Rgb(55, 55, 55), Rgb(39, 39, 39), Rgb(23, 23, 23), Rgb(7, 7, 55)}));

  CImage clear;
  // A pixel with alpha 0 is counted as white whatever its colour bytes are. White falls in bucket
  // 15 of each channel, and 15 * 16 + 7 = 247.
  FromRuns(clear, 32, 2, 2, {Utility::PackColor(0, 10, 20, 30)}, {4});
  EXPECT_EQ(CPalette::GetPopularityPalette(clear, 1), std::vector<uint32_t>({Rgb(247, 247, 247)}));

  CImage grey;
  ASSERT_TRUE(grey.CreateNewImage(2, 2, 8, 0));
  // An 8-bit image adds nothing to the counts, so the palette is simply keys 0 and 1 in their
  // starting order.
  EXPECT_EQ(CPalette::GetPopularityPalette(grey, 2), std::vector<uint32_t>({Rgb(7, 7, 7), Rgb(7, 7, 23)}));
  EXPECT_TRUE(CPalette::GetPopularityPalette(grey, 0).empty());
}

// ---- Exact colours ----

TEST(CPaletteExact, FirstAppearanceUpTo256) {
  CImage three;
  // The two (9, 9, 9) runs differ in alpha alone, 0 and 7, and must count as one colour that comes
  // back opaque.
  FromRuns(three, 32, 3, 2, {Rgb(1, 2, 3), Utility::PackColor(0, 9, 9, 9), Rgb(1, 2, 3), Utility::PackColor(7, 9, 9, 9), Rgb(3, 2, 1)},
           {1, 1, 1, 2, 1});
  int32_t count = 0;
  std::vector<uint32_t> p;
  ASSERT_TRUE(CPalette::GetExactPalette(three, count, p));
  EXPECT_EQ(count, 3) << "alpha is ignored";
  EXPECT_EQ(p, std::vector<uint32_t>({Rgb(1, 2, 3), Rgb(9, 9, 9), Rgb(3, 2, 1)}));

  // 256 and 257 colours that share their blue and red in groups, to exercise the rows.
  for (int n : {256, 257}) {
    CImage img;
    ASSERT_TRUE(img.CreateNewImage(n, 2, 24, 0));
    for (int i = 0; i < n; ++i) {
      // Red and green together identify i, as i = 7 * green + red, so all n colours differ. The
      // second row repeats the first and must add nothing to the count.
      Put(img, i, 0, uint8_t(i % 7), uint8_t(i / 7), uint8_t(i % 3));
      Put(img, i, 1, uint8_t(i % 7), uint8_t(i / 7), uint8_t(i % 3));
    }
    count = 0;
    // With 257 colours the call returns false and reports a count of 257, yet still leaves the
    // first 256 colours in the output. Callers must look at the result and not at the palette
    // size.
    const bool ok = CPalette::GetExactPalette(img, count, p);
    EXPECT_EQ(ok, n == 256);
    EXPECT_EQ(count, n);
    ASSERT_EQ(p.size(), 256u);
    EXPECT_EQ(p[255], Rgb(255 % 7, 255 / 7, 255 % 3));
    EXPECT_EQ(std::set<uint32_t>(p.begin(), p.end()).size(), 256u);
  }

  CImage grey;
  ASSERT_TRUE(grey.CreateNewImage(2, 2, 8, 0));
  count = 0;
  // Here p still holds 256 colours from the loop above, so this also shows that a refused format
  // empties the output.
  EXPECT_FALSE(CPalette::GetExactPalette(grey, count, p));
  EXPECT_EQ(count, 0);
  EXPECT_TRUE(p.empty());
}

// ---- Octree ----

TEST(CPaletteOctree, FewColoursComeBackExactly) {
  CImage three;
  FromRuns(three, 32, 3, 3, {Rgb(10, 200, 30), Rgb(250, 0, 7), Rgb(10, 200, 30), Rgb(90, 90, 90)}, {1, 3, 2, 3});
  CPalette pal;
  const std::vector<uint32_t> p = pal.GetOctreePalette(three, 6, 8);
  // (250, 0, 7) and (10, 200, 30) have 3 pixels each, (90, 90, 90) 3: the node table
  // order decides among them, but every one is there once and black fills the rest.
  ASSERT_EQ(p.size(), 6u);
  EXPECT_EQ(std::multiset<uint32_t>(p.begin(), p.begin() + 3),
            std::multiset<uint32_t>({Rgb(10, 200, 30), Rgb(250, 0, 7), Rgb(90, 90, 90)}));
  EXPECT_EQ(std::vector<uint32_t>(p.begin() + 3, p.end()), std::vector<uint32_t>(3, Rgb(0, 0, 0)));

  CImage ranked;
  // Pixel counts of 5, 1 and 3 differ, so the order is fixed here: most frequent first, with black
  // filling the unused slot.
  FromRuns(ranked, 24, 3, 3, {Rgb(1, 1, 1), Rgb(200, 0, 0), Rgb(0, 0, 200)}, {1, 5, 3});
  EXPECT_EQ(pal.GetOctreePalette(ranked, 4, 8),
            std::vector<uint32_t>({Rgb(200, 0, 0), Rgb(0, 0, 200), Rgb(1, 1, 1), Rgb(0, 0, 0)}));

  CImage clear;
  // As in the popularity palette, pixels with alpha 0 count as white, and the second slot is black
  // fill.
  FromRuns(clear, 32, 2, 1, {Utility::PackColor(0, 10, 20, 30)}, {2});
  EXPECT_EQ(pal.GetOctreePalette(clear, 2, 8), std::vector<uint32_t>({Rgb(255, 255, 255), Rgb(0, 0, 0)}));
  EXPECT_TRUE(pal.GetOctreePalette(clear, 0, 8).empty());
}

TEST(CPaletteOctree, Exactly256ColoursOfALargeImage) {
  // 256 colours spread over the cube, in random order and counts.
  std::mt19937 gen(5);
  std::vector<uint32_t> colours;
  std::set<uint32_t> wanted;
  while (wanted.size() < 256) {
    // C++ leaves the order in which function arguments are evaluated open, so the colours may
    // differ between compilers. The test compares with the set it drew, so it doesn't depend on
    // particular values.
    const uint32_t c = Rgb(uint8_t(gen()), uint8_t(gen()), uint8_t(gen()));
    if (wanted.insert(c).second) colours.push_back(c);
  }
  CImage img;
  ASSERT_TRUE(img.CreateNewImage(300, 200, 32, 0));
  for (int32_t y = 0; y < 200; ++y)
    for (int32_t x = 0; x < 300; ++x) {
      // The first 256 pixels place each colour once, which ensures that all of them occur. The
      // rest are drawn at random.
      const uint32_t c = colours[(y * 300 + x) < 256 ? size_t(y * 300 + x) : gen() % 256];
      Put(img, x, y, uint8_t(c >> 16), uint8_t(c >> 8), uint8_t(c));
    }
  CPalette pal;
  const std::vector<uint32_t> p = pal.GetOctreePalette(img, 256, 8);
  EXPECT_EQ(std::set<uint32_t>(p.begin(), p.end()), wanted);
  // 256 colours just fit the limit, so nothing has to be merged and each keeps a leaf of its own.
  EXPECT_EQ(pal.LeafCount(), 256);
}

TEST(CPaletteOctree, MergingKeepsEveryPixel) {
  // Two colours that differ only in the lowest bit merge into one leaf: the means
  // round halves to even.
  CPalette pal;
  CImage pair;
  // The merged blue mean is 1 / 2 = 0.5, which rounds to the even 0. Below, three pixels against
  // one give 0.75, which rounds to 1.
  FromRuns(pair, 24, 2, 1, {Rgb(0, 0, 1), Rgb(0, 0, 0)}, {1, 1});
  EXPECT_EQ(pal.GetOctreePalette(pair, 1, 8), std::vector<uint32_t>({Rgb(0, 0, 0)}));
  CImage weighted;
  FromRuns(weighted, 24, 4, 1, {Rgb(0, 0, 1), Rgb(0, 0, 0)}, {3, 1});
  EXPECT_EQ(pal.GetOctreePalette(weighted, 1, 8), std::vector<uint32_t>({Rgb(0, 0, 1)}));
  EXPECT_EQ(pal.LeafCount(), 1);
  EXPECT_NE(pal.FreeNode(), 0) << "the merged leaves wait for reuse";

  // A 512 x 512 noise image: the leaves left hold every pixel and every channel sum.
  CImage noise;
  ASSERT_TRUE(noise.CreateNewImage(512, 512, 32, 0));
  std::mt19937 gen(11);
  int64_t red = 0, green = 0, blue = 0;
  for (int32_t y = 0; y < 512; ++y)
    for (int32_t x = 0; x < 512; ++x) {
      // Declarators in one statement are evaluated left to right, so the three draws have a fixed
      // order.
      const uint8_t r = uint8_t(gen()), g = uint8_t(gen()), b = uint8_t(gen());
      Put(noise, x, y, r, g, b);
      red += r, green += g, blue += b;
    }
  const std::vector<uint32_t> p = pal.GetOctreePalette(noise, 256, 8);
  ASSERT_EQ(p.size(), 256u);
  int leaves = 0;
  int64_t pixels = 0, sr = 0, sg = 0, sb = 0;
  // Starting from the largest value lets the first node pass the descending check.
  int32_t previous = INT32_MAX;
  for (size_t i = 1; i < pal.Nodes().size(); ++i) {
    const CPalette::OctreeNode& n = pal.Nodes()[i];
    EXPECT_LE(n.PixelCount, previous) << "sorted by count";
    previous = n.PixelCount;
    // The table still holds nodes that are not leaves. They take part in the order check above,
    // but adding their sums to the leaves' would spoil the totals.
    if (!n.IsLeaf) continue;
    ++leaves, pixels += n.PixelCount, sr += n.SumRed, sg += n.SumGreen, sb += n.SumBlue;
  }
  EXPECT_EQ(leaves, pal.LeafCount());
  EXPECT_LE(leaves, 256);
  // One merge can fold several sibling leaves into one, so the count may settle below 256. The
  // lower bound catches merging that goes much too far.
  EXPECT_GT(leaves, 200);
  EXPECT_EQ(pixels, 512 * 512);
  EXPECT_EQ(std::vector<int64_t>({sr, sg, sb}), std::vector<int64_t>({red, green, blue}));
  for (uint32_t c : p) EXPECT_EQ(c >> 24, 255u);
}

// The palette as written: every pixel walked into the tree through the public steps,
// merging after each, then the exchange sort over the whole table and the leaves taken.
std::vector<uint32_t> OctreeAsWritten(const CImage& img, int32_t count, int32_t depth) {
  CPalette pal;
  CImage none;
  pal.GetOctreePalette(none, count, depth);  // resets the tree
  for (int32_t y = 0; y < img.Height(); ++y)
    for (int32_t x = 0; x < img.Width(); ++x) {
      // Four bytes per pixel are assumed, so the image passed in must be 32-bit.
      const uint8_t* p = img.Pointer() + y * img.Stride() + x * 4;
      pal.AddOctreeColor(1, 1, p[2], p[1], p[0]);
      // Merging must follow each pixel and not wait for the end, because later pixels then walk
      // into an already reduced tree. The break ends the loop when nothing is left to merge, even
      // if the limit is still exceeded.
      while (pal.LeafCount() > count)
        if (!pal.ReduceOctree()) break;
    }
  // The sort works on a copy of the table. Slot 0 is not a node in use, so the loops start at 1.
  std::vector<CPalette::OctreeNode> nodes = pal.Nodes();
  const size_t last = nodes.size() - 1;
  // This sort is not stable, and the order it gives to equal counts decides which leaves come
  // first in the palette. Replacing it with a library sort could change the expected result.
  for (size_t i = 1; i < last; ++i)
    for (size_t j = i; j <= last; ++j)
      if (nodes[j].PixelCount > nodes[i].PixelCount) std::swap(nodes[i], nodes[j]);
  std::vector<uint32_t> out(size_t(count), 0xFF000000u);
  size_t taken = 0;
  for (size_t i = 1; i <= last && taken < out.size(); ++i) {
    // Skipping nodes without pixels also keeps the division below away from zero.
    if (!nodes[i].IsLeaf || nodes[i].PixelCount <= 0) continue;
    const double n = nodes[i].PixelCount;
    // In the default rounding mode nearbyint takes halves to the even neighbour, so a mean of 0.5
    // becomes 0 and 1.5 becomes 2.
    out[taken++] = Rgb(uint8_t(std::nearbyint(double(nodes[i].SumRed) / n)),
                       uint8_t(std::nearbyint(double(nodes[i].SumGreen) / n)),
                       uint8_t(std::nearbyint(double(nodes[i].SumBlue) / n)));
  }
  return out;
}

TEST(CPaletteOctree, RepeatedColoursEndWhereTheirWalkWould) {
  // Runs of repeated colours between noise, so that colours come back both before and
  // after the tree has merged.
  CImage img;
  ASSERT_TRUE(img.CreateNewImage(300, 200, 32, 0));
  std::mt19937 gen(5);
  for (int32_t y = 0; y < 200; ++y)
    for (int32_t x = 0; x < 300; ++x) {
      const bool noisy = gen() % 3 == 0;
      // The smooth part gives blocks of repeated colour, with the casts wrapping at 256: at x =
      // 299, red is 42 * 9 = 378, stored as 122.
      const uint8_t r = noisy ? uint8_t(gen()) : uint8_t(x / 7 * 9), g = noisy ? uint8_t(gen()) : uint8_t(y / 5 * 6),
                    b = noisy ? uint8_t(gen()) : uint8_t((x + y) / 11 * 13);
      Put(img, x, y, r, g, b);
    }
  // Each pair is a colour limit and a tree depth. Small limits force much merging, and depths
  // below 8 already put different colours into one leaf.
  for (const auto& [count, depth] : std::vector<std::pair<int32_t, int32_t>>{{256, 8}, {16, 8}, {64, 5}, {2, 3}}) {
    CPalette pal;
    EXPECT_EQ(pal.GetOctreePalette(img, count, depth), OctreeAsWritten(img, count, depth)) << count << ", " << depth;
  }
}

TEST(CPaletteOctree, OddDepthsAndFormats) {
  CImage img;
  FromRuns(img, 24, 2, 1, {Rgb(255, 255, 255), Rgb(0, 0, 0)}, {1, 1});
  CPalette pal;
  // Depths outside 1 to 8 are brought into that range. Black and white differ in their top bits,
  // so even a tree of depth 1 keeps them in separate leaves and returns them exactly.
  for (int32_t depth : {-3, 0, 1, 9, 100}) {
    const std::vector<uint32_t> p = pal.GetOctreePalette(img, 4, depth);
    EXPECT_EQ(std::set<uint32_t>(p.begin(), p.begin() + 2), std::set<uint32_t>({Rgb(255, 255, 255), Rgb(0, 0, 0)}))
        << depth;
    EXPECT_GE(pal.MaxDepth(), 1);
    EXPECT_LE(pal.MaxDepth(), 8);
  }
  CImage grey;
  ASSERT_TRUE(grey.CreateNewImage(2, 2, 8, 0));
  grey.FillSolidColor(128);
  // The grey 128 does not appear: an 8-bit image adds no pixels to the tree, so the palette is all
  // black fill.
  EXPECT_EQ(pal.GetOctreePalette(grey, 2, 8), std::vector<uint32_t>(2, Rgb(0, 0, 0)));
}

}  // namespace
