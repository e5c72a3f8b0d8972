// The frequency-domain operations on a 4000 x 3000 24-bit picture (padded to 4096 x
// 4096), on one thread, on two and on all (argument: thread count, 0 for one a
// processor), beside the peers of the same three padded planes where they are installed:
// OpenCV's dft and FFTW's measured plans forward and inverse (what a filter does), and
// scipy's orthonormal dctn (what the DCT spectrum does). The Fourier spectrum of a
// 4096 x 2048 grey picture runs beside FFTW's real-to-complex plan of the same plane, and
// the filters at their catalogue settings beside FFTW's real plans there and back. The
// ratios are printed last.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "bench_support.h"
#include "image/cimage.h"
#include "image/ops/thread_pool.h"
#include "pillow_peer.h"
#include "ratio_report.h"

#ifdef TL_HAVE_OPENCV
#include <opencv2/core.hpp>
#endif
#ifdef TL_HAVE_FFTW
#include <fftw3.h>
#endif

namespace {

// The padded side of the picture's planes.
constexpr int kSide = 4096;

// The grey picture of the real-to-complex comparison.
constexpr int32_t kGreyWidth = 4096, kGreyHeight = 2048;

// The peers' thread count for argument 0 of a benchmark: as given, 0 for one a processor.
int PeerThreadCount(const benchmark::State& state) {
  return state.range(0) != 0 ? int(state.range(0)) : int(std::max(1u, std::thread::hardware_concurrency()));
}

// The colour picture's ramps in grey, 4096 x 2048: a plane that needs no padding.
const CImage& GreyPicture() {
  static const CImage& img = []() -> const CImage& {
    static CImage grey;
    grey.CreateNewImage(kGreyWidth, kGreyHeight, 8, 0);
    for (int32_t y = 0; y < kGreyHeight; ++y) {
      uint8_t* row = grey.Pointer() + int64_t(y) * grey.Stride();
      for (int32_t x = 0; x < kGreyWidth; ++x) row[x] = uint8_t(x / 16 + y / 9 + ((x * y) >> 12));
    }
    return grey;
  }();
  return img;
}

template <class Op>
void RunOpOn(benchmark::State& state, const CImage& picture, Op op) {
  ThreadPool::SetThreadCount(int32_t(state.range(0)));
  CImagePtr img = picture.CloneImage();
  if (!op(*img)) state.SkipWithError("refused");  // also warms the pages and the pool
  for (auto _ : state) {
    state.PauseTiming();
    img = picture.CloneImage();
    state.ResumeTiming();
    benchmark::DoNotOptimize(op(*img));
  }
  ThreadPool::SetThreadCount(0);
}

template <class Op>
void RunOp(benchmark::State& state, Op op) {
  RunOpOn(state, bench::ColourPicture(), op);
}

void BM_FourierSpectrum(benchmark::State& s) { RunOp(s, [](CImage& i) { return i.FourierTransform(false, false, 0, 0); }); }
void BM_WienerFilter(benchmark::State& s) { RunOp(s, [](CImage& i) { return i.FFTWienerFilter(250, 5, false); }); }
void BM_DctSpectrum(benchmark::State& s) { RunOp(s, [](CImage& i) { return i.DCT(false, false, 0, 0); }); }
void BM_WalshSpectrum(benchmark::State& s) { RunOp(s, [](CImage& i) { return i.Walsh(false, false, 0, 0); }); }
BENCHMARK(BM_FourierSpectrum)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_WienerFilter)->Arg(1)->Arg(2)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_DctSpectrum)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_WalshSpectrum)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_FourierGreyPlane(benchmark::State& s) {
  RunOpOn(s, GreyPicture(), [](CImage& i) { return i.FourierTransform(false, false, 0, 0); });
}
BENCHMARK(BM_FourierGreyPlane)->Arg(1)->Arg(2)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();

// The frequency filters at their catalogue settings.
void BM_ButterworthLowPass(benchmark::State& s) {
  RunOp(s, [](CImage& i) { return i.FFTButterworthHighOrLowPass(250, false); });
}
void BM_ButterworthHighPass(benchmark::State& s) {
  RunOp(s, [](CImage& i) { return i.FFTButterworthHighOrLowPass(250, true); });
}
void BM_MinPowerFilter(benchmark::State& s) { RunOp(s, [](CImage& i) { return i.FFTMinPowerFilter(250); }); }
void BM_RetrorseFilter(benchmark::State& s) { RunOp(s, [](CImage& i) { return i.FFTRetrorseFilter(250, 25, 20); }); }
void BM_PowerSpectrumFilter(benchmark::State& s) { RunOp(s, [](CImage& i) { return i.FFTWienerFilter(250, 5, true); }); }
BENCHMARK(BM_ButterworthLowPass)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ButterworthHighPass)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_MinPowerFilter)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_RetrorseFilter)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_PowerSpectrumFilter)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->UseRealTime();

#ifdef TL_HAVE_OPENCV
// Forward and inverse complex dft of three 4096 x 4096 float planes (what a filter does).
void BM_OpenCvDftForwardInverse(benchmark::State& state) {
  cv::setNumThreads(PeerThreadCount(state));
  std::vector<cv::Mat> planes(3, cv::Mat(4096, 4096, CV_32FC2, cv::Scalar(1, 1)));
  for (auto& p : planes) p = p.clone();
  cv::Mat out;
  for (auto _ : state)
    for (auto& p : planes) {
      cv::dft(p, out);
      cv::dft(out, p, cv::DFT_INVERSE | cv::DFT_SCALE);
    }
}
BENCHMARK(BM_OpenCvDftForwardInverse)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();
#endif

#ifdef TL_HAVE_FFTW
// Plans made from now on use this many threads.
void PlanThreads(int threads) {
#ifdef TL_HAVE_FFTW_THREADS
  static const bool threadsReady = fftwf_init_threads() != 0;
  if (threadsReady) fftwf_plan_with_nthreads(threads);
#else
  (void)threads;
#endif
}

// The picture's channels as the filters' planes: zero-padded, the imaginary part equal
// to the real one.
void FillPlanes(const std::vector<fftwf_complex*>& planes) {
  const CImage& img = bench::ColourPicture();
  for (size_t c = 0; c < planes.size(); ++c) {
    fftwf_complex* plane = planes[c];
    std::fill(plane[0], plane[0] + 2 * size_t(kSide) * kSide, 0.0f);
    for (int32_t y = 0; y < img.Height(); ++y) {
      const uint8_t* p = img.Pointer() + int64_t(y) * img.Stride() + c;
      for (int32_t x = 0; x < img.Width(); ++x)
        plane[size_t(y) * kSide + size_t(x)][0] = plane[size_t(y) * kSide + size_t(x)][1] = float(p[3 * x]);
    }
  }
}

// Forward and inverse complex transforms of the three planes in place, with plans
// measured before the timing (planning overwrites the planes, so they are filled after).
void BM_FftwForwardInverse(benchmark::State& state) {
  const int threads = PeerThreadCount(state);
  PlanThreads(threads);
  std::vector<fftwf_complex*> planes(3);
  for (auto& p : planes) p = fftwf_alloc_complex(size_t(kSide) * kSide);
  const fftwf_plan forward = fftwf_plan_dft_2d(kSide, kSide, planes[0], planes[0], FFTW_FORWARD, FFTW_MEASURE);
  const fftwf_plan inverse = fftwf_plan_dft_2d(kSide, kSide, planes[0], planes[0], FFTW_BACKWARD, FFTW_MEASURE);
  for (auto _ : state) {
    // Unscaled round trips grow by the area each time: every run starts from the picture.
    state.PauseTiming();
    FillPlanes(planes);
    state.ResumeTiming();
    for (fftwf_complex* p : planes) {
      fftwf_execute_dft(forward, p, p);
      fftwf_execute_dft(inverse, p, p);
    }
  }
  state.counters["threads"] = threads;
  fftwf_destroy_plan(forward);
  fftwf_destroy_plan(inverse);
  for (auto p : planes) fftwf_free(p);
}
BENCHMARK(BM_FftwForwardInverse)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

// The grey picture's plane through a measured real-to-complex plan (half the spectrum,
// the rest being its mirror), out of place, so the input stays the picture.
void BM_FftwRealGreyPlane(benchmark::State& state) {
  PlanThreads(PeerThreadCount(state));
  const size_t n = size_t(kGreyWidth) * kGreyHeight;
  float* in = fftwf_alloc_real(n);
  fftwf_complex* out = fftwf_alloc_complex(size_t(kGreyHeight) * (kGreyWidth / 2 + 1));
  const fftwf_plan plan = fftwf_plan_dft_r2c_2d(kGreyHeight, kGreyWidth, in, out, FFTW_MEASURE);
  const CImage& img = GreyPicture();
  for (int32_t y = 0; y < kGreyHeight; ++y)
    for (int32_t x = 0; x < kGreyWidth; ++x)
      in[size_t(y) * kGreyWidth + size_t(x)] = float(img.Pointer()[int64_t(y) * img.Stride() + x]);
  fftwf_execute(plan);  // warms the output's pages
  for (auto _ : state) fftwf_execute(plan);
  state.counters["threads"] = PeerThreadCount(state);
  fftwf_destroy_plan(plan);
  fftwf_free(in);
  fftwf_free(out);
}
BENCHMARK(BM_FftwRealGreyPlane)->Arg(1)->Arg(2)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();

// The three padded planes of the colour picture real-to-complex and back, as a filter
// needs them; the way back overwrites the spectrum, so every run starts from the picture.
void BM_FftwRealForwardInverse(benchmark::State& state) {
  PlanThreads(PeerThreadCount(state));
  const size_t n = size_t(kSide) * kSide;
  std::vector<float*> planes(3);
  for (auto& p : planes) p = fftwf_alloc_real(n);
  fftwf_complex* spectrum = fftwf_alloc_complex(size_t(kSide) * (kSide / 2 + 1));
  const fftwf_plan forward = fftwf_plan_dft_r2c_2d(kSide, kSide, planes[0], spectrum, FFTW_MEASURE);
  const fftwf_plan inverse = fftwf_plan_dft_c2r_2d(kSide, kSide, spectrum, planes[0], FFTW_MEASURE);
  const CImage& img = bench::ColourPicture();
  auto fill = [&] {
    for (size_t c = 0; c < planes.size(); ++c) {
      std::fill(planes[c], planes[c] + n, 0.0f);
      for (int32_t y = 0; y < img.Height(); ++y) {
        const uint8_t* p = img.Pointer() + int64_t(y) * img.Stride() + c;
        for (int32_t x = 0; x < img.Width(); ++x) planes[c][size_t(y) * kSide + size_t(x)] = float(p[3 * x]);
      }
    }
  };
  for (auto _ : state) {
    state.PauseTiming();
    fill();
    state.ResumeTiming();
    for (float* p : planes) {
      fftwf_execute_dft_r2c(forward, p, spectrum);
      fftwf_execute_dft_c2r(inverse, spectrum, p);
    }
  }
  state.counters["threads"] = PeerThreadCount(state);
  fftwf_destroy_plan(forward);
  fftwf_destroy_plan(inverse);
  for (auto p : planes) fftwf_free(p);
  fftwf_free(spectrum);
}
BENCHMARK(BM_FftwRealForwardInverse)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
#endif

// scipy's orthonormal DCT-II of the three padded planes (single precision), on one worker
// and on one a processor, timed in one Python run made the first time a figure is asked.
const std::map<std::string, double>& ScipyFigures() {
  static const std::map<std::string, double> figures = [] {
    const std::string picture = bench::WritePpm(bench::ColourPicture(), bench::RunFolder("fft") + "/picture.ppm");
    const std::string script = bench::kScipyTiming +
        "w, h, n, all_workers = (int(a) for a in sys.argv[2:6])\n"
        "pixels = np.fromfile(sys.argv[1], np.uint8)[-w * h * 3:].reshape(h, w, 3)\n"
        "planes = []\n"
        "for c in range(3):\n"
        "    plane = np.zeros((n, n), np.float32)\n"
        "    plane[:h, :w] = pixels[:, :, c]\n"
        "    planes.append(plane)\n"
        "for name, workers in (('one', 1), ('all', all_workers)):\n"
        "    run = lambda: [scipy.fft.dctn(p, type=2, norm='ortho', workers=workers) for p in planes]\n"
        "    print('dctn_' + name, median(run, 3))\n";
    return bench::RunPillowScript(script, picture + " " + std::to_string(bench::kWidth) + " " +
                                              std::to_string(bench::kHeight) + " " + std::to_string(kSide) + " " +
                                              std::to_string(std::max(1u, std::thread::hardware_concurrency())));
  }();
  return figures;
}

void BM_ScipyDctn(benchmark::State& state) {
  const auto& figures = ScipyFigures();
  const auto it = figures.find(state.range(0) == 1 ? "dctn_one" : "dctn_all");
  if (it == figures.end()) return state.SkipWithError("scipy is not installed for the system Python");
  for (auto _ : state) state.SetIterationTime(it->second);
}
BENCHMARK(BM_ScipyDctn)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  bench::RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  const std::string all = std::to_string(std::max(1u, std::thread::hardware_concurrency())) + " threads";
  std::vector<bench::RatioReporter::Pair> pairs = {
      {"Wiener filter, 1 thread / FFTW forward + inverse", "BM_WienerFilter/1/real_time",
       "BM_FftwForwardInverse/1/iterations:3/real_time"},
      {"Wiener filter, " + all + " / FFTW forward + inverse", "BM_WienerFilter/0/real_time",
       "BM_FftwForwardInverse/0/iterations:3/real_time"},
      {"Butterworth low pass, 1 thread / FFTW forward + inverse", "BM_ButterworthLowPass/1/real_time",
       "BM_FftwForwardInverse/1/iterations:3/real_time"},
      {"Wiener filter, 1 thread / OpenCV dft forward + inverse", "BM_WienerFilter/1/real_time",
       "BM_OpenCvDftForwardInverse/1/real_time"},
      {"Wiener filter, " + all + " / OpenCV dft forward + inverse", "BM_WienerFilter/0/real_time",
       "BM_OpenCvDftForwardInverse/0/real_time"},
      {"Fourier, grey 4096 x 2048, 1 thread / FFTW r2c", "BM_FourierGreyPlane/1/real_time",
       "BM_FftwRealGreyPlane/1/real_time"},
      {"Fourier, grey 4096 x 2048, 2 threads / FFTW r2c", "BM_FourierGreyPlane/2/real_time",
       "BM_FftwRealGreyPlane/2/real_time"},
      {"DCT spectrum, 1 thread / scipy dctn, 1 worker", "BM_DctSpectrum/1/real_time",
       "BM_ScipyDctn/1/iterations:1/manual_time"},
      {"DCT spectrum, " + all + " / scipy dctn, " + all, "BM_DctSpectrum/0/real_time",
       "BM_ScipyDctn/0/iterations:1/manual_time"},
  };
  const std::pair<const char*, const char*> filters[] = {
      {"Butterworth low pass", "BM_ButterworthLowPass"}, {"Butterworth high pass", "BM_ButterworthHighPass"},
      {"Least squares", "BM_MinPowerFilter"},           {"Inverse filter", "BM_RetrorseFilter"},
      {"Wiener filter", "BM_WienerFilter"},              {"Power spectrum", "BM_PowerSpectrumFilter"}};
  for (const auto& [label, run] : filters)
    for (const std::string t : {"1", "2"})
      pairs.push_back({std::string(label) + ", " + t + (t == "1" ? " thread" : " threads") + " / FFTW r2c + c2r",
                       std::string(run) + "/" + t + "/real_time",
                       "BM_FftwRealForwardInverse/" + t + "/iterations:3/real_time"});
  reporter.PrintRatios(pairs);
  benchmark::Shutdown();
  std::filesystem::remove_all(bench::RunFolder("fft"));
  return 0;
}
