// The golden rows of the analysis filters: a case, its run and the checksums pinned for each
// format and selection of its table (formats outermost). A faster loop must give these
// bytes. TL_GOLDEN_PRINT=1 prints the rows instead of checking them.
#include <gtest/gtest.h>

#include <vector>

#include "filters/case_pictures.h"
#include "filters/filter_cases.h"
#include "image/cimage.h"

namespace {

using namespace golden;

// Noisy ramps that carry no selection, on one thread and on four.
const std::vector<CaseRow> kUnselected = {
    {"Fourier", [](CImage& i) { i.FourierTransform(false, false, 0, 0x00FFFFFF); },
     {0x459E30BBu, 0xEF9D3E14u, 0xE4C75C9Bu}},
    {"Fourier filled inverse", [](CImage& i) { i.FourierTransform(true, true, 0x00102030, 0x00F0E0D0); },
     {0xBB727BBBu, 0x9185DFDCu, 0xD727D9C3u}},
    {"Walsh", [](CImage& i) { i.Walsh(false, false, 0, 0x00FFFFFF); }, {0x3DE3FE8Au, 0xA4338BADu, 0xA3DFC48Bu}},
    {"DCT inverse", [](CImage& i) { i.DCT(true, true, 0x00203040, 0x00FFFFFF); },
     {0xAA92E2BFu, 0xF2C11205u, 0x6F4B8EE6u}},
    {"Low-pass 30", [](CImage& i) { i.FFTButterworthHighOrLowPass(30, false); },
     {0x60B386BBu, 0x7D7B1B8Au, 0x436DB948u}},
    {"High-pass 250", [](CImage& i) { i.FFTButterworthHighOrLowPass(250, true); },
     {0x4FB1FFFCu, 0x2B34F02Au, 0xEB29EADAu}},
    {"Inverse filter", [](CImage& i) { i.FFTRetrorseFilter(40, 50, 30); }, {0xA00E8828u, 0xC3800579u, 0x884E8DE0u}},
    {"Wiener", [](CImage& i) { i.FFTWienerFilter(20, 5, false); }, {0x8693FAF7u, 0x26511891u, 0xB6E65399u}},
    {"Power spectrum equalisation", [](CImage& i) { i.FFTWienerFilter(20, 5, true); },
     {0x53737D8Cu, 0x92F05075u, 0x89F924DEu}},
    {"Least squares", [](CImage& i) { i.FFTMinPowerFilter(25); }, {0x6E847849u, 0x06B6F8E4u, 0x691C1E81u}},
};

TEST(AnalysisCases, Unselected) { ExpectRows(kUnselected, UnselectedSum, {.selections = {Whole}, .threadCounts = {1, 4}}); }

}  // namespace
