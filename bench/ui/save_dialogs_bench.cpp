// The new-image and save-options dialogs on a 4000 x 3000 document: one JPEG quality
// step (encode, decode, back-buffer update) beside the JPEG library doing the same in
// the same run; the 16-bit error-diffused BMP write beside the converter writing RGB565;
// a 6000 x 6000 x 32 new image beside a plain fill of the same bytes.
#include <benchmark/benchmark.h>


#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "../bench_support.h"
#include "../libjpeg_peer.h"
#include "dialogs/frm_save.h"
#include "formats/image_format.h"
#include "image/cimage.h"
#include "view/canvas.h"
#include "view_bench_main.h"

namespace {

constexpr int32_t kW = 4000, kH = 3000;

BenchView& ViewOf(int bits) {
  static BenchView* views[2] = {};
  BenchView*& v = views[bits == 32 ? 1 : 0];
  if (!v) v = &KeptFixture<BenchView>(bits, kW, kH, 800, 600);
  return *v;
}

void BM_JpegQualityStep(benchmark::State& state) {
  BenchView& view = ViewOf(int(state.range(0)));
  FrmSave dialog(*view.canvas->Cimg, ImageFormatJpg, "/dev/null", view.canvas);
  dialog.FlushJpgPreview();
  size_t bytes = 0;
  for (auto _ : state) {
    int32_t q = 67;
    bytes = dialog.UpdateJpgPreview(q);
  }
  state.counters["jpeg_bytes"] = double(bytes);
  if (bytes == 0) state.SkipWithError("nothing encoded");
}

// The library on its own: encode into memory at the same quality and decode again.
void BM_LibraryEncodeDecode(benchmark::State& state) {
  CImage& img = *ViewOf(24).canvas->Cimg;
  std::vector<uint8_t> pixels(size_t(kW) * 3 * kH);
  for (auto _ : state) {
    bench::LibraryJpeg out;
    bench::LibraryEncode(img.Pointer(), img.Stride(), kW, kH, 67, false, out);
    bench::LibraryDecode(out.Bytes, out.Size, 1, pixels);
  }
}

void BM_Bmp16ErrorDiffusionWrite(benchmark::State& state) {
  CImage& img = bench::ColourPicture();
  const std::string path = bench::TempFile("savedlg", "rgb565.bmp");
  for (auto _ : state) {
    CImagePtr copy = img.ChangeTo16Bmp(2, 2);
    if (!copy || !copy->SavePictureToFile(path, ImageFormatBmp, {int64_t(0), false, false, int64_t(2)}))
      state.SkipWithError("write failed");
  }
}

void BM_ConverterRgb565Bmp(benchmark::State& state) {
  static const std::string cache = bench::MagickCache(bench::ColourPicture(), bench::RunFolder("savedlg"));
  if (cache.empty()) {
    state.SkipWithError("ImageMagick not found");
    return;
  }
  const std::string out = bench::TempFile("savedlg", "magick565.bmp");
  bench::RunTool(state, std::string(bench::kConvert) + " -limit thread 1 " + cache +
                            " -define bmp:subtype=RGB565 " + out + " 2>/dev/null");
}

void BM_NewImage6000(benchmark::State& state) {
  for (auto _ : state) {
    CImage img;
    benchmark::DoNotOptimize(img.CreateNewImage(6000, 6000, 32, 0xFFFFFF));
  }
}

void BM_PlainFill6000(benchmark::State& state) {
  const size_t n = size_t(6000) * 6000;
  for (auto _ : state) {
    std::unique_ptr<uint32_t[]> pixels(new uint32_t[n]);
    std::fill(pixels.get(), pixels.get() + n, 0x00FFFFFFu);
    benchmark::DoNotOptimize(pixels.get());
  }
}

}  // namespace

BENCHMARK(BM_JpegQualityStep)->Arg(24)->Arg(32)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LibraryEncodeDecode)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Bmp16ErrorDiffusionWrite)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ConverterRgb565Bmp)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_NewImage6000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainFill6000)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) { return RunViewBenchmarks(argc, argv); }
