#include "color/system_colors.h"

#include "color/colour_sets.h"
#include "color/start_up_tables.h"

namespace ColorTables {
namespace {

using platform::Rgb;

// The classic grey scheme, index by index.
constexpr COLORREF kClassicScheme[kSystemColorCount] = {
    Rgb(212, 208, 200),  // scroll bar
    Rgb(58, 110, 165),   // desktop
    Rgb(10, 36, 106),    // active caption
    Rgb(128, 128, 128),  // inactive caption
    Rgb(212, 208, 200),  // menu
    Rgb(255, 255, 255),  // window
    Rgb(0, 0, 0),        // window frame
    Rgb(0, 0, 0),        // menu text
    Rgb(0, 0, 0),        // window text
    Rgb(255, 255, 255),  // caption text
    Rgb(212, 208, 200),  // active border
    Rgb(212, 208, 200),  // inactive border
    Rgb(128, 128, 128),  // application workspace
    Rgb(10, 36, 106),    // highlight
    Rgb(255, 255, 255),  // highlight text
    Rgb(212, 208, 200),  // button face
    Rgb(128, 128, 128),  // button shadow
    Rgb(128, 128, 128),  // grey text
    Rgb(0, 0, 0),        // button text
    Rgb(212, 208, 200),  // inactive caption text
    Rgb(255, 255, 255),  // button highlight
    Rgb(64, 64, 64),     // dark 3-D shadow
    Rgb(212, 208, 200),  // 3-D light
    Rgb(0, 0, 0),        // tooltip text
    Rgb(255, 255, 225),  // tooltip background
};

const char* const kSystemColorNames[kSystemColorCount] = {
    "滚动条",     "桌面",         "活动标题栏",   "非活动标题栏", "菜单条",
    "窗口背景",   "窗口边框",     "菜单文字",     "窗口文本",     "活动标题栏文本",
    "活动边框",   "非活动边框",   "应用程序工作区", "突出显示",   "突出显示文本",
    "按钮表面",   "按钮阴影",     "无效字体",     "按钮表面文字", "非活动标题栏文本",
    "按钮突出显示", "按钮暗阴影", "按钮亮阴影",   "工具提示文本", "工具提示",
};

}  // namespace

COLORREF SysColor(int32_t index) {
  return index >= 0 && index < kSystemColorCount ? kClassicScheme[index] : 0;
}

}  // namespace ColorTables

// Read once: the set keeps these colours for the whole run.
void StartUp::InitSystemColors() {
  using namespace ColorTables;
  SystemColorData.assign(size_t(kSystemColorCount), 0);
  SystemColorNames.assign(size_t(kSystemColorCount), std::string());
  for (int32_t i = 0; i < kSystemColorCount; ++i) {
    SystemColorData[size_t(i)] = SysColor(i);
    SystemColorNames[size_t(i)] = kSystemColorNames[i];
  }
}
