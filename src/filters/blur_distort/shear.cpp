// Shear: a natural spline through the curve editor's points gives each row of the
// selection's box a sideways shift (x 127 none, 0 .. 255 spanning the box's width, y
// 0 .. 255 its height); the rows are read back through the four supersample positions,
// wrapping over the whole image or repeating its edge.
#include <algorithm>
#include <cmath>
#include <vector>

#include "filters/blur_distort/distortion_resampler.h"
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

}  // namespace

bool CImage::Shear(const std::vector<platform::Point>& points, bool repeatEdge) {
  const Distortion::Offsets& o = Distortion::SupersampleOffsets();
  std::vector<double> shifts;
  int32_t top = 0;
  auto prepare = [&] {
    const platform::Rect box = WorkBoxOf(*this);
    top = box.Top;
    shifts = RowShifts(points, box.Right - box.Left + 1, box.Bottom - box.Top + 1);
    return !shifts.empty();  // a straight curve changes nothing
  };
  auto map = [&](int32_t x, int32_t y, Distortion::Taps& taps) {
    const double e = shifts[size_t(y - top)];
    taps.Count = 4;
    for (int32_t k = 0; k < 4; ++k) {
      taps.X[k] = (x - e) + o.X[k];
      taps.Y[k] = y - o.Y[k];
      if (!repeatEdge) {
        taps.X[k] = Distortion::WrapInto(taps.X[k], Width());
        taps.Y[k] = Distortion::WrapInto(taps.Y[k], Height());
      }
    }
  };
  return Distortion::Resample<Distortion::Cells::Centred>(*this, "切变", prepare, map);
}
