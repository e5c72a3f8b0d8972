// Weave: vertical and horizontal threads cut out of the picture cross over and under
// each other in a plain weave; the holes between them show the background colour, the
// threads can be rounded, and each thread can be shaded where it dives under the other.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "filters/blur_distort/lane_math.h"
#include "filters/filter_frame.h"
#include "filters/wide_lanes.h"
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

constexpr int32_t kRun = 64;  // pixels whose pattern is made before they are woven

// Every pixel takes two mixes towards the background, mix(mix(c, First), Second), with
// mix(c, f) the nearest integer to c + (b - c) f: a mix by 0 keeps c and one by 1 gives b,
// so each region of the weave is a pair of fractions.
struct RunPattern {
  double First[kRun], Second[kRun];
};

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

void WeaveRunPlain(uint8_t* px, int32_t bpp, int32_t channels, const int32_t* back, const RunPattern& p, int32_t n,
                   const uint8_t* mask) {
  for (int32_t i = 0; i < n; ++i, px += bpp) {
    const int32_t m = mask ? mask[i] : 255;
    if (m == 0) continue;
    for (int32_t k = 0; k < channels; ++k) {
      const int32_t c = px[k];
      px[k] = BlendByMask(c, Mix(Mix(c, back[k], p.First[i]), back[k], p.Second[i]), m);
    }
  }
}

#ifdef TL_HAVE_LANES
// The colour bytes of a pixel side by side; a pixel of three bytes is read and written
// four bytes at a time except the run's last.
TL_LANES256 void WeaveRunColour(uint8_t* px, int32_t bpp, const int32_t* back, const RunPattern& p, int32_t n,
                                const uint8_t* mask) {
  const __m256d b = _mm256_setr_pd(back[0], back[1], back[2], 0);
  const __m256d shift = _mm256_set1_pd(6755399441055744.0);
  // Every word is read before any is written: a read overlapping the write before it
  // would have to wait for that write.
  uint32_t words[kRun];
  for (int32_t i = 0; i < n; ++i) words[i] = LoadColourWord(px + int64_t(i) * bpp, bpp == 4 || i + 1 < n);
  for (int32_t i = 0; i < n; ++i, px += bpp) {
    const int32_t m = mask ? mask[i] : 255;
    if (m == 0) continue;
    const bool four = bpp == 4 || i + 1 < n;
    const uint32_t cur = words[i];
    const __m128i c32 = WordLanes(cur);
    const __m256d c = _mm256_cvtepi32_pd(c32);
    const __m256d first = _mm256_sub_pd(
        _mm256_add_pd(_mm256_add_pd(c, _mm256_mul_pd(_mm256_sub_pd(b, c), _mm256_set1_pd(p.First[i]))), shift), shift);
    const __m256d second = _mm256_sub_pd(
        _mm256_add_pd(_mm256_add_pd(first, _mm256_mul_pd(_mm256_sub_pd(b, first), _mm256_set1_pd(p.Second[i]))), shift),
        shift);
    __m128i v = _mm256_cvttpd_epi32(second);
    if (m != 255) v = BlendLanesByMask(c32, v, m);
    StoreColourWord(px, ColourWordOf(v, cur), four);
  }
}
#endif

}  // namespace

bool CImage::Weave(int32_t& distX, int32_t& distY, int32_t& gapX, int32_t& gapY, int32_t& backColor,
                   bool& roundThreads, bool& shadeCrossings) {
  return RunPixelFilter(*this, "编织", [] {}, [&](int32_t bpp, const platform::Rect&) {
    // Threads of no width act as one pixel wide, gaps below zero as none.
    const int64_t dx = std::max(distX, 1), dy = std::max(distY, 1), gx = std::max(gapX, 0), gy = std::max(gapY, 0);
    const bool shade = shadeCrossings;
    std::vector<ThreadPlace> columns(static_cast<size_t>(Width()));
    for (int32_t x = 0; x < Width(); ++x) columns[size_t(x)] = PlaceOf(x, dx, gx, roundThreads, shade);
    const uint32_t colour = uint32_t(backColor);
    const int32_t r = int32_t(colour & 255), g = int32_t((colour >> 8) & 255), b = int32_t((colour >> 16) & 255);
    const int32_t back[3] = {bpp == 1 ? (r + 2 * g + b) / 4 : b, g, r};
    const int32_t channels = std::min(bpp, 3);
#ifdef TL_HAVE_LANES
    const bool lanes = bpp >= 3 && Simd::At(Simd::kAvx2);
#endif
    ForEachSelectedRow(*this, RowOrder::Bands, [&](int32_t y, int32_t x0, int32_t x1, const uint8_t* mask) {
      const ThreadPlace row = PlaceOf(y, dy, gy, roundThreads, shade);
      uint8_t* px = Pointer() + int64_t(y) * Stride() + int64_t(x0) * bpp;
      RunPattern pattern;
      for (int32_t x = x0; x <= x1; x += kRun, px += int64_t(kRun) * bpp) {
        const int32_t n = std::min(kRun, x1 - x + 1);
        const uint8_t* m = mask ? mask + (x - x0) : nullptr;
        PatternOf(&columns[size_t(x)], row, shade, n, pattern);
#ifdef TL_HAVE_LANES
        if (lanes) {
          WeaveRunColour(px, bpp, back, pattern, n, m);
          continue;
        }
#endif
        WeaveRunPlain(px, bpp, channels, back, pattern, n, m);
      }
    });
  });
}
