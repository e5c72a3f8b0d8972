// The edge detectors on a 4000 x 3000 picture beside the peer library's nearest
// equivalents: a 3 x 3 detector on 24-bit (one thread and the pool) beside two Sobel
// passes and a magnitude, Nevitia beside six 5 x 5 filters, the delta functions beside
// a separable filter pair, and Canny on grey at several radii beside the peer's Canny, on
// the synthetic picture of many edges and on a photograph-like one.
// Each iteration restores the picture first, outside the timing.
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "filter_bench.h"
#include "ratio_report.h"
#include "image/cimage.h"
#include "image/ops/thread_pool.h"
#include "image/selection/cselection.h"

#include "opencv_peer.h"

namespace {

// Argument 0: the thread count.
template <class Op>
void Run(benchmark::State& state, int32_t bits, Op op) {
  // Picks the grey picture for 8 bits and the colour one for any other value. Both are statics
  // built once, so the benchmarks share them and rely on the restore in TimeFilter to start from
  // the same pixels.
  bench::TimeFilter(state, bench::CheckeredFilterPicture(bits), state.range(0), op);
}

void BM_Sobel24(benchmark::State& s) { Run(s, 24, [](CImage& i) { i.EdgeSobel(); }); }
void BM_Kirsch24(benchmark::State& s) { Run(s, 24, [](CImage& i) { i.EdgeKirsch(); }); }
void BM_Laplacian24(benchmark::State& s) { Run(s, 24, [](CImage& i) { i.EdgeLaplacian(false); }); }
void BM_Nevitia24(benchmark::State& s) { Run(s, 24, [](CImage& i) { i.EdgeNevitia(); }); }
void BM_Detail24(benchmark::State& s) { Run(s, 24, [](CImage& i) { i.EdgeDetail(1, 1, 2); }); }
void BM_Coarse24(benchmark::State& s) { Run(s, 24, [](CImage& i) { i.EdgeCoarse(0.3, 3, 0.2, 2, 2); }); }
// Argument 1 is the radius, so the run named BM_CannyGrey/2/50 would mean two threads and radius
// 50.
void BM_CannyGrey(benchmark::State& s) {
  const int32_t radius = int32_t(s.range(1));
  Run(s, 8, [radius](CImage& i) { i.EdgeCanny(radius, 80, 40); });
}
void BM_CannyPhoto(benchmark::State& s) {
  const int32_t radius = int32_t(s.range(1));
  bench::TimeFilter(s, bench::PhotoLikeGreyPicture(), s.range(0), [radius](CImage& i) { i.EdgeCanny(radius, 80, 40); });
}

// These runs do not ask for real time, so their names end at the arguments, as in BM_Sobel24/1.
// The pairs in main spell the names that way and must change with them.
BENCHMARK(BM_Sobel24)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Kirsch24)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Laplacian24)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Nevitia24)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Detail24)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Coarse24)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CannyGrey)->Args({1, 2})->Args({2, 2})->Args({0, 2})->Args({0, 50})->Unit(benchmark::kMillisecond);
// There is no run with thread count 0 here, which is why main leaves the photograph out for "0".
BENCHMARK(BM_CannyPhoto)->Args({1, 2})->Args({2, 2})->Unit(benchmark::kMillisecond);

#ifdef TL_HAVE_OPENCV
cv::Mat PeerPicture(int type) {
  const CImage& img = bench::CheckeredFilterPicture(type == CV_8UC1 ? 8 : 24).img;
  // The matrix header only wraps the image's pixels, using its stride to step over any row
  // padding. The clone gives the peer packed pixels of its own.
  return cv::Mat(img.Height(), img.Width(), type, img.Pointer(), size_t(img.Stride())).clone();
}

// Threads: as many as argument 0 says, 0 for the peer's own default.
void PeerThreads(benchmark::State& s) { cv::setNumThreads(s.range(0) == 0 ? -1 : int(s.range(0))); }

void BM_PeerSobelMagnitude24(benchmark::State& s) {
  PeerThreads(s);
  const cv::Mat src = PeerPicture(CV_8UC3);
  cv::Mat gx, gy, mag;
  bench::PeerSobelMagnitude(src, gx, gy, mag);  // the buffers made and faulted in, untimed
  for (auto _ : s) {
    benchmark::DoNotOptimize(bench::PeerSobelMagnitude(src, gx, gy, mag).data);
  }
}

void BM_PeerSixFilter2D24(benchmark::State& s) {
  PeerThreads(s);
  const cv::Mat src = PeerPicture(CV_8UC3);
  // Every entry is the same, and one kernel serves all six passes: the run measures the cost of 5
  // x 5 filtering, not of finding edges. The entries sum to 25/512, so a flat area of 255 comes
  // out near 12.
  cv::Mat kernel(5, 5, CV_32F, cv::Scalar(1.0f / 512)), out;
  for (auto _ : s)
    for (int i = 0; i < 6; ++i) {
      cv::filter2D(src, out, CV_16S, kernel, cv::Point(-1, -1), 0, cv::BORDER_REPLICATE);
      benchmark::DoNotOptimize(out.data);
    }
}

void BM_PeerSepFilter24(benchmark::State& s) {
  PeerThreads(s);
  const cv::Mat src = PeerPicture(CV_8UC3);
  // d sums to zero, so flat areas give 0, while g passes its direction through unchanged. The
  // largest response is (186 + 710) * 255 = 228480, too big for 16 bits, hence the float output.
  const cv::Mat d = (cv::Mat_<float>(1, 5) << 186, 710, 0, -710, -186), g = (cv::Mat_<float>(1, 5) << 0, 0, 1, 0, 0);
  cv::Mat gx, gy;
  for (auto _ : s) {
    cv::sepFilter2D(src, gx, CV_32F, d, g, cv::Point(-1, -1), 0, cv::BORDER_CONSTANT);
    // The first kernel runs along the rows and the second down the columns, so swapping them turns
    // the horizontal derivative into the vertical one.
    cv::sepFilter2D(src, gy, CV_32F, g, d, cv::Point(-1, -1), 0, cv::BORDER_CONSTANT);
    benchmark::DoNotOptimize(gy.data);
  }
}

void PeerCanny(benchmark::State& s, const cv::Mat& src) {
  PeerThreads(s);
  cv::Mat blurred, edges;
  for (auto _ : s) {
    // Canny in OpenCV does no smoothing itself, so the blur is timed with it. A sigma of 0 makes
    // the library derive it from the kernel size.
    cv::GaussianBlur(src, blurred, cv::Size(5, 5), 0);
    cv::Canny(blurred, edges, 40, 100);
    benchmark::DoNotOptimize(edges.data);
  }
}
void BM_PeerCannyGrey(benchmark::State& s) { PeerCanny(s, PeerPicture(CV_8UC1)); }
void BM_PeerCannyPhoto(benchmark::State& s) {
  const CImage& img = bench::PhotoLikeGrey();
  // This wraps the static picture without a copy. The cast is there because the matrix constructor
  // takes a mutable pointer; PeerCanny only reads the source, and must keep doing so.
  PeerCanny(s, cv::Mat(img.Height(), img.Width(), CV_8UC1, const_cast<uint8_t*>(img.Pointer()), size_t(img.Stride())));
}

BENCHMARK(BM_PeerSobelMagnitude24)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PeerSixFilter2D24)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PeerSepFilter24)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);
// The peer has no radius argument, so its names carry the thread count alone.
BENCHMARK(BM_PeerCannyGrey)->Arg(1)->Arg(2)->Arg(0)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PeerCannyPhoto)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);
#endif

}  // namespace

int main(int argc, char** argv) {
  std::vector<bench::RatioReporter::Pair> pairs;
  for (const char* threads : {"1", "0"}) {
    const std::string t = threads;
    // Each pair holds a label, then the names of our run and the peer's. Both names must match
    // registered benchmarks exactly, arguments included.
    pairs.push_back({"Sobel24/" + t + " / Sobel magnitude", "BM_Sobel24/" + t, "BM_PeerSobelMagnitude24/" + t});
  }
  for (const std::string t : {"1", "2", "0"}) {
    pairs.push_back(
        {"Canny synthetic r 2/" + t + " / blur + Canny", "BM_CannyGrey/" + t + "/2", "BM_PeerCannyGrey/" + t});
    if (t != "0")
      pairs.push_back(
          {"Canny photo r 2/" + t + " / blur + Canny", "BM_CannyPhoto/" + t + "/2", "BM_PeerCannyPhoto/" + t});
  }
  return bench::RunAndPrintRatios(argc, argv, pairs);
}
