// FITS save and load of a 4000 x 3000 picture (three 8-bit planes, and one 16-bit
// plane that is scaled on reading), beside ImageMagick reading and writing the same
// files in the same run. The tool's figures include starting its process.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "bench_support.h"
#include "formats/fit_parser.h"
#include "image/cimage.h"

namespace {

using namespace bench;

const std::string& Folder() { return RunFolder("fits"); }

CImage& Picture() { return ColourPicture(); }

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

void Load(benchmark::State& state, const std::string& path) {
  LoadLoop(state, [&](CImage& img) { return FitParser().LoadPictureFromFile(path, img); });
}

void BM_FitLoad24(benchmark::State& state) { Load(state, ColourFile()); }
void BM_FitLoad16(benchmark::State& state) { Load(state, SixteenBitFile()); }

void BM_ImageMagickLoad24(benchmark::State& state) { RunTool(state, ToolReadCommand(ColourFile())); }
void BM_ImageMagickLoad16(benchmark::State& state) { RunTool(state, ToolReadCommand(SixteenBitFile())); }

void BM_ImageMagickSave24(benchmark::State& state) {
  // The tool's own fastest source: raw pixels of the same size.
  const std::string raw = Folder() + "/picture.rgb";
  {
    std::ofstream out(raw, std::ios::binary);
    for (int32_t y = 0; y < kHeight; ++y)
      out.write(reinterpret_cast<const char*>(Picture().Pointer() + int64_t(y) * Picture().Stride()), kWidth * 3);
  }
  RunTool(state, std::string(kConvert) + " -size 4000x3000 -depth 8 rgb:" + raw + " " + Folder() +
                     "/tool.fits 2>/dev/null");
}

}  // namespace

BENCHMARK(BM_FitSave24)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FitLoad24)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FitLoad16)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ImageMagickSave24)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ImageMagickLoad24)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ImageMagickLoad16)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) { return RunAndRemove(argc, argv, Folder()); }
