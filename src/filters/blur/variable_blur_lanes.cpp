// The 256-bit forms of the variable blur's passes: the means of WindowMean
// (variable_blur.cpp) with the bytes of one pixel side by side, each a float product
// with the window's inverse that is exact for windows up to kLaneRadius.
#include "filters/blur/variable_blur_lanes.h"

#ifdef TL_HAVE_LANES
#include <immintrin.h>

#include <cstring>

namespace variableblur {

namespace {

// The bytes of one pixel's window means from prefix sums: `hi` and `lo` point at the sums
// after and before the window (four lanes, the fourth of 3-byte pixels spare), `first`
// and `last` are the edge pixels.
TL_LANES256 inline void LaneMean(const int32_t* hi, const int32_t* lo, __m128i first, __m128i last, const Cut& cut,
                                 float inverse, int32_t bpp, uint8_t* out) {
  __m128i s = _mm_sub_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(hi)),
                            _mm_loadu_si128(reinterpret_cast<const __m128i*>(lo)));
  s = _mm_add_epi32(s, _mm_mullo_epi32(first, _mm_set1_epi32(int32_t(cut.Below))));
  s = _mm_add_epi32(s, _mm_mullo_epi32(last, _mm_set1_epi32(int32_t(cut.Above))));
  const __m128 mean = _mm_mul_ps(_mm_add_ps(_mm_cvtepi32_ps(s), _mm_set1_ps(0.5f)), _mm_set1_ps(inverse));
  const __m128i q = _mm_cvttps_epi32(mean);
  const int32_t bytes = _mm_cvtsi128_si32(_mm_packus_epi16(_mm_packus_epi32(q, q), q));
  std::memcpy(out, &bytes, size_t(bpp));
}
TL_LANES256 inline __m128i LaneLoad(const int32_t* p) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p)); }
TL_LANES256 inline __m128i LaneDifference(const int32_t* a, const int32_t* b) {
  return _mm_sub_epi32(LaneLoad(a), LaneLoad(b));
}

}  // namespace

// Row y of a strip of the vertical pass in lanes: sums[i * lanesPerRow + k] holds byte k
// of the strip's rows 0 .. i - 1.
TL_LANES256 void VerticalRowWide(const int32_t* sums, int64_t lanesPerRow, const uint8_t* g, const MapPicture& map,
                                 int32_t c0, int32_t columns, int32_t y, int32_t h, int32_t bpp, const Radii& radii,
                                 const Inverses& inverse, uint8_t* dst) {
  const int32_t* bottomSums = sums + int64_t(h) * lanesPerRow;
  for (int32_t x = 0; x < columns; ++x, dst += bpp) {
    const uint8_t level = g[map.Column(c0 + x)];
    const Cut cut = CutWindow(y, radii.R[level], h);
    const int32_t i = x * bpp;
    // The edge pixels from the sums: row 0 and row h - 1.
    const __m128i first = LaneLoad(sums + lanesPerRow + i);
    const __m128i last = LaneDifference(bottomSums + i, bottomSums - lanesPerRow + i);
    LaneMean(sums + (cut.B + 1) * lanesPerRow + i, sums + cut.A * lanesPerRow + i, first, last, cut, inverse.Of[level],
             bpp, dst);
  }
}

// The means of row pixels x0 .. x1 from the row's prefix sums (w + 1 pixels of bpp, one
// spare lane after them) into out.
TL_LANES256 void HorizontalRowWide(const int32_t* sums, const uint8_t* g, const MapPicture& map, int32_t x0, int32_t x1,
                                   int32_t w, int32_t bpp, const Radii& radii, const Inverses& inverse, uint8_t* out) {
  const __m128i first = LaneLoad(sums + bpp);
  const __m128i last = LaneDifference(sums + int64_t(w) * bpp, sums + int64_t(w - 1) * bpp);
  for (int32_t x = x0; x <= x1; ++x, out += bpp) {
    const uint8_t level = g[map.Column(x)];
    const Cut cut = CutWindow(x, radii.R[level], w);
    LaneMean(sums + (cut.B + 1) * bpp, sums + cut.A * bpp, first, last, cut, inverse.Of[level], bpp, out);
  }
}

}  // namespace variableblur
#endif
