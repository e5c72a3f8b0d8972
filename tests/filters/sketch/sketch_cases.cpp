// The golden rows of the sketch filters: a case, its run and the checksums pinned for each
// format and selection of its table (formats outermost). A faster loop must give these
// bytes. TL_GOLDEN_PRINT=1 prints the rows instead of checking them.
#include <gtest/gtest.h>

#include <vector>

#include "filters/case_pictures.h"
#include "filters/filter_cases.h"
#include "image/cimage.h"

namespace {

using namespace golden;

// A 263 x 71 picture like a photograph's texture, whole and under a soft selection, on one thread and on five.
const std::vector<CaseRow> kWalkPicture = {
    {"PhotoCopy 16 20", [](CImage& i) { i.PhotoCopy(16, 20, 0xFFFFFF, 0); },
     {0x8D15B4E6u, 0xCD8B7FB8u, 0xD665695Eu, 0x4A98CDDEu, 0x4B066316u, 0x45628450u}},
    {"PhotoCopy 3 95 colours", [](CImage& i) { i.PhotoCopy(3, 95, 0x2040C0, 0x10F080); },
     {0x59C10B80u, 0x9EE9258Eu, 0x1AB37F56u, 0x411B1CF5u, 0x137B0B5Bu, 0x80CB32DDu}},
    {"PhotoCopy 51 2", [](CImage& i) { i.PhotoCopy(51, 2, 0xFFFFFF, 0x3366AA); },
     {0x62E924C9u, 0x260AF21Bu, 0x34A2F067u, 0x9C3B7A2Au, 0xBB575963u, 0x5266898Cu}},
    {"PhotoCopy 1 150", [](CImage& i) { i.PhotoCopy(1, 150, 0, 0xFFFFFF); },
     {0xF22E0C8Cu, 0xCE9AF713u, 0x8D952BC8u, 0x8D17F7CDu, 0x9700E803u, 0xBD80F2AEu}},
};

TEST(SketchCases, WalkPicture) { ExpectRows(kWalkPicture, WalkSum, {.threadCounts = {1, 5}}); }

// The same picture 420 rows tall, so planes blur in bands of row walks and tent windows lie inside it.
const std::vector<CaseRow> kTallWalkPicture = {
    {"PhotoCopy 16 20", [](CImage& i) { i.PhotoCopy(16, 20, 0xFFFFFF, 0); },
     {0xD0B5E07Fu, 0x21BD1DB1u, 0xEB9AB6FEu, 0xD1FE6E4Cu, 0x356F76CAu, 0x11551366u}},
    {"PhotoCopy 51 2", [](CImage& i) { i.PhotoCopy(51, 2, 0xFFFFFF, 0x3366AA); },
     {0xE2072BC4u, 0x58274B13u, 0x3955F621u, 0x8D3E4C53u, 0xD03E46E8u, 0xADFD1B13u}},
};

TEST(SketchCases, TallWalkPicture) { ExpectRows(kTallWalkPicture, TallWalkSum, {.threadCounts = {1, 5}}); }

}  // namespace
