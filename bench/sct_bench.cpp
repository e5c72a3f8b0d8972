// Scitex CT save and load of a 4000 x 3000 colour picture, and the load of a
// four-separation file of that size, beside ImageMagick reading the same files in the
// same run (it has no writer for the format). The tool's figures include starting its
// process.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "formats/sct_parser.h"
#include "image/cimage.h"

namespace {

constexpr int32_t kWidth = 4000, kHeight = 3000;

std::string Folder() {
  static const std::string dir = [] {
    const auto d = std::filesystem::temp_directory_path() / ("tl_sct_bench_" + std::to_string(::getpid()));
    std::filesystem::create_directories(d);
    return d.string();
  }();
  return dir;
}

CImage& Picture() {
  static CImage img;
  if (!img.Pointer()) {
    img.CreateNewImage(kWidth, kHeight, 24, 0);
    for (int32_t y = 0; y < kHeight; ++y) {
      uint8_t* row = img.Pointer() + int64_t(y) * img.Stride();
      for (int32_t x = 0; x < kWidth; ++x) {
        row[3 * x] = uint8_t(x / 16 + y / 9);
        row[3 * x + 1] = uint8_t((x * y) >> 10);
        row[3 * x + 2] = uint8_t(y / 12);
      }
    }
  }
  return img;
}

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
  for (auto _ : state) {
    CImage img;
    benchmark::DoNotOptimize(SctParser().LoadPictureFromFile(path, img));
  }
}

void BM_SctLoad24(benchmark::State& state) { Load(state, ColourFile()); }
void BM_SctLoadFourSeparations(benchmark::State& state) { Load(state, FourSeparationFile()); }

void RunTool(benchmark::State& state, const std::string& path) {
  const std::string command = "/usr/bin/convert-im6.q16 " + path + " null: 2>/dev/null";
  for (auto _ : state)
    if (std::system(command.c_str()) != 0) state.SkipWithError("ImageMagick failed");
}

void BM_ImageMagickLoad24(benchmark::State& state) { RunTool(state, ColourFile()); }
void BM_ImageMagickLoadFourSeparations(benchmark::State& state) { RunTool(state, FourSeparationFile()); }

}  // namespace

BENCHMARK(BM_SctSave24)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SctLoad24)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SctLoadFourSeparations)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ImageMagickLoad24)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ImageMagickLoadFourSeparations)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  std::filesystem::remove_all(Folder());
  return 0;
}
