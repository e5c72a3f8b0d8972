// Metafile writing and reading of a 4000 x 3000 picture (one bitmap record), and the
// record player on a drawing of many shapes. No other program here reads these files
// (libwmf finds no fonts), so the figures stand alone.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "bench_support.h"
#include "formats/emf_parser.h"
#include "formats/wmf_parser.h"
#include "image/cimage.h"
#include "platform/metafile/emf_player.h"

namespace {

using namespace bench;

CImage& Picture() { return ColourPicture(); }

std::string Path(const char* name) { return TempFile("metafile", name); }

void BM_WmfSave(benchmark::State& state) {
  SaveLoop(state, [] { return WmfParser().SavePictureToFile(Path("a.wmf"), Picture()); });
}

void BM_WmfLoad(benchmark::State& state) {
  // The file is written before the loop starts, so the save is untimed, and its own name, b.wmf,
  // lets this row run without BM_WmfSave.
  WmfParser().SavePictureToFile(Path("b.wmf"), Picture());
  LoadLoop(state, [](CImage& img) { return WmfParser().LoadPictureFromFile(Path("b.wmf"), img); });
}

void BM_EmfSave(benchmark::State& state) {
  SaveLoop(state, [] { return EmfParser().SavePictureToFile(Path("a.emf"), Picture()); });
}

void BM_EmfLoad(benchmark::State& state) {
  EmfParser().SavePictureToFile(Path("b.emf"), Picture());
  LoadLoop(state, [](CImage& img) { return EmfParser().LoadPictureFromFile(Path("b.emf"), img); });
}

// An enhanced metafile of 3000 filled rectangles, ellipses and lines over the picture.
std::vector<uint8_t> Shapes() {
  std::vector<uint8_t> b;
  // Low byte first, the order the format uses, whatever the host's own.
  auto u32 = [&](uint32_t v) {
    for (int i = 0; i < 4; ++i) b.push_back(uint8_t(v >> (8 * i)));
  };
  auto rec = [&](uint32_t type, std::initializer_list<uint32_t> v) {
    u32(type);
    // The size counts the type and size words too: the 25 header values give 8 + 100 = 108 bytes.
    u32(uint32_t(8 + 4 * v.size()));
    for (uint32_t x : v) u32(x);
  };
  // The frame is in hundredths of a millimetre: 4000 pixels x 508 mm / 1920 = 1058.33 mm, hence
  // 105833.
  rec(1, {0, 0, kWidth - 1, kHeight - 1, 0, 0, 105833, 79375, 0x464D4520, 0x10000, 0, 0, 2, 0, 0, 0, 1920, 1080,
          508, 286, 0, 0, 0, 508000, 285750});
  rec(38, {1, 0, 1, 0, 0x000000});
  rec(37, {1});
  for (uint32_t i = 0; i < 1000; ++i) {
    // The remainders leave 200 pixels spare, so the rectangle stays inside: i = 1 gives x = 319, y
    // = 1129 and corners up to 469, 1249.
    const uint32_t x = (i * 7919) % (kWidth - 200), y = (i * 104729) % (kHeight - 200);
    rec(39, {2, 0, (i * 2654435761u) & 0xFFFFFF, 0});
    rec(37, {2});
    rec(43, {x, y, x + 150, y + 120});
    rec(42, {y % kWidth, x % kHeight, y % kWidth + 180, x % kHeight + 90});
    rec(27, {x, y});
    // The end mirrors the start through the centre, so the lines cross there and many are long.
    rec(54, {kWidth - 1 - x, kHeight - 1 - y});
    // Each pass creates its brush at index 2 again, so this pass's brush is deleted first.
    rec(40, {2});
  }
  // The end record repeats its own size last: 8 + 3 x 4 = 20.
  rec(14, {0, 16, 20});
  return b;
}

void BM_PlayShapes(benchmark::State& state) {
  const std::vector<uint8_t> emf = Shapes();
  CImage img;
  img.CreateNewImage(kWidth, kHeight, 32, 0);
  for (auto _ : state) {
    // Clearing the shapes of the previous pass is timed along with the playing.
    img.FillSolidColor(255);
    platform::metafile::PlayEmf(emf.data(), emf.size(), *img.Hdc(), platform::Rect{0, 0, kWidth, kHeight});
  }
}

}  // namespace

BENCHMARK(BM_WmfSave)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WmfLoad)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EmfSave)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EmfLoad)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlayShapes)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
