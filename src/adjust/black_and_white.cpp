#include <array>
#include <vector>

#include "adjust/hls_model.h"
#include "adjust/percent_steps.h"
#include "adjust/tone_walk.h"

#if defined(__x86_64__)
#include <immintrin.h>
#endif

namespace {

// Six hue weights in 1/128 steps.
struct GreyWeights {
  int32_t Red, Yellow, Green, Cyan, Blue, Magenta;

  uint8_t Grey(int32_t r, int32_t g, int32_t b) const {
    int32_t mx, mid, mn, p, s;
    if (r >= g && r >= b) {
      mx = r; p = Red;
      if (g >= b) { mid = g; mn = b; s = Yellow; } else { mid = b; mn = g; s = Magenta; }
    } else if (g >= b) {
      mx = g; p = Green;
      if (r >= b) { mid = r; mn = b; s = Yellow; } else { mid = b; mn = r; s = Cyan; }
    } else {
      mx = b; p = Blue;
      if (r >= g) { mid = r; mn = g; s = Magenta; } else { mid = g; mn = r; s = Cyan; }
    }
    return ClampToByte(mn + (p * (mx - mid) + s * (mid - mn)) / 128);
  }
};

// The output colour of every grey level: the level itself, or tinted with one hue.
struct TintTables {
  ToneTable R, G, B;
};

TintTables MakeTint(bool useHueAndSat, int32_t hue, int32_t sat) {
  TintTables t{IdentityTable(), IdentityTable(), IdentityTable()};
  if (!useHueAndSat || sat <= 0) return t;
  for (int32_t grey = 0; grey < 256; ++grey) {
    const int64_t l2 = 2 * grey;
    const int64_t m = l2 <= 255 ? (100 - int64_t(sat)) * l2 / 200 : l2 / 2 - (510 - l2) * sat / 200;
    int64_t r, g, b;
    SectorColour<int64_t>(hue, 60, m, l2 - m, r, g, b);
    // Hues and saturations beyond the dialog's range reach past 0..255.
    t.R[size_t(grey)] = uint8_t(Clamp<int64_t>(r, 0, 255));
    t.G[size_t(grey)] = uint8_t(Clamp<int64_t>(g, 0, 255));
    t.B[size_t(grey)] = uint8_t(Clamp<int64_t>(b, 0, 255));
  }
  return t;
}

// The grey of eight pixels at a time where the processor has the wide integer lanes,
// written into grey; the number of pixels done.
int32_t GreyRowInLanes(const GreyWeights& w, const uint8_t* in, uint8_t* grey, int32_t n, int32_t bpp);

}  // namespace

bool CImage::BlackAndWhite(int32_t red, int32_t yellow, int32_t green, int32_t cyan, int32_t blue, int32_t magenta,
                           bool useHueAndSat, int32_t hue, int32_t sat) {
  return RunOperation(*this, "黑白", ChangeKind::Pixels, [&](OperationScope&) {
    const int32_t format = PixelFormat();
    if (!IsToneColour(format)) return true;
    const GreyWeights w{PercentSteps(red),  PercentSteps(yellow), PercentSteps(green),
                        PercentSteps(cyan), PercentSteps(blue),   PercentSteps(magenta)};
    const TintTables tint = MakeTint(useHueAndSat, hue, sat);
    const int32_t bpp = ToneBytesPerPixel(format);
    MapPixels(*this, bpp, false, [&](const uint8_t* in, uint8_t* out, int32_t n) {
      thread_local std::vector<uint8_t> greys;
      if (greys.size() < size_t(n)) greys.resize(size_t(n));
      const int32_t done = GreyRowInLanes(w, in, greys.data(), n, bpp);
      for (int32_t i = done; i < n; ++i) {
        const uint8_t* p = in + size_t(i) * size_t(bpp);
        greys[size_t(i)] = w.Grey(p[2], p[1], p[0]);
      }
      for (int32_t i = 0; i < n; ++i, out += bpp) {
        const uint8_t grey = greys[size_t(i)];
        out[0] = tint.B[grey];
        out[1] = tint.G[grey];
        out[2] = tint.R[grey];
      }
    });
    return true;
  });
}

namespace {

#if defined(__x86_64__)
#define TL_LANES __attribute__((target("avx2")))

TL_LANES inline __m256i Splat(int32_t v) { return _mm256_set1_epi32(v); }
TL_LANES inline __m256i Pick(__m256i whereNot, __m256i where, __m256i mask) {
  return _mm256_blendv_epi8(whereNot, where, mask);
}
TL_LANES inline __m256i AtLeast(__m256i a, __m256i b) {  // a >= b
  return _mm256_xor_si256(_mm256_cmpgt_epi32(b, a), _mm256_set1_epi32(-1));
}

// The scalar choice of the largest channel and its neighbour hue, as masks: ties go to
// red before green before blue, as there.
TL_LANES void GreyLanes(const GreyWeights& w, const uint8_t* in, uint8_t* grey, int32_t n, int32_t bpp) {
  alignas(32) int32_t lane[3][8];
  for (int32_t i = 0; i + 8 <= n; i += 8) {
    const uint8_t* p = in + size_t(i) * size_t(bpp);
    for (int32_t k = 0; k < 8; ++k, p += bpp) lane[0][k] = p[2], lane[1][k] = p[1], lane[2][k] = p[0];
    const __m256i r = _mm256_load_si256(reinterpret_cast<const __m256i*>(lane[0]));
    const __m256i g = _mm256_load_si256(reinterpret_cast<const __m256i*>(lane[1]));
    const __m256i b = _mm256_load_si256(reinterpret_cast<const __m256i*>(lane[2]));
    const __m256i gb = AtLeast(g, b), rb = AtLeast(r, b), rg = AtLeast(r, g);
    const __m256i redTop = _mm256_and_si256(rg, rb);
    const __m256i greenTop = _mm256_andnot_si256(redTop, gb);
    const __m256i mx = _mm256_max_epi32(r, _mm256_max_epi32(g, b));
    const __m256i mn = _mm256_min_epi32(r, _mm256_min_epi32(g, b));
    const __m256i mid = _mm256_sub_epi32(_mm256_add_epi32(r, _mm256_add_epi32(g, b)), _mm256_add_epi32(mx, mn));
    const __m256i primary = Pick(Pick(Splat(w.Blue), Splat(w.Green), greenTop), Splat(w.Red), redTop);
    // Red on top: yellow when green >= blue, else magenta; green on top: yellow when
    // red >= blue, else cyan; blue on top: magenta when red >= green, else cyan.
    const __m256i redSecond = Pick(Splat(w.Magenta), Splat(w.Yellow), gb);
    const __m256i greenSecond = Pick(Splat(w.Cyan), Splat(w.Yellow), rb);
    const __m256i blueSecond = Pick(Splat(w.Cyan), Splat(w.Magenta), rg);
    const __m256i secondary = Pick(Pick(blueSecond, greenSecond, greenTop), redSecond, redTop);
    const __m256i sum = _mm256_add_epi32(_mm256_mullo_epi32(primary, _mm256_sub_epi32(mx, mid)),
                                         _mm256_mullo_epi32(secondary, _mm256_sub_epi32(mid, mn)));
    // sum / 128 truncated toward zero.
    const __m256i bias = _mm256_and_si256(_mm256_srai_epi32(sum, 31), Splat(127));
    const __m256i v = _mm256_add_epi32(mn, _mm256_srai_epi32(_mm256_add_epi32(sum, bias), 7));
    _mm256_store_si256(reinterpret_cast<__m256i*>(lane[0]),
                       _mm256_min_epi32(_mm256_max_epi32(v, _mm256_setzero_si256()), Splat(255)));
    for (int32_t k = 0; k < 8; ++k) grey[i + k] = uint8_t(lane[0][k]);
  }
}

bool HasLanes() {
  static const bool has = __builtin_cpu_supports("avx2");
  return has;
}
#endif

int32_t GreyRowInLanes(const GreyWeights& w, const uint8_t* in, uint8_t* grey, int32_t n, int32_t bpp) {
#if defined(__x86_64__)
  if (!HasLanes()) return 0;
  GreyLanes(w, in, grey, n, bpp);
  return n / 8 * 8;
#else
  (void)w, (void)in, (void)grey, (void)n, (void)bpp;
  return 0;
#endif
}

}  // namespace
