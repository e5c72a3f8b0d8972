#include <gtest/gtest.h>

#include <string>

#include "format_test_support.h"
#include "formats/dds_parser.h"
#include "formats/tga_parser.h"
#include "image/cimage.h"

using namespace formats_test;

namespace {

// Damaged copies of a good file: cut short, bytes flipped, header fields set to
// extreme values, the tail (a Targa footer) rewritten. Each must be refused or loaded
// at a size its file can fill: 128 pixels from a two-byte run packet, 16 pixels from a
// DXT1 block of 8 bytes.
void Mutate(const Bytes& good, const DamageLoader& load, int cases, uint32_t seed, size_t headBytes) {
  DamageRun run;
  run.seed = seed;
  run.cases = cases;
  run.kinds = {Damage::Cut, Damage::FlipBits, Damage::Field32, Damage::TailField32};
  run.fieldBytes = headBytes;
  run.extremes = {0, 1, 0x7FFFFFFF, 0x80000000u, 0xFFFFFFFFu, 0x10000, 0xFFFF, 0x7FFF, 0x8000, 255,
                  0x31545844, 0x35545844, 0x40, 0x41, 0x4};
  run.minGoodBytes = 32;
  run.pixelsPerByte = 64;
  RunDamagedFiles(good, run, load);
}

void Mutate(const std::string& fixture, const DamageLoader& load, int cases, uint32_t seed, size_t headBytes) {
  Mutate(ReadBytes(Fixture(fixture)), load, cases, seed, headBytes);
}

}  // namespace

TEST(DdsMutation, ReaderSurvivesDamagedFiles) {
  const DamageLoader load = [](const std::string& p, CImage& img) { return DdsParser().LoadPictureFromFile(p, img); };
  Mutate("dds/dxt1.dds", load, 1000, 41, 128);
  Mutate("dds/dxt5.dds", load, 1000, 42, 128);
  Mutate("dds/rgb24.dds", load, 600, 43, 128);
  Mutate("dds/a1r5g5b5.dds", load, 600, 44, 128);
}

TEST(TgaMutation, ReaderSurvivesDamagedFiles) {
  const DamageLoader load = [](const std::string& p, CImage& img) { return TgaParser().LoadPictureFromFile(p, img); };
  Mutate("tga/rgb24_rle.tga", load, 1000, 51, 18);
  Mutate("tga/pal8_rle.tga", load, 1000, 52, 18);
  Mutate("tga/argb32.tga", load, 600, 53, 18);
  Mutate("tga/rgb16.tga", load, 400, 54, 18);
}

TEST(TgaMutation, WrittenFilesWithFootersSurviveDamage) {
  // Files of our own writer carry the extension area and the footer whose signature
  // alone makes a file recognised.
  CImage src;
  ASSERT_TRUE(src.LoadPictureFromFile(Fixture("tga/pal8.tga")));
  const std::string path = TempPath("footer.tga");
  bool rle = true;
  ASSERT_TRUE(TgaParser().SavePictureToFile(path, src, rle, "someone", "a comment"));
  const DamageLoader load = [](const std::string& p, CImage& img) { return TgaParser().LoadPictureFromFile(p, img); };
  Mutate(ReadBytes(path), load, 1000, 55, 18);
}
