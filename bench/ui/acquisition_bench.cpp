// A colour A4 page at 300 dpi (2480 x 3508) from the scanner library's test device into
// a document, beside the library's own command-line client writing the same scan as a
// pixel map; and how long the event loop waits while the devices are looked for.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "../bench_support.h"
#include "dialogs/acquisition_devices.h"
#include "platform/global_memory.h"
#include "platform/scanner.h"
#include "view_bench_main.h"

namespace {

const std::string& ConfigDir() {
  static const std::string dir =
      (std::filesystem::path(__FILE__).parent_path().parent_path().parent_path() / "tests/fixtures/sane").string();
  return dir;
}

const char* const kA4[][2] = {{"mode", "Color"}, {"resolution", "300"}, {"tl-x", "0"},
                              {"tl-y", "0"},      {"br-x", "210"},      {"br-y", "297"}};

void AcquireA4IntoDocument(benchmark::State& state) {
  platform::scan::DeviceStatus status;
  auto scanner = platform::Scanner::Open("test:0", status);
  if (!scanner) {
    state.SkipWithError("the test device cannot be opened");
    return;
  }
  for (const auto& o : kA4) scanner->SetOption(o[0], o[1]);
  BenchView view(24, 16, 16, 400, 300);
  // One scan before timing: its buffers' first touch is the machine's, not the scan's.
  {
    platform::GlobalMemory warm(std::move(scanner->StartScan(platform::kScanCapBytes)->Result().Dib));
    view.canvas->LoadPictureFromDib(warm);
  }
  for (auto _ : state) {
    auto job = scanner->StartScan(platform::kScanCapBytes);
    platform::GlobalMemory dib(std::move(job->Result().Dib));
    if (!view.canvas->LoadPictureFromDib(dib)) {
      state.SkipWithError("the scan did not open");
      break;
    }
  }
  state.counters["width"] = view.canvas->Cimg ? view.canvas->Cimg->Width() : 0;
  state.counters["height"] = view.canvas->Cimg ? view.canvas->Cimg->Height() : 0;
}
BENCHMARK(AcquireA4IntoDocument)->Unit(benchmark::kMillisecond)->Iterations(5);

void ClientWritesA4Pnm(benchmark::State& state) {
  if (std::system("command -v scanimage >/dev/null 2>&1") != 0) {
    state.SkipWithError("scanimage not installed (scripts/setup --bench)");
    return;
  }
  const std::string out = bench::TempFile("acquisition", "a4.pnm");
  const std::string command = "scanimage -d test:0 --mode Color --resolution 300 -l 0 -t 0 -x 210 -y 297 --format=pnm -o " + out +
            " 2>/dev/null";
  bench::RunTool(state, command, "scanimage failed");
  std::filesystem::remove(out);
}
BENCHMARK(ClientWritesA4Pnm)->Unit(benchmark::kMillisecond)->Iterations(5);

// The device list as the user sees it: the longest pause of the event loop from the
// window's opening until the devices are listed.
void DiscoveryKeepsTheLoopRunning(benchmark::State& state) {
  double longest = 0;
  for (auto _ : state) {
    CommonDialog::FrmScanDevices list(nullptr, false);
    list.show();
    QElapsedTimer clock;
    clock.start();
    while (list.Searching() && clock.elapsed() < 20000) {
      QElapsedTimer step;
      step.start();
      QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
      longest = std::max(longest, double(step.nsecsElapsed()) / 1e6);
    }
  }
  state.counters["longest_iteration_ms"] = longest;
}
BENCHMARK(DiscoveryKeepsTheLoopRunning)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

int main(int argc, char** argv) {
  ::setenv("SANE_CONFIG_DIR", ConfigDir().c_str(), 1);
  return RunViewBenchmarks(argc, argv);
}
