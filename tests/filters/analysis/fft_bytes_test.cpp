// The bytes of the spectra and the frequency-domain filters pinned on a picture whose
// sides leave partial line blocks in both passes, at one thread and several. A faster
// transform must give these bytes. TL_GOLDEN_PRINT=1 prints the rows instead.
#include <gtest/gtest.h>

#include <vector>

#include "image/cimage.h"
#include "support/pinned_checksums.h"

namespace {

using namespace golden;

const std::vector<PinnedCase>& Cases() {
  static const std::vector<PinnedCase> cases = {
      {"Fourier", [](CImage& i) { i.FourierTransform(false, false, 0, 0x00FFFFFF); }},
      {"Fourier filled inverse", [](CImage& i) { i.FourierTransform(true, true, 0x00102030, 0x00F0E0D0); }},
      {"Walsh", [](CImage& i) { i.Walsh(false, false, 0, 0x00FFFFFF); }},
      {"DCT inverse", [](CImage& i) { i.DCT(true, true, 0x00203040, 0x00FFFFFF); }},
      {"Low-pass 30", [](CImage& i) { i.FFTButterworthHighOrLowPass(30, false); }},
      {"High-pass 250", [](CImage& i) { i.FFTButterworthHighOrLowPass(250, true); }},
      {"Inverse filter", [](CImage& i) { i.FFTRetrorseFilter(40, 50, 30); }},
      {"Wiener", [](CImage& i) { i.FFTWienerFilter(20, 5, false); }},
      {"Power spectrum equalisation", [](CImage& i) { i.FFTWienerFilter(20, 5, true); }},
      {"Least squares", [](CImage& i) { i.FFTMinPowerFilter(25); }},
  };
  return cases;
}

// The transforms run on the whole picture alone: one row a case and format.
const std::vector<PinnedRow> kExpected = {
    {"Fourier", Grey8, 0x459E30BBu},
    {"Fourier", Rgb24, 0xEF9D3E14u},
    {"Fourier", Argb32, 0xE4C75C9Bu},
    {"Fourier filled inverse", Grey8, 0xBB727BBBu},
    {"Fourier filled inverse", Rgb24, 0x9185DFDCu},
    {"Fourier filled inverse", Argb32, 0xD727D9C3u},
    {"Walsh", Grey8, 0x3DE3FE8Au},
    {"Walsh", Rgb24, 0xA4338BADu},
    {"Walsh", Argb32, 0xA3DFC48Bu},
    {"DCT inverse", Grey8, 0xAA92E2BFu},
    {"DCT inverse", Rgb24, 0xF2C11205u},
    {"DCT inverse", Argb32, 0x6F4B8EE6u},
    {"Low-pass 30", Grey8, 0x60B386BBu},
    {"Low-pass 30", Rgb24, 0x7D7B1B8Au},
    {"Low-pass 30", Argb32, 0x436DB948u},
    {"High-pass 250", Grey8, 0x4FB1FFFCu},
    {"High-pass 250", Rgb24, 0x2B34F02Au},
    {"High-pass 250", Argb32, 0xEB29EADAu},
    {"Inverse filter", Grey8, 0xA00E8828u},
    {"Inverse filter", Rgb24, 0xC3800579u},
    {"Inverse filter", Argb32, 0x884E8DE0u},
    {"Wiener", Grey8, 0x8693FAF7u},
    {"Wiener", Rgb24, 0x26511891u},
    {"Wiener", Argb32, 0xB6E65399u},
    {"Power spectrum equalisation", Grey8, 0x53737D8Cu},
    {"Power spectrum equalisation", Rgb24, 0x92F05075u},
    {"Power spectrum equalisation", Argb32, 0x89F924DEu},
    {"Least squares", Grey8, 0x6E847849u},
    {"Least squares", Rgb24, 0x06B6F8E4u},
    {"Least squares", Argb32, 0x691C1E81u},
};

// The bytes of one case on a picture that carries no selection.
uint32_t ChecksumOf(const PinnedCase& c, Fmt format, Sel) {
  CImagePtr img = NoisyRamps(format, 263, 71, 777, 2, 7, 63);
  c.run(*img);
  return Checksum(img);
}

TEST(FftBytes, EveryTransformAndFilterKeepsItsBytesAtAnyThreadCount) {
  ExpectPinned(Cases(), kExpected, ChecksumOf, {.selections = {Whole}, .threadCounts = {1, 4}});
}

}  // namespace
