// Photo CD: the 768 x 512 base image (the format's largest uncompressed step) of a
// pack whose picture is stored turned, so reading also turns it upright, beside
// ImageMagick reading the same step in the same run. The tool's figures include
// starting its process.
#include <benchmark/benchmark.h>

#include <fstream>
#include <string>
#include <vector>

#include "bench_support.h"
#include "formats/pcd_parser.h"
#include "image/cimage.h"

namespace {

using namespace bench;

const std::string& Pack() {
  static const std::string path = [] {
    const std::string p = TempFile("pcd", std::to_string(::getpid()) + ".pcd");
    std::vector<char> b(0x30000 + 768 * 512 * 3 / 2, 0);
    const std::string sig = "PCD_IPI";
    std::copy(sig.begin(), sig.end(), b.begin() + 2048);
    b[0x0E02] = 1;
    for (size_t i = 0x30000; i < b.size(); ++i) b[i] = char((i * 7) ^ (i >> 11));
    std::ofstream(p, std::ios::binary).write(b.data(), std::streamsize(b.size()));
    return p;
  }();
  return path;
}

void BM_PcdLoadBase(benchmark::State& state) {
  LoadLoop(state, [](CImage& img) { return PcdParser().LoadPictureFromFile(Pack(), img, 1); });
}

void BM_ImageMagickLoadBase(benchmark::State& state) {
  RunTool(state, ToolReadCommand("'" + Pack() + "[3]'"));
}

}  // namespace

BENCHMARK(BM_PcdLoadBase)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ImageMagickLoadBase)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) { return RunAndRemove(argc, argv, Pack()); }
