/*
 * Checks what Hcm and Fcm do with awkward pictures: the pass count in the last event's text, the
 * centre lists, the painted pixels and the random draws used. The tests go through Cluster, which
 * runs one method and gathers an Outcome. The scripted draws belong to platform::Rnd and not to a
 * picture, so Cluster sets them before the run, counts those left and then clears them, in that
 * order.
 */
#include <gtest/gtest.h>

#include "filters/analysis/edge_test_support.h"
#include "platform/rnd.h"

namespace {

using edgetest::Events;
using edgetest::Picture;

struct Outcome {
  std::string Info;
  size_t Events = 0;
  size_t DrawsTaken = 0;
  std::vector<int32_t> R, G, B;
};

// Runs one method with `draws` scripted; fuzzy < 0 means hard.
Outcome Cluster(Picture& p, int k, int mode, int method, int source, int fuzzy, std::vector<double> draws = {}) {
  Events ev;
  p.Img->AddListener(&ev);
  Outcome run;
  // The lists start as a single 7, so a run that leaves them alone can be told from one that fills
  // them.
  run.R = run.G = run.B = {7};
  const size_t scripted = draws.size();
  platform::Rnd::ScriptDraws(std::move(draws));
  if (fuzzy < 0) {
    p.Img->Hcm(uint8_t(k), run.R, run.G, run.B, mode, method, source);
  } else {
    p.Img->Fcm(uint8_t(k), run.R, run.G, run.B, mode, method, source, fuzzy);
  }
  run.DrawsTaken = scripted - platform::Rnd::ScriptedDrawsLeft();
  platform::Rnd::ScriptDraws({});
  p.Img->RemoveListener(&ev);
  run.Events = ev.entries.size();
  if (!ev.entries.empty()) run.Info = ev.entries.back().info;
  return run;
}

// Draws for `passes` passes of `perPass` draws, at one end in even passes and at the
// other in odd ones, so a class left empty jumps far every pass.
std::vector<double> Alternating(size_t passes, size_t perPass) {
  std::vector<double> d;
  for (size_t i = 0; i < passes * perPass; ++i) d.push_back((i / perPass) % 2 ? 0.999 : 0.0);
  return d;
}

// One class takes all the pixels, so the hard run draws anew for two empty classes in each pass: 2
// draws in grey, 6 in colour. Alternating throws them from end to end, so the centres do not
// settle and all 100 passes are used. In the fuzzy run all three classes average to 100, which
// settles at once.
TEST(ColourClusteringPinned, OneColourWithMeanAndDeviation) {
  for (int32_t bits : {8, 24}) {
    Picture hard(12, 9, bits);
    hard.Fill(100);
    const std::vector<uint8_t> before = hard.Bytes();
    const Outcome h = Cluster(hard, 3, 2, 0, 0, -1, Alternating(100, bits == 8 ? 2 : 6));
    EXPECT_EQ(h.Info, " /迭代100次") << bits;
    EXPECT_EQ(hard.Bytes(), before) << bits;

    Picture fuzzy(12, 9, bits);
    fuzzy.Fill(100);
    const Outcome f = Cluster(fuzzy, 3, 2, 0, 1, 0);
    EXPECT_EQ(f.Info, " /迭代0次") << bits;
    EXPECT_EQ(fuzzy.Bytes(), before) << bits;
    EXPECT_EQ(f.B, (std::vector<int32_t>{100, 100, 100}));
    // In 8 bits the centres come back in the blue list, and red holds zeros.
    const std::vector<int32_t> red = bits == 8 ? std::vector<int32_t>(3, 0) : std::vector<int32_t>(3, 100);
    EXPECT_EQ(f.R, red);
  }
}

// Nine pixels cannot fill ten classes: two events still come, but lists and pixels stay. A 4-bit
// picture keeps its bytes too, yet its lists come back as three zeros.
TEST(ColourClusteringPinned, FewerPixelsThanClassesAndOtherFormats) {
  Picture small(3, 3, 24);
  small.Fill(50);
  const Outcome r = Cluster(small, 10, 0, 0, 0, -1);
  EXPECT_EQ(r.Events, 2u);
  EXPECT_EQ(r.Info, " /迭代0次");
  EXPECT_EQ(r.B, std::vector<int32_t>{7});  // untouched
  EXPECT_EQ(small.Get(1, 1), 50);

  Picture indexed(20, 20, 4);
  const std::vector<uint8_t> before = indexed.Bytes();
  const Outcome i = Cluster(indexed, 3, 0, 0, 0, 0);
  EXPECT_EQ(i.Info, " /迭代0次");
  EXPECT_EQ(i.B, (std::vector<int32_t>{0, 0, 0}));
  EXPECT_EQ(indexed.Bytes(), before);
}

TEST(ColourClusteringPinned, ThumbnailOnlyAbove200Pixels) {
  struct Size { int32_t w, h; size_t draws; };
  // Mode 3 falls back to random centres (three draws a class) at 200 pixels or less.
  for (const Size& s : {Size{200, 300, 6}, Size{300, 200, 6}, Size{201, 201, 0}}) {
    Picture p(s.w, s.h, 24);
    for (int32_t y = 0; y < s.h; ++y)
      for (int32_t x = 0; x < s.w; ++x) p.Set(x, y, x < s.w / 2 ? 40 : 200);
    const Outcome r = Cluster(p, 2, 3, 0, 0, -1, std::vector<double>(6, 0.5));
    EXPECT_EQ(r.DrawsTaken, s.draws) << s.w << "x" << s.h;
    // Painted values are checked only where no draw is taken; the scripted draws of 0.5 would
    // start both classes on one colour.
    if (s.draws == 0) {
      EXPECT_EQ(r.Info, " /迭代0次");
      EXPECT_EQ(p.Get(0, 0), 40);
      EXPECT_EQ(p.Get(200, 200), 200);
    }
  }
}

TEST(ColourClusteringPinned, CompositeOverWhiteAndTies) {
  Picture a(4, 4, 32);
  for (int32_t y = 0; y < 4; ++y)
    for (int32_t x = 0; x < 4; ++x) {
      a.Set(x, y, 100);
      a.At(x, y)[3] = 200;
    }
  Cluster(a, 2, 2, 0, 0, 0);
  EXPECT_EQ(a.Get(3, 3, 0), 134);
  EXPECT_EQ(a.Get(3, 3, 2), 134);
  EXPECT_EQ(a.Get(3, 3, 3), 200);

  // 100 pixels of 0, 100 of 20 and one of 10, halfway between the start centres 0 and
  // 20: distance 0 (and every grey distance) hands it to the later class, the other
  // colour distances to the earlier one.
  struct Tie { int32_t bits, method, painted; };
  // The pixel of 10 shows which class won it: the later one averages 2010 / 101, cut to 19, the
  // earlier one 10 / 101, cut to 0.
  for (const Tie& t : {Tie{24, 0, 19}, Tie{24, 1, 0}, Tie{24, 2, 0}, Tie{24, 3, 0}, Tie{8, 0, 19}, Tie{8, 1, 19}}) {
    Picture p(201, 1, t.bits);
    for (int32_t x = 0; x < 201; ++x) p.Set(x, 0, x < 100 ? 0 : (x < 200 ? 20 : 10));
    const double u = 20.0 / 255;
    const std::vector<double> centres = t.bits == 8 ? std::vector<double>{0, u} : std::vector<double>{0, 0, 0, u, u, u};
    const Outcome r = Cluster(p, 2, 0, t.method, 0, -1, centres);
    EXPECT_EQ(r.Info, " /迭代0次") << t.bits << " " << t.method;
    EXPECT_EQ(p.Get(200, 0), t.painted) << t.bits << " bits, distance " << t.method;
  }
}

TEST(ColourClusteringPinned, AwkwardInputsEndWithinTheirPasses) {
  // Source 1 is tried only with methods 0 and 3; fuzzy runs from -1, the hard method, through 0 to
  // 2 for Fcm.
  for (int32_t bits : {8, 24, 32})
    for (const auto& [w, h] : std::vector<std::pair<int32_t, int32_t>>{{1, 1}, {5, 4}, {7, 3}})
      for (int k : {1, 2, 10})
        for (int mode = 0; mode < 4; ++mode)
          for (int method = 0; method < 4; ++method)
            for (int source = 0; source < (method % 3 == 0 ? 2 : 1); ++source)
              for (int fuzzy = -1; fuzzy < 3; ++fuzzy) {
                Picture p(w, h, bits);
                // Two colours at most; 32-bit pixels fully transparent.
                for (int32_t x = 0; x < w; ++x) p.Set(x, 0, 90);
                const Outcome r = Cluster(p, k, mode, method, source, fuzzy);
                ASSERT_EQ(r.Events, 2u);
                // The character searched for takes 3 bytes in UTF-8, and the count follows it.
                const int n = std::stoi(r.Info.substr(r.Info.find("代") + 3));
                EXPECT_LE(n, 100);
                for (int32_t x = 0; bits == 32 && x < w; ++x) {
                  EXPECT_EQ(p.Get(x, 0, 3), 0);
                  // Transparent pixels are seen over white and painted 255. Only the 1 x 1 picture
                  // with 2 or 10 classes has too few pixels, and it keeps its 90.
                  EXPECT_EQ(p.Get(x, 0, 0), w * h >= k ? 255 : 90);
                }
              }
}

}  // namespace
