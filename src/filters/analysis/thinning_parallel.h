#pragma once
#include <cstdint>
#include <cstring>
#include <vector>

#include "filters/analysis/thinning_support.h"
#include "image/cimage.h"

namespace thinning {

// A thinning whose sub-iterations decide every pixel from the image as it was at the
// start of the sub-iteration, then delete all at once. Passes of `subIterations` repeat
// until one deletes nothing. decide(sub, p) says whether the pixel at p (below 127,
// `margin` or more from every edge) goes. With `normalise`, the first sub-iteration
// writes its whole result: kept pixels 0, everything else 255.
template <class Decide>
void RunParallelThinning(CImage& img, int32_t subIterations, int32_t margin, bool normalise, ChangeStamps& stamps,
                         Decide decide) {
  const int32_t W = img.Width(), H = img.Height();
  const int64_t s = img.Stride();
  uint8_t* bits = img.Pointer();
  std::vector<int64_t> deleted, kept;
  int32_t time = 0;
  for (bool changed = true; changed;) {
    changed = false;
    for (int32_t sub = 0; sub < subIterations; ++sub) {
      ++time;
      deleted.clear();
      kept.clear();
      for (int32_t y = margin; y < H - margin; ++y)
        stamps.ForEachSince(y, margin, W - 1 - margin, time - subIterations, [&](int32_t x) {
          const int64_t at = y * s + x;
          if (bits[at] >= 127) return;
          (decide(sub, bits + at) ? deleted : kept).push_back(at);
        });
      if (normalise && time == 1) {
        std::memset(bits, 255, size_t(s) * size_t(H));
        for (int64_t at : kept) bits[at] = 0;
        stamps.ChangedEverywhere(time);
      } else {
        for (int64_t at : deleted) {
          bits[at] = 255;
          stamps.Changed(int32_t(at % s), int32_t(at / s), time);
        }
      }
      changed |= !deleted.empty();
    }
  }
}

}  // namespace thinning
