#include "adjust/percent_steps.h"
#include "adjust/tone_walk.h"

#include "adjust/pixel_lanes.h"

namespace {

// One output channel: weights of red, green and blue and the constant, in 1/128 steps.
struct MixRow {
  int32_t R, G, B, Constant;
  uint8_t Of(int32_t r, int32_t g, int32_t b) const { return ClampToByte((R * r + G * g + B * b + Constant) / 128); }
};

MixRow MakeRow(int32_t r, int32_t g, int32_t b, int32_t constant) {
  return {PercentSteps(r), PercentSteps(g), PercentSteps(b), 255 * PercentSteps(constant)};
}

// Eight pixels at a time where the processor has the wide integer lanes; the number of
// pixels done. The sums stay inside 32 bits (the weights are held to that), and a
// negative sum gives 0 whether its division truncates or floors.
int32_t MixRowInLanes(const MixRow& toRed, const MixRow& toGreen, const MixRow& toBlue, const uint8_t* in, uint8_t* out,
                      int32_t n, int32_t bpp);

}  // namespace

bool CImage::ChannelMixer(int32_t redCofOne, int32_t greenCofOne, int32_t blueCofOne, int32_t redConFactor,
                          int32_t redCofTwo, int32_t greenCofTwo, int32_t blueCofTwo, int32_t greenConFactor,
                          int32_t redCofThree, int32_t greenCofThree, int32_t blueCofThree, int32_t blueConFactor) {
  return RunOperation(*this, "通道混合器", ChangeKind::Pixels, [&](OperationScope&) {
    const int32_t format = PixelFormat();
    if (!IsToneColour(format)) return true;
    const MixRow toRed = MakeRow(redCofOne, greenCofOne, blueCofOne, redConFactor);
    const MixRow toGreen = MakeRow(redCofTwo, greenCofTwo, blueCofTwo, greenConFactor);
    const MixRow toBlue = MakeRow(redCofThree, greenCofThree, blueCofThree, blueConFactor);
    MapPixelColours(
        *this,
        [&](uint8_t& r, uint8_t& g, uint8_t& b) {
          const int32_t oldR = r, oldG = g, oldB = b;
          r = toRed.Of(oldR, oldG, oldB);
          g = toGreen.Of(oldR, oldG, oldB);
          b = toBlue.Of(oldR, oldG, oldB);
        },
        [&](const uint8_t* in, uint8_t* out, int32_t n, int32_t bpp) {
          return MixRowInLanes(toRed, toGreen, toBlue, in, out, n, bpp);
        });
    return true;
  });
}

namespace {

#if defined(__x86_64__)

TL_LANES256 inline __m256i MixLane(const MixRow& m, __m256i r, __m256i g, __m256i b) {
  __m256i sum = _mm256_add_epi32(_mm256_mullo_epi32(r, _mm256_set1_epi32(m.R)),
                                 _mm256_mullo_epi32(g, _mm256_set1_epi32(m.G)));
  sum = _mm256_add_epi32(sum, _mm256_mullo_epi32(b, _mm256_set1_epi32(m.B)));
  sum = _mm256_srai_epi32(_mm256_add_epi32(sum, _mm256_set1_epi32(m.Constant)), 7);
  return _mm256_min_epi32(_mm256_max_epi32(sum, _mm256_setzero_si256()), _mm256_set1_epi32(255));
}

TL_LANES256 void MixLanes(const MixRow& toRed, const MixRow& toGreen, const MixRow& toBlue, const uint8_t* in,
                          uint8_t* out, int32_t n, int32_t bpp) {
  for (int32_t i = 0; i + 8 <= n; i += 8) {
    __m256i r, g, b;
    LoadEightColours(in + size_t(i) * size_t(bpp), bpp, r, g, b);
    StoreEightColours(out + size_t(i) * size_t(bpp), bpp, MixLane(toRed, r, g, b), MixLane(toGreen, r, g, b),
                      MixLane(toBlue, r, g, b));
  }
}
#endif

int32_t MixRowInLanes(const MixRow& toRed, const MixRow& toGreen, const MixRow& toBlue, const uint8_t* in, uint8_t* out,
                      int32_t n, int32_t bpp) {
  const int32_t done = LanePixels(n);
#if defined(__x86_64__)
  if (done > 0) MixLanes(toRed, toGreen, toBlue, in, out, done, bpp);
#else
  (void)toRed, (void)toGreen, (void)toBlue, (void)in, (void)out, (void)bpp;
#endif
  return done;
}

}  // namespace
