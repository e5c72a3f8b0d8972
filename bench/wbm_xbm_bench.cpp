// WBMP and XBM reading and writing of a 4000 x 3000 black-and-white picture, beside
// ImageMagick and netpbm converting the same files in the same run. The tools run as
// processes, so their figures include starting one (a few milliseconds).
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "bench_support.h"
#include "formats/wbm_parser.h"
#include "formats/xbm_parser.h"
#include "image/cimage.h"

namespace {

using namespace bench;

// Measures loading and saving one generated 1-bit picture through the WBMP and XBM parsers, and
// command-line tools converting the same data. The picture is built once and written once per
// format; those source files feed both the load benchmarks and the tools, so the two sides read
// identical bytes. Encoding by the tools needs a further step, an untimed conversion of the WBMP
// source to PBM. Save benchmarks write to separate output names, which leaves the source files
// untouched.
const CImage& Picture() {
  static CImage img;
  if (!img.Pointer()) {
    img.CreateNewImage(kWidth, kHeight, 1, 0);
    for (int32_t y = 0; y < kHeight; ++y) {
      uint8_t* row = img.Pointer() + int64_t(y) * img.Stride();
      // One byte holds eight pixels, so a row of 4000 takes 500 bytes, and stepping by the stride
      // keeps rows apart whatever padding follows. The cast keeps the low eight bits: x 2, y 64
      // gives 74 ^ 704 ^ 2 = 648, stored as 136.
      for (int32_t x = 0; x < kWidth / 8; ++x) row[x] = uint8_t((x * 37) ^ (y * 11) ^ (x * y >> 6));
    }
  }
  return img;
}

std::string Folder() {
  static const std::string folder = [] {
    const std::filesystem::path p = std::filesystem::temp_directory_path() / "tl_wbm_xbm_bench";
    std::filesystem::create_directories(p);
    return p.string();
  }();
  return folder;
}

// A file of the picture written by our writer once.
const std::string& Written(bool xbm) {
  static std::string paths[2];
  std::string& path = paths[xbm ? 1 : 0];
  // An empty path marks a format not yet written. The path lives in static storage, so the
  // reference returned stays valid for the lambdas that capture it.
  if (path.empty()) {
    path = Folder() + (xbm ? "/source.xbm" : "/source.wbmp");
    CImage& img = const_cast<CImage&>(Picture());
    if (xbm)
      XbmParser().SavePictureToFile(path, img, true);
    else
      WbmParser().SavePictureToFile(path, img);
  }
  return path;
}

void RunTool(benchmark::State& state, const std::string& command) {
  // An untimed trial run: a missing tool or a failed conversion gives a non-zero status and the
  // benchmark is skipped. Without it the loop below, which ignores the status, would time the
  // failures.
  if (std::system((command + " >/dev/null 2>&1").c_str()) != 0) {
    state.SkipWithError("tool not available");
    return;
  }
  for (auto _ : state) benchmark::DoNotOptimize(std::system((command + " >/dev/null 2>&1").c_str()));
}

void BM_WbmLoad(benchmark::State& state) {
  const std::string& path = Written(false);
  // The source file was written above, so its cost stays out of the timing.
  LoadLoop(state, [&](CImage& img) { return WbmParser().LoadPictureFromFile(path, img); });
}

void BM_WbmSave(benchmark::State& state) {
  CImage& img = const_cast<CImage&>(Picture());
  const std::string path = Folder() + "/out.wbmp";
  for (auto _ : state) benchmark::DoNotOptimize(WbmParser().SavePictureToFile(path, img));
}

void BM_XbmLoad(benchmark::State& state) {
  const std::string& path = Written(true);
  LoadLoop(state, [&](CImage& img) { return XbmParser().LoadPictureFromFile(path, img); });
}

void BM_XbmSave(benchmark::State& state) {
  CImage& img = const_cast<CImage&>(Picture());
  const std::string path = Folder() + "/out.xbm";
  for (auto _ : state) benchmark::DoNotOptimize(XbmParser().SavePictureToFile(path, img, true));
}

// The tools decode our file to a PBM and encode that PBM in their format.
void BM_ImageMagickWbmToPbm(benchmark::State& state) {
  RunTool(state, "convert-im6.q16 " + Written(false) + " pbm:/dev/null");
}
void BM_NetpbmWbmToPbm(benchmark::State& state) { RunTool(state, "wbmptopbm " + Written(false)); }
void BM_ImageMagickXbmToPbm(benchmark::State& state) {
  RunTool(state, "convert-im6.q16 " + Written(true) + " pbm:/dev/null");
}
void BM_NetpbmXbmToPbm(benchmark::State& state) { RunTool(state, "xbmtopbm " + Written(true)); }
void BM_ImageMagickPbmToWbm(benchmark::State& state) {
  const std::string pbm = Folder() + "/source.pbm";
  // Made afresh here so that this benchmark also works when run alone through a filter. It relies
  // on netpbm as well: without wbmptopbm the shell leaves an empty PBM, and the trial conversion
  // then fails and skips the benchmark.
  std::system(("wbmptopbm " + Written(false) + " > " + pbm).c_str());
  RunTool(state, "convert-im6.q16 " + pbm + " wbmp:" + Folder() + "/im.wbmp");
}
void BM_NetpbmPbmToXbm(benchmark::State& state) {
  const std::string pbm = Folder() + "/source.pbm";
  std::system(("wbmptopbm " + Written(false) + " > " + pbm).c_str());
  // The result goes to standard output, which RunTool discards, so unlike BM_XbmSave no output
  // file is written.
  RunTool(state, "pbmtoxbm -x10 " + pbm);
}

}  // namespace

BENCHMARK(BM_WbmLoad)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ImageMagickWbmToPbm)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_NetpbmWbmToPbm)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WbmSave)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ImageMagickPbmToWbm)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_XbmLoad)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ImageMagickXbmToPbm)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_NetpbmXbmToPbm)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_XbmSave)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_NetpbmPbmToXbm)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
