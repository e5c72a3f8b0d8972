// The tone adjustments on a 4000 x 3000 24-bit picture, on one thread (threads:1) and
// on all (threads:0), beside OpenCV's table lookup, histogram equalisation and
// inversion, and ImageMagick's -level, -equalize and -negate on one thread.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>

#include "adjust/tone_table.h"
#include "bench_support.h"
#include "image/cimage.h"
#include "image/ops/thread_pool.h"
#include "image/selection/cselection.h"

#include "opencv_peer.h"

namespace {

// Times in-place tone adjustments on one shared picture, then the same kind of work done by OpenCV
// and ImageMagick. Adjust drives the editor's operations and OpenCv the peer's, the latter through
// a matrix laid over the same pixels; neither puts the picture back between runs, so each pass
// works on what the last one left. Magick instead runs an outside program on a file made from the
// picture, in a folder that main removes at the end.
CImage& Picture() { return bench::SelectedColourPicture(); }

ToneTable LevelsTable() { return CImage::GetAdjustLevelArray(12, 100, 230, 5, 250, 0, 255); }

template <class Op>
void Adjust(benchmark::State& state, Op op) {
  CImage& img = Picture();
  // Set before the warming call, so that call already runs with the thread count being timed.
  ThreadPool::SetThreadCount(int32_t(state.range(0)));
  op(img);  // warm the pages and the pool
  for (auto _ : state) benchmark::DoNotOptimize(op(img));
  state.SetBytesProcessed(state.iterations() * int64_t(img.Width()) * img.Height() * 3);
  ThreadPool::SetThreadCount(0);
}

// The body must call its picture img, the lambda's parameter, and can use nothing local since the
// lambda captures nothing.
#define TL_ADJUST_BENCH(name, body)                                            \
  void BM_##name(benchmark::State& state) { Adjust(state, [](CImage& img) { return body; }); } \
  BENCHMARK(BM_##name)->ArgName("threads")->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)

ToneTable CurveRed() {
  ToneTable t;
  for (int i = 0; i < 256; ++i) t[size_t(i)] = uint8_t(255 - i);
  return t;
}

// The tables are built inside the body, so each timed pass pays for them too.
TL_ADJUST_BENCH(Curve, img.Curve(CurveRed(), IdentityTable(), LevelsTable()));
TL_ADJUST_BENCH(Levels, img.Curve(LevelsTable(), LevelsTable(), LevelsTable()));
TL_ADJUST_BENCH(BrightnessContrast, img.AdjustBrightnessAndContrast(10, 30));
TL_ADJUST_BENCH(Exposure, img.Exposure(20, 10));
TL_ADJUST_BENCH(Posterize, img.Posterize(6));
TL_ADJUST_BENCH(Invert, img.Invert());
TL_ADJUST_BENCH(Threshold, img.Threshold(128));
TL_ADJUST_BENCH(Desaturate, img.Desaturate());
TL_ADJUST_BENCH(Equalize, img.Equalize(true, true));

#ifdef TL_HAVE_OPENCV
// No pixels are copied: the matrix writes straight into the picture and needs its stride to step
// over row padding.
cv::Mat MatOf(CImage& img) { return cv::Mat(img.Height(), img.Width(), CV_8UC3, img.Pointer(), size_t(img.Stride())); }

template <class Op>
void OpenCv(benchmark::State& state, Op op) {
  cv::setNumThreads(state.range(0) == 1 ? 1 : -1);
  cv::Mat m = MatOf(Picture());
  op(m);
  for (auto _ : state) op(m);
  state.SetBytesProcessed(state.iterations() * int64_t(m.total()) * 3);
  cv::setNumThreads(-1);
}

void BM_OpenCvLut(benchmark::State& state) {
  const ToneTable t = LevelsTable();
  // The constructor takes a non-const pointer and keeps it without copying, so t must outlive lut.
  const cv::Mat lut(1, 256, CV_8U, const_cast<uint8_t*>(t.data()));
  OpenCv(state, [&](cv::Mat& m) { cv::LUT(m, lut, m); });
}
BENCHMARK(BM_OpenCvLut)->ArgName("threads")->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

void BM_OpenCvInvert(benchmark::State& state) {
  OpenCv(state, [](cv::Mat& m) { cv::bitwise_not(m, m); });
}
BENCHMARK(BM_OpenCvInvert)->ArgName("threads")->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

void BM_OpenCvEqualizeHist(benchmark::State& state) {
  // The colour bytes seen as one grey plane of the same size.
  OpenCv(state, [](cv::Mat& m) {
    // 4000 colour pixels become 12000 grey ones a row, so one histogram serves all three channels.
    cv::Mat plane(m.rows, m.cols * 3, CV_8UC1, m.data, m.step);
    cv::equalizeHist(plane, plane);
  });
}
BENCHMARK(BM_OpenCvEqualizeHist)->ArgName("threads")->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);
#endif

// ImageMagick reads its own memory-mapped cache of the picture; the read alone is timed
// too, so that the operation is the difference.
const std::string& PictureCache() {
  // Made on the first call, which RunMagickOnOneThread's argument triggers before its timed loop.
  static const std::string path = bench::MagickCache(Picture(), bench::RunFolder("adjust"));
  return path;
}

void Magick(benchmark::State& state, const std::string& operation) {
  bench::RunMagickOnOneThread(state, PictureCache(), operation);
}

void BM_MagickRead(benchmark::State& state) { Magick(state, ""); }
BENCHMARK(BM_MagickRead)->Unit(benchmark::kMillisecond)->Iterations(5);
// The percentages are LevelsTable's 12 and 230 on a scale of 255: 12 / 255 = 4.7 % and 230 / 255 =
// 90.2 %.
void BM_MagickLevel(benchmark::State& state) { Magick(state, "-level 4.7%,90.2%"); }
BENCHMARK(BM_MagickLevel)->Unit(benchmark::kMillisecond)->Iterations(5);
void BM_MagickEqualize(benchmark::State& state) { Magick(state, "-equalize"); }
BENCHMARK(BM_MagickEqualize)->Unit(benchmark::kMillisecond)->Iterations(5);
void BM_MagickNegate(benchmark::State& state) { Magick(state, "-negate"); }
BENCHMARK(BM_MagickNegate)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

int main(int argc, char** argv) { return bench::RunAndRemove(argc, argv, bench::RunFolder("adjust")); }
