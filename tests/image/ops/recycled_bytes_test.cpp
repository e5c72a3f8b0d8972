/*
 * Checks that a byte buffer gives its memory back for reuse when it is destroyed, and that buffers
 * alive together never share a block. Kept blocks outlive the buffers, so the tests that look at
 * reuse begin with DropKeptBlocks.
 */
#include "image/ops/recycled_bytes.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

constexpr size_t kLarge = size_t(8) << 20;

TEST(RecycledBytes, NextOperationTakesTheBlockGivenBack) {
  RecycledBytes::DropKeptBlocks();
  const uint8_t* first = nullptr;
  {
    RecycledBytes a(kLarge);
    first = a.data();
  }
  // A request 100 bytes smaller still fits the kept block, so the address repeats while size()
  // reports what was asked for.
  RecycledBytes b(kLarge - 100);
  EXPECT_EQ(b.data(), first);
  EXPECT_EQ(b.size(), kLarge - 100);
  // A block too small for the request is not handed out.
  RecycledBytes::DropKeptBlocks();
  { RecycledBytes small(kLarge); }
  RecycledBytes bigger(2 * kLarge);
  std::memset(bigger.data(), 1, bigger.size());  // the whole block is there to write
  EXPECT_EQ(bigger.size(), 2 * kLarge);
}

TEST(RecycledBytes, LiveBlocksNeverShareMemory) {
  RecycledBytes::DropKeptBlocks();
  std::vector<RecycledBytes> live;
  for (int i = 0; i < 4; ++i) {
    live.emplace_back(kLarge);
    std::memset(live.back().data(), i, kLarge);
  }
  // Gives back four blocks at once, so the three requests below can all be met from kept memory
  // and must still get different blocks.
  live.clear();
  RecycledBytes a(kLarge), b(kLarge), c(kLarge);
  EXPECT_NE(a.data(), b.data());
  EXPECT_NE(a.data(), c.data());
  EXPECT_NE(b.data(), c.data());
  // Moving hands the block over; the source is left empty.
  RecycledBytes moved(std::move(a));
  EXPECT_TRUE(a.empty());
  EXPECT_EQ(moved.size(), kLarge);
}

TEST(RecycledBytes, AssignCopiesTheBytes) {
  std::vector<uint8_t> from(kLarge + 3);
  for (size_t i = 0; i < from.size(); ++i) from[i] = uint8_t(i * 7);
  RecycledBytes b;
  b.assign(from.data(), from.data() + from.size());
  ASSERT_EQ(b.size(), from.size());
  EXPECT_EQ(std::memcmp(b.data(), from.data(), from.size()), 0);
  b.assign(from.data(), from.data() + 5);
  EXPECT_EQ(b.size(), 5u);
  EXPECT_EQ(b.data()[4], from[4]);
}

}  // namespace
