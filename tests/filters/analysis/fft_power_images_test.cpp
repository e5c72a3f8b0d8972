// The Fourier, Walsh and DCT spectra against direct double-precision sums.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "filters/analysis/fft_frame.h"
#include "filters/analysis/fft_memory_guard.h"
#include "filters/analysis/fft_reference.h"
#include "filters/analysis/transform_view_dct.h"
#include "image/cimage.h"
#include "image/ops/thread_pool.h"
#include "support/address_limit.h"
#include "support/recording_message_box.h"

namespace {

using fftref::Complex;

// Runs the image's Fourier, Walsh and DCT operations on small pictures and compares the resulting
// bytes with sums worked out in double precision. The enum picks an operation, RunSpectrum calls
// it in place, and the tests read the outcome through At. ExpectMatchesReference carries the main
// check: it pads each colour channel to powers of two, transforms it, takes the centred window and
// maps every value to a byte. The later tests cover colour offsets, thread counts, progress events
// and refusals; those that change process-wide settings or the message log must put them back for
// the tests that follow.
enum class Spectrum { Fourier, FourierInverse, Walsh, Dct, DctInverse };

// Transforms img in place and hands back the operation's own success flag. The fill argument
// reaches just the two Fourier cases; Walsh and DCT are given false whatever the caller passes.
bool RunSpectrum(CImage& img, Spectrum s, int32_t back = 0, bool fill = false) {
  switch (s) {
    case Spectrum::Fourier: return img.FourierTransform(fill, false, back, 0xFFFFFF);
    case Spectrum::FourierInverse: return img.FourierTransform(fill, true, back, 0xFFFFFF);
    case Spectrum::Walsh: return img.Walsh(false, false, back, 0xFFFFFF);
    case Spectrum::Dct: return img.DCT(false, false, back, 0xFFFFFF);
    case Spectrum::DctInverse: return img.DCT(false, true, back, 0xFFFFFF);
  }
  return false;
}

// Writes w bytes a row and steps by the stride, because a row may be longer than its pixels. The
// 64-bit offset keeps y times stride from overflowing on tall pictures.
CImagePtr Grey(int32_t w, int32_t h, uint8_t v) {
  CImagePtr img = CImage::New();
  img->CreateNewImage(w, h, 8, 0);
  for (int32_t y = 0; y < h; ++y) std::memset(img->Pointer() + int64_t(y) * img->Stride(), v, size_t(w));
  return img;
}

// Coordinates are not checked against the picture. Colour pictures must pass their bytes per
// pixel, since the default of 1 would address single bytes: x = 2, channel 2 at 3 bytes a pixel is
// byte 8 of the row.
uint8_t At(const CImage& img, int32_t x, int32_t y, int32_t bpp = 1, int32_t ch = 0) {
  return img.Pointer()[int64_t(y) * img.Stride() + x * bpp + ch];
}

TEST(FftSpectra, OnePixelImages) {
  struct Case { uint8_t v; uint8_t fourier, inverse, walsh, dct; };
  // A one-pixel plane transforms to itself, so each column shows the byte scaling alone. For v =
  // 1, Fourier gives 1 / 255 = 0 in integers, the inverse gives 1 x 255, Walsh 1 x 2000 clamped to
  // 255, and the DCT 1 x 10. Fourier first reaches 1 at v = 255.
  const Case cases[] = {{0, 0, 0, 0, 0}, {1, 0, 255, 255, 10}, {100, 0, 255, 255, 255}, {255, 1, 255, 255, 255}};
  for (const Case& c : cases) {
    const uint8_t want[] = {c.fourier, c.inverse, c.walsh, c.dct};
    const Spectrum kinds[] = {Spectrum::Fourier, Spectrum::FourierInverse, Spectrum::Walsh, Spectrum::Dct};
    for (int i = 0; i < 4; ++i) {
      CImagePtr img = Grey(1, 1, c.v);
      EXPECT_TRUE(RunSpectrum(*img, kinds[i]));
      EXPECT_EQ(At(*img, 0, 0), want[i]) << int(c.v) << " kind " << i;
    }
  }
}

TEST(FftSpectra, ConstantSquareShowsOnlyItsLowestFrequency) {
  for (Spectrum s : {Spectrum::Fourier, Spectrum::Walsh, Spectrum::Dct}) {
    CImagePtr img = Grey(256, 256, 77);
    RunSpectrum(*img, s);
    // The Fourier picture has its quadrants swapped, which moves frequency zero from the corner to
    // 256 / 2 = 128. Its sum, 77 x 65536, is far above 255 x 255 and so saturates; every other
    // frequency of a constant cancels to 0.
    const int32_t peak = s == Spectrum::Fourier ? 128 : 0;
    for (int32_t y = 0; y < 256; ++y)
      for (int32_t x = 0; x < 256; ++x)
        ASSERT_EQ(At(*img, x, y), (x == peak && y == peak) ? 255 : 0) << int(s) << " " << x << "," << y;
  }
}

TEST(FftSpectra, WindowsOfAPaddedImage) {
  // 300 x 200 pads to 512 x 256: every window starts at plane (28, 106), so the Fourier
  // zero frequency shows at (150, 100), and the lowest Walsh and DCT coefficients lie
  // outside the picture.
  CImagePtr f = Grey(300, 200, 200);
  // The quadrant swap adds half the plane to the window start: row 100 reads (100 + 28 + 128) mod
  // 256 = 0 and column 150 reads (150 + 106 + 256) mod 512 = 0.
  RunSpectrum(*f, Spectrum::Fourier);
  EXPECT_EQ(At(*f, 150, 100), 255);
  EXPECT_LT(At(*f, 0, 0), 255);
  // Every column of the constant picture is the same, and every row its column result
  // times one line: element (k, l) = column[k] x row[l].
  std::vector<double> column(256, 0.0), row(512, 0.0);
  // The level 200 goes into the column and plain ones into the row, so their product is the padded
  // picture, zero outside 300 x 200.
  std::fill(column.begin(), column.begin() + 200, 200.0);
  std::fill(row.begin(), row.begin() + 300, 1.0);
  const std::vector<double> dctColumn = fftref::Dct(column, false), dctRow = fftref::Dct(row, false);
  for (Spectrum s : {Spectrum::Walsh, Spectrum::Dct}) {
    CImagePtr img = Grey(300, 200, 200);
    RunSpectrum(*img, s);
    int32_t lit = 0;
    for (int32_t y = 0; y < 200; ++y)
      for (int32_t x = 0; x < 300; ++x) {
        const int32_t k = y + 28, l = x + 106;
        // The Walsh column sum is rounded to an integer before the row sum multiplies it, while
        // the DCT product is rounded once at the end. Moving that rounding would change the
        // expected bytes.
        const int32_t want =
            s == Spectrum::Walsh
                ? fftref::RoundClamp(std::fabs(std::nearbyint(fftref::WalshSum(column, k) / 256) *
                                               fftref::WalshSum(row, l) / 512) * 2000)
                : fftref::RoundClamp(std::fabs(dctColumn[size_t(k)] * dctRow[size_t(l)]) * 10);
        // Walsh must match exactly, as its divisions are by powers of two; the DCT may land on the
        // neighbouring byte.
        ASSERT_NEAR(At(*img, x, y), want, s == Spectrum::Dct ? 1 : 0) << int(s) << " at " << x << "," << y;
        lit += At(*img, x, y) != 0;
      }
    // Without this count, a picture where both the expected and actual bytes were all zero would
    // pass the comparison.
    EXPECT_GT(lit, 0) << int(s);
    EXPECT_LT(At(*img, 0, 0), 255) << int(s);  // the lowest coefficient would saturate
  }
}

// Every byte of `img` after spectrum `s` against the reference, channel by channel.
void ExpectMatchesReference(const CImage& before, const CImage& after, Spectrum s, int32_t back, bool fill) {
  const int32_t w = before.Width(), h = before.Height();
  const int32_t pw = fftref::Padded(w), ph = fftref::Padded(h);
  const int32_t bpp = before.PixelFormat() == PixelFormat8bppGray ? 1 : (before.PixelFormat() == PixelFormat24bppRGB ? 3 : 4);
  // The fourth byte of a 32-bit pixel is left out here; RandomImagesMatchDirectSums checks
  // separately that it is unchanged.
  const int32_t channels = bpp == 1 ? 1 : 3;
  // Channel 0 takes the high byte of the back colour, so 0x204080 gives 32, 64 and 128 for
  // channels 0, 1 and 2. A grey picture has channel 0 alone and gets 32.
  const int32_t backOf[3] = {(back >> 16) & 255, (back >> 8) & 255, back & 255};
  for (int32_t ch = 0; ch < channels; ++ch) {
    const std::vector<double> x = fftref::Channel(before, bpp, ch);
    std::vector<double> value(x.size());  // what each plane element shows, before rounding
    std::function<int32_t(double)> toByte;
    double eps = 1e-6;
    std::vector<int32_t> rowOf(static_cast<size_t>(h)), colOf(static_cast<size_t>(w));
    // The centred window of the padded plane; the Fourier spectrum's quadrants swapped.
    for (int32_t y = 0; y < h; ++y) rowOf[size_t(y)] = y + (ph - h) / 2;
    // The padding is split evenly around the window: a width of 13 in a plane of 16 starts at
    // column 1, one of 9 in 16 at column 3.
    for (int32_t i = 0; i < w; ++i) colOf[size_t(i)] = i + (pw - w) / 2;
    if (s == Spectrum::Fourier || s == Spectrum::FourierInverse) {
      std::vector<Complex> g(x.size());
      // With fill set, the imaginary part repeats the pixel value; otherwise it is zero. This
      // changes the spectrum, so both settings are tested.
      for (size_t i = 0; i < x.size(); ++i) g[i] = Complex(x[i], fill ? x[i] : 0.0);
      const bool inv = s == Spectrum::FourierInverse;
      g = fftref::Dft2(g, ph, pw, inv ? -1 : +1);
      for (size_t i = 0; i < g.size(); ++i) {
        // The inverse carries the whole 1 / (pw x ph) factor, and the forward sum stays unscaled.
        // The magnitude below is |Re| + |Im|, not the modulus: 3 + 4i counts as 7, not 5.
        if (inv) g[i] /= double(pw) * ph;
        value[i] = std::fabs(g[i].real()) + std::fabs(g[i].imag());
      }
      // The swap is applied to the window's indices and leaves the plane as it is. For h = 9 and
      // ph = 16, row y reads (y + 3 + 8) mod 16, so y = 5 shows frequency zero. A side of 1 shifts
      // by 0.
      for (int32_t& r : rowOf) r = (r + ph / 2) % ph;
      for (int32_t& c : colOf) c = (c + pw / 2) % pw;
      if (inv) {
        toByte = [](double m) { return fftref::RoundClamp(m * 255); };
        eps = 1e-6;
      } else {
        // Rounds first, then divides as integers, which truncates: 509.4 becomes 509 and gives 1,
        // while 509.6 becomes 510 and gives 2. The back colour is added before the cap at 255.
        toByte = [&, ch](double m) { return std::min<int32_t>(255, backOf[ch] + int32_t(std::nearbyint(m)) / 255); };
        // The unscaled forward sums grow with the plane, so they are allowed a wider error than
        // the other spectra.
        eps = 0.05;
      }
    } else if (s == Spectrum::Walsh) {
      // Columns, rounded to integers, then rows; 1 / (pw ph) in all.
      std::vector<double> cols(x.size(), 0.0);
      for (int32_t c = 0; c < pw; ++c) {
        std::vector<double> line(static_cast<size_t>(ph));
        for (int32_t r = 0; r < ph; ++r) line[size_t(r)] = x[size_t(r) * pw + c];
        // Rounding between the two passes is part of the expected result, so columns must come
        // before rows. A column sum of 3 over 8 rows rounds to 0 and adds nothing to the row pass;
        // halves go to the even integer under the default rounding mode.
        for (int32_t k = 0; k < ph; ++k) cols[size_t(k) * pw + c] = std::nearbyint(fftref::WalshSum(line, k) / ph);
      }
      for (int32_t k = 0; k < ph; ++k) {
        const std::vector<double> line(cols.begin() + k * pw, cols.begin() + (k + 1) * pw);
        for (int32_t l = 0; l < pw; ++l) value[size_t(k) * pw + l] = std::fabs(fftref::WalshSum(line, l) / pw);
      }
      toByte = [](double v) { return fftref::RoundClamp(v * 2000); };
      // The rounded columns are integers and pw is a power of two, so the doubles are exact and
      // the byte has to match with no margin.
      eps = 0;
    } else {
      const bool inv = s == Spectrum::DctInverse;
      std::vector<double> g = x;
      for (int32_t c = 0; c < pw; ++c) {
        std::vector<double> line(static_cast<size_t>(ph));
        for (int32_t r = 0; r < ph; ++r) line[size_t(r)] = g[size_t(r) * pw + c];
        line = fftref::Dct(line, inv);
        for (int32_t r = 0; r < ph; ++r) g[size_t(r) * pw + c] = line[size_t(r)];
      }
      for (int32_t k = 0; k < ph; ++k) {
        std::vector<double> line(g.begin() + k * pw, g.begin() + (k + 1) * pw);
        line = fftref::Dct(line, inv);
        for (int32_t l = 0; l < pw; ++l) value[size_t(k) * pw + l] = std::fabs(line[size_t(l)]);
      }
      // The back colour joins the scaled value before rounding and clamping: a coefficient of 1.26
      // on a back byte of 32 gives 44.6, shown as 45.
      toByte = [&, ch](double v) { return fftref::RoundClamp(v * 10 + backOf[ch]); };
      eps = 1e-4;
    }
    for (int32_t y = 0; y < h; ++y)
      for (int32_t i = 0; i < w; ++i) {
        const double v = value[size_t(rowOf[size_t(y)]) * pw + colOf[size_t(i)]];
        // A failed assertion returns from this helper alone, so the calling test goes on with its
        // next case.
        ASSERT_TRUE(fftref::Agrees(At(after, i, y, bpp, ch), v, eps, toByte))
            << "spectrum " << int(s) << " ch " << ch << " at " << i << "," << y << ": " << int(At(after, i, y, bpp, ch))
            << " for " << v;
      }
  }
}

TEST(FftSpectra, RandomImagesMatchDirectSums) {
  struct Case { int32_t w, h, bits; };
  // Sides of 1, sides that are already powers of two, and sides just above one: 17 x 9 pads to 32
  // x 16, while 16 x 8 gets no padding.
  const Case sizes[] = {{1, 7, 8}, {6, 1, 24}, {16, 8, 8}, {17, 9, 32}, {13, 5, 24}};
  const int32_t back = 0x204080;  // red 0x80, green 0x40, blue 0x20
  for (const Case& c : sizes)
    for (Spectrum s : {Spectrum::Fourier, Spectrum::FourierInverse, Spectrum::Walsh, Spectrum::Dct, Spectrum::DctInverse})
      for (bool fill : {false, true}) {
        // RunSpectrum ignores fill for Walsh and DCT, so a second round would repeat the first.
        if (fill && s != Spectrum::Fourier && s != Spectrum::FourierInverse) continue;
        CImagePtr before = fftref::RandomImage(c.w, c.h, c.bits, uint32_t(c.w * 31 + c.h));
        CImagePtr after = before->CloneImage();
        ASSERT_TRUE(RunSpectrum(*after, s, back, fill));
        SCOPED_TRACE(testing::Message() << c.w << "x" << c.h << "x" << c.bits << " fill " << fill);
        ExpectMatchesReference(*before, *after, s, back, fill);
        if (c.bits == 32) {
          for (int32_t y = 0; y < c.h; ++y)
            for (int32_t x = 0; x < c.w; ++x) ASSERT_EQ(At(*after, x, y, 4, 3), At(*before, x, y, 4, 3));
        }
      }
}

TEST(FftSpectra, BackColorFillsFlatAreasPerChannel) {
  CImagePtr colour = CImage::New();
  colour->CreateNewImage(4, 4, 24, 0);
  colour->FourierTransform(false, false, 0x204080, 0);
  EXPECT_EQ(At(*colour, 0, 0, 3, 0), 32);
  EXPECT_EQ(At(*colour, 0, 0, 3, 1), 64);
  EXPECT_EQ(At(*colour, 0, 0, 3, 2), 128);
  CImagePtr grey = Grey(4, 4, 0);
  grey->FourierTransform(false, false, 0x204080, 0);
  EXPECT_EQ(At(*grey, 0, 0), 32);
  CImagePtr negative = Grey(4, 4, 0);
  // A negative back colour must clamp to 0 here; masking its high byte would have shown 255.
  negative->DCT(false, false, -1, 0);
  EXPECT_EQ(At(*negative, 0, 0), 0);
}

TEST(FftSpectra, DctPlaneInverseRestoresThePlane) {
  CImagePtr img = fftref::RandomImage(32, 16, 8, 9);
  const fft::ChannelLayout layout = fft::ChannelsOf(*img);
  std::vector<fft::Plane> planes = fft::MakePlanes(*img, layout, false, 16);
  fft::LoadChannels(*img, layout, planes, false);
  // Copied after loading and before the first transform, because DctPlane overwrites the plane it
  // is given.
  const std::vector<float> original(planes[0].Re.begin(), planes[0].Re.end());
  fft::DctPlane(planes[0], 32, false);
  fft::DctPlane(planes[0], 32, true);
  for (size_t i = 0; i < original.size(); ++i) ASSERT_NEAR(planes[0].Re[i], original[i], 2e-3) << i;
}

TEST(FftSpectra, SameBytesOnOneThreadAndMany) {
  for (Spectrum s : {Spectrum::Fourier, Spectrum::Walsh, Spectrum::Dct}) {
    CImagePtr one = fftref::RandomImage(203, 77, 24, 5), many = one->CloneImage();
    ThreadPool::SetThreadCount(1);
    RunSpectrum(*one, s);
    ThreadPool::SetThreadCount(4);
    RunSpectrum(*many, s);
    // Reset ahead of the assertion, since a failing ASSERT leaves the test at once and would carry
    // the count of 4 into later tests.
    ThreadPool::SetThreadCount(0);
    ASSERT_EQ(std::memcmp(one->Pointer(), many->Pointer(), size_t(one->Stride()) * 77), 0) << int(s);
  }
}

// Keeps progress events as text, in order, and clones the picture at each start, so AtStart holds
// the state at the latest one. Img is not owned and must be set before the recorder is added as a
// listener, because ProgressStart dereferences it.
class Recorder : public IImageEvents {
 public:
  CImage* Img = nullptr;
  std::vector<std::string> Events;
  CImagePtr AtStart;
  void ProgressStart(bool, const std::string& name, int32_t kind) override {
    Events.push_back("start " + name + " " + std::to_string(kind));
    AtStart = Img->CloneImage();
  }
  void ProgressEnd(bool, const std::string& name, int32_t, const std::string& info) override {
    Events.push_back("end " + name + info);
  }
};

TEST(FftSpectra, OneStepAnnouncedBeforeAnyPixelChanges) {
  CImagePtr img = fftref::RandomImage(9, 5, 24, 2);
  const CImagePtr original = img->CloneImage();
  Recorder rec;
  rec.Img = img.get();
  img->AddListener(&rec);
  img->Walsh(false, false, 0, 0);
  // The recorder is declared after the picture and so is destroyed first; it has to be detached
  // before that.
  img->RemoveListener(&rec);
  EXPECT_EQ(rec.Events, (std::vector<std::string>{"start 沃尔什变换 0", "end 沃尔什变换"}));
  ASSERT_TRUE(rec.AtStart);
  EXPECT_EQ(std::memcmp(rec.AtStart->Pointer(), original->Pointer(), size_t(img->Stride()) * 5), 0);
}

TEST(FftSpectra, RefusesLowBitDepthsAndPlanesBeyondMemory) {
  test::MessageBoxes().Clear();
  for (int32_t bits : {1, 4}) {
    CImagePtr img = fftref::RandomImage(8, 8, bits, 1);
    const CImagePtr original = img->CloneImage();
    Recorder rec;
    rec.Img = img.get();
    img->AddListener(&rec);
    EXPECT_FALSE(img->FourierTransform(false, false, 0, 0));
    EXPECT_TRUE(rec.Events.empty());
    img->RemoveListener(&rec);
    EXPECT_EQ(std::memcmp(img->Pointer(), original->Pointer(), size_t(img->Stride()) * 8), 0);
  }
  // One message for each of the two bit depths. The count is asserted first so that indexing the
  // list below stays in range.
  ASSERT_EQ(test::MessageBoxes().Shown.size(), 2u);
  EXPECT_EQ(test::MessageBoxes().Shown[0].Prompt, fft::LowBitDepthMessage("傅里叶变换"));

  // 4097 x 4097 pads to 8192 x 8192: 16 bytes of planes a padded pixel for grey.
  test::MessageBoxes().Clear();
  CImagePtr big = Grey(4097, 2, 9);
  EXPECT_GE(fft::FrequencyBytesNeeded(*big, {2}), int64_t(8192) * 4 * 8);
  CImagePtr tall = Grey(3, 4097, 9);
  EXPECT_GE(fft::FrequencyBytesNeeded(*tall, {2}), int64_t(8192) * 4 * 8);
  // The tall picture pads to 4 x 8192, or 32768 elements, so this allowance of 262144 bytes leaves
  // 8 bytes for each, half of what a grey plane takes.
  fft::SetAvailableMemoryForTests(int64_t(8192) * 4 * 8);
  Recorder rec;
  rec.Img = tall.get();
  tall->AddListener(&rec);
  EXPECT_FALSE(tall->FourierTransform(false, false, 0, 0));
  EXPECT_FALSE(tall->FFTMinPowerFilter(10));
  tall->RemoveListener(&rec);
  // Put back before the ASSERT below, which could otherwise end the test with the small allowance
  // still in force.
  fft::SetAvailableMemoryForTests(-1);
  EXPECT_TRUE(rec.Events.empty());
  EXPECT_EQ(At(*tall, 1, 4096), 9);
  ASSERT_EQ(test::MessageBoxes().Shown.size(), 2u);
  EXPECT_EQ(test::MessageBoxes().Shown[0].Prompt, "不能完成\"\"傅里叶变换\"\"命令,因为内存不足.");
  EXPECT_EQ(test::MessageBoxes().Shown[1].Prompt, "不能完成\"\"最小平方滤波\"\"命令,因为内存不足.");
  test::MessageBoxes().Clear();
}

// With the address space held to the picture and a few megabytes more, the planes of a
// 4097 x 4097 picture (over a hundred megabytes) cannot be had: every operation refuses
// before it starts, the picture as it was.
TEST(FftSpectra, PlanesThatCannotBeHadAreRefusedBeforeTheStart) {
  if (!test::AddressLimitAvailable()) GTEST_SKIP() << "no address limit under the sanitizers";
  test::MessageBoxes().Clear();
  CImagePtr img = Grey(4097, 4097, 9);
  // Cloned before the limit applies: the picture alone is over 16 million bytes, more than the 8
  // MB of headroom allowed later.
  const CImagePtr original = img->CloneImage();
  Recorder rec;
  rec.Img = img.get();
  img->AddListener(&rec);
  // The padded plane has 8192 x 8192 = 67108864 elements, which exceeds 8 MB even at one byte
  // each. The outer assertion covers setting the limit; the refusals are checked inside.
  ASSERT_TRUE(test::WithAddressLimit(uint64_t(8) << 20, [&] {
    EXPECT_FALSE(img->FourierTransform(false, false, 0, 0));
    EXPECT_FALSE(img->FFTButterworthHighOrLowPass(250, false));
  })) << "the address space could not be limited";
  img->RemoveListener(&rec);
  EXPECT_TRUE(rec.Events.empty());
  EXPECT_EQ(std::memcmp(img->Pointer(), original->Pointer(), size_t(img->Stride()) * 4097), 0);
  ASSERT_EQ(test::MessageBoxes().Shown.size(), 2u);
  EXPECT_EQ(test::MessageBoxes().Shown[0].Prompt, "不能完成\"\"傅里叶变换\"\"命令,因为内存不足.");
  EXPECT_EQ(test::MessageBoxes().Shown[1].Prompt, "不能完成\"\"布特沃斯滤波\"\"命令,因为内存不足.");
  test::MessageBoxes().Clear();
}

}  // namespace
