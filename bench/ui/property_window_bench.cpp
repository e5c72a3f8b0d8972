// Opening the image properties window on a large photograph-like picture, whose cost
// is the count of distinct colours, beside ImageMagick counting the same picture's
// colours; and building the system-information text from the running system.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "../bench_support.h"
#include "dialogs/frm_property_and_sys_info.h"
#include "dialogs/system_info_text.h"
#include "platform/system_info.h"
#include "view_bench_main.h"

namespace {

constexpr int32_t kW = 4000, kH = 3000;

// Nearly every pixel its own colour, as in a photograph.
BenchView& Picture() {
  static BenchView* view = [] {
    auto* v = new BenchView(24, kW, kH, 600, 400);
    CImage& img = *v->canvas->Cimg;
    uint32_t s = 12345;
    for (int32_t y = 0; y < kH; ++y) {
      uint8_t* row = img.Pointer() + int64_t(y) * img.Stride();
      for (int32_t i = 0; i < kW * 3; ++i) {
        s = s * 1664525u + 1013904223u;
        row[i] = uint8_t(s >> 24);
      }
    }
    return v;
  }();
  return *view;
}

void OpenImageProperties(benchmark::State& state) {
  BenchView& v = Picture();
  const platform::SystemInfo info;
  for (auto _ : state) {
    FrmPropertyAndSysInfo dialog(*v.canvas, "ImageProperty", info);
    benchmark::DoNotOptimize(&dialog);
  }
}
BENCHMARK(OpenImageProperties)->Unit(benchmark::kMillisecond);

std::string Folder() {
  static const std::string dir = [] {
    const auto d = std::filesystem::temp_directory_path() / ("tl_props_bench_" + std::to_string(::getpid()));
    std::filesystem::create_directories(d);
    return d.string();
  }();
  return dir;
}

void MagickUniqueColours(benchmark::State& state) {
  static const std::string cache = bench::MagickCache(*Picture().canvas->Cimg, Folder());
  if (cache.empty()) {
    state.SkipWithError("ImageMagick not found");
    return;
  }
  bench::RunTool(state, std::string(bench::kConvert) + " " + cache + " -format %k info: >/dev/null 2>&1");
}
// One run: the converter's colour tree over twelve million colours takes long.
BENCHMARK(MagickUniqueColours)->Unit(benchmark::kMillisecond)->Iterations(1);

void BuildSystemText(benchmark::State& state) {
  const platform::SystemInfo info;
  for (auto _ : state) benchmark::DoNotOptimize(SystemInfoText::Build(info));
}
BENCHMARK(BuildSystemText)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  const int rc = RunViewBenchmarks(argc, argv);
  std::filesystem::remove_all(Folder());
  return rc;
}
