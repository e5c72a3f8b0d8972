// The document view's redraw of a 1600 x 1000 surface showing a 4000 x 3000 image,
// beside pixman's nearest-filter composite of the same region in the same run; a zoom
// change (checkerboard, buffer and rulers) and a ruler redraw at the smallest zoom the
// zoom box allows.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstring>
#include <memory>

#include <pixman.h>

#include "view_bench_main.h"
#include "view/canvas.h"
#include "view/zoom_box.h"

namespace {

constexpr int32_t kW = 4000, kH = 3000, kViewW = 1600, kViewH = 1000;

// One view per bit depth, made once: a window holding a view with a patterned image.
struct ViewFixture : BenchView {
  explicit ViewFixture(int bits) : BenchView(bits, kW, kH, kViewW, kViewH) {}
  // Zoom z with the view scrolled to the middle of the image.
  void Show(double z) {
    canvas->SetZoomFactor(2, z);
    const view::CanvasGeometry& g = canvas->Geometry();
    canvas->SetHoriVertPos(g.ScrollMaxX / 2 + 0.25, g.ScrollMaxY / 2 + 0.25, false);
  }
};

ViewFixture& Fixture(int bits) {
  static ViewFixture& f24 = KeptFixture<ViewFixture>(24);
  static ViewFixture& f32 = KeptFixture<ViewFixture>(32);
  return bits == 24 ? f24 : f32;
}

double ZoomOf(int64_t permille) { return double(permille) / 1000; }

void BM_UpdateBufferImage(benchmark::State& state) {
  ViewFixture& f = Fixture(int(state.range(0)));
  f.Show(ZoomOf(state.range(1)));
  for (auto _ : state) {
    f.canvas->UpdateBufferImage();
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * kViewW * kViewH);
}

// pixman: the same source region scaled onto a 24-bit 1600 x 1000 destination, nearest
// filter; copy for 24-bit, over for 32-bit (the view blends those over the cells).
void BM_PixmanNearest(benchmark::State& state) {
  ViewFixture& f = Fixture(int(state.range(0)));
  const double z = ZoomOf(state.range(1));
  f.Show(z);
  const view::CanvasGeometry& g = f.canvas->Geometry();
  CImage& img = *f.canvas->Cimg;
  const bool alpha = state.range(0) == 32;
  pixman_image_t* src = pixman_image_create_bits(alpha ? PIXMAN_a8r8g8b8 : PIXMAN_r8g8b8, kW, kH,
                                                 reinterpret_cast<uint32_t*>(img.Pointer()), img.Stride());
  const int dstStride = ((kViewW * 3 + 3) / 4) * 4;
  std::vector<uint32_t> dstBits(size_t(dstStride) * kViewH / 4 + 1);
  pixman_image_t* dst = pixman_image_create_bits(PIXMAN_r8g8b8, kViewW, kViewH, dstBits.data(), dstStride);
  pixman_transform_t t;
  pixman_transform_init_scale(&t, pixman_double_to_fixed(1 / z), pixman_double_to_fixed(1 / z));
  pixman_image_set_transform(src, &t);
  pixman_image_set_filter(src, PIXMAN_FILTER_NEAREST, nullptr, 0);
  const int sx = int(std::floor(g.ScrollX)), sy = int(std::floor(g.ScrollY));
  for (auto _ : state) {
    pixman_image_composite32(alpha ? PIXMAN_OP_OVER : PIXMAN_OP_SRC, src, nullptr, dst, sx, sy, 0, 0, 0, 0,
                             kViewW, kViewH);
    benchmark::ClobberMemory();
  }
  pixman_image_unref(src);
  pixman_image_unref(dst);
  state.SetItemsProcessed(state.iterations() * kViewW * kViewH);
}

// Zooms per mille: 100 %, 50 %, 200 %, 33 %, 137 % (off the table), 800 %.
void ZoomArgs(benchmark::internal::Benchmark* b) {
  for (int bits : {24, 32})
    for (int z : {1000, 500, 2000, 330, 1370, 8000}) b->Args({bits, z});
}

BENCHMARK(BM_UpdateBufferImage)->Apply(ZoomArgs)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PixmanNearest)->Apply(ZoomArgs)->Unit(benchmark::kMillisecond);

// A zoom change with everything it redraws, between two zooms of different sizes.
void BM_ZoomChange(benchmark::State& state) {
  ViewFixture& f = Fixture(int(state.range(0)));
  f.Show(0.5);
  bool in = true;
  for (auto _ : state) {
    f.canvas->SetZoomFactor(in ? 1 : 0);
    in = !in;
  }
}
BENCHMARK(BM_ZoomChange)->Arg(24)->Arg(32)->Unit(benchmark::kMillisecond);

// Both rulers at 100 %, at the smallest step and at 2 / min(W, H) (the zoom box's
// bound), where each ruler spans millions of image pixels (permille of a percent).
void BM_RulerRedraw(benchmark::State& state) {
  ViewFixture& f = Fixture(24);
  const QString percent = QString::number(double(state.range(0)) / 1000);
  f.canvas->TxtZoomFactor()->setText(percent);  // 0.07 % is the box's bound for 3000 rows
  f.canvas->ZoomBoxEnter();
  if (std::fabs(f.canvas->ZoomFactor() - double(state.range(0)) / 100000) > 1e-9) state.SkipWithError("zoom not taken");
  for (auto _ : state) f.canvas->DrawRulers(true, true);
}
BENCHMARK(BM_RulerRedraw)->Arg(100000)->Arg(2760)->Arg(70)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) { return RunViewBenchmarks(argc, argv); }
