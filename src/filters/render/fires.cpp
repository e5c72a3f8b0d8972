// Fire: wisps of a gradient noise (the fire's own lattice: wrapped, with the reference
// gradient and up to 13 octaves) folded into one band value per pixel; with the pixel's
// old brightness it picks a colour from black through red and yellow to white.
#include <algorithm>
#include <cmath>
#include <vector>

#include "filters/filter_frame.h"
#include "filters/cloud_noise.h"
#include "filters/filter_captions.h"
#include "filters/render/flame_colour.h"
#include "filters/render/render_rows.h"
#include "image/cimage.h"

using namespace cloudnoise;

namespace {

constexpr int32_t kFireOctaves = 13;
// More wisps than any dialog offers only make the render run for hours; no caller
// passes more than ten.
constexpr int32_t kMostWisps = 100;

// The band values f[0 .. n) of row y from x0 on: each wisp's cloud value folded against
// the wisps before it.
void BandValues(const NoiseField<double>& field, int32_t y, int32_t x0, int32_t n, int32_t wisps, int32_t seed,
                double* f) {
  thread_local std::vector<double> total;
  total.resize(size_t(n));
  for (int32_t i = 0; i < n; ++i) f[i] = 0;
  for (int32_t w = 0; w < wisps; ++w) {
    field.RowTotals(y, x0, n, [w, seed](int32_t k) { return ((k + 12 * w) ^ seed) & 255; }, total.data());
    for (int32_t i = 0; i < n; ++i) f[i] = 1.0 - std::fabs((total[size_t(i)] + 1.0) * 0.5 - f[i]);
  }
}

}  // namespace

bool CImage::Fires(int32_t scaleXY, float power, int32_t wisp, int32_t seed) {
  return RunFilter(*this, FilterCaption("Fires", CaptionAt::Operation), [&] {
    const int32_t divisor = Clamp(scaleXY, 2, 1000);
    const double persistence = PersistenceOf(power);
    const int32_t wisps = std::min(wisp, kMostWisps);
    const int32_t bpp = FilterBytesPerPixel(*this);
    if (bpp != 3 && bpp != 4) return true;
    const NoiseField<double> field(Width(), Height(), divisor, persistence, kFireOctaves, Lattice::Fire,
                                   Fade::Quintic);
    auto values = [&](int32_t y, int32_t x0, int32_t n, double* f) { BandValues(field, y, x0, n, wisps, seed, f); };
    ForEachSelectedPixelOfRows<double>(*this, bpp, values, [&](double f, uint8_t* p, int32_t m) {
      const flame::Colour c = flame::ColourOf(flame::Level(f, p[0] + 2 * p[1] + p[2]));
      p[2] = BlendByMask(p[2], c.R, m);
      p[1] = BlendByMask(p[1], c.G, m);
      p[0] = BlendByMask(p[0], c.B, m);
    });
    return true;
  });
}
