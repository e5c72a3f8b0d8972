// The bar code with the dialog's defaults on a 4000 x 3000 24-bit picture beside a plain
// copy of the rectangle it covers (the operation touches nothing else).
#include <benchmark/benchmark.h>

#include <QGuiApplication>

#include <cstring>
#include <vector>

#include "filter_bench.h"
#include "image/cimage.h"

namespace {

constexpr int32_t kCodeWidth = 234, kCodeHeight = 80;

void BM_GenerateBarCode(benchmark::State& s) {
  bench::TimeFilter(s, bench::ColourFilterPicture(), 0, [](CImage& i) {
    i.GenerateBarCode(0, "693363020047", 1, "Dravn Tessaline 2.1", 1, 2, 2, 50, 4, nullptr, nullptr, 2000, 1500);
  });
}

// The same rectangle copied row by row from a block of its own.
void BM_CopyOfTheRectangle(benchmark::State& s) {
  CImage& img = bench::ColourFilterPicture().img;
  std::vector<uint8_t> block(size_t(kCodeWidth) * 3 * kCodeHeight, 255);
  for (auto _ : s) {
    for (int32_t y = 0; y < kCodeHeight; ++y)
      std::memcpy(img.Pointer() + int64_t(1460 + y) * img.Stride() + 1883 * 3, block.data() + y * kCodeWidth * 3,
                  size_t(kCodeWidth) * 3);
    benchmark::DoNotOptimize(img.Pointer());
  }
}

BENCHMARK(BM_GenerateBarCode)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CopyOfTheRectangle)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);  // text is measured and drawn with the platform's fonts
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
