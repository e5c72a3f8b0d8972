// The golden rows of the other filters: a case, its run and the checksums pinned for each
// format and selection of its table (formats outermost). A faster loop must give these
// bytes. TL_GOLDEN_PRINT=1 prints the rows instead of checking them.
#include <gtest/gtest.h>

#include <vector>

#include "filters/case_pictures.h"
#include "filters/filter_cases.h"
#include "image/cimage.h"

namespace {

using namespace golden;

// Ramps with flat and stair-stepped patches, the generator seeded and the clock frozen.
const std::vector<CaseRow> kPatches = {
    {"MaxFilters 2 3", [](CImage& i) { i.MaxFilters(2, 3); },
     {0x415A90B3u, 0x808F795Au, 0x19A0C6DAu, 0xEF8B7D3Eu, 0x1AB33413u, 0x55B79BF1u}},
    {"MaxFilters 5 5", [](CImage& i) { i.MaxFilters(5, 5); },
     {0xF3B22F3Fu, 0x0B71EBACu, 0x765EE556u, 0xA1AECBFDu, 0x19B5EE8Bu, 0xC5763C8Au}},
    {"MaxFilters 50 30", [](CImage& i) { i.MaxFilters(50, 30); },
     {0x1BBC09B1u, 0xC4013ACAu, 0x2F91CA37u, 0x5ACB6FF6u, 0xDE7A5CAEu, 0xC1623273u}},
    {"MinFilters 5 1", [](CImage& i) { i.MinFilters(5, 1); },
     {0xB2A84E65u, 0xF4880D33u, 0x3FBD4F41u, 0x96CCC062u, 0xF2165A87u, 0xFDFF23E7u}},
    {"MinFilters 0 4", [](CImage& i) { i.MinFilters(0, 4); },
     {0x727AB26Bu, 0x7E248A2Fu, 0xF20B784Eu, 0x47D9E517u, 0x290617E3u, 0x7145935Au}},
    {"MinFilters 7 40", [](CImage& i) { i.MinFilters(7, 40); },
     {0x8391B558u, 0x290CDCAAu, 0x337D4C7Au, 0x9B17DDCCu, 0x2495A820u, 0x34326E7Cu}},
    {"Convolute mixed", [](CImage& i) { Kernel(i, kMixed, 10, 3); },
     {0x550EBF40u, 0x15A1A170u, 0xB20C70EBu, 0xB104CF3Bu, 0xF7076463u, 0x26F4724Eu}},
    {"Convolute edges", [](CImage& i) { Kernel(i, kEdges, -20, 7); },
     {0xA00D0143u, 0x725E38EFu, 0xBD8E23F0u, 0x4810C9CAu, 0x55DDE341u, 0xB995A3B1u}},
    {"Convolute negative divider", [](CImage& i) { Kernel(i, kMixed, 128, -4); },
     {0xEB1DC58Au, 0x864AAAF6u, 0x91608661u, 0xF0B9F76Fu, 0x3BA1AABBu, 0xEFCD89DEu}},
};

TEST(OtherCases, Patches) { ExpectRows(kPatches, SeededPatchSum); }

TEST(OtherCases, PatchesAtAnyThreadCount) { ExpectSameBytesAtAnyThreadCount(kPatches); }

}  // namespace
