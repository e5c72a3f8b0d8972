// The transform under the frequency-domain operations: bit reversal, the one-dimensional
// FFT against a direct DFT, and the two-dimensional frame.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "filters/analysis/fft_frame.h"
#include "filters/analysis/fft_kernel.h"
#include "filters/analysis/fft_reference.h"
#include "image/cimage.h"

struct FftTestAccess {
  static void FFT1D(int32_t count, float* re, float* im, bool inverse) { CImage::FFT1D(count, re, im, inverse); }
  static int32_t ReverseBits(int32_t value, uint8_t bits) { return CImage::ReverseBits(value, bits); }
};

namespace {

using fftref::Complex;

// Runs FFT1D on a sequence given in natural order (it is put into bit-reversed order first).
std::vector<Complex> Transform(const std::vector<Complex>& x, bool inverse) {
  const int32_t n = int32_t(x.size());
  const std::vector<int32_t> order = fft::ReversalTable(fftref::Bits(n));
  std::vector<float> re(x.size()), im(x.size());
  for (int32_t i = 0; i < n; ++i) {
    // For n = 4 the table is 0, 2, 1, 3, so elements 1 and 2 change places before the transform.
    re[size_t(order[size_t(i)])] = float(x[size_t(i)].real());
    im[size_t(order[size_t(i)])] = float(x[size_t(i)].imag());
  }
  FftTestAccess::FFT1D(n, re.data(), im.data(), inverse);
  std::vector<Complex> out(x.size());
  for (size_t i = 0; i < x.size(); ++i) out[i] = Complex(re[i], im[i]);
  return out;
}

TEST(FftFrame, ReverseBits) {
  // In three bits 001 reversed is 100, which is 4, and 110 becomes 011, which is 3. With zero bits
  // the result is 0 whatever the value.
  EXPECT_EQ(FftTestAccess::ReverseBits(1, 3), 4);
  EXPECT_EQ(FftTestAccess::ReverseBits(6, 3), 3);
  EXPECT_EQ(FftTestAccess::ReverseBits(5, 0), 0);
  EXPECT_EQ(fft::ReversalTable(0), std::vector<int32_t>{0});
  EXPECT_EQ(fft::ReversalTable(2), (std::vector<int32_t>{0, 2, 1, 3}));
}

TEST(FftFrame, SmallSequencesAreExact) {
  // 0, 1, 0, 0 gives the positive exponent: 1, i, -1, -i.
  const std::vector<Complex> out = Transform({0, 1, 0, 0}, false);
  const Complex want[4] = {{1, 0}, {0, 1}, {-1, 0}, {0, -1}};
  for (int i = 0; i < 4; ++i) {
    EXPECT_NEAR(out[size_t(i)].real(), want[i].real(), 1e-7) << i;
    EXPECT_NEAR(out[size_t(i)].imag(), want[i].imag(), 1e-7) << i;
  }
  // A constant: N v at index 0 and exact zeros elsewhere; an impulse: v everywhere.
  for (int32_t n : {1, 2, 8, 256}) {
    const std::vector<Complex> flat = Transform(std::vector<Complex>(size_t(n), 7.0), false);
    // Exact comparison is possible because every partial sum is a small whole number, at most 7 *
    // 256 = 1792, which a float holds without rounding.
    EXPECT_EQ(flat[0], Complex(7.0 * n, 0));
    for (int32_t k = 1; k < n; ++k) EXPECT_EQ(flat[size_t(k)], Complex(0, 0)) << n << " " << k;
    std::vector<Complex> impulse(size_t(n), 0.0);
    impulse[0] = 9;
    for (const Complex& v : Transform(impulse, false)) EXPECT_EQ(v, Complex(9, 0));
  }
}

TEST(FftFrame, MatchesDirectDftAndInvertsItself) {
  for (int32_t n : {2, 4, 16, 128, 1024}) {
    std::vector<Complex> x(static_cast<size_t>(n));
    uint32_t s = uint32_t(n);
    for (Complex& v : x) {
      // Seeded by the length, so each run sees the same data. Unsigned arithmetic wraps by
      // definition, and the top byte is used: real parts lie in 0 to 255, imaginary parts in -128
      // to 127.
      s = s * 1664525u + 1013904223u;
      const double a = double(s >> 24);
      s = s * 1664525u + 1013904223u;
      v = Complex(a, double(s >> 24) - 128);
    }
    const std::vector<Complex> got = Transform(x, false), want = fftref::Dft(x, +1);
    // Compared below with x itself, without a division by n, so the inverse transform must include
    // that scaling.
    const std::vector<Complex> back = Transform(got, true);
    double peak = 0;
    for (size_t k = 0; k < x.size(); ++k) peak = std::max(peak, std::abs(want[k]));
    for (size_t k = 0; k < x.size(); ++k) {
      // The allowed error grows with the largest output and with the number of butterfly stages,
      // log2(n): for n = 1024 it is 1e-5 of the peak.
      EXPECT_LT(std::abs(got[k] - want[k]), 1e-6 * peak * std::log2(n)) << n << " " << k;
      EXPECT_LT(std::abs(back[k] - x[k]), 1e-4) << n << " " << k;
    }
  }
}

TEST(FftFrame, LanesGiveTheBytesOfLoneSequences) {
  // Lines grouped 16 at a time must see exactly the arithmetic of one line alone.
  const int32_t n = 64, lanes = 16;
  const fft::Twiddles tw(n, false);
  std::vector<float> re(size_t(n * lanes)), im(re.size());
  // The data is not put into bit-reversed order, and need not be: both ways of running the
  // transform get the same order, and only their agreement is tested.
  for (size_t i = 0; i < re.size(); ++i) {
    re[i] = float((i * 37) % 251);
    im[i] = float((i * 11) % 13);
  }
  std::vector<float> groupedRe = re, groupedIm = im;
  fft::TransformLanes(tw, groupedRe.data(), groupedIm.data(), lanes, fft::ActiveForms());
  for (int32_t l = 0; l < lanes; ++l) {
    std::vector<float> r(static_cast<size_t>(n)), m(static_cast<size_t>(n));
    for (int32_t k = 0; k < n; ++k) {
      // Lanes are interleaved: element k of lane l is at k * lanes + l, so element 2 of lane 3 is
      // float 35.
      r[size_t(k)] = re[size_t(k * lanes + l)];
      m[size_t(k)] = im[size_t(k * lanes + l)];
    }
    FftTestAccess::FFT1D(n, r.data(), m.data(), false);
    for (int32_t k = 0; k < n; ++k) {
      // Compares bits rather than values, so 0 and -0, which are equal as floats, would count as a
      // difference.
      ASSERT_EQ(std::memcmp(&r[size_t(k)], &groupedRe[size_t(k * lanes + l)], sizeof(float)), 0);
      ASSERT_EQ(std::memcmp(&m[size_t(k)], &groupedIm[size_t(k * lanes + l)], sizeof(float)), 0);
    }
  }
}

TEST(FftFrame, TwoDimensionalPlaneMatchesDftAndParseval) {
  // 20 x 13 pads to 32 x 16; a 257 x 2 image keeps its padded columns zero.
  CImagePtr img = fftref::RandomImage(20, 13, 8, 3);
  const fft::ChannelLayout layout = fft::ChannelsOf(*img);
  std::vector<fft::Plane> planes = fft::MakePlanes(*img, layout, true, 16);
  fft::LoadChannels(*img, layout, planes, false);
  // Columns go first and only over the image's own width: the 12 padded columns hold zeros, whose
  // transform is zero. The row pass then has to cover all 16 rows, since the column pass spreads
  // values into the padded ones.
  fft::ColumnPass(planes, img->Width(), false, fft::ActiveForms());
  fft::RowPass(planes, fft::AllRows(16), false, fft::ActiveForms());
  const std::vector<double> x = fftref::Channel(*img, 1, 0);
  // The reference plane is 16 rows of 32 values, laid out row by row like the plane's Re and Im,
  // so one index serves both below.
  const std::vector<Complex> want = fftref::Dft2(std::vector<Complex>(x.begin(), x.end()), 16, 32, +1);
  double energyIn = 0, energyOut = 0;
  for (size_t i = 0; i < want.size(); ++i) {
    const Complex got(planes[0].Re[i], planes[0].Im[i]);
    EXPECT_LT(std::abs(got - want[i]), 0.05) << i;
    energyIn += x[i] * x[i];
    energyOut += std::norm(got);
  }
  // An unscaled forward transform multiplies the energy by the number of points, here 16 * 32 =
  // 512; dividing by it must leave 1.
  EXPECT_NEAR(energyOut / (energyIn * double(want.size())), 1.0, 1e-6);

  CImagePtr wide = fftref::RandomImage(257, 2, 8, 4);
  // The layout of the first image is reused, which holds because both are 8-bit. 257 columns are
  // one too many for 256, so the plane is 512 wide.
  std::vector<fft::Plane> w = fft::MakePlanes(*wide, layout, true, 2);
  EXPECT_EQ(w[0].Cols.Size, 512);
  fft::LoadChannels(*wide, layout, w, true);
  fft::ColumnPass(w, wide->Width(), false, fft::ActiveForms());
  // Checked before any row pass, which would spread values into these columns.
  for (int32_t r = 0; r < 2; ++r)
    for (int32_t c = 257; c < 512; ++c) ASSERT_EQ(w[0].Re[w[0].Index(r, c)], 0.0f);
}

}  // namespace

// Rounded halves to even and clamped, at the edges of the byte range and beyond it.
TEST(FftFrame, ResultToByteRoundsAndClamps) {
  const struct {
    double v;
    int expected;
  } cases[] = {{std::nan(""), 0}, {-INFINITY, 0}, {-1e300, 0}, {-0.5, 0},  {-0.49, 0},     {0.5, 0},
               {1.5, 2},          {2.5, 2},       {254.5, 254}, {255.49, 255}, {255.5, 255}, {1e300, 255},
               {INFINITY, 255}};
  // The cast to int makes a failure print a number instead of a character.
  for (const auto& c : cases) EXPECT_EQ(int(fft::ResultToByte(c.v)), c.expected) << c.v;
}
