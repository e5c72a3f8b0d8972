// Colour-mode conversions of a 4000 x 3000 photograph-like 24-bit image.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "image/cimage.h"
#include "image/modes/mode_codes.h"

namespace {

constexpr int32_t kWidth = 4000, kHeight = 3000;

// Smooth gradients with some texture, so dithering and look-ups see varied colours.
CImagePtr MakeSource(int bits) {
  CImagePtr img = CImage::New();
  img->CreateNewImage(kWidth, kHeight, bits, 0);
  const int bpp = bits / 8;
  uint32_t seed = 12345;
  for (int32_t y = 0; y < kHeight; ++y) {
    uint8_t* row = img->Pointer() + int64_t(y) * img->Stride();
    for (int32_t x = 0; x < kWidth; ++x) {
      seed = seed * 1664525u + 1013904223u;
      const int noise = int(seed >> 28) - 8;
      uint8_t* p = row + int64_t(x) * bpp;
      p[0] = uint8_t(std::clamp((x * 255) / kWidth + noise, 0, 255));
      if (bpp >= 3) {
        p[1] = uint8_t(std::clamp((y * 255) / kHeight + noise, 0, 255));
        p[2] = uint8_t(std::clamp(((x + y) * 255) / (kWidth + kHeight) - noise, 0, 255));
      }
      if (bpp == 4) p[3] = 255;
    }
  }
  return img;
}

const CImage& Source24() {
  static CImagePtr img = MakeSource(24);
  return *img;
}

const CImage& SourceGrey() {
  static CImagePtr img = [] {
    CImagePtr g = Source24().CloneImage();
    g->ChangeToGrayMode(0);
    return g;
  }();
  return *img;
}

// In-place conversions need a fresh 24-bit copy per iteration; the copy is not timed.
template <class Change>
void RunInPlace(benchmark::State& state, Change&& change) {
  for (auto _ : state) {
    state.PauseTiming();
    CImagePtr img = Source24().CloneImage();
    state.ResumeTiming();
    change(*img);
    benchmark::DoNotOptimize(img->Pointer());
  }
  state.SetItemsProcessed(state.iterations() * int64_t(kWidth) * kHeight);
}

void BM_Grey24(benchmark::State& state) {
  const int32_t space = int32_t(state.range(0));
  RunInPlace(state, [space](CImage& img) { img.ChangeToGrayMode(space); });
}
BENCHMARK(BM_Grey24)->Arg(0)->Arg(2)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_Grey32Opaque(benchmark::State& state) {
  static CImagePtr src = Source24().GetRGB32Image();
  for (auto _ : state) {
    state.PauseTiming();
    CImagePtr img = src->CloneImage();
    state.ResumeTiming();
    img->ChangeToGrayMode(0);
  }
  state.SetItemsProcessed(state.iterations() * int64_t(kWidth) * kHeight);
}
BENCHMARK(BM_Grey32Opaque)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_Rgb24To32(benchmark::State& state) {
  RunInPlace(state, [](CImage& img) { img.ChangeToRGBA32Mode(); });
}
BENCHMARK(BM_Rgb24To32)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_Rgb32To24(benchmark::State& state) {
  static CImagePtr src = [] {
    CImagePtr img = Source24().GetRGB32Image();
    for (int64_t i = 3; i < int64_t(img->Stride()) * kHeight; i += 4) img->Pointer()[i] = uint8_t(i * 7);
    return img;
  }();
  const bool ignoreAlpha = state.range(0) != 0;
  for (auto _ : state) benchmark::DoNotOptimize(src->GetRGB24Image(0xFFFFFF, ignoreAlpha));
  state.SetItemsProcessed(state.iterations() * int64_t(kWidth) * kHeight);
}
BENCHMARK(BM_Rgb32To24)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_Bitmap(benchmark::State& state) {
  const int32_t method = int32_t(state.range(0));
  for (auto _ : state) benchmark::DoNotOptimize(SourceGrey().GetBitmapModeImage(method, 32));
  state.SetItemsProcessed(state.iterations() * int64_t(kWidth) * kHeight);
}
BENCHMARK(BM_Bitmap)->DenseRange(0, 4)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_Indexed(benchmark::State& state) {
  std::vector<uint32_t> palette;
  for (uint32_t r = 0; r < 8; ++r)
    for (uint32_t g = 0; g < 8; ++g)
      for (uint32_t b = 0; b < 4; ++b) palette.push_back(0xFF000000u | (r * 36 << 16) | (g * 36 << 8) | (b * 85));
  const int32_t dither = int32_t(state.range(0));
  for (auto _ : state) benchmark::DoNotOptimize(Source24().GetIndexedImage(palette, dither, false, false, 32));
  state.SetItemsProcessed(state.iterations() * int64_t(kWidth) * kHeight);
}
BENCHMARK(BM_Indexed)->Arg(IndexDitherMethod::None)->Arg(IndexDitherMethod::Diffusion)
    ->Arg(IndexDitherMethod::Pattern)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
