// The open dialog's preview of a 4000 x 3000 photograph-like picture, stored as JPEG
// (without an embedded thumbnail, so the picture itself is decoded at an eighth) and
// as PNG: format detection, frame count, header look and the fitted 128 x 128 drawing.
// Beside it, Qt's own image reader asked for the same fitted size.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include <QGuiApplication>
#include <QImageReader>

#include "dialogs/file_dialog_thumbnail.h"
#include "formats/jpg_parser.h"
#include "formats/png_parser.h"
#include "image/cimage.h"

namespace {

constexpr int32_t kW = 4000, kH = 3000;

struct Files {
  std::string Dir, Jpeg, Png;
  Files() {
    Dir = (std::filesystem::temp_directory_path() / "tessaline-preview-bench").string();
    std::filesystem::create_directories(Dir);
    Jpeg = Dir + "/photo.jpg";
    Png = Dir + "/photo.png";
    CImage img;
    if (!img.CreateNewImage(kW, kH, 24, 0)) return;
    // Smooth light falls with a little sensor noise, as a photograph has.
    uint32_t noise = 12345;
    for (int32_t y = 0; y < kH; ++y) {
      uint8_t* row = img.Pointer() + int64_t(y) * img.Stride();
      for (int32_t x = 0; x < kW; ++x) {
        noise = noise * 1664525u + 1013904223u;
        const int n = int(noise >> 29);
        row[3 * x] = uint8_t((x * 255 / kW + n) & 0xFF);
        row[3 * x + 1] = uint8_t((y * 255 / kH + n) & 0xFF);
        row[3 * x + 2] = uint8_t(((x + y) * 128 / (kW + kH) + 64 + n) & 0xFF);
      }
    }
    JpgParser().SavePictureToFile(Jpeg, img, 90);
    PngParser().SavePictureToFile(Png, img);
  }
  ~Files() {
    std::error_code ec;
    std::filesystem::remove_all(Dir, ec);
  }
};

Files& TheFiles() {
  static Files f;
  return f;
}

void Preview(benchmark::State& state, const std::string& file) {
  CommonDialog::PreviewRequest request;
  request.FileName = file;
  for (auto _ : state) {
    CommonDialog::PreviewResult r = CommonDialog::RenderPreview(request);
    if (!r.Drawn) state.SkipWithError("no preview");
    benchmark::DoNotOptimize(r.Picture.bits());
  }
  state.counters["file_MB"] = double(std::filesystem::file_size(file)) / 1e6;
}

void QtReader(benchmark::State& state, const std::string& file) {
  for (auto _ : state) {
    QImageReader reader(QString::fromStdString(file));
    reader.setScaledSize(QSize(128, 96));
    QImage image = reader.read();
    if (image.isNull()) state.SkipWithError("Qt cannot read it");
    benchmark::DoNotOptimize(image.bits());
  }
}

void BM_PreviewJpeg(benchmark::State& state) { Preview(state, TheFiles().Jpeg); }
void BM_PreviewPng(benchmark::State& state) { Preview(state, TheFiles().Png); }
void BM_QtScaledReadJpeg(benchmark::State& state) { QtReader(state, TheFiles().Jpeg); }
void BM_QtScaledReadPng(benchmark::State& state) { QtReader(state, TheFiles().Png); }
BENCHMARK(BM_PreviewJpeg)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_QtScaledReadJpeg)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PreviewPng)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_QtScaledReadPng)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  TheFiles();
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
