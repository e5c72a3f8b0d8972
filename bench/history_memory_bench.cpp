// What the history of a 6000 x 4000 photograph-like document keeps, and how long undo
// and redo take, per kind of step: twenty filters over the whole picture, twenty over a
// 1000 x 1000 selection, a size change, a change of mode and a selection change. Run
// one scenario a process to read its resident size alone, e.g.
//   history_memory_bench --benchmark_filter=WholePicture
// Counters: history_MiB what the history keeps besides the document itself, held_MiB
// the same with the document's image (the figure its byte budget weighs), resident_MiB
// and peak_MiB the process's resident size at the end and at its highest, undo_ms and
// redo_ms the mean time of one undo and one redo, step_ms the time of a step and
// pack_ms how long its packing went on after it. In the twenty-step scenarios undo_ms
// and redo_ms walk the steps one straight after the other; paced_undo_ms and
// paced_redo_ms walk them again at a pace a user may press the keys (kPaceMs between),
// with what the history does between presses left out.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <thread>
#include <cstdio>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "history/undo_history.h"
#include "quiet_history_host.h"
#include "image/cimage.h"
#include "image/selection/cselection.h"
#if __has_include("history/pixel_patch.h")
#include "history/pixel_patch.h"
#define TL_HISTORY_PACKS 1
#endif

namespace {

constexpr int32_t kW = 6000, kH = 4000;
// The pause between key presses of a paced walk.
constexpr int kPaceMs = 150;

int64_t StatusKiB(const char* key) {
  std::FILE* f = std::fopen("/proc/self/status", "r");
  if (!f) return 0;
  char line[256];
  int64_t kib = 0;
  const size_t n = std::strlen(key);
  while (std::fgets(line, sizeof line, f))
    if (std::strncmp(line, key, n) == 0) kib = std::atoll(line + n + 1);
  std::fclose(f);
  return kib;
}

void WaitForPacking() {
#ifdef TL_HISTORY_PACKS
  PatchPacker::WaitUntilIdle();
#endif
}

using QuietHost = bench::QuietHistoryHost;

// A photograph stand-in: broad light and colour gradients, a few hard-edged shapes and
// grain of a few levels, so neighbouring pixels differ as in a camera picture.
void PaintPhoto(CImage& img) {
  const int32_t bpp = img.Section()->BitCount() / 8;
  uint32_t seed = 12345;
  for (int32_t y = 0; y < img.Height(); ++y) {
    uint8_t* row = img.Pointer() + int64_t(y) * img.Stride();
    for (int32_t x = 0; x < img.Width(); ++x) {
      seed ^= seed << 13;
      seed ^= seed >> 17;
      seed ^= seed << 5;
      const int grain = int(seed & 7) + int((seed >> 3) & 7) - 7;
      const bool disc = (x - 2000) * (x - 2000) + (y - 1800) * (y - 1800) < 900 * 900;
      const bool bar = x > 4200 && x < 5100 && y > 600;
      int base[3] = {60 + x / 40 + y / 60, 90 + y / 30, 140 - x / 60 + y / 80};
      if (disc) base[0] += 70, base[1] -= 30;
      if (bar) base[2] += 60, base[1] += 20;
      for (int c = 0; c < 3; ++c) row[x * bpp + c] = uint8_t(std::clamp(base[c] + grain, 0, 255));
      if (bpp == 4) row[x * bpp + 3] = 255;
    }
  }
}

struct Document {
  CImagePtr Img;
  QuietHost Host;
  std::unique_ptr<UndoHistory> History;
  explicit Document(int bits) {
    Img = CImage::New();
    Img->CreateNewImage(kW, kH, bits, 0);
    PaintPhoto(*Img);
    Host.Sel = std::make_shared<CSelection>();
    Host.Sel->CreateNewSelection(kW, kH);
    Img->SetSelection(Host.Sel.get());
    History = std::make_unique<UndoHistory>(Host, 20, 0);
    Host.Img = &Img;
    Host.History = History.get();
    History->Listen(Img, Host.Sel);
  }
  int64_t Bytes() const { return int64_t(Img->Stride()) * Img->Height(); }
};

double Ms(std::chrono::steady_clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

// Four everyday filters in turn: a blur, a tone change, a sharpening, an inversion.
void Filter(CImage& img, int step) {
  switch (step % 4) {
    case 0: img.GaussianBlur(2); break;
    case 1: img.AdjustBrightnessAndContrast(8, 12); break;
    case 2: img.Sharpen(); break;
    default: img.Invert(); break;
  }
}

uint64_t Hash(const CImage& img) {
  uint64_t h = 1469598103934665603ull;
  const uint8_t* p = img.Pointer();
  for (int64_t i = 0; i < int64_t(img.Stride()) * img.Height(); i += 7) h = (h ^ p[i]) * 1099511628211ull;
  return h;
}

// Twenty filter steps, then every one undone and redone; the document must come back
// to the state after the last.
void TwentySteps(benchmark::State& state, bool selection) {
  for (auto _ : state) {
    Document doc(int(state.range(0)));
    if (selection) {
      int32_t x1 = 2500, y1 = 1500, x2 = 3500, y2 = 2500;
      doc.Host.Sel->AddRectangle(x1, y1, x2, y2);
    }
    double stepMs = 0;
    for (int i = 0; i < 20; ++i) {
      const auto t0 = std::chrono::steady_clock::now();
      Filter(*doc.Img, i);
      stepMs += Ms(std::chrono::steady_clock::now() - t0);
    }
    WaitForPacking();
    const uint64_t last = Hash(*doc.Img);
    const int64_t held = doc.History->HeldBytes();
    state.counters["held_MiB"] = double(held) / (1 << 20);
    state.counters["history_MiB"] = double(held - doc.Bytes()) / (1 << 20);
    state.counters["resident_MiB"] = double(StatusKiB("VmRSS")) / 1024;
    state.counters["peak_MiB"] = double(StatusKiB("VmHWM")) / 1024;
    state.counters["step_ms"] = stepMs / 20;
    int undos = 0;
    auto t0 = std::chrono::steady_clock::now();
    while (doc.History->GetUndoState() && undos < 100) doc.History->Undo(), ++undos;
    state.counters["undo_ms"] = Ms(std::chrono::steady_clock::now() - t0) / std::max(undos, 1);
    int redos = 0;
    t0 = std::chrono::steady_clock::now();
    while (doc.History->GetRedoState() && redos < 100) doc.History->Redo(), ++redos;
    state.counters["redo_ms"] = Ms(std::chrono::steady_clock::now() - t0) / std::max(redos, 1);
    if (Hash(*doc.Img) != last) state.SkipWithError("undo and redo did not come back to the last state");
    state.counters["steps"] = undos;
    const auto paced = [&doc](void (UndoHistory::*walk)(), bool (UndoHistory::*can)() const) {
      double ms = 0;
      int n = 0;
      while ((doc.History.get()->*can)() && n < 100) {
        std::this_thread::sleep_for(std::chrono::milliseconds(kPaceMs));
        const auto start = std::chrono::steady_clock::now();
        (doc.History.get()->*walk)();
        ms += Ms(std::chrono::steady_clock::now() - start);
        ++n;
      }
      return ms / std::max(n, 1);
    };
    state.counters["paced_undo_ms"] = paced(&UndoHistory::Undo, &UndoHistory::GetUndoState);
    state.counters["paced_redo_ms"] = paced(&UndoHistory::Redo, &UndoHistory::GetRedoState);
    if (Hash(*doc.Img) != last) state.SkipWithError("the paced walk did not come back to the last state");
  }
}

void BM_WholePicture(benchmark::State& state) { TwentySteps(state, false); }
void BM_Selection1000(benchmark::State& state) { TwentySteps(state, true); }

// One step of a kind, then undo and redo in turn: what each keeps and how long each
// takes. A first step before it makes the history's first entry, as in a session.
void OneStepKind(benchmark::State& state, const std::function<void(Document&)>& step) {
  Document doc(int(state.range(0)));
  doc.Img->Invert();
  WaitForPacking();
  const int64_t before = doc.History->HeldBytes();
  const auto t0 = std::chrono::steady_clock::now();
  step(doc);
  const auto t1 = std::chrono::steady_clock::now();
  WaitForPacking();
  state.counters["step_ms"] = Ms(t1 - t0);
  state.counters["pack_ms"] = Ms(std::chrono::steady_clock::now() - t1);
  state.counters["kept_MiB"] = double(doc.History->HeldBytes() - before) / (1 << 20);
  double undoMs = 0, redoMs = 0;
  int64_t rounds = 0;
  for (auto _ : state) {
    auto t0 = std::chrono::steady_clock::now();
    doc.History->Undo();
    undoMs += Ms(std::chrono::steady_clock::now() - t0);
    t0 = std::chrono::steady_clock::now();
    doc.History->Redo();
    redoMs += Ms(std::chrono::steady_clock::now() - t0);
    ++rounds;
  }
  state.counters["undo_ms"] = undoMs / double(rounds);
  state.counters["redo_ms"] = redoMs / double(rounds);
}

void BM_UndoPixelsWhole(benchmark::State& s) { OneStepKind(s, [](Document& d) { d.Img->GaussianBlur(2); }); }
void BM_UndoPixelsSelection(benchmark::State& s) {
  OneStepKind(s, [](Document& d) {
    int32_t x1 = 2500, y1 = 1500, x2 = 3500, y2 = 2500;
    d.Host.Sel->AddRectangle(x1, y1, x2, y2);
    d.Img->GaussianBlur(2);
  });
}
void BM_UndoResize(benchmark::State& s) { OneStepKind(s, [](Document& d) { d.Img->Rotate90(); }); }
void BM_UndoMode(benchmark::State& s) { OneStepKind(s, [](Document& d) { d.Img->ChangeToGrayMode(0); }); }
void BM_UndoSelection(benchmark::State& s) {
  OneStepKind(s, [](Document& d) {
    int32_t x1 = 2500, y1 = 1500, x2 = 3500, y2 = 2500;
    d.Host.Sel->AddRectangle(x1, y1, x2, y2);
  });
}

BENCHMARK(BM_WholePicture)->Arg(32)->Arg(24)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Selection1000)->Arg(32)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_UndoPixelsWhole)->Arg(32)->Iterations(5)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_UndoPixelsSelection)->Arg(32)->Iterations(5)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_UndoResize)->Arg(32)->Iterations(5)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_UndoMode)->Arg(32)->Iterations(5)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_UndoSelection)->Arg(32)->Iterations(5)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
