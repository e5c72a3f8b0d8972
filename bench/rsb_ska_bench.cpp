// RSB and SKA reading and writing of a 4000 x 3000 picture. No other tool reads or
// writes these formats, so BMP files of the same pixels (5-6-5 bit fields and 8-bit
// palette) through the editor's own BMP class stand beside them.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "bench_support.h"
#include "formats/bmp_parser.h"
#include "formats/rsb_parser.h"
#include "formats/ska_parser.h"
#include "image/modes/bmp16_layout.h"
#include "image/cimage.h"

namespace {

using namespace bench;

// Keeps one image for depth 24 and one for any other depth, each filled only while its pointer is
// still null. The first depth other than 24 therefore fixes the second image for the rest of the
// run; the callers here ask only for 24 and 8.
CImage& Picture(int bits) {
  static CImage rgb, indexed;
  CImage& img = bits == 24 ? rgb : indexed;
  if (!img.Pointer()) {
    img.CreateNewImage(kWidth, kHeight, bits, 0);
    const int bpp = bits / 8;
    for (int32_t y = 0; y < kHeight; ++y) {
      uint8_t* row = img.Pointer() + int64_t(y) * img.Stride();
      // Here x counts bytes, not pixels, so a 24-bit row runs to 12000 and its three channels
      // differ slightly. The sum wraps modulo 256: x = 100, y = 90 gives 6 + 10 + 8 = 24. The
      // largest product, 11999 * 2999, still fits in 32 bits.
      for (int32_t x = 0; x < kWidth * bpp; ++x) row[x] = uint8_t(x / 16 + y / 9 + ((x * y) >> 10));
    }
  }
  return img;
}

// The folder is created on the first call only. A name always maps to the same path, so a save
// replaces the file from the run before.
std::string PathOf(const std::string& name) {
  static const std::filesystem::path folder = [] {
    const std::filesystem::path p = std::filesystem::temp_directory_path() / "tl_rsb_ska_bench";
    std::filesystem::create_directories(p);
    return p;
  }();
  return (folder / name).string();
}

void BM_RsbSave(benchmark::State& state) {
  SaveLoop(state, [] { return RsbParser().SavePictureToFile(PathOf("a.rsb"), Picture(24)); });
}
void BM_RsbLoad(benchmark::State& state) {
  // Written before the loop, so the load finds its file even when a filter runs it alone.
  RsbParser().SavePictureToFile(PathOf("a.rsb"), Picture(24));
  LoadLoop(state, [](CImage& img) { return RsbParser().LoadPictureFromFile(PathOf("a.rsb"), img); });
}
// 16 bits in the R5G6B5 layout, as the RSB file holds them; the packing is part of
// both savers.
bool SaveBmp565() {
  const CImagePtr packed = Picture(24).ChangeTo16Bmp(Bmp16Layout::R5G6B5, Bmp16Dither::None);
  // A null result from the packing returns false before anything is written.
  return packed && BmpParser().SavePictureToFile(PathOf("a.bmp"), *packed, 0, false, false, Bmp16Layout::R5G6B5);
}
void BM_Bmp565Save(benchmark::State& state) { SaveLoop(state, SaveBmp565); }
void BM_Bmp565Load(benchmark::State& state) {
  SaveBmp565();
  LoadLoop(state, [](CImage& img) { return BmpParser().LoadPictureFromFile(PathOf("a.bmp"), img); });
}
void BM_SkaSave(benchmark::State& state) {
  SaveLoop(state, [] { return SkaParser().SavePictureToFile(PathOf("a.ska"), Picture(8)); });
}
void BM_SkaLoad(benchmark::State& state) {
  SkaParser().SavePictureToFile(PathOf("a.ska"), Picture(8));
  LoadLoop(state, [](CImage& img) { return SkaParser().LoadPictureFromFile(PathOf("a.ska"), img); });
}
void BM_Bmp8Save(benchmark::State& state) {
  SaveLoop(state, [] { return BmpParser().SavePictureToFile(PathOf("b.bmp"), Picture(8), 8, false, false, 0); });
}
void BM_Bmp8Load(benchmark::State& state) {
  // Uses b.bmp because a.bmp holds the 16-bit picture.
  BmpParser().SavePictureToFile(PathOf("b.bmp"), Picture(8), 8, false, false, 0);
  LoadLoop(state, [](CImage& img) { return BmpParser().LoadPictureFromFile(PathOf("b.bmp"), img); });
}

}  // namespace

// Benchmarks run in the order registered, so each load has already built the picture its save
// uses.
BENCHMARK(BM_RsbLoad)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Bmp565Load)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RsbSave)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Bmp565Save)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SkaLoad)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Bmp8Load)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SkaSave)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Bmp8Save)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
