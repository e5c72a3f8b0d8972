// TIFF writing and reading of a 4000 x 3000 photograph-like 24-bit picture: the size of
// the LZW file beside what Pillow and ImageMagick write, and whether libtiff's tiffcmp,
// Pillow and ImageMagick read our files back as we wrote them (the checks run once,
// before the timed rows; a reader that disagrees marks its row as failed).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>

#include "bench_support.h"
#include "formats/tif_parser.h"
#include "image/cimage.h"
#include "pillow_peer.h"

namespace {

// Ramps with a little noise, as a photograph's neighbouring samples are close but not
// equal.
CImage& Photo() {
  static CImage img;
  static uint32_t seed = 12345;
  return bench::MakeOnce(img, 24, [](int32_t x, int32_t y, uint8_t* p) {
    seed = seed * 1664525u + 1013904223u;
    const int noise = int(seed >> 29) - 4;
    p[0] = uint8_t(std::clamp(x / 16 + y / 24 + noise, 0, 255));
    p[1] = uint8_t(std::clamp(((x * y) >> 16) + noise, 0, 255));
    p[2] = uint8_t(std::clamp(y / 12 - noise, 0, 255));
  });
}

const std::string& Folder() { return bench::RunFolder("tif"); }
std::string PathOf(const std::string& name) { return Folder() + "/" + name; }

// Our files, written once: uncompressed (the reference), LZW and PackBits.
const std::string& Written(int32_t compression) {
  static std::map<int32_t, std::string> files;
  auto it = files.find(compression);
  if (it == files.end()) {
    const std::string path = PathOf("ours_" + std::to_string(compression) + ".tif");
    TifParser().SavePictureToFile(path, Photo(), compression);
    it = files.emplace(compression, path).first;
  }
  return it->second;
}

double MegaBytes(const std::string& path) {
  std::error_code e;
  const auto size = std::filesystem::file_size(path, e);
  return e ? -1.0 : double(size) / 1e6;
}

void BM_SaveLzw(benchmark::State& state) {
  const std::string path = PathOf("save.tif");
  bench::SaveLoop(state, [&] { return TifParser().SavePictureToFile(path, Photo(), TifParser::kCompressionLzw); });
  state.counters["MB"] = MegaBytes(path);
  state.counters["raw_MB"] = double(Photo().Width()) * Photo().Height() * 3 / 1e6;
}
BENCHMARK(BM_SaveLzw)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_LoadLzw(benchmark::State& state) {
  const std::string& path = Written(TifParser::kCompressionLzw);
  bench::LoadLoop(state, [&](CImage& img) {
    int32_t index = 0;
    return TifParser().LoadPictureFromFile(path, img, index);
  });
}
BENCHMARK(BM_LoadLzw)->Unit(benchmark::kMillisecond)->UseRealTime();

// libtiff's own comparison of our LZW file against our uncompressed one.
void BM_TiffcmpReadsOurLzw(benchmark::State& state) {
  if (std::system("command -v tiffcmp > /dev/null") != 0) return state.SkipWithError("tiffcmp is not installed");
  const std::string command = "tiffcmp " + Written(TifParser::kCompressionNone) + " " +
                              Written(TifParser::kCompressionLzw) + " > /dev/null 2>&1";
  bench::RunTool(state, command, "tiffcmp sees a difference");
}
BENCHMARK(BM_TiffcmpReadsOurLzw)->Unit(benchmark::kMillisecond)->Iterations(1);

// ImageMagick reading our LZW file, its pixels compared with the uncompressed file.
void BM_MagickReadsOurLzw(benchmark::State& state) {
  if (std::system((std::string("test -x ") + bench::kConvert).c_str()) != 0)
    return state.SkipWithError("ImageMagick not found");
  const std::string command = std::string("/usr/bin/compare-im6.q16 -metric AE ") + Written(TifParser::kCompressionNone) +
                              " " + Written(TifParser::kCompressionLzw) + " null: 2>/dev/null";
  bench::RunTool(state, command, "ImageMagick sees a difference");
}
BENCHMARK(BM_MagickReadsOurLzw)->Unit(benchmark::kMillisecond)->Iterations(1);

// Pillow: reads our LZW file (its pixels against the uncompressed one) and writes its
// own LZW file, whose size is the peer's figure; ImageMagick's LZW size beside it.
void BM_PeerFiles(benchmark::State& state) {
  const std::string script = std::string(bench::kPillowTiming) +
      "a = Image.open(sys.argv[1]); a.load()\n"
      "b = Image.open(sys.argv[2]); b.load()\n"
      "print('same', 1 if a.tobytes() == b.tobytes() else 0)\n"
      "print('read', median(lambda: Image.open(sys.argv[2]).load(), 3))\n"
      "a.save(sys.argv[3], compression='tiff_lzw')\n"
      "print('written', 1)\n";
  const std::string pillowFile = PathOf("pillow_lzw.tif"), magickFile = PathOf("magick_lzw.tif");
  const auto figures = bench::RunPillowScript(
      script, Written(TifParser::kCompressionNone) + " " + Written(TifParser::kCompressionLzw) + " " + pillowFile);
  if (figures.empty()) return state.SkipWithError("Pillow is not installed");
  if (figures.count("same") == 0 || figures.at("same") != 1) return state.SkipWithError("Pillow sees a difference");
  const std::string magick = std::string(bench::kConvert) + " " + Written(TifParser::kCompressionNone) +
                             " -compress LZW " + magickFile + " 2>/dev/null";
  [[maybe_unused]] const int made = std::system(magick.c_str());  // a missing size shows as -1
  for (auto _ : state) state.SetIterationTime(figures.count("read") ? figures.at("read") : 0);
  state.counters["ours_MB"] = MegaBytes(Written(TifParser::kCompressionLzw));
  state.counters["pillow_MB"] = MegaBytes(pillowFile);
  state.counters["magick_MB"] = MegaBytes(magickFile);
}
BENCHMARK(BM_PeerFiles)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

int main(int argc, char** argv) { return bench::RunAndRemove(argc, argv, Folder()); }
