/*
 * Gives panel tests a window that is not shown until a test asks for it, and a host whose dialogs
 * return preset answers at once. UpperPanelsRig builds the panels on that host and joins them with
 * callbacks, so that a colour changed in one is redrawn in the others. Tests steer it through the
 * host's public answer fields and read back the captions and hint text it recorded.
 */
#pragma once
// A stand-in for the main window under the four upper panels: plain regions, the six
// option lists filled as the window fills them, and recorded dialogs.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <QWidget>

#include "color/start_up_tables.h"
#include "controls/cool_tabs.h"
#include "controls/xp_combox.h"
#include "panels/color_panel/color_panel.h"
#include "panels/swatches/swatch_panel.h"
#include "panels/tool_box/picture_box.h"
#include "panels/tool_box/tool_box.h"
#include "panels/tool_box/upper_panel_host.h"
#include "panels/tool_options/options_bar.h"
#include "settings/app_settings.h"
#include "view/canvas.h"

namespace test {

// The region pointers and lists are children of window, directly or through another widget, so Qt
// deletes them with it and they must not be deleted here.
class UpperPanelsHost : public panels::UpperPanelHost {
 public:
  UpperPanelsHost() {
    window.resize(900, 600);
    toolBar = new QWidget(&window);
    toolBar->setGeometry(0, 0, 900, 31);
    toolBox = new QWidget(&window);
    toolBox->setGeometry(0, 31, 38, 560);
    area = new QWidget(&window);
    area->setGeometry(690, 44, 208, 145);
    tabs = new controls::CoolTabs(area);
    colorPage = new QWidget(area);
    colorPage->setGeometry(0, 18, 208, 127);
    swatchPage = new QWidget(area);
    swatchPage->setGeometry(0, 18, 208, 127);
    // Positions matter: OptionList takes the index of the outer list, and tests choose rows by
    // number. The empty texts are separators that take up an index, so in the blend list row 2 is
    // a separator, row 4 is 正片叠底 and row 23 is 差值.
    static const std::vector<std::vector<const char*>> rows = {
        {"正常", "固定长宽比", "固定大小"},
        {"交替模式", "环绕模式"},
        {"单行", "单列", "单列和单列"},
        {"取样点", "3×3 平均", "5×5 平均"},
        {"正常", "溶解", "", "变暗", "正片叠底", "颜色加深", "线性加深", "深色", "", "变亮", "滤色", "颜色减淡",
         "线性减淡", "浅色", "", "叠加", "柔光", "强光", "亮光", "线性光", "点光", "实色混合", "", "差值", "排除",
         "减去", "划分", "", "色相", "饱和度", "颜色", "明度"},
        {"前景", "纹理"}};
    for (const auto& list : rows) {
      auto* c = new controls::XpCombox(toolBar);
      for (const char* r : list) c->AddItem(QString::fromUtf8(r));
      lists.push_back(c);
    }
  }

  QWidget* ToolBoxRegion() const override { return toolBox; }
  QWidget* ToolBarRegion() const override { return toolBar; }
  QWidget* ColorPage() const override { return colorPage; }
  QWidget* SwatchPage() const override { return swatchPage; }
  controls::CoolTabs* ColorTabs() const override { return tabs; }
  // The index must lie between 0 and 5, in the order in which the constructor filled the lists.
  controls::XpCombox* OptionList(int i) const override { return lists[size_t(i)]; }
  controls::ToolButtonKeyTarget* KeyTarget() const override { return nullptr; }
  int PanelWidth() const override { return panelWidth; }
  // On a cancelled pick the caption is still recorded and color keeps the caller's value.
  bool PickColor(COLORREF& color, const QString& caption) override {
    pickerCaptions.push_back(caption.toStdString());
    if (!pickerAnswer) return false;
    color = *pickerAnswer;
    return true;
  }
  bool EditGradient() override { return false; }
  std::string ChooseOpenFile(const QString&, const QString&) override { return openAnswer; }
  std::string ChooseSaveFile(const QString&, const QString&) override { return saveAnswer; }
  void RunViewCommand(panels::ViewCommand) override {}
  void SetToolboxInfo(const QString& text) override { info = text.toStdString(); }

  QWidget window;
  QWidget *toolBar, *toolBox, *area, *colorPage, *swatchPage;
  controls::CoolTabs* tabs;
  std::vector<controls::XpCombox*> lists;
  int panelWidth = 210;
  // No value means that the user cancels, which is the state a new host starts in.
  std::optional<COLORREF> pickerAnswer;
  std::vector<std::string> pickerCaptions;
  std::string openAnswer, saveAnswer;
  std::string info;
};

// The four panels wired together as the main window wires them.
struct UpperPanelsRig {
  // The callbacks are set once all four panels exist. They capture this, so a rig must stay at its
  // address; the fixtures hold it by unique_ptr.
  UpperPanelsRig() : bar(host), tools(host, bar), colors(host), swatches(host) {
    tools.RefreshColorPanel = [this](bool s) { colors.RefreshColorPanel(s); };
    colors.DrawForeColor = [this] { tools.DrawForeColor(); };
    colors.DrawBackColor = [this] { tools.DrawBackColor(); };
    swatches.DrawForeColor = [this] { tools.DrawForeColor(); };
    swatches.RefreshColorPanel = [this](bool s) { colors.RefreshColorPanel(s); };
  }
  // Declared first because members are built in this order and destroyed in reverse: the panels
  // get a finished host, and its widgets outlive them.
  UpperPanelsHost host;
  panels::OptionsBar bar;
  panels::ToolBox tools;
  panels::ColorPanel colors;
  panels::SwatchPanel swatches;
};

// The built-in colour sets, made once per test program.
inline void EnsureColourSets() {
  // The static's initializer runs on the first call and never again, so any test may call this
  // without filling the tables twice.
  static const bool done = [] {
    using namespace StartUp;
    InitNamedColors();
    InitSystemColors();
    InitSwatches();
    InitWebSafePalette();
    InitWebHuePalette();
    InitWebSpectrumPalette();
    InitMacSystemPalette();
    InitWindowsSystemPalette();
    InitPhotoFilterPresets();
    return true;
  }();
  (void)done;
}

}  // namespace test
