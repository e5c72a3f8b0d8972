// Opening the image properties window on a large photograph-like picture, whose cost
// is the count of distinct colours and the 220 x 165 preview, beside the same work done
// plainly (one pass of a bitset over the pixels on each of two threads, and OpenCV's
// area resize for the preview when it is installed) and ImageMagick counting the same
// picture's colours; and building the system-information text from the running system.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <bit>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "../bench_support.h"
#include "../ratio_report.h"
#include "dialogs/frm_property_and_sys_info.h"
#include "dialogs/system_info_text.h"
#include "platform/system_info.h"
#include "view_bench_main.h"

#ifdef TL_HAVE_OPENCV
#include "../opencv_peer.h"
#endif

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

// The distinct colours of a 24-bit picture: a bitset of every triple for each half of
// the rows, joined.
int64_t PlainColourCount(const CImage& img) {
  constexpr size_t kWords = size_t(1) << 18;
  std::vector<uint64_t> seen[2];
  auto half = [&](int h) {
    seen[h].assign(kWords, 0);
    for (int32_t y = img.Height() * h / 2; y < img.Height() * (h + 1) / 2; ++y) {
      const uint8_t* p = img.Pointer() + int64_t(y) * img.Stride();
      for (const uint8_t* end = p + int64_t(img.Width()) * 3; p < end; p += 3) {
        const uint32_t key = uint32_t(p[2]) << 16 | uint32_t(p[1]) << 8 | p[0];
        seen[h][key >> 6] |= uint64_t(1) << (key & 63);
      }
    }
  };
  std::thread other(half, 1);
  half(0);
  other.join();
  int64_t count = 0;
  for (size_t i = 0; i < kWords; ++i) count += std::popcount(seen[0][i] | seen[1][i]);
  return count;
}

void PlainCountAndPreview(benchmark::State& state) {
  const CImage& img = *Picture().canvas->Cimg;
#ifdef TL_HAVE_OPENCV
  UseThreads(0);
  const cv::Mat src(img.Height(), img.Width(), CV_8UC3, const_cast<uint8_t*>(img.Pointer()), size_t(img.Stride()));
  cv::Mat preview;
#endif
  for (auto _ : state) {
    benchmark::DoNotOptimize(PlainColourCount(img));
#ifdef TL_HAVE_OPENCV
    cv::resize(src, preview, cv::Size(220, 165), 0, 0, cv::INTER_AREA);
    benchmark::DoNotOptimize(preview.data);
#endif
  }
}
BENCHMARK(PlainCountAndPreview)->Unit(benchmark::kMillisecond);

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
  bench::RatioReporter reporter;
  const int rc = RunViewBenchmarks(argc, argv, &reporter, [&reporter] {
    reporter.PrintRatios({{"open properties / plain count and resize", "OpenImageProperties", "PlainCountAndPreview"},
                          {"open properties / converter's count", "OpenImageProperties",
                           "MagickUniqueColours/iterations:1"}});
  });
  std::filesystem::remove_all(Folder());
  return rc;
}
