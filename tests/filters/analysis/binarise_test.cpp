/*
 * Checks the binarisation filters of CImage from three sides. Global methods run on tiny pictures
 * whose thresholds can be worked out by hand, and both the reported text and the resulting bytes
 * are compared. Local window methods are compared with slow, literal loops in this file
 * (RefBernsen to RefLevbb), on the same pixels and mask. Further tests compare one write routine
 * with another and one thread with eight. Every picture goes through Grey, which joins an 8-bit
 * image, its selection and an event log; mask bytes weight how far a pixel moves to black or
 * white.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "filters/analysis/binarise_frame.h"
#include "image/cimage.h"
#include "image/ops/thread_pool.h"
#include "image/selection/cselection.h"
#include "support/recording_message_box.h"

namespace {

// ends and infos grow together, one entry for each ProgressEnd, so infos[0] is the report of the
// first finished filter. An empty starts shows that a filter gave up before it began its work.
struct EventLog : IImageEvents {
  std::vector<std::string> starts, ends, infos;
  void ProgressStart(bool, const std::string& name, int32_t) override { starts.push_back(name); }
  void ProgressEnd(bool, const std::string& name, int32_t, const std::string& info) override {
    ends.push_back(name);
    infos.push_back(info);
  }
};

// A grey image with its selection, the whole image selected unless a mask is set.
struct Grey {
  CImage img;
  CSelection sel;
  EventLog log;
  // levels holds w x h bytes without padding. The image is given the addresses of sel and log, so
  // a Grey has to stay where it was built and must not be copied or moved.
  Grey(int32_t w, int32_t h, const std::vector<uint8_t>& levels) {
    img.CreateNewImage(w, h, 8, 0);
    // Copied row by row because the image's stride can be wider than its width, as with 3 pixels a
    // row.
    for (int32_t y = 0; y < h; ++y)
      std::memcpy(img.Pointer() + y * img.Stride(), levels.data() + size_t(y) * size_t(w), size_t(w));
    sel.CreateNewSelection(w, h);
    img.SetSelection(&sel);
    img.AddListener(&log);
  }
  // Mask bytes, one per pixel, row by row.
  void SetMask(const std::vector<uint8_t>& m) {
    for (int32_t y = 0; y < img.Height(); ++y)
      std::memcpy(sel.Pointer() + y * sel.Stride(), m.data() + size_t(y) * size_t(img.Width()), size_t(img.Width()));
    sel.SetUseDefaultSetting(false);
    sel.UpdateSelectionRegion();
    img.SetSelection(&sel);
  }
  uint8_t At(int32_t x, int32_t y) const { return img.Pointer()[y * img.Stride() + x]; }
  // Leaves out the padding at the row ends, so results can be compared with plain vectors.
  std::vector<uint8_t> Levels() const {
    std::vector<uint8_t> out;
    for (int32_t y = 0; y < img.Height(); ++y)
      out.insert(out.end(), img.Pointer() + y * img.Stride(), img.Pointer() + y * img.Stride() + img.Width());
    return out;
  }
};

// Pixels of the given levels with the given counts, in one row.
std::vector<uint8_t> Levels(std::initializer_list<std::pair<int, int>> levelCounts) {
  std::vector<uint8_t> out;
  for (auto [level, count] : levelCounts) out.insert(out.end(), size_t(count), uint8_t(level));
  return out;
}

// The same seed gives the same bytes within one build. Other standard libraries may draw other
// numbers, which does no harm, as the tests compare two results on the same noise and pin no
// values.
std::vector<uint8_t> Noise(int32_t n, uint32_t seed, int lo = 0, int hi = 255) {
  std::mt19937 gen(seed);
  std::uniform_int_distribution<int> d(lo, hi);
  std::vector<uint8_t> out(static_cast<size_t>(n));
  for (auto& v : out) v = uint8_t(d(gen));
  return out;
}

using GlobalOp = std::function<bool(CImage&)>;

struct GlobalCase {
  const char* name;
  GlobalOp op;
  std::vector<uint8_t> levels;
  std::string info;            // the FilterInfo reported
  std::vector<uint8_t> expected;  // empty: pixels unchanged
};

TEST(GlobalBinarisation, PicksTheThresholdOfEachMethod) {
  const auto ptile = [](int t) { return [t](CImage& i) { return i.BinaryzationByPTile(t); }; };
  const GlobalOp best = [](CImage& i) { return i.BinaryzationBestThreshold(); };
  const GlobalOp otsu = [](CImage& i) { return i.BinaryzationByOTSU(); };
  const GlobalOp kittler = [](CImage& i) { return i.BinaryzationByKittler(); };
  const GlobalOp entropy = [](CImage& i) { return i.BinaryzationBy1DMaxEntropy(); };
  const GlobalOp sis = [](CImage& i) { return i.BinaryzationBySIS(); };
  const GlobalOp swatanabe = [](CImage& i) { return i.BinaryzationBySwatanabe(); };
  const GlobalOp hcm = [](CImage& i) { return i.BinaryzationByHcm(50); };
  // A pixel is white only when it is above the threshold, so for 10 and 200 the thresholds 10 and
  // 105 give the same picture, and 200 turns everything black.
  const auto tenTwoHundred = Levels({{10, 6}, {200, 6}});
  const auto tenTwoHundredOut = Levels({{0, 6}, {255, 6}});
  const auto flat = Levels({{77, 12}});
  const auto flatBlack = Levels({{0, 12}});
  const auto flatWhite = Levels({{255, 12}});
  const auto fourFive = Levels({{4, 6}, {5, 6}});
  // The threshold climbs because the classes keep shifting: split at 22 their means are 21.75 and
  // 23.8, split at 23 they are 22.76 and 24. At 24 nothing lies above, and all 262 pixels end up
  // black.
  const auto iteration = Levels({{20, 1}, {21, 1}, {22, 10}, {23, 50}, {24, 200}});
  const std::vector<GlobalCase> cases = {
      {"ptile 50 of 10|200", ptile(50), tenTwoHundred, "阈值:10", tenTwoHundredOut},
      {"best of 10|200", best, tenTwoHundred, " /阈值:105", tenTwoHundredOut},
      {"otsu of 10|200", otsu, tenTwoHundred, " /阈值:10", tenTwoHundredOut},
      {"kittler of 10|200", kittler, tenTwoHundred, " /阈值:10", tenTwoHundredOut},
      {"best of 4|5", best, fourFive, " /阈值:4", Levels({{0, 6}, {255, 6}})},
      // Two neighbouring levels part at the lower one.
      {"entropy of 4|5", entropy, fourFive, " /阈值:4", Levels({{0, 6}, {255, 6}})},
      {"ptile 1 of flat", ptile(1), flat, "阈值:77", flatBlack},
      {"ptile 0 of flat", ptile(0), flat, "阈值:0", flatWhite},
      {"ptile 100 of 10|200", ptile(100), tenTwoHundred, "阈值:200", Levels({{0, 12}})},
      {"ptile 101 of flat", ptile(101), flat, "阈值:0", flatWhite},
      {"best of flat", best, flat, " /阈值:77", flatBlack},
      {"entropy of flat", entropy, flat, " /阈值:77", flatBlack},
      {"otsu of flat", otsu, flat, " /阈值:77", {}},
      {"kittler of flat", kittler, flat, " /阈值:77", {}},
      {"sis of flat", sis, flat, " /阈值:0", flatWhite},
      {"swatanabe of flat", swatanabe, flat, " /阈值:0", flatWhite},
      // 20..24: T0 = 22, T1 = 23, T2 = 24; the next upper class is empty and 24 stands.
      {"best of 20..24", best, iteration, " /阈值:24", Levels({{0, 262}})},
      {"hcm of 10|200", hcm, tenTwoHundred, "", tenTwoHundredOut},
      {"hcm of flat", hcm, flat, "", flatBlack},
  };
  for (const GlobalCase& c : cases) {
    Grey g(int32_t(c.levels.size()), 1, c.levels);
    EXPECT_TRUE(c.op(g.img)) << c.name;
    ASSERT_EQ(g.log.infos.size(), 1u) << c.name;
    EXPECT_EQ(g.log.infos[0], c.info) << c.name;
    // Otsu and Kittler report 77 for a flat picture yet leave its pixels as they were, which an
    // empty expected vector stands for.
    EXPECT_EQ(g.Levels(), c.expected.empty() ? c.levels : c.expected) << c.name;
  }
}

TEST(GlobalBinarisation, HalvesOfFiftyAndOneFiftySplitAtTheEdge) {
  // Left half 50, right half 150, 8 x 4.
  std::vector<uint8_t> halves;
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 8; ++x) halves.push_back(x < 4 ? 50 : 150);
  std::vector<uint8_t> split;
  for (uint8_t v : halves) split.push_back(v == 50 ? 0 : 255);
  // The unary plus turns each lambda into a function pointer; without it the two would have
  // different types and could not share one list.
  for (auto op : {+[](CImage& i) { return i.BinaryzationBySIS(); }, +[](CImage& i) { return i.BinaryzationBySwatanabe(); }}) {
    Grey g(8, 4, halves);
    op(g.img);
    EXPECT_EQ(g.log.infos.at(0), " /阈值:100");
    EXPECT_EQ(g.Levels(), split);
  }
  Grey g(8, 4, halves);
  g.img.BinaryzationByHcm(0);
  EXPECT_EQ(g.Levels(), split);
}

TEST(GlobalBinarisation, BlendsByTheMaskAndCountsUnselectedPixels) {
  // 200 above the threshold and 100 below it at mask 128; the pixel at mask 0 keeps its
  // level but still counts in the statistics.
  Grey g(4, 1, {100, 200, 100, 200});
  g.SetMask({128, 128, 255, 0});
  g.img.BinaryzationByPTile(50);
  EXPECT_EQ(g.log.infos.at(0), "阈值:100");
  // Worked at mask 128: 100 going black is 100 - 100 x 128 / 255 = 50, and 200 going white is 200
  // - 100 + 128 = 228. Divisions drop the remainder.
  EXPECT_EQ(g.Levels(), (std::vector<uint8_t>{50, 228, 0, 200}));
}

TEST(Binarisation, EmptySelectionIsRefusedWithTheMethodsName) {
  const std::vector<std::pair<std::string, std::function<bool(CImage&)>>> ops = {
      {"SIS", [](CImage& i) { return i.BinaryzationBySIS(); }},
      {"PTile二值化", [](CImage& i) { return i.BinaryzationByPTile(50); }},
      {"Bernsen二值化", [](CImage& i) { return i.BinaryzationByBernsen(2, 2, 15); }},
      {"Wellner自适应二值化", [](CImage& i) { return i.BinaryzationByWellneradaptiveThreshold(10, 15); }},
  };
  for (const auto& [name, op] : ops) {
    // The record of shown boxes is shared by all cases, so it is cleared before each one to keep
    // the count at one.
    test::MessageBoxes().Clear();
    Grey g(3, 3, Noise(9, 1));
    g.SetMask(std::vector<uint8_t>(9, 0));
    const auto before = g.Levels();
    EXPECT_FALSE(op(g.img));
    ASSERT_EQ(test::MessageBoxes().Shown.size(), 1u);
    EXPECT_EQ(test::MessageBoxes().Shown[0].Prompt, "不能完成\"\"" + name + "\"\"命令,因为所选区域是空的.");
    // No start event: the refusal comes before any work, so listeners are not left with a start
    // that lacks its end.
    EXPECT_TRUE(g.log.starts.empty());
    EXPECT_EQ(g.Levels(), before);
  }
}

// ---- Local methods against plain definitions ----

struct Img {
  int w, h;
  std::vector<uint8_t> v;
  // No bounds check: callers clip the window first, or go through Clamped, which repeats the edge
  // pixels outwards.
  int At(int x, int y) const { return v[size_t(y * w + x)]; }
  int Clamped(int x, int y) const { return At(std::clamp(x, 0, w - 1), std::clamp(y, 0, h - 1)); }
};

// Two ways to weight the same change, both dropping remainders. They agree at mask 0 and 255 but
// can differ by one between: 100 at mask 128 going white is 100 + 155 x 128 / 255 = 177 here and
// 100 - 50 + 128 = 178 in Toggle. Each reference has to use the one its filter uses.
uint8_t Toward(int p, int m, bool white) { return uint8_t(white ? p + (255 - p) * m / 255 : p - p * m / 255); }
uint8_t Toggle(int p, int m, bool white) { return uint8_t(p - p * m / 255 + (white ? m : 0)); }

// a and b are half sizes, and the window is cut off at the picture's edge, not filled with
// repeated pixels.
std::vector<uint8_t> RefBernsen(const Img& s, const std::vector<uint8_t>& m, int a, int b, int th) {
  std::vector<uint8_t> out = s.v;
  for (int y = 0; y < s.h; ++y)
    for (int x = 0; x < s.w; ++x) {
      int lo = 255, hi = 0;
      for (int yy = std::max(0, y - b); yy <= std::min(s.h - 1, y + b); ++yy)
        for (int xx = std::max(0, x - a); xx <= std::min(s.w - 1, x + a); ++xx)
          lo = std::min(lo, s.At(xx, yy)), hi = std::max(hi, s.At(xx, yy));
      // The contrast has to exceed th. With 100, 110, 116 and th 15 it is 16, so t is 108 and 110
      // turns white; with 115 for 116 it is 15, so t is 128 and 110 turns black.
      const int t = hi - lo > th ? (lo + hi) / 2 : 128;
      out[size_t(y * s.w + x)] = Toward(s.At(x, y), m[size_t(y * s.w + x)], s.At(x, y) > t);
    }
  return out;
}

// Returns the sum, not the mean; callers divide by the pixel count. Positions outside the picture
// count with the nearest edge pixel, so the count is the full (2r + 1) squared everywhere.
double WindowMeanSum(const Img& s, int x, int y, int r, bool squares) {
  double sum = 0;
  for (int yy = y - r; yy <= y + r; ++yy)
    for (int xx = x - r; xx <= x + r; ++xx) {
      const double v = s.Clamped(xx, yy);
      sum += squares ? v * v : v;
    }
  return sum;
}

std::vector<uint8_t> RefNiblack(const Img& s, const std::vector<uint8_t>& m, int r, int cof) {
  std::vector<uint8_t> out = s.v;
  const long long n = (2LL * r + 1) * (2LL * r + 1);
  for (int y = 0; y < s.h; ++y)
    for (int x = 0; x < s.w; ++x) {
      const long long mu = (long long)WindowMeanSum(s, x, y, r, false) / n;
      long long d = 0;
      for (int yy = y - r; yy <= y + r; ++yy)
        for (int xx = x - r; xx <= x + r; ++xx) d += (s.Clamped(xx, yy) - mu) * (s.Clamped(xx, yy) - mu);
      // The variance loses its fraction before the root, and the root is then rounded: 1568 / 9
      // becomes 174, its root 13.19 becomes 13.
      const long long sigma = std::llround(std::sqrt(double(d / n)));
      const long long t = mu + sigma * cof / 100;
      out[size_t(y * s.w + x)] = Toggle(s.At(x, y), m[size_t(y * s.w + x)], s.At(x, y) > t);
    }
  return out;
}

std::vector<uint8_t> RefKamelZhao(const Img& s, const std::vector<uint8_t>& m, int r, int th) {
  std::vector<uint8_t> out = s.v;
  const long long n = (2LL * r + 1) * (2LL * r + 1);
  const int d = int(std::nearbyint(r * std::sqrt(0.5)));
  // The eight points run round a ring, so k + 4 is opposite k; d is the diagonal offset, 4 for r =
  // 5.
  const int px[8] = {-r, -d, 0, d, r, d, 0, -d}, py[8] = {0, -d, -r, -d, 0, d, r, d};
  for (int y = 0; y < s.h; ++y)
    for (int x = 0; x < s.w; ++x) {
      const long long mu = (long long)WindowMeanSum(s, x, y, r, false) / n;
      bool L[8];
      // True where the ring point is darker than the window mean by more than th.
      for (int k = 0; k < 8; ++k) L[k] = mu - s.Clamped(x + px[k], y + py[k]) > th;
      bool white = false;
      // White needs two neighbouring ring points and both of their opposites to be dark. For k = 3
      // the last index is 8 and wraps to 0.
      for (int k = 0; k < 4; ++k) white |= L[k] && L[k + 1] && L[k + 4] && L[(k + 5) % 8];
      out[size_t(y * s.w + x)] = Toward(s.At(x, y), m[size_t(y * s.w + x)], white);
    }
  return out;
}

std::vector<uint8_t> RefWellner(const Img& s, const std::vector<uint8_t>& m, int r, int th) {
  std::vector<uint8_t> out = s.v;
  for (int y = 0; y < s.h; ++y)
    for (int x = 0; x < s.w; ++x) {
      // The clipped window without its first column and row.
      const int x1 = std::max(0, x - r), x2 = std::min(s.w - 1, x + r);
      const int y1 = std::max(0, y - r), y2 = std::min(s.h - 1, y + r);
      long long sum = 0;
      // Zero when the clipped window is one pixel wide or high. Then sum is zero too, 0 < 0 is
      // false, and the pixel turns white.
      const long long count = (long long)(x2 - x1) * (y2 - y1);
      for (int yy = y1 + 1; yy <= y2; ++yy)
        for (int xx = x1 + 1; xx <= x2; ++xx) sum += s.At(xx, yy);
      const bool black = (long long)s.At(x, y) * count * 100 < sum * (100 - th);
      out[size_t(y * s.w + x)] = Toggle(s.At(x, y), m[size_t(y * s.w + x)], !black);
    }
  return out;
}

std::vector<uint8_t> RefLevbb(const Img& s, const std::vector<uint8_t>& m, int r) {
  // One rectangle, the whole image: no mask byte is 0.
  int hist[256] = {};
  for (uint8_t v : s.v) ++hist[v];
  int lo = 0;
  while (!hist[lo]) ++lo;
  int background = 255, above = 0;
  // Walks down from the brightest level until at least a tenth of the pixels is covered; with 35
  // pixels that takes 4.
  for (int g = 255; g >= 0; --g) {
    above += hist[g];
    if (10 * above >= int(s.v.size())) { background = g; break; }
  }
  Img st = s;
  for (int y = 0; y < s.h; ++y)
    for (int x = 0; x < s.w; ++x) {
      const int p = s.At(x, y);
      // This early exit also protects the division below: when background equals lo, as in a flat
      // picture, every pixel leaves here.
      if (p >= background) { st.v[size_t(y * s.w + x)] = 255; continue; }
      // Reads from s, not st, so pixels already stretched do not feed into their right-hand
      // neighbours.
      const int t = (s.Clamped(x - 1, y) + p + s.Clamped(x + 1, y)) / 3;
      // A dark pixel beside bright ones can average above background, so the clamp to 255 is
      // needed.
      st.v[size_t(y * s.w + x)] = uint8_t(std::clamp((t - lo) * 255 / (background - lo), 0, 255));
    }
  Img mid = st, contrast = st;
  for (int y = 0; y < s.h; ++y)
    for (int x = 0; x < s.w; ++x) {
      int l = 255, h = 0;
      for (int yy = std::max(0, y - r); yy <= std::min(s.h - 1, y + r); ++yy)
        for (int xx = std::max(0, x - r); xx <= std::min(s.w - 1, x + r); ++xx)
          l = std::min(l, st.At(xx, yy)), h = std::max(h, st.At(xx, yy));
      mid.v[size_t(y * s.w + x)] = uint8_t((l + h) / 2);
      contrast.v[size_t(y * s.w + x)] = uint8_t(h - l);
    }
  const long long n = (2LL * r + 1) * (2LL * r + 1);
  std::vector<uint8_t> out = s.v;
  for (int y = 0; y < s.h; ++y)
    for (int x = 0; x < s.w; ++x) {
      const size_t i = size_t(y * s.w + x);
      const long long M = (long long)WindowMeanSum(mid, x, y, r, false) / n;
      const bool white = st.v[i] > M && 3 * contrast.v[i] > background - lo;
      // The blend starts from the stretched level st, not from the source pixel, so partly
      // selected pixels keep some of the stretch.
      out[i] = Toward(st.v[i], m[i], white);
    }
  return out;
}

// param1 is the radius; param2 is a threshold or percentage, negated when it serves as Niblack's
// coefficient.
struct LocalCase {
  const char* name;
  int w, h, param1, param2;
};

TEST(LocalBinarisation, MatchesPlainWindowDefinitions) {
  // Sizes include one-pixel-wide images and radii beyond the image.
  const LocalCase cases[] = {{"small radius", 23, 17, 1, 15}, {"wide window", 23, 17, 5, 10},
                             {"radius beyond image", 9, 7, 20, 5}, {"one pixel wide", 1, 13, 2, 10},
                             {"one pixel high", 11, 1, 3, 10},    {"single pixel", 1, 1, 4, 10}};
  for (const LocalCase& c : cases) {
    const int n = c.w * c.h;
    const Img src{c.w, c.h, Noise(n, uint32_t(n + c.param1), 20, 235)};
    // A feathered selection: every mask byte from 0 to 255 occurs on bigger cases.
    std::vector<uint8_t> mask(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) mask[size_t(i)] = uint8_t(i % 3 == 0 ? 255 : (i * 37) % 256);
    const std::vector<uint8_t> full(size_t(n), 255);
    // LEVBB's stretch works on the selected rectangles alone: keep them the whole image.
    std::vector<uint8_t> noZero = mask;
    for (auto& v : noZero) v = std::max<uint8_t>(v, 1);
    for (bool masked : {false, true}) {
      const std::vector<uint8_t>& m = masked ? mask : full;
      // Without a mask the filter works on the untouched selection while the reference gets all
      // 255, so the two must mean the same.
      const auto run = [&](const std::vector<uint8_t>& with, const std::function<void(CImage&)>& op) {
        Grey g(c.w, c.h, src.v);
        if (masked) g.SetMask(with);
        op(g.img);
        return g.Levels();
      };
      const std::string what = std::string(c.name) + (masked ? " masked" : "");
      // The half sizes differ, so swapped width and height would show.
      EXPECT_EQ(run(m, [&](CImage& i) { i.BinaryzationByBernsen(c.param1, c.param1 + 1, c.param2); }),
                RefBernsen(src, m, c.param1, c.param1 + 1, c.param2)) << "Bernsen " << what;
      EXPECT_EQ(run(m, [&](CImage& i) { i.BinaryzationByNiblack(c.param1, -c.param2); }),
                RefNiblack(src, m, c.param1, -c.param2)) << "Niblack " << what;
      EXPECT_EQ(run(m, [&](CImage& i) { i.BinaryzationByKamelZhao(c.param1, c.param2); }),
                RefKamelZhao(src, m, c.param1, c.param2)) << "KamelZhao " << what;
      EXPECT_EQ(run(m, [&](CImage& i) { i.BinaryzationByWellneradaptiveThreshold(c.param1, c.param2); }),
                RefWellner(src, m, c.param1, c.param2)) << "Wellner " << what;
      const std::vector<uint8_t>& levbbMask = masked ? noZero : full;
      EXPECT_EQ(run(levbbMask, [&](CImage& i) { i.BinaryzationByLEVBB(c.param1); }),
                RefLevbb(src, levbbMask, c.param1)) << "LEVBB " << what;
    }
  }
}

TEST(LocalBinarisation, UniformImagesAndPinnedValues) {
  for (int v : {0, 100, 128, 129, 255}) {
    const std::vector<uint8_t> flat(35, uint8_t(v));
    const auto run = [&](const std::function<void(CImage&)>& op) {
      Grey g(7, 5, flat);
      op(g.img);
      return g.Levels();
    };
    // No contrast, so the fixed 128 decides, and 128 itself turns black.
    EXPECT_EQ(run([](CImage& i) { i.BinaryzationByBernsen(2, 2, 15); }), std::vector<uint8_t>(35, v > 128 ? 255 : 0));
    // The deviation is 0 and t equals the level, which is not above itself.
    EXPECT_EQ(run([](CImage& i) { i.BinaryzationByNiblack(15, 10); }), std::vector<uint8_t>(35, 0));
    EXPECT_EQ(run([](CImage& i) { i.BinaryzationByKamelZhao(5, 20); }), std::vector<uint8_t>(35, 0));
    EXPECT_EQ(run([](CImage& i) { i.BinaryzationByLEVBB(5); }), std::vector<uint8_t>(35, 0));
    // A pixel equal to its window mean is not below 85% of it, and at level 0 the test is 0 < 0.
    EXPECT_EQ(run([](CImage& i) { i.BinaryzationByWellneradaptiveThreshold(10, 15); }),
              std::vector<uint8_t>(35, 255));
  }
  // Bernsen: contrast equal to the threshold keeps 128, one above takes the mid-range.
  for (auto [high, expected] : {std::pair{115, 0}, std::pair{116, 255}}) {
    Grey g(3, 1, {100, 110, uint8_t(high)});
    g.img.BinaryzationByBernsen(1, 0, 15);
    EXPECT_EQ(g.At(1, 0), expected) << high;
  }
  // A partly selected pixel of level 100 at mask 128 turning white: 177 by the blend
  // toward white, 178 by the toggle. Its dark neighbour makes it white.
  struct Partial { const char* name; std::function<void(CImage&)> op; int expected; };
  const Partial partial[] = {
      {"Bernsen", [](CImage& i) { i.BinaryzationByBernsen(1, 1, 15); }, 177},
      {"Niblack", [](CImage& i) { i.BinaryzationByNiblack(1, 0); }, 178},
      {"Wellner", [](CImage& i) { i.BinaryzationByWellneradaptiveThreshold(1, 15); }, 178},
  };
  for (const Partial& p : partial) {
    // In this single row Bernsen has t = 50 and Niblack 66, both below 100; for Wellner the window
    // is empty, which gives white.
    Grey g(3, 1, {0, 100, 100});
    g.SetMask({255, 128, 255});
    p.op(g.img);
    EXPECT_EQ(g.At(1, 0), p.expected) << p.name;
  }
  // Niblack: mean 100 and deviation 13 (levels 86 and 114 around the centre); Cof -20
  // lowers the threshold by 2.6, truncated to 2.
  struct NiblackCase { uint8_t centre; int cof; int expected; };
  for (const NiblackCase& c : {NiblackCase{100, -20, 255}, NiblackCase{100, 0, 0}, NiblackCase{97, -20, 0}}) {
    // Centre 97 pulls the mean down to 99 after truncation, so t is 97 and the centre, being
    // equal, turns black.
    Grey g(3, 3, {86, 114, 86, 114, c.centre, 114, 86, 114, 86});
    g.img.BinaryzationByNiblack(1, c.cof);
    EXPECT_EQ(g.At(1, 1), c.expected) << int(c.centre) << " " << c.cof;
  }
}

TEST(LocalBinarisation, WellnerWindowLeavesOutItsFirstColumnAndRow) {
  // Radius 1, threshold 0. The top-left pixel's window is the single pixel (1, 1):
  // 100 is not below 60, so white, although the four pixels around it average 167.
  // The centre's window is columns and rows 1..2: 60 x 4 < 660, so black.
  Grey g(3, 3, {100, 255, 255, 255, 60, 200, 255, 200, 200});
  g.img.BinaryzationByWellneradaptiveThreshold(1, 0);
  // Equality counts as white: for pixel (2, 1) the window is two pixels of 200, and 200 x 2 is not
  // below 400.
  EXPECT_EQ(g.Levels(), (std::vector<uint8_t>{255, 255, 255, 255, 0, 255, 255, 255, 255}));
  // One pixel wide or high: every window holds no pixel, and all become white.
  const std::vector<uint8_t> stripes = {10, 200, 10, 200, 10, 200, 10, 200};
  for (auto [w, h] : {std::pair{1, 8}, std::pair{8, 1}}) {
    Grey line(w, h, stripes);
    line.img.BinaryzationByWellneradaptiveThreshold(10, 15);
    EXPECT_EQ(line.Levels(), std::vector<uint8_t>(8, 255)) << w << " x " << h;
  }
}

// The threshold write compares bytes; it must give the bytes of the write by a table of
// levels, at every threshold including those beyond the levels, unmasked and masked.
TEST(GlobalBinarisation, WriteAboveEqualsTheWriteByLevel) {
  const int32_t w = 203, h = 37;
  const std::vector<uint8_t> src = Noise(w * h, 11);
  std::vector<uint8_t> mask = Noise(w * h, 12);
  for (size_t i = 0; i < mask.size(); i += 3) mask[i] = 255;  // whole rows of full weight as well
  for (int32_t t : {-300, -1, 0, 1, 77, 128, 254, 255, 256, 1000})
    for (bool masked : {false, true}) {
      Grey above(w, h, src), byLevel(w, h, src);
      if (masked) {
        above.SetMask(mask);
        byLevel.SetMask(mask);
      }
      std::array<bool, 256> white{};
      for (int32_t g = 0; g < 256; ++g) white[size_t(g)] = g > t;
      binarise::WriteAbove(above.img, t);
      binarise::WriteByLevel(byLevel.img, white);
      EXPECT_EQ(above.Levels(), byLevel.Levels()) << "t " << t << (masked ? " masked" : "");
    }
}

TEST(LocalBinarisation, BytesDoNotDependOnTheThreadCount) {
  const int w = 640, h = 480;
  const std::vector<uint8_t> src = Noise(w * h, 7);
  const auto run = [&](int threads, const std::function<void(CImage&)>& op) {
    // A setting for the whole process, which is why 8 must not be left standing after the loop.
    ThreadPool::SetThreadCount(threads);
    Grey g(w, h, src);
    op(g.img);
    return g.Levels();
  };
  const std::function<void(CImage&)> ops[] = {
      [](CImage& i) { i.BinaryzationByBernsen(7, 7, 15); }, [](CImage& i) { i.BinaryzationByNiblack(40, 10); },
      [](CImage& i) { i.BinaryzationByLEVBB(9); }, [](CImage& i) { i.BinaryzationByWellneradaptiveThreshold(20, 15); },
      [](CImage& i) { i.BinaryzationByOTSU(); }, [](CImage& i) { i.BinaryzationBySwatanabe(); }};
  for (const auto& op : ops) EXPECT_EQ(run(1, op), run(8, op));
  ThreadPool::SetThreadCount(0);
}

}  // namespace
