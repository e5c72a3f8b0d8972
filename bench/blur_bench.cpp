// The blurs on a 4000 x 3000 24-bit picture, on one thread and on all (argument: thread
// count, 0 for one a processor), beside the peers when they are installed. The frame
// alone (the work-box walk blending each row into itself) stands beside a plain copy.
// The box blur's ratios to the peer's are printed at the end.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "filter_bench.h"
#include "ratio_report.h"
#include "filters/filter_frame.h"
#include "image/ops/thread_pool.h"
#include "image/selection/cselection.h"


namespace {

bench::FilterPicture& ThePicture() { return bench::ColourFilterPicture(); }

// Argument 0: the operation's radius or amount; argument 1: the thread count.
template <class Run>
void Ours(benchmark::State& state, Run run) {
  bench::TimeColourFilter(state, run);
}

void Gaussian(benchmark::State& s) { Ours(s, [](CImage& i, int32_t r) { i.GaussianBlur(r); }); }
void Box(benchmark::State& s) { Ours(s, [](CImage& i, int32_t r) { i.BoxBlur(r); }); }
void Average(benchmark::State& s) { Ours(s, [](CImage& i, int32_t) { i.AverageBlur(); }); }
void Far(benchmark::State& s) { Ours(s, [](CImage& i, int32_t r) { i.FarBlur(r); }); }
void Unfocus(benchmark::State& s) { Ours(s, [](CImage& i, int32_t r) { i.Unfocus(r); }); }

void FrameAlone(benchmark::State& s) {
  Ours(s, [](CImage& img, int32_t) {
    RunFilter(img, "帧", [&] {
      const platform::Rect box = WorkBoxOf(img);
      ForEachWorkBoxBand(img, box, int64_t(img.Width()) * 3, 1,
                         [&](int32_t first, int32_t end, const std::vector<SelectedRow>& rows, const MaskReader& mask) {
                           auto row = [&](int32_t y, int32_t x0, int32_t x1, const uint8_t* m) {
                             thread_local std::vector<uint8_t> out;
                             uint8_t* px = img.Pointer() + int64_t(y) * img.Stride() + x0 * 3;
                             out.assign(px, px + (x1 - x0 + 1) * 3);
                             BlendRowByMask(px, out.data(), m, x1 - x0 + 1, 3, 3);
                           };
                           RunSelectedRows(mask, rows.data(), first, end, row);
                         });
      return true;
    });
  });
}

void PlainCopy(benchmark::State& s) {
  bench::FilterPicture& p = ThePicture();
  std::vector<uint8_t> to(p.original.size());
  for (auto _ : s) std::memcpy(to.data(), p.img.Pointer(), to.size());
}

#define TL_RADII(name, ...) BENCHMARK(name)->ArgsProduct({{__VA_ARGS__}, {1, 0}})->Unit(benchmark::kMillisecond)->UseRealTime()
TL_RADII(Gaussian, 10, 100);
TL_RADII(Box, 10, 100, 999);
// Radius 5 also on two threads.
#define TL_BOX5(name) BENCHMARK(name)->ArgsProduct({{5}, {1, 2, 0}})->Unit(benchmark::kMillisecond)->UseRealTime()
TL_BOX5(Box);
TL_BOX5(Gaussian);
TL_RADII(Average, 0);
TL_RADII(Far, 10);
TL_RADII(Unfocus, 5);
TL_RADII(FrameAlone, 0);
BENCHMARK(PlainCopy)->Unit(benchmark::kMillisecond)->UseRealTime();

#ifdef TL_HAVE_OPENCV
cv::Mat& PeerMat() { return bench::PeerPicture(); }
// Argument 0: sigma x 100 or the box radius; argument 1: threads (1, or 0 for all).
void PeerGaussian(benchmark::State& s) {
  bench::PeerThreads(s);
  cv::Mat out;
  for (auto _ : s) cv::GaussianBlur(PeerMat(), out, cv::Size(0, 0), double(s.range(0)) / 100.0, 0, cv::BORDER_REPLICATE);
}
void PeerBox(benchmark::State& s) {
  bench::PeerThreads(s);
  cv::Mat out;
  const int k = int(2 * s.range(0) + 1);
  for (auto _ : s) cv::blur(PeerMat(), out, cv::Size(k, k), cv::Point(-1, -1), cv::BORDER_REPLICATE);
}
TL_RADII(PeerGaussian, 447, 4100);
// The tent of radius 5 spreads like a Gaussian of sigma sqrt(5 x 7 / 6) = 2.42.
BENCHMARK(PeerGaussian)->ArgsProduct({{242}, {1, 2, 0}})->Unit(benchmark::kMillisecond)->UseRealTime();
TL_RADII(PeerBox, 10, 100, 999);
TL_BOX5(PeerBox);
#endif

// The converter's Gaussian blur, file decoding and encoding included.
void ConvertBlur(benchmark::State& s) {
  static const std::string in = bench::WritePpm(ThePicture().img, bench::RunFolder("blur") + "/in.ppm");
  const std::string sigma = s.range(0) == 447 ? "4.47" : "41";
  bench::RunTool(s, std::string(bench::kConvert) + " " + in + " -blur 0x" + sigma + " " + bench::RunFolder("blur") +
                        "/out.ppm 2>/dev/null");
}
BENCHMARK(ConvertBlur)->Arg(447)->Arg(4100)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

}  // namespace

int main(int argc, char** argv) {
  std::vector<bench::RatioReporter::Pair> pairs;
  for (const char* r : {"5", "10", "100", "999"})
    for (const char* threads : {"1", "2", "0"}) {
      const std::string args = std::string(r) + "/" + threads + "/real_time";
      pairs.push_back({std::string("Box ") + r + "/" + threads + " / blur", "Box/" + args, "PeerBox/" + args});
    }
  for (const char* threads : {"1", "2", "0"})
    pairs.push_back({std::string("Gaussian 5/") + threads + " / GaussianBlur sigma 2.42",
                     std::string("Gaussian/5/") + threads + "/real_time",
                     std::string("PeerGaussian/242/") + threads + "/real_time"});
  return bench::RunAndPrintRatios(argc, argv, pairs, bench::RunFolder("blur"));
}
