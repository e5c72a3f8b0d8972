// Targa of a 4000 x 3000 picture, plain and run-length encoded: the editor's writer
// and reader beside ImageMagick reading and writing the same files in the same run.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "bench_support.h"
#include "formats/tga_parser.h"
#include "image/cimage.h"

namespace {

using namespace bench;

std::string TempFile(const std::string& name) { return bench::TempFile("tga", name); }

// Bands of equal pixels, so that run-length coding pays.
CImage& Picture() {
  static CImage img;
  return MakeOnce(img, 24, [](int32_t x, int32_t y, uint8_t* p) {
    p[0] = uint8_t(x / 16 + y / 9);
    p[1] = uint8_t(y / 12);
    p[2] = uint8_t(x / 40);
  });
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
  SaveLoop(state, [&] {
    bool asked = rle;
    return TgaParser().SavePictureToFile(path, Picture(), asked, "", "");
  });
}

void Load(benchmark::State& state, bool rle) {
  const std::string& path = Written(rle);
  LoadLoop(state, [&](CImage& img) { return TgaParser().LoadPictureFromFile(path, img); });
}

void ToolDecode(benchmark::State& state, bool rle) {
  const std::string cmd = "convert " + Written(rle) + " -depth 8 rgb:/dev/null 2>/dev/null";
  RunTool(state, cmd);
}

void ToolEncode(benchmark::State& state, bool rle) {
  const std::string cmd = "convert " + Written(false) + (rle ? " -compress RLE " : " ") + TempFile("tool.tga") +
                          " 2>/dev/null";
  RunTool(state, cmd);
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
