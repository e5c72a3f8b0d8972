// Small files that claim pictures of gigabytes: each is refused before its pixels are
// asked for, through the dispatch as the editor opens it.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "format_test_support.h"
#include "image/cimage.h"

using namespace formats_test;

namespace {

// The most address space a refusal may add to the process.
constexpr uint64_t kRoom = uint64_t(64) << 20;

// The process's peak address space so far (VmPeak), in bytes.
uint64_t PeakAddressSpace() {
  std::ifstream status("/proc/self/status");
  std::string field;
  while (status >> field) {
    if (field == "VmPeak:") {
      uint64_t kilobytes = 0;
      status >> kilobytes;
      return kilobytes << 10;
    }
  }
  return 0;
}

}  // namespace

// Each load runs in a fresh process, so the peak it reaches is its own: a reader that
// reserves the claimed picture first and gives up later fails here even when it
// returns false in the end.
TEST(ReaderBombs, FoundFilesAreRefusedWithinTheirMemory) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  for (const char* name : {"bmp/bmp_rle8_46340x46340.bmp", "sgi/sgi_rle_65532x7000_shared.sgi",
                           "tif/tif_grey_46340x46340_deflate.tif", "tif/tif_grey_46340x46340_unknown_code.tif",
                           "gif/gif_16000x16000_comment.gif"}) {
    SCOPED_TRACE(name);
    const std::string path = Fixture(name);
    EXPECT_EXIT(
        {
          const uint64_t before = PeakAddressSpace();
          CImage img;
          int32_t index = 0;
          const bool loaded = img.LoadPictureFromFile(path, index);
          const uint64_t grew = PeakAddressSpace() - before;
          std::fprintf(stderr, "loaded %d, peak grew by %llu bytes\n", int(loaded),
                       static_cast<unsigned long long>(grew));
          std::_Exit(!loaded && before > 0 && grew < kRoom ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
  }
}
