// JPEG encode and decode of a 4000 x 3000 picture through the editor's codec, beside
// the JPEG library called directly with the same settings in the same run.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <jpeglib.h>

#include "bench_support.h"
#include "formats/jpg_parser.h"
#include "image/cimage.h"
#include "formats/utility_codecs.h"

namespace {

using namespace bench;

const CImage& Picture() { return ColourPicture(); }

const std::vector<uint8_t>& Encoded() {
  static std::vector<uint8_t> bytes;
  if (bytes.empty()) {
    int32_t q = 80;
    bytes = Utility::EncodeJpegToBytes(Picture(), q);
  }
  return bytes;
}

void BM_EncodeJpegToBytes(benchmark::State& state) {
  const CImage& img = Picture();
  for (auto _ : state) {
    int32_t q = 80;
    benchmark::DoNotOptimize(Utility::EncodeJpegToBytes(img, q));
  }
}

// The library alone: same quality, sampling, transform and Huffman tables.
void BM_LibraryEncode(benchmark::State& state) {
  const CImage& img = Picture();
  for (auto _ : state) {
    jpeg_compress_struct c;
    jpeg_error_mgr err;
    c.err = jpeg_std_error(&err);
    jpeg_create_compress(&c);
    unsigned char* out = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&c, &out, &size);
    c.image_width = kWidth;
    c.image_height = kHeight;
    c.input_components = 3;
    c.in_color_space = JCS_EXT_BGR;
    jpeg_set_defaults(&c);
    jpeg_set_quality(&c, 80, TRUE);
    c.dct_method = JDCT_ISLOW;
    jpeg_start_compress(&c, TRUE);
    while (c.next_scanline < c.image_height) {
      JSAMPROW row = img.Pointer() + int64_t(c.next_scanline) * img.Stride();
      jpeg_write_scanlines(&c, &row, 1);
    }
    jpeg_finish_compress(&c);
    jpeg_destroy_compress(&c);
    benchmark::DoNotOptimize(size);
    free(out);
  }
}

void BM_DecodeJpeg(benchmark::State& state) {
  const std::vector<uint8_t>& bytes = Encoded();
  const int32_t scale = int32_t(state.range(0));
  LoadLoop(state, [&](CImage& img) { return JpgParser::DecodeBytes(bytes.data(), bytes.size(), img, scale); });
}

void BM_LibraryDecode(benchmark::State& state) {
  const std::vector<uint8_t>& bytes = Encoded();
  std::vector<uint8_t> pixels(size_t(kWidth) * 3 * kHeight);
  for (auto _ : state) {
    jpeg_decompress_struct d;
    jpeg_error_mgr err;
    d.err = jpeg_std_error(&err);
    jpeg_create_decompress(&d);
    jpeg_mem_src(&d, bytes.data(), bytes.size());
    jpeg_read_header(&d, TRUE);
    d.out_color_space = JCS_EXT_BGR;
    d.scale_denom = unsigned(state.range(0));
    jpeg_start_decompress(&d);
    while (d.output_scanline < d.output_height) {
      JSAMPROW row = pixels.data() + size_t(d.output_scanline) * d.output_width * 3;
      jpeg_read_scanlines(&d, &row, 1);
    }
    jpeg_finish_decompress(&d);
    jpeg_destroy_decompress(&d);
  }
}

}  // namespace

BENCHMARK(BM_EncodeJpegToBytes)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LibraryEncode)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DecodeJpeg)->Arg(1)->Arg(8)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LibraryDecode)->Arg(1)->Arg(8)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
