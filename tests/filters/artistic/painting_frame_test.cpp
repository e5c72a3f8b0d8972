// What oil painting, soft glow, soften portrait, illusion, grid and weave share with the
// other filters: the refusal of an empty selection, formats without a path, tiny images
// and far-out parameters, and bytes that do not depend on the number of threads.
#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <vector>

#include "filters/frame_checks.h"

namespace {

using blurtest::FilterRun;

// The caption is the name the tests expect in the log, so it has to match the filter's text
// exactly.
struct Op {
  const char* Caption;
  FilterRun Run;
  bool Composite = false;  // runs inner steps, which act on other formats by their own rules
};

// As with the other builders here, the closure copies its captured values into locals on each run.
// The filter can clamp those in place, and the next picture still starts from the original
// parameters.
FilterRun Oil(int32_t brush, int32_t smooth) {
  return [=](CImage& i) { int32_t b = brush, s = smooth; return i.OilPainting(b, s); };
}
FilterRun Glow(int32_t r, int32_t b, int32_t c) {
  return [=](CImage& i) { int32_t x = r, y = b, z = c; return i.SoftGlow(x, y, z); };
}
FilterRun Portrait(int32_t s, int32_t l, int32_t w) {
  return [=](CImage& i) { int32_t x = s, y = l, z = w; return i.SoftenPortrait(x, y, z); };
}
FilterRun Ghost(int32_t d, int32_t cx, int32_t cy) {
  return [=](CImage& i) { int32_t x = d, y = cx, z = cy; return i.Illusion(x, y, z); };
}
// The two colours are fixed, as the tests built on this vary only the type, size and depth.
FilterRun Grid(int32_t type, int32_t size, int32_t depth) {
  return [=](CImage& i) {
    int32_t t = type, n = size, d = depth, back = 0x123456, fore = 0xFEDCBA;
    return i.FillGrid(t, n, d, back, fore);
  };
}
// One distance and one gap serve both directions, so these weaves are square; unequal ones are
// compared with fixtures elsewhere.
FilterRun Threads(int32_t dist, int32_t gap, bool round, bool shade) {
  return [=](CImage& i) {
    int32_t dx = dist, dy = dist, gx = gap, gy = gap, back = 0x80FF20;
    bool r = round, s = shade;
    return i.Weave(dx, dy, gx, gy, back, r, s);
  };
}

// The list is built on the first call and then shared, so the returned reference stays valid for
// the rest of the run. Both grid types appear under the same caption.
const std::vector<Op>& Ops() {
  static const std::vector<Op> ops = {
      {"油画", Oil(3, 100)},         {"柔光", Glow(4, 10, 20), true}, {"柔和处理", Portrait(2, 5, 10), true},
      {"幻象", Ghost(10, 5, 4)},     {"网格", Grid(0, 5, 60)},        {"网格", Grid(1, 3, 0)},
      {"编织", Threads(4, 2, true, true)},
  };
  return ops;
}

TEST(PaintingFilters, EmptySelectionsAreRefusedAndOtherFormatsLeftAlone) {
  for (const Op& op : Ops()) {
    blurtest::ExpectRefusal(op.Caption, op.Run);
    // A filter without inner steps must leave the other formats untouched and is done here.
    // Composite ones go on to the loop below, which checks only the return value and the log,
    // because their inner steps may change pixels.
    if (!op.Composite) {
      blurtest::ExpectOtherFormatsUntouched(op.Caption, op.Run, true);
      continue;
    }
    for (int32_t bits : {16, 4, 1}) {
      blurtest::Canvas c(11, 7, bits);
      c.RawPattern();
      EXPECT_TRUE(op.Run(c.Img)) << op.Caption << " " << bits;
      // The assertion stops the test before front() and back() are called on an empty log. It sets
      // only a lower limit, and the caption must be on both the first and the last entry.
      ASSERT_GE(c.Log.Entries.size(), 2u);
      EXPECT_EQ(c.Log.Entries.front().Name, op.Caption);
      EXPECT_EQ(c.Log.Entries.back().Name, op.Caption);
      EXPECT_EQ(c.Log.Steps(), 1);
    }
  }
}

TEST(PaintingFilters, TinyImagesAndFarOutParametersKeepUnselectedPixels) {
  // INT_MIN has no positive counterpart in 32 bits and INT_MAX overflows when anything is added to
  // it. These runs therefore push radii, centres and sizes to where unguarded negation or addition
  // would go wrong, next to zeros and small negative values.
  blurtest::ExpectFarOutRunsKeepUnselectedPixels({
      Oil(0, -1), Oil(INT_MAX, INT_MAX), Oil(INT_MIN, INT_MIN),
      Glow(INT_MAX, INT_MAX, INT_MIN), Glow(INT_MIN, INT_MIN, INT_MAX),
      Portrait(INT_MAX, INT_MAX, INT_MAX), Portrait(INT_MIN, INT_MIN, INT_MIN),
      Ghost(0, 0, 0), Ghost(INT_MIN, INT_MAX, INT_MIN), Ghost(-1, -1000, 5000),
      Grid(0, 0, INT_MIN), Grid(0, INT_MIN, INT_MAX), Grid(7, -5, 0), Grid(1, INT_MAX, 0),
      Threads(0, -3, true, true), Threads(INT_MIN, INT_MIN, true, true), Threads(INT_MAX, INT_MAX, true, true),
      Threads(1, 0, true, false),
  });
}

TEST(PaintingFilters, BytesDoNotDependOnTheThreadCount) {
  // The runs include results that depend on distant pixels. With brush 12 a pixel draws on up to
  // 25 rows, so a band of rows cannot be worked out from that band alone, and its neighbours must
  // still supply original values.
  const struct {
    const char* What;
    FilterRun Run;
  } runs[] = {
      {"oil 3 100", Oil(3, 100)},       {"oil 12 255", Oil(12, 255)},   {"glow", Glow(5, 10, -20)},
      {"portrait", Portrait(2, 5, 15)}, {"illusion", Ghost(3, 300, 100)}, {"relief grid", Grid(0, 9, 80)},
      {"flat grid", Grid(1, 7, 0)},     {"weave", Threads(11, 5, true, true)},
  };
  for (const auto& r : runs) blurtest::ExpectSameBytesOnAnyThreadCount(r.What, r.Run, false);
}

}  // namespace
