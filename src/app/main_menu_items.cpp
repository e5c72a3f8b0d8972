/*
 * Supplies the layout of the main window's menus as two tables, one for the menu bar and one for
 * the submenus opened from it. MainMenu walks the first and, where an item names a submenu, looks
 * that name up in the second. The filter, analysis, beautify and make entries are drawn from the
 * FilterMenu table, so their texts and numbers are kept in one place. An item is known to the rest
 * of the program by its array and index, which clicks report and keyboard accelerators use; its
 * position in a list only sets where it is drawn.
 */
#include "app/main_menu_items.h"

#include <string>
#include <string_view>

#include "app/filter_menu_rows.h"

namespace MainMenuItems {

namespace {

// The texts of the filter menus' items, one a row of their table, kept for the life of
// the program.
const char* TextOf(const FilterMenu::Command& c) {
  // Filled once, on the first call, and not changed afterwards, so the character pointers handed
  // out stay valid.
  static const std::vector<std::string> texts = [] {
    std::vector<std::string> all;
    for (const FilterMenu::Command& row : FilterMenu::Commands()) all.push_back(row.Text());
    return all;
  }();
  // The row's number is its distance from the start of the table, so c must refer to an element of
  // Commands() itself; a copy of a row would give a meaningless index. The fourth row is 3 away
  // and gets texts[3].
  return texts[size_t(&c - FilterMenu::Commands().data())].c_str();
}

// The item of a row of the filter menus' table.
Item FilterItem(const char* array, int16_t index) {
  // The pair must have a row in the table, as the result is used directly. The one pair asked for
  // in this way is Liquefaction with -1.
  const FilterMenu::Command* c = FilterMenu::Find(array, index);
  return {c->Array, c->Index, TextOf(*c)};
}

// A menu whose every item is a row of the filter menus' table, in the table's order.
std::vector<Item> FilterItems(std::string_view array) {
  // Names are compared by content and case, which is why OtherMenu asks for "other" in lower case.
  // A name without rows gives an empty menu.
  std::vector<Item> items;
  for (const FilterMenu::Command& c : FilterMenu::Commands())
    if (array == c.Array) items.push_back({c.Array, c.Index, TextOf(c)});
  return items;
}

// The caption "-" is what makes MainMenu create a separator. Separators are numbered like other
// items, so they can be reached by array and index as well.
Item Sep(const char* array, int16_t index, bool hidden = false) { return Item{array, index, "-", nullptr, hidden}; }
// A hidden item is still created and filed under its array and index; only its visibility is off.
Item Hidden(const char* array, int16_t index, const char* caption) { return Item{array, index, caption, nullptr, true}; }
// The submenu text must equal the name of an entry in Submenus(); with no match the item opens an
// empty menu.
Item Sub(const char* array, int16_t index, const char* caption, const char* submenu, bool hidden = false) {
  return Item{array, index, caption, submenu, hidden};
}
Item Check(const char* array, int16_t index, const char* caption, bool checked) {
  // The last two values make the item checkable and set its first state.
  return Item{array, index, caption, nullptr, false, true, checked};
}

// Creates a fixed set of rows, hidden and without captions, at indexes 0 to kRecentFileRows - 1.
// At first the menu therefore shows only the clear item, which has a name of its own and so uses
// index -1.
std::vector<Item> RecentFileItems() {
  std::vector<Item> items;
  for (int16_t i = 0; i < kRecentFileRows; ++i) items.push_back(Hidden("HistoryFileList", i, ""));
  items.push_back({"ClearHistory", -1, "清除最近"});
  return items;
}

}  // namespace

const std::vector<Menu>& TopLevelMenus() {
  // Built on the first call, so the FilterMenu table is read then and not while the program's
  // globals are being set up. Menus appear on the bar in this order. The text after a tab is only
  // shown beside the item and binds no key; icons are filed by the part before it, so
  // "保存(&S)\tCtrl+S" is found under "保存(&S)". Indexes are identities: give a new item an unused
  // number and leave the others alone, since handlers and the accelerator table refer to them.
  static const std::vector<Menu> menus = {
      {"FileMenu", "文件(&F)",
       {{"File", 0, "新建(&N)...\tCtrl+N"},
        {"File", 1, "打开(&O)...\tCtrl+O"},
        {"File", 2, "外部获取..."},
        Sub("File", 3, "最近打开文件(&T)", "HistoryMenu"),
        Sep("File", 4),
        {"File", 5, "保存(&S)\tCtrl+S"},
        {"File", 6, "保存为(&A)..."},
        Sep("File", 7),
        {"File", 8, "打印(&P)...\tCtrl+P"},
        Sep("File", 9, true),
        Sub("File", 10, "批处理 ", "BatchMenu", true),
        Sep("File", 11),
        {"File", 12, "关闭\tCtrl+W"},
        {"File", 13, "关闭全部"},
        {"File", 14, "退出(&X)\tCtrl+Q"}}},
      {"EditMenu", "编辑(&E)",
       {{"Edit", 0, "取消(&U)\tCtrl+Z"},
        {"Edit", 1, "重做(&R)\tCtrl+R"},
        Hidden("Edit", 2, "渐隐(&D) "),
        Sep("Edit", 3),
        {"Edit", 4, "剪切(&T)\tCtrl+X"},
        {"Edit", 5, "拷贝(&C)\tCtrl+C"},
        {"Edit", 6, "粘帖(&P)\tCtrl+V"},
        {"Edit", 7, "清除(&D)"},
        Sep("Edit", 8),
        {"Edit", 9, "填充(&L)...\tCtrl+F5"},
        Hidden("Edit", 10, "描边(&S)... "),
        Sep("Edit", 11),
        Sub("Edit", 12, "清理(&P)", "PurgeMenu"),
        Sep("Edit", 13),
        Sub("Edit", 14, "设置(&S)", "SettingMenu")}},
      {"ImageMenu", "图像(&I)",
       {Sub("ImageS", 0, "模式(&M)", "ModeMenu"),
        Sep("ImageS", 1),
        {"ImageS", 2, "图像大小(&I)..."},
        Sub("ImageS", 3, "图像旋转(&G)", "RotateMenu"),
        {"ImageS", 4, "裁剪(&P)"},
        {"ImageS", 5, "修整(&R)..."},
        Sep("ImageS", 6),
        {"ImageS", 7, "复制(&D)"},
        Hidden("ImageS", 8, "应用图像(&Y)... "),
        Hidden("ImageS", 9, "计算(&C)... "),
        Sep("ImageS", 10),
        {"ImageS", 11, "图像属性..."}}},
      {"AdjustMenu", "调整(&A)",
       {{"Adjust", 0, "自动色阶(&N)"},
        {"Adjust", 1, "自动对比度(&U)"},
        {"Adjust", 2, "自动颜色(&O)"},
        {"Adjust", 3, "色阶(&L)...\tCtrl+L"},
        {"Adjust", 4, "曲线(&U)...\tCtrl+M"},
        {"Adjust", 5, "亮度/对比度(&C)..."},
        {"Adjust", 6, "曝光度(&E)..."},
        Sep("Adjust", 7),
        {"Adjust", 8, "色相/饱和度(&H)...\tCtrl+U"},
        {"Adjust", 9, "色彩平衡(&B)...\tCtrl+B"},
        {"Adjust", 10, "黑白(&K)..."},
        {"Adjust", 11, "通道混合器(&X)..."},
        Sep("Adjust", 12),
        {"Adjust", 13, "反相(&I)\tCtrl+I"},
        {"Adjust", 14, "色调分离(&P)..."},
        {"Adjust", 15, "阈值(&T)..."},
        {"Adjust", 16, "渐变映射(&G)..."},
        {"Adjust", 17, "可选颜色(&S)..."},
        Sep("Adjust", 18),
        {"Adjust", 19, "去色(&D)"},
        Hidden("Adjust", 20, "颜色替换(&R)... "),
        {"Adjust", 21, "色调均化(&Q)..."},
        Sep("Adjust", 22),
        {"Adjust", 23, "阴影/高光(&W)..."}}},
      {"SelectionMenu", "选择(&S)",
       {{"Selection", 0, "全选(&A)\tCtrl+A"},
        {"Selection", 1, "取消选择(&D)\tCtrl+D"},
        {"Selection", 2, "反选(&I)"},
        Sep("Selection", 3),
        {"Selection", 4, "色彩范围(&C)..."},
        Sep("Selection", 5),
        {"Selection", 6, "选区边界(&B)..."},
        {"Selection", 7, "平滑选区(&S)..."},
        {"Selection", 8, "扩展选区(&E)..."},
        {"Selection", 9, "收缩选区(&C)..."},
        {"Selection", 10, "羽化选区(&F)...\tShift+F6"},
        Sep("Selection", 11),
        {"Selection", 12, "选取相似"},
        Hidden("Selection", 13, "扩大选取 "),
        Sep("Selection", 14),
        Hidden("Selection", 15, "旋转选区(&R) "),
        Hidden("Selection", 16, "缩放选区 "),
        Sep("Selection", 17),
        {"Selection", 18, "储存选区..."},
        {"Selection", 19, "加载选区(&L)..."}}},
      {"FilterMenu", "滤镜(&T)",
       {{"Repeat", -1, "上次滤镜操作\tCtrl+F"},
        Sep("SepF", -1),
        FilterItem("Liquefaction", -1),
        Sep("SepY", -1),
        Sub("Filter", 0, "模糊", "BlurMenu"),
        Sub("Filter", 1, "扭曲", "DistortMenu"),
        Sub("Filter", 2, "风格化", "StylizeMenu"),
        Sub("Filter", 3, "渲染", "RenderMenu"),
        Sub("Filter", 4, "艺术", "ArtMenu"),
        Sub("Filter", 5, "杂色", "NoiseMenu"),
        Sub("Filter", 6, "锐化", "SharpenMenu"),
        Sub("Filter", 7, "视频", "VideoMenu"),
        Sub("Filter", 8, "像素化", "PixelizeMenu"),
        Sub("Filter", 9, "纹理", "TextureMenu"),
        Sub("Filter", 10, "素描", "SketchMenu"),
        Sub("Filter", 11, "其他", "OtherMenu")}},
      {"AnalysisMenu", "分析(&R)",
       {Sub("Analysis", 0, "频谱分析", "FrequencyTransformMenu"),
        Sub("Analysis", 1, "频域处理", "FrequencyDealingMenu"),
        Sub("Analysis", 2, "边缘检测", "EdgeDetectionMenu"),
        Sub("Analysis", 3, "二值化", "BinaryzationMenu"),
        Sub("Analysis", 4, "二值增强", "BinaryzationEnhanceMenu"),
        Sub("Analysis", 5, "图像聚类", "ImageSegementMenu")}},
      {"BeautifyMenu", "美化(&B)", FilterItems("Beautify")},
      {"MakeMenu", "制作(&M)", FilterItems("Make")},
      {"ViewMenu", "视图(&V)",
       {{"View", 0, "放大"},
        {"View", 1, "缩小"},
        {"View", 2, "实际像素"},
        {"View", 3, "适合屏幕"},
        {"View", 4, "填充屏幕"},
        Sep("View", 5),
        Check("View", 6, "标尺", true),
        Hidden("View", 7, "网格 "),
        Sep("View", 8),
        Check("View", 9, "工具栏", true),
        Check("View", 10, "选项栏", true),
        Check("View", 11, "侧边栏", true),
        Sep("View", 12),
        Check("View", 13, "标准屏幕模式", true),
        Check("View", 14, "带有菜单栏的全屏模式", false)}},
      {"HelpMenu", "帮助(&H)",
       {Hidden("Help", 0, "帮助 \tF1"),
        {"Help", 1, "关于TessaLine(&A)..."},
        Sep("Help", 2),
        {"Help", 3, "系统信息..."},
        Sep("Help", 4),
        {"Help", 5, "检查更新"}}},
  };
  // The reference stays good for the life of the program, so callers may keep pointers to its
  // entries.
  return menus;
}

const std::vector<Menu>& Submenus() {
  // Captions are empty here because the item that opens a submenu carries the visible text.
  // Entries are found by name and the first match wins, so names must be unique while their order
  // does not matter. MainMenu fills submenus recursively, so one must never lead back to itself.
  // The separator in ModeMenu has an empty array name and is therefore not filed, unlike the
  // numbered ones. Purge starts at 1, which shows that an index need not equal the item's
  // position.
  static const std::vector<Menu> menus = {
      {"HistoryMenu", "", RecentFileItems()},
      {"BatchMenu", "",
       {{"BatchProcessing", 0, "格式位深转换 "},
        {"BatchProcessing", 1, "重命名 "},
        {"BatchProcessing", 2, "修改格式 "},
        {"BatchProcessing", 3, "添加水印 "},
        {"BatchProcessing", 4, "美化 "}}},
      {"PurgeMenu", "", {{"Purge", 1, "剪贴板(&C)"}, {"Purge", 2, "历史记录(&H)"}, {"Purge", 3, "全部(&A)"}}},
      {"SettingMenu", "", {{"Setting", 0, "常规"}, {"Setting", 1, "界面"}, {"Setting", 2, "文件处理"}, {"Setting", 3, "杂项"}}},
      {"ModeMenu", "",
       {{"ImageMode", 0, "位图(&B)"},
        {"ImageMode", 1, "灰度(&G)"},
        {"ImageMode", 2, "索引颜色(&I)"},
        {"ImageMode", 3, "RGB颜色(&R)"},
        {"ImageMode", 4, "RGBA颜色(&A)"},
        Sep("", -1),
        {"ColorTableMenu", -1, "颜色表(&T)..."}}},
      {"RotateMenu", "",
       {{"RotateCanvas", 0, "180度(&1)"},
        {"RotateCanvas", 1, "顺时针90度(&9)"},
        {"RotateCanvas", 2, "逆时针90度(&0)"},
        {"RotateCanvas", 3, "任意角度(&A)..."},
        Sep("RotateCanvas", 4),
        {"RotateCanvas", 5, "水平翻转画布"},
        {"RotateCanvas", 6, "垂直翻转画布"},
        Sep("RotateCanvas", 7),
        {"RotateCanvas", 8, "水平左镜像"},
        {"RotateCanvas", 9, "水平右镜像"},
        {"RotateCanvas", 10, "垂直上镜像"},
        {"RotateCanvas", 11, "垂直下镜像"}}},
      {"BlurMenu", "", FilterItems("Blur")},
      {"DistortMenu", "", FilterItems("Distort")},
      {"StylizeMenu", "", FilterItems("Stylize")},
      {"RenderMenu", "", FilterItems("Render")},
      {"ArtMenu", "", FilterItems("Art")},
      {"NoiseMenu", "", FilterItems("Noise")},
      {"SharpenMenu", "", FilterItems("Sharpen")},
      {"VideoMenu", "", FilterItems("Video")},
      {"PixelizeMenu", "", FilterItems("Pixelize")},
      {"TextureMenu", "", FilterItems("Texture")},
      {"SketchMenu", "", FilterItems("Sketch")},
      {"OtherMenu", "", FilterItems("other")},
      {"FrequencyTransformMenu", "", FilterItems("FrequencyTransform")},
      {"FrequencyDealingMenu", "", FilterItems("FrequencyDealing")},
      {"EdgeDetectionMenu", "", FilterItems("EdgeDetection")},
      {"BinaryzationMenu", "", FilterItems("Binaryzation")},
      {"BinaryzationEnhanceMenu", "", FilterItems("BinaryzationEnhance")},
      {"ImageSegementMenu", "", FilterItems("ImageSegement")},
  };
  return menus;
}

}  // namespace MainMenuItems
