// JPEG encode and decode of a 4000 x 3000 picture through the editor's codec, beside
// the JPEG library called directly with the same settings in the same run.
#include <benchmark/benchmark.h>

#include <cstdio>

#include "bench_support.h"
#include "libjpeg_peer.h"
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
    bench::LibraryJpeg out;
    bench::LibraryEncode(img.Pointer(), img.Stride(), kWidth, kHeight, 80, true, out);
    benchmark::DoNotOptimize(out.Size);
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
  for (auto _ : state) bench::LibraryDecode(bytes.data(), bytes.size(), unsigned(state.range(0)), pixels);
}

}  // namespace

BENCHMARK(BM_EncodeJpegToBytes)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LibraryEncode)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DecodeJpeg)->Arg(1)->Arg(8)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LibraryDecode)->Arg(1)->Arg(8)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
