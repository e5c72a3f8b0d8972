// The image command dialog's costly paths on a 4000 x 3000 document: the indexed
// preview after a change, the palettes it makes from the image, and OK of the image
// size and rotate pages (which should cost what the operations alone cost).
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QCheckBox>
#include <QPushButton>

#include "controls/text_box.h"
#include "controls/xp_combox.h"
#include "dialogs/multi_use/frm_multi_use.h"
#include "image/ops/thread_pool.h"
#include "platform/settings_store.h"
#include "view/canvas.h"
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
    canvas->CreateNewImage(kW, kH, 24, 0, 72, "bench");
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

// OK of the image size page (half size, high-quality bicubic) and of the rotate page (30
// degrees), each on a fresh copy of the document.
void BM_OkOfGeometryPage(benchmark::State& state) {
  Document& d = Doc();
  CImagePtr original = d.canvas->Cimg->CloneImage();
  const bool size = state.range(0) == 0;
  for (auto _ : state) {
    state.PauseTiming();
    d.canvas->Cimg->AdoptPixelMemory(*original->CloneImage(), true);
    d.canvas->PurgeHistory();
    auto* dlg = new FrmMultiUse(d.services, &d.window);
    dlg->Load(*d.canvas, size ? "ImageSize" : "Rotate");
    if (size) dlg->Ui().CmbQuick->SetListIndex(2);
    else dlg->Ui().TxtAngle->SetText("30");
    state.ResumeTiming();
    dlg->Ui().CmdOk->click();
    state.PauseTiming();
    delete dlg;
    state.ResumeTiming();
  }
  d.canvas->Cimg->AdoptPixelMemory(*original, true);
}
BENCHMARK(BM_OkOfGeometryPage)->Arg(0)->Arg(1)->ArgNames({"rotate"})->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  platform::SettingsStore::DeleteSection("IndexModeSetting");
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  DropFixtures();
  return 0;
}
