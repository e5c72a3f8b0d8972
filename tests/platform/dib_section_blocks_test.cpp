#include <gtest/gtest.h>

#include <memory>

#include "platform/dib_section.h"

namespace {

// Pixel blocks let go are taken again by the smallest kept block that fits: a picture and
// its slightly larger copy each find their own block, whichever was let go first.
TEST(DibSectionBlocks, LetGoBlocksAreTakenBackBySize) {
  // Sizes no other test uses, a megabyte and more, one row apart.
  const int32_t w = 1237, h = 881;
  auto picture = platform::DibSection::CreateUninitialized(w, h, 24);
  auto larger = platform::DibSection::CreateUninitialized(w, h + 1, 24);
  ASSERT_TRUE(picture && larger);
  const void* pictureMemory = picture->Bits();
  const void* largerMemory = larger->Bits();
  larger.reset();
  picture.reset();
  auto again = platform::DibSection::CreateUninitialized(w, h, 24);
  auto largerAgain = platform::DibSection::CreateUninitialized(w, h + 1, 24);
  ASSERT_TRUE(again && largerAgain);
  EXPECT_EQ(again->Bits(), pictureMemory);
  EXPECT_EQ(largerAgain->Bits(), largerMemory);
}

}  // namespace
