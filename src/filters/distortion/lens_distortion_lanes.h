#pragma once
// The wide forms of lens distortion's places and weighed taps, and what both forms share.
#include <cstdint>

#include "base/pixel_math.h"
#include "base/simd.h"

namespace lensdistortion {

// The byte of a weighed sum; the sums of sixteen bytes under these weights stay far
// below the range where rounding needs the library.
inline uint8_t ByteOf(double v) { return ClampToByte(int32_t(RoundHalfEvenSmall(v))); }

// The centre, the scale of the squared distance, the two coefficients and the zoom.
struct Lens {
  double Cx, Cy, A, C2, C4, Z;
};

// Where a pixel reads: the cell of its second tap across and down, and the weights of
// the four taps across and the four down.
struct Place {
  int32_t Ix, Iy;
  double Wx[4], Wy[4];
};

#ifdef TL_HAVE_LANES
// The places of pixels x .. x + 3 of the row dy below the centre, as PlaceOf
// (lens_distortion.cpp) gives each.
TL_LANES256 void PlaceFourWide(const Lens& lens, int32_t w, int32_t h, double dy, int32_t x, Place* four);
// Every channel of a colour pixel (kBpp 3 or 4) from its four by four taps weighed by wx
// across and wy down, as Weigh gives each (lens_distortion.cpp).
template <int kBpp>
TL_LANES256 void WeighWide(const uint8_t* const (&taps)[4][4], const double* wx, const double* wy, uint8_t* out);
// The same for the four by four pixels from p on, rows stride bytes apart.
template <int kBpp>
TL_LANES256 void WeighBlockWide(const uint8_t* p, int64_t stride, const double* wx, const double* wy, uint8_t* out);
// WeighBlockWide for two places whose blocks start at pa and pb, in 512-bit lanes.
template <int kBpp>
TL_LANES512 void WeighTwoBlocksWide(const uint8_t* pa, const uint8_t* pb, int64_t stride, const Place& a,
                                    const Place& b, uint8_t* outA, uint8_t* outB);
#endif

// The wide forms for kBpp-byte pixels that run at one level, each null where the level
// has none (the plain loops then serve).
template <int kBpp>
struct LensForms {
  void (*PlaceFour)(const Lens& lens, int32_t w, int32_t h, double dy, int32_t x, Place* four) = nullptr;
  void (*Weigh)(const uint8_t* const (&taps)[4][4], const double* wx, const double* wy, uint8_t* out) = nullptr;
  void (*WeighBlock)(const uint8_t* p, int64_t stride, const double* wx, const double* wy, uint8_t* out) = nullptr;
  void (*WeighTwoBlocks)(const uint8_t* pa, const uint8_t* pb, int64_t stride, const Place& a, const Place& b,
                         uint8_t* outA, uint8_t* outB) = nullptr;
};

template <int kBpp>
LensForms<kBpp> LensFormsAt(Simd::Level level) {
  LensForms<kBpp> forms;
#ifdef TL_HAVE_LANES
  if (level >= Simd::kAvx2) {
    forms.PlaceFour = PlaceFourWide;
    if constexpr (kBpp > 1) forms.Weigh = WeighWide<kBpp>, forms.WeighBlock = WeighBlockWide<kBpp>;
  }
  if constexpr (kBpp > 1)
    if (level >= Simd::kAvx512) forms.WeighTwoBlocks = WeighTwoBlocksWide<kBpp>;
#else
  (void)level;
#endif
  return forms;
}

}  // namespace lensdistortion
