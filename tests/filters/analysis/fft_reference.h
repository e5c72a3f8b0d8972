#pragma once
// Plain double-precision references for the frequency-domain tests: direct DFTs,
// DCTs and Walsh sums straight from their definitions, O(N^2) a line.
#include <cmath>
#include <complex>
#include <cstdint>
#include <functional>
#include <vector>

#include "image/cimage.h"

namespace fftref {

using Complex = std::complex<double>;

inline int32_t Padded(int32_t side) {
  int32_t p = 1;
  while (p < side) p *= 2;
  return p;
}

// X[k] = sum x[n] e^(sign 2 pi i n k / N).
inline std::vector<Complex> Dft(const std::vector<Complex>& x, int sign) {
  const size_t n = x.size();
  std::vector<Complex> e(n), out(n);
  for (size_t j = 0; j < n; ++j) e[j] = std::polar(1.0, sign * 2 * M_PI * double(j) / double(n));
  for (size_t k = 0; k < n; ++k) {
    Complex s = 0;
    for (size_t i = 0; i < n; ++i) s += x[i] * e[(i * k) % n];
    out[k] = s;
  }
  return out;
}

// A row-major grid of rows x cols: every column, then every row.
inline std::vector<Complex> Dft2(std::vector<Complex> g, int32_t rows, int32_t cols, int sign) {
  std::vector<Complex> line;
  for (int32_t c = 0; c < cols; ++c) {
    line.assign(size_t(rows), 0);
    for (int32_t r = 0; r < rows; ++r) line[size_t(r)] = g[size_t(r) * cols + c];
    line = Dft(line, sign);
    for (int32_t r = 0; r < rows; ++r) g[size_t(r) * cols + c] = line[size_t(r)];
  }
  for (int32_t r = 0; r < rows; ++r) {
    line.assign(g.begin() + r * cols, g.begin() + (r + 1) * cols);
    line = Dft(line, sign);
    std::copy(line.begin(), line.end(), g.begin() + r * cols);
  }
  return g;
}

// Orthonormal DCT-II of a sequence, or DCT-III (its inverse).
inline std::vector<double> Dct(const std::vector<double>& x, bool inverse) {
  const size_t n = x.size();
  std::vector<double> out(n, 0.0);
  auto w = [&](size_t k) { return k == 0 ? std::sqrt(1.0 / double(n)) : std::sqrt(2.0 / double(n)); };
  for (size_t a = 0; a < n; ++a)
    for (size_t b = 0; b < n; ++b) {
      if (!inverse) out[a] += w(a) * x[b] * std::cos(M_PI * double(a) * (2.0 * double(b) + 1) / (2.0 * double(n)));
      else out[a] += w(b) * x[b] * std::cos(M_PI * double(b) * (2.0 * double(a) + 1) / (2.0 * double(n)));
    }
  return out;
}

// The channel ch of the image as a padded real grid (Padded(H) x Padded(W)).
inline std::vector<double> Channel(const CImage& img, int32_t bpp, int32_t ch) {
  const int32_t pw = Padded(img.Width()), ph = Padded(img.Height());
  std::vector<double> g(size_t(pw) * ph, 0.0);
  for (int32_t y = 0; y < img.Height(); ++y)
    for (int32_t x = 0; x < img.Width(); ++x)
      g[size_t(y) * pw + x] = img.Pointer()[int64_t(y) * img.Stride() + x * bpp + ch];
  return g;
}

inline int32_t Bits(int32_t n) {
  int32_t b = 0;
  while ((1 << b) < n) ++b;
  return b;
}
inline int32_t Reverse(int32_t v, int32_t bits) {
  int32_t r = 0;
  for (int32_t i = 0; i < bits; ++i) r |= ((v >> i) & 1) << (bits - 1 - i);
  return r;
}
inline int32_t Popcount(int32_t v) { return __builtin_popcount(uint32_t(v)); }

// Walsh coefficient k (Paley order) of a sequence, unscaled: sum x[n] (-1)^(rev(k) . n).
inline double WalshSum(const std::vector<double>& x, int32_t k) {
  const int32_t n = int32_t(x.size()), bits = Bits(n);
  double s = 0;
  for (int32_t i = 0; i < n; ++i) s += (Popcount(Reverse(k, bits) & i) & 1) ? -x[size_t(i)] : x[size_t(i)];
  return s;
}

// True when `actual` is what `toByte` makes of `exact`, or of a value within `eps` of it
// (the float pipeline may land on the other side of a rounding boundary).
inline bool Agrees(uint8_t actual, double exact, double eps, const std::function<int32_t(double)>& toByte) {
  const int32_t lo = toByte(exact - eps), hi = toByte(exact + eps);
  return (actual >= std::min(lo, hi) && actual <= std::max(lo, hi));
}
inline bool Exactly(uint8_t actual, double exact, const std::function<int32_t(double)>& toByte) {
  return actual == toByte(exact);
}

inline int32_t RoundClamp(double v) {
  const double r = std::nearbyint(v);
  return r < 0 ? 0 : (r > 255 ? 255 : int32_t(r));
}

// A w x h image of `bits` per pixel filled by a fixed generator.
inline CImagePtr RandomImage(int32_t w, int32_t h, int32_t bits, uint32_t seed) {
  CImagePtr img = CImage::New();
  img->CreateNewImage(w, h, bits, 0);
  uint32_t s = seed * 2654435761u + 12345u;
  for (int32_t y = 0; y < h; ++y)
    for (int32_t i = 0; i < img->Stride(); ++i) {
      s = s * 1664525u + 1013904223u;
      img->Pointer()[int64_t(y) * img->Stride() + i] = uint8_t(s >> 24);
    }
  return img;
}

}  // namespace fftref
