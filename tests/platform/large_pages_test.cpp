#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "platform/dib_section.h"
#include "platform/large_pages.h"

namespace {

// The kernel's flags of the mapping that holds `p`, from /proc/self/smaps ("hg" marks
// memory advised for 2 MB pages).
std::string MappingFlags(const void* p) {
  std::ifstream smaps("/proc/self/smaps");
  std::string line;
  bool inside = false;
  while (std::getline(smaps, line)) {
    const std::string first = line.substr(0, line.find(' '));
    if (!first.empty() && first.back() != ':') {
      // A mapping's head line: "from-to perms ...".
      uintptr_t from = 0, to = 0;
      inside = std::sscanf(first.c_str(), "%lx-%lx", &from, &to) == 2 && uintptr_t(p) >= from && uintptr_t(p) < to;
    } else if (inside && first == "VmFlags:") {
      return line;
    }
  }
  return {};
}

bool AdvisedHuge(const void* p) {
  std::istringstream flags(MappingFlags(p));
  std::string f;
  while (flags >> f)
    if (f == "hg") return true;
  return false;
}

// The sanitizer's allocator stays in charge (gcc and clang say so differently).
#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define TL_SANITIZER_ALLOCATOR 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__) || defined(TL_SANITIZER_ALLOCATOR)
constexpr bool kOwnOperatorNew = false;
#else
constexpr bool kOwnOperatorNew = true;
#endif

TEST(LargePages, PixelSizedBlocksAreAdvisedAndSmallOnesAreNot) {
  constexpr size_t kBlock = size_t(36) << 20;
  std::unique_ptr<uint8_t[]> buffer(new uint8_t[kBlock]);
  if (kOwnOperatorNew) {
    EXPECT_TRUE(AdvisedHuge(buffer.get() + kBlock / 2));
  }
  auto section = platform::DibSection::CreateUninitialized(4000, 3000, 24);
  ASSERT_TRUE(section);
  EXPECT_TRUE(AdvisedHuge(section->Bits() + section->ByteSize() / 2));

  // Below the threshold nothing is asked for; a null block is left alone.
  void* small = std::malloc(platform::kLargePageBlock - 4096);
  platform::AdviseLargePages(small, platform::kLargePageBlock - 4096);
  EXPECT_FALSE(AdvisedHuge(static_cast<uint8_t*>(small) + 8192));
  std::free(small);
  platform::AdviseLargePages(nullptr, kBlock);
}

}  // namespace
