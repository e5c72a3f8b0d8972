// Colour-mode conversions of a 4000 x 3000 photograph-like image beside their peers:
// OpenCV's cvtColor and threshold (in-process, on one thread and on all) and Pillow's
// convert and fast-octree quantize (in a Python process of their own, one thread).
// Argument 0 of our threaded rows and of the OpenCV rows is the thread count, 0 for all.
// The same operations on a 100 x 100 image show what a preview pays.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "bench_support.h"
#include "image/cimage.h"
#include "image/cpalette.h"
#include "image/modes/every_colour_table.h"
#include "image/modes/mode_codes.h"
#include "image/modes/mode_gray_luminance.h"
#include "image/ops/thread_pool.h"
#include "opencv_peer.h"
#include "pillow_peer.h"
#include "ratio_report.h"

namespace {

constexpr int32_t kWidth = 4000, kHeight = 3000;
constexpr int32_t kSmall = 100;

// Smooth gradients with some texture, so dithering and look-ups see varied colours.
CImagePtr MakeSource(int32_t width, int32_t height, int bits) {
  CImagePtr img = CImage::New();
  img->CreateNewImage(width, height, bits, 0);
  const int bpp = bits / 8;
  uint32_t seed = 12345;
  for (int32_t y = 0; y < height; ++y) {
    uint8_t* row = img->Pointer() + int64_t(y) * img->Stride();
    for (int32_t x = 0; x < width; ++x) {
      seed = seed * 1664525u + 1013904223u;
      const int noise = int(seed >> 28) - 8;
      uint8_t* p = row + int64_t(x) * bpp;
      p[0] = uint8_t(std::clamp((x * 255) / width + noise, 0, 255));
      if (bpp >= 3) {
        p[1] = uint8_t(std::clamp((y * 255) / height + noise, 0, 255));
        p[2] = uint8_t(std::clamp(((x + y) * 255) / (width + height) - noise, 0, 255));
      }
      if (bpp == 4) p[3] = 255;
    }
  }
  return img;
}

struct Pictures {
  CImagePtr rgb24, rgb32, grey;
};

const Pictures& Source(bool small) {
  static const auto make = [](int32_t w, int32_t h) {
    Pictures p;
    p.rgb24 = MakeSource(w, h, 24);
    p.rgb32 = p.rgb24->GetRGB32Image();
    p.grey = p.rgb24->CloneImage();
    p.grey->ChangeToGrayMode(0);
    return p;
  };
  static const Pictures large = make(kWidth, kHeight), little = make(kSmall, kSmall);
  return small ? little : large;
}

int64_t Pixels(bool small) { return small ? int64_t(kSmall) * kSmall : int64_t(kWidth) * kHeight; }

// Our rows: argument 0 the thread count (0 all), argument 1 set for the small picture.
struct Threads {
  explicit Threads(const benchmark::State& state) { ThreadPool::SetThreadCount(int32_t(state.range(0))); }
  ~Threads() { ThreadPool::SetThreadCount(0); }
};
bool Small(const benchmark::State& state) { return state.range(1) != 0; }

// In-place conversions need a fresh copy per iteration; the copy is not timed, and it
// leaves the caches before the conversion as the peers' sources do before theirs. Two
// conversions first, untimed, make what a process makes once (the grey table of every
// colour is made on the second large picture; BM_GreyTableOfEveryColour times it) and
// warm the memory.
template <class Change>
void RunInPlace(benchmark::State& state, const CImage& src, Change&& change) {
  change(*src.CloneImage());
  change(*src.CloneImage());
  for (auto _ : state) {
    state.PauseTiming();
    CImagePtr img = src.CloneImage();
    bench::LeaveTheCaches(*img);
    state.ResumeTiming();
    change(*img);
    benchmark::DoNotOptimize(img->Pointer());
  }
  state.SetItemsProcessed(state.iterations() * int64_t(src.Width()) * src.Height());
}

void BM_Grey24(benchmark::State& state) {
  const Threads threads(state);
  RunInPlace(state, *Source(Small(state)).rgb24, [](CImage& img) { img.ChangeToGrayMode(0); });
}
BENCHMARK(BM_Grey24)->ArgsProduct({{1, 0}, {0, 1}})->Unit(benchmark::kMillisecond)->UseRealTime();

// A picture of scattered colours (every byte drawn at random), which the table of every
// colour does not serve: the per-pixel sums on one thread and on all.
void BM_Grey24Scattered(benchmark::State& state) {
  const Threads threads(state);
  static const CImagePtr scattered = [] {
    CImagePtr img = CImage::New();
    img->CreateNewImage(kWidth, kHeight, 24, 0);
    uint32_t seed = 99;
    for (int64_t i = 0; i < int64_t(img->Stride()) * kHeight; ++i) {
      seed = seed * 1664525u + 1013904223u;
      img->Pointer()[i] = uint8_t(seed >> 24);
    }
    return img;
  }();
  RunInPlace(state, *scattered, [](CImage& img) { img.ChangeToGrayMode(0); });
}
BENCHMARK(BM_Grey24Scattered)->Args({1, 0})->Args({0, 0})->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_Grey24AppleRgb(benchmark::State& state) {
  const Threads threads(state);
  RunInPlace(state, *Source(Small(state)).rgb24, [](CImage& img) { img.ChangeToGrayMode(2); });
}
BENCHMARK(BM_Grey24AppleRgb)->Args({0, 0})->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_Grey32Opaque(benchmark::State& state) {
  const Threads threads(state);
  RunInPlace(state, *Source(Small(state)).rgb32, [](CImage& img) { img.ChangeToGrayMode(0); });
}
BENCHMARK(BM_Grey32Opaque)->ArgsProduct({{1, 0}, {0, 1}})->Unit(benchmark::kMillisecond)->UseRealTime();

// Making the table of every colour that repeated large conversions read, for a map of
// its own each time (argument 0 the thread count).
void BM_GreyTableOfEveryColour(benchmark::State& state) {
  const Threads threads(state);
  for (auto _ : state) {
    state.PauseTiming();
    auto map = std::make_unique<ModeGray::LuminanceMap>(0);
    state.ResumeTiming();
    benchmark::DoNotOptimize(map->GreyOfEveryColour());
    state.PauseTiming();
    map.reset();
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * int64_t(ModeGray::kEveryColour));
}
BENCHMARK(BM_GreyTableOfEveryColour)->Args({1})->Args({0})->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_Rgb24To32(benchmark::State& state) {
  const Threads threads(state);
  RunInPlace(state, *Source(Small(state)).rgb24, [](CImage& img) { img.ChangeToRGBA32Mode(); });
}
BENCHMARK(BM_Rgb24To32)->Args({0, 0})->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_Rgb32To24(benchmark::State& state) {
  static CImagePtr src = [] {
    CImagePtr img = Source(false).rgb32->CloneImage();
    for (int64_t i = 3; i < int64_t(img->Stride()) * kHeight; i += 4) img->Pointer()[i] = uint8_t(i * 7);
    return img;
  }();
  const bool ignoreAlpha = state.range(0) != 0;
  for (auto _ : state) benchmark::DoNotOptimize(src->GetRGB24Image(0xFFFFFF, ignoreAlpha));
  state.SetItemsProcessed(state.iterations() * int64_t(kWidth) * kHeight);
}
BENCHMARK(BM_Rgb32To24)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

// Argument 2: the bitmap method.
void BM_Bitmap(benchmark::State& state) {
  const Threads threads(state);
  const int32_t method = int32_t(state.range(2));
  const CImage& grey = *Source(Small(state)).grey;
  for (auto _ : state) benchmark::DoNotOptimize(grey.GetBitmapModeImage(method, 32));
  state.SetItemsProcessed(state.iterations() * Pixels(Small(state)));
}
// Error diffusion runs in row order, so methods 2 and 3 take one thread whatever is set.
BENCHMARK(BM_Bitmap)->ArgsProduct({{1, 0}, {0, 1}, {0, 1, 4}})->ArgsProduct({{1}, {0, 1}, {2, 3}})
    ->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_Indexed(benchmark::State& state) {
  std::vector<uint32_t> palette;
  for (uint32_t r = 0; r < 8; ++r)
    for (uint32_t g = 0; g < 8; ++g)
      for (uint32_t b = 0; b < 4; ++b) palette.push_back(0xFF000000u | (r * 36 << 16) | (g * 36 << 8) | (b * 85));
  const int32_t dither = int32_t(state.range(0));
  for (auto _ : state) benchmark::DoNotOptimize(Source(false).rgb24->GetIndexedImage(palette, dither, false, false, 32));
  state.SetItemsProcessed(state.iterations() * int64_t(kWidth) * kHeight);
}
BENCHMARK(BM_Indexed)->Arg(IndexDitherMethod::None)->Arg(IndexDitherMethod::Diffusion)
    ->Arg(IndexDitherMethod::Pattern)->Unit(benchmark::kMillisecond)->UseRealTime();

// The adaptive palette of 256 colours, counted in pixel order on one thread; argument 1
// as above, argument 0 unused (1).
void BM_Octree(benchmark::State& state) {
  const CImage& img = *Source(Small(state)).rgb32;
  for (auto _ : state) {
    CPalette palette;
    benchmark::DoNotOptimize(palette.GetOctreePalette(img, 256, 8));
  }
  state.SetItemsProcessed(state.iterations() * Pixels(Small(state)));
}
BENCHMARK(BM_Octree)->ArgsProduct({{1}, {0, 1}})->Unit(benchmark::kMillisecond)->UseRealTime();

#ifdef TL_HAVE_OPENCV
cv::Mat Wrap(const CImage& img, int type) {
  return cv::Mat(img.Height(), img.Width(), type, const_cast<uint8_t*>(img.Pointer()), size_t(img.Stride()));
}

// The source leaves the caches before each call, as ours does after its copy.
template <class Op>
void TimeOpenCv(benchmark::State& state, const cv::Mat& src, Op&& op) {
  cv::setNumThreads(state.range(0) == 1 ? 1 : -1);
  cv::Mat out;
  op(out);  // the output matrix is made once, outside the timing
  for (auto _ : state) {
    state.PauseTiming();
    bench::LeaveTheCaches(src.data, src.step[0] * size_t(src.rows));
    state.ResumeTiming();
    op(out);
    benchmark::DoNotOptimize(out.data);
  }
  cv::setNumThreads(-1);
  state.SetItemsProcessed(state.iterations() * int64_t(kWidth) * kHeight);
}

void BM_OpenCvGrey(benchmark::State& state) {
  const cv::Mat src = Wrap(*Source(false).rgb24, CV_8UC3);
  TimeOpenCv(state, src, [&](cv::Mat& out) { cv::cvtColor(src, out, cv::COLOR_BGR2GRAY); });
}
BENCHMARK(BM_OpenCvGrey)->ArgsProduct({{1, 0}, {0}})->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_OpenCvThreshold(benchmark::State& state) {
  const cv::Mat src = Wrap(*Source(false).grey, CV_8UC1);
  TimeOpenCv(state, src, [&](cv::Mat& out) { cv::threshold(src, out, 127, 255, cv::THRESH_BINARY); });
}
BENCHMARK(BM_OpenCvThreshold)->ArgsProduct({{1, 0}, {0}})->Unit(benchmark::kMillisecond)->UseRealTime();
#endif

// ---- Pillow ----

// Raw pixel rows without padding, for Python to read.
std::string WriteRaw(const CImage& img, int bytesPerPixel, const std::string& path) {
  if (FILE* f = std::fopen(path.c_str(), "wb")) {
    for (int32_t y = 0; y < img.Height(); ++y)
      std::fwrite(img.Pointer() + int64_t(y) * img.Stride(), 1, size_t(img.Width()) * bytesPerPixel, f);
    std::fclose(f);
  }
  return path;
}

const std::map<std::string, double>& PillowFigures() {
  static const std::map<std::string, double> figures = [] {
    const auto dir = std::filesystem::temp_directory_path() / ("tl_modes_pillow_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    const std::string rgb = WriteRaw(*Source(false).rgb24, 3, (dir / "rgb.raw").string());
    const std::string grey = WriteRaw(*Source(false).grey, 1, (dir / "grey.raw").string());
    const std::string script = std::string(bench::kPillowTiming) +
        "w, h = int(sys.argv[3]), int(sys.argv[4])\n"
        "rgb = Image.frombytes('RGB', (w, h), open(sys.argv[1], 'rb').read(), 'raw', 'BGR')\n"
        "grey = Image.frombytes('L', (w, h), open(sys.argv[2], 'rb').read())\n"
        "print('grey', median(lambda: rgb.convert('L')))\n"
        "print('threshold', median(lambda: grey.convert('1', dither=Image.Dither.NONE)))\n"
        "print('floyd_steinberg', median(lambda: grey.convert('1', dither=Image.Dither.FLOYDSTEINBERG)))\n"
        "print('fast_octree', median(lambda: rgb.quantize(256, method=Image.Quantize.FASTOCTREE), 3))\n";
    auto result = bench::RunPillowScript(script, rgb + " " + grey + " " + std::to_string(kWidth) + " " +
                                                     std::to_string(kHeight));
    std::error_code ignored;
    std::filesystem::remove_all(dir, ignored);
    return result;
  }();
  return figures;
}

void PillowRow(benchmark::State& state, const std::string& name) {
  const double seconds = PillowFigures().at(name);
  for (auto _ : state) state.SetIterationTime(seconds);
}

void RegisterPillowRows() {
  for (const char* name : {"grey", "threshold", "floyd_steinberg", "fast_octree"})
    if (PillowFigures().count(name))
      benchmark::RegisterBenchmark((std::string("BM_Pillow/") + name).c_str(),
                                   [name](benchmark::State& s) { PillowRow(s, name); })
          ->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);
  if (PillowFigures().empty()) std::printf("Pillow is not installed for %s: its rows are left out\n", bench::kSystemPython);
}

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  RegisterPillowRows();
  bench::RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  const std::string all = std::to_string(ThreadPool::ThreadCount()) + " threads";
  reporter.PrintRatios({
      {"to grey, 1 thread / OpenCV cvtColor", "BM_Grey24/1/0/real_time", "BM_OpenCvGrey/1/0/real_time"},
      {"to grey, " + all + " / OpenCV cvtColor", "BM_Grey24/0/0/real_time", "BM_OpenCvGrey/0/0/real_time"},
      {"to grey, 1 thread / Pillow convert L", "BM_Grey24/1/0/real_time", "BM_Pillow/grey/iterations:1/manual_time"},
      {"threshold, 1 thread / OpenCV threshold", "BM_Bitmap/1/0/0/real_time", "BM_OpenCvThreshold/1/0/real_time"},
      {"threshold, " + all + " / OpenCV threshold", "BM_Bitmap/0/0/0/real_time", "BM_OpenCvThreshold/0/0/real_time"},
      {"threshold, 1 thread / Pillow convert 1", "BM_Bitmap/1/0/0/real_time",
       "BM_Pillow/threshold/iterations:1/manual_time"},
      {"Floyd-Steinberg / Pillow convert 1", "BM_Bitmap/1/0/2/real_time",
       "BM_Pillow/floyd_steinberg/iterations:1/manual_time"},
      {"octree 256 / Pillow fast octree quantize", "BM_Octree/1/0/real_time",
       "BM_Pillow/fast_octree/iterations:1/manual_time"},
  });
  benchmark::Shutdown();
  return 0;
}
