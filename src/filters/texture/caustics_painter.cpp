// The caustics painter: every pixel of the image sends five rays, each bent by the
// gradient of 3-D noise on a tilted plane, and each ray adds light where it lands. The
// light of a band of rows is counted in a window of its own (rays travel a bounded
// distance) and the windows are added up afterwards; a count that saturates adds up the
// same in any order, so the bytes do not depend on the bands or the threads.
#include <algorithm>
#include <cmath>
#include <memory>
#include <mutex>
#include <vector>

#include "filters/filter_frame.h"
#include "filters/perlin_noise.h"
#include "filters/texture/caustics_rays.h"
#include "image/cimage.h"
#include "platform/colors.h"
#include "platform/rnd.h"

namespace {

constexpr int32_t kJitterSize = 40001;
constexpr int32_t kLightPerRay = 4;
// A count past this already saturates any base value.
constexpr int32_t kCountCap = 255;
// Rows a band traces at the least, so that its window is mostly its own rows.
constexpr int32_t kMinBandRows = 32;
// Rays bent in one call: a run of pixels' rays, small enough to stay in the nearest cache.
constexpr int32_t kRaysPerPixel = 5, kChunkPixels = 128, kChunkRays = kRaysPerPixel * kChunkPixels;

struct LightCounts {
  int32_t Top = 0, Rows = 0, Width = 0, Channels = 0;
  std::vector<uint8_t> N;
  LightCounts(int32_t top, int32_t rows, int32_t width, int32_t channels)
      : Top(top), Rows(rows), Width(width), Channels(channels), N(size_t(rows) * size_t(width) * size_t(channels)) {}
  // The same counts over other rows, all 0, in the memory the counts have.
  void Restart(int32_t top, int32_t rows) {
    Top = top;
    Rows = rows;
    N.assign(size_t(rows) * size_t(Width) * size_t(Channels), 0);
  }
  void Add(int32_t x, int32_t y, int32_t c) {
    uint8_t& n = N[(size_t(y - Top) * size_t(Width) + size_t(x)) * size_t(Channels) + size_t(c)];
    if (n < kCountCap) ++n;
  }
  void AddInto(LightCounts& all) const {
    uint8_t* d = all.N.data() + size_t(Top - all.Top) * size_t(Width) * size_t(Channels);
    for (size_t i = 0; i < N.size(); ++i) d[i] = uint8_t(std::min(kCountCap, d[i] + N[i]));
  }
};

}  // namespace

bool PerlinNoise::PaintCaustics(CImage& image, int32_t scaleXY, int32_t amount, int32_t dispersion,
                                int32_t backColor) const {
  const int32_t bpp = FilterBytesPerPixel(image);
  platform::Rnd::SeedFromClock();
  std::vector<double> jitter(kJitterSize);
  for (double& v : jitter) v = 2 * platform::Rnd::Next() - 1;
  if (bpp == 0) return true;
  const int32_t w = image.Width(), h = image.Height(), channels = bpp == 1 ? 1 : 3;
  // Every row starts at its own random place of the jitter table, drawn in row order.
  std::vector<int32_t> starts(static_cast<size_t>(h));
  for (int32_t& s : starts) s = RoundHalfEven(platform::Rnd::Next() * 5000);

  const double strength = (amount / 100.0 + 0.1) * scaleXY, f = 1.0 / scaleXY;
  const caustics::RayField field{f, strength, std::sin(0.1), std::cos(0.1), 0.95};
  const caustics::CausticsForms forms = caustics::CausticsFormsAt(Simd::Active());
  const bool dispersed = dispersion > 0;
  const double k1 = 1 + 0.01 * dispersion, k2 = 1 + 0.02 * dispersion;
  // |noise| stays below 1.5 x sqrt(3), so a ray travels at most this many rows.
  const double reach = std::fabs(strength) * 2 * 1.5 * std::sqrt(3.0) * (dispersed ? std::max(k1, k2) : 1.0);
  const int32_t margin = int32_t(std::min<double>(h, std::ceil(reach) + 2));
  const int32_t bandRows = std::max(kMinBandRows, 2 * margin);
  const int32_t bands = (h + bandRows - 1) / bandRows;

  // Without dispersion a ray lights the three channels alike: one count serves them all.
  const int32_t counted = dispersed ? channels : 1;
  LightCounts all(0, h, w, counted);
  // A band's window goes back to `spare` for the next band: fresh pages cost more than
  // the counting in them.
  std::mutex merge;
  std::vector<std::unique_ptr<LightCounts>> spare;
  ThreadPool::Run(bands, [&](int32_t band) {
    const int32_t y0 = band * bandRows, y1 = std::min(h, y0 + bandRows);
    const int32_t top = std::max(0, y0 - margin), bottom = std::min(h, y1 + margin);
    std::unique_ptr<LightCounts> window;
    {
      const std::lock_guard<std::mutex> lock(merge);
      if (!spare.empty()) {
        window = std::move(spare.back());
        spare.pop_back();
      }
    }
    if (window) window->Restart(top, bottom - top);
    else window = std::make_unique<LightCounts>(top, bottom - top, w, counted);
    LightCounts& counts = *window;
    auto land = [&](double x, double y, int32_t c) {
      const int32_t lx = RoundHalfEven(x), ly = RoundHalfEven(y);
      if (lx >= 0 && lx < w && ly >= 0 && ly < h) counts.Add(lx, std::clamp(ly, top, bottom - 1), c);
    };
    std::vector<double> hx(kChunkRays), hy(kChunkRays), bx(kChunkRays), by(kChunkRays);
    for (int32_t y = y0; y < y1; ++y) {
      int32_t m = starts[size_t(y)];
      for (int32_t x0 = 0; x0 < w; x0 += kChunkPixels) {
        const int32_t x1 = std::min(w, x0 + kChunkPixels), rays = kRaysPerPixel * (x1 - x0);
        for (int32_t x = x0, k = 0; x < x1; ++x)
          for (int32_t sample = 0; sample < kRaysPerPixel; ++sample, ++k) {
            // The table is read around its end on rows wider than it serves.
            hx[size_t(k)] = x + jitter[size_t(m)];
            hy[size_t(k)] = y + jitter[size_t(m + 1 == kJitterSize ? 0 : m + 1)];
            m = m + 2 >= kJitterSize ? m + 2 - kJitterSize : m + 2;
          }
        forms.RayBends(*this, field, hx.data(), hy.data(), rays, bx.data(), by.data());
        for (size_t k = 0; k < size_t(rays); ++k) {
          const double i = bx[k], j = by[k];
          if (!dispersed) {
            land(hx[k] + i, j + hy[k], 0);
          } else if (channels == 1) {
            land(hx[k] + i * k1, j * k1 + hy[k], 0);
          } else {
            land(hx[k] + i, j + hy[k], 0);
            land(hx[k] + i * k1, j * k1 + hy[k], 1);
            land(hx[k] + i * k2, j * k2 + hy[k], 2);
          }
        }
      }
    }
    const std::lock_guard<std::mutex> lock(merge);
    counts.AddInto(all);
    spare.push_back(std::move(window));
  });

  // The light on the background colour, then into the selection.
  const int32_t base[3] = {platform::BlueOf(backColor), platform::GreenOf(backColor), platform::RedOf(backColor)};
  const int32_t grey = (base[0] + 2 * base[1] + base[2]) / 4;
  ForEachSelectedPixel(image, bpp, [&](int32_t x, int32_t y, uint8_t* p, int32_t m) {
    const uint8_t* n = all.N.data() + (size_t(y) * size_t(w) + size_t(x)) * size_t(counted);
    for (int32_t c = 0; c < channels; ++c) {
      const int32_t light = std::min(255, (channels == 1 ? grey : base[c]) + kLightPerRay * n[counted == 1 ? 0 : c]);
      p[c] = BlendByMask(p[c], light, m);
    }
  });
  return true;
}

namespace caustics {

void RayBends(const PerlinNoise& noise, const RayField& field, const double* hx, const double* hy, int32_t n,
              double* bx, double* by) {
  const double s = field.TiltSin, c = field.TiltCos, step = field.Step;
  for (int32_t k = 0; k < n; ++k) {
    const double cx = field.F * hx[k], cy = field.F * hy[k];
    const double e = noise.SmoothNoise3D(s * (cx - step), cy, c * (cx - step));
    const double g = noise.SmoothNoise3D(s * (cx + step), cy, c * (cx + step));
    const double d1 = noise.SmoothNoise3D(s * cx, cy - step, c * cx);
    const double d2 = noise.SmoothNoise3D(s * cx, cy + step, c * cx);
    bx[k] = field.Strength * (e - g);
    by[k] = field.Strength * (d2 - d1);
  }
}

}  // namespace caustics
