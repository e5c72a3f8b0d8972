// The golden rows of the sharpen filters: a case, its run and the checksums pinned for each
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
    {"SharpByHistGram 1", [](CImage& i) { i.SharpByHistGram(1); },
     {0x2BB9428Fu, 0xD5536EADu, 0x35474CFFu, 0x90F12DCFu, 0xC43D3F0Eu, 0x8EC0365Au}},
    {"SharpByHistGram 5", [](CImage& i) { i.SharpByHistGram(5); },
     {0x3DCB150Bu, 0x7979BA45u, 0xD5F1302Eu, 0x9EE2F875u, 0x1164B956u, 0x8A81A847u}},
    {"SharpByHistGram 25", [](CImage& i) { i.SharpByHistGram(25); },
     {0xFA61E25Cu, 0xE09060C8u, 0xE6F5A727u, 0x975FF1C5u, 0x92D244B1u, 0xA02441F0u}},
    {"UnsharpMask 100 4 0", [](CImage& i) { Unsharp(i, 100, 4, 0); },
     {0x7E9D3905u, 0x82F4F962u, 0xD6FEE4ECu, 0xF8322907u, 0xC48E19CAu, 0xCC84C711u}},
    {"UnsharpMask 250 10 5", [](CImage& i) { Unsharp(i, 250, 10, 5); },
     {0x5E5188E7u, 0x7DDD7895u, 0x02F6D643u, 0xD255DA56u, 0x6B0B0F86u, 0xDA156586u}},
    {"UnsharpMask 37 1 2", [](CImage& i) { Unsharp(i, 37, 1, 2); },
     {0xA2B1C134u, 0x64AA5855u, 0x3076AC8Cu, 0xB87F8074u, 0xDF0490BFu, 0x84530FEDu}},
};

TEST(SharpenCases, Patches) { ExpectRows(kPatches, SeededPatchSum); }

TEST(SharpenCases, PatchesAtAnyThreadCount) { ExpectSameBytesAtAnyThreadCount(kPatches); }

}  // namespace
