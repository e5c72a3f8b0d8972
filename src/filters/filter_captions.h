#pragma once
#include <cstdint>
#include <iterator>
#include <string_view>

// The name of each filter, by its key, for every place that shows it: the menu item, the
// dialog's title, the empty-selection refusal of the menu, the name the repeat of the
// last filter learns, and the operation's own refusal and events. The keys are the
// catalogues' (for a filter without a dialog, its operation's name).
//
// Most places give a filter the same name; where one gives another, the row says so in
// that place's column, and the place shows that text exactly as written (a blank at the
// front included). A menu item's "..." and any blanks after it are the item's own, not
// part of the name.

enum class CaptionAt : uint8_t { Menu, Dialog, Refusal, Repeat, Operation };

struct FilterCaptionRow {
  std::string_view key;
  const char* caption;
  // Another name in one place; null: the caption.
  const char* menu = nullptr;
  const char* dialog = nullptr;
  const char* refusal = nullptr;
  const char* repeat = nullptr;
  const char* operation = nullptr;

  constexpr const char* At(CaptionAt at) const {
    const char* other = nullptr;
    switch (at) {
      case CaptionAt::Menu: other = menu; break;
      case CaptionAt::Dialog: other = dialog; break;
      case CaptionAt::Refusal: other = refusal; break;
      case CaptionAt::Repeat: other = repeat; break;
      case CaptionAt::Operation: other = operation; break;
    }
    return other ? other : caption;
  }
};

// In the menus' order.
inline constexpr FilterCaptionRow kFilterCaptions[] = {
    // Blur
    {.key = "AverageBlur", .caption = "均值", .operation = "平均"},
    {"BoxBlur", "方框模糊"},
    {"GuassBlur", "高斯模糊"},
    {"RadialBlur", "径向模糊"},
    {"ZoomBlur", "缩放模糊"},
    {"MotionBlur", "运动模糊"},
    {"SurfaceBlur", "表面模糊"},
    {"FarBlur", "远景模糊"},
    {"Unfocus", "失焦模糊"},
    {"VariableBlur", "变径模糊"},
    {"SelectiveGuassBlur", "选择性模糊"},
    // Distort
    {"Wave", "水波"},
    {"Ripple", "涟漪"},
    {.key = "LookThroughGlass", .caption = "玻璃透视", .menu = "玻璃", .refusal = "玻璃"},
    {"Polar", "极坐标"},
    {"Pinch", "挤压"},
    {"LensDistortion", "镜头形变"},
    {"Shear", "切变"},
    {.key = "Twist", .caption = "扭曲", .menu = "旋转扭曲", .refusal = "旋转扭曲"},
    {.key = "Tile", .caption = "玻璃瓦片", .dialog = "瓦片", .refusal = "瓦片"},
    {"PolarInversion", "极面倒转"},
    {"Shift", "滑移"},
    {"DisPlace", "置换"},
    {"Kaleidoscope", "万花筒"},
    {"Jumble", "图像置乱"},
    // Stylize
    {"FindEdges", "查找边缘"},
    {"Emboss", "雕刻"},
    {"Relief", "浮雕"},
    {"Splash", "喷溅"},
    {"Exposal", "曝光过度"},
    {"EdgeDetectEffects", "边缘强化"},
    {"Wind", "风"},
    {"OutLine", "轮廓"},
    // This dialog's title and the fire's keep a leading blank; the name OK writes has none.
    {.key = "TiltShift", .caption = "移轴镜", .dialog = " 移轴镜"},
    {"Neon", "霓虹"},
    // Render
    {"Cloud", "云"},
    {"DifferentClouds", "分层云彩"},
    {"Plasma", "五彩缤纷"},
    {"2DTerrain", "2D地形"},
    {.key = "Fires", .caption = "火焰", .dialog = " 火焰"},
    {"LenFlares", "镜头光晕"},
    {"Nova", "超新星"},
    {.key = "Fractal", .caption = "分形", .menu = "分形图"},
    // Art
    {"OilPainting", "油画"},
    {"SoftGlow", "柔光"},
    {"SoftenPortrait", "柔和处理"},
    {.key = "Illusion", .caption = "幻影", .refusal = "幻象"},
    {"FillGrid", "网格"},
    {"Weave", "编织"},
    {"GradientBlocks", "渐变拼图"},
    {"Blinds", "百叶窗"},
    // Noise; the adding and the median dialogs are not named as their menu items
    {.key = "AddNoise", .caption = "添加噪音", .menu = "添加杂色", .refusal = "添加杂色"},
    {.key = "ReduceNoise", .caption = "减少噪音", .refusal = "减少杂色"},
    {.key = "Median", .caption = "中间值", .menu = "中间化"},
    {"RemoveRedEye", "去除红眼"},
    {"AntiAlias", "边缘平滑"},
    // Sharpen
    {.key = "Sharpen", .caption = "锐化", .menu = "普通锐化"},
    {"SharpenMore", "进一步锐化"},
    {"SharpByHistGram", "高级锐化"},
    {"UnsharpMask", "USM锐化"},
    // Video
    {"Video", "栅格"},
    {"DeInterlace", "逐行"},
    {.key = "NtscAndPal", .caption = "NTSC/PAL", .dialog = "NTSC和PAL模式", .refusal = "Ntsc/Pal"},
    // Pixelize
    {"Fragment", "碎片"},
    {"Mosaic", "马赛克"},
    {.key = "Cubism", .caption = "立体主义", .menu = "立体派", .refusal = "立体派"},
    {"Crystallize", "染色玻璃"},
    {"Pointillize", "点状化"},
    {"ColorHalftone", "彩色半调"},
    // Texture
    {.key = "BrushedMetal", .caption = "磨光金属", .operation = "纹理金属"},
    {"Wood", "木质断面"},
    {"Texture", "柏林纹理"},
    {"Marble", "凸痕"},
    {"Caustics", "流云飞袖"},
    {"Checkerboard", "棋盘"},
    {"AddTexture", "纹理化"},
    {"Crystalize", "晶格化"},
    // Sketch
    {"SmearIt", "涂污"},
    {"PencilSketch", "铅笔勾画"},
    {"Dream", "梦境"},
    {"InkSketch", "素描"},
    {"PhotoCopy", "影印"},
    // Other
    {"HighPass", "高反差保留"},
    {.key = "Offset", .caption = "位移", .repeat = "偏移"},
    {"MaxFilter", "最大值"},
    {"MinFilter", "最小值"},
    {"ShowMeanSquareError", "均方差"},
    {"Convolute", "自定义"},
    // Beautify
    {.key = "SmoothSkinByHighPass", .caption = "磨皮", .menu = "高通磨皮"},
    // Frequency filters
    {"FFTButterworthLowPass", "布特沃斯低通滤波"},
    {"FFTButterworthHighPass", "布特沃斯高通滤波"},
    {"FFTRetrorseFilter", "无约束逆滤波"},
    {"FFTWienerFilter", "有约束维纳滤波"},
    {.key = "FFTPseFilter", .caption = "功率谱均衡", .menu = "功率谱均衡滤波"},
    {"FFTMinPowerFilter", "最小平方滤波"},
    // Edge detection
    {"EdgeLaplacian", "拉普拉斯"},
    {"EdgeLaplacianEnhanced", "增强型拉普拉斯"},
    {"EdgeGaussLaplacian", "高斯拉普拉斯"},
    {"EdgePrewitt", "蒲瑞维特"},
    {"EdgeSobel", "索贝尔"},
    {"EdgeRoberts", "罗伯特"},
    {"EdgeHorizontal", "水平检测"},
    {"EdgeVertical", "垂直检测"},
    {"EdgeDifference", "Difference"},
    {"EdgeHomogenity", "Homogenity"},
    {"EdgeKirsch", "Kirsch"},
    {"EdgeRobinson", "Robinson"},
    {"EdgeNevitia", "Nevitia"},
    {"EdgeCoarse", "粗分δ函数"},
    {"EdgeDetail", "细分δ函数"},
    {"Canny", "Canny算子"},
    // Binarisation
    {"Threshold", "自定义阈值"},
    {.key = "BinaryzationByPTile", .caption = "P分位数法", .operation = "PTile二值化"},
    {.key = "BinaryzationBestThreshold", .caption = "最佳阈值法", .operation = "最佳阈值"},
    {"BinaryzationByOTSU", "大律法"},
    {.key = "BinaryzationBy1DMaxEntropy", .caption = "一维最大熵二值化", .menu = "一维最大熵法", .operation = "一维最大熵"},
    {.key = "BinaryzationByKittler", .caption = "Kittler法二值化", .menu = "Kittler最小错误法", .operation = "Kittler法"},
    {.key = "BinaryzationBySIS", .caption = "SIS法二值化", .menu = "SIS法", .operation = "SIS"},
    {.key = "BinaryzationBySwatanabe", .caption = "Swatanabe法二值化", .menu = "Swatanabe法", .operation = "Swatanabe"},
    {.key = "BinaryzationByBernsen", .caption = "Bernsen法", .dialog = "Bernsen二值", .operation = "Bernsen二值化"},
    {.key = "BinaryzationByNiblack", .caption = "Niblack法", .dialog = "Niblack二值", .operation = "Niblack二值化"},
    {.key = "BinaryzationByKamelZhao", .caption = "KamelZhao法", .dialog = "KamelZhao二值", .operation = "KamelZhao二值化"},
    {.key = "BinaryzationByLEVBB", .caption = "LEVBB法", .operation = "LEVBB二值化"},
    {.key = "BinaryzationByWellner", .caption = "Wellner自适应二值化", .menu = "Wellner法"},
    {.key = "BinaryzationByHcm", .caption = "硬聚类", .menu = "硬聚类法", .operation = "硬聚类二值化"},
    // Bilevel enhancement
    {.key = "BinaryzationClearIsolatePoint", .caption = "清除孤点", .menu = "去除噪点"},
    {"Erode", "腐蚀"},
    {"Dilate", "膨胀"},
    {.key = "BinaryzationGetOutLine", .caption = "二值轮廓", .menu = "轮廓"},
    {"BinaryzationMAT", "中轴变换"},
    {.key = "BinaryzationThinByLangRui", .caption = "朗锐细化", .operation = "郎锐细化"},
    {"BinaryzationThinByIndexTable", "基于索引表的细化"},
    {"BinaryzationThinRosenfeld", "Rosenfeld细化"},
    {"BinaryzationThinHilditch", "Hilditch细化"},
    // Clustering
    {.key = "HCM", .caption = "硬聚类", .menu = "硬聚类(HCM)"},
    {.key = "FCM", .caption = "模糊聚类", .menu = "模糊聚类(FCM)"},
    // Make
    {"BarCode", "条形码"},
    {"DicePortrait", "骰子画"},
};

inline constexpr int32_t kFilterCaptionCount = int32_t(std::size(kFilterCaptions));

// The index of `key`'s row, or -1. Indices, not pointers, so that every compiler
// setting (the sanitizers' included) can run the lookup at compile time.
constexpr int32_t FilterCaptionIndex(std::string_view key) {
  for (int32_t i = 0; i < kFilterCaptionCount; ++i)
    if (kFilterCaptions[i].key == key) return i;
  return -1;
}

// The row of `key`, or null.
constexpr const FilterCaptionRow* FindFilterCaption(std::string_view key) {
  const int32_t i = FilterCaptionIndex(key);
  return i < 0 ? nullptr : &kFilterCaptions[i];
}

namespace filter_captions_detail {
// Not constexpr: a lookup that reaches it does not compile.
inline void NoRowForThisKey() {}

constexpr bool Same(const char* a, const char* b) { return std::string_view(a) == std::string_view(b); }

// Keys unique; no column repeats the caption, so every column names a real difference.
constexpr bool RowsSound() {
  for (int32_t i = 0; i < kFilterCaptionCount; ++i) {
    const FilterCaptionRow& row = kFilterCaptions[i];
    if (row.key.empty() || !row.caption || !*row.caption) return false;
    if (FilterCaptionIndex(row.key) != i) return false;
    for (const char* other : {row.menu, row.dialog, row.refusal, row.repeat, row.operation})
      if (other && Same(other, row.caption)) return false;
  }
  return true;
}
static_assert(RowsSound());
}  // namespace filter_captions_detail

// The name `key`'s filter has in the place `at`; a key without a row fails to compile.
consteval const char* FilterCaption(std::string_view key, CaptionAt at) {
  const int32_t i = FilterCaptionIndex(key);
  if (i < 0) filter_captions_detail::NoRowForThisKey();
  return kFilterCaptions[i].At(at);
}
