// Opening the filter dialog on a 4000 x 3000 document with a filter that changes nothing:
// the clone, the set-up from the catalogue, the pane's layout, the checkerboard of
// 32-bit images and the first redraw; then the same for each key of the catalogue with its
// run so replaced (the texture filter with its texture's decode). Beside it, the plain clone
// the opening makes. Then the preview pane alone at zoom steps from the smallest to the
// largest on 1000 x 1000, 4000 x 3000 and 16000 x 12000 documents, beside pixman's
// nearest-neighbour composite of the same span; and with the do-nothing filter one
// refresh (restore, run, pane, view) and OK, beside a plain copy of the document.
#include <benchmark/benchmark.h>
#include <pixman.h>

#include <algorithm>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "filterui/filter_catalogue.h"
#include "filterui/filter_state.h"
#include "filterui/frm_preview_filters.h"
#include "filterui/pane_render.h"
#include "filterui/preview_geometry.h"
#include "view/canvas.h"
#include "view_bench_main.h"

#include <QPushButton>

namespace {

constexpr int32_t kW = 4000, kH = 3000, kViewW = 1600, kViewH = 1000;

bool NoChange(CImage&, const filterui::FilterInputs&) { return true; }

constexpr filterui::FilterEntry kStub[] = {
    {.key = "BenchStub", .caption = "测试", .widthTwips = 5650, .heightTwips = 7000,
     .rows = {{.range = {1, 100}, .setting = "Amount", .setupDefault = 10},
              {.slot = filterui::RowSlot::Two, .range = {1, 100}, .setting = "Size", .setupDefault = 5, .at = {10, 348}}},
     .angle = filterui::AngleSpec{.setupDefault = 45, .at = {10, 394}}, .hasCenter = true, .run = NoChange},
};

BenchView& Fixture(int bits) {
  static BenchView& f24 = KeptFixture<BenchView>(24, kW, kH, kViewW, kViewH);
  static BenchView& f32 = KeptFixture<BenchView>(32, kW, kH, kViewW, kViewH);
  return bits == 24 ? f24 : f32;
}

// Every entry of the catalogue, each with a run that changes nothing.
const std::vector<filterui::FilterEntry>& FamilyStubs() {
  static const std::vector<filterui::FilterEntry> out = [] {
    std::vector<filterui::FilterEntry> v(filterui::FilterCatalogue().begin(), filterui::FilterCatalogue().end());
    for (filterui::FilterEntry& e : v) e.run = NoChange;
    return v;
  }();
  return out;
}

void TimeOpening(benchmark::State& state, BenchView& f, std::string_view key,
                 std::span<const filterui::FilterEntry> catalogue) {
  FilterState::CurrentFilterKey = std::string(key);
  for (auto _ : state) {
    auto dlg = std::make_unique<FrmPreViewFilters>(*f.canvas, catalogue);
    dlg->Load();
    state.PauseTiming();
    dlg->reject();
    dlg.reset();
    state.ResumeTiming();
  }
}

void BM_OpenFilterDialog(benchmark::State& state) {
  TimeOpening(state, Fixture(int(state.range(0))), "BenchStub", kStub);
}

// Argument: the key's place in the catalogue (32-bit document).
void BM_OpenFamilyKey(benchmark::State& state) {
  const filterui::FilterEntry& e = FamilyStubs()[size_t(state.range(0))];
  state.SetLabel(std::string(e.key));
  TimeOpening(state, Fixture(32), e.key, FamilyStubs());
}

void BM_CloneImage(benchmark::State& state) {
  BenchView& f = Fixture(int(state.range(0)));
  benchmark::DoNotOptimize(f.canvas->Cimg->CloneImage());
  for (auto _ : state) benchmark::DoNotOptimize(f.canvas->Cimg->CloneImage());
}

// Documents for the pane alone: 0 = 1000 x 1000, 1 = 4000 x 3000, 2 = 16000 x 12000.
const CImage& PaneDocument(int which) {
  static CImagePtr docs[3];
  static const int32_t sizes[3][2] = {{1000, 1000}, {4000, 3000}, {16000, 12000}};
  CImagePtr& d = docs[which];
  if (!d) {
    d = CImage::New();
    d->CreateNewImage(sizes[which][0], sizes[which][1], 24, 0);
    for (int32_t y = 0; y < d->Height(); ++y) {
      uint8_t* row = d->Pointer() + int64_t(y) * d->Stride();
      for (int32_t i = 0; i < d->Stride(); ++i) row[i] = uint8_t(i * 7 + y * 3);
    }
  }
  return *d;
}

filterui::PreviewGeometry PaneAt(const CImage& img, int step) {
  filterui::PreviewGeometry g(img.Width(), img.Height());
  g.ZoomStep = step;
  g.Layout();
  return g;
}

// Arguments: the document (0..2) and the zoom step (-10..10).
void BM_PaneRender(benchmark::State& state) {
  const CImage& img = PaneDocument(int(state.range(0)));
  const filterui::PreviewGeometry g = PaneAt(img, int(state.range(1)));
  QImage pane(g.X.View, g.Y.View, QImage::Format_RGB32);
  for (auto _ : state) {
    filterui::RenderPreview(img, g, pane);
    benchmark::ClobberMemory();
  }
  state.SetLabel(std::to_string(g.Percent()) + "%");
}

// The same span drawn by pixman: the source scaled by the zoom, nearest neighbour. The
// source starts at the span's first pixel, since pixman's 16.16 coordinates would not
// reach far into a zoomed large document.
void BM_PixmanPane(benchmark::State& state) {
  const CImage& img = PaneDocument(int(state.range(0)));
  const filterui::PreviewGeometry g = PaneAt(img, int(state.range(1)));
  QImage pane(g.X.View, g.Y.View, QImage::Format_RGB32);
  const filterui::PreviewGeometry::Span sx = g.SpanOf(true), sy = g.SpanOf(false);
  const int32_t srcW = std::min(sx.SrcLen, img.Width() - sx.Src), srcH = std::min(sy.SrcLen, img.Height() - sy.Src);
  uint8_t* first = const_cast<uint8_t*>(img.Pointer()) + int64_t(sy.Src) * img.Stride() + int64_t(sx.Src) * 3;
  pixman_image_t* src =
      pixman_image_create_bits(PIXMAN_r8g8b8, srcW, srcH, reinterpret_cast<uint32_t*>(first), img.Stride());
  pixman_image_t* dst = pixman_image_create_bits(PIXMAN_x8r8g8b8, pane.width(), pane.height(),
                                                 reinterpret_cast<uint32_t*>(pane.bits()), int(pane.bytesPerLine()));
  pixman_transform_t t;
  pixman_transform_init_scale(&t, pixman_double_to_fixed(double(sx.SrcLen) / sx.DstLen),
                              pixman_double_to_fixed(double(sy.SrcLen) / sy.DstLen));
  pixman_image_set_transform(src, &t);
  pixman_image_set_filter(src, PIXMAN_FILTER_NEAREST, nullptr, 0);
  for (auto _ : state) {
    pixman_image_composite32(PIXMAN_OP_SRC, src, nullptr, dst, 0, 0, 0, 0, sx.Dst, sy.Dst, pane.width(),
                             pane.height());
    benchmark::ClobberMemory();
  }
  pixman_image_unref(src);
  pixman_image_unref(dst);
}

void PaneArguments(benchmark::internal::Benchmark* b) {
  for (int doc = 0; doc < 3; ++doc)
    for (int step : {-10, -5, -1, 0, 1, 5, 10}) b->Args({doc, step});
}

// One refresh of the do-nothing filter: the backup restored, the run, the pane, the view.
void BM_RefreshCycle(benchmark::State& state) {
  BenchView& f = Fixture(int(state.range(0)));
  FilterState::CurrentFilterKey = "BenchStub";
  auto dlg = std::make_unique<FrmPreViewFilters>(*f.canvas, kStub);
  dlg->Load();
  for (auto _ : state) {
    dlg->ApplyFilter();
    dlg->DrawPreview(false);
  }
  dlg->reject();
}

// OK of the do-nothing filter: the result committed as one step and the values stored.
// One untimed OK first touches the memory blocks the step needs, as the plain copy
// touches its pages before timing.
void BM_Ok(benchmark::State& state) {
  BenchView& f = Fixture(int(state.range(0)));
  FilterState::CurrentFilterKey = "BenchStub";
  auto ok = [&f](benchmark::State* timed) {
    f.canvas->PurgeHistory();
    auto dlg = std::make_unique<FrmPreViewFilters>(*f.canvas, kStub);
    dlg->Load();
    if (timed) timed->ResumeTiming();
    dlg->CmdOk()->click();
    if (timed) timed->PauseTiming();
  };
  ok(nullptr);
  for (auto _ : state) {
    state.PauseTiming();
    ok(&state);
    state.ResumeTiming();
  }
}

void BM_PlainCopy(benchmark::State& state) { PlainCopyLoop(state, *Fixture(int(state.range(0))).canvas->Cimg); }

BENCHMARK(BM_OpenFilterDialog)->Arg(24)->Arg(32)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenFamilyKey)->DenseRange(0, 88)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CloneImage)->Arg(24)->Arg(32)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PaneRender)->Apply(PaneArguments)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PixmanPane)->Apply(PaneArguments)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RefreshCycle)->Arg(24)->Arg(32)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Ok)->Arg(24)->Arg(32)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_PlainCopy)->Arg(24)->Arg(32)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return RunViewBenchmarks(argc, argv); }
