// The history of a 4000 x 3000 document: a step's snapshot, the undo and redo of a
// pixel step (one byte, and the whole picture), each beside a plain memcpy of the same
// bytes in the same run, and the resident size after 20 steps; an ants tick on about
// 10^5 rectangles; the selection region beside QRegion(QBitmap) of the same mask.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

#include <QBitmap>
#include <QImage>
#include <QRegion>

#include "history/snapshot_memory.h"
#include "history/undo_history.h"
#include "../quiet_history_host.h"
#include "image/ops/operation_frame.h"
#include "view_bench_main.h"
#include "view/canvas.h"

namespace {

constexpr int32_t kW = 4000, kH = 3000;

using QuietHost = bench::QuietHistoryHost;

// A document with its history, the pixels patterned and every page touched.
struct Document {
  CImagePtr Img;
  QuietHost Host;
  std::unique_ptr<UndoHistory> History;
  Document(int bits, int32_t maxSteps) {
    Img = CImage::New();
    Img->CreateNewImage(kW, kH, bits, 0);
    for (int32_t y = 0; y < kH; ++y) {
      uint8_t* row = Img->Pointer() + int64_t(y) * Img->Stride();
      for (int32_t i = 0; i < Img->Stride(); ++i) row[i] = uint8_t(i * 7 + y * 3);
    }
    Host.Sel = std::make_shared<CSelection>();
    Host.Sel->CreateNewSelection(kW, kH);
    Img->SetSelection(Host.Sel.get());
    History = std::make_unique<UndoHistory>(Host, maxSteps, 0);
    Host.Img = &Img;
    Host.History = History.get();
    History->Listen(Img, Host.Sel);
  }
  size_t Bytes() const { return size_t(Img->Stride()) * size_t(Img->Height()); }
  void PixelStep() {
    OperationScope scope(*Img, "bench", ChangeKind::Pixels);
    Img->Pointer()[0] ^= 1;
  }
  // A step over the whole picture.
  void WholePictureStep() {
    OperationScope scope(*Img, "bench", ChangeKind::Pixels);
    uint8_t* p = Img->Pointer();
    for (size_t i = 0; i < Bytes(); ++i) p[i] = uint8_t(~p[i]);
  }
};

void BM_Snapshot(benchmark::State& state) {
  Document doc(int(state.range(0)), 20);
  for (auto _ : state) {
    CImagePtr copy = CloneImageSnapshot(*doc.Img);
    benchmark::DoNotOptimize(copy->Pointer());
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(doc.Bytes()));
}

// The peer of a snapshot: the same bytes into a block already touched.
void BM_SnapshotPeer_Memcpy(benchmark::State& state) {
  Document doc(int(state.range(0)), 20);
  std::vector<uint8_t> copy(doc.Bytes(), 1);
  for (auto _ : state) {
    std::memcpy(copy.data(), doc.Img->Pointer(), doc.Bytes());
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(doc.Bytes()));
}

// One undo and one redo of a pixel step, counted as the two block copies in place they
// stand beside.
void UndoRedo(benchmark::State& state, void (Document::*step)()) {
  Document doc(int(state.range(0)), 20);
  (doc.*step)();
  for (auto _ : state) {
    doc.History->Undo();
    doc.History->Redo();
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * 2 * int64_t(doc.Bytes()));
}

void BM_UndoRedoPixelStep(benchmark::State& state) { UndoRedo(state, &Document::PixelStep); }
void BM_UndoRedoWholePictureStep(benchmark::State& state) { UndoRedo(state, &Document::WholePictureStep); }

void BM_UndoRedoPeer_TwoMemcpy(benchmark::State& state) {
  Document doc(int(state.range(0)), 20);
  std::vector<uint8_t> a(doc.Bytes(), 1), b(doc.Bytes(), 2);
  for (auto _ : state) {
    std::memcpy(doc.Img->Pointer(), a.data(), a.size());
    std::memcpy(doc.Img->Pointer(), b.data(), b.size());
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * 2 * int64_t(doc.Bytes()));
}

int64_t ResidentBytes() {
  std::FILE* f = std::fopen("/proc/self/statm", "r");
  if (!f) return 0;
  long long pages = 0, resident = 0;
  const int n = std::fscanf(f, "%lld %lld", &pages, &resident);
  std::fclose(f);
  return n == 2 ? resident * 4096 : 0;
}

// Twenty pixel steps: what the history holds and what the process then uses.
void BM_ResidentAfterTwentySteps(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    const int64_t before = ResidentBytes();
    state.ResumeTiming();
    Document doc(int(state.range(0)), 20);
    for (int i = 0; i < 20; ++i) doc.PixelStep();
    state.PauseTiming();
    state.counters["held_MiB"] = double(doc.History->HeldBytes()) / (1 << 20);
    state.counters["resident_growth_MiB"] = double(ResidentBytes() - before) / (1 << 20);
    state.ResumeTiming();
  }
}

// A mask of 2 x 2 dots every 11 pixels: about 10^5 rectangles in its region.
void DotMask(CSelection& sel) {
  std::memset(sel.Pointer(), 0, size_t(sel.Stride()) * size_t(sel.Height()));
  for (int32_t y = 0; y + 1 < sel.Height(); y += 11)
    for (int32_t x = 0; x + 1 < sel.Width(); x += 11)
      for (int32_t j = 0; j < 2; ++j) std::memset(sel.Pointer() + int64_t(y + j) * sel.Stride() + x, 255, 2);
  sel.UpdateSelectionRegion();
}

void BM_AntsTick(benchmark::State& state) {
  QWidget window;
  window.resize(1700, 1100);
  window.show();
  Canvas* canvas = new Canvas(&window);
  canvas->resize(1634, 1034);
  canvas->show();
  canvas->CreateNewImage(kW, kH, 24, 0xFFFFFF, 72, "bench");
  DotMask(*canvas->Selection);
  canvas->Selection->SetUseDefaultSetting(false);  // a recorded selection change
  canvas->ShowImageAtItsOriginalSize();
  canvas->UpdateSelection();
  state.counters["rects"] = double(canvas->MarchingAnt->GetMarchingAntRegion()->Rects().size());
  for (auto _ : state) canvas->TimAntTimer();
}

void BM_SelectionToRegion(benchmark::State& state) {
  CSelection sel;
  sel.CreateNewSelection(kW, kH);
  DotMask(sel);
  sel.SetUseDefaultSetting(false);
  for (auto _ : state) {
    platform::Region region = sel.SelectionToRegion(128);
    benchmark::DoNotOptimize(region);
  }
}

void BM_SelectionToRegionPeer_QRegionFromQBitmap(benchmark::State& state) {
  CSelection sel;
  sel.CreateNewSelection(kW, kH);
  DotMask(sel);
  QImage mono(kW, kH, QImage::Format_Mono);
  mono.fill(0);
  for (int32_t y = 0; y < kH; ++y)
    for (int32_t x = 0; x < kW; ++x)
      if (sel.Pointer()[int64_t(y) * sel.Stride() + x] > 128) mono.setPixel(x, y, 1);
  const QBitmap bitmap = QBitmap::fromImage(mono);
  for (auto _ : state) {
    QRegion region(bitmap);
    benchmark::DoNotOptimize(region);
  }
}

BENCHMARK(BM_Snapshot)->Arg(24)->Arg(32)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SnapshotPeer_Memcpy)->Arg(24)->Arg(32)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_UndoRedoPixelStep)->Arg(24)->Arg(32)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_UndoRedoWholePictureStep)->Arg(24)->Arg(32)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_UndoRedoPeer_TwoMemcpy)->Arg(24)->Arg(32)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ResidentAfterTwentySteps)->Arg(24)->Arg(32)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AntsTick)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SelectionToRegion)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SelectionToRegionPeer_QRegionFromQBitmap)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return RunViewBenchmarks(argc, argv); }
