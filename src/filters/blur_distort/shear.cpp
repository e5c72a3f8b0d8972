// Shear: a natural spline through the curve editor's points gives each row of the
// selection's box a sideways shift (x 127 none, 0 .. 255 spanning the box's width, y
// 0 .. 255 its height); the rows are read back through the four supersample positions,
// wrapping over the whole image or repeating its edge.
#include <algorithm>
#include <cmath>
#include <vector>

#include "filters/blur_distort/distortion_resampler.h"
#include "filters/blur_distort/sample_cells.h"
#include "image/utility_spline.h"

namespace {

constexpr size_t kMaxPoints = 16;

// The points as the editor can make them: x and y held to 0 .. 255, at most 16 points
// with rising y. Anything else (a stored list that was tampered with) is the straight
// curve, no points.
std::vector<platform::Point> UsablePoints(const std::vector<platform::Point>& points) {
  std::vector<platform::Point> usable;
  if (points.size() > kMaxPoints) return usable;
  for (const platform::Point& p : points) {
    const platform::Point q{Clamp(p.X, 0, 255), Clamp(p.Y, 0, 255)};
    if (!usable.empty() && q.Y <= usable.back().Y) return {};
    usable.push_back(q);
  }
  return usable;
}

// The shift of each row 0 .. boxHeight of the box; empty when no row moves.
std::vector<double> RowShifts(const std::vector<platform::Point>& points, int32_t boxWidth, int32_t boxHeight) {
  // Scaled to the box; of points that land on one row only the first counts.
  std::vector<Utility::SplinePoint> merged;
  for (const platform::Point& p : UsablePoints(points)) {
    const Utility::SplinePoint s{RoundHalfEven((p.X - 127) / 255.0 * boxWidth), RoundHalfEven(p.Y / 255.0 * boxHeight)};
    if (merged.empty() || merged.back().Position != s.Position) merged.push_back(s);
  }
  if (merged.size() < 2) return {};
  std::vector<double> shifts(size_t(boxHeight) + 1);
  Utility::CubicSpline(merged, shifts);
  bool moves = false;
  for (double& s : shifts) {
    if (!std::isfinite(s)) s = 0;  // a row the spline cannot place stays
    moves |= s != 0;
  }
  if (!moves) shifts.clear();
  return shifts;
}

// Pixels of a row whose samples are prepared together.
constexpr int32_t kChunk = 64;
using Cells = Distortion::SampleCells<4 * kChunk>;

#if defined(__x86_64__)
// Distortion::WrapInto of four lanes, step for step.
TL_SAMPLE_LANES inline __m256d WrapLanes(__m256d s, __m256d size) {
  const __m256d zero = _mm256_setzero_pd();
  const __m256d absMask = _mm256_castsi256_pd(_mm256_set1_epi64x(0x7FFFFFFFFFFFFFFF));
  const __m256d finite = _mm256_cmp_pd(_mm256_and_pd(s, absMask), _mm256_set1_pd(INFINITY), _CMP_LT_OQ);
  const __m256d whole = _mm256_round_pd(_mm256_div_pd(s, size), _MM_FROUND_TO_NEG_INF | _MM_FROUND_NO_EXC);
  __m256d r = _mm256_sub_pd(s, _mm256_mul_pd(size, whole));
  r = _mm256_sub_pd(r, _mm256_and_pd(size, _mm256_cmp_pd(r, size, _CMP_GE_OQ)));
  const __m256d inside = _mm256_and_pd(_mm256_cmp_pd(r, zero, _CMP_GE_OQ), _mm256_cmp_pd(r, size, _CMP_LT_OQ));
  return _mm256_and_pd(r, _mm256_and_pd(inside, finite));
}

// Samples of pixels x .. x + 3 at offset ox of row position sy (already wrapped).
TL_SAMPLE_LANES void PutFour(Cells& cells, int32_t at, const Distortion::Source& src, int32_t x, double e, double ox,
                             double sy, bool wrap) {
  const __m256d xs = _mm256_add_pd(_mm256_set1_pd(x), _mm256_set_pd(3, 2, 1, 0));
  __m256d sx = _mm256_add_pd(_mm256_sub_pd(xs, _mm256_set1_pd(e)), _mm256_set1_pd(ox));
  const __m256d w = _mm256_set1_pd(src.W);
  if (wrap) sx = WrapLanes(sx, w);
  cells.Put4(at, w, _mm256_set1_pd(src.H), sx, _mm256_set1_pd(sy));
}
#endif

// The four samples of pixels x0 .. x0 + n - 1 of row y, shifted by e; tap k of pixel j
// at k * n + j.
void PutChunk(Cells& cells, const Distortion::Source& src, int32_t y, double e, int32_t x0, int32_t n, bool wrap) {
  const Distortion::Offsets& o = Distortion::SupersampleOffsets();
  for (int32_t k = 0; k < 4; ++k) {
    double sy = y - o.Y[k];
    if (wrap) sy = Distortion::WrapInto(sy, src.H);
    int32_t j = 0;
#if defined(__x86_64__)
    if (Distortion::HasSampleLanes())
      for (; j + 4 <= n; j += 4) PutFour(cells, k * n + j, src, x0 + j, e, o.X[k], sy, wrap);
#endif
    for (; j < n; ++j) {
      double sx = (x0 + j - e) + o.X[k];
      if (wrap) sx = Distortion::WrapInto(sx, src.W);
      cells.Put(k * n + j, src, sx, sy);
    }
  }
}

template <int kBpp>
void ShearRows(CImage& img, const Distortion::Source& src, const std::vector<double>& shifts, int32_t top, bool wrap) {
  ResultRows::Blend(img, kBpp, kBpp, ResultRows::Walk::Rectangles, [&](int32_t y, int32_t x0, int32_t x1, uint8_t* out) {
    thread_local Cells cells;
    const double e = shifts[size_t(y - top)];
    for (int32_t first = x0; first <= x1; first += kChunk) {
      const int32_t n = std::min(kChunk, x1 - first + 1);
      PutChunk(cells, src, y, e, first, n, wrap);
      for (int32_t j = 0; j < n; ++j, out += kBpp) {
        int32_t acc[kBpp] = {};
        for (int32_t k = 0; k < 4; ++k) cells.template Add<kBpp>(src, k * n + j, 1, acc);
        for (int c = 0; c < kBpp; ++c) out[c] = uint8_t(acc[c] / 4);
      }
    }
  });
}

}  // namespace

bool CImage::Shear(const std::vector<platform::Point>& points, bool repeatEdge) {
  return RunPixelFilter(*this, "切变", [] {}, [&](int32_t bpp, const platform::Rect&) {
    const platform::Rect box = WorkBoxOf(*this);
    const std::vector<double> shifts = RowShifts(points, box.Right - box.Left + 1, box.Bottom - box.Top + 1);
    if (shifts.empty()) return;  // a straight curve changes nothing
    const Distortion::Source src(*this);
    if (bpp == 3) ShearRows<3>(*this, src, shifts, box.Top, !repeatEdge);
    else if (bpp == 4) ShearRows<4>(*this, src, shifts, box.Top, !repeatEdge);
    else ShearRows<1>(*this, src, shifts, box.Top, !repeatEdge);
  });
}
