#pragma once
// Tables that pin the result bytes of filters as checksums: one row a case, format and
// selection, in the order the cases, formats and selections are listed. A faster loop
// must give these bytes. TL_GOLDEN_PRINT=1 prints the rows instead of checking them.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "support/golden_table.h"

namespace golden {

// A named run of an operation on a picture.
struct PinnedCase {
  const char* name;
  std::function<void(CImage&)> run;
};

struct PinnedChecksum {
  const char* name;
  Fmt format;
  Sel selection;
  uint32_t checksum;
};

// A picture of the format (263 x 71 unless given): ramps that wrap round (sharp edges
// among smooth areas) with noise in every byte, alpha included.
inline CImagePtr NoisyRamps(Fmt format, int32_t width = 263, int32_t height = 71) {
  CImagePtr img = Fixture(format, width, height);
  const int32_t bpp = format == Grey8 ? 1 : (format == Rgb24 ? 3 : 4);
  uint32_t s = 12345;
  for (int32_t y = 0; y < img->Height(); ++y)
    for (int32_t x = 0; x < img->Width(); ++x)
      for (int32_t c = 0; c < bpp; ++c) {
        s = s * 1664525u + 1013904223u;
        img->Pointer()[int64_t(y) * img->Stride() + x * bpp + c] =
            uint8_t(x * (3 + c) + y * (5 - c) + int32_t((s >> 24) & 31));
      }
  return img;
}

// checksumOf(case, format, selection) for every case on 8-, 24- and 32-bit pictures,
// whole and under a soft ellipse, against `expected`.
inline void CheckPinnedChecksums(const std::vector<PinnedCase>& cases, const std::vector<PinnedChecksum>& expected,
                                 const std::function<uint32_t(const PinnedCase&, Fmt, Sel)>& checksumOf) {
  const bool print = std::getenv("TL_GOLDEN_PRINT") != nullptr;
  size_t next = 0;
  for (const PinnedCase& c : cases)
    for (Fmt f : {Grey8, Rgb24, Argb32})
      for (Sel s : {Whole, SoftEllipse}) {
        const std::string name = c.name;
        const uint32_t got = checksumOf(c, f, s);
        if (print) {
          std::printf("    {\"%s\", %s, %s, 0x%08Xu},\n", name.c_str(), NameOf(f), NameOf(s), got);
          continue;
        }
        ASSERT_LT(next, expected.size()) << "no pinned row for " << name;
        const PinnedChecksum& e = expected[next++];
        EXPECT_EQ(std::string(e.name), name);
        EXPECT_EQ(e.format, f);
        EXPECT_EQ(e.selection, s);
        EXPECT_EQ(e.checksum, got) << name << " " << NameOf(f) << " " << NameOf(s);
      }
  if (!print) {
    EXPECT_EQ(next, expected.size());
  }
}

}  // namespace golden
