#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <optional>
#include <random>
#include <string>
#include <vector>

class CImage;

namespace formats_test {

using Bytes = std::vector<uint8_t>;

std::string Fixture(const std::string& name);  // tests/fixtures/formats/<name>
std::string TempPath(const std::string& name);  // a fresh path in the run's temporary folder

Bytes ReadBytes(const std::string& path);
void WriteBytes(const std::string& path, const Bytes& bytes);
// `bytes` written to a fresh TempPath(name); returns that path.
std::string WriteTemp(const Bytes& bytes, const std::string& name);

uint32_t U32At(const Bytes& b, size_t offset);
uint16_t U16At(const Bytes& b, size_t offset);
void PutU32(Bytes& b, size_t offset, uint32_t v);
void PutU16(Bytes& b, size_t offset, uint16_t v);
// Big-endian forms.
uint32_t U32BEAt(const Bytes& b, size_t offset);
void PutU32BE(Bytes& b, size_t offset, uint32_t v);
void PutU16BE(Bytes& b, size_t offset, uint16_t v);

// 200 bytes that start with `head` and carry the DICOM mark at offset 128.
Bytes DicomLike(const char* head);

// The image's pixels as R, G, B, A bytes, rows top-down; alpha 255 below 32 bits.
Bytes ImageRgba(const CImage& img);
// R, G, B, A of pixel (x, y) in such bytes of `img`.
const uint8_t* RgbaAt(const Bytes& rgba, const CImage& img, int32_t x, int32_t y);

// One expected pixel of a drawing.
struct ColourProbe {
  int x, y;
  uint8_t r, g, b, a;
};
// Each probe's pixel holds exactly its R, G, B, A.
void ExpectProbes(const Bytes& rgba, const CImage& img, const std::vector<ColourProbe>& probes);
// Over the first width x height pixels: opaque black where `drawn` says so, and
// untouched transparent white everywhere else.
void ExpectBlackOnTransparentWhite(const Bytes& rgba, const CImage& img, int width, int height,
                                   const std::function<bool(int x, int y)>& drawn);

// How the tool lays out rows: as the file stores them, or turned upright by the
// file's own orientation mark (-auto-orient).
enum class ToolRows { AsStored, Upright };

// What ImageMagick decodes from a file (first image or `frame`), as R, G, B, A bytes;
// nothing when the tool is not installed or fails.
std::optional<Bytes> ToolRgba(const std::string& path, int frame = 0, ToolRows rows = ToolRows::AsStored);
bool ToolAvailable();

// Success when ImageMagick decodes the file to `expected` within `tolerance` per
// channel, or when the tool is not installed.
::testing::AssertionResult ToolMatches(const std::string& path, const Bytes& expected, bool withAlpha,
                                       int tolerance = 0, int frame = 0, ToolRows rows = ToolRows::AsStored);

// Largest difference of any channel, and the first pixel where it happens.
int MaxChannelDifference(const Bytes& a, const Bytes& b, bool withAlpha, size_t* where = nullptr);

// Damaged copies of a good file, for the reader's robustness: each case draws one kind
// of damage from `kinds`, writes the copy to a new file and hands it to the reader.
// Whatever loads must be a real picture no larger than the file could fill; the
// sanitizer build catches overruns.
enum class Damage {
  Cut,          // cut short, the first `keep` bytes left
  FlipBits,     // one to four bits flipped after `keep`
  Field32,      // a 32-bit little-endian field set to an extreme, within `fieldBytes`
  TailField32,  // the same within the last 30 bytes (a footer)
  Field16,      // a 16-bit little-endian field set to an extreme
  TextMarks,    // one to three characters replaced by ones from `marks`
};

struct DamageRun {
  uint32_t seed = 1;
  int cases = 1000;
  std::vector<Damage> kinds = {Damage::Cut, Damage::FlipBits, Damage::Field32};
  size_t keep = 0;
  size_t fieldBytes = SIZE_MAX;
  std::vector<uint32_t> extremes;
  std::string marks;
  size_t minGoodBytes = 0;    // the good file must be longer than this
  int64_t pixelsPerByte = 1;  // the most pixels a loaded picture may have per file byte
  bool someLoad = false;      // at least one damaged copy must still load
  std::string suffix;         // of the damaged files' names
};

using DamageLoader = std::function<bool(const std::string& path, CImage& img)>;
// A reader that draws from the same generator after the damage (a frame number, say).
using DrawingDamageLoader = std::function<bool(const std::string& path, CImage& img, std::mt19937& rnd)>;

void RunDamagedFiles(const Bytes& good, const DamageRun& run, const DamageLoader& load);
// Writes one damaged copy to `path`, loads it and removes it. What loads must have pixels
// and at most pixelsPerByte pixels per file byte; counts it in `loaded`. Call it through
// ASSERT_NO_FATAL_FAILURE so that the first wrong picture ends the run.
void LoadDamagedCopy(const Bytes& b, const std::string& path, const DamageLoader& load, int64_t pixelsPerByte,
                     int& loaded);
void RunDamagedFiles(const Bytes& good, const DamageRun& run, const DrawingDamageLoader& load);

}  // namespace formats_test
