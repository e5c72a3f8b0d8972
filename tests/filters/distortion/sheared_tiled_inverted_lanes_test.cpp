// The shear, the glass tiles and the polar inversion with their wide lanes and without
// (their pinned rows are in distortion_cases.cpp).
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "filters/distortion/sample_cells.h"
#include "image/cimage.h"
#include "image/selection/cselection.h"
#include "support/pinned_checksums.h"

namespace {

using namespace golden;

// Runs `run` on a width x height picture of the format, byte i of its pixel memory
// byte(i), under the selection, once with the wide lanes and once without: both must
// give the same bytes, and change the picture.
void ExpectLanesMatchOneAtATime(const std::function<void(CImage&)>& run, Fmt f, int32_t width, int32_t height,
                                Sel selection, uint8_t (*byte)(int64_t)) {
  CImagePtr a = Fixture(f, width, height), b = Fixture(f, width, height);
  const int64_t bytes = int64_t(a->Stride()) * a->Height();
  for (int64_t i = 0; i < bytes; ++i) a->Pointer()[i] = b->Pointer()[i] = byte(i);
  CSelection sa, sb;
  Select(*a, sa, selection);
  Select(*b, sb, selection);
  const uint32_t before = Checksum(a);
  run(*a);
  {
    const Simd::ScopedCap plainOnly(Simd::kPlain);
    run(*b);
  }
  EXPECT_EQ(Checksum(a), Checksum(b)) << NameOf(f) << " " << width << " x " << height;
  EXPECT_NE(Checksum(a), before) << NameOf(f) << " " << width << " x " << height;
}

// The wide lanes settle most samples on their own and leave the rest to the one-at-a-time
// path (shear: nothing; tiles: tangents summed from a column's and a row's, with the
// library's where they cannot decide; polar inversion: wraps of far positions); on a
// larger picture with tangents near their poles and positions far off the image, both
// paths must give the same bytes.
TEST(ShearTileInversionLanes, LanesGiveTheBytesOfTheOneAtATimePath) {
  const std::function<void(CImage&)> runs[] = {
      [](CImage& i) { i.Tile(30, 40, 8); },   [](CImage& i) { i.Tile(77, 3, 100); },
      [](CImage& i) { i.Tile(180, 1, -100); }, [](CImage& i) { i.Tile(301, 9, 45); },
      [](CImage& i) { i.PolarInversion(100, 5, 1, 0, 0); },
      [](CImage& i) { i.PolarInversion(200, 3, 1, 2000, -900); },
      [](CImage& i) { i.PolarInversion(-200, 2, 0, -50, 30); },
      [](CImage& i) { i.PolarInversion(2000000000, 2, 1, 7, 3); },
      [](CImage& i) { i.Shear({{255, 0}, {0, 255}}, false); },
      [](CImage& i) { i.Shear({{0, 0}, {250, 60}, {3, 200}, {255, 255}}, true); },
      [](CImage& i) { i.Shear({{127, 0}, {255, 4}, {0, 8}, {127, 255}}, false); },
      [](CImage& i) { i.Shear({{127, 0}, {0, 2}, {255, 5}, {127, 255}}, true); },
      [](CImage& i) { i.Shear({{127, 0}, {128, 255}}, false); },
      [](CImage& i) { i.Shear({{255, 0}, {255, 255}}, false); },
  };
  for (const auto& run : runs)
    for (Fmt f : {Grey8, Rgb24, Argb32})
      ExpectLanesMatchOneAtATime(run, f, 613, 419, SoftEllipse, [](int64_t i) { return uint8_t(i * 7 + i / 613 * 3); });
}

// Pictures a few pixels across, where every sample wraps many times over or sits on the
// edge: each pixel its own value, so any index that differs shows.
TEST(ShearTileInversionLanes, NarrowPicturesGiveTheBytesOfTheOneAtATimePath) {
  const std::function<void(CImage&)> runs[] = {
      [](CImage& i) { i.PolarInversion(200, 5, 1, 0, 0); },  [](CImage& i) { i.PolarInversion(-200, 4, 1, 3, -2); },
      [](CImage& i) { i.PolarInversion(200, 3, 0, 1, 1); },  [](CImage& i) { i.PolarInversion(100, 1, 1, -40, 9); },
      [](CImage& i) { i.Shear({{255, 0}, {0, 255}}, false); }, [](CImage& i) { i.Shear({{0, 0}, {255, 255}}, true); },
      [](CImage& i) { i.Shear({{127, 0}, {255, 4}, {0, 8}, {127, 255}}, false); },
  };
  for (const auto& run : runs)
    for (Fmt f : {Grey8, Rgb24, Argb32})
      for (const int32_t w : {1, 2, 3, 5, 19})
        ExpectLanesMatchOneAtATime(run, f, w, 37, Whole, [](int64_t i) { return uint8_t(i * 29 + 11); });
}

}  // namespace
