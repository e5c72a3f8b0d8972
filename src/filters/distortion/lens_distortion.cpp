// Lens distortion: each pixel is read from its own ray from the centre at a distance
// scaled by 2^(-zoom) (1 + c2 u + c4 u^2), u the squared distance in units of half the
// image's diagonal, with 4 x 4 Catmull-Rom taps from a plain copy; taps off the image
// take the background colour (opaque on 32-bit images).
#include <algorithm>
#include <cmath>
#include <cstring>

#include "filters/distortion/lens_distortion_lanes.h"
#include "filters/filter_captions.h"
#include "filters/pixel_size.h"
#include "filters/result_rows.h"
#include "image/utility_color.h"

namespace {

using lensdistortion::ByteOf;
using lensdistortion::Lens;
using lensdistortion::LensForms;
using lensdistortion::LensFormsAt;
using lensdistortion::Place;

// Catmull-Rom weights of the taps one before to two after a position with fraction t.
void CubicWeights(double t, double w[4]) {
  const double t2 = t * t, t3 = t2 * t;
  w[0] = -0.5 * t3 + t2 - 0.5 * t;
  w[1] = 1.5 * t3 - 2.5 * t2 + 1;
  w[2] = -1.5 * t3 + 2 * t2 + 0.5 * t;
  w[3] = 0.5 * t3 - 0.5 * t2;
}

// Far off the image every tap is the background: the position is held where that still
// holds, so that no later conversion meets a value no integer can take (NaN included).
double HeldOff(double s, int32_t size) {
  if (!(s >= -4)) return -4;
  return s > size + 3 ? size + 3 : s;
}

// Where pixel x of the row dy (rounded) below the centre reads, on a w x h image.
Place PlaceOf(const Lens& lens, int32_t w, int32_t h, double dy, int32_t x) {
  // The centre lies within half the range of a 32-bit offset of the middle: small
  // enough for the rounding without a library call.
  const double dx = RoundHalfEvenSmall(x - lens.Cx);
  const double u = (dx * dx + dy * dy) * lens.A;
  const double k = lens.Z * (lens.C4 * u * u + lens.C2 * u + 1);
  const double sx = HeldOff(lens.Cx + dx * k, w), sy = HeldOff(lens.Cy + dy * k, h);
  // Rounded down, so that a position just left of or above the image does not
  // extrapolate with a negative fraction.
  Place p;
  p.Ix = int32_t(FloorSmall(sx));
  p.Iy = int32_t(FloorSmall(sy));
  CubicWeights(sx - p.Ix, p.Wx);
  CubicWeights(sy - p.Iy, p.Wy);
  return p;
}

// The two passes over the taps, for one channel.
template <int kBpp>
uint8_t Weigh(const uint8_t* const (&taps)[4][4], const double* wx, const double* wy, int ch) {
  double v = 0;
  for (int c = 0; c < 4; ++c) {
    const double q = taps[0][c][ch] * wy[0] + taps[1][c][ch] * wy[1] + taps[2][c][ch] * wy[2] + taps[3][c][ch] * wy[3];
    v += q * wx[c];
  }
  return ByteOf(v);
}

// Whether all sixteen taps of a place lie on the image.
inline bool Inside(const Place& p, int32_t w, int32_t h) {
  return p.Ix >= 1 && p.Ix + 2 < w && p.Iy >= 1 && p.Iy + 2 < h;
}

// The pixel of a place: its sixteen taps weighed, those off the image the background
// (backRow: four background pixels side by side).
template <int kBpp>
void WeighPlace(const LensForms<kBpp>& forms, const SourceCopy& src, int32_t w, int32_t h, const Place& p,
                const uint8_t* back, const uint8_t* backRow, uint8_t* out) {
  if (forms.WeighBlock) {
    if (Inside(p, w, h))  // all sixteen on the image
      return forms.WeighBlock(src.At(p.Ix - 1, p.Iy - 1), src.Stride, p.Wx, p.Wy, out);
    if (p.Ix + 2 < 0 || p.Ix - 1 >= w || p.Iy + 2 < 0 || p.Iy - 1 >= h)  // all sixteen the background
      return forms.WeighBlock(backRow, 0, p.Wx, p.Wy, out);
  }
  const uint8_t* taps[4][4];
  for (int r = 0; r < 4; ++r) {
    const int32_t ty = p.Iy - 1 + r;
    for (int c = 0; c < 4; ++c) {
      const int32_t tx = p.Ix - 1 + c;
      taps[r][c] = tx >= 0 && tx < w && ty >= 0 && ty < h ? src.At(tx, ty) : back;
    }
  }
  if (forms.Weigh) return forms.Weigh(taps, p.Wx, p.Wy, out);
  for (int ch = 0; ch < kBpp; ++ch) out[ch] = Weigh<kBpp>(taps, p.Wx, p.Wy, ch);
}

template <int kBpp>
void LensRows(CImage& img, const SourceCopy& src, const Lens& lens, const uint8_t* back) {
  const int32_t w = img.Width(), h = img.Height();
  const LensForms<kBpp> forms = LensFormsAt<kBpp>(Simd::Active());
  uint8_t backRow[4 * kBpp];
  for (int32_t i = 0; i < 4 * kBpp; ++i) backRow[i] = back[i % kBpp];
  ResultRows::Blend(img, kBpp, kBpp, ResultRows::Walk::Rectangles, [&](int32_t y, int32_t x0, int32_t x1, uint8_t* out) {
    const double dy = RoundHalfEvenSmall(y - lens.Cy);
    int32_t x = x0;
    if (forms.PlaceFour)
      for (Place four[4]; x + 3 <= x1; x += 4) {
        forms.PlaceFour(lens, w, h, dy, x, four);
        for (int32_t i = 0; i < 4; ++i, out += kBpp) {
          if (forms.WeighTwoBlocks && i % 2 == 0 && Inside(four[i], w, h) && Inside(four[i + 1], w, h)) {
            forms.WeighTwoBlocks(src.At(four[i].Ix - 1, four[i].Iy - 1), src.At(four[i + 1].Ix - 1, four[i + 1].Iy - 1),
                                 src.Stride, four[i], four[i + 1], out, out + kBpp);
            ++i, out += kBpp;
            continue;
          }
          WeighPlace<kBpp>(forms, src, w, h, four[i], back, backRow, out);
        }
      }
    for (; x <= x1; ++x, out += kBpp) WeighPlace<kBpp>(forms, src, w, h, PlaceOf(lens, w, h, dy, x), back, backRow, out);
  });
}

}  // namespace

bool CImage::LensDistortion(int32_t square, int32_t quad, int32_t scaleFactor, int32_t offsetX, int32_t offsetY,
                            COLORREF backColor) {
  return RunPixelFilter(*this, FilterCaption("LensDistortion", CaptionAt::Operation), [] {}, [&](int32_t bpp, const platform::Rect&) {
    const double w = Width(), h = Height();
    // The middle moved by half the offsets.
    const Lens lens{(double(offsetX) * 100 / w + 100) * w / 200, (double(offsetY) * 100 / h + 100) * h / 200,
                    4 / (w * w + h * h), square / 200.0, quad / 200.0, std::pow(2.0, -double(scaleFactor) / 100.0)};
    int32_t r = 0, g = 0, b = 0;
    Utility::SplitRgb(backColor, r, g, b);
    // Grey images take the blue part.
    const uint8_t back[4] = {uint8_t(b), uint8_t(g), uint8_t(r), 255};
    const SourceCopy src = SourceCopy::Plain(*this);
    ForPixelSize<3, 4, 1>(bpp, [&]<int32_t kBpp>() { LensRows<kBpp>(*this, src, lens, back); });
  });
}
