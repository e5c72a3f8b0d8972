// FITS save and load of a 4000 x 3000 picture (three 8-bit planes, and one 16-bit
// plane that is scaled on reading), beside ImageMagick reading and writing the same
// files in the same run. The tool's figures include starting its process.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "formats/fit_parser.h"
#include "image/cimage.h"

namespace {

constexpr int32_t kWidth = 4000, kHeight = 3000;

std::string Folder() {
  static const std::string dir = [] {
    const auto d = std::filesystem::temp_directory_path() / ("tl_fits_bench_" + std::to_string(::getpid()));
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
    const std::string p = Folder() + "/colour.fits";
    FitParser().SavePictureToFile(p, Picture());
    return p;
  }();
  return path;
}

// One plane of big-endian 16-bit samples with BZERO, as instruments write them.
const std::string& SixteenBitFile() {
  static const std::string path = [] {
    const std::string p = Folder() + "/grey16.fits";
    std::string head;
    for (const std::string card :
         {"SIMPLE  =                    T", "BITPIX  =                   16", "NAXIS   =                    2",
          "NAXIS1  =                 4000", "NAXIS2  =                 3000", "BZERO   =                32768",
          "END"})
      head += card + std::string(80 - card.size(), ' ');
    head.resize(2880, ' ');
    std::vector<uint8_t> data(size_t(kWidth) * kHeight * 2);
    for (size_t i = 0; i < data.size(); i += 2) {
      const uint16_t v = uint16_t((i * 7) ^ (i >> 9));
      data[i] = uint8_t(v >> 8);
      data[i + 1] = uint8_t(v);
    }
    std::ofstream out(p, std::ios::binary);
    out.write(head.data(), std::streamsize(head.size()));
    out.write(reinterpret_cast<const char*>(data.data()), std::streamsize(data.size()));
    return p;
  }();
  return path;
}

void BM_FitSave24(benchmark::State& state) {
  CImage& img = Picture();
  const std::string path = Folder() + "/save.fits";
  for (auto _ : state) benchmark::DoNotOptimize(FitParser().SavePictureToFile(path, img));
}

void BM_FitLoad24(benchmark::State& state) {
  const std::string& path = ColourFile();
  for (auto _ : state) {
    CImage img;
    benchmark::DoNotOptimize(FitParser().LoadPictureFromFile(path, img));
  }
}

void BM_FitLoad16(benchmark::State& state) {
  const std::string& path = SixteenBitFile();
  for (auto _ : state) {
    CImage img;
    benchmark::DoNotOptimize(FitParser().LoadPictureFromFile(path, img));
  }
}

void RunTool(benchmark::State& state, const std::string& command) {
  for (auto _ : state)
    if (std::system(command.c_str()) != 0) state.SkipWithError("ImageMagick failed");
}

void BM_ImageMagickLoad24(benchmark::State& state) {
  RunTool(state, "/usr/bin/convert-im6.q16 " + ColourFile() + " null: 2>/dev/null");
}

void BM_ImageMagickLoad16(benchmark::State& state) {
  RunTool(state, "/usr/bin/convert-im6.q16 " + SixteenBitFile() + " null: 2>/dev/null");
}

void BM_ImageMagickSave24(benchmark::State& state) {
  // The tool's own fastest source: raw pixels of the same size.
  const std::string raw = Folder() + "/picture.rgb";
  {
    std::ofstream out(raw, std::ios::binary);
    for (int32_t y = 0; y < kHeight; ++y)
      out.write(reinterpret_cast<const char*>(Picture().Pointer() + int64_t(y) * Picture().Stride()), kWidth * 3);
  }
  RunTool(state, "/usr/bin/convert-im6.q16 -size 4000x3000 -depth 8 rgb:" + raw + " " + Folder() +
                     "/tool.fits 2>/dev/null");
}

}  // namespace

BENCHMARK(BM_FitSave24)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FitLoad24)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FitLoad16)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ImageMagickSave24)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ImageMagickLoad24)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ImageMagickLoad16)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  std::filesystem::remove_all(Folder());
  return 0;
}
