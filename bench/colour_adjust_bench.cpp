// The colour adjustments on a 4000 x 3000 24-bit picture, on one thread (threads:1) and
// on all (threads:0), beside OpenCV's BGR -> HLS -> BGR round trip and its 3 x 4 colour
// transform (the channel mixer's work), and ImageMagick's
// -modulate and -clut on one thread.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "bench_support.h"
#include "image/cimage.h"
#include "image/ops/thread_pool.h"
#include "image/selection/cselection.h"

#include "opencv_peer.h"
#include "ratio_report.h"

namespace {

CImage& Source() { return bench::SelectedColourPicture(); }

// Each run adjusts a fresh copy, so that repeated runs do not wash the picture out.
template <class Op>
void Adjust(benchmark::State& state, Op op) {
  CImage& img = Source();
  const size_t bytes = size_t(img.Stride()) * size_t(img.Height());
  const std::vector<uint8_t> original(img.Pointer(), img.Pointer() + bytes);
  ThreadPool::SetThreadCount(int32_t(state.range(0)));
  op(img);  // warm the pages and the pool
  for (auto _ : state) {
    state.PauseTiming();
    std::copy(original.begin(), original.end(), img.Pointer());
    state.ResumeTiming();
    benchmark::DoNotOptimize(op(img));
  }
  std::copy(original.begin(), original.end(), img.Pointer());
  state.SetBytesProcessed(state.iterations() * int64_t(img.Width()) * img.Height() * 3);
  ThreadPool::SetThreadCount(0);
}

#define TL_COLOUR_BENCH(name, body)                                                         \
  void BM_##name(benchmark::State& state) { Adjust(state, [](CImage& img) { return body; }); } \
  BENCHMARK(BM_##name)->ArgName("threads")->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)

CImage::SelectiveColorValues SelectiveValues() {
  CImage::SelectiveColorValues v{};
  for (size_t k = 0; k < v.size(); ++k) v[k] = int32_t(k * 13 % 61) - 30;
  return v;
}

const std::vector<int32_t> kStops = {int32_t(0xFF14283Cu), int32_t(0xFFE6B40Au)};
const std::vector<float> kPositions = {0.f, 1.f};

TL_COLOUR_BENCH(HueSaturation, img.AdjustHLS(60, 20, -10, false));
TL_COLOUR_BENCH(ColorBalanceLuminosity, img.ColorBalance(20, -10, 5, 30, 0, -40, -20, 10, 50, true));
TL_COLOUR_BENCH(SelectiveColor, img.SelectiveColor(SelectiveValues(), false));
// One amount in one range, as a first change in the dialog makes it.
CImage::SelectiveColorValues OneAmount() {
  CImage::SelectiveColorValues v{};
  v[0] = 20;
  return v;
}
TL_COLOUR_BENCH(SelectiveColorOneAmount, img.SelectiveColor(OneAmount(), false));
TL_COLOUR_BENCH(BlackAndWhite, img.BlackAndWhite(40, 60, 40, 60, 20, 80, true, 30, 50));
TL_COLOUR_BENCH(ChannelMixer, img.ChannelMixer(60, 30, 10, -5, 20, 80, 0, 3, -20, 40, 90, 7));
TL_COLOUR_BENCH(GradientMap, img.GradientMap(kStops, kPositions, false, false));
// The error diffusion runs on one thread whatever the count.
void BM_GradientMapDither(benchmark::State& state) {
  Adjust(state, [](CImage& img) { return img.GradientMap(kStops, kPositions, false, true); });
}
BENCHMARK(BM_GradientMapDither)->ArgName("threads")->Arg(1)->Unit(benchmark::kMillisecond);

#ifdef TL_HAVE_OPENCV
void BM_OpenCvHlsRoundTrip(benchmark::State& state) {
  cv::setNumThreads(state.range(0) == 1 ? 1 : -1);
  CImage& img = Source();
  cv::Mat m(img.Height(), img.Width(), CV_8UC3, img.Pointer(), size_t(img.Stride()));
  cv::Mat hls, out;
  for (auto _ : state) {
    cv::cvtColor(m, hls, cv::COLOR_BGR2HLS);
    cv::cvtColor(hls, out, cv::COLOR_HLS2BGR);
  }
  state.SetBytesProcessed(state.iterations() * int64_t(m.total()) * 3);
  cv::setNumThreads(-1);
}
BENCHMARK(BM_OpenCvHlsRoundTrip)->ArgName("threads")->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

// The mixer's weights of BM_ChannelMixer as a matrix over blue, green, red and one.
void BM_OpenCvTransform3x4(benchmark::State& state) {
  cv::setNumThreads(state.range(0) == 1 ? 1 : -1);
  CImage& img = Source();
  cv::Mat m(img.Height(), img.Width(), CV_8UC3, img.Pointer(), size_t(img.Stride()));
  const cv::Matx34f weights(0.90f, 0.40f, -0.20f, 0.07f * 255,  //
                            0.00f, 0.80f, 0.20f, 0.03f * 255,   //
                            0.10f, 0.30f, 0.60f, -0.05f * 255);
  cv::Mat out;
  cv::transform(m, out, weights);  // the buffer made and faulted in, untimed
  for (auto _ : state) {
    cv::transform(m, out, weights);
    benchmark::DoNotOptimize(out.data);
  }
  state.SetBytesProcessed(state.iterations() * int64_t(m.total()) * 3);
  cv::setNumThreads(-1);
}
BENCHMARK(BM_OpenCvTransform3x4)->ArgName("threads")->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);
#endif

void Magick(benchmark::State& state, const std::string& operation) {
  static const std::string cache = bench::MagickCache(Source(), bench::RunFolder("colour_adjust"));
  bench::RunMagickOnOneThread(state, cache, operation);
}

// The read alone, so that each operation is the difference.
void BM_MagickRead(benchmark::State& state) { Magick(state, ""); }
BENCHMARK(BM_MagickRead)->Unit(benchmark::kMillisecond)->Iterations(5);
void BM_MagickModulate(benchmark::State& state) { Magick(state, "-modulate 90,120,133"); }
BENCHMARK(BM_MagickModulate)->Unit(benchmark::kMillisecond)->Iterations(5);
void BM_MagickClut(benchmark::State& state) {
  Magick(state, "\\( -size 1x256 'gradient:rgb(20,40,60)-rgb(230,180,10)' \\) -clut");
}
BENCHMARK(BM_MagickClut)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

int main(int argc, char** argv) {
  std::vector<bench::RatioReporter::Pair> pairs;
  for (const char* threads : {"1", "0"}) {
    const std::string t = std::string("/threads:") + threads;
    pairs.push_back({std::string("ChannelMixer/") + threads + " / transform 3x4", "BM_ChannelMixer" + t,
                     "BM_OpenCvTransform3x4" + t});
    pairs.push_back({std::string("HueSaturation/") + threads + " / HLS round trip", "BM_HueSaturation" + t,
                     "BM_OpenCvHlsRoundTrip" + t});
  }
  return bench::RunAndPrintRatios(argc, argv, pairs, bench::RunFolder("colour_adjust"));
}
