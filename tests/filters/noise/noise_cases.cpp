// The golden rows of the noise filters: a case, its run and the checksums pinned for each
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
    {"Median 1 50", [](CImage& i) { i.Median(1, 50); },
     {0x69D4C5C3u, 0x46EFC62Eu, 0x43ADD5C9u, 0x8286D2ABu, 0x2CCDB0F6u, 0x389B20D1u}},
    {"Median 1 30", [](CImage& i) { i.Median(1, 30); },
     {0xA74ED6C0u, 0x96043015u, 0x5525AB84u, 0xD8778342u, 0xF8A4C619u, 0x39913489u}},
    {"Median 1 100", [](CImage& i) { i.Median(1, 100); },
     {0xA35BB2B9u, 0x95DA88B7u, 0x85C7E87Eu, 0xF5BD1049u, 0xFA76753Eu, 0xCE75639Du}},
    {"Median 2 50", [](CImage& i) { i.Median(2, 50); },
     {0x12B3F3D5u, 0xE3E3696Bu, 0x6242D103u, 0xC243EA0Du, 0x9901CDC0u, 0x9984E084u}},
    {"Median 5 50", [](CImage& i) { i.Median(5, 50); },
     {0xCEB2B621u, 0xD1E5C072u, 0x0C97C4C9u, 0x249AD940u, 0x836EBF11u, 0xC9524D96u}},
    {"Median 12 70", [](CImage& i) { i.Median(12, 70); },
     {0x34CFC65Au, 0xD8162C76u, 0xEF9714D6u, 0x509F7395u, 0x00AE091Fu, 0x5298E330u}},
    {"Median 40 20", [](CImage& i) { i.Median(40, 20); },
     {0x239C6597u, 0xE36311B2u, 0x9121F6FEu, 0xAABD4974u, 0xDC2BD90Cu, 0x78BB6B41u}},
    {"ReduceNoise 5 50", [](CImage& i) { i.ReduceNoise(5, 50); },
     {0x861A5E1Eu, 0x3DC1E4D9u, 0xC0FB55F9u, 0x3CCB0E02u, 0xBE9525F0u, 0x5FF65A5Fu}},
    {"ReduceNoise 1 200", [](CImage& i) { i.ReduceNoise(1, 200); },
     {0x838EB60Cu, 0x8156180Bu, 0x531F32CCu, 0x49D04A2Bu, 0xFC9C1882u, 0x0D98AAC0u}},
    {"ReduceNoise 12 100", [](CImage& i) { i.ReduceNoise(12, 100); },
     {0x8CA6CBB3u, 0x5C6BCA6Bu, 0x074B0116u, 0xBB58AEE4u, 0x1E14BB76u, 0xF80373A1u}},
    {"AntiAlias", [](CImage& i) { i.AntiAlias(); },
     {0xB05730AAu, 0x6FC9C241u, 0xA7B1D4B1u, 0xC0427CFDu, 0xD44FAC74u, 0xEA5FEF9Fu}},
};

TEST(NoiseCases, Patches) { ExpectRows(kPatches, SeededPatchSum); }

TEST(NoiseCases, PatchesAtAnyThreadCount) { ExpectSameBytesAtAnyThreadCount(kPatches); }

}  // namespace
