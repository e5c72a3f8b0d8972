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
