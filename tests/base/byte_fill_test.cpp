#include "base/byte_fill.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

namespace {

// Every length up to a few wide steps, at every start within a vector: the stretch
// takes the value and not one byte on either side changes.
TEST(ByteFill, FillsExactlyTheStretch) {
  std::vector<uint8_t> buffer(512);
  for (size_t start = 0; start < 33; ++start)
    for (size_t n = 0; n <= 400; ++n) {
      std::fill(buffer.begin(), buffer.end(), uint8_t(0x5A));
      FillBytes(ByteFill::FormsAt(Simd::Active()), buffer.data() + start, uint8_t(0xC3), n);
      for (size_t i = 0; i < buffer.size(); ++i)
        ASSERT_EQ(buffer[i], i >= start && i < start + n ? 0xC3 : 0x5A) << "start " << start << ", length " << n << ", byte " << i;
    }
}

}  // namespace
