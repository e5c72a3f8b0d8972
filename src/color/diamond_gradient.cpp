#include <algorithm>
#include <cmath>
#include <vector>

#include "color/gradient_painter.h"
#include "image/ops/operation_frame.h"
#include "platform/gp_gradient_brush.h"

namespace {

constexpr const char* kCaption = "菱形渐变";

// The corners of the regular polygon about (x1, y1) with corner 0 on (x2, y2),
// following each other clockwise on screen.
std::vector<platform::GpPointF> Corners(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t number) {
  const double dx = double(x2) - x1, dy = double(y2) - y1;
  const double radius = std::sqrt(dx * dx + dy * dy);
  double theta = 0;
  if (dx > 0) theta = std::atan(dy / dx);
  else if (dx < 0) theta = std::atan(dy / dx) + 3.1415926;
  else if (dy > 0) theta = 3.1415926 / 2;
  else if (dy < 0) theta = -3.1415926 / 2;
  std::vector<platform::GpPointF> corners(static_cast<size_t>(number));
  for (int32_t k = 0; k < number; ++k) {
    const double angle = theta + 2 * 3.14159 * k / number;
    corners[size_t(k)] = {float(x1 + radius * std::cos(angle)), float(y1 + radius * std::sin(angle))};
  }
  return corners;
}

}  // namespace

bool CImage::GdipFillGradient(int32_t x1, int32_t y1, int32_t x2, int32_t y2, const std::vector<int32_t>& colors,
                              const std::vector<float>& pos, int32_t /*gradientMode*/, int32_t blendOp,
                              int32_t transparency, bool invert, bool /*gamma*/, bool /*useTransparent*/,
                              int32_t number) {
  if (RefuseEmptySelection(*this, kCaption)) return false;
  OperationScope scope(*this, kCaption, ChangeKind::Pixels);
  const size_t n = std::min(colors.size(), pos.size());
  if (!Pointer() || !IsGradientFormat(PixelFormat()) || n == 0) return false;
  std::vector<uint32_t> stops(n);
  for (size_t k = 0; k < n; ++k) stops[k] = uint32_t(colors[invert ? n - 1 - k : k]);
  const int32_t opacity = Clamp(transparency, 0, 255);
  const int32_t corners = Clamp(number, 3, 32);
  // The polygon is evaluated pixel by pixel over the selected rows only; nothing the
  // size of the image is drawn first.
  const std::vector<platform::GpPointF> points = Corners(x1, y1, x2, y2, corners);
  platform::PathGradientBrush brush(points.data(), corners);
  // The start point is the polygon's centre; taking it as given keeps the centre off
  // the float rounding of the corners.
  brush.SetCenterPoint(x1, y1);
  brush.SetPresetBlend(platform::PresetBlend(stops, std::vector<float>(pos.begin(), pos.begin() + std::ptrdiff_t(n))));
  const uint32_t outside = stops[0];
  const GradientPainter painter(*this, blendOp, nullptr);
  ForEachSelectedRow(*this, RowOrder::Bands, [&](int32_t y, int32_t x0, int32_t x1, const uint8_t* mask) {
    thread_local std::vector<uint32_t> argb;
    const size_t count = size_t(x1 - x0 + 1);
    argb.resize(count);
    brush.ColorRow(y, x0, x1, outside, argb.data());
    const bool gray = PixelFormat() == PixelFormat8bppGray;
    for (size_t i = 0; i < count; ++i) {
      const uint32_t c = argb[i];
      const int32_t b = int32_t(c & 0xFF), g = int32_t((c >> 8) & 0xFF), r = int32_t((c >> 16) & 0xFF);
      const int32_t a = int32_t(c >> 24) * opacity / 255;
      argb[i] = GradientPainter::Pack(gray ? (r + 2 * g + b) / 4 : b, g, r, a);
    }
    painter.PaintRow(y, x0, x1, mask, argb.data());
  });
  return false;
}
