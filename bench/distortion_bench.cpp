// The centre distortions on the 4000 x 3000 24-bit picture, on one thread and on all
// (argument 1 and 0), beside the peer library's bilinear remap with its maps given (a
// swirl of the same picture, made once outside the timing), its polar warp both ways
// (the rows of the maps made inside the timing, as our polar coordinates make theirs)
// and the converter's wave,
// swirl and implode (one thread, from its own pixel cache). Each iteration starts from
// the untouched picture, untimed.
#include <benchmark/benchmark.h>

#include <cmath>
#include <string>
#include <vector>

#include "filter_bench.h"
#include "ratio_report.h"

namespace {

template <class Op>
void Ours(benchmark::State& state, Op op) {
  bench::TimeFilter(state, bench::ColourFilterPicture(), state.range(0), op);
}

void Wave(benchmark::State& s) { Ours(s, [](CImage& i) { i.Wave(10, 10, 0, false, 2000, 1500); }); }
void WaveReflective(benchmark::State& s) { Ours(s, [](CImage& i) { i.Wave(2, 10, 0, true, 2000, 1500); }); }
void PolarToPolar(benchmark::State& s) { Ours(s, [](CImage& i) { i.Polar(45, true); }); }
void PolarToRectangular(benchmark::State& s) { Ours(s, [](CImage& i) { i.Polar(45, false); }); }
void Pinch(benchmark::State& s) { Ours(s, [](CImage& i) { i.Pinch(45, 2000, 1500); }); }
void Twist(benchmark::State& s) { Ours(s, [](CImage& i) { i.Twist(30, 100, 2000, 1500); }); }
void Kaleidoscope(benchmark::State& s) { Ours(s, [](CImage& i) { i.Kaleidoscope(5, 45, 0, 1, 2000, 1500); }); }

#define TL_THREADS(name) BENCHMARK(name)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime()
TL_THREADS(Wave);
TL_THREADS(WaveReflective);
TL_THREADS(PolarToPolar);
TL_THREADS(PolarToRectangular);
TL_THREADS(Pinch);
TL_THREADS(Twist);
TL_THREADS(Kaleidoscope);

#ifdef TL_HAVE_OPENCV
void PeerRemap(benchmark::State& s) {
  cv::setNumThreads(s.range(0) == 1 ? 1 : -1);
  const cv::Mat& src = bench::PeerPicture();
  static cv::Mat mx, my;
  if (mx.empty()) {
    mx.create(src.rows, src.cols, CV_32F);
    my.create(src.rows, src.cols, CV_32F);
    for (int y = 0; y < src.rows; ++y)
      for (int x = 0; x < src.cols; ++x) {
        const double dx = x - 2000.0, dy = y - 1500.0, r = std::hypot(dx, dy), a = std::atan2(dy, dx) + r / 1500;
        mx.at<float>(y, x) = float(2000 + r * std::cos(a));
        my.at<float>(y, x) = float(1500 + r * std::sin(a));
      }
  }
  cv::Mat out(src.size(), src.type());
  for (auto _ : s) cv::remap(src, out, mx, my, cv::INTER_LINEAR, cv::BORDER_REPLICATE);
  cv::setNumThreads(-1);
}
TL_THREADS(PeerRemap);

// A polar picture (angle down, radius across) to the plane, or back, over the picture's
// size, centred and reaching its corners.
void PeerWarpPolar(benchmark::State& s, int flags) {
  cv::setNumThreads(s.range(0) == 1 ? 1 : -1);
  const cv::Mat& src = bench::PeerPicture();
  const cv::Point2f centre(src.cols / 2.0f, src.rows / 2.0f);
  const double reach = std::hypot(centre.x, centre.y);
  cv::Mat out;
  cv::warpPolar(src, out, src.size(), centre, reach, flags);  // the buffer made and faulted in, untimed
  for (auto _ : s) {
    cv::warpPolar(src, out, src.size(), centre, reach, flags);
    benchmark::DoNotOptimize(out.data);
  }
  cv::setNumThreads(-1);
}
void PeerWarpPolarToPlane(benchmark::State& s) {
  PeerWarpPolar(s, int(cv::INTER_LINEAR) | int(cv::WARP_POLAR_LINEAR) | int(cv::WARP_INVERSE_MAP));
}
void PeerWarpPolarFromPlane(benchmark::State& s) { PeerWarpPolar(s, int(cv::INTER_LINEAR) | int(cv::WARP_POLAR_LINEAR)); }
TL_THREADS(PeerWarpPolarToPlane);
TL_THREADS(PeerWarpPolarFromPlane);
#endif

const std::string& Cache() {
  static const std::string cache = bench::MagickCache(bench::ColourFilterPicture().img, bench::RunFolder("distort"));
  return cache;
}
void ConvertWave(benchmark::State& s) { bench::RunMagickOnOneThread(s, Cache(), "-wave 10x20"); }
void ConvertSwirl(benchmark::State& s) { bench::RunMagickOnOneThread(s, Cache(), "-swirl 180"); }
void ConvertImplode(benchmark::State& s) { bench::RunMagickOnOneThread(s, Cache(), "-implode 0.45"); }
BENCHMARK(ConvertWave)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);
BENCHMARK(ConvertSwirl)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);
BENCHMARK(ConvertImplode)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

}  // namespace

int main(int argc, char** argv) {
  std::vector<bench::RatioReporter::Pair> pairs;
  for (const char* threads : {"1", "0"}) {
    const std::string t = std::string("/") + threads + "/real_time";
    pairs.push_back({std::string("PolarToPolar/") + threads + " / warpPolar to the plane", "PolarToPolar" + t,
                     "PeerWarpPolarToPlane" + t});
    pairs.push_back({std::string("PolarToRectangular/") + threads + " / warpPolar from the plane",
                     "PolarToRectangular" + t, "PeerWarpPolarFromPlane" + t});
    pairs.push_back({std::string("Twist/") + threads + " / remap", "Twist" + t, "PeerRemap" + t});
    // The remap alone, one sample a pixel from maps made beforehand (ours: four, and the maps).
    pairs.push_back({std::string("PolarToPolar/") + threads + " / remap", "PolarToPolar" + t, "PeerRemap" + t});
  }
  return bench::RunAndPrintRatios(argc, argv, pairs, bench::RunFolder("distort"));
}
