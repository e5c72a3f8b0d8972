// The hysteresis alone, on candidate planes drawn by hand: runs across many words of
// bits reached from either end, a path that turns up and down across the bands of rows,
// pieces that no strong candidate reaches, and a low threshold above the high one.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "filters/analysis/canny_edge_trace.h"
#include "image/ops/thread_pool.h"

namespace {

constexpr uint16_t kLow = 5, kHigh = 20;

struct Plane {
  int32_t W, H;
  std::vector<uint16_t> C;     // the candidates, 0 along the border
  std::vector<uint8_t> Edges;  // what must come out: 255 or 0
  Plane(int32_t w, int32_t h) : W(w), H(h), C(size_t(w) * size_t(h), 0), Edges(size_t(w) * size_t(h), 0) {}
  // A candidate of value v at (x, y), an edge where `edge` says.
  void Put(int32_t x, int32_t y, uint16_t v, bool edge) {
    C[size_t(y) * size_t(W) + size_t(x)] = v;
    Edges[size_t(y) * size_t(W) + size_t(x)] = edge ? 255 : 0;
  }
};

// A row of weak candidates from x0 to x1 in row y with a strong one at `strongAt` (or
// none where it lies outside), all edges where there is one.
void WeakRun(Plane& p, int32_t y, int32_t x0, int32_t x1, int32_t strongAt) {
  const bool reached = strongAt >= x0 && strongAt <= x1;
  for (int32_t x = x0; x <= x1; ++x) p.Put(x, y, x == strongAt ? kHigh : kLow, reached);
}

std::vector<std::pair<std::string, Plane>> Cases() {
  std::vector<std::pair<std::string, Plane>> cases;
  {
    // Runs through whole words of 64 pixels, reached from their last pixel and from
    // their first, and one reached from nowhere.
    Plane p(300, 8);
    WeakRun(p, 2, 1, 298, 298);
    WeakRun(p, 4, 1, 298, 1);
    WeakRun(p, 6, 1, 298, -1);
    cases.push_back({"long runs", p});
  }
  {
    // A path winding down the rows, turning at either end of each, reached only from its
    // lowest row: the picture's bands of rows each hold a piece that nothing in the band
    // reaches. Weak pieces a pixel apart from the path stay.
    Plane p(150, 300);
    for (int32_t y = 4; y <= 292; y += 4) {
      WeakRun(p, y, 3, 140, -1);
      for (int32_t x = 3; x <= 140; ++x) p.Put(x, y, kLow, true);
      if (y < 292)
        for (int32_t d = 1; d < 4; ++d) p.Put((y / 4) % 2 ? 140 : 3, y + d, kLow, true);
    }
    p.Put(70, 292, kHigh, true);
    for (int32_t y = 6; y < 292; y += 8) p.Put(142, y, kHigh - 1, false);
    cases.push_back({"winding path", p});
  }
  {
    // A spiral inwards from a strong pixel at its outer corner, its turns a pixel apart:
    // each turn goes right, down, left and up, so that the joins reach up and then down
    // again, within one band of rows. A weak piece beside it stays.
    Plane p(96, 60);
    int32_t top = 2, bottom = 57, left = 2, right = 87, x = 2, y = 2;
    p.Put(x, y, kHigh, true);
    auto to = [&](int32_t tx, int32_t ty) {
      while (x != tx || y != ty) {
        x += (tx > x) - (tx < x), y += (ty > y) - (ty < y);
        p.Put(x, y, kLow, true);
      }
    };
    while (left < right && top < bottom) {
      to(right, top), top += 2;
      to(right, bottom), right -= 2;
      to(left, bottom), bottom -= 2;
      to(left, top), left += 2;
    }
    for (int32_t v = 40; v <= 42; ++v) p.Put(92, v, kLow, false);  // apart from the spiral
    cases.push_back({"spiral", p});
  }
  return cases;
}

TEST(CannyEdgeTrace, EdgesAreTheCandidatesJoinedToAStrongOne) {
  for (const auto& [name, plane] : Cases())
    for (const Simd::Level level : Simd::kEveryLevel)
      for (const int32_t threads : {1, 8}) {
        const Simd::ScopedCap cap(level);
        if (Simd::Active() != level) continue;
        ThreadPool::SetThreadCount(threads);
        std::vector<uint8_t> work(size_t(canny::TraceBytes(plane.W, plane.H)));
        const ptrdiff_t stride = plane.W + 3;
        std::vector<uint8_t> pixels(size_t(stride) * size_t(plane.H), 77);
        canny::TraceEdges(canny::RowFormsAt(level), plane.C.data(), plane.W, plane.W, plane.H, kLow, kHigh, work.data(),
                          pixels.data(), stride);
        ThreadPool::SetThreadCount(0);
        for (int32_t y = 0; y < plane.H; ++y)
          for (int32_t x = 0; x < plane.W; ++x)
            ASSERT_EQ(pixels[size_t(y) * size_t(stride) + size_t(x)], plane.Edges[size_t(y) * size_t(plane.W) + size_t(x)])
                << name << " at " << x << "," << y << " level " << int(level) << " threads " << threads;
        // The bytes past each row's width stay.
        EXPECT_EQ(pixels[size_t(plane.W)], 77) << name;
      }
}

TEST(CannyEdgeTrace, ALowThresholdAboveTheHighOneLeavesTheStrongCandidatesAlone) {
  Plane p(70, 5);
  WeakRun(p, 2, 1, 68, 30);
  std::vector<uint8_t> work(size_t(canny::TraceBytes(p.W, p.H))), pixels(size_t(p.W) * size_t(p.H));
  canny::TraceEdges(canny::RowFormsAt(Simd::Active()), p.C.data(), p.W, p.W, p.H, kHigh + 1, kHigh, work.data(),
                    pixels.data(), p.W);
  for (int32_t x = 0; x < p.W; ++x) EXPECT_EQ(pixels[size_t(2 * p.W + x)], x == 30 ? 255 : 0) << x;
}

}  // namespace
