// The colour range page's preview refresh on a 4000 x 3000 24-bit document, one row of
// each kind (sampled RGB, sampled L*a*b*, a colour family, a luminance band), beside
// OpenCV's conversion to L*a*b* with a range test when the benchmarks are built with it;
// and printing that document into the PDF engine at 600 dpi, beside ImageMagick writing
// it as a 600-dpi PDF.
#include <benchmark/benchmark.h>

#include <QPageLayout>
#include <QPageSize>
#include <QPrinter>
#include <filesystem>
#include <string>
#include <vector>

#include "../bench_support.h"
#include "../opencv_peer.h"
#include "../ratio_report.h"
#include "controls/xp_combox.h"
#include "image/ops/thread_pool.h"
#include "image/selection/selection_codes.h"
#include "image/selection/ui/frm_selection.h"
#include "image/ui/frm_print.h"
#include "platform/ui/printer.h"
#include "view_bench_main.h"

namespace {

// The reference is bound on the first call, which comes from a running benchmark, so the window
// inside the fixture is built only after main has made the QApplication that widgets need. All
// four benchmarks here work on this one document.
BenchView& View() {
  static BenchView& view = KeptFixture<BenchView>(24, bench::kWidth, bench::kHeight, 400, 300);
  return view;
}

// One refresh of the mask view, as choosing the row in the list gives it, on one
// thread or all.
void BM_ColourRangeRefresh(benchmark::State& state) {
  // Argument 1 pins the pool to a single thread; argument 0 passes the same setting that is put
  // back after the loop.
  ThreadPool::SetThreadCount(state.range(1) == 1 ? 1 : 0);
  BenchView& view = View();
  selection_ui::FrmSelection dialog(view.window.get());
  dialog.Load(*view.canvas, "ColorRange");
  for (auto _ : state) dialog.CmbSelected->SetListIndex(int32_t(state.range(0)));
  dialog.reject();
  // Without this reset a one-thread run would carry over into later benchmarks, and into the
  // thread count main reads for its labels.
  ThreadPool::SetThreadCount(0);
}
// Four rows times two thread settings give eight runs. The argument names become part of each
// benchmark's name, which main spells out again to pair the results, so a change here must be made
// there too. Wall time is used because CPU time would miss work done on the pool's threads.
BENCHMARK(BM_ColourRangeRefresh)
    ->ArgsProduct({{ColorRangeKind::SampledRgb, ColorRangeKind::SampledLab, ColorRangeKind::Greens,
                    ColorRangeKind::Midtones},
                   {1, 0}})
    ->ArgNames({"row", "one_thread"})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

#ifdef TL_HAVE_OPENCV
void BM_PeerLabInRange(benchmark::State& state) {
  // A negative count puts OpenCV back to its default number of threads.
  cv::setNumThreads(state.range(0) == 1 ? 1 : -1);
  CImage& img = *View().canvas->Cimg;
  // The matrix wraps the document's own pixels without a copy; the conversion writes to lab, so
  // the document stays unchanged.
  const cv::Mat src(img.Height(), img.Width(), CV_8UC3, img.Pointer(), size_t(img.Stride()));
  cv::Mat lab, mask;
  // This untimed pass allocates lab and mask, which the loop then reuses since size and type stay
  // the same.
  cv::cvtColor(src, lab, cv::COLOR_BGR2Lab);
  // Both bounds are inclusive. In 8-bit Lab, L* is scaled by 255/100 and a*, b* are shifted by
  // 128, so 100 to 160 means L* of about 39 to 63 and a*, b* from -28 to 32.
  cv::inRange(lab, cv::Scalar(100, 100, 100), cv::Scalar(160, 160, 160), mask);
  for (auto _ : state) {
    cv::cvtColor(src, lab, cv::COLOR_BGR2Lab);
    cv::inRange(lab, cv::Scalar(100, 100, 100), cv::Scalar(160, 160, 160), mask);
    benchmark::DoNotOptimize(mask.data);
  }
}
BENCHMARK(BM_PeerLabInRange)->Arg(1)->Arg(0)->ArgNames({"one_thread"})->Unit(benchmark::kMillisecond)->UseRealTime();
#endif

void BM_PrintToPdf(benchmark::State& state) {
  CImage& img = *View().canvas->Cimg;
  platform::Printer printer;
  QPrinter& device = printer.Device();
  device.setOutputFormat(QPrinter::PdfFormat);
  device.setOutputFileName(QString::fromStdString(bench::RunFolder("print") + "/page.pdf"));
  device.setResolution(600);
  device.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF()));
  // Building the dialog is part of the measured time; the printer and its page set-up are made
  // once outside, and each pass prints to the same file name.
  for (auto _ : state) {
    print_ui::FrmPrint dialog(img, printer, nullptr);
    dialog.CmdPrintClick();
  }
}
BENCHMARK(BM_PrintToPdf)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_PeerMagickPdf(benchmark::State& state) {
  // The pixel map is written before the tool is run, so the command's time covers reading it but
  // not making it.
  const std::string ppm = bench::WritePpm(*View().canvas->Cimg, bench::RunFolder("print") + "/page.ppm");
  bench::RunTool(state, std::string(bench::kConvert) + " " + ppm + " -density 600 " +
                            bench::RunFolder("print") + "/magick.pdf" + " 2>/dev/null");
}
BENCHMARK(BM_PeerMagickPdf)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
  // Qt picks its platform plugin while QApplication is constructed, so this has to come first;
  // offscreen needs no display.
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  StartUp::InitZoomLevels();
  benchmark::Initialize(&argc, argv);
  bench::RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  std::vector<bench::RatioReporter::Pair> pairs;
  // Labels and kinds are matched by index, so both arrays must keep the same order.
  const char* rows[] = {"RGB", "L*a*b*", "greens", "midtones"};
  const int32_t kinds[] = {ColorRangeKind::SampledRgb, ColorRangeKind::SampledLab, ColorRangeKind::Greens,
                           ColorRangeKind::Midtones};
  for (int i = 0; i < 4; ++i)
    for (int one : {1, 0}) {
      const std::string threads = one ? "1 thread" : std::to_string(ThreadPool::ThreadCount()) + " threads";
      // Each name must equal the registered one exactly, with "/real_time" added by UseRealTime.
      // All four rows are set against the same OpenCV run for their thread setting.
      pairs.push_back({std::string("refresh, ") + rows[i] + ", " + threads + " / OpenCV Lab + inRange",
                       "BM_ColourRangeRefresh/row:" + std::to_string(kinds[i]) + "/one_thread:" + std::to_string(one) +
                           "/real_time",
                       "BM_PeerLabInRange/one_thread:" + std::to_string(one) + "/real_time"});
    }
  pairs.push_back({"print to PDF, 600 dpi / ImageMagick PDF", "BM_PrintToPdf/real_time", "BM_PeerMagickPdf/real_time"});
  reporter.PrintRatios(pairs);
  benchmark::Shutdown();
  std::filesystem::remove_all(bench::RunFolder("print"));
  // The fixture holds a window, so it is dropped while app still exists; statics would be
  // destroyed only after main has returned and app is gone.
  DropFixtures();
  return 0;
}
