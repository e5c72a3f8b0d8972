// Fire: wisps of a gradient noise (the fire's own lattice: wrapped, with the reference
// gradient and up to 13 octaves) folded into one band value per pixel; with the pixel's
// old brightness it picks a colour from black through red and yellow to white.
#include <algorithm>
#include <cmath>

#include "filters/filter_frame.h"
#include "filters/stylize_render/cloud_noise.h"
#include "filters/stylize_render/flame_colour.h"
#include "image/cimage.h"

using namespace cloudnoise;

namespace {

constexpr int32_t kFireOctaves = 13;
// More wisps than any dialog offers only make the render run for hours; no caller
// passes more than ten.
constexpr int32_t kMostWisps = 100;

// The band value: each wisp's cloud value folded against the wisps before it.
double BandValue(const NoiseField<double>& field, int32_t x, int32_t y, int32_t wisps, int32_t seed) {
  double f = 0;
  for (int32_t w = 0; w < wisps; ++w) {
    const double total = field.Total(x, y, [w, seed](int32_t k) { return ((k + 12 * w) ^ seed) & 255; });
    f = 1.0 - std::fabs((total + 1.0) * 0.5 - f);
  }
  return f;
}

}  // namespace

bool CImage::Fires(int32_t scaleXY, float power, int32_t wisp, int32_t seed) {
  return RunFilter(*this, "火焰", [&] {
    const int32_t divisor = Clamp(scaleXY, 2, 1000);
    const double persistence = PersistenceOf(power);
    const int32_t wisps = std::min(wisp, kMostWisps);
    const int32_t bpp = FilterBytesPerPixel(*this);
    if (bpp != 3 && bpp != 4) return true;
    const NoiseField<double> field(Width(), Height(), divisor, persistence, kFireOctaves, Lattice::Fire,
                                   Fade::Quintic);
    ForEachSelectedPixel(*this, bpp, [&](int32_t x, int32_t y, uint8_t* p, int32_t m) {
      const flame::Colour c = flame::ColourOf(flame::Level(BandValue(field, x, y, wisps, seed), p[0] + 2 * p[1] + p[2]));
      p[2] = BlendByMask(p[2], c.R, m);
      p[1] = BlendByMask(p[1], c.G, m);
      p[0] = BlendByMask(p[0], c.B, m);
    });
    return true;
  });
}
