// The wood, turbulence texture and marble painters of the gradient noise. Each pixel depends
// on the noise (and for marble on a copy of the old pixels) alone, so rows run in bands.
#include <algorithm>
#include <cmath>
#include <vector>

#include "base/pixel_math.h"
#include "filters/filter_frame.h"
#include "filters/perlin_noise.h"
#include "image/cimage.h"
#include "platform/colors.h"

namespace {

// The noise coordinates of a pixel: turned by the angle, divided by the cell size, the
// second axis stretched as well.
struct RotatedPlane {
  double C, S, Scale, StretchedScale;
  RotatedPlane(int32_t angle, int32_t scaleXY, int32_t stretch)
      : C(std::cos(angle / 180.0 * 3.1415926)),
        S(std::sin(angle / 180.0 * 3.1415926)),
        Scale(scaleXY),
        StretchedScale(double(int64_t(scaleXY) * stretch)) {}
  double U(int32_t x, int32_t y) const { return (C * x + S * y) / Scale; }
  double V(int32_t x, int32_t y) const { return (-S * x + C * y) / StretchedScale; }
};

// Writes the average of grey level k and the background colour through the mask.
struct BackColorMix {
  int32_t B, G, R, Grey;
  explicit BackColorMix(int32_t backColor)
      : B(platform::BlueOf(backColor)), G(platform::GreenOf(backColor)), R(platform::RedOf(backColor)),
        Grey((B + 2 * G + R) / 4) {}
  void Write(uint8_t* p, int32_t bpp, int32_t k, int32_t m) const {
    if (bpp == 1) {
      p[0] = BlendByMask(p[0], (Grey + k) / 2, m);
      return;
    }
    p[0] = BlendByMask(p[0], (k + B) / 2, m);
    p[1] = BlendByMask(p[1], (k + G) / 2, m);
    p[2] = BlendByMask(p[2], (k + R) / 2, m);
  }
};

template <class GreyOf>
void PaintGreyOverBackColor(CImage& image, int32_t scaleXY, int32_t stretch, int32_t angle, int32_t backColor,
                            GreyOf&& greyOf) {
  const int32_t bpp = FilterBytesPerPixel(image);
  if (bpp == 0) return;
  const RotatedPlane plane(angle, scaleXY, stretch);
  const BackColorMix mix(backColor);
  ForEachSelectedPixel(image, bpp, [&](int32_t x, int32_t y, uint8_t* p, int32_t m) {
    mix.Write(p, bpp, greyOf(plane.U(x, y), plane.V(x, y)), m);
  });
}

}  // namespace

bool PerlinNoise::PaintWood(CImage& image, int32_t scaleXY, int32_t stretch, int32_t rings, int32_t angle,
                            int32_t backColor) const {
  PaintGreyOverBackColor(image, scaleXY, stretch, angle, backColor, [&](double u, double v) {
    const double w = (SmoothNoise2D(u, v) * 0.5 + 0.5) * rings;
    double f = w - FloorSmall(w);
    // The band rises straight to its middle and falls back along an s-curve.
    if (f > 0.5) {
      const double a = 2 * f - 1;
      f = f * (1 - (3 - 2 * a) * a * a);
    }
    return RoundHalfEven(f * 255);
  });
  return true;
}

bool PerlinNoise::PaintTexture(CImage& image, int32_t scaleXY, int32_t stretch, int32_t octaves, int32_t angle,
                               int32_t backColor) const {
  PaintGreyOverBackColor(image, scaleXY, stretch, angle, backColor, [&](double u, double v) {
    return int32_t(ClampToByte(Turbulence2(u, v, octaves) * 255));
  });
  return true;
}

bool PerlinNoise::PaintMarble(CImage& image, int32_t scaleXY, int32_t turbulence, int32_t edge) const {
  const int32_t bpp = FilterBytesPerPixel(image);
  if (bpp == 0) return true;
  double dx[256], dy[256];
  for (int32_t i = 0; i < 256; ++i) {
    const double theta = i * 3.1415926 / 256 * turbulence;
    dx[i] = -scaleXY * std::sin(theta);
    dy[i] = scaleXY * std::cos(theta);
  }
  // Four sub-samples spread over the pixel.
  double ox[4], oy[4];
  for (int32_t j = 0; j < 4; ++j) {
    const double t = (j + 1) / 5.0;
    ox[j] = 2 * t - FloorSmall(2 * t) - 0.5;
    oy[j] = t - 0.5;
  }
  const SourceCopy src = SourceCopy::Plain(image);
  const int32_t w = image.Width(), h = image.Height();
  const bool wrap = edge != 0;
  // A displaced coordinate brought onto the image, then the pixel it falls in.
  auto onImage = [wrap](double q, int32_t size) {
    if (wrap) {
      // Most displacements stay within one size of the image: the same sums as the floor
      // modulo, without its division.
      if (q < 0 && q >= -size) q += size;
      else if (q >= size && q < 2.0 * size) q -= size;
      else if (q < 0 || q >= size) q -= FloorSmall(q / size) * size;
      // A value just below 0 can round up to the size itself.
      if (q >= size) q -= size;
    } else {
      q = q < 0 ? 0.0 : (q >= size ? double(size - 1) : q);
    }
    return std::max(int32_t(RoundHalfEvenSmall(q - 0.5)), 0);
  };
  // The noise cells of the sub-samples, by column and by row: the divisions and cells
  // are made once, not once a sample, and the corner gradients once a run.
  const PerlinNoise::CornerGradients corners = MakeCornerGradients();
  std::vector<double> columnX(size_t(w) * 4);
  std::vector<XCell> columnCell(size_t(w) * 4);
  for (int32_t x = 0; x < w; ++x)
    for (int32_t j = 0; j < 4; ++j) {
      const double px = x + ox[j];
      columnX[size_t(x) * 4 + size_t(j)] = px;
      columnCell[size_t(x) * 4 + size_t(j)] = XCellOf(px / scaleXY + 1000);
    }
  // A row goes in runs of pixels, each in three passes: the angle of every sample, then
  // where each sample falls, then the pixels.
  constexpr int32_t kRun = 256;
  ForEachSelectedRow(image, RowOrder::Bands, [&](int32_t y, int32_t x0, int32_t x1, const uint8_t* mask) {
    double rowY[4];
    YCell rowCell[4];
    for (int32_t j = 0; j < 4; ++j) {
      rowY[j] = y + oy[j];
      rowCell[j] = YCellOf(rowY[j] / scaleXY + 1000);
    }
    int32_t angle[kRun * 4];
    const uint8_t* sample[kRun * 4];
    for (int32_t r0 = x0; r0 <= x1; r0 += kRun) {
      const int32_t n = std::min(kRun, x1 - r0 + 1);
      const XCell* cells = &columnCell[size_t(r0) * 4];
      for (int32_t k = 0; k < n * 4; ++k) {
        const double v = SmoothNoise2D(corners, cells[k], rowCell[k & 3]);
        angle[k] = Clamp(int32_t(RoundHalfEvenSmall((v + 1) * 127)), 0, 255);
      }
      const double* px = &columnX[size_t(r0) * 4];
      for (int32_t k = 0; k < n * 4; ++k) {
        const int32_t a = angle[k];
        sample[k] = src.At(onImage(px[k] + dx[a], w), onImage(rowY[k & 3] + dy[a], h));
      }
      uint8_t* p = image.Pointer() + int64_t(y) * image.Stride() + int64_t(r0) * bpp;
      for (int32_t i = 0; i < n; ++i, p += bpp) {
        const int32_t m = mask ? mask[r0 - x0 + i] : 255;
        if (m == 0) continue;
        const uint8_t* const* s = &sample[i * 4];
        if (bpp != 4) {
          for (int32_t k = 0; k < bpp; ++k) p[k] = BlendByMask(p[k], (s[0][k] + s[1][k] + s[2][k] + s[3][k]) / 4, m);
          continue;
        }
        // Colours weighted by their alpha; fully clear samples leave the pixel as it was.
        const int32_t alphaSum = s[0][3] + s[1][3] + s[2][3] + s[3][3];
        if (alphaSum == 0) continue;
        for (int32_t k = 0; k < 3; ++k) {
          int32_t sum = 0;
          for (int32_t j = 0; j < 4; ++j) sum += s[j][k] * s[j][3];
          p[k] = BlendByMask(p[k], sum / alphaSum, m);
        }
        p[3] = BlendByMask(p[3], alphaSum / 4, m);
      }
    }
  });
  return true;
}
