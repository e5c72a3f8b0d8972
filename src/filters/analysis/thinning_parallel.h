#pragma once
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <limits>
#include <vector>

#include "filters/analysis/thinning_support.h"
#include "image/cimage.h"

namespace thinning {

// The pixels a decision at (x, y) reads: (x + dx, y + dy), dx in [DxLo, DxHi] and dy in
// [DyLo, DyHi].
struct Window {
  int32_t DxLo, DxHi, DyLo, DyHi;
};

// A thinning whose sub-iterations decide every pixel from the image as it was at the
// start of the sub-iteration, then delete all at once. Passes of `subIterations` (at
// most 8) repeat until one deletes nothing. decide(sub, p) says whether the pixel at p
// (below 127, `margin` or more from every edge) goes. With `normalise`, the first
// sub-iteration writes its whole result: kept pixels 0, everything else 255.
//
// Each sub-iteration looks at every pixel the first time; afterwards only at the pixels
// whose window lost a pixel since that sub-iteration last looked. The others would
// decide as they did: kept. The order of the decisions does not matter, as they all read
// the image of the sub-iteration's start.
template <class Decide>
void RunParallelThinning(CImage& img, int32_t subIterations, int32_t margin, bool normalise, Window win,
                         Decide decide) {
  const int32_t W = img.Width(), H = img.Height();
  const int64_t s = img.Stride();
  uint8_t* bits = img.Pointer();
  const int32_t x0 = margin, x1 = W - 1 - margin, y0 = margin, y1 = H - 1 - margin;
  // Pixel numbers of the waiting lists fit 32 bits; larger images look everywhere.
  const bool lists = int64_t(W) * H <= int64_t(std::numeric_limits<uint32_t>::max());
  std::vector<uint8_t> waiting(lists && x0 <= x1 && y0 <= y1 ? size_t(W) * size_t(H) : 0, 0);
  std::vector<std::vector<uint32_t>> waitList(static_cast<size_t>(subIterations));
  std::vector<bool> everywhere(static_cast<size_t>(subIterations), true);
  std::vector<uint32_t> work;
  std::vector<int64_t> deleted;

  // Puts on the lists of every sub-iteration the pixels whose window holds (x, y).
  const auto lost = [&](int32_t x, int32_t y) {
    for (int32_t v = std::max(y0, y - win.DyHi); v <= std::min(y1, y - win.DyLo); ++v)
      for (int32_t u = std::max(x0, x - win.DxHi); u <= std::min(x1, x - win.DxLo); ++u) {
        if (bits[v * s + u] >= 127) continue;
        const uint32_t at = uint32_t(v) * uint32_t(W) + uint32_t(u);
        for (int32_t r = 0; r < subIterations; ++r)
          if (!(waiting[at] & (1u << r))) {
            waiting[at] = uint8_t(waiting[at] | (1u << r));
            waitList[size_t(r)].push_back(at);
          }
      }
  };
  const auto look = [&](int32_t sub, int32_t x, int32_t y) {
    const int64_t at = y * s + x;
    if (bits[at] < 127 && decide(sub, bits + at)) deleted.push_back(at);
  };

  int32_t time = 0;
  for (bool changed = true; changed;) {
    changed = false;
    for (int32_t sub = 0; sub < subIterations; ++sub) {
      ++time;
      deleted.clear();
      work.swap(waitList[size_t(sub)]);
      waitList[size_t(sub)].clear();
      for (uint32_t at : work) waiting[at] = uint8_t(waiting[at] & ~(1u << sub));
      if (everywhere[size_t(sub)] || !lists || FullScans()) {
        everywhere[size_t(sub)] = false;
        for (int32_t y = y0; y <= y1; ++y)
          for (int32_t x = x0; x <= x1; ++x) look(sub, x, y);
      } else {
        for (uint32_t at : work) look(sub, int32_t(at % uint32_t(W)), int32_t(at / uint32_t(W)));
      }
      work.clear();
      for (int64_t at : deleted) bits[at] = 255;
      if (normalise && time == 1) {
        // The pixels below 127 that were looked at and stay are the kept ones.
        for (int32_t y = 0; y < H; ++y) {
          uint8_t* row = bits + y * s;
          if (y < y0 || y > y1 || x0 > x1) {
            std::memset(row, 255, size_t(s));
            continue;
          }
          std::memset(row, 255, size_t(x0));
          for (int32_t x = x0; x <= x1; ++x) row[x] = row[x] < 127 ? 0 : 255;
          std::memset(row + x1 + 1, 255, size_t(s - x1 - 1));
        }
        // Levels turned to 0 or 255 may change any decision: every sub-iteration looks
        // everywhere once more.
        std::fill(everywhere.begin(), everywhere.end(), true);
      } else if (lists) {
        for (int64_t at : deleted) lost(int32_t(at % s), int32_t(at / s));
      }
      changed |= !deleted.empty();
    }
  }
}

}  // namespace thinning
