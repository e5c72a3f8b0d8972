// Resampling and turns of a 4000 x 3000 24-bit picture, each beside the peers that do
// the same in the same run: OpenCV (when built with it) on one thread and on all,
// pixman (one thread, on its own 32-bit layout) and Pillow (through the system's
// python3, when it is installed). OpenCV and pixman write into a destination made
// once, as our operations take memory blocks the last one let go; Pillow makes a new
// picture every call and pays for fresh pages (dear on a virtual machine). After the
// run a table gives our time over the fastest peer's, on one thread and on all
// threads. The quarter and half turns and the flips are rows of the same table; a
// 100 x 100 picture follows.
#include <benchmark/benchmark.h>

#include <pixman.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "bench_support.h"
#include "image/cimage.h"
#include "image/ops/thread_pool.h"
#include "opencv_peer.h"

namespace {

constexpr int32_t kW = 4000, kH = 3000;

CImagePtr MakePicture() {
  CImagePtr img = CImage::New();
  img->CreateNewImage(kW, kH, 24, 0);
  uint32_t seed = 1;
  for (int32_t y = 0; y < kH; ++y) {
    uint8_t* row = img->Pointer() + int64_t(y) * img->Stride();
    for (int32_t x = 0; x < kW * 3; ++x) {
      seed = seed * 1103515245u + 12345u;
      row[x] = uint8_t(((x / 3 + y) & 0xFF) ^ ((seed >> 24) & 0x1F));
    }
  }
  return img;
}

const CImage& Picture() {
  static CImagePtr img = MakePicture();
  return *img;
}

// The rows of the comparison: our method code and target size, and the angle of the turn.
struct Row {
  const char* Name;
  int32_t Method;  // 0: the 30-degree turn; below 0, one of the exact turns and flips
  int32_t Scale;   // 1 halves, 2 doubles
};
constexpr int32_t kQuarterTurn = -1, kHalfTurn = -2, kFlipHorizontal = -3, kFlipVertical = -4;
const Row kRows[] = {
    {"resize 50% nearest", 5, 1},  {"resize 200% nearest", 5, 2}, {"resize 50% bilinear", 3, 1},
    {"resize 200% bilinear", 3, 2}, {"resize 50% bicubic", 4, 1},  {"resize 200% bicubic", 4, 2},
    {"rotate 30 degrees", 0, 0},
    {"turn 90 degrees", kQuarterTurn, 0}, {"turn 180 degrees", kHalfTurn, 0},
    {"flip horizontal", kFlipHorizontal, 0}, {"flip vertical", kFlipVertical, 0},
};

int32_t TargetW(const Row& r) { return r.Scale == 2 ? kW * 2 : kW / 2; }
int32_t TargetH(const Row& r) { return r.Scale == 2 ? kH * 2 : kH / 2; }

// The size our turn gives, which the peers' turns are asked for too.
void TurnedSize(int32_t& w, int32_t& h) {
  const double a = 30.0 / 180.0 * 3.1415925, s = std::fabs(std::sin(a)), c = std::fabs(std::cos(a));
  w = int32_t(std::floor(c * kW + s * kH + 0.5));
  h = int32_t(std::floor(s * kW + c * kH + 0.5));
}

// Names: "<row>/<who>/threads:<1|all>".
std::string NameOf(const Row& r, const char* who, bool all) {
  return std::string(r.Name) + "/" + who + "/threads:" + (all ? "all" : "1");
}

template <class Op>
void RunOnClone(benchmark::State& state, Op op) {
  for (auto _ : state) {
    state.PauseTiming();
    CImagePtr img = Picture().CloneImage();
    bench::LeaveTheCaches(*img);
    state.ResumeTiming();
    op(*img);
    benchmark::DoNotOptimize(img->Pointer());
  }
}

void Ours(benchmark::State& state, const Row* r, bool all) {
  ThreadPool::SetThreadCount(all ? 0 : 1);
  auto run = [r](CImage& img) {
    switch (r->Method) {
      case 0: img.Rotate(30, 0xFFFFFF); break;
      case kQuarterTurn: img.Rotate270(); break;
      case kHalfTurn: img.Rotate180(); break;
      case kFlipHorizontal: img.FlipHorizontal(); break;
      case kFlipVertical: img.FlipVertical(); break;
      default: img.Resample(TargetW(*r), TargetH(*r), r->Method);
    }
  };
  run(*Picture().CloneImage());  // the memory blocks it needs touched once, as the peers' are
  RunOnClone(state, run);
  ThreadPool::SetThreadCount(0);
}

// pixman scales its x8r8g8b8 copy of the picture (made once, untimed) into an image made once.
void Pixman(benchmark::State& state, const Row* r) {
  static std::vector<uint32_t> xrgb = [] {
    std::vector<uint32_t> v(size_t(kW) * kH);
    const CImage& p = Picture();
    for (int32_t y = 0; y < kH; ++y) {
      const uint8_t* s = p.Pointer() + int64_t(y) * p.Stride();
      for (int32_t x = 0; x < kW; ++x, s += 3) v[size_t(y) * kW + x] = uint32_t(s[0]) | uint32_t(s[1]) << 8 | uint32_t(s[2]) << 16;
    }
    return v;
  }();
  pixman_image_t* src = pixman_image_create_bits(PIXMAN_x8r8g8b8, kW, kH, xrgb.data(), kW * 4);
  const int32_t w = TargetW(*r), h = TargetH(*r);
  pixman_transform_t t;
  pixman_transform_init_scale(&t, pixman_double_to_fixed(double(kW) / w), pixman_double_to_fixed(double(kH) / h));
  pixman_image_set_transform(src, &t);
  pixman_image_set_filter(src, r->Method == 5 ? PIXMAN_FILTER_NEAREST : PIXMAN_FILTER_BILINEAR, nullptr, 0);
  pixman_image_t* dst = pixman_image_create_bits(PIXMAN_x8r8g8b8, w, h, nullptr, 0);
  pixman_image_composite32(PIXMAN_OP_SRC, src, nullptr, dst, 0, 0, 0, 0, 0, 0, w, h);  // pages touched once
  for (auto _ : state) {
    state.PauseTiming();
    bench::LeaveTheCaches(xrgb.data(), xrgb.size() * sizeof(uint32_t));
    state.ResumeTiming();
    pixman_image_composite32(PIXMAN_OP_SRC, src, nullptr, dst, 0, 0, 0, 0, 0, 0, w, h);
    benchmark::DoNotOptimize(pixman_image_get_data(dst));
  }
  pixman_image_unref(dst);
  pixman_image_unref(src);
}

#ifdef TL_HAVE_OPENCV
void OpenCv(benchmark::State& state, const Row* r, bool all) {
  cv::setNumThreads(all ? -1 : 1);
  const CImage& p = Picture();
  const cv::Mat src(kH, kW, CV_8UC3, const_cast<uint8_t*>(p.Pointer()), size_t(p.Stride()));
  cv::Mat dst;
  auto run = [&] {
    if (r->Method == 0) {
      int32_t w = 0, h = 0;
      TurnedSize(w, h);
      cv::Mat m = cv::getRotationMatrix2D(cv::Point2f((kW - 1) / 2.0f, (kH - 1) / 2.0f), 30.0, 1.0);
      m.at<double>(0, 2) += (w - kW) / 2.0;
      m.at<double>(1, 2) += (h - kH) / 2.0;
      cv::warpAffine(src, dst, m, cv::Size(w, h), cv::INTER_LINEAR, cv::BORDER_CONSTANT, cv::Scalar(255, 255, 255));
    } else if (r->Method == kQuarterTurn) {
      cv::rotate(src, dst, cv::ROTATE_90_COUNTERCLOCKWISE);
    } else if (r->Method == kHalfTurn) {
      cv::rotate(src, dst, cv::ROTATE_180);
    } else if (r->Method == kFlipHorizontal || r->Method == kFlipVertical) {
      cv::flip(src, dst, r->Method == kFlipHorizontal ? 1 : 0);
    } else {
      const int mode = r->Method == 5 ? cv::INTER_NEAREST : (r->Method == 3 ? cv::INTER_LINEAR : cv::INTER_CUBIC);
      cv::resize(src, dst, cv::Size(TargetW(*r), TargetH(*r)), 0, 0, mode);
    }
  };
  run();  // the destination's pages touched once
  for (auto _ : state) {
    state.PauseTiming();
    bench::LeaveTheCaches(p);  // as our copy leaves them
    state.ResumeTiming();
    run();
    benchmark::DoNotOptimize(dst.data);
  }
  cv::setNumThreads(-1);
}
#endif

// Pillow, timed inside one python3 run over the picture as a PPM file: the mean of five
// calls after one untimed, in seconds, per row name. Empty when python3 or Pillow is
// missing.
std::map<std::string, double> PillowTimes() {
  std::map<std::string, double> times;
  const std::string folder = bench::RunFolder("geometry");
  const std::string ppm = bench::WritePpm(Picture(), folder + "/picture.ppm");
  const std::string script = folder + "/pillow.py";
  if (FILE* f = std::fopen(script.c_str(), "w")) {
    std::fprintf(f,
                 "import sys, time\n"
                 "try:\n"
                 "    from PIL import Image\n"
                 "except ImportError:\n"
                 "    sys.exit(0)\n"
                 "im = Image.open(sys.argv[1]); im.load()\n"
                 "w, h = im.size\n"
                 "def run(name, f):\n"
                 "    f()\n"
                 "    t = time.perf_counter()\n"
                 "    for _ in range(5): f()\n"
                 "    print(name + '\\t' + repr((time.perf_counter() - t) / 5))\n"
                 "run('resize 50%% nearest', lambda: im.resize((w // 2, h // 2), Image.NEAREST))\n"
                 "run('resize 200%% nearest', lambda: im.resize((w * 2, h * 2), Image.NEAREST))\n"
                 "T = getattr(Image, 'Transpose', Image)\n"
                 "run('turn 90 degrees', lambda: im.transpose(T.ROTATE_90))\n"
                 "run('turn 180 degrees', lambda: im.transpose(T.ROTATE_180))\n"
                 "run('flip horizontal', lambda: im.transpose(T.FLIP_LEFT_RIGHT))\n"
                 "run('flip vertical', lambda: im.transpose(T.FLIP_TOP_BOTTOM))\n");
    std::fclose(f);
  }
  const std::string command = "/usr/bin/python3 " + script + " " + ppm + " 2>/dev/null";
  if (FILE* p = ::popen(command.c_str(), "r")) {
    char line[256];
    while (std::fgets(line, sizeof line, p)) {
      char* tab = std::strchr(line, '\t');
      if (!tab) continue;
      *tab = '\0';
      times[line] = std::strtod(tab + 1, nullptr);
    }
    ::pclose(p);
  }
  return times;
}

void Pillow(benchmark::State& state, double seconds) {
  for (auto _ : state) state.SetIterationTime(seconds);
}

void BM_PlainCopy(benchmark::State& state) {
  const CImage& src = Picture();
  std::vector<uint8_t> dst(size_t(src.Stride()) * kH);
  for (auto _ : state) {
    std::memcpy(dst.data(), src.Pointer(), dst.size());
    benchmark::DoNotOptimize(dst.data());
  }
}
BENCHMARK(BM_PlainCopy)->Unit(benchmark::kMillisecond);

// The high-quality modes, which no peer in the comparison has.
void BM_ResampleHighQuality(benchmark::State& state) {
  const int32_t method = int32_t(state.range(0));
  const bool up = state.range(1) == 2;
  RunOnClone(state, [&](CImage& i) { i.Resample(up ? kW * 2 : kW / 2, up ? kH * 2 : kH / 2, method); });
}
BENCHMARK(BM_ResampleHighQuality)
    ->ArgsProduct({{6, 7}, {1, 2}})
    ->ArgNames({"method", "scale"})
    ->Unit(benchmark::kMillisecond);

// A 100 x 100 picture, as previews and small documents have: the split into bands and
// the thread pool must cost nothing here. range(0): method, 0 for the 30-degree turn;
// range(1): 1 halves, 2 doubles; range(2): 1 thread or all.
void BM_Small(benchmark::State& state) {
  static CImagePtr small = [] {
    CImagePtr img = CImage::New();
    img->CreateNewImage(100, 100, 24, 0);
    for (int32_t y = 0; y < 100; ++y)
      for (int32_t x = 0; x < 300; ++x) img->Pointer()[int64_t(y) * img->Stride() + x] = uint8_t(x * 7 + y * 3);
    return img;
  }();
  const int32_t method = int32_t(state.range(0)), size = state.range(1) == 2 ? 200 : 50;
  ThreadPool::SetThreadCount(state.range(2) == 1 ? 1 : 0);
  for (auto _ : state) {
    CImagePtr img = small->CloneImage();
    if (method == 0) img->Rotate(30, 0xFFFFFF);
    else img->Resample(size, size, method);
    benchmark::DoNotOptimize(img->Pointer());
  }
  ThreadPool::SetThreadCount(0);
}
BENCHMARK(BM_Small)
    ->ArgsProduct({{5, 3, 4, 7}, {1, 2}, {1, 0}})
    ->Args({0, 0, 1})
    ->Args({0, 0, 0})
    ->ArgNames({"method", "scale", "threads"})
    ->Unit(benchmark::kMicrosecond);


// The console output, with every run's mean real time kept by name.
class Recorder : public benchmark::ConsoleReporter {
 public:
  std::map<std::string, double> Millis;
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& r : runs)
      if (r.run_type == Run::RT_Iteration && !r.error_occurred && r.iterations > 0) {
        // Up to the thread setting: the library adds what it measured after it.
        std::string name = r.benchmark_name();
        const size_t threads = name.find("/threads:");
        if (threads != std::string::npos) name = name.substr(0, name.find('/', threads + 1));
        Millis[name] = r.real_accumulated_time * 1e3 / double(r.iterations);
      }
    ConsoleReporter::ReportRuns(runs);
  }
};

// Our time over the fastest peer's, per row and thread setting (the single-threaded
// peers stand in both columns: they have no other).
void PrintRatios(const Recorder& rec) {
  std::printf("\n%-22s %9s %9s %-26s %7s | %9s %-26s %7s\n", "operation", "ours 1", "ours all", "fastest peer 1",
              "ratio", "peer all", "", "ratio");
  for (const Row& r : kRows) {
    auto find = [&](const std::string& prefix, bool all) {
      double best = 0;
      std::string who;
      for (const auto& [name, ms] : rec.Millis) {
        if (name.rfind(prefix, 0) != 0 || name.find("/ours/") != std::string::npos) continue;
        const bool isAll = name.find("threads:all") != std::string::npos;
        const bool single = name.find("/OpenCV/") == std::string::npos;
        if (isAll != all && !single) continue;
        if (who.empty() || ms < best) {
          best = ms;
          who = name.substr(prefix.size(), name.find("/threads") - prefix.size());
        }
      }
      return std::make_pair(best, who);
    };
    const std::string prefix = std::string(r.Name) + "/";
    const auto one = rec.Millis.find(NameOf(r, "ours", false)), all = rec.Millis.find(NameOf(r, "ours", true));
    if (one == rec.Millis.end() || all == rec.Millis.end()) continue;
    const auto [p1, w1] = find(prefix, false);
    const auto [pa, wa] = find(prefix, true);
    std::printf("%-22s %7.1fms %7.1fms %-20s %5.1fms %6.2fx | %7.1fms %-20s %6.2fx\n", r.Name, one->second, all->second,
                w1.c_str(), p1, p1 > 0 ? one->second / p1 : 0.0, pa, wa.c_str(), pa > 0 ? all->second / pa : 0.0);
  }
  std::printf("(%d threads in the pool; load average at the end: ", ThreadPool::ThreadCount());
  double load[3] = {};
  if (getloadavg(load, 3) == 3) std::printf("%.1f %.1f %.1f)\n", load[0], load[1], load[2]);
  else std::printf("unknown)\n");
}

void RegisterComparison() {
  const std::map<std::string, double> pillow = PillowTimes();
  for (const Row& r : kRows) {
    for (bool all : {false, true})
      benchmark::RegisterBenchmark(NameOf(r, "ours", all).c_str(), Ours, &r, all)->Unit(benchmark::kMillisecond)->UseRealTime();
#ifdef TL_HAVE_OPENCV
    for (bool all : {false, true})
      benchmark::RegisterBenchmark(NameOf(r, "OpenCV", all).c_str(), OpenCv, &r, all)->Unit(benchmark::kMillisecond)->UseRealTime();
#endif
    if (r.Method > 0 && r.Method != 4 && !(r.Method == 3 && r.Scale == 2))
      benchmark::RegisterBenchmark(NameOf(r, "pixman", false).c_str(), Pixman, &r)->Unit(benchmark::kMillisecond)->UseRealTime();
    const auto p = pillow.find(r.Name);
    if (p != pillow.end())
      benchmark::RegisterBenchmark(NameOf(r, "Pillow", false).c_str(), Pillow, p->second)
          ->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1);
  }
}

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  RegisterComparison();
  Recorder recorder;
  benchmark::RunSpecifiedBenchmarks(&recorder);
  PrintRatios(recorder);
  benchmark::Shutdown();
  std::filesystem::remove_all(bench::RunFolder("geometry"));
  return 0;
}
