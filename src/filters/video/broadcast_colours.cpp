// Broadcast-safe colours: a colour is hot when its chroma, or its luminance plus chroma,
// would pass the limits of an NTSC or PAL signal; a hot colour is brought inside by
// lowering its luminance or its saturation. The signal of a level is read from nine
// tables in 1/8192 steps, so the test for heat is integer arithmetic.
#include <cmath>
#include <vector>

#include "filters/filter_frame.h"
#include "filters/filter_captions.h"
#include "image/cimage.h"

namespace {

constexpr double k255 = 0.00392156862745098;  // the double nearest 1 / 255

struct Signal {
  double Pedestal, Gamma;
  double Rows[3][3];  // luminance, first and second chroma; each over R, G, B
};

constexpr Signal kNtsc{7.5, 2.2, {{0.2989, 0.5866, 0.1144}, {0.5959, -0.2741, -0.3218}, {0.2113, -0.5227, 0.3113}}};
constexpr Signal kPal{0.0, 2.8, {{0.2989, 0.5866, 0.1144}, {-0.1473, -0.2891, 0.4364}, {0.6149, -0.5145, -0.1004}}};

struct Limits {
  const Signal& S;
  double Cf, Kf;
  int64_t Clim, Klim;
  int32_t Table[3][3][256];  // [row][channel R, G, B][level]

  explicit Limits(const Signal& s)
      : S(s), Cf(50 / (100 - s.Pedestal)), Kf((110 - s.Pedestal) / (100 - s.Pedestal)),
        Clim(RoundHalfEven(Cf * 8192)), Klim(RoundHalfEven(Kf * 8192)) {
    for (int32_t i = 0; i < 256; ++i) {
      const double p = std::pow(i * k255, 1 / s.Gamma) * 8192;
      for (int32_t r = 0; r < 3; ++r)
        for (int32_t c = 0; c < 3; ++c) Table[r][c][i] = RoundHalfEven(p * s.Rows[r][c]);
    }
  }
  int32_t Sum(int32_t row, int32_t r, int32_t g, int32_t b) const {
    return Table[row][0][r] + Table[row][1][g] + Table[row][2][b];
  }
};

// The corrected colour of a hot (r, g, b), in the order red, green, blue.
void Correct(const Limits& l, bool lowerLuminance, int32_t yi, int64_t q, const int32_t in[3], int32_t out[3]) {
  const double gamma = l.S.Gamma, y = yi / 8192.0, c = std::sqrt(double(q)) / 8192;
  if (lowerLuminance) {
    const double s = std::min(l.Cf / c, l.Kf / (y + c)), f = std::pow(s, gamma);
    for (int32_t k = 0; k < 3; ++k) out[k] = RoundHalfEven(255.0 * in[k] * f * k255);
    return;
  }
  double s = std::min(l.Cf / c, (l.Kf - y) / c);
  if (s > 1) s = 0.999999999999;
  double p[3];
  for (int32_t k = 0; k < 3; ++k) p[k] = std::pow(255.0 * in[k], 1 / gamma);
  const double py = l.S.Rows[0][0] * p[0] + l.S.Rows[0][1] * p[1] + l.S.Rows[0][2] * p[2];
  for (int32_t k = 0; k < 3; ++k) out[k] = RoundHalfEven(std::pow(py + (p[k] - py) * s, gamma) * k255);
}

}  // namespace

bool CImage::NtscAndPal(int32_t& mode, int32_t& action) {
  return RunPixelFilter(*this, FilterCaption("NtscAndPal", CaptionAt::Operation), [] {}, [&](int32_t bpp, const platform::Rect&) {
    if (bpp == 1) return;
    const Limits limits(mode == 0 ? kNtsc : kPal);
    const bool lowerLuminance = action == 0;
    ForEachSelectedRow(*this, RowOrder::Bands, [&](int32_t y, int32_t x0, int32_t x1, const uint8_t* mask) {
      // Runs of one hot colour reuse its correction; black is never hot.
      int32_t last[3] = {0, 0, 0}, lastOut[3] = {0, 0, 0};
      uint8_t* px = Pointer() + int64_t(y) * Stride() + int64_t(x0) * bpp;
      for (int32_t i = 0; i <= x1 - x0; ++i, px += bpp) {
        const int32_t rgb[3] = {px[2], px[1], px[0]};
        const int32_t yi = limits.Sum(0, rgb[0], rgb[1], rgb[2]);
        const int64_t ci = limits.Sum(1, rgb[0], rgb[1], rgb[2]), di = limits.Sum(2, rgb[0], rgb[1], rgb[2]);
        const int64_t q = ci * ci + di * di, room = limits.Klim - yi;
        if (q <= limits.Clim * limits.Clim && q <= room * room) continue;
        if (rgb[0] != last[0] || rgb[1] != last[1] || rgb[2] != last[2]) {
          Correct(limits, lowerLuminance, yi, q, rgb, lastOut);
          std::copy_n(rgb, 3, last);
        }
        const int32_t m = mask ? mask[i] : 255;
        for (int32_t k = 0; k < 3; ++k) px[2 - k] = BlendByMask(rgb[k], ClampToByte(lastOut[k]), m);
      }
    });
  });
}
