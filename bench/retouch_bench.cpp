// The retouch window's work on a 4000 x 3000 24-bit picture: a dab at R 250, the view
// drawing, the shape blur, a warp move at R 100, the strength slider's release (effect
// rebuilt and the picture re-blended), and the one-step whitening and smoothing; the
// mosaic at cells 4 and 50 beside them; eye scaling beside the peer library's remap when
// it is there.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "filter_bench.h"
#include "ratio_report.h"
#include "filters/retouch/retouch_brush.h"
#include "filters/retouch/retouch_view.h"
#include "filters/retouch/retouch_warp.h"

namespace {

bench::FilterPicture& ThePicture() { return bench::ColourFilterPicture(); }

// The picture, an effect copy and a mask, like the window holds them.
struct Layers {
  std::vector<uint8_t> Work, Effect, Mask;
  retouch::BrushLayers L;
  Layers() {
    const CImage& img = ThePicture().img;
    const size_t bytes = size_t(img.Stride()) * size_t(img.Height());
    Work.assign(ThePicture().original.begin(), ThePicture().original.end());
    Effect.assign(Work.begin(), Work.end());
    for (size_t i = 0; i < bytes; ++i) Effect[i] = uint8_t(255 - Effect[i]);
    Mask.assign(size_t(img.Width()) * size_t(img.Height()), 255);
    L = {Work.data(), ThePicture().original.data(), Effect.data(), Mask.data(), img.Width(), img.Height(), img.Stride(), 0};
  }
};

void BrushDab(benchmark::State& state) {
  Layers l;
  for (auto _ : state) {
    state.PauseTiming();
    std::fill(l.Mask.begin(), l.Mask.end(), 255);
    state.ResumeTiming();
    retouch::PaintBrushDab(l.L, 2000, 1500, 250);
  }
}

void ViewRender(benchmark::State& state) {
  const CImage& img = ThePicture().img;
  retouch::ViewGeometry g;
  g.ImageWidth = img.Width(), g.ImageHeight = img.Height(), g.ViewWidth = 1600, g.ViewHeight = 950;
  g.Zoom = state.range(0) == 0 ? g.FitZoom() : 1.37;
  g.UpdateScrollRanges();
  g.X.Scroll = g.X.MaxScroll / 3, g.Y.Scroll = g.Y.MaxScroll / 2;
  std::vector<uint8_t> buffer(size_t((1600 * 3 + 3) / 4 * 4) * 950);
  const retouch::ViewBuffer out{1600, 950, (1600 * 3 + 3) / 4 * 4, buffer.data()};
  for (auto _ : state) retouch::RenderImage(g, ThePicture().original.data(), img.Stride(), out);
}

void ShapeBlur(benchmark::State& state) {
  Layers l;
  for (auto _ : state) retouch::RenderShapeBlur(l.L, 2000, 1500, 750, 1125, int32_t(state.range(0)));
}

void WarpMove(benchmark::State& state) {
  Layers l;
  retouch::WarpField f;
  const CImage& img = ThePicture().img;
  f.Allocate(img.Width(), img.Height(), 250);
  retouch::BuildFalloffTable(f, retouch::LiquefyTool::Forward, 100, 50);
  int32_t x = 1000;
  for (auto _ : state) {
    retouch::WarpStroke(f, ThePicture().original.data(), l.Work.data(), img.Stride(), x, 1500, x + 20, 1510, 100,
                        retouch::LiquefyTool::Forward);
    x = x > 3000 ? 1000 : x + 20;
  }
}

// The strength slider's release of the smoothing brush: the effect rebuilt by the
// Gaussian blur, then every pixel re-blended through the mask.
void StrengthRelease(benchmark::State& state) {
  Layers l;
  CImage effect;
  CSelection whole;
  const CImage& img = ThePicture().img;
  effect.CreateNewImage(img.Width(), img.Height(), 24, 0);
  effect.SetSelection(&whole);
  l.L.A = effect.Pointer();
  l.L.B = ThePicture().original.data();
  for (auto _ : state) {
    std::memcpy(effect.Pointer(), ThePicture().original.data(), ThePicture().original.size());
    effect.GaussianBlur(int32_t(state.range(0)));
    retouch::ReBlend(l.L);
  }
  effect.SetSelection(nullptr);
}

// Eye scaling at R 250 with strength 20, beside the peer's bilinear remap through the same
// source points (its weights are coarser, 1/32 of a pixel): the largest byte difference
// inside the disc is reported as the counter MaxDifference.
void EyeScale(benchmark::State& state) {
  const CImage& img = ThePicture().img;
  const int32_t cx = 2000, cy = 1500, r = 250, strength = 20;
  std::vector<uint8_t> work(ThePicture().original.begin(), ThePicture().original.end()), before = work;
#ifdef TL_HAVE_OPENCV
  cv::Mat mapX(2 * r + 1, 2 * r + 1, CV_32F), mapY(2 * r + 1, 2 * r + 1, CV_32F);
  for (int32_t y = -r; y <= r; ++y)
    for (int32_t x = -r; x <= r; ++x) {
      const double d2 = double(x) * x + double(y) * y, k = 1 - (1 - d2 / (double(r) * r)) * (strength / 100.0);
      mapX.at<float>(y + r, x + r) = float(k * x + cx);
      mapY.at<float>(y + r, x + r) = float(k * y + cy);
    }
  cv::Mat peer;
  cv::remap(bench::PeerPicture(), peer, mapX, mapY, cv::INTER_LINEAR, cv::BORDER_REPLICATE);
  retouch::ScaleEye(work.data(), before.data(), img.Stride(), img.Width(), img.Height(), cx, cy, r, strength);
  int32_t worst = 0;
  for (int32_t y = -r; y <= r; ++y)
    for (int32_t x = -r; x <= r; ++x) {
      if (x * x + y * y > r * r) continue;
      for (int32_t c = 0; c < 3; ++c)
        worst = std::max(worst, std::abs(int32_t(work[size_t((cy + y) * img.Stride() + (cx + x) * 3 + c)]) -
                                         int32_t(peer.at<cv::Vec3b>(y + r, x + r)[c])));
    }
  state.counters["MaxDifference"] = worst;
#endif
  for (auto _ : state) {
    state.PauseTiming();
    before = ThePicture().original;
    state.ResumeTiming();
    retouch::ScaleEye(work.data(), before.data(), img.Stride(), img.Width(), img.Height(), cx, cy, r, strength);
  }
}

void FastWhite(benchmark::State& s) {
  bench::TimeColourFilter(s, [](CImage& i, int32_t r) { i.FastWhite(r); });
}
void SmoothSkinByReduceNosie(benchmark::State& s) {
  bench::TimeColourFilter(s, [](CImage& i, int32_t r) { i.SmoothSkinByReduceNosie(r); });
}
void SmoothSkinByHighPass(benchmark::State& s) {
  bench::TimeColourFilter(s, [](CImage& i, int32_t r) {
    int32_t channel = 1;
    i.SmoothSkinByHighPass(r, channel);
  });
}
void Mosaic(benchmark::State& s) {
  bench::TimeColourFilter(s, [](CImage& i, int32_t cell) { i.Mosaic(cell, cell, 0, 0, 1, 0xFF0000); });
}

BENCHMARK(BrushDab)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(ViewRender)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(ShapeBlur)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(WarpMove)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(EyeScale)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(StrengthRelease)->Arg(10)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(FastWhite)->Args({10, 0})->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(SmoothSkinByReduceNosie)->Args({5, 1})->Args({5, 0})->Args({5, 2})->Unit(benchmark::kMillisecond)->UseRealTime();

#ifdef TL_HAVE_OPENCV
// The rank smoothing counts each value's rank in its 11 x 11 window: the work of the
// peer's median of that window.
void PeerMedian(benchmark::State& s) {
  bench::PeerThreads(s);
  cv::Mat out;
  for (auto _ : s) cv::medianBlur(bench::PeerPicture(), out, int(2 * s.range(0) + 1));
}
BENCHMARK(PeerMedian)->Args({5, 2})->Unit(benchmark::kMillisecond)->UseRealTime();
#endif
BENCHMARK(SmoothSkinByHighPass)->Args({3, 0})->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(Mosaic)->Args({4, 0})->Args({50, 0})->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
  return bench::RunAndPrintRatios(argc, argv,
                              {{"rank smoothing r 5, 2 threads / median 11x11", "SmoothSkinByReduceNosie/5/2/real_time",
                                "PeerMedian/5/2/real_time"}});
}
