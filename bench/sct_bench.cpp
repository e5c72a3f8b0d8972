// Scitex CT save and load of a 4000 x 3000 colour picture, and the load of a
// four-separation file of that size, beside ImageMagick reading the same files in the
// same run (it has no writer for the format). The tool's figures include starting its
// process.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "bench_support.h"
#include "formats/sct_parser.h"
#include "image/cimage.h"

namespace {

using namespace bench;

const std::string& Folder() { return RunFolder("sct"); }

CImage& Picture() { return ColourPicture(); }

const std::string& ColourFile() {
  static const std::string path = [] {
    const std::string p = Folder() + "/colour.sct";
    SctParser().SavePictureToFile(p, Picture());
    return p;
  }();
  return path;
}

// The colour file with a fourth separation and the header changed to say so.
const std::string& FourSeparationFile() {
  static const std::string path = [] {
    const std::string p = Folder() + "/cmyk.sct";
    std::ifstream in(ColourFile(), std::ios::binary);
    std::vector<char> b((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::vector<char> out(b.begin(), b.begin() + 2048);
    out[1025] = 4;
    out[1027] = 15;
    for (int32_t y = 0; y < kHeight; ++y) {
      const auto row = b.begin() + 2048 + std::ptrdiff_t(y) * 3 * kWidth;
      out.insert(out.end(), row, row + 3 * kWidth);
      out.insert(out.end(), size_t(kWidth), char(200));
    }
    std::ofstream(p, std::ios::binary).write(out.data(), std::streamsize(out.size()));
    return p;
  }();
  return path;
}

void BM_SctSave24(benchmark::State& state) {
  CImage& img = Picture();
  const std::string path = Folder() + "/save.sct";
  for (auto _ : state) benchmark::DoNotOptimize(SctParser().SavePictureToFile(path, img));
}

void Load(benchmark::State& state, const std::string& path) {
  LoadLoop(state, [&](CImage& img) { return SctParser().LoadPictureFromFile(path, img); });
}

void BM_SctLoad24(benchmark::State& state) { Load(state, ColourFile()); }
void BM_SctLoadFourSeparations(benchmark::State& state) { Load(state, FourSeparationFile()); }

void BM_ImageMagickLoad24(benchmark::State& state) { RunTool(state, ToolReadCommand(ColourFile())); }
void BM_ImageMagickLoadFourSeparations(benchmark::State& state) {
  RunTool(state, ToolReadCommand(FourSeparationFile()));
}

}  // namespace

BENCHMARK(BM_SctSave24)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SctLoad24)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SctLoadFourSeparations)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ImageMagickLoad24)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ImageMagickLoadFourSeparations)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) { return RunAndRemove(argc, argv, Folder()); }
