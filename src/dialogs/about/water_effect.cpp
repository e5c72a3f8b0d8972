/*
 * Simulates water on two height maps that swap roles between frames. After the swap a_ is the
 * newer state and b_ the older; the drop goes into a_, the wave step overwrites b_ with the next
 * state, smoothing evens it out, and its slopes choose which photo pixel is shown where. The steps
 * depend on this order, since they pass their results on through the shared maps.
 */
#include "dialogs/about/water_effect.h"

#include <cmath>
#include <utility>

#include "base/pixel_math.h"
#include "dialogs/about/window_frame.h"
#include "platform/rnd.h"

namespace {

constexpr int32_t kSmoothRadius = 2;

// A drop's height: a whole number in -8000 to 7999.
int32_t DropHeight() { return int32_t(std::floor(platform::Rnd::Next() * 16000.0 - 8000.0)); }

// Brings v into 0 to n - 1 by adding or subtracting n as often as needed.
inline int32_t WrapInto(int64_t v, int32_t n) {
  // In C++ the remainder takes the sign of v, so a negative one is raised by n: -3 with n = 495
  // gives 492.
  if (v >= 0 && v < n) return int32_t(v);
  const int64_t m = v % n;
  return int32_t(m < 0 ? m + n : m);
}

}  // namespace

WaterEffect::WaterEffect(const std::vector<uint8_t>& photo, int32_t width, int32_t height)
    : w_(width),
      h_(height),
      photo_(photo, width, height),
      frame_(size_t(width) * size_t(height), 0),
      a_(frame_.size(), 0),
      b_(frame_.size(), 0),
      s_(frame_.size(), 0),
      columnSums_(size_t(width + 2 * kSmoothRadius), 0),
      columnCounts_(size_t(width + 2 * kSmoothRadius), 0) {}

void WaterEffect::DrawFrame(QImage& window) {
  // Every frame starts the generator afresh from the clock, so that drops follow no pattern.
  platform::Rnd::SeedFromClock();
  std::swap(a_, b_);
  Drop();
  WaveStep();
  SmoothHeightMap(kSmoothRadius);
  Refract();
  AboutFrame::ShowBottomUp(frame_, w_, h_, window);
}

void WaterEffect::PointerMoved(double x, double y) {
  // Written as a negated test so that a NaN coordinate is turned away too.
  if (!(x >= 0 && x < w_ && y >= 0 && y < h_)) return;
  // Between frames a_ is the older map. The next swap makes it b_, whose old height WaveStep
  // subtracts, so in an inner cell the drop enters the new state with its sign reversed.
  a_[size_t(int32_t(y)) * size_t(w_) + size_t(int32_t(x))] += DropHeight();
}

void WaterEffect::Drop() {
  const int32_t cells = w_ * h_;
  int32_t k = RoundHalfEven(platform::Rnd::Next() * double(cells));
  // Rounding can reach the cell count itself, one past the last index.
  if (k > cells - 1) k = cells - 1;
  a_[size_t(k)] += DropHeight();
}

void WaterEffect::WaveStep() {
  for (int32_t y = 1; y + 1 < h_; ++y) {
    const int32_t* up = a_.data() + size_t(y - 1) * size_t(w_);
    const int32_t* mid = up + w_;
    const int32_t* down = mid + w_;
    int32_t* out = b_.data() + size_t(y) * size_t(w_);
    for (int32_t x = 1; x + 1 < w_; ++x) {
      // Half the sum of the four newer neighbours minus the cell's older height, then damped by
      // 1/256. Neighbours of 400 around an old height of 0 give 800, less 800 / 256 = 3, so 797.
      // The outermost cells are skipped because they lack a neighbour.
      int32_t v = (up[x] + down[x] + mid[x - 1] + mid[x + 1]) / 2 - out[x];
      out[x] = v - v / 256;
    }
  }
}

// The mean of each cell's 5 x 5 square (the part inside the map) by running sums: per
// column over the rows in reach, then along the row over the columns in reach.
void WaterEffect::SmoothHeightMap(int32_t radius) {
  // The means are written into b_ while later rows still need the unsmoothed heights, hence the
  // copy.
  s_ = b_;
  std::fill(columnSums_.begin(), columnSums_.end(), 0);
  std::fill(columnCounts_.begin(), columnCounts_.end(), 0);
  // Shifted by radius so that columns -radius to w_ + radius - 1 can be indexed. The spare ones
  // stay zero in sum and count, and so add nothing at the edges.
  int64_t* sums = columnSums_.data() + radius;
  int32_t* counts = columnCounts_.data() + radius;
  auto addRow = [&](int32_t row, int32_t sign) {
    const int32_t* cells = s_.data() + size_t(row) * size_t(w_);
    for (int32_t x = 0; x < w_; ++x) {
      sums[x] += sign * int64_t(cells[x]);
      counts[x] += sign;
    }
  };
  // Loads the rows above the first window's last one; the main loop adds row y + radius itself.
  for (int32_t row = 0; row < radius && row < h_; ++row) addRow(row, 1);
  for (int32_t y = 0; y < h_; ++y) {
    if (y + radius < h_) addRow(y + radius, 1);
    if (y - radius - 1 >= 0) addRow(y - radius - 1, -1);
    int64_t sum = 0;
    int32_t count = 0;
    for (int32_t x = -radius; x < radius; ++x) {
      sum += sums[x];
      count += counts[x];
    }
    int32_t* out = b_.data() + size_t(y) * size_t(w_);
    for (int32_t x = 0; x < w_; ++x) {
      sum += sums[x + radius];
      count += counts[x + radius];
      // The count is at least 1, as the cell lies in its own square; in a corner of a larger map
      // it is 3 x 3 = 9.
      out[x] = int32_t(sum / count);
      sum -= sums[x - radius];
      count -= counts[x - radius];
    }
  }
}

void WaterEffect::Refract() {
  for (int32_t j = 0; j < h_; ++j) {
    const int32_t* row = b_.data() + size_t(j) * size_t(w_);
    const int32_t* up = j > 0 ? row - w_ : row;
    const int32_t* down = j + 1 < h_ ? row + w_ : row;
    uint32_t* out = frame_.data() + size_t(h_ - 1 - j) * size_t(w_);
    for (int32_t x = 0; x < w_; ++x) {
      // 64-bit, so that the difference of two heights cannot overflow before it is wrapped.
      const int64_t left = x > 0 ? row[x - 1] : row[x];
      const int64_t right = x + 1 < w_ ? row[x + 1] : row[x];
      // The slope shifts the column and wraps around: x = 490 with a difference of 20 gives 510,
      // which becomes 15 at width 495.
      const int32_t u = WrapInto(x + (left - right), w_);
      const int32_t v = WrapInto(j + (int64_t(up[x]) - down[x]), h_);
      out[x] = photo_.At(v, u);
    }
  }
}
