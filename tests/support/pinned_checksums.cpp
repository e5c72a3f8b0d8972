#include "support/pinned_checksums.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace golden {

CImagePtr NoisyRamps(Fmt format, int32_t width, int32_t height, uint32_t seed, int32_t xStep, int32_t yStep,
                     uint32_t noise) {
  CImagePtr img = Fixture(format, width, height);
  const int32_t bpp = format == Grey8 ? 1 : (format == Rgb24 ? 3 : 4);
  uint32_t s = seed;
  for (int32_t y = 0; y < img->Height(); ++y)
    for (int32_t x = 0; x < img->Width(); ++x)
      for (int32_t c = 0; c < bpp; ++c) {
        s = s * 1664525u + 1013904223u;
        img->Pointer()[int64_t(y) * img->Stride() + x * bpp + c] =
            uint8_t(x * (xStep + c) + y * (yStep - c) + int32_t((s >> 24) & noise));
      }
  return img;
}

void ExpectPinned(const std::vector<PinnedCase>& cases, const std::vector<Fmt>& formats,
                  const std::vector<Sel>& selections,
                  const std::function<uint32_t(const PinnedCase&, Fmt, Sel)>& checksumOf,
                  const std::vector<PinnedRow>& rows) {
  const bool print = std::getenv("TL_GOLDEN_PRINT") != nullptr;
  size_t next = 0;
  for (const PinnedCase& c : cases)
    for (Fmt f : formats)
      for (Sel s : selections) {
        const uint32_t got = checksumOf(c, f, s);
        if (print) {
          std::printf("    {\"%s\", %s, %s, 0x%08Xu},\n", c.name, NameOf(f), NameOf(s), got);
          continue;
        }
        ASSERT_LT(next, rows.size()) << "no pinned row for " << c.name;
        const PinnedRow& e = rows[next++];
        EXPECT_EQ(std::string(e.name), c.name);
        EXPECT_EQ(e.format, f);
        EXPECT_EQ(e.selection, s);
        EXPECT_EQ(e.checksum, got) << c.name << " " << NameOf(f) << " " << NameOf(s);
      }
  if (!print) {
    EXPECT_EQ(next, rows.size());
  }
}

}  // namespace golden
