// The mask passes against plain forms of the same arithmetic (the direct loops they
// replaced) on random masks, images and shapes, and the same bytes at any thread count.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <utility>
#include <vector>

#include "image/cimage.h"
#include "image/ops/thread_pool.h"
#include "image/selection/cselection.h"
#include "image/selection/mask_divider.h"
#include "platform/gp_fill_shapes.h"
#include "selection_test_helpers.h"
#include "support/recording_message_box.h"

using seltest::At;

namespace {

using Bytes = std::vector<uint8_t>;

struct Random {
  uint32_t s;
  uint32_t Next() { return s = s * 1664525u + 1013904223u; }
  int32_t Below(int32_t n) { return int32_t((uint64_t(Next() >> 8) * uint32_t(n)) >> 24); }
};

// Blobs of 255 with soft rims, a sprinkle of single bytes and a few partial runs: the
// kinds of masks the refinements meet.
void RandomMask(CSelection& sel, int32_t w, int32_t h, uint32_t seed) {
  ASSERT_TRUE(sel.CreateNewSelection(w, h));
  Random rnd{seed};
  for (int blob = 0; blob < 6; ++blob) {
    const int32_t cx = rnd.Below(w), cy = rnd.Below(h), rx = 1 + rnd.Below(std::max(1, w / 3)),
                  ry = 1 + rnd.Below(std::max(1, h / 3));
    for (int32_t y = 0; y < h; ++y)
      for (int32_t x = 0; x < w; ++x) {
        const double d = std::hypot(double(x - cx) / rx, double(y - cy) / ry);
        const uint8_t v = d < 1 ? 255 : d < 1.3 ? uint8_t((1.3 - d) / 0.3 * 255) : 0;
        At(sel, x, y) = std::max(At(sel, x, y), v);
      }
  }
  for (int i = 0; i < w * h / 40; ++i) At(sel, rnd.Below(w), rnd.Below(h)) = uint8_t(rnd.Next() >> 24);
  sel.SetRestrainEvent(true);
  sel.SetUseDefaultSetting(false);
  sel.SetRestrainEvent(false);
}

Bytes MaskBytes(const CSelection& sel) {
  Bytes out;
  for (int32_t y = 0; y < sel.Height(); ++y)
    out.insert(out.end(), sel.Pointer() + int64_t(y) * sel.Stride(), sel.Pointer() + int64_t(y) * sel.Stride() + sel.Width());
  return out;
}

// The mask's bytes after op on a copy of `from`, on `threads` pool threads.
Bytes After(const CSelection& from, int32_t threads, const std::function<void(CSelection&)>& op) {
  CSelection sel;
  EXPECT_TRUE(sel.CreateNewSelection(from.Width(), from.Height()));
  std::memcpy(sel.Pointer(), from.Pointer(), size_t(from.Stride()) * size_t(from.Height()));
  sel.SetRestrainEvent(true);
  sel.SetUseDefaultSetting(false);
  sel.SetRestrainEvent(false);
  ThreadPool::SetThreadCount(threads);
  op(sel);
  ThreadPool::SetThreadCount(0);
  return MaskBytes(sel);
}

// ---- The plain forms ----

// What the check at the end of a change makes of a mask: an empty one becomes the
// state without a selection, every byte 255.
Bytes Checked(Bytes mask) {
  if (std::all_of(mask.begin(), mask.end(), [](uint8_t v) { return v == 0; })) std::fill(mask.begin(), mask.end(), 255);
  return mask;
}

// Extreme over the (2r + 1)-square by direct search, outside positions neutral.
Bytes PlainSquare(const CSelection& sel, int32_t r, bool grow) {
  const int32_t w = sel.Width(), h = sel.Height();
  auto pick = [grow](uint8_t a, uint8_t b) { return grow ? std::max(a, b) : std::min(a, b); };
  // The square's extreme is the extreme along the row of the extremes down the columns.
  Bytes columns(size_t(w) * size_t(h)), out(columns.size());
  for (int32_t y = 0; y < h; ++y)
    for (int32_t x = 0; x < w; ++x) {
      uint8_t v = grow ? 0 : 255;
      for (int32_t yy = std::max(0, y - r); yy <= std::min(h - 1, y + r); ++yy) v = pick(v, At(sel, x, yy));
      columns[size_t(y) * size_t(w) + size_t(x)] = v;
    }
  for (int32_t y = 0; y < h; ++y)
    for (int32_t x = 0; x < w; ++x) {
      uint8_t v = grow ? 0 : 255;
      for (int32_t xx = std::max(0, x - r); xx <= std::min(w - 1, x + r); ++xx)
        v = pick(v, columns[size_t(y) * size_t(w) + size_t(xx)]);
      out[size_t(y) * size_t(w) + size_t(x)] = v;
    }
  return out;
}

// The triangular blur as the clamped convolution it is, vertical then horizontal.
Bytes PlainFeather(const CSelection& sel, int32_t r) {
  const int32_t w = sel.Width(), h = sel.Height();
  const int64_t s = int64_t(r + 1) * (r + 1);
  Bytes t(size_t(w) * size_t(h)), out(t.size());
  for (int32_t y = 0; y < h; ++y)
    for (int32_t x = 0; x < w; ++x) {
      int64_t sum = 0;
      for (int32_t k = -r; k <= r; ++k) sum += (r + 1 - std::abs(k)) * int64_t(At(sel, x, std::clamp(y + k, 0, h - 1)));
      t[size_t(y) * size_t(w) + size_t(x)] = uint8_t(sum / s);
    }
  for (int32_t y = 0; y < h; ++y)
    for (int32_t x = 0; x < w; ++x) {
      int64_t sum = 0;
      for (int32_t k = -r; k <= r; ++k)
        sum += (r + 1 - std::abs(k)) * int64_t(t[size_t(y) * size_t(w) + size_t(std::clamp(x + k, 0, w - 1))]);
      out[size_t(y) * size_t(w) + size_t(x)] = uint8_t(sum / s);
    }
  return out;
}

// The contiguous wand as a first-in first-out queue of pixels from the seed, weights
// given per pixel (0: not selected); the seed is 255.
Bytes PlainWand(int32_t w, int32_t h, int32_t sx, int32_t sy, const std::function<uint8_t(int32_t, int32_t)>& weight) {
  Bytes m(size_t(w) * size_t(h), 0);
  std::vector<std::pair<int32_t, int32_t>> queue{{sx, sy}};
  m[size_t(sy) * size_t(w) + size_t(sx)] = 255;
  for (size_t head = 0; head < queue.size(); ++head) {
    const auto [x, y] = queue[head];
    const std::pair<int32_t, int32_t> next[] = {{x - 1, y}, {x + 1, y}, {x, y - 1}, {x, y + 1}};
    for (const auto& [nx, ny] : next) {
      if (nx < 0 || ny < 0 || nx >= w || ny >= h || m[size_t(ny) * size_t(w) + size_t(nx)] != 0) continue;
      const uint8_t v = weight(nx, ny);
      if (v == 0) continue;
      m[size_t(ny) * size_t(w) + size_t(nx)] = v;
      queue.push_back({nx, ny});
    }
  }
  return m;
}

// The ellipse as one fill of the painter on a cleared mask, then the edge clamp.
Bytes PlainEllipse(int32_t w, int32_t h, bool antiAlias, int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
  CSelection sel;
  EXPECT_TRUE(sel.CreateNewSelection(w, h));
  sel.SetAntiAlias(antiAlias);
  platform::FillEllipse(*sel.Graphics(), sel.SelectBrush(), x1, y1, double(x2) - x1, double(y2) - y1);
  sel.ClampMaskEdges();
  return MaskBytes(sel);
}

class SelectionReferenceTest : public ::testing::Test {
 protected:
  void SetUp() override { test::MessageBoxes().Clear(); }
  void TearDown() override { ThreadPool::SetThreadCount(0); }
};

// The narrow form on every value it meets; the wide one at the ends of every quotient.
TEST(MaskDividerTest, IsTheTruncatingDivision) {
  for (int32_t r = 1; r <= 250; ++r) {
    const uint32_t s = uint32_t((r + 1) * (r + 1));
    const MaskDivider div(s);
    ASSERT_EQ(div.narrow, r <= 15) << s;
    if (div.narrow) {
      for (int32_t t = 0; t <= int32_t(255 * s); ++t) ASSERT_EQ(div.Divide<true>(t), t / int32_t(s)) << t << " / " << s;
    }
    for (int32_t q = 0; q <= 255; ++q)
      for (const int32_t t : {q * int32_t(s), q * int32_t(s) + int32_t(s) - 1})
        if (t <= int32_t(255 * s)) {
          ASSERT_EQ(div.Divide<false>(t), q) << t << " / " << s;
        }
  }
}

TEST_F(SelectionReferenceTest, SquareGrowthAndShrinkAreTheWindowExtremes) {
  struct Size {
    int32_t w, h;
  };
  // Wide, tall, one row, one column's neighbour and larger than a band.
  for (const Size size : {Size{37, 23}, Size{9, 61}, Size{50, 1}, Size{2, 40}, Size{300, 90}}) {
    CSelection mask;
    RandomMask(mask, size.w, size.h, uint32_t(size.w * 131 + size.h));
    for (const int32_t r : {1, 2, 5, 10, 22, 70, 400}) {
      const int32_t used = std::min(r, size.w - 1);
      for (const bool grow : {true, false}) {
        const Bytes got = After(mask, 1, [&](CSelection& s) { grow ? s.ExpandRect(r) : s.ShrinkRect(r); });
        const Bytes want = Checked(used > 0 ? PlainSquare(mask, used, grow) : MaskBytes(mask));
        ASSERT_EQ(got, want) << size.w << "x" << size.h << " r " << r << (grow ? " grow" : " shrink");
      }
    }
  }
}

TEST_F(SelectionReferenceTest, FeatherIsTheClampedConvolution) {
  struct Case {
    int32_t w, h, r;
  };
  for (const Case c : {Case{41, 29, 1}, Case{41, 29, 10}, Case{300, 7, 3}, Case{5, 300, 12}, Case{64, 64, 250},
                       Case{1, 20, 2}, Case{20, 1, 2}}) {
    CSelection mask;
    RandomMask(mask, c.w, c.h, uint32_t(c.w * 7 + c.r));
    const Bytes got = After(mask, 1, [&](CSelection& s) {
      int32_t r = c.r;
      s.SetInnerCall(true);  // no check, so a faint or empty result stays as computed
      s.Feather(r);
    });
    ASSERT_EQ(got, PlainFeather(mask, c.r)) << c.w << "x" << c.h << " r " << c.r;
  }
}

TEST_F(SelectionReferenceTest, ContiguousWandIsTheQueueFill) {
  constexpr int32_t w = 97, h = 71;
  for (const int32_t bits : {8, 24, 32}) {
    CImage img;
    ASSERT_TRUE(img.CreateNewImage(w, h, bits, 0));
    // Slanting stripes of three values with noise, so the areas are long, ragged and
    // have holes.
    Random rnd{uint32_t(bits)};
    for (int32_t y = 0; y < h; ++y)
      for (int32_t x = 0; x < w; ++x) {
        uint8_t* p = img.Pointer() + int64_t(y) * img.Stride() + int64_t(x) * (bits / 8);
        for (int32_t c = 0; c < bits / 8; ++c)
          p[c] = uint8_t((((x + y / 3) / 9 + c) % 3) * 40 + rnd.Below(12) + (c == 3 && rnd.Below(8) == 0 ? 200 : 0));
        if (bits == 32 && rnd.Below(10) == 0) p[3] = 0;
      }
    for (const int32_t tolerance : {0, 8, 32, 60})
      for (const bool antiAlias : {false, true}) {
        CSelection sel;
        ASSERT_TRUE(sel.CreateNewSelection(w, h));
        sel.SetAntiAlias(antiAlias);
        const int32_t sx = 40, sy = 30;
        sel.FillMagicWandRegion(img, sx, sy, tolerance, true);
        // The weights the wand gives each pixel, read from its global form.
        CSelection global;
        ASSERT_TRUE(global.CreateNewSelection(w, h));
        global.SetAntiAlias(antiAlias);
        global.FillMagicWandRegion(img, sx, sy, tolerance, false);
        const Bytes want = PlainWand(w, h, sx, sy, [&](int32_t x, int32_t y) { return At(global, x, y); });
        if (tolerance >= 32) {
          ASSERT_GT(std::count_if(want.begin(), want.end(), [](uint8_t v) { return v != 0; }), 200);
        }
        ASSERT_EQ(MaskBytes(sel), want) << bits << " bits, tolerance " << tolerance << " anti-alias " << antiAlias;
      }
  }
}

TEST_F(SelectionReferenceTest, EllipseMatchesOneFillOfThePainter) {
  constexpr int32_t w = 700, h = 420;
  Random rnd{5};
  for (int i = 0; i < 24; ++i) {
    // Inside, across the edges and beyond them; thin, round and large.
    int32_t x1 = rnd.Below(w + 200) - 100, y1 = rnd.Below(h + 200) - 100;
    int32_t x2 = x1 + 20 + rnd.Below(i % 3 == 0 ? 900 : 300), y2 = y1 + 20 + rnd.Below(i % 4 == 0 ? 600 : 200);
    for (const bool antiAlias : {true, false}) {
      const Bytes want = PlainEllipse(w, h, antiAlias, x1, y1, x2, y2);
      if (std::count(want.begin(), want.end(), 0) == int64_t(want.size())) continue;
      CSelection sel;
      ASSERT_TRUE(sel.CreateNewSelection(w, h));
      sel.SetAntiAlias(antiAlias);
      sel.AddEllipse(x1, y1, x2, y2);
      ASSERT_EQ(MaskBytes(sel), want) << x1 << "," << y1 << " " << x2 << "," << y2 << " anti-alias " << antiAlias;
    }
  }
}

TEST_F(SelectionReferenceTest, EllipseCombinesAsTheRulesSay) {
  constexpr int32_t w = 300, h = 200;
  CSelection base;
  RandomMask(base, w, h, 77);
  const Bytes before = MaskBytes(base);
  const Bytes shape = PlainEllipse(w, h, true, 30, 20, 260, 170);
  struct Case {
    int32_t mode;
    std::function<uint8_t(uint8_t, uint8_t)> rule;
  };
  const Case cases[] = {
      {1, [](uint8_t m, uint8_t s) { return std::max(m, s); }},
      {3, [](uint8_t m, uint8_t s) { return std::min(m, s); }},
  };
  for (const Case& c : cases) {
    const Bytes got = After(base, 0, [&](CSelection& s) {
      s.SetSelectionMode(c.mode);
      int32_t x1 = 30, y1 = 20, x2 = 260, y2 = 170;
      s.AddEllipse(x1, y1, x2, y2);
    });
    Bytes want(before.size());
    for (size_t i = 0; i < want.size(); ++i) want[i] = c.rule(before[i], shape[i]);
    if (c.mode == 1) {
      // Drawn straight onto the mask: the edge blends with what was there, and the
      // clamp then runs over the whole mask; inside and outside are exact.
      for (size_t i = 0; i < want.size(); ++i)
        if (shape[i] == 255 || shape[i] == 0) {
          const uint8_t clamped = before[i] == 252 ? 255 : before[i] == 4 ? 0 : before[i];
          ASSERT_EQ(got[i], shape[i] == 255 ? 255 : clamped) << i;
        }
    } else {
      ASSERT_EQ(got, want) << c.mode;
    }
  }
}

// Every pass that runs on the pool gives the same bytes on 1, 2 and 8 threads.
TEST_F(SelectionReferenceTest, SameBytesOnAnyNumberOfThreads) {
  constexpr int32_t w = 1100, h = 900;  // many bands and strips
  CSelection mask;
  RandomMask(mask, w, h, 3);
  CImage img;
  ASSERT_TRUE(img.CreateNewImage(w, h, 24, 0));
  for (int32_t y = 0; y < h; ++y)
    for (int32_t x = 0; x < w; ++x)
      for (int32_t c = 0; c < 3; ++c)
        img.Pointer()[int64_t(y) * img.Stride() + x * 3 + c] = uint8_t((x / 13 + y / 11) * (c + 3) + ((x * y) >> 9));
  const std::pair<const char*, std::function<void(CSelection&)>> ops[] = {
      {"invert", [](CSelection& s) { s.InvertSelect(); }},
      {"expand square", [](CSelection& s) { s.ExpandRect(10); }},
      {"shrink square", [](CSelection& s) { s.ShrinkRect(33); }},
      {"feather", [](CSelection& s) { int32_t r = 10; s.Feather(r); }},
      {"wand", [&](CSelection& s) { s.FillMagicWandRegion(img, 500, 400, 32, true); }},
      {"ellipse", [](CSelection& s) { int32_t x1 = 100, y1 = 80, x2 = 1000, y2 = 820; s.AddEllipse(x1, y1, x2, y2); }},
  };
  for (const auto& [name, op] : ops) {
    const Bytes one = After(mask, 1, op);
    EXPECT_NE(one, MaskBytes(mask)) << name << " changed nothing";
    EXPECT_EQ(After(mask, 2, op), one) << name;
    EXPECT_EQ(After(mask, 8, op), one) << name;
  }
}

}  // namespace
