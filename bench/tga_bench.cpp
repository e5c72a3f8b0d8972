// Targa of a 4000 x 3000 picture, plain and run-length encoded: the editor's writer
// and reader beside ImageMagick reading and writing the same files in the same run.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "formats/tga_parser.h"
#include "image/cimage.h"

namespace {

constexpr int32_t kWidth = 4000, kHeight = 3000;

std::string TempFile(const std::string& name) {
  return (std::filesystem::temp_directory_path() / ("tl_tga_bench_" + name)).string();
}

// Bands of equal pixels, so that run-length coding pays.
CImage& Picture() {
  static CImage img;
  if (!img.Pointer()) {
    img.CreateNewImage(kWidth, kHeight, 24, 0);
    for (int32_t y = 0; y < kHeight; ++y) {
      uint8_t* row = img.Pointer() + int64_t(y) * img.Stride();
      for (int32_t x = 0; x < kWidth; ++x) {
        row[3 * x] = uint8_t(x / 16 + y / 9);
        row[3 * x + 1] = uint8_t(y / 12);
        row[3 * x + 2] = uint8_t(x / 40);
      }
    }
  }
  return img;
}

const std::string& Written(bool rle) {
  static std::string paths[2];
  std::string& p = paths[rle ? 1 : 0];
  if (p.empty()) {
    p = TempFile(rle ? "rle.tga" : "plain.tga");
    bool asked = rle;
    TgaParser().SavePictureToFile(p, Picture(), asked, "", "");
  }
  return p;
}

void Save(benchmark::State& state, bool rle) {
  const std::string path = TempFile("out.tga");
  for (auto _ : state) {
    bool asked = rle;
    benchmark::DoNotOptimize(TgaParser().SavePictureToFile(path, Picture(), asked, "", ""));
  }
}

void Load(benchmark::State& state, bool rle) {
  const std::string& path = Written(rle);
  for (auto _ : state) {
    CImage img;
    benchmark::DoNotOptimize(TgaParser().LoadPictureFromFile(path, img));
  }
}

void ToolDecode(benchmark::State& state, bool rle) {
  const std::string cmd = "convert " + Written(rle) + " -depth 8 rgb:/dev/null 2>/dev/null";
  for (auto _ : state) benchmark::DoNotOptimize(std::system(cmd.c_str()));
}

void ToolEncode(benchmark::State& state, bool rle) {
  const std::string cmd = "convert " + Written(false) + (rle ? " -compress RLE " : " ") + TempFile("tool.tga") +
                          " 2>/dev/null";
  for (auto _ : state) benchmark::DoNotOptimize(std::system(cmd.c_str()));
}

void BM_SavePlain(benchmark::State& s) { Save(s, false); }
void BM_SaveRle(benchmark::State& s) { Save(s, true); }
void BM_LoadPlain(benchmark::State& s) { Load(s, false); }
void BM_LoadRle(benchmark::State& s) { Load(s, true); }
void BM_ToolDecodePlain(benchmark::State& s) { ToolDecode(s, false); }
void BM_ToolDecodeRle(benchmark::State& s) { ToolDecode(s, true); }
// The tool's encode includes decoding its plain input.
void BM_ToolEncodePlain(benchmark::State& s) { ToolEncode(s, false); }
void BM_ToolEncodeRle(benchmark::State& s) { ToolEncode(s, true); }

}  // namespace

BENCHMARK(BM_SavePlain)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SaveRle)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadPlain)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadRle)->Unit(benchmark::kMillisecond);
// The tool runs as its own process, start-up included.
BENCHMARK(BM_ToolDecodePlain)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_ToolDecodeRle)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_ToolEncodePlain)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_ToolEncodeRle)->Unit(benchmark::kMillisecond)->Iterations(3);

BENCHMARK_MAIN();
