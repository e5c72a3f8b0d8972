#pragma once
#include <algorithm>
#include <cstdint>
#include <vector>

// What the thinnings share: the foreground test, the neighbours of a pixel, and the
// record of where the image changed, so that a pass looks again only at pixels whose
// neighbourhood changed since they were last decided. A pixel whose neighbourhood is as
// it was decides as it did, so skipping it changes no result.
namespace thinning {

inline bool Fg(uint8_t v) { return v <= 127; }

// Foreground neighbours of the pixel at p, in the cyclic order S, SW, W, NW, N, NE, E, SE.
inline void Ring(const uint8_t* p, int64_t s, bool out[8]) {
  out[0] = Fg(p[s]);
  out[1] = Fg(p[s - 1]);
  out[2] = Fg(p[-1]);
  out[3] = Fg(p[-s - 1]);
  out[4] = Fg(p[-s]);
  out[5] = Fg(p[-s + 1]);
  out[6] = Fg(p[1]);
  out[7] = Fg(p[s + 1]);
}

// Steps from background to foreground around the ring.
inline int32_t Transitions(const bool ring[8]) {
  int32_t t = 0;
  for (int k = 0; k < 8; ++k) t += !ring[k] && ring[(k + 1) % 8];
  return t;
}

inline int32_t Count(const bool ring[8]) {
  int32_t n = 0;
  for (int k = 0; k < 8; ++k) n += ring[k];
  return n;
}

// Tests turn the skipping off to compare with passes that look at every pixel.
void SetFullScansForTests(bool on);
bool FullScans();

// When each block of kBlock columns of a row last saw a change that its decisions read.
class ChangeStamps {
 public:
  static constexpr int32_t kBlock = 32;
  // A decision at (x, y) reads the pixels (x + dx, y + dy), dx in [dxLo, dxHi] and dy in
  // [dyLo, dyHi].
  ChangeStamps(int32_t width, int32_t height, int32_t dxLo, int32_t dxHi, int32_t dyLo, int32_t dyHi)
      : width_(width), height_(height), perRow_((width + kBlock - 1) / kBlock), dxLo_(dxLo), dxHi_(dxHi),
        dyLo_(dyLo), dyHi_(dyHi), stamps_(size_t(std::max(perRow_, 0)) * size_t(std::max(height, 0)), 0) {}

  // Pixel (x, y) changed at time t.
  void Changed(int32_t x, int32_t y, int32_t t) {
    const int32_t b0 = std::max(0, x - dxHi_) / kBlock, b1 = std::min(width_ - 1, x - dxLo_) / kBlock;
    for (int32_t row = std::max(0, y - dyHi_); row <= std::min(height_ - 1, y - dyLo_); ++row)
      for (int32_t b = b0; b <= b1; ++b) stamps_[size_t(row) * size_t(perRow_) + size_t(b)] = t;
  }
  void ChangedEverywhere(int32_t t) { std::fill(stamps_.begin(), stamps_.end(), t); }

  // Calls fn(x, y) for the pixels of columns x0..x1 in row y whose blocks changed at
  // time `since` or later; the test is made when the block comes up, so changes made
  // earlier in the same scan count.
  template <class Fn>
  void ForEachSince(int32_t y, int32_t x0, int32_t x1, int32_t since, Fn&& fn) const {
    if (x0 > x1) return;
    for (int32_t b = x0 / kBlock; b <= x1 / kBlock; ++b) {
      if (stamps_[size_t(y) * size_t(perRow_) + size_t(b)] < since && !FullScans()) continue;
      const int32_t end = std::min(x1, b * kBlock + kBlock - 1);
      for (int32_t x = std::max(x0, b * kBlock); x <= end; ++x) fn(x);
    }
  }

 private:
  int32_t width_, height_, perRow_;
  int32_t dxLo_, dxHi_, dyLo_, dyHi_;
  std::vector<int32_t> stamps_;
};

}  // namespace thinning
