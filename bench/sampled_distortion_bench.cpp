// The distortions with samplers of their own (ripple, lens distortion, shear, glass
// tiles, polar inversion) on the 4000 x 3000 24-bit picture at the dialogs' first
// settings, on one thread and on two (argument 1 and 2), beside the peer library's remap
// with the same maps given (bicubic for the ripple's rows and the lens, bilinear for the
// shear's shifts and for the inversion's four samples, nine bilinear ones for the glass
// tiles; the maps are made once outside the timing), and the GEGL tool's glass tiles of the same size on range(0) threads
// beside its bare load of the same picture (its start-up and reading, to subtract).
// Each iteration starts from the untouched picture, untimed; the ratios are printed last.
#include <benchmark/benchmark.h>

#include <cmath>
#include <string>
#include <vector>

#include "filter_bench.h"
#include "gegl_peer.h"
#include "ratio_report.h"

namespace {

template <class Op>
void Ours(benchmark::State& state, Op op) {
  bench::TimeFilter(state, bench::ColourFilterPicture(), state.range(0), op);
}

// The shear's curve: x 255 at the top to 0 at the bottom, half the width each way.
const std::vector<platform::Point> kDiagonal = {{255, 0}, {0, 255}};

void Ripple(benchmark::State& s) { Ours(s, [](CImage& i) { i.Ripple(5, 20, 0, 0, 0, 0); }); }
void RippleVertical(benchmark::State& s) { Ours(s, [](CImage& i) { i.Ripple(5, 20, 0, 1, 1, 1); }); }
void LensDistortion(benchmark::State& s) { Ours(s, [](CImage& i) { i.LensDistortion(40, 30, 4, 0, 0, 0xFFFFFF); }); }
void Shear(benchmark::State& s) { Ours(s, [](CImage& i) { i.Shear(kDiagonal, false); }); }
void Tile(benchmark::State& s) { Ours(s, [](CImage& i) { i.Tile(30, 40, 8); }); }
void PolarInversion(benchmark::State& s) { Ours(s, [](CImage& i) { i.PolarInversion(100, 2, 1, 0, 0); }); }
void PolarInversionFinest(benchmark::State& s) { Ours(s, [](CImage& i) { i.PolarInversion(100, 5, 1, 0, 0); }); }

#define TL_THREADS(name) BENCHMARK(name)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->UseRealTime()
TL_THREADS(Ripple);
TL_THREADS(RippleVertical);
TL_THREADS(LensDistortion);
TL_THREADS(Shear);
TL_THREADS(Tile);
TL_THREADS(PolarInversion);
TL_THREADS(PolarInversionFinest);

const std::string& PeerPicturePpm() {
  static const std::string path =
      bench::WritePpm(bench::ColourFilterPicture().img, bench::RunFolder("sampled") + "/picture.ppm");
  return path;
}
void PeerGeglTileGlass(benchmark::State& s) {
  bench::RunGegl(s, "gegl:load gegl:tile-glass",
                 "gegl:load path=" + PeerPicturePpm() + " gegl:tile-glass tile-width=40 tile-height=40",
                 int(s.range(0)), bench::GeglNullSink(bench::RunFolder("sampled")));
}
void PeerGeglLoadOnly(benchmark::State& s) {
  bench::RunGegl(s, "gegl:load", "gegl:load path=" + PeerPicturePpm(), int(s.range(0)),
                 bench::GeglNullSink(bench::RunFolder("sampled")));
}
BENCHMARK(PeerGeglTileGlass)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);
BENCHMARK(PeerGeglLoadOnly)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);

#ifdef TL_HAVE_OPENCV
// Maps of the picture's size from fn(x, y, sx, sy), made once.
template <class Fn>
void MakeMaps(cv::Mat& mx, cv::Mat& my, Fn fn) {
  const cv::Mat& src = bench::PeerPicture();
  mx.create(src.rows, src.cols, CV_32F);
  my.create(src.rows, src.cols, CV_32F);
  for (int y = 0; y < src.rows; ++y)
    for (int x = 0; x < src.cols; ++x) {
      double sx = 0, sy = 0;
      fn(x, y, sx, sy);
      mx.at<float>(y, x) = float(sx);
      my.at<float>(y, x) = float(sy);
    }
}

void PeerRemap(benchmark::State& s, const cv::Mat& mx, const cv::Mat& my, int interpolation,
               int border = cv::BORDER_WRAP, const cv::Scalar& value = {}) {
  cv::setNumThreads(int(s.range(0)));
  const cv::Mat& src = bench::PeerPicture();
  cv::Mat out(src.size(), src.type());
  for (auto _ : s) cv::remap(src, out, mx, my, interpolation, border, value);
  cv::setNumThreads(-1);
}

void PeerRippleBicubic(benchmark::State& s) {
  static cv::Mat mx, my;
  if (mx.empty())
    MakeMaps(mx, my, [](int x, int y, double& sx, double& sy) {
      const double g = std::fmod(y, 20.0) / 20;
      sx = x + (std::fabs(g * 4 - 2) - 1) * 5;
      sy = std::max(y - 0.5, 0.0);
    });
  PeerRemap(s, mx, my, cv::INTER_CUBIC);
}

void PeerShearBilinear(benchmark::State& s) {
  static cv::Mat mx, my;
  if (mx.empty())
    MakeMaps(mx, my, [](int x, int y, double& sx, double& sy) {
      sx = x - (2008.0 - 4000.0 * y / 3000);
      sy = y;
    });
  PeerRemap(s, mx, my, cv::INTER_LINEAR);
}
// The inversion at full strength with the middle at the picture's, read at each pixel's
// own position.
void PeerInversionBilinear(benchmark::State& s) {
  static cv::Mat mx, my;
  if (mx.empty())
    MakeMaps(mx, my, [](int x, int y, double& sx, double& sy) {
      const double dx = x - 2000.0, dy = y - 1500.0;
      const double f = 1500.0 * 1500.0 / (dx * dx + dy * dy + 0.0001);
      sx = dx * f + 2000;
      sy = dy * f + 1500;
    });
  PeerRemap(s, mx, my, cv::INTER_LINEAR);
}

// The lens at main 40, edge 30, zoom 4 round the middle, white off the picture.
void PeerLensBicubic(benchmark::State& s) {
  static cv::Mat mx, my;
  if (mx.empty())
    MakeMaps(mx, my, [](int x, int y, double& sx, double& sy) {
      const double dx = x - 2000.0, dy = y - 1500.0, u = (dx * dx + dy * dy) * 4 / (4000.0 * 4000 + 3000.0 * 3000);
      const double k = std::pow(2.0, -0.04) * (0.15 * u * u + 0.2 * u + 1);
      sx = 2000 + dx * k;
      sy = 1500 + dy * k;
    });
  PeerRemap(s, mx, my, cv::INTER_CUBIC, cv::BORDER_CONSTANT, cv::Scalar(255, 255, 255));
}
// The glass tiles' work in the peer's terms: nine bilinear remaps and their mean. The
// nine taps' maps differ by fractions of a pixel, so the centre tap's map (turned by
// -150 degrees, tiles 40 across, bend 6.4) serves all nine.
void PeerTileNineBilinear(benchmark::State& s) {
  static cv::Mat mx, my;
  if (mx.empty())
    MakeMaps(mx, my, [](int x, int y, double& sx, double& sy) {
      const double a = -150 * 3.14159265358979 / 180, w = 3.14159265358979 / 40, c = 6.4;
      const double b = x - 2000.0, d = y - 1500.0;
      const double u = std::cos(a) * b + std::sin(a) * d, v = -std::sin(a) * b + std::cos(a) * d;
      const double bu = u + c * std::tan(w * u), bv = v + c * std::tan(w * v);
      sx = 2000 + std::cos(a) * bu - std::sin(a) * bv;
      sy = 1500 + std::sin(a) * bu + std::cos(a) * bv;
    });
  cv::setNumThreads(int(s.range(0)));
  const cv::Mat& src = bench::PeerPicture();
  cv::Mat tap(src.size(), src.type()), sum(src.size(), CV_16UC3), out(src.size(), src.type());
  for (auto _ : s) {
    sum.setTo(0);
    for (int k = 0; k < 9; ++k) {
      cv::remap(src, tap, mx, my, cv::INTER_LINEAR, cv::BORDER_REPLICATE);
      cv::add(sum, tap, sum, cv::noArray(), CV_16U);
    }
    sum.convertTo(out, CV_8U, 1.0 / 9);
  }
  cv::setNumThreads(-1);
}
TL_THREADS(PeerRippleBicubic);
TL_THREADS(PeerShearBilinear);
TL_THREADS(PeerTileNineBilinear);
TL_THREADS(PeerInversionBilinear);
TL_THREADS(PeerLensBicubic);
#endif

}  // namespace

int main(int argc, char** argv) {
  std::vector<bench::RatioReporter::Pair> pairs;
  for (const std::string threads : {"1", "2"}) {
    const std::string t = "/" + threads + "/real_time", g = "/" + threads + "/iterations:2/real_time";
    pairs.push_back({"Ripple/" + threads + " / remap bicubic", "Ripple" + t, "PeerRippleBicubic" + t});
    pairs.push_back({"LensDistortion/" + threads + " / remap bicubic", "LensDistortion" + t, "PeerLensBicubic" + t});
    pairs.push_back({"Shear/" + threads + " / remap bilinear", "Shear" + t, "PeerShearBilinear" + t});
    pairs.push_back({"Tile/" + threads + " / gegl tile-glass", "Tile" + t, "PeerGeglTileGlass" + g, "PeerGeglLoadOnly" + g});
    pairs.push_back({"Tile/" + threads + " / nine remaps bilinear", "Tile" + t, "PeerTileNineBilinear" + t});
    pairs.push_back({"PolarInversion/" + threads + " / remap bilinear", "PolarInversion" + t,
                     "PeerInversionBilinear" + t});
  }
  return bench::RunAndPrintRatios(argc, argv, pairs, bench::RunFolder("sampled"));
}
