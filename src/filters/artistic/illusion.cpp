// Illusion: every pixel is mixed with the pixel D away in a direction that turns with
// its angle around the centre (plus pi / Division); the mix grows from nothing at the
// centre to a full replacement R away, R being half the work box's diagonal.
//
// A row is done in runs of pixels: first the geometry of the run (where each pixel reads
// its source and how much of it it takes), four pixels at a time in the wide lanes where
// the processor has them, then the mix of the run's bytes.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "filters/blur_distort/distortion_resampler.h"
#include "filters/filter_frame.h"
#include "filters/wide_lanes.h"
#include "image/cimage.h"

namespace {

constexpr double kTurn = 6.28318530717958;
constexpr double kHalfTurn = 3.14159265358979;
constexpr double kAnglePi = 3.1415926535897;  // the truncated pi of the angle's cases
constexpr int32_t kSteps = Distortion::TurnTable::kSteps;
constexpr int32_t kRun = 64;  // pixels whose geometry is made before they are mixed

// atan2(dy, dx) by cases, with the truncated pi.
double Angle(double dx, double dy) {
  if (dx > 0) return dy == 0 ? 0.0 : std::atan(dy / dx);
  if (dx == 0) return dy > 0 ? kAnglePi / 2 : (dy < 0 ? -kAnglePi / 2 : 0.0);
  if (dy == 0) return kAnglePi;
  return (dy > 0 ? 1.0 : -1.0) * (kAnglePi - std::atan(std::abs(dy) / std::abs(dx)));
}

// atan(q) for q >= 0 within 1e-11: the arc tangent of the nearest of eight points in
// [0, 1] plus a short series in the remainder (|z| <= 1/16), and pi / 2 - atan(1 / q)
// above 1. Used only where the turn it gives is far from a step of the table.
class QuickArcTangent {
 public:
  QuickArcTangent() {
    for (int32_t i = 0; i < 8; ++i) at_[i] = std::atan((i + 0.5) / 8);
  }
  double operator()(double q) const { return q <= 1 ? Unit(q) : 1.5707963267948966 - Unit(1 / q); }

 private:
  double Unit(double t) const {
    const int32_t i = std::min(int32_t(t * 8), 7);
    const double c = (i + 0.5) / 8, z = (t - c) / (1 + t * c), z2 = z * z;
    return at_[i] + z * (1 - z2 * (1.0 / 3 - z2 * (1.0 / 5 - z2 * (1.0 / 7))));
  }
  double at_[8];
};

// Angle() with the quick arc tangent.
double QuickAngle(const QuickArcTangent& arc, double dx, double dy) {
  if (dx > 0) return dy == 0 ? 0.0 : (dy > 0 ? arc(dy / dx) : -arc(-dy / dx));
  if (dx == 0) return dy > 0 ? kAnglePi / 2 : (dy < 0 ? -kAnglePi / 2 : 0.0);
  if (dy == 0) return kAnglePi;
  return (dy > 0 ? 1.0 : -1.0) * (kAnglePi - arc(std::abs(dy) / std::abs(dx)));
}

// How near a whole turn, and how near a rounding step of the table, an angle may lie
// before an angle within 1e-11 of it might fall on the other side.
constexpr double kTurnMargin = 1e-9, kStepMargin = 0.4999;

// The table step of a turn: theta wrapped into one turn, scaled to the table and rounded.
// `Sure` is false where theta lies within the margins.
struct TableStep {
  int32_t K;
  bool Sure;
};
TableStep StepOf(double theta) {
  const double turns = theta * 0.1591549430918955;
  double wrapped = theta - FloorSmall(turns) * kTurn;
  if (wrapped < 0) wrapped += kTurn;
  const double scaled = wrapped * 5215.189175235232, rounded = RoundHalfEvenSmall(scaled);
  const bool sure = std::abs(turns - RoundHalfEvenSmall(turns)) > kTurnMargin && std::abs(scaled - rounded) < kStepMargin;
  return {std::clamp(int32_t(rounded), 0, kSteps), sure};
}

// Where the pixels of a run read and how much of the source they take.
struct RunGeometry {
  int64_t Offset[kRun];  // of the source pixel in the copy
  double Weight[kRun];   // 0 .. 256
};

#ifdef TL_HAVE_LANES
// The table entries at four indices.
TL_LANES inline Lanes::D4 Gather(const double* table, __m128i at) {
  const __m256d all = _mm256_castsi256_pd(_mm256_set1_epi64x(-1));
  return Lanes::D4(_mm256_mask_i32gather_pd(_mm256_setzero_pd(), table, at, all, 8));
}
#endif

struct IllusionMap {
  int32_t D = 0, Width = 0, Height = 0, Bpp = 0;
  int64_t Stride = 0;
  double Phi = 0;
  std::vector<double> Dx;  // (x - CenterX) / R for every column
  const Distortion::TurnTable* Turn = nullptr;
  const uint8_t* Src = nullptr;  // the copy
  QuickArcTangent Arc;

  // The source offset and weight of pixel x of a row whose dy is given.
  void Pixel(int32_t x, int32_t y, double dy, int64_t& offset, double& weight) const {
    const double dx = Dx[size_t(x)];
    weight = std::min(256.0, 256 * std::sqrt(dx * dx + dy * dy));
    TableStep step = StepOf(QuickAngle(Arc, dx, dy) + Phi);
    if (!step.Sure) step = StepOf(Angle(dx, dy) + Phi);
    Source(x, y, step.K, offset);
  }
  // Every value rounded here stays small: no library call is needed to round it.
  void Source(int32_t x, int32_t y, int32_t k, int64_t& offset) const {
    const int32_t sx = std::clamp(int32_t(RoundHalfEvenSmall(x - D * Turn->Cos[size_t(k)])), 0, Width - 1);
    const int32_t sy = std::clamp(int32_t(RoundHalfEvenSmall(y - D * Turn->Sin[size_t(k)])), 0, Height - 1);
    offset = int64_t(sy) * Stride + int64_t(sx) * Bpp;
  }

  void Geometry(int32_t y, double dy, int32_t x0, int32_t n, RunGeometry& g) const {
    int32_t i = 0;
#ifdef TL_HAVE_LANES
    if (Lanes::Available()) i = GeometryLanes(y, dy, x0, n, g);
#endif
    for (; i < n; ++i) Pixel(x0 + i, y, dy, g.Offset[i], g.Weight[i]);
    // The sources of a row lie on other rows, a different one every few pixels: ask for
    // them while the run before is still being made.
    for (i = 0; i < n; ++i) __builtin_prefetch(Src + g.Offset[i]);
  }

#ifdef TL_HAVE_LANES
  // Four pixels at a time with the lanes' arc tangent, which lies within kTrigError of
  // the library's, far inside the 1e-11 the step test allows; a pixel whose step is in
  // doubt, or that lies on the centre's row or column (where the angle is one of the
  // cases' constants), is made the plain way. Returns the pixels done.
  TL_LANES int32_t GeometryLanes(int32_t y, double dy, int32_t x0, int32_t n, RunGeometry& g) const {
    using namespace Lanes;
    const D4 vy = Splat(dy), dy2 = vy * vy;
    const D4 sign = Splat(dy > 0 ? 1.0 : -1.0), ys = Splat(double(y)), lanes = {0, 1, 2, 3};
    const D4 right = Splat(Width - 1), bottom = Splat(Height - 1);
    const double* cosines = Turn->Cos.data();
    const double* sines = Turn->Sin.data();
    int32_t i = 0;
    for (; i + 4 <= n; i += 4) {
      const int32_t x = x0 + i;
      const D4 dx = Load(&Dx[size_t(x)]);
      const D4 far = 256 * Sqrt(dx * dx + dy2);
      Store(&g.Weight[i], Select(far < 256, far, Splat(256)));
      const D4 a = AtanOfRatio(vy, dx);
      const D4 theta = sign * Select(dx > 0, a, kAnglePi - a) + Phi;
      const D4 turns = theta * 0.1591549430918955;
      D4 wrapped = theta - Floor(turns) * kTurn;
      wrapped = Select(wrapped < 0, wrapped + kTurn, wrapped);
      const D4 scaled = wrapped * 5215.189175235232, rounded = Round(scaled);
      const M4 doubt = (Abs(turns - Round(turns)) <= kTurnMargin) | (Abs(scaled - rounded) >= kStepMargin) |
                       (dx == 0) | (vy == 0);
      // At the centre itself the ratio is 0 / 0: the step is held to the table there too.
      const D4 k = Select(rounded > 0, Select(rounded > kSteps, Splat(kSteps), rounded), Splat(0));
      // Source(): the table entries of the steps, the positions rounded and held to the
      // picture, and the offset, exact in double for any picture that fits in memory.
      const __m128i steps = _mm256_cvttpd_epi32(__m256d(k));
      const D4 c = Gather(cosines, steps), s = Gather(sines, steps);
      D4 sx = Round((double(x) + lanes) - double(D) * c), sy = Round(ys - double(D) * s);
      sx = Select(sx < 0, Splat(0), Select(sx > right, right, sx));
      sy = Select(sy < 0, Splat(0), Select(sy > bottom, bottom, sy));
      double offsets[4];
      Store(offsets, sy * double(Stride) + sx * double(Bpp));
      for (int32_t j = 0; j < 4; ++j) g.Offset[i + j] = int64_t(offsets[j]);
      if (Any(doubt))
        for (int32_t j = 0; j < 4; ++j)
          if (doubt[j]) Pixel(x + j, y, dy, g.Offset[i + j], g.Weight[i + j]);
    }
    return i;
  }
#endif
};

// The mix of a source byte s into the pixel's byte c by the weight w, then the mask.
inline uint8_t Mixed(int32_t s, int32_t c, double w, int32_t m) {
  const int32_t v = int32_t(RoundHalfEvenSmall(s * w + (256 - w) * c)) / 256;
  return BlendByMask(c, v, m);
}

void MixRunPlain(const uint8_t* src, uint8_t* px, int32_t bpp, int32_t channels, const RunGeometry& g, int32_t n,
                 const uint8_t* mask) {
  for (int32_t i = 0; i < n; ++i, px += bpp) {
    const int32_t m = mask ? mask[i] : 255;
    if (m == 0) continue;
    const uint8_t* s = src + g.Offset[i];
    for (int32_t c = 0; c < channels; ++c) px[c] = Mixed(s[c], px[c], g.Weight[i], m);
  }
}

#ifdef TL_HAVE_WIDE_LANES
// The colour bytes of a pixel and of its source side by side. A pixel of three bytes is
// read and written four bytes at a time except the copy's last pixel and the run's last.
TL_WIDE_LANES void MixRunColour(const uint8_t* src, size_t srcSize, uint8_t* px, int32_t bpp, const RunGeometry& g,
                                int32_t n, const uint8_t* mask) {
  // Every word is read before any is written: a read overlapping the write before it
  // would have to wait for that write.
  uint32_t words[kRun];
  for (int32_t i = 0; i < n; ++i) words[i] = LoadColourWord(px + int64_t(i) * bpp, bpp == 4 || i + 1 < n);
  for (int32_t i = 0; i < n; ++i, px += bpp) {
    const int32_t m = mask ? mask[i] : 255;
    if (m == 0) continue;
    const bool fourHere = bpp == 4 || i + 1 < n;
    const uint32_t cur = words[i];
    const uint32_t from = LoadColourWord(src + g.Offset[i], bpp == 4 || size_t(g.Offset[i]) + 4 <= srcSize);
    const __m128i c32 = WordLanes(cur);
    const __m256d c = _mm256_cvtepi32_pd(c32), s = _mm256_cvtepi32_pd(WordLanes(from));
    const __m256d w = _mm256_set1_pd(g.Weight[i]), rest = _mm256_sub_pd(_mm256_set1_pd(256), w);
    const __m256d shift = _mm256_set1_pd(6755399441055744.0);
    const __m256d sum = _mm256_add_pd(_mm256_mul_pd(s, w), _mm256_mul_pd(rest, c));
    const __m256d rounded = _mm256_sub_pd(_mm256_add_pd(sum, shift), shift);
    __m128i v = _mm_srli_epi32(_mm256_cvttpd_epi32(rounded), 8);
    if (m != 255) v = BlendLanesByMask(c32, v, m);
    StoreColourWord(px, ColourWordOf(v, cur), fourHere);
  }
}
#endif

}  // namespace

bool CImage::Illusion(int32_t& division, int32_t& centerX, int32_t& centerY) {
  return RunPixelFilter(*this, "幻象", [] {}, [&](int32_t bpp, const platform::Rect& box) {
    const double dw = double(box.Right) - box.Left, dh = double(box.Bottom) - box.Top;
    const int32_t r = RoundHalfEven(std::sqrt(dw * dw + dh * dh) / 2);
    // No turn without a division, and no distance to normalise by under a box of one or
    // two pixels: the picture stays as it is.
    if (division == 0 || r == 0) return;
    IllusionMap map;
    map.D = r / 2;
    map.Phi = kHalfTurn / division;
    map.Width = Width(), map.Height = Height(), map.Bpp = bpp, map.Stride = Stride();
    map.Turn = &Distortion::TurnTable::Get();
    map.Dx.resize(size_t(Width()));
    for (int32_t x = 0; x < Width(); ++x) map.Dx[size_t(x)] = (double(x) - centerX) / r;
    const SourceCopy src = SourceCopy::Plain(*this);
    const uint8_t* from = src.At(0, 0);
    map.Src = from;
    const size_t fromSize = src.Bytes.size();
    const int32_t channels = std::min(bpp, 3);
#ifdef TL_HAVE_WIDE_LANES
    const bool colourLanes = bpp >= 3 && HasAvx2() && Lanes::Enabled();
#endif
    ForEachSelectedRow(*this, RowOrder::Bands, [&](int32_t y, int32_t x0, int32_t x1, const uint8_t* mask) {
      const double dy = (double(y) - centerY) / r;
      RunGeometry g;
      uint8_t* px = Pointer() + int64_t(y) * Stride() + int64_t(x0) * bpp;
      for (int32_t x = x0; x <= x1; x += kRun, px += int64_t(kRun) * bpp) {
        const int32_t n = std::min(kRun, x1 - x + 1);
        const uint8_t* m = mask ? mask + (x - x0) : nullptr;
        map.Geometry(y, dy, x, n, g);
#ifdef TL_HAVE_WIDE_LANES
        if (colourLanes) {
          MixRunColour(from, fromSize, px, bpp, g, n, m);
          continue;
        }
#endif
        MixRunPlain(from, px, bpp, channels, g, n, m);
      }
    });
  });
}
