// The filter dialog without preview on a 4000 x 3000 document in a 1600 x 1000 view,
// with runs that do nothing: one run of the map filter (the backup copied back and the
// view redrawn) and OK (clone, restore, one history step, the values stored). Beside
// them, a plain memcpy of the same bytes in the same run.
#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>
#include <vector>

#include <QPushButton>

#include "filterui/filter_state.h"
#include "filterui/frm_no_preview_filter.h"
#include "view/canvas.h"
#include "view_bench_main.h"

namespace {

constexpr int32_t kW = 4000, kH = 3000, kViewW = 1600, kViewH = 1000;

struct DialogFixture : BenchView {
  DialogFixture() : BenchView(24, kW, kH, kViewW, kViewH) { canvas->SetZoomFactor(2, 1.0); }
};

DialogFixture& Fixture() {
  static DialogFixture& f = KeptFixture<DialogFixture>();
  return f;
}

std::unique_ptr<FrmNoPreviewFilter> OpenDialog(Canvas& canvas, const char* key) {
  FilterState::CurrentFilterKey = key;
  auto dlg = std::make_unique<FrmNoPreviewFilter>(canvas);
  dlg->Load();
  return dlg;
}

void BM_MapFilterRun(benchmark::State& state) {
  DialogFixture& f = Fixture();
  std::unique_ptr<FrmNoPreviewFilter> dlg = OpenDialog(*f.canvas, "DisPlace");
  for (auto _ : state) {
    dlg->ApplyFilter();
    benchmark::ClobberMemory();
  }
}

void BM_PlainMemcpy(benchmark::State& state) { PlainCopyLoop(state, *Fixture().canvas->Cimg); }

void BM_Ok(benchmark::State& state) {
  DialogFixture& f = Fixture();
  for (auto _ : state) {
    state.PauseTiming();
    f.canvas->PurgeHistory();
    std::unique_ptr<FrmNoPreviewFilter> dlg = OpenDialog(*f.canvas, "Offset");
    state.ResumeTiming();
    dlg->Controls().CmdOk->click();
    state.PauseTiming();
    dlg.reset();
    state.ResumeTiming();
  }
}

BENCHMARK(BM_MapFilterRun)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainMemcpy)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Ok)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

int main(int argc, char** argv) { return RunViewBenchmarks(argc, argv); }
