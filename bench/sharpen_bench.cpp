// The sharpen family, high pass and dream on a 4000 x 3000 24-bit picture, on one thread
// and on all (argument 1: thread count, 0 for one a processor), beside the peers when
// they are installed.
#include <benchmark/benchmark.h>

#include <cstring>
#include <string>
#include <vector>

#include "filter_bench.h"
#include "ratio_report.h"
#include "image/ops/thread_pool.h"

namespace {

bench::FilterPicture& ThePicture() { return bench::ColourFilterPicture(); }

// Argument 0: the operation's radius or amount; argument 1: the thread count.
template <class Run>
void Ours(benchmark::State& state, Run run) {
  bench::TimeColourFilter(state, run);
}

void Sharpen(benchmark::State& s) { Ours(s, [](CImage& i, int32_t) { i.Sharpen(); }); }
void SharpenMore(benchmark::State& s) { Ours(s, [](CImage& i, int32_t) { i.SharpenMore(); }); }
void SharpByHistGram(benchmark::State& s) { Ours(s, [](CImage& i, int32_t r) { i.SharpByHistGram(r); }); }
void UnsharpMask(benchmark::State& s) {
  Ours(s, [](CImage& i, int32_t r) {
    int32_t a = 100, t = 0;
    i.UnsharpMask(a, r, t);
  });
}
void HighPass(benchmark::State& s) { Ours(s, [](CImage& i, int32_t r) { i.HighPass(r); }); }
void Dream(benchmark::State& s) { Ours(s, [](CImage& i, int32_t r) { i.Dream(r); }); }

#define TL_ARGS(name, ...) BENCHMARK(name)->ArgsProduct({{__VA_ARGS__}, {1, 0}})->Unit(benchmark::kMillisecond)->UseRealTime()
TL_ARGS(Sharpen, 0);
TL_ARGS(SharpenMore, 0);
TL_ARGS(SharpByHistGram, 5, 25);
// The catalogue's radius on two threads, beside the peer's median of the same window.
BENCHMARK(SharpByHistGram)->Args({5, 2})->Unit(benchmark::kMillisecond)->UseRealTime();
TL_ARGS(UnsharpMask, 4, 10, 250);
TL_ARGS(HighPass, 10, 250);
TL_ARGS(Dream, 15, 100);

#ifdef TL_HAVE_OPENCV
cv::Mat& PeerMat() { return bench::PeerPicture(); }
using bench::PeerThreads;
// The two kernels as 3 x 3 convolutions.
void PeerKernel(benchmark::State& s) {
  PeerThreads(s);
  const float more[9] = {-0.25f, 0, -0.25f, 0, 2, 0, -0.25f, 0, -0.25f};
  const float plain[9] = {-0.25f, 0, 0, 0, 1.5f, 0, 0, 0, -0.25f};
  const cv::Mat k(3, 3, CV_32F, const_cast<float*>(s.range(0) ? more : plain));
  cv::Mat out;
  for (auto _ : s) cv::filter2D(PeerMat(), out, -1, k, cv::Point(-1, -1), 0, cv::BORDER_REPLICATE);
}
// Argument 0: sigma.
void PeerUnsharp(benchmark::State& s) {
  PeerThreads(s);
  cv::Mat blur, out;
  for (auto _ : s) {
    cv::GaussianBlur(PeerMat(), blur, cv::Size(0, 0), double(s.range(0)), 0, cv::BORDER_REPLICATE);
    cv::addWeighted(PeerMat(), 2.0, blur, -1.0, 0, out);
  }
}
void PeerMedian(benchmark::State& s) {
  PeerThreads(s);
  cv::Mat out;
  for (auto _ : s) cv::medianBlur(PeerMat(), out, int(2 * s.range(0) + 1));
}
TL_ARGS(PeerKernel, 0, 1);
TL_ARGS(PeerUnsharp, 2, 4, 10);
TL_ARGS(PeerMedian, 5, 25);
BENCHMARK(PeerMedian)->Args({5, 2})->Unit(benchmark::kMillisecond)->UseRealTime();
#endif

// The converter's unsharp mask, file decoding and encoding included.
void ConvertUnsharp(benchmark::State& s) {
  static const std::string in = bench::WritePpm(ThePicture().img, bench::RunFolder("sharpen") + "/in.ppm");
  bench::RunTool(s, std::string(bench::kConvert) + " " + in + " -unsharp 0x" + std::to_string(s.range(0)) + " " +
                        bench::RunFolder("sharpen") + "/out.ppm 2>/dev/null");
}
BENCHMARK(ConvertUnsharp)->Arg(2)->Arg(10)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

}  // namespace

int main(int argc, char** argv) {
  return bench::RunAndPrintRatios(argc, argv,
                              {{"sharpen by histogram r 5, 2 threads / median 11x11", "SharpByHistGram/5/2/real_time",
                                "PeerMedian/5/2/real_time"}},
                              bench::RunFolder("sharpen"));
}
