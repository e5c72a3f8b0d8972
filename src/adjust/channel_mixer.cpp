#include "adjust/percent_steps.h"
#include "adjust/tone_walk.h"

#if defined(__x86_64__)
#include <immintrin.h>
#endif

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
    const int32_t bpp = ToneBytesPerPixel(format);
    MapPixels(*this, bpp, false, [&](const uint8_t* in, uint8_t* out, int32_t n) {
      const int32_t done = MixRowInLanes(toRed, toGreen, toBlue, in, out, n, bpp);
      in += size_t(done) * size_t(bpp);
      out += size_t(done) * size_t(bpp);
      for (int32_t i = done; i < n; ++i, in += bpp, out += bpp) {
        const int32_t r = in[2], g = in[1], b = in[0];
        out[2] = toRed.Of(r, g, b);
        out[1] = toGreen.Of(r, g, b);
        out[0] = toBlue.Of(r, g, b);
      }
    });
    return true;
  });
}

namespace {

#if defined(__x86_64__)
#define TL_LANES __attribute__((target("avx2")))

TL_LANES inline __m256i MixLane(const MixRow& m, __m256i r, __m256i g, __m256i b) {
  __m256i sum = _mm256_add_epi32(_mm256_mullo_epi32(r, _mm256_set1_epi32(m.R)),
                                 _mm256_mullo_epi32(g, _mm256_set1_epi32(m.G)));
  sum = _mm256_add_epi32(sum, _mm256_mullo_epi32(b, _mm256_set1_epi32(m.B)));
  sum = _mm256_srai_epi32(_mm256_add_epi32(sum, _mm256_set1_epi32(m.Constant)), 7);
  return _mm256_min_epi32(_mm256_max_epi32(sum, _mm256_setzero_si256()), _mm256_set1_epi32(255));
}

TL_LANES void MixLanes(const MixRow& toRed, const MixRow& toGreen, const MixRow& toBlue, const uint8_t* in,
                       uint8_t* out, int32_t n, int32_t bpp) {
  alignas(32) int32_t lane[3][8];
  for (int32_t i = 0; i + 8 <= n; i += 8) {
    const uint8_t* p = in + size_t(i) * size_t(bpp);
    for (int32_t k = 0; k < 8; ++k, p += bpp) lane[0][k] = p[2], lane[1][k] = p[1], lane[2][k] = p[0];
    const __m256i r = _mm256_load_si256(reinterpret_cast<const __m256i*>(lane[0]));
    const __m256i g = _mm256_load_si256(reinterpret_cast<const __m256i*>(lane[1]));
    const __m256i b = _mm256_load_si256(reinterpret_cast<const __m256i*>(lane[2]));
    _mm256_store_si256(reinterpret_cast<__m256i*>(lane[0]), MixLane(toRed, r, g, b));
    _mm256_store_si256(reinterpret_cast<__m256i*>(lane[1]), MixLane(toGreen, r, g, b));
    _mm256_store_si256(reinterpret_cast<__m256i*>(lane[2]), MixLane(toBlue, r, g, b));
    uint8_t* q = out + size_t(i) * size_t(bpp);
    for (int32_t k = 0; k < 8; ++k, q += bpp) q[2] = uint8_t(lane[0][k]), q[1] = uint8_t(lane[1][k]), q[0] = uint8_t(lane[2][k]);
  }
}

bool HasLanes() {
  static const bool has = __builtin_cpu_supports("avx2");
  return has;
}
#endif

int32_t MixRowInLanes(const MixRow& toRed, const MixRow& toGreen, const MixRow& toBlue, const uint8_t* in, uint8_t* out,
                      int32_t n, int32_t bpp) {
#if defined(__x86_64__)
  if (!HasLanes()) return 0;
  MixLanes(toRed, toGreen, toBlue, in, out, n, bpp);
  return n / 8 * 8;
#else
  (void)toRed, (void)toGreen, (void)toBlue, (void)in, (void)out, (void)n, (void)bpp;
  return 0;
#endif
}

}  // namespace
