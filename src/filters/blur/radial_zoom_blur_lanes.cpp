// The 256-bit forms of the spin and the zoom: the sums of SpinPixel and ZoomPixel
// (radial_zoom_blur.cpp) for eight pixels side by side in 32-bit lanes, where the
// offsets provably stay within them.
#include "filters/blur/radial_zoom_blur_lanes.h"

#ifdef TL_HAVE_LANES
#include "filters/blur/blur_lanes.h"

namespace radialzoom {

namespace {

using namespace BlurLanes;

// The words of the eight pixels nearest 16.16 positions (already shifted to whole
// pixels), clamped into the image.
TL_LANES256 inline __m256i GatherPixels(const Picture& p, __m256i x, __m256i y) {
  x = _mm256_min_epi32(_mm256_max_epi32(x, _mm256_setzero_si256()), _mm256_set1_epi32(p.W - 1));
  y = _mm256_min_epi32(_mm256_max_epi32(y, _mm256_setzero_si256()), _mm256_set1_epi32(p.H - 1));
  const __m256i at = _mm256_add_epi32(_mm256_mullo_epi32(y, _mm256_set1_epi32(int32_t(p.Stride))),
                                      _mm256_mullo_epi32(x, _mm256_set1_epi32(p.Bpp)));
  return _mm256_i32gather_epi32(reinterpret_cast<const int*>(p.Bytes.data()), at, 1);
}

// Byte c of each lane's word.
template <int kByte>
TL_LANES256 inline __m256i ByteOf(__m256i w) {
  return _mm256_and_si256(_mm256_srli_epi32(w, 8 * kByte), _mm256_set1_epi32(255));
}

template <int kChannels>
TL_LANES256 inline void AddChannels(__m256i* sum, __m256i w) {
  sum[0] = _mm256_add_epi32(sum[0], ByteOf<0>(w));
  if constexpr (kChannels > 1) {
    sum[1] = _mm256_add_epi32(sum[1], ByteOf<1>(w));
    sum[2] = _mm256_add_epi32(sum[2], ByteOf<2>(w));
  }
}

TL_LANES256 inline __m256i Lanes8(int32_t first) {
  return _mm256_add_epi32(_mm256_set1_epi32(first), _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7));
}

// The sample at offsets (u, v) from a centre given as 16.16 positions (rounding added).
TL_LANES256 inline __m256i SampleAt(const Picture& p, __m256i cx, __m256i cy, __m256i u, __m256i v) {
  return GatherPixels(p, _mm256_srai_epi32(_mm256_add_epi32(cx, u), 16),
                      _mm256_srai_epi32(_mm256_add_epi32(cy, v), 16));
}

// The spin's turns: a - (a / 16384) f - ((b / 256) d) / 256, and a + ((b / 256) d) / 256 - (a / 16384) f.
TL_LANES256 inline __m256i TurnBack(__m256i a, __m256i b, __m256i d, __m256i f) {
  return _mm256_sub_epi32(_mm256_sub_epi32(a, _mm256_mullo_epi32(DivPow2<14>(a), f)),
                          DivPow2<8>(_mm256_mullo_epi32(DivPow2<8>(b), d)));
}
TL_LANES256 inline __m256i TurnOn(__m256i a, __m256i b, __m256i d, __m256i f) {
  return _mm256_sub_epi32(_mm256_add_epi32(a, DivPow2<8>(_mm256_mullo_epi32(DivPow2<8>(b), d))),
                          _mm256_mullo_epi32(DivPow2<14>(a), f));
}

// The zoom's step: o + ((-(o / 16)) * amount) / 1024.
TL_LANES256 inline __m256i ZoomStep(__m256i o, __m256i amount) {
  const __m256i toward = _mm256_sub_epi32(_mm256_setzero_si256(), DivPow2<4>(o));
  return _mm256_add_epi32(o, DivPow2<10>(_mm256_mullo_epi32(toward, amount)));
}

}  // namespace

// The spin sums of pixels x .. x + 7 of row y: sums[c * 8 + lane].
template <int kChannels>
TL_LANES256 void SpinEight(const Picture& p, const SpinSteps& s, int32_t x, int32_t y, int32_t* sums) {
  const __m256i px = Lanes8(x), py = _mm256_set1_epi32(y);
  __m256i sum[3];
  const __m256i own = GatherPixels(p, px, py);
  for (int c = 0; c < 3; ++c) sum[c] = _mm256_setzero_si256();
  AddChannels<kChannels>(sum, own);
  const __m256i d = _mm256_set1_epi32(int32_t(s.D)), f = _mm256_set1_epi32(int32_t(s.F));
  const __m256i cx = _mm256_set1_epi32(int32_t(s.Cx * kOne + kOne / 2)),
                cy = _mm256_set1_epi32(int32_t(s.Cy * kOne + kOne / 2));
  __m256i ua = _mm256_slli_epi32(_mm256_sub_epi32(px, _mm256_set1_epi32(int32_t(s.Cx))), 16);
  __m256i va = _mm256_set1_epi32(int32_t((y - s.Cy) * kOne));
  __m256i ub = ua, vb = va;
  for (int64_t k = 1; k <= s.Steps; ++k) {
    ua = TurnBack(ua, va, d, f);
    va = TurnOn(va, ua, d, f);
    AddChannels<kChannels>(sum, SampleAt(p, cx, cy, ua, va));
    ub = TurnOn(ub, vb, d, f);
    vb = TurnBack(vb, ub, d, f);
    AddChannels<kChannels>(sum, SampleAt(p, cx, cy, ub, vb));
  }
  for (int c = 0; c < kChannels; ++c) _mm256_storeu_si256(reinterpret_cast<__m256i*>(sums + 8 * c), sum[c]);
}

// The zoom sums of pixels x .. x + 7 of row y: sums[c * 8 + lane], with kAlpha the
// alpha-weighted colours and the alphas.
template <int kBpp, bool kAlpha>
TL_LANES256 void ZoomEight(const Picture& p, const ZoomSteps& s, int32_t x, int32_t y, int32_t* sums) {
  constexpr int kColours = kBpp == 1 ? 1 : 3;
  __m256i sum[4];
  for (int c = 0; c < 4; ++c) sum[c] = _mm256_setzero_si256();
  const __m256i amount = _mm256_set1_epi32(int32_t(s.Amount));
  const __m256i cx = _mm256_set1_epi32(int32_t(s.Cx * kOne)), cy = _mm256_set1_epi32(int32_t(s.Cy * kOne));
  __m256i u = _mm256_slli_epi32(_mm256_sub_epi32(Lanes8(x), _mm256_set1_epi32(int32_t(s.Cx))), 16);
  __m256i v = _mm256_set1_epi32(int32_t((y - s.Cy) * kOne));
  for (int64_t k = 1; k <= s.Steps; ++k) {
    u = ZoomStep(u, amount), v = ZoomStep(v, amount);
    const __m256i w = SampleAt(p, cx, cy, u, v);
    if constexpr (!kAlpha) {
      AddChannels<kColours>(sum, w);
    } else {
      const __m256i a = _mm256_srli_epi32(w, 24);
      sum[0] = _mm256_add_epi32(sum[0], _mm256_mullo_epi32(a, ByteOf<0>(w)));
      sum[1] = _mm256_add_epi32(sum[1], _mm256_mullo_epi32(a, ByteOf<1>(w)));
      sum[2] = _mm256_add_epi32(sum[2], _mm256_mullo_epi32(a, ByteOf<2>(w)));
      sum[3] = _mm256_add_epi32(sum[3], a);
    }
  }
  for (int c = 0; c < (kAlpha ? 4 : kColours); ++c)
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(sums + 8 * c), sum[c]);
}

// The channels and formats the operations take.
template void SpinEight<1>(const Picture&, const SpinSteps&, int32_t, int32_t, int32_t*);
template void SpinEight<3>(const Picture&, const SpinSteps&, int32_t, int32_t, int32_t*);
template void ZoomEight<1, false>(const Picture&, const ZoomSteps&, int32_t, int32_t, int32_t*);
template void ZoomEight<3, false>(const Picture&, const ZoomSteps&, int32_t, int32_t, int32_t*);
template void ZoomEight<4, true>(const Picture&, const ZoomSteps&, int32_t, int32_t, int32_t*);

}  // namespace radialzoom
#endif
