// The stylize operations on a 4000 x 3000 24-bit picture (one thread and the pool) beside
// the peer library's two Sobel passes with the magnitude and a 3 x 3 filter, and the
// converter's edge, emboss and solarize (file decoding and encoding included). Each
// iteration restores the picture first, outside the timing.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "filter_bench.h"
#include "ratio_report.h"
#include "image/cimage.h"
#include "image/ops/thread_pool.h"
#include "image/selection/cselection.h"

#include "opencv_peer.h"

namespace {

// Times in-place CImage edge, relief and outline operations, and the same picture through OpenCV
// calls and an external converter, then sets the rows side by side as ratios. ThePicture hands the
// same picture to the filter rows, the OpenCV rows and the file that the converter reads. The
// BENCHMARK macros register rows before main starts, and main joins them purely by name, so a
// row's name, arguments and modifiers must agree with the strings there. The OpenCV rows exist
// only when TL_HAVE_OPENCV is defined.
bench::FilterPicture& ThePicture() { return bench::CheckeredFilterPicture(24); }

// Argument 0: the thread count.
template <class Op>
void Run(benchmark::State& state, Op op) {
  bench::TimeFilter(state, ThePicture(), state.range(0), op);
}

void BM_FindEdges(benchmark::State& s) { Run(s, [](CImage& i) { i.FindEdges(); }); }
void BM_Emboss(benchmark::State& s) { Run(s, [](CImage& i) { i.Emboss(135, 3, 100); }); }
void BM_Relief(benchmark::State& s) { Run(s, [](CImage& i) { i.Relief(135, 3); }); }
void BM_Exposal(benchmark::State& s) { Run(s, [](CImage& i) { i.Exposal(); }); }
void BM_EdgeDetectEffects(benchmark::State& s) { Run(s, [](CImage& i) { i.EdgeDetectEffects(45); }); }
void BM_OutLine(benchmark::State& s) { Run(s, [](CImage& i) { i.OutLine(3, 50); }); }

// Without UseRealTime the row is named plain "BM_FindEdges/1"; adding it would append "/real_time"
// and the pairs in main would no longer match.
BENCHMARK(BM_FindEdges)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Emboss)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Relief)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Exposal)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EdgeDetectEffects)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);
// The extra run on two threads is the partner of BM_PeerMedian7/2.
BENCHMARK(BM_OutLine)->Arg(1)->Arg(0)->Arg(2)->Unit(benchmark::kMillisecond);

#ifdef TL_HAVE_OPENCV
// Outline's spread between two percentiles of each 7 x 7 window: the rank work of the
// peer's median of that window (argument: the thread count).
void BM_PeerMedian7(benchmark::State& s) {
  // The count goes to OpenCV unchanged, which suits the registered 1 and 2; a 0 would make OpenCV
  // run sequentially, not on all threads.
  cv::setNumThreads(int(s.range(0)));
  bench::FilterPicture& p = ThePicture();
  // The Mat is a header over the existing bytes, not a copy, so the picture must outlive it and
  // its stride has to be given as the row step.
  const cv::Mat in(p.img.Height(), p.img.Width(), CV_8UC3, p.original.data(), size_t(p.img.Stride()));
  cv::Mat out;
  for (auto _ : s) cv::medianBlur(in, out, 7);
}
BENCHMARK(BM_PeerMedian7)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);
#endif

#ifdef TL_HAVE_OPENCV
void BM_PeerSobelMagnitude(benchmark::State& s) {
  // Argument 0 becomes -1 because OpenCV takes a negative count as its default number of threads,
  // whereas 0 would turn threading off.
  cv::setNumThreads(s.range(0) == 1 ? 1 : -1);
  const CImage& img = ThePicture().img;
  const cv::Mat src(img.Height(), img.Width(), CV_8UC3, const_cast<uint8_t*>(img.Pointer()), size_t(img.Stride()));
  cv::Mat gx, gy, mag;
  bench::PeerSobelMagnitude(src, gx, gy, mag);  // the buffers made and faulted in, untimed
  for (auto _ : s) {
    benchmark::DoNotOptimize(bench::PeerSobelMagnitude(src, gx, gy, mag).data);
  }
}
void BM_PeerFilter3x3(benchmark::State& s) {
  cv::setNumThreads(s.range(0) == 1 ? 1 : -1);
  const CImage& img = ThePicture().img;
  const cv::Mat src(img.Height(), img.Width(), CV_8UC3, const_cast<uint8_t*>(img.Pointer()), size_t(img.Stride()));
  // The weights add up to 0, so a flat area gives 0. With 200 at the three positive places and 100
  // at the three negative ones the sum is 300, stored as 255 in the 8-bit output; swapped, it is
  // -300 and stored as 0.
  const cv::Mat kernel = (cv::Mat_<float>(3, 3) << 0, -1, -1, 1, 0, -1, 1, 1, 0);
  cv::Mat out;
  for (auto _ : s) {
    // The constant border counts pixels outside the picture as 0, so even a flat picture can give
    // nonzero values along its edges.
    cv::filter2D(src, out, CV_8U, kernel, cv::Point(-1, -1), 0, cv::BORDER_CONSTANT);
    benchmark::DoNotOptimize(out.data);
  }
}
BENCHMARK(BM_PeerSobelMagnitude)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PeerFilter3x3)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);
#endif

// The converter on the same picture written as a binary PPM.
const std::string& PictureFile() {
  // The static initialiser writes the file on the first call only; later converter rows reuse the
  // path.
  static const std::string path = bench::WritePpm(ThePicture().img, bench::RunFolder("stylize") + "/in.ppm");
  return path;
}

void ConvertWith(benchmark::State& s, const char* option) {
  // The command is built before RunTool is entered, so the first row's writing of in.ppm comes
  // before the tool runs. The option stands between input and output, and each row overwrites the
  // same out.ppm.
  bench::RunTool(s, std::string(bench::kConvert) + " " + PictureFile() + " " + option + " " +
                        bench::RunFolder("stylize") + "/out.ppm 2>/dev/null");
}
void ConvertEdge(benchmark::State& s) { ConvertWith(s, "-edge 1"); }
void ConvertEmboss(benchmark::State& s) { ConvertWith(s, "-emboss 1"); }
void ConvertSolarize(benchmark::State& s) { ConvertWith(s, "-solarize 50%"); }
// Wall time is needed since the work happens in another process, whose processor time is not
// counted as this one's. Together with Iterations(1) it makes the name
// "ConvertEdge/iterations:1/real_time".
BENCHMARK(ConvertEdge)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);
BENCHMARK(ConvertEmboss)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);
BENCHMARK(ConvertSolarize)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

}  // namespace

int main(int argc, char** argv) {
  std::vector<bench::RatioReporter::Pair> pairs;
  // Four operations times two thread arguments give eight pairs, each against the Sobel row of the
  // same argument, such as BM_Emboss/1 with BM_PeerSobelMagnitude/1.
  for (const char* op : {"FindEdges", "Emboss", "Relief", "EdgeDetectEffects"})
    for (const char* threads : {"1", "0"})
      pairs.push_back({std::string(op) + "/" + threads + " / Sobel magnitude", std::string("BM_") + op + "/" + threads,
                       std::string("BM_PeerSobelMagnitude/") + threads});
  // Uses 1 and 2, not 0, because the median is registered for those two only.
  for (const char* threads : {"1", "2"})
    pairs.push_back({std::string("OutLine 3 50/") + threads + " / median 7x7", std::string("BM_OutLine/") + threads,
                     std::string("BM_PeerMedian7/") + threads});
  // The converter rows take no argument, so each is set against our run with argument 0 alone;
  // their names carry the suffixes that Iterations and UseRealTime add.
  pairs.push_back({"FindEdges/0 / convert -edge 1", "BM_FindEdges/0", "ConvertEdge/iterations:1/real_time"});
  pairs.push_back({"Emboss/0 / convert -emboss 1", "BM_Emboss/0", "ConvertEmboss/iterations:1/real_time"});
  pairs.push_back({"Exposal/0 / convert -solarize", "BM_Exposal/0", "ConvertSolarize/iterations:1/real_time"});
  return bench::RunAndPrintRatios(argc, argv, pairs, bench::RunFolder("stylize"));
}
