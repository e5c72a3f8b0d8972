// The editors of the filter dialog without preview: one drag step of the shear curve
// (the spline through 16 points, 256 segments and the point squares drawn), and the
// fractal dialog's thumbnail of a 4000 x 3000 document (bilinear, 100 pixels on the
// long side) beside the converter's triangle-filter resize of the same picture.
#include <benchmark/benchmark.h>

#include <string>

#include "../bench_support.h"
#include "adjust/ui/picture_box.h"
#include "filterui/no_preview_fractal_box.h"
#include "filterui/no_preview_shear_curve.h"
#include "view_bench_main.h"

namespace {

void BM_ShearDragStep(benchmark::State& state) {
  adjust_ui::PictureBox box(nullptr, platform::Rgb(255, 255, 255));
  box.resize(256, 256);
  box.SetPicture(filterui::CurveGrid());
  filterui::ShearCurveState s;
  filterui::ResetShearCurve(s);
  for (int32_t i = 1; i <= 14; ++i) filterui::AddCurvePoint(s, 60 + (i * 37) % 140, i * 17);
  s.SelectedShearPoint = 7;
  int32_t step = 0;
  for (auto _ : state) {
    s.ShearPoints[7].X = 40 + (step++ % 2) * 150;
    filterui::ComputeShearValues(s);
    filterui::DrawShearCurve(box, s);
    benchmark::ClobberMemory();
  }
  state.counters["points"] = s.ShearPointCount;
}

void BM_FractalThumbnail(benchmark::State& state) {
  const CImage& img = bench::ColourPicture();
  const QSize box = filterui::FractalBoxSize(img.Width(), img.Height()) - QSize(2, 2);
  QImage thumb;
  for (auto _ : state) {
    thumb = filterui::FractalThumbnail(img, box.width(), box.height());
    benchmark::DoNotOptimize(thumb.constBits());
  }
  // A pixel of the middle as a check that the picture was drawn (the source's own there).
  state.counters["middle_red"] = thumb.isNull() ? -1 : qRed(thumb.pixel(box.width() / 2, box.height() / 2));
}

void BM_ConvertTriangleResize(benchmark::State& state) {
  static const std::string cache = bench::MagickCache(bench::ColourPicture(), bench::RunFolder("no_preview_editors"));
  bench::RunMagickOnOneThread(state, cache, "-filter Triangle -resize 100x75!");
}

BENCHMARK(BM_ShearDragStep)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FractalThumbnail)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ConvertTriangleResize)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

int main(int argc, char** argv) {
  const int rc = RunViewBenchmarks(argc, argv);
  std::filesystem::remove_all(bench::RunFolder("no_preview_editors"));
  return rc;
}
