#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstddef>
#include <memory>
#include <vector>

#include "base/simd.h"
#include "platform/dc.h"
#include "platform/dib_section.h"
#include "platform/gp_bitmap.h"
#include "platform/gp_fill_shapes.h"

namespace {

using platform::Point;

constexpr uint32_t kWhite = 0xFFFFFFFF, kBlack = 0xFF000000;

// An 8-bit grey mask with its device context and graphics, as the selection has them.
class GpFillShapesTest : public ::testing::Test {
 protected:
  void Make(int32_t w, int32_t h, bool antiAlias) {
    section = platform::DibSection::Create(w, h, 8);
    ASSERT_TRUE(section);
    dc.Select(section.get());
    graphics = std::make_unique<platform::GpGraphics>(&dc);
    graphics->SetPixelOffset(platform::PixelOffsetMode::Half);
    graphics->SetSmoothing(antiAlias ? platform::SmoothingMode::AntiAlias : platform::SmoothingMode::None);
  }
  uint8_t At(int32_t x, int32_t y) const { return section->Bits()[y * section->Stride() + x]; }
  // Fills the bitmap with a fixed noise, which it returns.
  std::vector<uint8_t> FillNoise() {
    std::vector<uint8_t> noise(size_t(section->Stride()) * size_t(section->Height()));
    for (size_t i = 0; i < noise.size(); ++i) noise[i] = uint8_t((i * 2654435761u) >> 13);
    std::copy(noise.begin(), noise.end(), section->Bits());
    return noise;
  }
  std::vector<uint8_t> Bytes() const {
    return {section->Bits(), section->Bits() + size_t(section->Stride()) * size_t(section->Height())};
  }
  int Count(uint8_t lo, uint8_t hi) const {
    int n = 0;
    for (int y = 0; y < section->Height(); ++y)
      for (int x = 0; x < section->Width(); ++x) n += At(x, y) >= lo && At(x, y) <= hi;
    return n;
  }
  std::unique_ptr<platform::DibSection> section;
  platform::Dc dc;
  std::unique_ptr<platform::GpGraphics> graphics;
};

TEST_F(GpFillShapesTest, WholeRectangleCoversWholePixelsEvenAntiAliased) {
  Make(12, 8, true);
  ASSERT_TRUE(platform::FillRectangle(*graphics, kWhite, 2, 3, 5, 4));
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 12; ++x)
      EXPECT_EQ(At(x, y), (x >= 2 && x < 7 && y >= 3 && y < 7) ? 255 : 0) << x << "," << y;
  EXPECT_EQ(section->Bits()[12], 0) << "row padding stays untouched";
}

TEST_F(GpFillShapesTest, CoverageBlendsWithTheOldValue) {
  Make(4, 2, true);
  std::fill_n(section->Bits(), section->Stride() * 2, uint8_t(200));
  // Half of pixel 1 is covered: m becomes about 200 / 2 with black, 200 + 55 / 2 with white.
  ASSERT_TRUE(platform::FillRectangle(*graphics, kBlack, 0, 0, 1.5, 1));
  ASSERT_TRUE(platform::FillRectangle(*graphics, kWhite, 2.5, 1, 2, 1));
  EXPECT_EQ(At(0, 0), 0);
  EXPECT_NEAR(At(1, 0), 100, 3);
  EXPECT_EQ(At(2, 0), 200);
  EXPECT_NEAR(At(2, 1), 228, 3);
  EXPECT_EQ(At(3, 1), 255);
}

TEST_F(GpFillShapesTest, EllipseIsSymmetricWithSoftEdgeOnlyWhenSmoothing) {
  Make(21, 21, true);
  ASSERT_TRUE(platform::FillEllipse(*graphics, kWhite, 0, 0, 21, 21));
  EXPECT_EQ(At(10, 10), 255);
  EXPECT_EQ(At(0, 0), 0);
  EXPECT_EQ(At(20, 20), 0);
  for (int y = 0; y < 21; ++y)
    for (int x = 0; x < 21; ++x) {
      EXPECT_NEAR(At(x, y), At(20 - x, y), 2);
      EXPECT_NEAR(At(x, y), At(y, x), 2);
    }
  EXPECT_GT(Count(1, 254), 20) << "anti-aliased edge";

  Make(21, 21, false);
  ASSERT_TRUE(platform::FillEllipse(*graphics, kWhite, 0, 0, 21, 21));
  EXPECT_EQ(Count(1, 254), 0);
  EXPECT_EQ(At(10, 0), 255);
  EXPECT_EQ(At(0, 0), 0);
  // The area is close to pi r^2.
  EXPECT_NEAR(Count(255, 255), 3.14159 * 10.5 * 10.5, 12);
}

TEST_F(GpFillShapesTest, FillModesDifferOnOverlappingLoops) {
  // Two loops of the same direction over each other: the overlap is a hole with the
  // alternate rule and filled with the winding rule.
  const std::vector<Point> loops = {{0, 0}, {8, 0}, {8, 8}, {0, 8}, {0, 0}, {2, 2}, {6, 2}, {6, 6}, {2, 6}, {2, 2}};
  for (const int32_t mode : {platform::FillMode::Alternate, platform::FillMode::Winding}) {
    Make(8, 8, false);
    ASSERT_TRUE(platform::FillPolygon(*graphics, kWhite, loops.data(), int32_t(loops.size()), mode));
    EXPECT_EQ(At(0, 0), 255);
    EXPECT_EQ(At(1, 4), 255);
    EXPECT_EQ(At(4, 4), mode == platform::FillMode::Winding ? 255 : 0) << mode;
  }
}

TEST_F(GpFillShapesTest, DegenerateInputDrawsNothing) {
  Make(6, 6, true);
  const std::vector<Point> two = {{0, 0}, {5, 5}};
  EXPECT_FALSE(platform::FillPolygon(*graphics, kWhite, two.data(), 2, 0));
  EXPECT_FALSE(platform::FillPolygon(*graphics, kWhite, nullptr, 5, 0));
  EXPECT_TRUE(platform::FillRectangle(*graphics, kWhite, 1, 1, 0, 4));
  EXPECT_TRUE(platform::FillRectangle(*graphics, kWhite, 1, 1, -3, 4));
  EXPECT_TRUE(platform::FillEllipse(*graphics, kWhite, 1, 1, 4, 0));
  EXPECT_EQ(Count(1, 255), 0);

  platform::Dc empty;
  platform::GpGraphics none(&empty);
  EXPECT_FALSE(platform::FillRectangle(none, kWhite, 0, 0, 2, 2));
}

TEST_F(GpFillShapesTest, GeometryFarOutsideIsClippedNotWrapped) {
  Make(16, 10, true);
  const double far = 2147483647.0;
  ASSERT_TRUE(platform::FillRectangle(*graphics, kWhite, -far, -far, 2 * far, 2 * far));
  EXPECT_EQ(Count(255, 255), 160);

  Make(16, 10, true);
  ASSERT_TRUE(platform::FillEllipse(*graphics, kWhite, -far, -far, 2 * far, 2 * far));
  EXPECT_EQ(Count(255, 255), 160) << "the bitmap lies deep inside the ellipse";

  Make(16, 10, true);
  ASSERT_TRUE(platform::FillEllipse(*graphics, kWhite, 100, -far, 1e9, 2 * far));
  EXPECT_EQ(Count(1, 255), 0) << "an ellipse beside the bitmap";

  Make(16, 10, true);
  const std::vector<Point> huge = {{INT_MIN, INT_MIN}, {INT_MAX, INT_MIN}, {INT_MAX, INT_MAX}, {INT_MIN, INT_MAX}};
  ASSERT_TRUE(platform::FillPolygon(*graphics, kWhite, huge.data(), 4, 0));
  EXPECT_EQ(Count(255, 255), 160);

  Make(16, 10, true);
  // A wedge from far away whose tip ends inside the bitmap.
  const std::vector<Point> wedge = {{-2000000000, -2000000000}, {8, 4}, {-2000000000, 2000000000}};
  ASSERT_TRUE(platform::FillPolygon(*graphics, kWhite, wedge.data(), 3, 0));
  EXPECT_EQ(At(0, 4), 255);
  EXPECT_EQ(At(5, 4), 255);
  EXPECT_EQ(At(15, 4), 0);

  Make(16, 10, true);
  // A huge ellipse whose flat top crosses the bitmap half-way through row 5.
  ASSERT_TRUE(platform::FillEllipse(*graphics, kWhite, -1e9, 5.5, 2e9, 2e9));
  EXPECT_EQ(At(8, 4), 0);
  EXPECT_NEAR(At(8, 5), 127, 8);
  EXPECT_EQ(At(8, 6), 255);
}

TEST_F(GpFillShapesTest, PaintsColourSectionsToo) {
  section = platform::DibSection::Create(4, 4, 24);
  dc.Select(section.get());
  graphics = std::make_unique<platform::GpGraphics>(&dc);
  graphics->SetPixelOffset(platform::PixelOffsetMode::Half);
  ASSERT_TRUE(platform::FillRectangle(*graphics, 0xFF102030, 1, 1, 2, 2));
  const uint8_t* p = section->Bits() + section->Stride() + 3;
  EXPECT_EQ(p[0], 0x30);
  EXPECT_EQ(p[1], 0x20);
  EXPECT_EQ(p[2], 0x10);
  EXPECT_EQ(section->Bits()[0], 0);
}

}  // namespace

namespace {

// A split ellipse painted as the selection paints it (the inside runs filled, the edge
// through its blocks cut into `slices` clips) over a noisy mask gives the bytes of the
// whole fill; the whole fill changes no byte outside the inside runs and edge rows.
TEST_F(GpFillShapesTest, SplitEllipsePaintedInSlicesMatchesTheWholeFill) {
  struct Shape {
    double x, y, w, h;
  };
  const Shape shapes[] = {{40, 30, 520, 340}, {41.5, 29, 521, 337}, {100, 70, 256, 256},   {-300, 120, 720, 580},
                          {-3000, -2000, 3600, 4390}, {3, -40, 607, 300}, {200, 10, 300, 380}};
  constexpr int32_t kW = 613, kH = 397;
  for (const Shape& s : shapes) {
    Make(kW, kH, true);
    const int32_t stride = section->Stride();
    const std::vector<uint8_t> noise = FillNoise();
    ASSERT_TRUE(platform::FillEllipse(*graphics, kWhite, s.x, s.y, s.w, s.h));
    const std::vector<uint8_t> whole = Bytes();

    platform::EllipseRows rows;
    ASSERT_TRUE(platform::SplitEllipse(*graphics, s.x, s.y, s.w, s.h, rows)) << s.x << "," << s.y;
    std::vector<uint8_t> inEdge(noise.size(), 0);
    for (const platform::Rect& r : rows.Edge)
      for (int32_t x = r.Left; x < r.Right; ++x) inEdge[size_t(r.Top) * stride + x] = 1;
    for (int32_t y = 0; y < kH; ++y)
      for (int32_t x = 0; x < kW; ++x) {
        const size_t i = size_t(y) * stride + x;
        const auto run = rows.Inside[size_t(y)];
        if (x >= run.First && x < run.End) {
          EXPECT_EQ(whole[i], 255) << x << "," << y;
        } else if (!inEdge[i]) {
          ASSERT_EQ(whole[i], noise[i]) << "outside the split at " << x << "," << y;
        }
      }

    for (size_t slices : {size_t(1), size_t(3), size_t(7)}) {
      std::copy(noise.begin(), noise.end(), section->Bits());
      for (int32_t y = 0; y < kH; ++y)
        for (int32_t x = rows.Inside[size_t(y)].First; x < rows.Inside[size_t(y)].End; ++x)
          section->Bits()[size_t(y) * stride + x] = 255;
      const size_t n = rows.Paint.size();
      for (size_t k = 0; k < slices; ++k) {
        const std::vector<platform::Rect> clip(rows.Paint.begin() + ptrdiff_t(n * k / slices),
                                               rows.Paint.begin() + ptrdiff_t(n * (k + 1) / slices));
        ASSERT_TRUE(platform::FillEllipseWithin(*graphics, kWhite, s.x, s.y, s.w, s.h, clip));
      }
      EXPECT_TRUE(std::equal(whole.begin(), whole.end(), section->Bits()))
          << "ellipse at " << s.x << "," << s.y << " in " << slices << " slices";
    }
  }
}

}  // namespace

namespace {

// The split in the 512-bit lanes, eight rows at a time, gives the runs and rectangles
// of the plain one row at a time: sizes and positions whole and fractional, tiny to
// huge, partly or wholly off the mask, under either pixel offset, and mask heights that
// leave a few rows past the last eight.
TEST_F(GpFillShapesTest, SplitEllipseInLanesMatchesThePlainSplit) {
  struct Shape {
    double x, y, w, h;
  };
  const Shape shapes[] = {{40, 30, 520, 340},          {41.5, 29.25, 521.3, 337.7}, {100.03, 70.91, 256, 256},
                          {-300.4, 120.6, 720.2, 580}, {-3000, -2000, 3600, 4390},  {3.7, -40.2, 607.9, 300.1},
                          {200, 10, 300, 380},         {-9000, 100, 20000, 300},    {300, -5000, 260, 11000},
                          {700, 450, 400, 350},        {0.5, 0.5, 612, 396},        {-100000, -100000, 300000, 300000}};
  for (int32_t height : {397, 400, 7, 1, 8, 9, 263})
    for (int32_t offset : {platform::PixelOffsetMode::Half, 0})
      for (const Shape& s : shapes) {
        Make(613, height, true);
        graphics->SetPixelOffset(offset);
        platform::EllipseRows lanes, plain;
        const bool split = platform::SplitEllipse(*graphics, s.x, s.y, s.w, s.h, lanes);
        {
          const Simd::ScopedCap narrower(Simd::kAvx2);
          EXPECT_EQ(platform::SplitEllipse(*graphics, s.x, s.y, s.w, s.h, plain), split);
        }
        ASSERT_EQ(lanes.Inside.size(), plain.Inside.size());
        for (size_t j = 0; j < plain.Inside.size(); ++j) {
          EXPECT_EQ(lanes.Inside[j].First, plain.Inside[j].First) << s.x << "," << s.y << " row " << j;
          EXPECT_EQ(lanes.Inside[j].End, plain.Inside[j].End) << s.x << "," << s.y << " row " << j;
        }
        EXPECT_EQ(lanes.Edge, plain.Edge) << s.x << "," << s.y << " height " << height;
        EXPECT_EQ(lanes.Paint, plain.Paint) << s.x << "," << s.y << " height " << height;
      }
}

}  // namespace

namespace {

// Painting an ellipse within rows paints those rows on an image of their own under a
// move by whole rows: every row must get the bytes of the whole fill, whatever rows the
// clip starts and ends on, for any size and fractional position, partly off the mask or
// not, smoothed or not, under either pixel offset.
TEST_F(GpFillShapesTest, EllipseWithinRowsGivesTheWholeFillOnEveryRow) {
  struct Shape {
    double x, y, w, h;
  };
  const Shape shapes[] = {{40, 30, 520, 340},        {41.5, 29.25, 521.3, 337.7}, {100.03, 70.91, 256, 256},
                          {-300.4, 120.6, 720.2, 580}, {-3000, -2000, 3600, 4390},  {3.7, -40.2, 607.9, 300.1},
                          {200.5, 10.5, 300, 380},   {300.2, 190.7, 3.6, 9.3},    {-1e5 + 0.3, 150.2, 2e5 + 9, 1e5},
                          {250.6, -7e5, 90.1, 1.4e6}, {612.5, 396.5, 40, 40},      {-20, -20, 20.4, 20.4}};
  constexpr int32_t kW = 613, kH = 397;
  struct Mode {
    bool antiAlias;
    int32_t offset;
    std::vector<int32_t> slices;
  };
  const Mode modes[] = {{true, platform::PixelOffsetMode::Half, {1, 16, 61}},
                        {false, platform::PixelOffsetMode::Half, {7}},
                        {true, platform::PixelOffsetMode::Default, {7}}};
  for (const Mode& m : modes)
    for (const Shape& s : shapes) {
      Make(kW, kH, m.antiAlias);
      graphics->SetPixelOffset(m.offset);
      const int32_t stride = section->Stride();
      const std::vector<uint8_t> noise = FillNoise();
      ASSERT_TRUE(platform::FillEllipse(*graphics, kWhite, s.x, s.y, s.w, s.h));
      const std::vector<uint8_t> whole = Bytes();
      for (int32_t rows : m.slices) {
        std::copy(noise.begin(), noise.end(), section->Bits());
        // The first and last clips reach past the mask's edges.
        for (int32_t top = 0; top < kH; top += rows) {
          const int32_t first = top == 0 ? -5 : top, end = top + rows >= kH ? kH + 9 : top + rows;
          ASSERT_TRUE(platform::FillEllipseWithin(*graphics, kWhite, s.x, s.y, s.w, s.h, {{-3, first, kW + 4, end}}));
        }
        for (int32_t y = 0; y < kH; ++y)
          ASSERT_TRUE(std::equal(whole.begin() + ptrdiff_t(y) * stride, whole.begin() + ptrdiff_t(y + 1) * stride,
                                 section->Bits() + ptrdiff_t(y) * stride))
              << "row " << y << " of the ellipse at " << s.x << "," << s.y << " size " << s.w << "x" << s.h
              << " in slices of " << rows << (m.antiAlias ? "" : ", aliased") << ", offset " << m.offset;
      }
    }
}

}  // namespace
