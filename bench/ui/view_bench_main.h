#pragma once
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include <QApplication>

#ifdef TL_HAVE_OPENCV
#include <opencv2/core.hpp>
#endif

#include "image/cimage.h"
#include "image/ops/thread_pool.h"
#include "view/canvas.h"
#include "view/zoom_levels.h"

// A shown window holding a view of viewW x viewH with a patterned w x h document.
struct BenchView {
  std::unique_ptr<QWidget> window;
  Canvas* canvas = nullptr;
  BenchView(int bits, int32_t w, int32_t h, int32_t viewW, int32_t viewH) {
    window = std::make_unique<QWidget>();
    window->resize(viewW + 100, viewH + 100);
    window->show();
    canvas = new Canvas(window.get());
    canvas->resize(viewW + 34, viewH + 34);
    canvas->show();
    canvas->CreateNewImage(w, h, bits, 0, 72, "bench");
    CImage& img = *canvas->Cimg;
    for (int32_t y = 0; y < h; ++y) {
      uint8_t* row = img.Pointer() + int64_t(y) * img.Stride();
      for (int32_t i = 0; i < img.Stride(); ++i) row[i] = uint8_t(i * 7 + y * 3);
    }
  }
};

// Our pool and the peer's alike: 1 for one thread, 0 for all.
inline void UseThreads(int64_t threads) {
  ThreadPool::SetThreadCount(int32_t(threads));
#ifdef TL_HAVE_OPENCV
  cv::setNumThreads(threads == 1 ? 1 : -1);
#endif
}

// A plain memcpy of a document's pixel bytes, the yardstick of the preview cycles.
inline void PlainCopyLoop(benchmark::State& state, CImage& img) {
  const size_t bytes = size_t(img.Stride()) * size_t(img.Height());
  std::vector<uint8_t> from(bytes, 1);
  uint8_t* to = img.Pointer();
  std::memcpy(to, from.data(), bytes);  // the pages touched once before timing
  for (auto _ : state) {
    std::memcpy(to, from.data(), bytes);
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(state.iterations() * int64_t(bytes));
}

// Fixtures that hold widgets and serve several benchmarks. A function's static would
// be destroyed after main has returned, when the application object is gone and a
// widget can no longer be taken down; these go while it still stands.
inline std::vector<std::function<void()>>& FixtureRemovers() {
  static std::vector<std::function<void()>> removers;
  return removers;
}

// A T made on first call, kept until DropFixtures(): `static T& f = KeptFixture<T>(...)`.
template <class T, class... Args>
T& KeptFixture(Args&&... args) {
  T* fixture = new T(std::forward<Args>(args)...);
  FixtureRemovers().push_back([fixture] { delete fixture; });
  return *fixture;
}

// Destroys the kept fixtures, the last made first.
inline void DropFixtures() {
  std::vector<std::function<void()>>& removers = FixtureRemovers();
  while (!removers.empty()) {
    removers.back()();
    removers.pop_back();
  }
}

// The main of the benchmarks that make views: a headless application with the zoom
// steps the views read. A reporter may take the runs, and `afterRuns` print from it.
inline int RunViewBenchmarks(int argc, char** argv, benchmark::BenchmarkReporter* reporter = nullptr,
                             const std::function<void()>& afterRuns = {}) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  StartUp::InitZoomLevels();
  benchmark::Initialize(&argc, argv);
  if (reporter) benchmark::RunSpecifiedBenchmarks(reporter);
  else benchmark::RunSpecifiedBenchmarks();
  if (afterRuns) afterRuns();
  benchmark::Shutdown();
  DropFixtures();
  return 0;
}
