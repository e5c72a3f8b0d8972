#include <array>

#include "adjust/hls_lanes.h"
#include "adjust/hls_model.h"
#include "adjust/tone_walk.h"

namespace {

struct HlsShift {
  int32_t HueOffset = 0, SatOffset = 0;
  bool Colorize = false;
  std::array<int32_t, 256> Light{};

  void Apply(uint8_t& r, uint8_t& g, uint8_t& b) const {
    const HlsColour c = ToHls(r, g, b);
    int32_t h = Colorize ? HueOffset + 720 : c.H + HueOffset;
    // Onto the circle; 1440 itself stays, the same colour as 0. Offsets beyond the
    // dialog's range wrap as often as they need.
    if (h < 0 || h > 1440) h = (h % 1440 + 1440) % 1440;
    const int32_t s = Clamp(c.S + SatOffset, 0, 1024);
    int32_t nr, ng, nb;
    FromHls(h, s, c.L2, nr, ng, nb);
    r = uint8_t(Light[size_t(nr)]);
    g = uint8_t(Light[size_t(ng)]);
    b = uint8_t(Light[size_t(nb)]);
  }
};

// Eight pixels at a time where the processor has the wide lanes and the hue offset needs
// at most one turn to come back onto the circle; the number of pixels done.
int32_t ShiftRowInLanes(const HlsShift& shift, const uint8_t* in, uint8_t* out, int32_t n, int32_t bpp);

HlsShift MakeShift(int32_t hue, int32_t saturation, int32_t lightness, bool colorize) {
  HlsShift s;
  s.HueOffset = RoundHalfEven(double(hue) * 1440.0 / 360.0);
  s.SatOffset = RoundHalfEven(double(saturation) * 1024.0 / 100.0);
  s.Colorize = colorize;
  for (int32_t v = 0; v < 256; ++v) {
    const int64_t w = lightness < 0 ? v : 255 - v;
    s.Light[size_t(v)] = ClampToByte(int32_t(Clamp<int64_t>(v + int64_t(lightness) * w / 100, 0, 255)));
  }
  return s;
}

}  // namespace

bool CImage::AdjustHLS(int32_t hue, int32_t saturation, int32_t lightness, bool colorize) {
  return RunOperation(*this, "色相/饱和度", ChangeKind::Pixels, [&](OperationScope&) {
    // The model's round trip moves some colours by a level or two; an untouched
    // dialog must leave the picture as it is.
    if (hue == 0 && saturation == 0 && lightness == 0 && !colorize) return true;
    const HlsShift shift = MakeShift(hue, saturation, lightness, colorize);
    const int32_t format = PixelFormat();
    if (IsPaletteImage(format)) {
      MapPalette(*this, [&](uint8_t& r, uint8_t& g, uint8_t& b) { shift.Apply(r, g, b); });
    } else {
      MapPixelColours(
          *this, [&](uint8_t& r, uint8_t& g, uint8_t& b) { shift.Apply(r, g, b); },
          [&](const uint8_t* in, uint8_t* out, int32_t n, int32_t bpp) { return ShiftRowInLanes(shift, in, out, n, bpp); });
    }
    return true;
  });
}

namespace {

#if defined(__x86_64__)
TL_LANES256 void ShiftLanes(const HlsShift& shift, const uint8_t* in, uint8_t* out, int32_t n, int32_t bpp) {
  alignas(32) int32_t lane[3][8];
  int32_t colorizeHue = shift.HueOffset + 720;
  if (colorizeHue < 0 || colorizeHue > 1440) colorizeHue = (colorizeHue % 1440 + 1440) % 1440;
  const __m256i offset = _mm256_set1_epi32(shift.HueOffset), sat = _mm256_set1_epi32(shift.SatOffset);
  const __m256i turn = _mm256_set1_epi32(1440), zero = _mm256_setzero_si256(), full = _mm256_set1_epi32(1024);
  for (int32_t i = 0; i + 8 <= n; i += 8) {
    __m256i r0, g0, b0;
    LoadEightColours(in + size_t(i) * size_t(bpp), bpp, r0, g0, b0);
    const HlsLanes c = ToHlsLanes(r0, g0, b0);
    __m256i h;
    if (shift.Colorize) {
      h = _mm256_set1_epi32(colorizeHue);
    } else {
      h = _mm256_add_epi32(c.H, offset);
      h = _mm256_add_epi32(h, _mm256_and_si256(_mm256_cmpgt_epi32(zero, h), turn));
      h = _mm256_sub_epi32(h, _mm256_and_si256(_mm256_cmpgt_epi32(h, turn), turn));
    }
    const __m256i s = _mm256_min_epi32(_mm256_max_epi32(_mm256_add_epi32(c.S, sat), zero), full);
    __m256i r, g, b;
    FromHlsLanes(h, s, c.L2, r, g, b);
    _mm256_store_si256(reinterpret_cast<__m256i*>(lane[0]), r);
    _mm256_store_si256(reinterpret_cast<__m256i*>(lane[1]), g);
    _mm256_store_si256(reinterpret_cast<__m256i*>(lane[2]), b);
    uint8_t* q = out + size_t(i) * size_t(bpp);
    for (int32_t k = 0; k < 8; ++k, q += bpp) {
      q[2] = uint8_t(shift.Light[size_t(lane[0][k])]);
      q[1] = uint8_t(shift.Light[size_t(lane[1][k])]);
      q[0] = uint8_t(shift.Light[size_t(lane[2][k])]);
    }
  }
}
#endif

int32_t ShiftRowInLanes(const HlsShift& shift, const uint8_t* in, uint8_t* out, int32_t n, int32_t bpp) {
  if (shift.HueOffset <= -1440 || shift.HueOffset >= 1440) return 0;
  const int32_t done = LanePixels(n);
#if defined(__x86_64__)
  if (done > 0) ShiftLanes(shift, in, out, done, bpp);
#else
  (void)in, (void)out, (void)bpp;
#endif
  return done;
}

}  // namespace
