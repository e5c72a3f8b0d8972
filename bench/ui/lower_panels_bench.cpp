// The navigator and the histogram page on a 4000 x 3000 photograph-sized document:
// placing and rendering the thumbnail beside OpenCV's nearest-neighbour resize to the
// same size, the drag and hover repaints (from the buffer, with no new render), and the
// histogram refresh at cache level 4 and without the cache beside OpenCV's calcHist,
// all on one thread.
#include <QWidget>
#include <random>

#include "../opencv_peer.h"
#include "../ratio_report.h"
#include "image/ops/thread_pool.h"
#include "panels/histogram/histogram_panel.h"
#include "panels/navigator/navigator_panel.h"
#include "panels/side_panel/lower_panel_host.h"
#include "panels/side_panel/lower_panels.h"
#include "controls/cool_tabs.h"
#include "settings/app_settings.h"
#include "view_bench_main.h"

namespace {

constexpr int32_t kWidth = 4000, kHeight = 3000;

// The side panel's lower area with one document view, as the main window holds them.
struct PanelsFixture : panels::LowerPanelHost {
  QWidget window;
  QWidget* panel = nullptr;
  QWidget* area = nullptr;
  controls::CoolTabs* tabs = nullptr;
  Canvas* canvas = nullptr;
  panels::LowerPanels* pages = nullptr;
  bool stats = true, own = false;

  PanelsFixture() {
    AppSettings::ResetToDefaults();
    window.resize(1100, 700);
    panel = new QWidget(&window);
    panel->setGeometry(790, 31, 275, 669);
    area = new QWidget(panel);
    area->setGeometry(1, 160, 273, 500);
    tabs = new controls::CoolTabs(area);
    tabs->SetTabAmount(3);
    canvas = new Canvas(&window);
    canvas->setGeometry(0, 0, 734, 634);
    window.show();
    canvas->CreateNewImage(kWidth, kHeight, 24, 0, 72, "bench");
    // Smooth gradients with noise, so neighbouring pixels differ like in a photograph.
    CImage& img = *canvas->Cimg;
    std::mt19937 gen(3);
    for (int32_t y = 0; y < kHeight; ++y) {
      uint8_t* row = img.Pointer() + int64_t(y) * img.Stride();
      for (int32_t x = 0; x < kWidth; ++x) {
        row[x * 3] = uint8_t(x / 16 + (gen() & 7));
        row[x * 3 + 1] = uint8_t(y / 12 + (gen() & 7));
        row[x * 3 + 2] = uint8_t((x + y) / 28 + (gen() & 7));
      }
    }
    pages = new panels::LowerPanels(area, tabs, panel, *this);
    // Zoomed in, so that the outline lies inside the thumbnail and can be dragged.
    canvas->SetZoomFactor(2, 1);
    pages->TabPanOrInfoTabClick(0);
  }

  Canvas* ActiveView() const override { return canvas; }
  std::vector<Canvas*> OpenViews() const override { return {canvas}; }
  COLORREF PenColor() const override { return 0x0000FF; }
  QPixmap Picture(const std::string&) const override { return QPixmap(); }
  void SetPanelWidth(int) override {}
  void SetLowerAreaTop(int) override {}
  bool& ShowStatistics() override { return stats; }
  bool& UseOriginalColor() override { return own; }
};

PanelsFixture& Fixture() {
  static PanelsFixture& f = KeptFixture<PanelsFixture>();
  return f;
}

struct OneThread {
  OneThread() { ThreadPool::SetThreadCount(1); }
  ~OneThread() { ThreadPool::SetThreadCount(0); }
};

void BM_NavigatorPlacementAndRender(benchmark::State& state) {
  PanelsFixture& f = Fixture();
  OneThread one;
  panels::NavigatorPanel& nav = f.pages->Navigator();
  for (auto _ : state) nav.UpdatePlacementAndBuffer(false);
  state.counters["thumb_w"] = nav.ThumbWidth();
  state.counters["thumb_h"] = nav.ThumbHeight();
}
BENCHMARK(BM_NavigatorPlacementAndRender)->Unit(benchmark::kMillisecond)->UseRealTime();

// A drag over the thumbnail: the outline moves, the view scrolls, and the thumbnail is
// painted from the buffer (its paint run at once into a picture of its size). The count
// of renders must stay as it was.
void BM_NavigatorDragRepaint(benchmark::State& state) {
  PanelsFixture& f = Fixture();
  panels::NavigatorPanel& nav = f.pages->Navigator();
  nav.UpdatePlacementAndBuffer(false);
  nav.UpdateBlendImage(false, true);
  const navigator::PanRect r = nav.VisibleRect();
  nav.ThumbPress(Qt::LeftButton, (r.Left + r.Right) / 2.0, (r.Top + r.Bottom) / 2.0);
  const int64_t renders = nav.RenderCount();
  QImage target(nav.PicPanView()->size(), QImage::Format_RGB32);
  int32_t i = 0;
  for (auto _ : state) {
    const double dx = (i++ % 40) - 20;
    nav.ThumbMove(100 + dx, 75 + dx / 2);
    nav.PicPanView()->render(&target);
  }
  nav.ThumbRelease();
  state.counters["renders"] = double(nav.RenderCount() - renders);
  if (nav.RenderCount() != renders) state.SkipWithError("the drag rendered the image again");
}
BENCHMARK(BM_NavigatorDragRepaint)->Unit(benchmark::kMicrosecond)->UseRealTime();

void BM_NavigatorHoverRepaint(benchmark::State& state) {
  PanelsFixture& f = Fixture();
  panels::NavigatorPanel& nav = f.pages->Navigator();
  const int64_t renders = nav.RenderCount();
  QImage target(nav.PicPanView()->size(), QImage::Format_RGB32);
  int32_t i = 0;
  for (auto _ : state) {
    nav.ThumbMove(10 + (i++ % 180), 70);
    nav.PicPanView()->render(&target);
  }
  state.counters["renders"] = double(nav.RenderCount() - renders);
  if (nav.RenderCount() != renders) state.SkipWithError("hovering rendered the image again");
}
BENCHMARK(BM_NavigatorHoverRepaint)->Unit(benchmark::kMicrosecond)->UseRealTime();

// The histogram refresh of a view (0 compact, 1 extended, 2 all channels), with the
// cache (level 4 at this size) or without it.
void BM_HistogramRefresh(benchmark::State& state) {
  PanelsFixture& f = Fixture();
  OneThread one;
  AppSettings::HistViewMode = int32_t(state.range(0));
  const bool noCache = state.range(1) != 0;
  panels::HistogramPanel& h = f.pages->Histogram();
  f.pages->TabPanOrInfoTabClick(2);
  for (auto _ : state) h.UpdateHistGram(noCache);
  state.counters["cache_level"] = h.CacheLevel();
  f.pages->TabPanOrInfoTabClick(0);
  AppSettings::HistViewMode = 0;
}
BENCHMARK(BM_HistogramRefresh)
    ->ArgNames({"view", "nocache"})
    ->ArgsProduct({{0, 1, 2}, {0, 1}})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

#ifdef TL_HAVE_OPENCV
cv::Mat PeerPicture() {
  const CImage& img = *Fixture().canvas->Cimg;
  return cv::Mat(kHeight, kWidth, CV_8UC3, const_cast<uint8_t*>(img.Pointer()), size_t(img.Stride()));
}

void Peer_ResizeNearest(benchmark::State& state) {
  cv::setNumThreads(1);
  const cv::Mat src = PeerPicture();
  panels::NavigatorPanel& nav = Fixture().pages->Navigator();
  cv::Mat dst(nav.ThumbHeight(), nav.ThumbWidth(), CV_8UC3);
  for (auto _ : state) {
    cv::resize(src, dst, dst.size(), 0, 0, cv::INTER_NEAREST);
    benchmark::DoNotOptimize(dst.data);
  }
}
BENCHMARK(Peer_ResizeNearest)->Unit(benchmark::kMillisecond)->UseRealTime();

// The three channels' histograms of the pixels a refresh counts: every pixel, or every
// fourth row and column (each fourth pixel read as one of 12 channels).
void Peer_CalcHist(benchmark::State& state) {
  cv::setNumThreads(1);
  const int step = int(state.range(0));
  const CImage& img = *Fixture().canvas->Cimg;
  const cv::Mat src(kHeight / step, kWidth / step, CV_8UC(3 * step), const_cast<uint8_t*>(img.Pointer()),
                    size_t(img.Stride()) * size_t(step));
  const int sizes[] = {256};
  const float range[] = {0, 256};
  const float* ranges[] = {range};
  cv::Mat hist[3];
  for (auto _ : state)
    for (int c = 0; c < 3; ++c) {
      const int channels[] = {c};
      cv::calcHist(&src, 1, channels, cv::Mat(), hist[c], 1, sizes, ranges);
      benchmark::DoNotOptimize(hist[c].data);
    }
}
BENCHMARK(Peer_CalcHist)->ArgName("step")->Arg(4)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();
#endif

std::vector<bench::RatioReporter::Pair> Pairs() {
  return {{"navigator placement and render / resize", "BM_NavigatorPlacementAndRender/real_time",
           "Peer_ResizeNearest/real_time"},
          {"histogram compact, cache level 4 / calcHist", "BM_HistogramRefresh/view:0/nocache:0/real_time",
           "Peer_CalcHist/step:4/real_time"},
          {"histogram compact, no cache / calcHist", "BM_HistogramRefresh/view:0/nocache:1/real_time",
           "Peer_CalcHist/step:1/real_time"},
          {"histogram extended, cache level 4 / calcHist", "BM_HistogramRefresh/view:1/nocache:0/real_time",
           "Peer_CalcHist/step:4/real_time"},
          {"histogram extended, no cache / calcHist", "BM_HistogramRefresh/view:1/nocache:1/real_time",
           "Peer_CalcHist/step:1/real_time"}};
}

}  // namespace

int main(int argc, char** argv) {
  bench::RatioReporter reporter;
  return RunViewBenchmarks(argc, argv, &reporter, [&reporter] { reporter.PrintRatios(Pairs()); });
}
