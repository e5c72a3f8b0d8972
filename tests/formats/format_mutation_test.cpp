#include <gtest/gtest.h>

#include <random>
#include <string>

#include "format_test_support.h"
#include "image/cimage.h"

using namespace formats_test;

namespace {

// Damaged copies of a good file: cut short, bytes flipped, fields of the first 80
// bytes (where the headers and directories lie) set to extreme values. Every one must
// be refused or loaded whole, no larger than the file could fill (run-length aside, a
// few bytes make at most one pixel each at 1 bit). Each is opened at a drawn frame.
void Mutate(const std::string& fixture, int cases, uint32_t seed) {
  DamageRun run;
  run.seed = seed;
  run.cases = cases;
  run.fieldBytes = 77;
  run.extremes = {0, 1, 0x7FFFFFFF, 0x80000000u, 0xFFFFFFFFu, 0x10000, 0xFFFF, 255, 256};
  run.pixelsPerByte = 65536;
  run.someLoad = true;
  RunDamagedFiles(ReadBytes(Fixture(fixture)), run, [](const std::string& path, CImage& img, std::mt19937& rnd) {
    int32_t index = int32_t(rnd() % 4);
    return img.LoadPictureFromFile(path, index);
  });
}

}  // namespace

TEST(FormatMutation, BitmapReaderSurvivesDamagedFiles) {
  Mutate("bmp/rgb24.bmp", 1200, 1);
  Mutate("bmp/rle8.bmp", 1200, 2);
  Mutate("bmp/rgb565.bmp", 600, 3);
  Mutate("bmp/os2pal.bmp", 600, 4);
}

TEST(FormatMutation, IconReaderSurvivesDamagedFiles) {
  Mutate("ico/multi.ico", 1500, 5);
  Mutate("ico/ico4.ico", 1000, 6);
}
