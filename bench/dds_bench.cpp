// DDS block coding of a 4000 x 3000 picture: the editor's writer and reader beside
// ImageMagick encoding and decoding the same files in the same run.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "bench_support.h"
#include "formats/dds_parser.h"
#include "image/cimage.h"

namespace {

using namespace bench;

// The one-argument form puts every file of this bench under the same "dds" tag. The call is
// qualified so that it reaches the shared helper.
std::string TempFile(const std::string& name) { return bench::TempFile("dds", name); }

// One static image serves every benchmark, filled through MakeOnce. Bytes are blue, green, red,
// alpha, the order RawRgba() relies on. The colour sums wrap modulo 256: at x 3999, y 2999 the
// first byte is 249 + 333 = 582, stored as 70. Alpha stays in range, from 255 at the left down to
// 255 - 199 = 56.
CImage& Picture() {
  static CImage img;
  return MakeOnce(img, 32, [](int32_t x, int32_t y, uint8_t* p) {
    p[0] = uint8_t(x / 16 + y / 9);
    p[1] = uint8_t((x * y) >> 10);
    p[2] = uint8_t(y / 12);
    p[3] = uint8_t(255 - x / 20);
  });
}

// The picture as written by our writer in a layout, made once.
const std::string& Written(int32_t code) {
  static std::string paths[2];
  // DXT1 has slot 0 and any other code slot 1, so a third layout would need a slot of its own.
  std::string& p = paths[code == DdsParser::kDxt1 ? 0 : 1];
  if (p.empty()) {
    p = TempFile(std::to_string(code) + ".dds");
    DdsParser().SavePictureToFile(p, Picture(), code);
  }
  return p;
}

// Raw RGBA for the tool to encode from.
const std::string& RawRgba() {
  static std::string path;
  if (path.empty()) {
    path = TempFile("src.rgba");
    // The stream closes at the end of this block, so the whole file is written out before a
    // command names it.
    std::ofstream out(path, std::ios::binary);
    const CImage& img = Picture();
    for (int32_t y = 0; y < kHeight; ++y) {
      const uint8_t* row = img.Pointer() + int64_t(y) * img.Stride();
      for (int32_t x = 0; x < kWidth; ++x) {
        // Swaps blue and red, since the picture holds BGRA and the tool is told to expect RGBA.
        const char px[4] = {char(row[4 * x + 2]), char(row[4 * x + 1]), char(row[4 * x]), char(row[4 * x + 3])};
        out.write(px, 4);
      }
    }
  }
  return path;
}

void Save(benchmark::State& state, int32_t code) {
  const std::string path = TempFile("out.dds");
  SaveLoop(state, [&] { return DdsParser().SavePictureToFile(path, Picture(), code); });
}

void Load(benchmark::State& state, int32_t code) {
  // Fetched before the loop, so that writing the file on first use is not timed as loading.
  const std::string& path = Written(code);
  LoadLoop(state, [&](CImage& img) { return DdsParser().LoadPictureFromFile(path, img); });
}

void ToolEncode(benchmark::State& state, const char* compression) {
  // Raw RGBA has no header, so the size and depth must be spelled out here and agree with kWidth
  // and kHeight. With mipmaps=0 only the full-size level is encoded.
  const std::string cmd = "convert -size 4000x3000 -depth 8 rgba:" + RawRgba() + " -define dds:compression=" +
                          compression + " -define dds:mipmaps=0 " + TempFile("tool.dds") + " 2>/dev/null";
  RunTool(state, cmd);
}

void ToolDecode(benchmark::State& state, int32_t code) {
  // Decodes the file our own writer made, the same one Load() reads, and discards the raw pixels.
  const std::string cmd = "convert " + Written(code) + " -depth 8 rgba:/dev/null 2>/dev/null";
  RunTool(state, cmd);
}

void BM_SaveDxt1(benchmark::State& s) { Save(s, DdsParser::kDxt1); }
void BM_SaveDxt5(benchmark::State& s) { Save(s, DdsParser::kDxt5); }
void BM_LoadDxt1(benchmark::State& s) { Load(s, DdsParser::kDxt1); }
void BM_LoadDxt5(benchmark::State& s) { Load(s, DdsParser::kDxt5); }
void BM_ToolEncodeDxt1(benchmark::State& s) { ToolEncode(s, "dxt1"); }
void BM_ToolEncodeDxt5(benchmark::State& s) { ToolEncode(s, "dxt5"); }
void BM_ToolDecodeDxt1(benchmark::State& s) { ToolDecode(s, DdsParser::kDxt1); }
void BM_ToolDecodeDxt5(benchmark::State& s) { ToolDecode(s, DdsParser::kDxt5); }

}  // namespace

BENCHMARK(BM_SaveDxt1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SaveDxt5)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadDxt1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadDxt5)->Unit(benchmark::kMillisecond);
// The tool runs as its own process, start-up included.
BENCHMARK(BM_ToolEncodeDxt1)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_ToolEncodeDxt5)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_ToolDecodeDxt1)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_ToolDecodeDxt5)->Unit(benchmark::kMillisecond)->Iterations(3);

BENCHMARK_MAIN();
