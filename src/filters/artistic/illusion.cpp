// Illusion: every pixel is mixed with the pixel D away in a direction that turns with
// its angle around the centre (plus pi / Division); the mix grows from nothing at the
// centre to a full replacement R away, R being half the work box's diagonal.
//
// A row is done in runs of pixels: first the geometry of the run (where each pixel reads
// its source and how much of it it takes), then the mix of the run's bytes. Where the
// processor has the wide lanes both go eight pixels at a time in approximate arithmetic
// whose error is bounded, and whatever lies too near a rounding step for that bound is
// redone the plain way, so the bytes are the plain ones.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "filters/artistic/illusion_lanes.h"
#include "filters/distortion_resampler.h"
#include "filters/filter_frame.h"
#include "filters/pixel_size.h"
#include "image/cimage.h"

namespace {

using namespace IllusionSteps;
constexpr double kHalfTurn = 3.14159265358979;
static_assert(kSteps == Distortion::TurnTable::kSteps);

// atan2(dy, dx) by cases, with the truncated pi.
double Angle(double dx, double dy) {
  if (dx > 0) return dy == 0 ? 0.0 : std::atan(dy / dx);
  if (dx == 0) return dy > 0 ? kAnglePi / 2 : (dy < 0 ? -kAnglePi / 2 : 0.0);
  if (dy == 0) return kAnglePi;
  return (dy > 0 ? 1.0 : -1.0) * (kAnglePi - std::atan(std::abs(dy) / std::abs(dx)));
}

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
  const double turns = theta * TurnSteps::kTurnsPerRadian;
  double wrapped = theta - FloorSmall(turns) * kTurn;
  if (wrapped < 0) wrapped += kTurn;
  const double scaled = wrapped * kStepsPerRadian, rounded = RoundHalfEvenSmall(scaled);
  const bool sure = std::abs(turns - RoundHalfEvenSmall(turns)) > kTurnMargin && std::abs(scaled - rounded) < kStepMargin;
  return {std::clamp(int32_t(rounded), 0, kSteps), sure};
}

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

}  // namespace

namespace IllusionSteps {

void IllusionMap::Pixel(int32_t x, int32_t y, double dy, int64_t& offset, double& weight) const {
  const double dx = Dx[size_t(x)];
  weight = Weight(x, dy);
  TableStep step = StepOf(QuickAngle(Arc, dx, dy) + Phi);
  if (!step.Sure) step = StepOf(Angle(dx, dy) + Phi);
  Source(x, y, step.K, offset);
}

void IllusionMap::Source(int32_t x, int32_t y, int32_t k, int64_t& offset) const {
  const int32_t sx = std::clamp(int32_t(RoundHalfEvenSmall(x - D * Turn->Cos[size_t(k)])), 0, Width - 1);
  const int32_t sy = std::clamp(int32_t(RoundHalfEvenSmall(y - D * Turn->Sin[size_t(k)])), 0, Height - 1);
  offset = int64_t(sy) * Stride + int64_t(sx) * Bpp;
}

void IllusionMap::Geometry(int32_t y, double dy, int32_t x0, int32_t n, RunGeometry& g) const {
  for (int32_t i = 0; i < n; ++i) Pixel(x0 + i, y, dy, g.Offset[i], g.Weight[i]);
}

IllusionForms IllusionFormsAt(Simd::Level level, int32_t bpp) {
  IllusionForms forms;
#ifdef TL_HAVE_LANES
  if (level >= Simd::kAvx2) ForPixelSize<3, 4, 1>(bpp, [&]<int32_t kBpp>() { forms.Row = RowWide<kBpp>; });
#else
  (void)level, (void)bpp;
#endif
  return forms;
}

#ifdef TL_HAVE_LANES
void IllusionMap::PrepareLanes() {
  Dxf.resize(Dx.size());
  Dx2.resize(Dx.size());
  for (size_t x = 0; x < Dx.size(); ++x) Dxf[x] = float(Dx[x]), Dx2[x] = float(Dx[x] * Dx[x]);
  Shifts.resize(size_t(kSteps) + 1);
  for (int32_t k = 0; k <= kSteps; ++k) {
    const double vx = D * Turn->Cos[size_t(k)], vy = D * Turn->Sin[size_t(k)];
    const double rx = RoundHalfEvenSmall(vx), ry = RoundHalfEvenSmall(vy);
    const bool tie = std::abs(vx - rx) > 0.5 - kTieMargin || std::abs(vy - ry) > 0.5 - kTieMargin;
    Shifts[size_t(k)] = tie ? kTieShift : int32_t(uint16_t(int16_t(rx)) | uint32_t(int32_t(ry)) << 16);
  }
}
#endif

}  // namespace IllusionSteps

bool CImage::Illusion(int32_t& division, int32_t& centerX, int32_t& centerY) {
  // The events name it as the menu's refusal does, not as its dialog.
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
    const int32_t channels = std::min(bpp, 3);
    const size_t fromSize = src.Bytes.size();
    IllusionForms forms;
#ifdef TL_HAVE_LANES
    if (map.TakesLanes(int64_t(Stride()) * Height())) forms = IllusionFormsAt(Simd::Active(), bpp);
    if (forms.Row) map.PrepareLanes();
#endif
    ForEachSelectedRow(*this, RowOrder::Bands, [&](int32_t y, int32_t x0, int32_t x1, const uint8_t* mask) {
      const double dy = (double(y) - centerY) / r;
      const int64_t first = int64_t(y) * Stride() + int64_t(x0) * bpp;
      uint8_t* px = Pointer() + first;
      // On the centre's row the angle is one of the cases' constants.
      if (forms.Row && dy != 0) return forms.Row(map, from, fromSize, y, dy, x0, x1, from + first, px, mask);
      RunGeometry g;
      for (int32_t x = x0; x <= x1; x += kRun, px += int64_t(kRun) * bpp) {
        const int32_t n = std::min(kRun, x1 - x + 1);
        const uint8_t* m = mask ? mask + (x - x0) : nullptr;
        map.Geometry(y, dy, x, n, g);
        MixRunPlain(from, px, bpp, channels, g, n, m);
      }
    });
  });
}
