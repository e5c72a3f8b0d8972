// Weave: vertical and horizontal threads cut out of the picture cross over and under
// each other in a plain weave; the holes between them show the background colour, the
// threads can be rounded, and each thread can be shaded where it dives under the other.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "filters/artistic/weave_lanes.h"
#include "filters/filter_captions.h"
#include "filters/lane_math.h"
#include "filters/filter_frame.h"
#include "image/cimage.h"

namespace {

// Where a column (or row) lies in the pattern of threads `dist` wide and gaps `gap` wide.
struct ThreadPlace {
  int64_t Cell = 0;  // a thread and the gap after it share a cell
  bool InThread = false;
  double Round = 0;  // how far the rounded shading pulls towards the background
  double Shade = 0;  // 0 at the crossing before the gap, 1 at the one after it
};

ThreadPlace PlaceOf(int64_t i, int64_t dist, int64_t gap, bool roundThreads, bool shadeCrossings) {
  ThreadPlace t;
  const int64_t period = dist + gap;
  // The first column lies in the middle of a gap.
  const int64_t pos = dist + gap / 2 + i, c = pos % period, h = dist / 2, e = std::abs(h - c);
  t.Cell = pos / period;
  t.InThread = c < dist;
  t.Round = roundThreads ? double(e) / double(dist) : 0.0;
  if (!shadeCrossings || e < h) t.Shade = 0;
  else if (e < h + gap) {
    const double s = double(e - h) / double(gap);
    t.Shade = (3 - 2 * s) * s * s;
  } else {
    t.Shade = 1;
  }
  return t;
}

using weave::kRun;
using weave::RunPattern;

// The fractions of the pixels whose columns are col[0 .. n) on the row `row`.
void PatternOf(const ThreadPlace* col, const ThreadPlace& row, bool shade, int32_t n, RunPattern& p) {
  for (int32_t i = 0; i < n; ++i) {
    const bool verticalOnTop = ((col[i].Cell + row.Cell) & 1) != 0;
    double first = 0, second = 1;
    if (col[i].InThread && row.InThread) {
      second = verticalOnTop ? col[i].Round : row.Round;
    } else if (col[i].InThread) {
      if (shade) first = verticalOnTop ? row.Shade / 2 : (1 - row.Shade) / 2;
      second = col[i].Round;
    } else if (row.InThread) {
      if (shade) first = verticalOnTop ? (1 - col[i].Shade) / 2 : col[i].Shade / 2;
      second = row.Round;
    }
    p.First[i] = first;
    p.Second[i] = second;
  }
}

inline int32_t Mix(int32_t c, int32_t b, double f) { return int32_t(RoundHalfEvenSmall(c + (b - c) * f)); }

}  // namespace

void weave::WeaveRun(uint8_t* px, int32_t bpp, const int32_t* back, const RunPattern& p, int32_t n,
                     const uint8_t* mask) {
  const int32_t channels = std::min(bpp, 3);
  for (int32_t i = 0; i < n; ++i, px += bpp) {
    const int32_t m = mask ? mask[i] : 255;
    if (m == 0) continue;
    for (int32_t k = 0; k < channels; ++k) {
      const int32_t c = px[k];
      px[k] = BlendByMask(c, Mix(Mix(c, back[k], p.First[i]), back[k], p.Second[i]), m);
    }
  }
}

weave::WeaveForms weave::WeaveFormsAt(Simd::Level level) {
#ifdef TL_HAVE_LANES
  if (level >= Simd::kAvx2) return {WeaveRunWide};
#endif
  (void)level;
  return {WeaveRun};
}

bool CImage::Weave(int32_t& distX, int32_t& distY, int32_t& gapX, int32_t& gapY, int32_t& backColor,
                   bool& roundThreads, bool& shadeCrossings) {
  return RunPixelFilter(*this, FilterCaption("Weave", CaptionAt::Operation), [] {}, [&](int32_t bpp, const platform::Rect&) {
    // Threads of no width act as one pixel wide, gaps below zero as none.
    const int64_t dx = std::max(distX, 1), dy = std::max(distY, 1), gx = std::max(gapX, 0), gy = std::max(gapY, 0);
    const bool shade = shadeCrossings;
    std::vector<ThreadPlace> columns(static_cast<size_t>(Width()));
    for (int32_t x = 0; x < Width(); ++x) columns[size_t(x)] = PlaceOf(x, dx, gx, roundThreads, shade);
    const uint32_t colour = uint32_t(backColor);
    const int32_t r = int32_t(colour & 255), g = int32_t((colour >> 8) & 255), b = int32_t((colour >> 16) & 255);
    const int32_t back[3] = {bpp == 1 ? (r + 2 * g + b) / 4 : b, g, r};
    const weave::WeaveForms forms = weave::WeaveFormsAt(bpp >= 3 ? Simd::Active() : Simd::kPlain);
    ForEachSelectedRow(*this, RowOrder::Bands, [&](int32_t y, int32_t x0, int32_t x1, const uint8_t* mask) {
      const ThreadPlace row = PlaceOf(y, dy, gy, roundThreads, shade);
      uint8_t* px = Pointer() + int64_t(y) * Stride() + int64_t(x0) * bpp;
      RunPattern pattern;
      for (int32_t x = x0; x <= x1; x += kRun, px += int64_t(kRun) * bpp) {
        const int32_t n = std::min(kRun, x1 - x + 1);
        const uint8_t* m = mask ? mask + (x - x0) : nullptr;
        PatternOf(&columns[size_t(x)], row, shade, n, pattern);
        forms.Run(px, bpp, back, pattern, n, m);
      }
    });
  });
}
