// The image command dialog's costly paths on a 4000 x 3000 document: the indexed
// preview after a change, beside Pillow's quantize and ImageMagick's -remap with the
// same palette; the palettes it makes from the image; and OK of the image size and
// rotate pages (which should cost what the operations alone cost).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <map>

#include <QApplication>
#include <QCheckBox>
#include <QPushButton>

#include "../bench_support.h"
#include "../pillow_peer.h"
#include "../ratio_report.h"
#include "controls/text_box.h"
#include "controls/xp_combox.h"
#include "dialogs/multi_use/frm_multi_use.h"
#include "image/ops/thread_pool.h"
#include "platform/settings_store.h"
#include "settings/app_settings.h"
#include "view/canvas.h"
#include "view/zoom_levels.h"
#include "view_bench_main.h"

namespace {

constexpr int32_t kW = 4000, kH = 3000;

class BenchServices : public MultiUseServices {
 public:
  void PlaceWindow(QWidget& w, const std::string&, const std::string&) override { w.move(0, 0); }
  std::string PositionText(int32_t pixels) override { return std::to_string(pixels * 15); }
};

struct Document {
  QWidget window;
  Canvas* canvas = nullptr;
  BenchServices services;
  Document() {
    window.resize(900, 700);
    canvas = new Canvas(&window);
    canvas->resize(600, 500);
    // Laid out first, as a document window is when a picture opens in it, so the
    // picture gets the zoom that fits the view.
    window.show();
    QCoreApplication::processEvents();
    canvas->CreateNewImage(kW, kH, 24, 0, 72, "bench");
    window.hide();
    Fill();
  }
  void Fill() {
    CImage& img = *canvas->Cimg;
    uint32_t s = 12345;
    for (int32_t y = 0; y < img.Height(); ++y) {
      uint8_t* row = img.Pointer() + int64_t(y) * img.Stride();
      for (int32_t x = 0; x < img.Width() * 3; ++x) {
        s = s * 1103515245u + 12345u;
        row[x] = uint8_t((x * 7 + y * 3) ^ (s >> 24 & 15));
      }
    }
  }
};

Document& Doc() {
  static Document& d = KeptFixture<Document>();
  return d;
}

// The palette the preview benchmark maps to: the system palette of the list's row 2.
const std::vector<uint32_t>& PreviewPalette() {
  static const std::vector<uint32_t> palette = [] {
    Document& d = Doc();
    FrmMultiUse dlg(d.services, &d.window);
    dlg.Load(*d.canvas, "ChangeToIndexMode");
    dlg.Ui().ChkPreview->setChecked(false);
    dlg.Ui().CmbPalette->SetListIndex(2);
    std::vector<uint32_t> p = dlg.CurrentPalette();
    dlg.reject();
    return p;
  }();
  return palette;
}

void Threads(const benchmark::State& state) { ThreadPool::SetThreadCount(state.range(1) == 1 ? 1 : 0); }

// The preview of 256 colours of the system palette, none or diffusion dithering.
void BM_IndexedPreview(benchmark::State& state) {
  Threads(state);
  Document& d = Doc();
  FrmMultiUse dlg(d.services, &d.window);
  dlg.Load(*d.canvas, "ChangeToIndexMode");
  dlg.Ui().CmbPalette->SetListIndex(2);
  dlg.Ui().CmbDither->SetListIndex(int32_t(state.range(0)));
  for (auto _ : state) {
    dlg.UpdatePalette();
    dlg.RunPendingPreview();
  }
  dlg.reject();
}
BENCHMARK(BM_IndexedPreview)
    ->ArgsProduct({{0, 2}, {1, 0}})
    ->ArgNames({"dither", "one_thread"})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// ---- peers: the same picture mapped to the same palette ----

const std::string& PeerFolder() { return bench::RunFolder("multi_use"); }

// The palette as a one-row picture, for -remap.
std::string WritePalettePpm(const std::string& path) {
  const std::vector<uint32_t>& pal = PreviewPalette();
  if (FILE* f = std::fopen(path.c_str(), "wb")) {
    std::fprintf(f, "P6\n%d 1\n255\n", int(pal.size()));
    for (uint32_t c : pal) {
      const uint8_t rgb[3] = {uint8_t(c >> 16), uint8_t(c >> 8), uint8_t(c)};
      std::fwrite(rgb, 1, 3, f);
    }
    std::fclose(f);
  }
  return path;
}

const std::string& PicturePpm() {
  static const std::string ppm = bench::WritePpm(*Doc().canvas->Cimg, PeerFolder() + "/picture.ppm");
  return ppm;
}

// ImageMagick on one thread mapping its own cache of the picture, dither none or
// Floyd-Steinberg.
void BM_PeerMagickRemap(benchmark::State& state) {
  static const std::string cache = bench::MagickCache(*Doc().canvas->Cimg, PeerFolder());
  static const std::string palette = WritePalettePpm(PeerFolder() + "/palette.ppm");
  const char* dither = state.range(0) == 0 ? "None" : "FloydSteinberg";
  bench::RunMagickOnOneThread(state, cache, std::string("-dither ") + dither + " -remap " + palette);
}
BENCHMARK(BM_PeerMagickRemap)->Arg(0)->Arg(2)->ArgNames({"dither"})->Unit(benchmark::kMillisecond)->Iterations(2)
    ->UseRealTime();

// Pillow's quantize to the same palette, timed inside Python (reading the picture left out).
const std::map<std::string, double>& PillowFigures() {
  static const std::map<std::string, double> figures = [] {
    std::string colours;
    for (uint32_t c : PreviewPalette())
      colours += std::to_string((c >> 16) & 255) + "," + std::to_string((c >> 8) & 255) + "," +
                 std::to_string(c & 255) + ",";
    const std::string script = std::string(bench::kPillowTiming) +
        "rgb = Image.open(sys.argv[1]).convert('RGB')\n"
        "colours = [int(v) for v in sys.argv[2].split(',') if v]\n"
        "pal = Image.new('P', (1, 1))\n"
        "pal.putpalette(colours + colours[-3:] * (256 - len(colours) // 3))\n"
        "print('none', median(lambda: rgb.quantize(palette=pal, dither=Image.Dither.NONE), 3))\n"
        "print('diffusion', median(lambda: rgb.quantize(palette=pal, dither=Image.Dither.FLOYDSTEINBERG), 3))\n";
    return bench::RunPillowScript(script, PicturePpm() + " " + colours);
  }();
  return figures;
}

void RegisterPillowRows() {
  for (const char* name : {"none", "diffusion"})
    if (PillowFigures().count(name))
      benchmark::RegisterBenchmark((std::string("BM_PeerPillowQuantize/") + name).c_str(),
                                   [name](benchmark::State& s) {
                                     for (auto _ : s) s.SetIterationTime(PillowFigures().at(name));
                                   })
          ->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);
  if (PillowFigures().empty()) std::printf("Pillow is not installed for %s: its rows are left out\n", bench::kSystemPython);
}

// The mapped bytes on one thread and on all, both dithers.
void CheckSameBytesOnAllThreads() {
  const CImage& img = *Doc().canvas->Cimg;
  for (int32_t dither : {0, 2}) {
    ThreadPool::SetThreadCount(1);
    CImagePtr one = img.GetIndexedImage(PreviewPalette(), dither, false, false, 32);
    ThreadPool::SetThreadCount(0);
    CImagePtr all = img.GetIndexedImage(PreviewPalette(), dither, false, false, 32);
    const bool same = one && all &&
                      std::equal(one->Pointer(), one->Pointer() + int64_t(one->Stride()) * one->Height(), all->Pointer());
    std::printf("dither %d: the same bytes on 1 and %d threads: %s\n", dither, ThreadPool::ThreadCount(),
                same ? "yes" : "NO");
  }
}

// The first choice of a palette made from the image: the octree from the 512 x 512 copy
// (row 6) or the popularity count over the whole document (row 7).
void BM_ImagePalette(benchmark::State& state) {
  Document& d = Doc();
  FrmMultiUse dlg(d.services, &d.window);
  for (auto _ : state) {
    state.PauseTiming();
    dlg.Load(*d.canvas, "ChangeToIndexMode");
    dlg.Ui().ChkPreview->setChecked(false);
    state.ResumeTiming();
    dlg.Ui().CmbPalette->SetListIndex(int32_t(state.range(0)));
    state.PauseTiming();
    dlg.reject();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_ImagePalette)->Arg(6)->Arg(7)->ArgNames({"row"})->Unit(benchmark::kMillisecond)->UseRealTime();

// OK of the image size page (half size, high-quality bilinear) and of the rotate page (30
// degrees), each on a fresh copy of the document, with the document's window and the
// dialog on screen and idle, as they are when OK is pressed. One untimed OK first touches
// the memory blocks the step needs, as the geometry benchmark touches those of its
// operation.
void BM_OkOfGeometryPage(benchmark::State& state) {
  Document& d = Doc();
  d.window.show();
  CImagePtr original = d.canvas->Cimg->CloneImage();
  const bool size = state.range(0) == 0;
  Threads(state);
  auto ok = [&](benchmark::State* timed) {
    d.canvas->Cimg->AdoptPixelMemory(*original->CloneImage(), true);
    d.canvas->PurgeHistory();
    auto* dlg = new FrmMultiUse(d.services, &d.window);
    dlg->Load(*d.canvas, size ? "ImageSize" : "Rotate");
    if (size) dlg->Ui().CmbQuick->SetListIndex(2);
    else dlg->Ui().TxtAngle->SetText("30");
    dlg->show();
    QCoreApplication::processEvents();
    if (timed) timed->ResumeTiming();
    dlg->Ui().CmdOk->click();
    if (timed) timed->PauseTiming();
    delete dlg;
  };
  ok(nullptr);
  for (auto _ : state) {
    state.PauseTiming();
    ok(&state);
    state.ResumeTiming();
  }
  d.canvas->Cimg->AdoptPixelMemory(*original, true);
  d.window.hide();
  ThreadPool::SetThreadCount(0);
}
BENCHMARK(BM_OkOfGeometryPage)
    ->ArgsProduct({{0, 1}, {1, 0}})
    ->ArgNames({"rotate", "one_thread"})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// The operations those OKs run, alone on a copy of the document with no view or history
// listening (as the geometry benchmark runs them): what the OKs are measured against.
void BM_GeometryOperationAlone(benchmark::State& state) {
  const CImage& picture = *Doc().canvas->Cimg;
  const bool size = state.range(0) == 0;
  Threads(state);
  // The dialog's defaults: high-quality bilinear at half size; 30 degrees clockwise.
  auto run = [size](CImage& img) { size ? img.Resample(kW / 2, kH / 2, 6) : img.Rotate(330, AppSettings::SystemBackColor); };
  run(*picture.CloneImage());
  for (auto _ : state) {
    state.PauseTiming();
    CImagePtr img = picture.CloneImage();
    state.ResumeTiming();
    run(*img);
    benchmark::DoNotOptimize(img->Pointer());
  }
  ThreadPool::SetThreadCount(0);
}
BENCHMARK(BM_GeometryOperationAlone)
    ->ArgsProduct({{0, 1}, {1, 0}})
    ->ArgNames({"rotate", "one_thread"})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  // The views read their zoom steps from this table; without it a document shows at
  // zoom 0 and an OK would skip drawing the picture into the view.
  StartUp::InitZoomLevels();
  platform::SettingsStore::DeleteSection("IndexModeSetting");
  benchmark::Initialize(&argc, argv);
  RegisterPillowRows();
  CheckSameBytesOnAllThreads();
  bench::RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  const std::string all = std::to_string(ThreadPool::ThreadCount()) + " threads";
  const std::string none1 = "BM_IndexedPreview/dither:0/one_thread:1/real_time";
  const std::string noneAll = "BM_IndexedPreview/dither:0/one_thread:0/real_time";
  const std::string fs1 = "BM_IndexedPreview/dither:2/one_thread:1/real_time";
  const std::string fsAll = "BM_IndexedPreview/dither:2/one_thread:0/real_time";
  reporter.PrintRatios({
      {"preview, no dither, 1 thread / Pillow", none1, "BM_PeerPillowQuantize/none/iterations:1/manual_time"},
      {"preview, no dither, " + all + " / Pillow", noneAll, "BM_PeerPillowQuantize/none/iterations:1/manual_time"},
      {"preview, diffusion, 1 thread / Pillow", fs1, "BM_PeerPillowQuantize/diffusion/iterations:1/manual_time"},
      {"preview, diffusion, " + all + " / Pillow", fsAll, "BM_PeerPillowQuantize/diffusion/iterations:1/manual_time"},
      {"preview, no dither, 1 thread / ImageMagick", none1, "BM_PeerMagickRemap/dither:0/iterations:2/real_time"},
      {"preview, diffusion, 1 thread / ImageMagick", fs1, "BM_PeerMagickRemap/dither:2/iterations:2/real_time"},
      {"OK of image size / the resample alone, 1 thread", "BM_OkOfGeometryPage/rotate:0/one_thread:1/real_time",
       "BM_GeometryOperationAlone/rotate:0/one_thread:1/real_time"},
      {"OK of image size / the resample alone, " + all, "BM_OkOfGeometryPage/rotate:0/one_thread:0/real_time",
       "BM_GeometryOperationAlone/rotate:0/one_thread:0/real_time"},
      {"OK of rotate / the turn alone, 1 thread", "BM_OkOfGeometryPage/rotate:1/one_thread:1/real_time",
       "BM_GeometryOperationAlone/rotate:1/one_thread:1/real_time"},
      {"OK of rotate / the turn alone, " + all, "BM_OkOfGeometryPage/rotate:1/one_thread:0/real_time",
       "BM_GeometryOperationAlone/rotate:1/one_thread:0/real_time"},
  });
  benchmark::Shutdown();
  DropFixtures();
  std::filesystem::remove_all(PeerFolder());
  return 0;
}
