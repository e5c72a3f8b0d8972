#pragma once
// Checksums of named operations pinned for each painted format, whole and under a soft
// selection: a faster loop must give these bytes. With TL_GOLDEN_PRINT set the rows are
// printed instead of checked, ready to paste.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "image/cimage.h"
#include "image/selection/cselection.h"
#include "platform/clock.h"
#include "platform/rnd.h"
#include "support/golden_table.h"

namespace pinned {

struct Case {
  const char* name;
  std::function<void(CImage&)> run;
};

struct Expected {
  const char* name;
  golden::Fmt format;
  golden::Sel selection;
  uint32_t checksum;
};

// The checksum of a case run on the test's picture of a format with a selection.
using ChecksumOf = std::function<uint32_t(const Case&, golden::Fmt, golden::Sel)>;

// A 263 x 71 picture of the format (wide enough for every row loop's full and partial
// strides): byte c of pixel (x, y) is value(x, y, c, noise), noise 0 .. 31 drawn in order
// from `seed`.
using PictureByte = std::function<int32_t(int32_t x, int32_t y, int32_t c, int32_t noise)>;
inline CImagePtr Picture(golden::Fmt format, uint32_t seed, const PictureByte& value) {
  CImagePtr img = golden::Fixture(format, 263, 71);
  const int32_t bpp = format == golden::Grey8 ? 1 : (format == golden::Rgb24 ? 3 : 4);
  uint32_t s = seed;
  for (int32_t y = 0; y < img->Height(); ++y)
    for (int32_t x = 0; x < img->Width(); ++x)
      for (int32_t c = 0; c < bpp; ++c) {
        s = s * 1664525u + 1013904223u;
        img->Pointer()[int64_t(y) * img->Stride() + x * bpp + c] = uint8_t(value(x, y, c, int32_t((s >> 24) & 31)));
      }
  return img;
}

// The checksum of a case run on picture(format) under the selection, with the generator
// seeded and the clock frozen.
inline ChecksumOf SeededChecksums(CImagePtr (*picture)(golden::Fmt)) {
  return [picture](const Case& c, golden::Fmt format, golden::Sel selection) {
    CImagePtr img = picture(format);
    CSelection sel;
    golden::Select(*img, sel, selection);
    platform::Clock::FreezeSecondsSinceMidnight(5000.25f);
    platform::Rnd::Seed(1234);
    c.run(*img);
    platform::Clock::UnfreezeSecondsSinceMidnight();
    return golden::Checksum(img);
  };
}

// Rows in the order case, format (grey, 24-bit, 32-bit), selection (whole, soft).
inline void ExpectPinnedChecksums(const std::vector<Case>& cases, const std::vector<Expected>& expected,
                                  const ChecksumOf& checksumOf) {
  using namespace golden;
  const bool print = std::getenv("TL_GOLDEN_PRINT") != nullptr;
  const Fmt formats[] = {Grey8, Rgb24, Argb32};
  const Sel selections[] = {Whole, SoftEllipse};
  size_t next = 0;
  for (const Case& c : cases)
    for (Fmt f : formats)
      for (Sel s : selections) {
        const uint32_t got = checksumOf(c, f, s);
        if (print) {
          std::printf("    {\"%s\", %s, %s, 0x%08Xu},\n", c.name, NameOf(f), NameOf(s), got);
          continue;
        }
        ASSERT_LT(next, expected.size()) << "no pinned row for " << c.name;
        const Expected& e = expected[next++];
        EXPECT_EQ(std::string(e.name), c.name);
        EXPECT_EQ(e.format, f);
        EXPECT_EQ(e.selection, s);
        EXPECT_EQ(e.checksum, got) << c.name << " " << NameOf(f) << " " << NameOf(s);
      }
  if (!print) {
    EXPECT_EQ(next, expected.size());
  }
}

}  // namespace pinned
