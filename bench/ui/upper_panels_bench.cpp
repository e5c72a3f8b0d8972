// The upper panels' redraws: one drag step of a colour slider in the HSB and Lab
// models (the marker, the value and the two other strips of 97 colours), the swatch
// grid of 1000 swatches in each of its four views, and the options bar's gradient
// preview (with and without a new checkerboard).
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include <QScrollBar>
#include <QWidget>

#include "controls/cool_tabs.h"
#include "controls/xp_combox.h"
#include "panels/color_panel/color_panel.h"
#include "panels/swatches/swatch_panel.h"
#include "panels/tool_box/upper_panel_host.h"
#include "panels/tool_options/options_bar.h"
#include "settings/app_settings.h"
#include "view_bench_main.h"

namespace {

// The main window's regions and its six option lists, with no dialogs.
class Host : public panels::UpperPanelHost {
 public:
  Host() {
    window_.resize(900, 600);
    toolBar_ = new QWidget(&window_);
    toolBar_->setGeometry(0, 0, 900, 31);
    toolBox_ = new QWidget(&window_);
    toolBox_->setGeometry(0, 31, 38, 560);
    auto* area = new QWidget(&window_);
    area->setGeometry(690, 44, 208, 145);
    tabs_ = new controls::CoolTabs(area);
    colorPage_ = new QWidget(area);
    colorPage_->setGeometry(0, 18, 208, 127);
    swatchPage_ = new QWidget(area);
    swatchPage_->setGeometry(0, 18, 208, 127);
    const std::vector<int> rows = {3, 2, 3, 3, 32, 2};
    for (int n : rows) {
      auto* list = new controls::XpCombox(toolBar_);
      for (int i = 0; i < n; ++i) list->AddItem(QString::number(i));
      lists_.push_back(list);
    }
    window_.show();
  }
  QWidget* ToolBoxRegion() const override { return toolBox_; }
  QWidget* ToolBarRegion() const override { return toolBar_; }
  QWidget* ColorPage() const override { return colorPage_; }
  QWidget* SwatchPage() const override { return swatchPage_; }
  controls::CoolTabs* ColorTabs() const override { return tabs_; }
  controls::XpCombox* OptionList(int i) const override { return lists_[size_t(i)]; }
  controls::ToolButtonKeyTarget* KeyTarget() const override { return nullptr; }
  int PanelWidth() const override { return 210; }
  bool PickColor(COLORREF&, const QString&) override { return false; }
  bool EditGradient() override { return false; }
  std::string ChooseOpenFile(const QString&, const QString&) override { return std::string(); }
  void RunViewCommand(panels::ViewCommand) override {}
  void SetToolboxInfo(const QString&) override {}

 private:
  QWidget window_;
  QWidget *toolBar_, *toolBox_, *colorPage_, *swatchPage_;
  controls::CoolTabs* tabs_;
  std::vector<controls::XpCombox*> lists_;
};

struct Panels {
  Host host;
  panels::OptionsBar bar{host};
  panels::ColorPanel colors{host};
  panels::SwatchPanel swatches{host};
};

Panels& Shared() {
  static Panels& p = KeptFixture<Panels>();
  return p;
}

// Row 0 dragged to and fro; the other two strips follow the new value.
void BM_ColorSliderDragStep(benchmark::State& state) {
  Panels& p = Shared();
  AppSettings::ColorPanelColorType = int32_t(state.range(0));
  AppSettings::ColorPanelSpectrumType = 0;
  AppSettings::ColorPanelForeColorSelected = true;
  AppSettings::SystemForeColor = platform::Rgb(200, 100, 50);
  p.colors.ConfigureColorSliders();
  p.colors.RefreshColorPanel(false);
  p.colors.SliderPress(0, 20);
  double x = 20;
  for (auto _ : state) {
    x = x == 20 ? 80 : 20;
    p.colors.SliderMove(0, x);
  }
  p.colors.SliderRelease();
}
// 2 HSB, 3 Lab
BENCHMARK(BM_ColorSliderDragStep)->Arg(2)->Arg(3)->Unit(benchmark::kMicrosecond);

// 1000 swatches scrolled to the middle, in views 0 to 3.
void BM_SwatchGrid(benchmark::State& state) {
  Panels& p = Shared();
  AppSettings::SwatchColors.clear();
  AppSettings::SwatchNames.clear();
  for (int32_t i = 0; i < 1000; ++i) {
    AppSettings::SwatchColors.push_back(platform::Rgb(uint8_t(i * 37), uint8_t(i * 11), uint8_t(i * 5)));
    AppSettings::SwatchNames.push_back("色板 " + std::to_string(i));
  }
  AppSettings::SwatchCount = 1000;
  p.swatches.MenuClick(int(state.range(0)));
  p.swatches.LayoutSwatchGrid(false);
  p.swatches.ScrollBar()->setValue(p.swatches.ScrollBar()->maximum() / 2);
  for (auto _ : state) p.swatches.DrawSwatchGrid();
}
BENCHMARK(BM_SwatchGrid)->DenseRange(0, 3)->Unit(benchmark::kMicrosecond);

// The preview after an option changed (1: a new checkerboard too).
void BM_GradientPreview(benchmark::State& state) {
  Panels& p = Shared();
  AppSettings::GradientOpacity = 50;
  const bool board = state.range(0) != 0;
  for (auto _ : state) p.bar.DrawGradientPreview(board);
}
BENCHMARK(BM_GradientPreview)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) { return RunViewBenchmarks(argc, argv); }
