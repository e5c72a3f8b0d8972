// The tent blur's and the photocopy's wide paths against their plain loops (their pinned
// rows are in blur_cases.cpp and sketch_cases.cpp).
#include <gtest/gtest.h>

#include <vector>

#include "image/cimage.h"
#include "support/pinned_checksums.h"

namespace {

using namespace golden;

// The tent blur's and the photocopy's wide paths against their plain loops, on a picture
// whose rows and strips end in part sets of lanes.
TEST(TentBlurLanes, WideLanesGiveThePlainBytes) {
  const std::vector<PinnedCase> cases = {
      {"Gaussian 7", [](CImage& i) { i.GaussianBlur(7); }},
      {"Gaussian 300", [](CImage& i) { i.GaussianBlur(300); }},
      {"TiltShift 12 30 20 5", [](CImage& i) { i.TiltShift(12, 30, 20, 5); }},
      {"PhotoCopy 9 30", [](CImage& i) { i.PhotoCopy(9, 30, 0xFFFFFF, 0x203040); }},
  };
  ExpectLanesMatchPlain(cases, [](Fmt f) { return NoisyRamps(f, 517, 389, 99, 2, 3, 63); });
}

}  // namespace
