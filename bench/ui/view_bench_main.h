#pragma once
#include <benchmark/benchmark.h>

#include <QApplication>

#include "view/zoom_levels.h"

// The main of the benchmarks that make views: a headless application with the zoom
// steps the views read.
inline int RunViewBenchmarks(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  StartUp::InitZoomLevels();
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
