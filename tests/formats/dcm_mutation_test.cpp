#include <gtest/gtest.h>

#include <string>

#include "format_test_support.h"
#include "formats/dicom/dcm_parser.h"
#include "image/cimage.h"
#include "support/recording_message_box.h"

using namespace formats_test;

namespace {

// Damaged copies of a good file: cut short, bits flipped, 16- and 32-bit fields set to
// extreme values anywhere in the headers, the preamble and mark left. Every one is
// refused or read whole, never with a crash, an overrun (the sanitizer build checks
// that) or a picture larger than the file could fill.
void Mutate(const std::string& fixture, int cases, uint32_t seed) {
  DamageRun run;
  run.seed = seed;
  run.cases = cases;
  run.kinds = {Damage::Cut, Damage::FlipBits, Damage::Field32, Damage::Field16};
  run.keep = 132;
  run.extremes = {0, 1, 2, 13, 0x7FFFFFFF, 0x80000000u, 0xFFFFFFFFu, 0xFFFFFFFEu, 0xFFFF, 0x8000, 255};
  run.minGoodBytes = 300;
  run.pixelsPerByte = 1;
  run.someLoad = true;
  run.suffix = ".dcm";
  RunDamagedFiles(ReadBytes(Fixture("dicom/" + fixture)), run,
                  [](const std::string& path, CImage& img) { return DcmParser().LoadPictureFromFile(path, img); });
  test::MessageBoxes().Clear();  // a flipped transfer syntax may read as a compressed one
}

}  // namespace

TEST(DcmMutation, ReaderSurvivesDamagedFiles) {
  Mutate("grey16.dcm", 1500, 11);
  Mutate("rgb8_big.dcm", 1000, 12);
  Mutate("grey8_nested_undefined.dcm", 1500, 13);
  Mutate("grey16_implicit.dcm", 1000, 14);
}
