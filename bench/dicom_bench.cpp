// Reading a 2048 x 2048 file of 12-bit samples in 16 bits (explicit VR little endian),
// beside dcm2pnm converting the same file in the same run (a whole process: start-up,
// decode and writing a PGM to /dev/null).
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "formats/dicom/dcm_parser.h"
#include "image/cimage.h"

namespace {

constexpr int kSize = 2048;

// Low byte first, as the little endian syntax asks: 0x7FE0 goes out as E0 7F.
void Put16(std::vector<uint8_t>& b, uint16_t v) {
  b.push_back(uint8_t(v));
  b.push_back(uint8_t(v >> 8));
}
void Put32(std::vector<uint8_t>& b, uint32_t v) {
  Put16(b, uint16_t(v));
  Put16(b, uint16_t(v >> 16));
}
// Writes an element with the short header: tag, two VR letters, 16-bit length, value. The value is
// not padded here, so callers must pass an even length below 65536.
void PutShort(std::vector<uint8_t>& b, uint16_t group, uint16_t element, const char* vr, const std::string& value) {
  Put16(b, group);
  Put16(b, element);
  b.push_back(uint8_t(vr[0]));
  b.push_back(uint8_t(vr[1]));
  Put16(b, uint16_t(value.size()));
  b.insert(b.end(), value.begin(), value.end());
}
// The string is built from a list of two chars, so zero bytes count: 2048 (0x0800) is stored as 00
// 08 with length 2.
void PutUs(std::vector<uint8_t>& b, uint16_t element, uint16_t v) {
  PutShort(b, 0x0028, element, "US", std::string{char(v & 0xFF), char(v >> 8)});
}

// Builds the file on the first successful call and returns the stored path after that. An empty
// path means the write failed, and the next call tries again.
const std::string& File() {
  static std::string path;
  if (!path.empty()) return path;
  std::vector<uint8_t> b(128, 0);
  b.insert(b.end(), {'D', 'I', 'C', 'M'});
  // The UID has 19 characters; the added NUL makes the length an even 20. MONOCHROME2 below gets a
  // trailing space for the same reason.
  PutShort(b, 0x0002, 0x0010, "UI", std::string("1.2.840.10008.1.2.1") + '\0');
  PutShort(b, 0x0008, 0x0060, "CS", "CT");
  PutUs(b, 0x0002, 1);
  PutShort(b, 0x0028, 0x0004, "CS", "MONOCHROME2 ");
  PutUs(b, 0x0010, kSize);
  PutUs(b, 0x0011, kSize);
  // These four elements say 16 bits allocated, 12 stored, highest bit 11, unsigned; the 0x0FFF
  // mask on the samples below must agree with them.
  PutUs(b, 0x0100, 16);
  PutUs(b, 0x0101, 12);
  PutUs(b, 0x0102, 11);
  PutUs(b, 0x0103, 0);
  // OW takes two reserved bytes and a 32-bit length, so PutShort() cannot write it: the pixel data
  // is 2048 * 2048 * 2 = 8388608 bytes.
  Put16(b, 0x7FE0);
  Put16(b, 0x0010);
  b.insert(b.end(), {'O', 'W', 0, 0});
  Put32(b, uint32_t(kSize) * kSize * 2);
  for (int y = 0; y < kSize; ++y)
    for (int x = 0; x < kSize; ++x) Put16(b, uint16_t((x * 3 + y * 5 + ((x * y) >> 7)) & 0x0FFF));
  // A writable array, because mkstemp replaces the X characters in place.
  char name[] = "/tmp/dicom_benchXXXXXX";
  const int fd = mkstemp(name);
  if (fd < 0) return path;
  const bool ok = write(fd, b.data(), b.size()) == ssize_t(b.size());
  close(fd);
  if (ok) path = name;
  return path;
}

void BM_DcmParserLoad(benchmark::State& state) {
  const std::string& path = File();
  if (path.empty()) return state.SkipWithError("cannot write the file");
  for (auto _ : state) {
    // A new image in each pass, so its allocation is part of the measured load.
    CImage img;
    benchmark::DoNotOptimize(DcmParser().LoadPictureFromFile(path, img));
  }
}

void BM_Dcm2pnm(benchmark::State& state) {
  const std::string& path = File();
  if (path.empty()) return state.SkipWithError("cannot write the file");
  if (std::system("command -v dcm2pnm > /dev/null") != 0) return state.SkipWithError("dcm2pnm is not installed");
  // The path is our own temporary name: no quoting is needed beyond the quotes.
  const std::string command = "dcm2pnm -q -M '" + path + "' /dev/null";
  for (auto _ : state) {
    if (std::system(command.c_str()) != 0) return state.SkipWithError("dcm2pnm failed");
  }
}

BENCHMARK(BM_DcmParserLoad)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Dcm2pnm)->Unit(benchmark::kMillisecond);

}  // namespace

// Written out instead of BENCHMARK_MAIN so that the temporary file can be deleted after the last
// benchmark.
int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  if (!File().empty()) std::remove(File().c_str());
  return 0;
}
