/*
 * Checks the hard and fuzzy colour clustering of images, Hcm and Fcm, against the reference runs
 * in cmeansref and on a few properties of their own. For the comparison, Blobs makes a noisy
 * picture and Draws a list of random numbers. StartCentres takes the reference's start from the
 * front of that list, while the image gets the whole list through platform::Rnd, so both sides
 * begin alike. Centres, iteration count and painted pixels must then agree exactly. Scripted draws
 * and the thread count outlive a call, so the code that sets them also resets them.
 */
#include <gtest/gtest.h>

#include <deque>
#include <random>
#include <set>

#include "filters/analysis/cmeans_reference.h"
#include "filters/analysis/edge_test_support.h"
#include "image/ops/thread_pool.h"
#include "platform/clock.h"
#include "support/address_limit.h"
#include "platform/rnd.h"

namespace {

using cmeansref::Colour;
using edgetest::Events;
using edgetest::Picture;

// Four loose blobs of colour with noise, alpha spread over 0..255 for 32-bit images.
Picture Blobs(int32_t w, int32_t h, int32_t bits, unsigned seed) {
  Picture p(w, h, bits);
  std::mt19937 rnd(seed);
  const int base[4][3] = {{30, 200, 90}, {220, 40, 60}, {128, 128, 250}, {10, 10, 10}};
  for (int32_t y = 0; y < h; ++y)
    for (int32_t x = 0; x < w; ++x) {
      const int* b = base[rnd() % 4];
      // The noise moves a channel by -20 to 20, so 10 can fall to -10 and 250 can rise to 270; the
      // clamp keeps both within a byte.
      for (int c = 0; c < std::min(p.Bpp(), 3); ++c) p.At(x, y)[c] = uint8_t(std::clamp(b[c] + int(rnd() % 41) - 20, 0, 255));
      if (p.Bpp() == 4) p.At(x, y)[3] = uint8_t(rnd() % 4 == 0 ? 255 : rnd() % 256);
    }
  return p;
}

// Gives the reference its input colours, row by row. Alpha mixes each channel with white and the
// quotient is truncated: 55 at alpha 128 gives 200 * 128 / 255 = 100, so 155. Alpha 0 gives 255
// and alpha 255 leaves the channel as it is. Grey pictures fill the first slot only.
std::vector<Colour> SeenOverWhite(const Picture& p) {
  std::vector<Colour> px;
  for (int32_t y = 0; y < p.Img->Height(); ++y)
    for (int32_t x = 0; x < p.Img->Width(); ++x) {
      Colour c{p.Get(x, y, 0), 0, 0};
      if (p.Bpp() > 1) c = {p.Get(x, y, 0), p.Get(x, y, 1), p.Get(x, y, 2)};
      if (p.Bpp() == 4)
        for (int& v : c) v = 255 - (255 - v) * p.Get(x, y, 3) / 255;
      px.push_back(c);
    }
  return px;
}

// Reads the stored channels without blending in alpha, in the same row order as SeenOverWhite, so
// an index means the same pixel in both lists.
std::vector<Colour> Painted(const Picture& p) {
  std::vector<Colour> px;
  for (int32_t y = 0; y < p.Img->Height(); ++y)
    for (int32_t x = 0; x < p.Img->Width(); ++x)
      px.push_back(p.Bpp() == 1 ? Colour{p.Get(x, y, 0), 0, 0} : Colour{p.Get(x, y, 0), p.Get(x, y, 1), p.Get(x, y, 2)});
  return px;
}

// Draws for k random start centres followed by plenty for empty classes.
std::deque<double> Draws(int k, bool grey, unsigned seed) {
  std::mt19937 rnd(seed);
  std::deque<double> d;
  // A grey centre takes one draw and a colour centre three, so k = 3 in colour gives 3 * 303 = 909
  // numbers from 0 to 0.999.
  for (int i = 0; i < (grey ? 1 : 3) * (k + 100 * k); ++i) d.push_back(double(rnd() % 1000) / 1000);
  return d;
}

// The deque is a copy, so the caller's list stays whole and the caller has to drop the used draws
// itself.
std::vector<Colour> StartCentres(std::deque<double> draws, int k, bool grey) {
  std::vector<Colour> c;
  for (int j = 0; j < k; ++j) c.push_back(cmeansref::Random(draws, grey));
  return c;
}

struct Case {
  int32_t bits, k, method, source;
};

// Distances 0 to 3 all occur on 24-bit images. K = 10 asks for more classes than Blobs has base
// colours.
const Case kCases[] = {{8, 3, 0, 0},  {8, 5, 1, 0},  {24, 3, 0, 0}, {24, 4, 1, 0}, {24, 5, 2, 0}, {24, 3, 3, 0},
                       {24, 4, 0, 1}, {24, 3, 2, 1}, {32, 4, 0, 1}, {32, 3, 3, 0}, {24, 10, 1, 1}};

// Runs one method on a fresh fixture from random start centres (mode 0, scripted) and
// checks it against the plain reading started from the same centres.
void CheckAgainstReference(const Case& c, int rule) {
  // The rule is not part of the seed, so the hard run and the three fuzzy runs of a case see the
  // same picture.
  Picture p = Blobs(37, 29, c.bits, unsigned(c.k * 7 + c.method + c.bits));
  const bool grey = c.bits == 8;
  cmeansref::Input in;
  in.Pixels = SeenOverWhite(p);
  in.Grey = grey;
  in.Distinct = c.source == 1 && !grey;
  in.K = c.k;
  in.Method = c.method;
  const std::deque<double> draws = Draws(c.k, grey, unsigned(c.k + c.method));
  std::deque<double> rest = draws;
  const std::vector<Colour> start = StartCentres(rest, c.k, grey);
  // Drops the draws already spent on the start centres; what is left serves the reference's empty
  // classes in the order the image will meet them.
  rest.erase(rest.begin(), rest.begin() + c.k * (grey ? 1 : 3));
  const cmeansref::Result want =
      rule < 0 ? cmeansref::Hard(in, start, rest) : cmeansref::Fuzzy(in, start, rest, rule);

  Events ev;
  p.Img->AddListener(&ev);
  std::vector<int32_t> r, g, b;
  platform::Rnd::ScriptDraws(std::vector<double>(draws.begin(), draws.end()));
  if (rule < 0) {
    // False is the expected result even for a run that completes; the events, centres and pixels
    // checked below show that it did its work.
    EXPECT_FALSE(p.Img->Hcm(uint8_t(c.k), r, g, b, 0, c.method, c.source));
  } else {
    EXPECT_FALSE(p.Img->Fcm(uint8_t(c.k), r, g, b, 0, c.method, c.source, rule));
  }
  platform::Rnd::ScriptDraws({});
  const std::string what = std::to_string(c.bits) + " bits, K " + std::to_string(c.k) + ", distance " +
                           std::to_string(c.method) + ", source " + std::to_string(c.source) + ", rule " +
                           std::to_string(rule);
  ASSERT_EQ(ev.entries.size(), 2u) << what;
  EXPECT_EQ(ev.entries[1].name, rule < 0 ? "硬聚类" : "模糊聚类");
  EXPECT_EQ(ev.entries[1].info, " /迭代" + std::to_string(want.N) + "次") << what;
  ASSERT_EQ(b.size(), size_t(c.k));
  std::set<Colour> centres;
  for (int j = 0; j < c.k; ++j) {
    // Colour follows the byte order of a pixel, blue first, while the centres come back in
    // separate r, g and b vectors. A grey image has its centre in b, with r and g at 0.
    const Colour got = grey ? Colour{b[size_t(j)], 0, 0} : Colour{b[size_t(j)], g[size_t(j)], r[size_t(j)]};
    EXPECT_EQ(got, want.Centres[size_t(j)]) << what << " class " << j;
    if (grey) {
      EXPECT_EQ(r[size_t(j)] | g[size_t(j)], 0);
    }
    centres.insert(got);
  }
  const std::vector<Colour> painted = Painted(p);
  EXPECT_EQ(painted, want.Painted) << what;
  for (const Colour& px : painted) EXPECT_TRUE(centres.count(px)) << what;
}

TEST(ColourClustering, HardRunsMatchThePlainReading) {
  for (const Case& c : kCases) CheckAgainstReference(c, -1);
}

TEST(ColourClustering, FuzzyRunsMatchThePlainReading) {
  for (const Case& c : kCases)
    for (int rule : {0, 1, 2}) CheckAgainstReference(c, rule);
}

// The selection covers only 3 x 3 pixels, yet all 300 must end up in a centre colour. This holds
// for whichever start centres are drawn, so nothing is scripted.
TEST(ColourClustering, AlphaIsKeptAndTheSelectionIgnored) {
  Picture p = Blobs(20, 15, 32, 5);
  std::vector<uint8_t> alpha;
  for (int32_t y = 0; y < 15; ++y)
    for (int32_t x = 0; x < 20; ++x) alpha.push_back(uint8_t(p.Get(x, y, 3)));
  p.Select(2, 2, 4, 4);
  std::vector<int32_t> r, g, b;
  p.Img->Fcm(3, r, g, b, 2, 0, 0, 0);
  const std::set<Colour> centres = {{b[0], g[0], r[0]}, {b[1], g[1], r[1]}, {b[2], g[2], r[2]}};
  for (int32_t y = 0; y < 15; ++y)
    for (int32_t x = 0; x < 20; ++x) {
      EXPECT_EQ(p.Get(x, y, 3), alpha[size_t(y * 20 + x)]);
      EXPECT_TRUE(centres.count({p.Get(x, y, 0), p.Get(x, y, 1), p.Get(x, y, 2)}));
    }
}

TEST(ColourClustering, SameBytesOnOneThreadOrMany) {
  for (int32_t bits : {8, 24}) {
    const Picture source = Blobs(300, 230, bits, 11);
    for (int32_t mode : {1, 2, 3})
      for (int32_t source1 : {0, 1}) {
        std::vector<std::vector<uint8_t>> results;
        for (int32_t threads : {1, 8}) {
          ThreadPool::SetThreadCount(threads);
          for (int fuzzy = 0; fuzzy < 2; ++fuzzy) {
            CImagePtr img = source.Img->CloneImage();
            // Seed and clock are fixed anew before each run, which leaves the thread count as the
            // only difference between the runs compared.
            platform::Rnd::Seed(42);
            platform::Clock::FreezeSecondsSinceMidnight(1000);
            std::vector<int32_t> r, g, b;
            if (fuzzy) {
              img->Fcm(6, r, g, b, mode, 1, source1, 1);
            } else {
              img->Hcm(6, r, g, b, mode, 1, source1);
            }
            platform::Clock::UnfreezeSecondsSinceMidnight();
            results.emplace_back(img->Pointer(), img->Pointer() + size_t(img->Stride()) * size_t(img->Height()));
          }
        }
        ThreadPool::SetThreadCount(0);
        // Results are stored hard then fuzzy, first for one thread and then for eight, so equal
        // methods lie two places apart.
        EXPECT_EQ(results[0], results[2]) << bits << " bits, mode " << mode;
        EXPECT_EQ(results[1], results[3]) << bits << " bits, mode " << mode;
      }
  }
}

// The sum is 9,000,000 * 240 = 2,160,000,000, above the signed 32-bit limit of 2,147,483,647.
TEST(ColourClustering, ClassSumsDoNotOverflow) {
  // 9 million pixels of 240 in one class: past 8,421,504 a 32-bit sum would wrap.
  Picture p(3000, 3000, 8);
  p.Fill(240);
  std::vector<int32_t> r, g, b;
  // The first draw starts class 0 at 240 and the second starts class 1 at 0. Every pixel already
  // sits on centre 0, so the run ends with 0 iterations.
  platform::Rnd::ScriptDraws({240.0 / 255, 0.0, 0.0});
  Events ev;
  p.Img->AddListener(&ev);
  p.Img->Hcm(2, r, g, b, 0, 0, 0);
  platform::Rnd::ScriptDraws({});
  EXPECT_EQ(b[0], 240);
  EXPECT_EQ(ev.entries.back().info, " /迭代0次");
  EXPECT_EQ(p.Get(2999, 2999), 240);
}

// The samples of a 2000 x 1500 picture (megabytes) with 1 MB of address space to spare.
TEST(ColourClustering, TooLittleMemoryIsRefusedBeforeTheStart) {
  if (!test::AddressLimitAvailable()) GTEST_SKIP() << "no address limit under the sanitizers";
  Picture p = Blobs(2000, 1500, 24, 3);
  const std::vector<uint8_t> before = p.Bytes();
  Events ev;
  p.Img->AddListener(&ev);
  for (int fuzzy = 0; fuzzy < 2; ++fuzzy) {
    test::MessageBoxes().Clear();
    std::vector<int32_t> r, g, b;
    // Reserved outside the limit, so that storing a few centres needs no new memory inside it.
    r.reserve(8), g.reserve(8), b.reserve(8);
    ASSERT_TRUE(test::WithAddressLimit(1 << 20, [&] {
      if (fuzzy) {
        p.Img->Fcm(3, r, g, b, 0, 0, 1, 0);
      } else {
        p.Img->Hcm(3, r, g, b, 0, 0, 1);
      }
    })) << "the address space could not be limited";
    // A refusal leaves no trace but one message: no event, no changed byte and no centre. The
    // event list is not cleared between the two runs, so it must stay empty through both.
    EXPECT_TRUE(ev.entries.empty());
    EXPECT_EQ(p.Bytes(), before);
    EXPECT_TRUE(b.empty());
    ASSERT_EQ(test::MessageBoxes().Shown.size(), 1u);
    EXPECT_EQ(test::MessageBoxes().Shown[0].Prompt,
              std::string("不能完成\"\"") + (fuzzy ? "模糊聚类" : "硬聚类") + "\"\"命令,因为内存不足.");
  }
}

}  // namespace
