// The upper panels' redraws: one drag step of a colour slider in the HSB and Lab
// models (the marker, the value and the two other strips of 97 colours), the swatch
// grid of 1000 swatches in each of its four views, and the options bar's gradient
// preview (with and without a new checkerboard).
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include <QScrollBar>

#include "../../tests/panels/tool_box_test_host.h"
#include "settings/app_settings.h"
#include "view_bench_main.h"

namespace {

// The four panels over the tests' stand-in for the main window.
test::UpperPanelsRig& Shared() {
  static test::UpperPanelsRig& p = KeptFixture<test::UpperPanelsRig>();
  return p;
}

// Row 0 dragged to and fro; the other two strips follow the new value.
void BM_ColorSliderDragStep(benchmark::State& state) {
  test::UpperPanelsRig& p = Shared();
  AppSettings::ColorPanelColorType = int32_t(state.range(0));
  AppSettings::ColorPanelSpectrumType = 0;
  AppSettings::ColorPanelForeColorSelected = true;
  AppSettings::SystemForeColor = platform::Rgb(200, 100, 50);
  p.colors.ConfigureColorSliders();
  p.colors.RefreshColorPanel(false);
  p.colors.SliderPress(0, 20);
  double x = 20;
  for (auto _ : state) {
    x = x == 20 ? 80 : 20;
    p.colors.SliderMove(0, x);
  }
  p.colors.SliderRelease();
}
// 2 HSB, 3 Lab
BENCHMARK(BM_ColorSliderDragStep)->Arg(2)->Arg(3)->Unit(benchmark::kMicrosecond);

// 1000 swatches scrolled to the middle, in views 0 to 3.
void BM_SwatchGrid(benchmark::State& state) {
  test::UpperPanelsRig& p = Shared();
  AppSettings::SwatchColors.clear();
  AppSettings::SwatchNames.clear();
  for (int32_t i = 0; i < 1000; ++i) {
    AppSettings::SwatchColors.push_back(platform::Rgb(uint8_t(i * 37), uint8_t(i * 11), uint8_t(i * 5)));
    AppSettings::SwatchNames.push_back("色板 " + std::to_string(i));
  }
  AppSettings::SwatchCount = 1000;
  p.swatches.MenuClick(int(state.range(0)));
  p.swatches.LayoutSwatchGrid(false);
  p.swatches.ScrollBar()->setValue(p.swatches.ScrollBar()->maximum() / 2);
  for (auto _ : state) p.swatches.DrawSwatchGrid();
}
BENCHMARK(BM_SwatchGrid)->DenseRange(0, 3)->Unit(benchmark::kMicrosecond);

// The preview after an option changed (1: a new checkerboard too).
void BM_GradientPreview(benchmark::State& state) {
  test::UpperPanelsRig& p = Shared();
  AppSettings::GradientOpacity = 50;
  const bool board = state.range(0) != 0;
  for (auto _ : state) p.bar.DrawGradientPreview(board);
}
BENCHMARK(BM_GradientPreview)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) { return RunViewBenchmarks(argc, argv); }
