// The about box's frame steps at its size of 495 x 361: each effect's frame with the
// credits drawn over it, which must fit the 35 ms tick with room to spare, and a radius
// change of the blur effect (the whole picture blurred again, up to radius 77).
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QPainter>

#include "dialogs/about/about_effect.h"
#include "dialogs/about/blur_effect.h"
#include "dialogs/about/credits_scroller.h"
#include "dialogs/about/frm_about.h"
#include "platform/rnd.h"

namespace {

constexpr int32_t W = FrmAbout::kWidth, H = FrmAbout::kHeight;

const FrmAbout::Contents& Contents() {
  static const FrmAbout::Contents contents = FrmAbout::BuiltInContents();
  return contents;
}

void BM_FrameAndCredits(benchmark::State& state) {
  const int32_t number = int32_t(state.range(0));
  platform::Rnd::Seed(1);
  std::unique_ptr<AboutEffect> effect = MakeAboutEffect(number, Contents().Photo, W, H);
  CreditsScroller credits(CreditLinesFromAnsi(Contents().Text), QFont(QStringLiteral("宋体"), 12), W, H);
  QImage window(W, H, QImage::Format_RGB32);
  // Bring the text well into view and warm the buffers.
  for (int tick = 0; tick < 200; ++tick) {
    effect->DrawFrame(window);
    QPainter painter(&window);
    credits.DrawCredits(painter);
  }
  double t = 0;
  for (auto _ : state) {
    // The inversion recomputes only for a new centre; move it every frame.
    effect->PointerMoved(100 + (t += 1.0, int(t) % 200), 150);
    effect->DrawFrame(window);
    QPainter painter(&window);
    credits.DrawCredits(painter);
    benchmark::DoNotOptimize(window.constBits());
  }
}
BENCHMARK(BM_FrameAndCredits)->Arg(0)->Arg(1)->Arg(2)->Arg(4)->Unit(benchmark::kMillisecond);

void BM_BlurRadiusChange(benchmark::State& state) {
  BlurEffect blur(Contents().Photo, W, H);
  QImage window(W, H, QImage::Format_RGB32);
  blur.DrawFrame(window);
  bool corner = false;
  for (auto _ : state) {
    // Alternating between radius 77 and 75: every frame blurs anew.
    blur.PointerMoved(corner ? 0.0 : 4.0, corner ? 0.0 : 3.0);
    corner = !corner;
    blur.DrawFrame(window);
    benchmark::DoNotOptimize(window.constBits());
  }
}
BENCHMARK(BM_BlurRadiusChange)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
