#include "platform/gp_gradient_brush.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/dc.h"
#include "platform/dib_section.h"

namespace platform {

namespace {

uint8_t Channel(uint32_t argb, int shift) { return uint8_t((argb >> shift) & 0xFF); }

// Nearest integer, halves to even, for the small values of a channel: adding and
// taking away 1.5 x 2^52 rounds in the default rounding mode exactly as nearbyint
// does, without a library call per channel.
uint8_t RoundToByte(double v) {
  if (!(v > 0)) return 0;
  if (v >= 255) return 255;
  constexpr double kMagic = 6755399441055744.0;
  return uint8_t(int32_t((v + kMagic) - kMagic));
}

}  // namespace

PresetBlend::PresetBlend(const std::vector<uint32_t>& colors, const std::vector<float>& positions) {
  const size_t n = std::min(colors.size(), positions.size());
  colors_.assign(colors.begin(), colors.begin() + std::ptrdiff_t(n));
  positions_.assign(positions.begin(), positions.begin() + std::ptrdiff_t(n));
}

uint32_t PresetBlend::ColorAt(double position) const {
  const size_t n = colors_.size();
  if (n == 0) return 0;
  if (position < double(positions_[0])) return colors_[0];
  for (size_t k = 0; k + 1 < n; ++k) {
    const double p0 = positions_[k], p1 = positions_[k + 1];
    if (!(p0 <= position && position < p1)) continue;
    const double f = (position - p0) / (p1 - p0);
    const uint32_t c0 = colors_[k], c1 = colors_[k + 1];
    uint32_t out = 0;
    for (int shift = 0; shift < 32; shift += 8) {
      const double a = Channel(c0, shift), b = Channel(c1, shift);
      out |= uint32_t(RoundToByte(a + f * (b - a))) << shift;
    }
    return out;
  }
  return colors_[n - 1];
}

LineGradientBrush::LineGradientBrush(double x1, double y1, double x2, double y2, int32_t wrapMode)
    : x1_(x1), y1_(y1), dx_(x2 - x1), dy_(y2 - y1), lengthSquared_(dx_ * dx_ + dy_ * dy_), wrap_(wrapMode) {}

double LineGradientBrush::PositionAt(double x, double y) const {
  if (!(lengthSquared_ > 0)) return 0.0;
  const double t = ((x - x1_) * dx_ + (y - y1_) * dy_) / lengthSquared_;
  if (!std::isfinite(t)) return 0.0;
  switch (wrap_) {
    case WrapMode::Clamp: return std::clamp(t, 0.0, 1.0);
    case WrapMode::TileFlipX:
    case WrapMode::TileFlipXY: {
      double u = std::fmod(t, 2.0);
      if (u < 0) u += 2.0;
      return u > 1.0 ? 2.0 - u : u;
    }
    default: {
      const double u = t - std::floor(t);
      return u < 1.0 ? u : 0.0;
    }
  }
}

PathGradientBrush::PathGradientBrush(const GpPointF* points, int32_t count) {
  if (points && count > 0) points_.assign(points, points + count);
  // Area centroid; a polygon without area falls back on the mean of its corners.
  double area = 0, sx = 0, sy = 0, mx = 0, my = 0;
  const size_t n = points_.size();
  for (size_t i = 0; i < n; ++i) {
    const double x0 = points_[i].X, y0 = points_[i].Y;
    const double x1 = points_[(i + 1) % n].X, y1 = points_[(i + 1) % n].Y;
    const double cross = x0 * y1 - x1 * y0;
    area += cross;
    sx += (x0 + x1) * cross;
    sy += (y0 + y1) * cross;
    mx += x0;
    my += y0;
  }
  if (std::fabs(area) > 1e-12) {
    cx_ = sx / (3.0 * area);
    cy_ = sy / (3.0 * area);
  } else if (n > 0) {
    cx_ = mx / double(n);
    cy_ = my / double(n);
  }
  BuildEdges();
}

void PathGradientBrush::SetCenterPoint(double x, double y) {
  cx_ = x;
  cy_ = y;
  BuildEdges();
}

void PathGradientBrush::BuildEdges() {
  // Each edge measures a point by its distance from the centre across the edge's line,
  // in units of the centre's own distance from that line; the largest measure is the
  // scale of the shrunken outline through the point.
  edges_.clear();
  const size_t n = points_.size();
  if (n < 3) return;
  for (size_t i = 0; i < n; ++i) {
    const double x0 = points_[i].X, y0 = points_[i].Y;
    const double x1 = points_[(i + 1) % n].X, y1 = points_[(i + 1) % n].Y;
    const double nx = y1 - y0, ny = -(x1 - x0);
    const double h = (x0 - cx_) * nx + (y0 - cy_) * ny;
    if (!(std::fabs(h) > 1e-12)) continue;
    edges_.push_back({nx / h, ny / h, -(cx_ * nx + cy_ * ny) / h});
  }
}

double PathGradientBrush::ScaleAt(double x, double y) const {
  if (edges_.empty()) return std::numeric_limits<double>::infinity();
  double s = -std::numeric_limits<double>::infinity();
  for (const Edge& e : edges_) s = std::max(s, e.A * x + e.B * y + e.C);
  return s;
}

uint32_t PathGradientBrush::ColorAt(double x, double y) const {
  const double s = ScaleAt(x, y);
  return blend_.ColorAt(s <= 1.0 ? 1.0 - s : 0.0);
}

void PathGradientBrush::ColorRow(int32_t y, int32_t x0, int32_t x1, uint32_t outside, uint32_t* out) const {
  if (x1 < x0) return;
  const size_t count = size_t(int64_t(x1) - x0 + 1);
  if (edges_.empty()) {
    std::fill(out, out + count, outside);
    return;
  }
  // Each edge's measure is linear along the row: its row part is taken once.
  thread_local std::vector<double> rowPart;
  rowPart.resize(edges_.size());
  for (size_t k = 0; k < edges_.size(); ++k) rowPart[k] = edges_[k].B * double(y) + edges_[k].C;
  uint32_t lastColor = 0;
  double lastPosition = std::numeric_limits<double>::quiet_NaN();
  for (size_t i = 0; i < count; ++i) {
    const double x = double(x0) + double(i);
    double s = -std::numeric_limits<double>::infinity();
    for (size_t k = 0; k < edges_.size(); ++k) s = std::max(s, edges_[k].A * x + rowPart[k]);
    if (!(s <= 1.0)) {
      out[i] = outside;
      continue;
    }
    const double position = 1.0 - s;
    if (position != lastPosition) {
      lastPosition = position;
      lastColor = blend_.ColorAt(position);
    }
    out[i] = lastColor;
  }
}

bool FillRectangleWithGradient(GpGraphics& graphics, const LineGradientBrush& brush, double x, double y,
                               double width, double height) {
  Dc* dc = graphics.Target();
  DibSection* section = dc ? dc->Section() : nullptr;
  if (!section || !section->Bits()) return false;
  const int bits = section->BitCount();
  if (bits != 24 && bits != 32) return false;
  if (!(width > 0) || !(height > 0)) return true;
  // Pixel i is sampled at i (pixel centres on whole coordinates) or, with the half
  // offset, at i + 0.5; it is covered when that point lies in [x, x + width).
  const double shift = (graphics.PixelOffset() == PixelOffsetMode::Half || graphics.PixelOffset() == 2) ? 0.5 : 0.0;
  auto firstCovered = [&](double edge) { return std::ceil(edge - shift); };
  const double fx0 = std::max(firstCovered(x), 0.0), fy0 = std::max(firstCovered(y), 0.0);
  const double fx1 = std::min(firstCovered(x + width), double(section->Width()));
  const double fy1 = std::min(firstCovered(y + height), double(section->Height()));
  if (!(fx0 < fx1) || !(fy0 < fy1)) return true;
  const int32_t px0 = int32_t(fx0), px1 = int32_t(fx1), py0 = int32_t(fy0), py1 = int32_t(fy1);
  const int bpp = bits / 8;
  for (int32_t j = py0; j < py1; ++j) {
    uint8_t* row = section->Bits() + int64_t(j) * section->Stride();
    for (int32_t i = px0; i < px1; ++i) {
      const uint32_t c = brush.ColorAt(i + shift, j + shift);
      const int32_t a = Channel(c, 24);
      if (a == 0) continue;
      uint8_t* p = row + int64_t(i) * bpp;
      const int32_t src[3] = {Channel(c, 0), Channel(c, 8), Channel(c, 16)};
      if (bits == 24 || a == 255) {
        for (int ch = 0; ch < 3; ++ch) p[ch] = uint8_t((src[ch] * a + p[ch] * (255 - a) + 127) / 255);
        if (bits == 32) p[3] = 255;
        continue;
      }
      // Straight-alpha source-over.
      const int32_t d = p[3];
      const int32_t below = d * (255 - a);           // weight of the old colour, x 255
      const int32_t total = a * 255 + below;         // new alpha, x 255
      for (int ch = 0; ch < 3; ++ch) p[ch] = uint8_t((src[ch] * a * 255 + p[ch] * below + total / 2) / total);
      p[3] = uint8_t((total + 127) / 255);
    }
  }
  return true;
}

}  // namespace platform
