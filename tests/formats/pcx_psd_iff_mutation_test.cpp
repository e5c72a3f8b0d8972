#include <gtest/gtest.h>

#include <string>

#include "format_test_support.h"
#include "formats/iff_parser.h"
#include "formats/pcx_parser.h"
#include "formats/psd_parser.h"
#include "image/cimage.h"
#include "platform/gp_bitmap.h"

using namespace formats_test;

namespace {

// Damaged copies of a good file: cut short, bytes flipped, header fields set to
// extreme values. Every one must be refused or loaded whole, no larger than its file
// could fill: a run packet's 64 bytes a byte, 8 pixels a byte at 1 bit.
void Mutate(const std::string& fixture, const DamageLoader& load, int cases, uint32_t seed, size_t headBytes) {
  DamageRun run;
  run.seed = seed;
  run.cases = cases;
  run.fieldBytes = headBytes;
  run.extremes = {0, 1, 0x7FFFFFFF, 0x80000000u, 0xFFFFFFFFu, 0x10000, 0xFFFF, 0x7FFF, 0x8000, 255};
  run.minGoodBytes = 8;
  run.pixelsPerByte = 512;
  RunDamagedFiles(ReadBytes(Fixture(fixture)), run, load);
}

// The open dialog's preview of a damaged file, drawn into a canvas of its own; it
// makes no picture for the run to check.
bool Preview(const std::string& path, CImage&) {
  CImage canvas;
  if (!canvas.CreateNewImage(128, 128, 32, 0)) return false;
  platform::GpGraphics graphics(canvas.Hdc());
  int32_t width = 0, height = 0, bits = 0;
  PsdParser().GetImageThumbAndInfo(path, &graphics, width, height, bits);
  return false;
}

}  // namespace

TEST(PcxMutation, ReaderSurvivesDamagedFiles) {
  const DamageLoader load = [](const std::string& p, CImage& img) { return PcxParser().LoadPictureFromFile(p, img); };
  Mutate("pcx/rgb24.pcx", load, 1500, 11, 128);
  Mutate("pcx/pal8.pcx", load, 1500, 12, 128);
  Mutate("pcx/pal4.pcx", load, 800, 13, 128);
}

TEST(IffMutation, ReaderSurvivesDamagedFiles) {
  const DamageLoader load = [](const std::string& p, CImage& img) { return IffParser().LoadPictureFromFile(p, img); };
  Mutate("iff/rgb24.iff", load, 1500, 21, 80);
  Mutate("iff/five.iff", load, 1500, 22, 80);
  Mutate("iff/five_plain.iff", load, 800, 23, 80);
}

TEST(PsdMutation, ReaderSurvivesDamagedFiles) {
  const DamageLoader load = [](const std::string& p, CImage& img) { return PsdParser().LoadPictureFromFile(p, img); };
  const DamageLoader thumb = [](const std::string& p, CImage& img) { return PsdParser().GetThumbNail(p, img); };
  Mutate("psd/rgb_rle.psd", load, 1500, 31, 120);
  Mutate("psd/indexed.psd", load, 800, 32, 40);
  Mutate("psd/cmyk.psd", load, 800, 33, 60);
  Mutate("psd/thumb1036.psd", thumb, 800, 34, 90);
  // The preview reads the header's size for itself: damaged sizes reach it too.
  Mutate("psd/thumb1036.psd", Preview, 800, 35, 30);
}

// The preview reports a size only where the load would take it (1 to 4999 each way),
// and fits nothing else into its box.
TEST(PsdMutation, PreviewOfSizesTheLoadRefuses) {
  const Bytes good = ReadBytes(Fixture("psd/thumb1036.psd"));
  struct Case {
    uint32_t rows, columns;
    int32_t width, height;
  };
  const Case cases[] = {{0x80000000u, 5, 0, 0}, {5, 0xFFFFFFFFu, 0, 0}, {0, 0, 0, 0},
                        {0x7FFFFFFF, 0x7FFFFFFF, 0, 0}, {5000, 20, 0, 0}, {4999, 20, 20, 4999}};
  for (const Case& c : cases) {
    Bytes b = good;
    PutU32BE(b, 14, c.rows);
    PutU32BE(b, 18, c.columns);
    const std::string path = WriteTemp(b, "size.psd");
    CImage canvas;
    ASSERT_TRUE(canvas.CreateNewImage(128, 128, 32, 0));
    platform::GpGraphics graphics(canvas.Hdc());
    int32_t width = -1, height = -1, bits = 0;
    EXPECT_TRUE(PsdParser().GetImageThumbAndInfo(path, &graphics, width, height, bits));
    EXPECT_EQ(width, c.width) << c.rows << " x " << c.columns;
    EXPECT_EQ(height, c.height) << c.rows << " x " << c.columns;
    EXPECT_EQ(bits, 24);
  }
}
