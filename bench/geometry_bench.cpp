// Resampling, turns and flips of a 4000 x 3000 24-bit picture, beside a plain copy of
// its pixels and beside ImageMagick (single thread) doing the same from the shell.
// ImageMagick's times include reading its cache of the picture; its "read only" entry
// is that share.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "bench_support.h"
#include "image/cimage.h"

namespace {

constexpr int32_t kW = 4000, kH = 3000;

CImagePtr MakePicture() {
  CImagePtr img = CImage::New();
  img->CreateNewImage(kW, kH, 24, 0);
  uint32_t seed = 1;
  for (int32_t y = 0; y < kH; ++y) {
    uint8_t* row = img->Pointer() + int64_t(y) * img->Stride();
    for (int32_t x = 0; x < kW * 3; ++x) {
      seed = seed * 1103515245u + 12345u;
      row[x] = uint8_t(((x / 3 + y) & 0xFF) ^ ((seed >> 24) & 0x1F));
    }
  }
  return img;
}

const CImage& Picture() {
  static CImagePtr img = MakePicture();
  return *img;
}

void BM_PlainCopy(benchmark::State& state) {
  const CImage& src = Picture();
  std::vector<uint8_t> dst(size_t(src.Stride()) * kH);
  for (auto _ : state) {
    std::memcpy(dst.data(), src.Pointer(), dst.size());
    benchmark::DoNotOptimize(dst.data());
  }
}
BENCHMARK(BM_PlainCopy)->Unit(benchmark::kMillisecond);

// range(0): method; range(1): 1 halves, 2 doubles.
void BM_Resample(benchmark::State& state) {
  const int32_t method = int32_t(state.range(0));
  const bool up = state.range(1) == 2;
  for (auto _ : state) {
    state.PauseTiming();
    CImagePtr img = Picture().CloneImage();
    state.ResumeTiming();
    img->Resample(up ? kW * 2 : kW / 2, up ? kH * 2 : kH / 2, method);
    benchmark::DoNotOptimize(img->Pointer());
  }
}
BENCHMARK(BM_Resample)
    ->ArgsProduct({{5, 3, 4, 6, 7}, {1, 2}})
    ->ArgNames({"method", "scale"})
    ->Unit(benchmark::kMillisecond);

template <class Op>
void RunOnClone(benchmark::State& state, Op op) {
  for (auto _ : state) {
    state.PauseTiming();
    CImagePtr img = Picture().CloneImage();
    state.ResumeTiming();
    op(*img);
    benchmark::DoNotOptimize(img->Pointer());
  }
}

void BM_Rotate30(benchmark::State& state) { RunOnClone(state, [](CImage& i) { i.Rotate(30, 0xFFFFFF); }); }
void BM_RotateQuarter(benchmark::State& state) { RunOnClone(state, [](CImage& i) { i.Rotate270(); }); }
void BM_Rotate180(benchmark::State& state) { RunOnClone(state, [](CImage& i) { i.Rotate180(); }); }
void BM_FlipHorizontal(benchmark::State& state) { RunOnClone(state, [](CImage& i) { i.FlipHorizontal(); }); }
void BM_FlipVertical(benchmark::State& state) { RunOnClone(state, [](CImage& i) { i.FlipVertical(); }); }
BENCHMARK(BM_Rotate30)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RotateQuarter)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Rotate180)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FlipHorizontal)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FlipVertical)->Unit(benchmark::kMillisecond);

// ImageMagick on one thread, from its memory-mapped cache of the picture.
void Magick(benchmark::State& state, const char* operation) {
  static const std::string cache = bench::MagickCache(Picture(), bench::RunFolder("geometry"));
  bench::RunMagickOnOneThread(state, cache, operation);
}
BENCHMARK_CAPTURE(Magick, read_only, "")->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK_CAPTURE(Magick, half_point, "-filter Point -resize 50%")->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK_CAPTURE(Magick, half_triangle, "-filter Triangle -resize 50%")->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK_CAPTURE(Magick, half_catrom, "-filter Catrom -resize 50%")->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK_CAPTURE(Magick, double_triangle, "-filter Triangle -resize 200%")->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK_CAPTURE(Magick, double_catrom, "-filter Catrom -resize 200%")->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK_CAPTURE(Magick, rotate30, "-background white -rotate 30")->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK_CAPTURE(Magick, rotate90, "-rotate 90")->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK_CAPTURE(Magick, flop, "-flop")->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

}  // namespace

int main(int argc, char** argv) { return bench::RunAndRemove(argc, argv, bench::RunFolder("geometry")); }
