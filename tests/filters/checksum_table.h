#pragma once
// Tables that pin the bytes of operations: each case runs on a picture of ramps that
// wrap round (sharp edges among smooth areas) with noise in every byte, alpha included,
// in each format and selection, with the generator seeded and the clock frozen, and its
// checksum must equal the pinned row. TL_GOLDEN_PRINT=1 prints the rows instead.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "image/cimage.h"
#include "image/ops/thread_pool.h"
#include "image/selection/cselection.h"
#include "platform/clock.h"
#include "platform/rnd.h"
#include "support/golden_table.h"

namespace checksums {

using golden::Fmt;
using golden::Sel;

struct Case {
  const char* name;
  std::function<void(CImage&)> run;
};

struct Expected {
  const char* name;
  Fmt format;
  Sel selection;
  uint32_t checksum;
};

struct Layout {
  int32_t Width, Height;
  std::vector<Fmt> Formats;
  std::vector<Sel> Selections;
  std::vector<int32_t> ThreadCounts;  // each case runs at each; empty: the pool as it is
};

inline CImagePtr Picture(Fmt format, int32_t width, int32_t height) {
  CImagePtr img = golden::Fixture(format, width, height);
  const int32_t bpp = format == golden::Grey8 ? 1 : (format == golden::Rgb24 ? 3 : 4);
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

inline uint32_t ChecksumOf(const Case& c, Fmt format, Sel selection, const Layout& layout) {
  CImagePtr img = Picture(format, layout.Width, layout.Height);
  CSelection sel;
  golden::Select(*img, sel, selection);
  platform::Clock::FreezeSecondsSinceMidnight(5000.25f);
  platform::Rnd::Seed(1234);
  c.run(*img);
  platform::Clock::UnfreezeSecondsSinceMidnight();
  return golden::Checksum(img);
}

inline void CheckTable(const std::vector<Case>& cases, const std::vector<Expected>& expected, const Layout& layout) {
  const bool print = std::getenv("TL_GOLDEN_PRINT") != nullptr;
  const std::vector<int32_t> threads = layout.ThreadCounts.empty() ? std::vector<int32_t>{-1} : layout.ThreadCounts;
  size_t next = 0;
  for (const Case& c : cases)
    for (Fmt f : layout.Formats)
      for (Sel s : layout.Selections) {
        if (print) {
          if (threads[0] >= 0) ThreadPool::SetThreadCount(threads[0]);
          std::printf("    {\"%s\", %s, %s, 0x%08Xu},\n", c.name, golden::NameOf(f), golden::NameOf(s),
                      ChecksumOf(c, f, s, layout));
          continue;
        }
        ASSERT_LT(next, expected.size()) << "no pinned row for " << c.name;
        const Expected& e = expected[next++];
        EXPECT_EQ(std::string(e.name), c.name);
        EXPECT_EQ(e.format, f);
        EXPECT_EQ(e.selection, s);
        for (int32_t t : threads) {
          if (t >= 0) ThreadPool::SetThreadCount(t);
          EXPECT_EQ(e.checksum, ChecksumOf(c, f, s, layout))
              << c.name << " " << golden::NameOf(f) << " " << golden::NameOf(s) << " threads " << t;
        }
      }
  if (!layout.ThreadCounts.empty()) ThreadPool::SetThreadCount(0);
  if (!print) {
    EXPECT_EQ(next, expected.size());
  }
}

}  // namespace checksums
