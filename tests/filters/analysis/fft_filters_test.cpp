// The frequency-domain filters against a double-precision pipeline of direct DFTs.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstring>
#include <functional>
#include <vector>

#include "filters/analysis/fft_reference.h"
#include "image/cimage.h"
#include "image/ops/thread_pool.h"
#include "image/selection/cselection.h"

namespace {

using fftref::Complex;

// Pairs a filter call with the factor the reference applies to each frequency, so one comparison
// routine serves every filter.
struct Filter {
  const char* Name;
  std::function<bool(CImage&)> Run;
  // d2 is the squared distance from the zero frequency; colour is true for images of more than one
  // channel, and only the high-pass formula depends on it.
  std::function<double(double d2, bool colour)> Factor;  // the reference's own formulas
};

// Low-pass response, 1 at the zero frequency and 1 / 1.414, about 0.707, at distance c. A cut-off
// of 0 is handled apart, because 0 / 0 would give NaN at the zero frequency. As c is a double,
// even INT_MIN can be squared without overflow.
double Low(double d2, double c) { return c == 0 ? (d2 == 0 ? 1 : 0) : 1 / (1 + 0.414 * d2 / (c * c)); }

Filter LowPass(int32_t t) {
  return {"low-pass", [t](CImage& i) { return i.FFTButterworthHighOrLowPass(t, false); },
          [t](double d2, bool) { return Low(d2, t); }};
}
Filter HighPass(int32_t t) {
  return {"high-pass", [t](CImage& i) { return i.FFTButterworthHighOrLowPass(t, true); },
          [t](double d2, bool colour) {
            // In colour the added 1 keeps part of the zero frequency. For t = 250 the term is
            // 0.000212 * 62500 = 13.25, so the factor there is 1 / 14.25 and a flat 200 becomes
            // 14. In grey that frequency is dropped and the same row becomes 0.
            if (colour) return 1 / (1 + 0.000212 * double(t) * t / (d2 + 1));
            return d2 == 0 ? 0.0 : 1 / (1 + 0.000212 * double(t) * t / d2);
          }};
}
Filter Retrorse(int32_t f, int32_t t, int32_t c) {
  // Where the response in percent falls below t, the constant c percent replaces it: with t = 60
  // and c = 30, h = 0.5 gives 0.3, while h = 0.7 stays as it is.
  return {"inverse", [=](CImage& i) { return i.FFTRetrorseFilter(f, t, c); },
          [=](double d2, bool) { const double h = Low(d2, f); return t > 100 * h ? c * 0.01 : h; }};
}
Filter Wiener(int32_t f, int32_t c, bool pse) {
  return {pse ? "pse" : "wiener", [=](CImage& i) { return i.FFTWienerFilter(f, c, pse); },
          [=](double d2, bool) {
            // At the zero frequency h is 1 for any cut-off. With c = 5 the factor is then 1 / 1.05
            // or, for pse, 1 / sqrt(1.05), which turns a flat 200 into 190 or 195.
            const double h = Low(d2, f);
            return pse ? 1 / std::sqrt(c * 0.01 + h * h) : h / (c * 0.01 + h * h);
          }};
}
Filter MinPower(int32_t t) {
  // The second term of the denominator vanishes at the zero frequency, where h is 1, so flat areas
  // keep their value.
  return {"least-squares", [t](CImage& i) { return i.FFTMinPowerFilter(t); },
          [t](double d2, bool) { const double h = Low(d2, t); return h / (h * h + 0.000188495556 * std::sqrt(d2)); }};
}

// The filtered channel before rounding: the distance wraps around the plane.
std::vector<double> Reference(const CImage& img, int32_t bpp, int32_t ch, const Filter& f, bool colour) {
  const int32_t pw = fftref::Padded(img.Width()), ph = fftref::Padded(img.Height());
  const std::vector<double> x = fftref::Channel(img, bpp, ch);
  std::vector<Complex> g = fftref::Dft2(std::vector<Complex>(x.begin(), x.end()), ph, pw, +1);
  for (int32_t k = 0; k < ph; ++k)
    for (int32_t m = 0; m < pw; ++m) {
      // Frequencies past the middle stand for negative ones, so the distance is taken to the
      // nearer end: with ph = 8, row 7 is at distance 1, as row 1 is.
      const double dk = std::min(k, ph - k), dm = std::min(m, pw - m);
      double factor = f.Factor(dk * dk + dm * dm, colour);
      // A zero denominator or the root of a negative number ends here. Wiener(0, -100, false) has
      // -1 + 1 = 0 below the line at the zero frequency, so that frequency is removed.
      if (!std::isfinite(factor)) factor = 0;
      g[size_t(k) * pw + m] *= factor;
    }
  g = fftref::Dft2(g, ph, pw, -1);
  std::vector<double> out(g.size());
  // The forward and inverse sums are unscaled, so a round trip multiplies by the number of points;
  // this divides it out. The result keeps the padded size, pw values a row.
  for (size_t i = 0; i < g.size(); ++i) out[i] = g[i].real() / (double(pw) * ph);
  return out;
}

int32_t Bpp(const CImage& img) {
  return img.PixelFormat() == PixelFormat8bppGray ? 1 : (img.PixelFormat() == PixelFormat24bppRGB ? 3 : 4);
}

// Compares every byte; returns how many needed the tolerance of a value near a half.
int32_t ExpectMatches(const CImage& before, const CImage& after, const Filter& f, double eps) {
  // The fourth byte of a 32-bit pixel is not compared here. pw is needed because the reference
  // rows are as wide as the padded plane, not as the image.
  const int32_t bpp = Bpp(before), channels = bpp == 1 ? 1 : 3, pw = fftref::Padded(before.Width());
  int32_t loose = 0;
  for (int32_t ch = 0; ch < channels; ++ch) {
    const std::vector<double> ref = Reference(before, bpp, ch, f, channels == 3);
    for (int32_t y = 0; y < before.Height(); ++y)
      for (int32_t x = 0; x < before.Width(); ++x) {
        const uint8_t got = after.Pointer()[int64_t(y) * after.Stride() + x * bpp + ch];
        const double want = ref[size_t(y) * pw + x];
        if (fftref::Exactly(got, want, fftref::RoundClamp)) continue;
        // Counts each byte that is not the exact rounding, including those that then fail the
        // tolerance, so callers can limit the total.
        ++loose;
        EXPECT_TRUE(fftref::Agrees(got, want, eps, fftref::RoundClamp))
            << f.Name << " ch " << ch << " at " << x << "," << y << ": " << int(got) << " for " << want;
      }
  }
  return loose;
}

// Each value goes to every colour channel of a one-row image; values must not be empty.
CImagePtr Row(const std::vector<uint8_t>& values, int32_t bits) {
  CImagePtr img = CImage::New();
  img->CreateNewImage(int32_t(values.size()), 1, bits, 0);
  const int32_t bpp = bits / 8;
  for (size_t i = 0; i < values.size(); ++i)
    for (int32_t ch = 0; ch < std::min(bpp, 3); ++ch) img->Pointer()[i * size_t(bpp) + size_t(ch)] = values[i];
  return img;
}

std::vector<uint8_t> Channel0(const CImage& img) {
  std::vector<uint8_t> out;
  const int32_t bpp = Bpp(img);
  for (int32_t x = 0; x < img.Width(); ++x) out.push_back(img.Pointer()[x * bpp]);
  return out;
}

TEST(FftFilters, PinnedRows) {
  struct Case { Filter f; std::vector<uint8_t> in, out; int32_t bits; };
  // The six-pixel row pads to eight, so a flat 200 meets zeros at its ends and the low-pass
  // darkens them to 151. Rows of 1, 2 or 4 pixels need no padding and stay flat.
  const std::vector<Case> cases = {
      {LowPass(1), {0, 100, 200, 50}, {21, 100, 163, 65}, 8},
      {HighPass(250), {0, 100, 200, 50}, {0, 0, 10, 0}, 8},
      {Wiener(1, 5, false), {0, 100, 200, 50}, {0, 91, 236, 27}, 8},
      {LowPass(1), {200, 200, 200, 200, 200, 200}, {151, 186, 195, 195, 186, 151}, 8},
      // Flat powers of two hold only the zero frequency.
      {LowPass(1), {200, 200, 200, 200}, {200, 200, 200, 200}, 8},
      {MinPower(3), {200, 200, 200, 200}, {200, 200, 200, 200}, 24},
      {Retrorse(250, 100, 20), {200, 200, 200, 200}, {200, 200, 200, 200}, 8},
      {Wiener(250, 5, false), {200, 200}, {190, 190}, 8},
      {Wiener(250, 5, true), {200}, {195}, 24},
      {HighPass(250), {200, 200}, {14, 14}, 24},
      {HighPass(250), {200, 200}, {0, 0}, 8},
  };
  for (const Case& c : cases) {
    CImagePtr img = Row(c.in, c.bits);
    EXPECT_TRUE(c.f.Run(*img));
    EXPECT_EQ(Channel0(*img), c.out) << c.f.Name << " on " << c.in.size() << " pixels of " << c.bits << " bits";
  }
}

TEST(FftFilters, SmallRandomImagesGiveTheReferenceBytes) {
  const Filter filters[] = {LowPass(1), LowPass(3), HighPass(250), HighPass(7), Retrorse(2, 60, 30),
                            Retrorse(250, 25, 20), Wiener(2, 5, false), Wiener(3, 20, true), MinPower(2)};
  struct Size { int32_t w, h, bits; };
  for (const Size& s : {Size{5, 3, 8}, Size{8, 8, 24}, Size{7, 6, 32}, Size{1, 9, 8}})
    for (const Filter& f : filters) {
      // The seed depends on the size alone, so every filter meets the same pixels.
      CImagePtr before = fftref::RandomImage(s.w, s.h, s.bits, uint32_t(s.w + 7 * s.h));
      CImagePtr after = before->CloneImage();
      ASSERT_TRUE(f.Run(*after));
      // A count of 0 demands the exact rounding of the reference for every colour byte; no
      // tolerance is used up.
      EXPECT_EQ(ExpectMatches(*before, *after, f, 0), 0) << f.Name << " " << s.w << "x" << s.h << "x" << s.bits;
      if (s.bits == 32) {
        // Offset 3 of each four bytes is the alpha, which the filters must leave alone. Rows of
        // 4-byte pixels have no padding, so one step of 4 runs through the whole buffer.
        for (int32_t i = 3; i < after->Stride() * s.h; i += 4) ASSERT_EQ(after->Pointer()[i], before->Pointer()[i]);
      }
    }
}

TEST(FftFilters, LargerImagesDifferOnlyAtHalves) {
  CImagePtr before = fftref::RandomImage(70, 33, 24, 11);
  for (const Filter& f : {LowPass(5), Wiener(9, 5, false), MinPower(12)}) {
    CImagePtr after = before->CloneImage();
    f.Run(*after);
    // At most 4 of the 70 * 33 * 3 = 6930 bytes may miss the exact rounding, and those must still
    // agree within 1e-3.
    EXPECT_LE(ExpectMatches(*before, *after, f, 1e-3), 4) << f.Name;
  }
}

TEST(FftFilters, ExtremeParametersGiveDefinedBytes) {
  // Cut-off 0 keeps only the zero frequency; a constant that cancels the denominator
  // drops that frequency instead of spreading NaN.
  const Filter filters[] = {LowPass(0), LowPass(INT_MAX), LowPass(INT_MIN), HighPass(0), HighPass(INT_MAX),
                            Retrorse(0, -5, -100), Retrorse(INT_MAX, INT_MAX, INT_MAX), Wiener(0, -100, false),
                            Wiener(1, -100, true), Wiener(INT_MAX, INT_MIN, false), MinPower(0), MinPower(INT_MAX)};
  for (const Filter& f : filters) {
    CImagePtr before = fftref::RandomImage(8, 4, 8, 21);
    CImagePtr after = before->CloneImage();
    ASSERT_TRUE(f.Run(*after));
    EXPECT_LE(ExpectMatches(*before, *after, f, 1e-3), 1) << f.Name;
  }
}

TEST(FftFilters, WholeImageRegardlessOfSelectionAndOnAnyThreadCount) {
  CImagePtr img = fftref::RandomImage(45, 19, 32, 8);
  CSelection sel;
  sel.CreateNewSelection(45, 19);
  sel.SetUseDefaultSetting(false);  // an empty mask: nothing selected
  img->SetSelection(&sel);
  CImagePtr many = img->CloneImage();
  // The same filter runs with one thread and with three on equal pixels, so any dependence on how
  // the work is split shows as differing bytes.
  ThreadPool::SetThreadCount(1);
  EXPECT_TRUE(img->FFTWienerFilter(4, 5, false));
  ThreadPool::SetThreadCount(3);
  EXPECT_TRUE(many->FFTWienerFilter(4, 5, false));
  ThreadPool::SetThreadCount(0);
  // sel is declared after img and so is destroyed first; detaching it keeps img from holding a
  // pointer to a dead object.
  img->SetSelection(nullptr);
  EXPECT_EQ(std::memcmp(img->Pointer(), many->Pointer(), size_t(img->Stride()) * 19), 0);
  // The same seed gives the same starting pixels, this time with no selection attached.
  CImagePtr plain = fftref::RandomImage(45, 19, 32, 8);
  plain->FFTWienerFilter(4, 5, false);
  EXPECT_EQ(std::memcmp(img->Pointer(), plain->Pointer(), size_t(img->Stride()) * 19), 0);
}

TEST(FftFilters, RowPaddingBytesStayAsTheyWere) {
  CImagePtr img = fftref::RandomImage(5, 3, 24, 4);  // 15 bytes a row in a stride of 16
  const CImagePtr before = img->CloneImage();
  img->FFTButterworthHighOrLowPass(2, true);
  for (int32_t y = 0; y < 3; ++y) EXPECT_EQ(img->Pointer()[y * 16 + 15], before->Pointer()[y * 16 + 15]);
}

}  // namespace
