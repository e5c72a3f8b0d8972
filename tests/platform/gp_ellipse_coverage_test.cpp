#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <random>
#include <vector>

#include <QColor>
#include <QImage>
#include <QPainter>
#include <QPainterPath>

#include "platform/dc.h"
#include "platform/dib_section.h"
#include "platform/gp_bitmap.h"
#include "platform/gp_ellipse_coverage.h"
#include "platform/gp_fill_shapes.h"

namespace {

struct Ellipse {
  double x, y, w, h;
};

// The painter's own fill of the ellipse over `bytes`: the reference.
std::vector<uint8_t> PainterFill(std::vector<uint8_t> bytes, int32_t width, int32_t height, int32_t stride,
                                 uint8_t grey, const Ellipse& e, double shift) {
  QImage view(bytes.data(), width, height, stride, QImage::Format_Grayscale8);
  QPainter p(&view);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(grey, grey, grey));
  p.translate(shift, shift);
  QPainterPath path;
  path.addEllipse(QRectF(e.x, e.y, e.w, e.h));
  p.drawPath(path);
  p.end();
  return bytes;
}

struct Mask {
  std::unique_ptr<platform::DibSection> section;
  platform::Dc dc;
  std::unique_ptr<platform::GpGraphics> graphics;
  Mask(int32_t w, int32_t h, int32_t offset) : section(platform::DibSection::Create(w, h, 8)) {
    dc.Select(section.get());
    graphics = std::make_unique<platform::GpGraphics>(&dc);
    graphics->SetPixelOffset(offset);
    graphics->SetSmoothing(platform::SmoothingMode::AntiAlias);
  }
  size_t Size() const { return size_t(section->Stride()) * size_t(section->Height()); }
  std::vector<uint8_t> Bytes() const { return {section->Bits(), section->Bits() + Size()}; }
};

// The grey ellipse worked out without the painter gives the painter's bytes: over noise
// and over black, in white, black and a grey, any size from under a pixel to beyond the
// mask, whole or fractional, partly or wholly off the mask, under either pixel offset.
TEST(GpEllipseCoverageTest, GivesThePaintersBytes) {
  std::mt19937 rng(20261216);
  auto uniform = [&](double lo, double hi) { return std::uniform_real_distribution<double>(lo, hi)(rng); };
  for (int t = 0; t < 240; ++t) {
    const int32_t w = 20 + int32_t(rng() % 700), h = 10 + int32_t(rng() % 500);
    Ellipse e{std::floor(uniform(-300, w)), std::floor(uniform(-200, h)), std::floor(uniform(1, 1.4 * w)),
              std::floor(uniform(1, 1.4 * h))};
    if (t % 3 == 1) e = {e.x + uniform(0, 1), e.y + uniform(0, 1), e.w + uniform(0, 3), e.h + uniform(0, 3)};
    if (t % 7 == 3) e.w = uniform(0.2, 9), e.h = uniform(0.2, 9);
    if (t % 11 == 5) e = {uniform(-1e5, -5e4), uniform(-100, 50), uniform(2e5, 3e5), uniform(100, 900)};
    if (t % 13 == 6) e = {e.x + w + 2, e.y, e.w, e.h};  // wholly right of the mask
    const int32_t offset = t % 2 ? platform::PixelOffsetMode::Half : platform::PixelOffsetMode::Default;
    const uint8_t grey = t % 3 == 0 ? 255 : t % 3 == 1 ? 0 : uint8_t(rng());
    Mask m(w, h, offset);
    for (size_t i = 0; i < m.Size(); ++i) m.section->Bits()[i] = t % 4 ? uint8_t(rng()) : 0;
    const std::vector<uint8_t> before = m.Bytes();
    const double shift = offset == platform::PixelOffsetMode::Half ? 0.0 : 0.5;
    const std::vector<uint8_t> expected = PainterFill(before, w, h, m.section->Stride(), grey, e, shift);
    ASSERT_TRUE(platform::FillEllipse(*m.graphics, 0xFF000000u | grey * 0x010101u, e.x, e.y, e.w, e.h));
    ASSERT_EQ(m.Bytes(), expected) << "case " << t << ": " << e.x << "," << e.y << " " << e.w << "x" << e.h
                                   << " on " << w << "x" << h << " grey " << int(grey);
  }
}

// The marquee's ellipse on a photo-sized mask, worked out in bands of rows; the painter
// within clips gives the same bytes there.
TEST(GpEllipseCoverageTest, LargeEllipseInBandsAndClips) {
  constexpr int32_t kW = 4000, kH = 3000;
  const Ellipse e{400, 300, 3200, 2400};
  Mask m(kW, kH, platform::PixelOffsetMode::Half);
  const std::vector<uint8_t> blank = m.Bytes();
  const std::vector<uint8_t> expected = PainterFill(blank, kW, kH, m.section->Stride(), 255, e, 0);
  platform::EllipseOutline outline;
  ASSERT_TRUE(platform::EllipseOutlineOf(e.x, e.y, e.w, e.h, 0, outline));
  for (int32_t band = 0; band < kH; band += 377)
    platform::BlendEllipse(outline, m.section->Bits(), size_t(m.section->Stride()), kW, band,
                           std::min(band + 377, kH), 255);
  EXPECT_EQ(m.Bytes(), expected);

  // Clipped to two rectangles, the pixels outside them keep their bytes.
  std::copy(blank.begin(), blank.end(), m.section->Bits());
  const std::vector<platform::Rect> clip{{350, 1000, 500, 1100}, {3550, 1050, 3700, 2000}};
  ASSERT_TRUE(platform::FillEllipseWithin(*m.graphics, 0xFFFFFFFF, e.x, e.y, e.w, e.h, clip));
  const size_t stride = size_t(m.section->Stride());
  for (int32_t y = 0; y < kH; ++y)
    for (int32_t x = 0; x < kW; ++x) {
      bool inside = false;
      for (const platform::Rect& r : clip) inside |= x >= r.Left && x < r.Right && y >= r.Top && y < r.Bottom;
      const size_t i = size_t(y) * stride + size_t(x);
      ASSERT_EQ(m.section->Bits()[i], inside ? expected[i] : 0) << x << "," << y;
    }
}

// Coordinates too far out for the worked-out fill are left to the painter.
TEST(GpEllipseCoverageTest, FarOutlinesAreRefused) {
  platform::EllipseOutline outline;
  EXPECT_FALSE(platform::EllipseOutlineOf(-3e6, 0, 6e6, 100, 0, outline));
  EXPECT_FALSE(platform::EllipseOutlineOf(0, 0, 0, 100, 0, outline));
  EXPECT_FALSE(platform::EllipseOutlineOf(0, 0, 10, std::nan(""), 0, outline));
  EXPECT_TRUE(platform::EllipseOutlineOf(0, 0, 10, 10, 0.5, outline));
  EXPECT_FALSE(outline.Points.empty());
}

}  // namespace
