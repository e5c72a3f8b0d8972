// The edge-preserving and directional blurs on the 4000 x 3000 24-bit picture, on one
// thread and on all (argument 1 and 0), beside the peer library's bilateral filter and
// a 1 x 11 line filter, and the converter's rotational and motion blur (one thread, from
// its own pixel cache). Each iteration starts from the untouched picture, untimed; one
// untimed run first, on either side, touches the working memory the runs reuse.
#include <benchmark/benchmark.h>

#include <cstring>
#include <string>
#include <vector>

#include "bench_support.h"
#include "image/cimage.h"
#include "image/ops/thread_pool.h"
#include "image/selection/cselection.h"
#include "opencv_peer.h"
#include "ratio_report.h"

namespace {

// The working image has the size and depth of the shared picture, but its pixels are not filled
// here: Ours() copies them in before each use. Image and selection are both static, so the address
// given to SetSelection stays valid from one benchmark to the next.
CImage& Working() {
  static CImage img;
  static CSelection sel;
  if (!img.Pointer()) {
    const CImage& from = bench::ColourPicture();
    img.CreateNewImage(from.Width(), from.Height(), 24, 0);
    sel.CreateNewSelection(from.Width(), from.Height());
    img.SetSelection(&sel);
  }
  return img;
}

// Runs op once untimed, then once per iteration on a restored picture. The thread count is global
// to the pool, so it is set from argument 0 first and put back to 0 at the end for whichever
// benchmark follows.
template <class Op>
void Ours(benchmark::State& state, Op op) {
  CImage& img = Working();
  const CImage& from = bench::ColourPicture();
  ThreadPool::SetThreadCount(int32_t(state.range(0)));
  // One block copy of stride times height, which holds only while both images have the same width,
  // height and bit depth.
  std::memcpy(img.Pointer(), from.Pointer(), size_t(from.Stride()) * size_t(from.Height()));
  op(img);
  for (auto _ : state) {
    state.PauseTiming();
    // op changes the image in place; without this copy the second iteration would blur the result
    // of the first.
    std::memcpy(img.Pointer(), from.Pointer(), size_t(from.Stride()) * size_t(from.Height()));
    state.ResumeTiming();
    op(img);
  }
  ThreadPool::SetThreadCount(0);
}

void SurfaceBlur(benchmark::State& s) { Ours(s, [](CImage& i) { i.SurfaceBlur(10, 10); }); }
void SelectiveGaussianBlur(benchmark::State& s) { Ours(s, [](CImage& i) { i.SelectiveGaussianBlur(10, 10); }); }
// The point 2000, 1500 is the middle of the 4000 x 3000 picture, here and in ZoomBlur.
void RadialBlur(benchmark::State& s) { Ours(s, [](CImage& i) { i.RadialBlur(45, 20, 2000, 1500); }); }
void ZoomBlur(benchmark::State& s) { Ours(s, [](CImage& i) { i.ZoomBlur(50, 50, 2000, 1500); }); }
void MotionBlur0x10(benchmark::State& s) { Ours(s, [](CImage& i) { i.MotionBlur(0, 10); }); }
void MotionBlur90x10(benchmark::State& s) { Ours(s, [](CImage& i) { i.MotionBlur(90, 10); }); }
void MotionBlur30x10(benchmark::State& s) { Ours(s, [](CImage& i) { i.MotionBlur(30, 10); }); }
void MotionBlur45x999(benchmark::State& s) { Ours(s, [](CImage& i) { i.MotionBlur(45, 999); }); }

// Wall time is used because the CPU time of the calling thread would leave out work done by pool
// threads. UseRealTime also adds "/real_time" to the benchmark names, which main() counts on.
#define TL_THREADS(name) BENCHMARK(name)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime()
TL_THREADS(SurfaceBlur);
TL_THREADS(SelectiveGaussianBlur);
TL_THREADS(RadialBlur);
TL_THREADS(ZoomBlur);
// Along an axis the rows run in parallel: one thread, two, and all.
BENCHMARK(MotionBlur0x10)->Arg(1)->Arg(2)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(MotionBlur90x10)->Arg(1)->Arg(2)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();
// Registered for one thread only, so main() has no pair for this angle or the next.
BENCHMARK(MotionBlur30x10)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(MotionBlur45x999)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

#ifdef TL_HAVE_OPENCV
const cv::Mat& PeerPicture() {
  static const cv::Mat m = [] {
    const CImage& img = bench::ColourPicture();
    // The cv::Mat constructor only wraps the pixels; clone() gives the peer a copy that it owns.
    return cv::Mat(img.Height(), img.Width(), CV_8UC3, img.Pointer(), size_t(img.Stride())).clone();
  }();
  return m;
}
void PeerBilateral21(benchmark::State& s) {
  cv::setNumThreads(s.range(0) == 1 ? 1 : -1);
  cv::Mat out;
  // The untimed run allocates out, and the timed calls reuse it because size and type do not
  // change. The 21 is a diameter: ten pixels on each side of the centre.
  cv::bilateralFilter(PeerPicture(), out, 21, 10.0, 10.0, cv::BORDER_REPLICATE);
  for (auto _ : s) cv::bilateralFilter(PeerPicture(), out, 21, 10.0, 10.0, cv::BORDER_REPLICATE);
}
// The line filters beside the motion blur along a row and a column, on as many threads.
void PeerLine(benchmark::State& s, int32_t cols, int32_t rows) {
  cv::setNumThreads(s.range(0) == 0 ? -1 : int(s.range(0)));
  // Each of the 11 weights is 1/11, so they add up to 1 and the brightness is kept.
  const cv::Mat kernel = cv::Mat::ones(rows, cols, CV_32F) / double(rows * cols);
  // For 11 columns the anchor is (10, 0), so a pixel is averaged with the ten to its left. For 11
  // rows it is (0, 0), and the average takes in the ten rows after it.
  const cv::Point anchor(cols - 1, 0);
  cv::Mat out;
  cv::filter2D(PeerPicture(), out, CV_8U, kernel, anchor, 0, cv::BORDER_REPLICATE);
  for (auto _ : s) cv::filter2D(PeerPicture(), out, CV_8U, kernel, anchor, 0, cv::BORDER_REPLICATE);
}
void PeerLine1x11(benchmark::State& s) { PeerLine(s, 11, 1); }
void PeerLine11x1(benchmark::State& s) { PeerLine(s, 1, 11); }
TL_THREADS(PeerBilateral21);
BENCHMARK(PeerLine1x11)->Arg(1)->Arg(2)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(PeerLine11x1)->Arg(1)->Arg(2)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();
#endif

const std::string& Cache() {
  // Made on the first call and shared by both converter benchmarks. It is an argument of the run
  // call, so it is ready before any command starts.
  static const std::string cache = bench::MagickCache(bench::ColourPicture(), bench::RunFolder("dirblur"));
  return cache;
}
void ConvertRotationalBlur(benchmark::State& s) { bench::RunMagickOnOneThread(s, Cache(), "-rotational-blur 45"); }
void ConvertMotionBlur(benchmark::State& s) { bench::RunMagickOnOneThread(s, Cache(), "-motion-blur 0x3+0"); }
BENCHMARK(ConvertRotationalBlur)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);
BENCHMARK(ConvertMotionBlur)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

}  // namespace

int main(int argc, char** argv) {
  std::vector<bench::RatioReporter::Pair> pairs;
  for (const char* threads : {"1", "2", "0"}) {
    // These strings must match the registered names exactly, as in "MotionBlur0x10/2/real_time"
    // against "PeerLine1x11/2/real_time". Changing an Arg or dropping UseRealTime on either side
    // breaks the pairing.
    const std::string args = std::string("/") + threads + "/real_time";
    pairs.push_back({std::string("MotionBlur 0 10/") + threads + " / 1 x 11 line", "MotionBlur0x10" + args,
                     "PeerLine1x11" + args});
    pairs.push_back({std::string("MotionBlur 90 10/") + threads + " / 11 x 1 line", "MotionBlur90x10" + args,
                     "PeerLine11x1" + args});
  }
  // The folder name is the one Cache() uses; change both together.
  return bench::RunAndPrintRatios(argc, argv, pairs, bench::RunFolder("dirblur"));
}
