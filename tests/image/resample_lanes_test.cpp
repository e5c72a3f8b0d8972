// Resampling with the wide lanes against the plain loops: seeded random pictures of odd
// sizes in the formats the filters read, scaled up and down by odd factors, on 1, 2 and
// 8 threads, must come out byte for byte the same.
#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <vector>

#include "base/simd.h"
#include "image/cimage.h"
#include "image/ops/thread_pool.h"
#include "support/golden_table.h"

namespace {

std::vector<uint8_t> Bytes(const CImage& img) {
  std::vector<uint8_t> v(size_t(img.Stride()) * size_t(img.Height()));
  std::memcpy(v.data(), img.Pointer(), v.size());
  return v;
}

TEST(ResampleLanes, WideLanesGiveThePlainBytes) {
  using golden::Fmt;
  struct Size { int32_t W, H; };
  const Size targets[] = {{993, 291}, {579, 203}, {221, 65}, {401, 59}, {333, 331}};
  std::mt19937 rng(97);
  for (Fmt f : {golden::Grey8, golden::Rgb24, golden::Argb32, golden::Rgb555}) {
    CImagePtr src = golden::Fixture(f, 331, 97);
    for (int64_t i = 0; i < int64_t(src->Stride()) * src->Height(); ++i) src->Pointer()[i] = uint8_t(rng());
    for (const Size& t : targets)
      for (int32_t method : {3, 6}) {
        std::vector<uint8_t> expected;
        for (bool lanes : {false, true})
          for (int32_t threads : {1, 2, 8}) {
            const Simd::ScopedCap cap(lanes ? Simd::kAvx512Vbmi : Simd::kPlain);
            ThreadPool::SetThreadCount(threads);
            CImagePtr img = src->CloneImage();
            ASSERT_TRUE(img->Resample(t.W, t.H, method));
            if (expected.empty()) expected = Bytes(*img);
            else
              ASSERT_EQ(Bytes(*img), expected) << golden::NameOf(f) << " to " << t.W << " x " << t.H << " method "
                                               << method << " lanes " << lanes << " threads " << threads;
          }
      }
  }
  ThreadPool::SetThreadCount(0);
}

}  // namespace
