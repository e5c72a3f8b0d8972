// The pointer tools on a 4000 x 3000 24-bit document in a 1600 x 1000 view: a paint
// bucket click (contiguous and global, tolerance 32) beside OpenCV's flood fill and
// ImageMagick's in the same run, a gradient drag (linear, radial), and one move of a
// rectangle marquee that does not scroll.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "../bench_support.h"
#include "../opencv_peer.h"
#include "../ratio_report.h"
#include "image/ops/thread_pool.h"
#include "settings/app_settings.h"
#include "view/canvas.h"
#include "view/tools/tool_choice.h"
#include "view/tools/tool_dispatch.h"
#include "view_bench_main.h"

namespace {

constexpr int32_t kW = 4000, kH = 3000, kViewW = 1600, kViewH = 1000;
// The seed of the bucket: a background pixel.
constexpr int32_t kSeedX = 50, kSeedY = 50;

// A background of one grey level with a little texture, squares of another level on
// it and, inside every other square, an island of the background's level: the
// contiguous flood takes the background, the global one the islands too. The three
// channels differ by constant offsets, so every colour distance is the same in each
// channel and a per-channel tolerance selects the same pixels.
uint8_t Level(int32_t x, int32_t y) {
  const int32_t cx = x % 500, cy = y % 500;
  const bool square = cx >= 150 && cx < 350 && cy >= 150 && cy < 350;
  const bool island = square && ((x / 500 + y / 500) % 2 == 0) && cx >= 200 && cx < 300 && cy >= 200 && cy < 300;
  const int32_t texture = (x * 7 + y * 13) % 16;
  return uint8_t((square && !island ? 180 : 60) + texture);
}

void BucketOptions(bool contiguous) {
  view::CurrentWorkingMode = 14;
  view::ToolRows = {};
  AppSettings::PaintBucketTolerance = 32;
  AppSettings::PaintBucketContiguous = contiguous;
  AppSettings::PaintBucketOpacity = 100;
  AppSettings::SystemForeColor = platform::Rgb(255, 0, 0);
}

struct ToolView : BenchView {
  std::vector<uint8_t> original;
  bool historyFull = false;
  ToolView() : BenchView(24, kW, kH, kViewW, kViewH) {
    CImage& img = *canvas->Cimg;
    for (int32_t y = 0; y < kH; ++y) {
      uint8_t* p = img.Pointer() + int64_t(y) * img.Stride();
      for (int32_t x = 0; x < kW; ++x, p += 3) {
        const uint8_t v = Level(x, y);
        p[0] = uint8_t(v + 40);
        p[1] = uint8_t(v + 20);
        p[2] = v;
      }
    }
    original.assign(img.Pointer(), img.Pointer() + int64_t(img.Stride()) * kH);
    canvas->SetZoomFactor(2, 0.5);
    canvas->Tools().State().Sleep = [](int32_t) {};
  }
  // The pixels as made, outside the timed part; the steps stay, as in a session.
  void Restore() { std::memcpy(canvas->Cimg->Pointer(), original.data(), original.size()); }
  // A history already holding as many steps as it keeps, so that a new step drops the
  // oldest, as it does after a while of work.
  void FillHistory() {
    if (historyFull) return;
    historyFull = true;
    BucketOptions(true);
    const int32_t x = VX(kSeedX) + 1, y = VY(kSeedY) + 1;
    for (int32_t i = 0; i <= AppSettings::MaxHistoryStep; ++i) {
      canvas->MouseDown(1, 0, x, y);
      canvas->MouseUp(1, 0, x, y);
      Restore();
    }
  }
  int32_t VX(int32_t x) const { return canvas->ImageToScreenX(x); }
  int32_t VY(int32_t y) const { return canvas->ImageToScreenY(y); }
};

ToolView& View() {
  static ToolView& v = KeptFixture<ToolView>();
  return v;
}


// Pixels the fill turned red.
int64_t RedPixels(const CImage& img) {
  int64_t n = 0;
  for (int32_t y = 0; y < img.Height(); ++y) {
    const uint8_t* p = img.Pointer() + int64_t(y) * img.Stride();
    for (int32_t x = 0; x < img.Width(); ++x, p += 3) n += p[0] == 0 && p[1] == 0 && p[2] == 255;
  }
  return n;
}

// A click of the bucket, the step it records and the view's redraw included.
void BM_PaintBucket(benchmark::State& state) {
  ToolView& v = View();
  v.FillHistory();
  BucketOptions(state.range(0) != 0);
  const int32_t x = v.VX(kSeedX) + 1, y = v.VY(kSeedY) + 1;
  int64_t filled = 0;
  for (auto _ : state) {
    state.PauseTiming();
    v.Restore();
    state.ResumeTiming();
    v.canvas->MouseDown(1, 0, x, y);
    v.canvas->MouseUp(1, 0, x, y);
    state.PauseTiming();
    filled = RedPixels(*v.canvas->Cimg);
    state.ResumeTiming();
  }
  state.counters["filled"] = double(filled);
  v.Restore();
}
BENCHMARK(BM_PaintBucket)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

// A gradient drag across the middle of the image: press, one move and the release.
void BM_Gradient(benchmark::State& state) {
  ToolView& v = View();
  v.FillHistory();
  view::CurrentWorkingMode = 11;
  AppSettings::GradientColors = {int32_t(0xFF102030), int32_t(0xFFF0A050), int32_t(0xFF20FF90)};
  AppSettings::GradientPositions = {0.0f, 0.4f, 1.0f};
  AppSettings::GradientMode = int32_t(state.range(0));
  AppSettings::GradientBlendMode = 0;
  AppSettings::GradientOpacity = 100;
  const int32_t x1 = v.VX(1000), y1 = v.VY(1200), x2 = v.VX(3100), y2 = v.VY(2000);
  for (auto _ : state) {
    state.PauseTiming();
    v.Restore();
    state.ResumeTiming();
    v.canvas->MouseDown(1, 0, x1, y1);
    v.canvas->MouseMove(1, 0, x2, y2);
    v.canvas->MouseUp(1, 0, x2, y2);
  }
  v.Restore();
}
BENCHMARK(BM_Gradient)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// One move of a rectangle marquee held down inside the view: the old outline erased,
// the new one drawn and shown.
void BM_MarqueeMove(benchmark::State& state) {
  ToolView& v = View();
  view::CurrentWorkingMode = 3;
  view::CurrentSelectionTool = 1;
  view::CurrentCombineMode = 0;
  v.canvas->MouseDown(1, 0, 300, 200);
  bool far = false;
  for (auto _ : state) {
    far = !far;
    v.canvas->MouseMove(1, 0, far ? 1200 : 1100, far ? 800 : 700);
  }
  v.canvas->MouseUp(1, 0, 300, 200);
  v.canvas->Selection->SetUseDefaultSetting(true);
  v.Restore();
}
BENCHMARK(BM_MarqueeMove)->Unit(benchmark::kMicrosecond);

#ifdef TL_HAVE_OPENCV
cv::Mat Picture() {
  CImage& img = *View().canvas->Cimg;
  return cv::Mat(kH, kW, CV_8UC3, img.Pointer(), size_t(img.Stride()));
}

// The peer's flood from the same seed, painting the same red, on one thread; the
// global case is an in-range test against the seed's colour and a masked fill.
void Peer_PaintBucket(benchmark::State& state) {
  cv::setNumThreads(1);
  View().Restore();
  const cv::Mat picture = Picture();
  const bool contiguous = state.range(0) != 0;
  const cv::Vec3b seed = picture.at<cv::Vec3b>(kSeedY, kSeedX);
  const cv::Scalar lo(seed[0] - 32, seed[1] - 32, seed[2] - 32), hi(seed[0] + 32, seed[1] + 32, seed[2] + 32);
  const cv::Scalar red(0, 0, 255);
  cv::Mat work = picture.clone(), mask(kH + 2, kW + 2, CV_8UC1), inRange;
  int64_t area = 0;
  for (auto _ : state) {
    state.PauseTiming();
    picture.copyTo(work);
    state.ResumeTiming();
    if (contiguous) {
      mask.setTo(0);
      area = cv::floodFill(work, mask, cv::Point(kSeedX, kSeedY), red, nullptr, cv::Scalar::all(32),
                           cv::Scalar::all(32), 4 | cv::FLOODFILL_FIXED_RANGE | (255 << 8));
    } else {
      cv::inRange(work, lo, hi, inRange);
      work.setTo(red, inRange);
      state.PauseTiming();
      area = cv::countNonZero(inRange);
      state.ResumeTiming();
    }
  }
  state.counters["filled"] = double(area);
}
BENCHMARK(Peer_PaintBucket)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);
#endif

// ImageMagick's flood fill from the same seed on one thread, from its memory-mapped
// cache to nothing; the fuzz is the tolerance in its own units (32 of 255 per channel,
// which with equal channel differences is the same distance).
const std::string& Folder() { return bench::RunFolder("pointer_tools"); }

void Peer_MagickFloodFill(benchmark::State& state) {
  View().Restore();
  static const std::string cache = bench::MagickCache(*View().canvas->Cimg, Folder());
  const std::string seed = std::to_string(kSeedX) + "," + std::to_string(kSeedY);
  const int32_t v = Level(kSeedX, kSeedY);
  const std::string colour =
      "\"rgb(" + std::to_string(v) + "," + std::to_string(v + 20) + "," + std::to_string(v + 40) + ")\"";
  const std::string op = state.range(0) != 0 ? "-draw \"color " + seed + " floodfill\"" : "-opaque " + colour;
  bench::RunMagickOnOneThread(state, cache, "-fuzz 12.549% -fill red " + op);
}
BENCHMARK(Peer_MagickFloodFill)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();

// The converter reading its cache and writing nothing, the part of its figure that is
// not the fill.
void Peer_MagickReadOnly(benchmark::State& state) {
  View().Restore();
  static const std::string cache = bench::MagickCache(*View().canvas->Cimg, Folder());
  bench::RunMagickOnOneThread(state, cache, "");
}
BENCHMARK(Peer_MagickReadOnly)->Unit(benchmark::kMillisecond)->UseRealTime();

std::vector<bench::RatioReporter::Pair> Pairs() {
  return {{"bucket contiguous / OpenCV floodFill", "BM_PaintBucket/1", "Peer_PaintBucket/1"},
          {"bucket global / OpenCV inRange", "BM_PaintBucket/0", "Peer_PaintBucket/0"},
          {"bucket contiguous / ImageMagick", "BM_PaintBucket/1", "Peer_MagickFloodFill/1/real_time"},
          {"bucket global / ImageMagick", "BM_PaintBucket/0", "Peer_MagickFloodFill/0/real_time"}};
}

}  // namespace

int main(int argc, char** argv) {
  ThreadPool::SetThreadCount(1);  // beside peers on one thread
  bench::RatioReporter reporter;
  const int result = RunViewBenchmarks(argc, argv, &reporter, [&reporter] { reporter.PrintRatios(Pairs()); });
  std::filesystem::remove_all(Folder());
  return result;
}
