#include <gtest/gtest.h>

#include <string>

#include "format_test_support.h"
#include "formats/rsb_parser.h"
#include "formats/ska_parser.h"
#include "formats/wbm_parser.h"
#include "formats/xbm_parser.h"
#include "image/cimage.h"

using namespace formats_test;

namespace {

// Damaged copies of a good file: cut short, bits flipped, header fields set to extreme
// values, and for text formats characters swapped for ones that mean something to
// the parser. Every one must be refused or loaded whole, no larger than its file could
// fill: 16 pixels a byte at most (two characters for a 16-bit text item).
void Mutate(const std::string& fixture, const DamageLoader& load, int cases, uint32_t seed, size_t headBytes,
            bool text = false) {
  DamageRun run;
  run.seed = seed;
  run.cases = cases;
  if (text) run.kinds.push_back(Damage::TextMarks);
  run.fieldBytes = headBytes;
  run.extremes = {0, 1, 0x7FFFFFFF, 0x80000000u, 0xFFFFFFFFu, 0x10000, 0xFFFF, 0x7FFF, 0x8000, 255};
  run.marks = ",\r\n{}x0F9 #/*";
  run.minGoodBytes = 8;
  run.pixelsPerByte = 16;
  run.someLoad = true;
  RunDamagedFiles(ReadBytes(Fixture(fixture)), run, load);
}

}  // namespace

TEST(RsbMutation, ReaderSurvivesDamagedFiles) {
  const DamageLoader load = [](const std::string& p, CImage& img) { return RsbParser().LoadPictureFromFile(p, img); };
  Mutate("rsb/w19.rsb", load, 1500, 41, 32);
  Mutate("rsb/w3.rsb", load, 600, 42, 32);
}

TEST(SkaMutation, ReaderSurvivesDamagedFiles) {
  const DamageLoader load = [](const std::string& p, CImage& img) { return SkaParser().LoadPictureFromFile(p, img); };
  Mutate("ska/pal5.ska", load, 1500, 43, 12);
  Mutate("ska/grey19.ska", load, 600, 44, 12);
}

TEST(WbmMutation, ReaderSurvivesDamagedFiles) {
  const DamageLoader load = [](const std::string& p, CImage& img) { return WbmParser().LoadPictureFromFile(p, img); };
  Mutate("wbmp/small_netpbm.wbmp", load, 1500, 45, 8);
  Mutate("wbmp/wide_netpbm.wbmp", load, 600, 46, 8);
}

TEST(XbmMutation, ReaderSurvivesDamagedFiles) {
  const DamageLoader load = [](const std::string& p, CImage& img) { return XbmParser().LoadPictureFromFile(p, img); };
  Mutate("xbm/small_x11.xbm", load, 1500, 47, 60, true);
  Mutate("xbm/small_x10.xbm", load, 1000, 48, 60, true);
  Mutate("xbm/hand.xbm", load, 600, 49, 60, true);
}
