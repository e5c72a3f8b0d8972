#include "app/filter_menu.h"

#include <algorithm>

#include "app/adjust_menu.h"
#include "app/frm_main.h"
#include "app/menu_context.h"
#include "app/menu_dialogs.h"
#include "filterui/filter_state.h"
#include "image/cimage.h"
#include "platform/message_box.h"
#include "platform/rnd.h"
#include "settings/app_settings.h"
#include "view/canvas.h"

namespace FilterMenu {

namespace {

using O = Opens;

// A byte drawn afresh for each use: the fraction times 256, cut down to a whole number,
// stays within 0..255.
uint8_t RandomSeed() { return uint8_t(std::min(255, int(platform::Rnd::Next() * 256.0))); }

bool DifferentClouds(CImage& img) {
  return img.DifferentClouds(RandomSeed(), AppSettings::SystemBackColor, AppSettings::SystemForeColor);
}
// The current colours; the spectrum rows pass them the other way round.
COLORREF Back() { return AppSettings::SystemBackColor; }
COLORREF Fore() { return AppSettings::SystemForeColor; }

const Command kCommands[] = {
    {"Liquefaction", -1, nullptr, O::Beautify, "Liquefaction"},
    // Blur
    {"Blur", 0, "均值", O::Direct, nullptr, [](CImage& i) { return i.AverageBlur(); }, "均值", true},
    {"Blur", 1, "方框模糊", O::Preview, "BoxBlur"},
    {"Blur", 2, "高斯模糊", O::Preview, "GuassBlur"},
    {"Blur", 3, "径向模糊", O::Preview, "RadialBlur"},
    {"Blur", 4, "缩放模糊", O::Preview, "ZoomBlur"},
    {"Blur", 5, "运动模糊", O::Preview, "MotionBlur"},
    {"Blur", 6, "表面模糊", O::Preview, "SurfaceBlur"},
    {"Blur", 7, "远景模糊", O::Preview, "FarBlur"},
    {"Blur", 8, "失焦模糊", O::Preview, "Unfocus"},
    {"Blur", 9, "变径模糊", O::NoPreview, "VariableBlur"},
    {"Blur", 10, "选择性模糊", O::Preview, "SelectiveGuassBlur"},
    // Distort
    {"Distort", 0, "水波", O::Preview, "Wave"},
    {"Distort", 1, "涟漪", O::Preview, "Ripple"},
    {"Distort", 2, "玻璃", O::Preview, "LookThroughGlass"},
    {"Distort", 3, "极坐标", O::Preview, "Polar"},
    {"Distort", 4, "挤压", O::Preview, "Pinch"},
    {"Distort", 5, "镜头形变", O::Preview, "LensDistortion"},
    {"Distort", 6, "切变", O::NoPreview, "Shear"},
    {"Distort", 7, "旋转扭曲", O::Preview, "Twist"},
    {"Distort", 8, "瓦片", O::Preview, "Tile"},
    {"Distort", 9, "极面倒转", O::Preview, "PolarInversion"},
    {"Distort", 10, "滑移", O::Preview, "Shift"},
    {"Distort", 11, "置换", O::NoPreview, "DisPlace"},
    {"Distort", 12, "万花筒", O::Preview, "Kaleidoscope"},
    {"Distort", 13, "图像置乱", O::Preview, "Jumble"},
    // Stylize
    {"Stylize", 0, "查找边缘", O::Direct, nullptr, [](CImage& i) { return i.FindEdges(); }, nullptr, true},
    {"Stylize", 1, "雕刻", O::Preview, "Emboss"},
    {"Stylize", 2, "浮雕", O::Preview, "Relief"},
    {"Stylize", 3, "喷溅", O::Preview, "Splash"},
    {"Stylize", 4, "曝光过度", O::Direct, nullptr, [](CImage& i) { return i.Exposal(); }, "曝光过度", true},
    {"Stylize", 5, "边缘强化", O::Preview, "EdgeDetectEffects"},
    {"Stylize", 6, "风", O::Preview, "Wind"},
    {"Stylize", 7, "轮廓", O::Preview, "OutLine"},
    {"Stylize", 8, "移轴镜", O::Preview, "TiltShift"},
    {"Stylize", 9, "霓虹", O::Preview, "Neon"},
    // Render; the different clouds refuse an empty selection themselves
    {"Render", 0, "云", O::NoPreview, "Cloud"},
    {"Render", 1, nullptr, O::Direct, nullptr, DifferentClouds, "分层云彩", true},
    {"Render", 2, nullptr, O::NoPreview, "Plasma"},
    {"Render", 3, nullptr, O::NoPreview, "2DTerrain"},
    {"Render", 4, "火焰", O::Preview, "Fires"},
    {"Render", 5, "镜头光晕", O::Preview, "LenFlares"},
    {"Render", 6, "超新星", O::Preview, "Nova"},
    {"Render", 7, nullptr, O::NoPreview, "Fractal"},
    // Art
    {"Art", 0, "油画", O::Preview, "OilPainting"},
    {"Art", 1, "柔光", O::Preview, "SoftGlow"},
    {"Art", 2, "柔和处理", O::Preview, "SoftenPortrait"},
    {"Art", 3, "幻象", O::Preview, "Illusion"},
    {"Art", 4, "网格", O::Preview, "FillGrid"},
    {"Art", 5, "编织", O::Preview, "Weave"},
    {"Art", 6, "渐变拼图", O::Preview, "GradientBlocks"},
    {"Art", 7, "百叶窗", O::Preview, "Blinds"},
    // Noise
    {"Noise", 0, "添加杂色", O::Preview, "AddNoise"},
    {"Noise", 1, "减少杂色", O::Preview, "ReduceNoise"},
    {"Noise", 2, "中间值", O::Preview, "Median"},
    {"Noise", 3, "去除红眼", O::Preview, "RemoveRedEye"},
    {"Noise", 4, "边缘平滑", O::Direct, nullptr, [](CImage& i) { return i.AntiAlias(); }, "边缘平滑", true},
    // Sharpen
    {"Sharpen", 0, "锐化", O::Direct, nullptr, [](CImage& i) { return i.Sharpen(); }, "锐化", true},
    {"Sharpen", 1, "进一步锐化", O::Direct, nullptr, [](CImage& i) { return i.SharpenMore(); }, "进一步锐化", true},
    {"Sharpen", 2, "高级锐化", O::Preview, "SharpByHistGram"},
    {"Sharpen", 3, "USM锐化", O::Preview, "UnsharpMask"},
    // Video
    {"Video", 0, "栅格", O::NoPreview, "Video"},
    {"Video", 1, "逐行", O::NoPreview, "DeInterlace"},
    {"Video", 2, "Ntsc/Pal", O::NoPreview, "NtscAndPal"},
    // Pixelize; "Crystallize" here and "Crystalize" under Texture are two filters
    {"Pixelize", 0, "碎片", O::Preview, "Fragment"},
    {"Pixelize", 1, "马赛克", O::Preview, "Mosaic"},
    {"Pixelize", 2, "立体派", O::Preview, "Cubism"},
    {"Pixelize", 3, "染色玻璃", O::Preview, "Crystallize"},
    {"Pixelize", 4, "点状化", O::Preview, "Pointillize"},
    {"Pixelize", 5, "彩色半调", O::Preview, "ColorHalftone"},
    // Texture
    {"Texture", 0, "磨光金属", O::Preview, "BrushedMetal"},
    {"Texture", 1, "木质断面", O::Preview, "Wood"},
    {"Texture", 2, "柏林纹理", O::Preview, "Texture"},
    {"Texture", 3, "凸痕", O::Preview, "Marble"},
    {"Texture", 4, "流云飞袖", O::Preview, "Caustics"},
    {"Texture", 5, "棋盘", O::Preview, "Checkerboard"},
    {"Texture", 6, "纹理化", O::Preview, "AddTexture"},
    {"Texture", 7, "晶格化", O::Preview, "Crystalize"},
    // Sketch
    {"Sketch", 0, "涂污", O::Preview, "SmearIt"},
    {"Sketch", 1, "铅笔勾画", O::Preview, "PencilSketch"},
    {"Sketch", 2, "梦境", O::Preview, "Dream"},
    {"Sketch", 3, "素描", O::Preview, "InkSketch"},
    {"Sketch", 4, "影印", O::Preview, "PhotoCopy"},
    // Other
    {"other", 0, "高反差保留", O::Preview, "HighPass"},
    {"other", 1, "位移", O::NoPreview, "Offset"},
    {"other", 2, "最大值", O::Preview, "MaxFilter"},
    {"other", 3, "最小值", O::Preview, "MinFilter"},
    {"other", 4, "均方差", O::Preview, "ShowMeanSquareError"},
    {"other", 5, "自定义", O::NoPreview, "Convolute"},
    // Beautify: the menu is there only without a selection, so only the high-pass item tests it.
    {"Beautify", 0, nullptr, O::Direct, nullptr,
     [](CImage& i) {
       int32_t radius = 5;
       return i.SmoothSkinByReduceNosie(radius);
     }},
    {"Beautify", 1, "磨皮", O::Preview, "SmoothSkinByHighPass"},
    {"Beautify", 2, nullptr, O::Beautify, "SmoothSkin"},
    {"Beautify", 4, nullptr, O::Direct, nullptr, [](CImage& i) { return i.AutoWhiteBalance(); }},
    {"Beautify", 5, nullptr, O::Direct, nullptr,
     [](CImage& i) {
       int32_t radius = 10;
       return i.AutoNewWhiteBalance(radius);
     }},
    {"Beautify", 6, nullptr, O::Direct, nullptr, [](CImage& i) { return i.AutoHighWhiteBalance(); }},
    {"Beautify", 8, nullptr, O::Beautify, "VirBlurByHandle"},
    {"Beautify", 9, nullptr, O::Beautify, "VirBlurByShape"},
    {"Beautify", 11, nullptr, O::Beautify, "LocalColorize"},
    {"Beautify", 12, nullptr, O::Beautify, "LocalMasic"},
    {"Beautify", 13, nullptr, O::Beautify, "ChangeEye"},
    {"Beautify", 14, nullptr, O::Beautify, "ThinFace"},
    {"Beautify", 16, nullptr, O::Direct, nullptr,
     [](CImage& i) {
       int32_t radius = 10;
       return i.FastWhite(radius);
     }},
    {"Beautify", 17, nullptr, O::Direct, nullptr, [](CImage& i) { return i.HazeRemoveal(20); }},
    // Analysis: spectrum, offered only without a selection
    {"FrequencyTransform", 0, nullptr, O::Direct, nullptr,
     [](CImage& i) { return i.FourierTransform(false, false, int32_t(Fore()), int32_t(Back())); }},
    {"FrequencyTransform", 1, nullptr, O::Direct, nullptr,
     [](CImage& i) { return i.FourierTransform(false, true, int32_t(Fore()), int32_t(Back())); }},
    {"FrequencyTransform", 2, nullptr, O::Direct, nullptr,
     [](CImage& i) { return i.DCT(false, false, int32_t(Fore()), int32_t(Back())); }},
    {"FrequencyTransform", 3, nullptr, O::Direct, nullptr,
     [](CImage& i) { return i.Walsh(false, false, int32_t(Fore()), int32_t(Back())); }},
    {"FrequencyTransform", 4, nullptr, O::Nothing},
    {"FrequencyTransform", 5, nullptr, O::Nothing},
    // Frequency filters
    {"FrequencyDealing", 0, "布特沃斯低通滤波", O::Preview, "FFTButterworthLowPass"},
    {"FrequencyDealing", 1, "布特沃斯高通滤波", O::Preview, "FFTButterworthHighPass"},
    {"FrequencyDealing", 3, "无约束逆滤波", O::Preview, "FFTRetrorseFilter"},
    {"FrequencyDealing", 4, "有约束维纳滤波", O::Preview, "FFTWienerFilter"},
    {"FrequencyDealing", 5, "功率谱均衡", O::Preview, "FFTPseFilter"},
    {"FrequencyDealing", 6, "最小平方滤波", O::Preview, "FFTMinPowerFilter"},
    // Edge detection
    {"EdgeDetection", 0, "拉普拉斯", O::Direct, nullptr, [](CImage& i) { return i.EdgeLaplacian(false); }},
    {"EdgeDetection", 1, "增强型拉普拉斯", O::Direct, nullptr, [](CImage& i) { return i.EdgeLaplacian(true); }},
    {"EdgeDetection", 2, "高斯拉普拉斯", O::Direct, nullptr, [](CImage& i) { return i.EdgeGaussLaplacian(); }},
    {"EdgeDetection", 3, "蒲瑞维特", O::Direct, nullptr, [](CImage& i) { return i.EdgePrewitt(); }},
    {"EdgeDetection", 4, "索贝尔", O::Direct, nullptr, [](CImage& i) { return i.EdgeSobel(); }},
    {"EdgeDetection", 5, "罗伯特", O::Direct, nullptr, [](CImage& i) { return i.EdgeRoberts(); }},
    {"EdgeDetection", 6, "水平检测", O::Direct, nullptr, [](CImage& i) { return i.EdgeHorizontal(); }},
    {"EdgeDetection", 7, "垂直检测", O::Direct, nullptr, [](CImage& i) { return i.EdgeVertical(); }},
    {"EdgeDetection", 9, "Difference", O::Direct, nullptr, [](CImage& i) { return i.EdgeDifference(); }},
    {"EdgeDetection", 10, "Homogenity", O::Direct, nullptr, [](CImage& i) { return i.EdgeHomogenity(); }},
    {"EdgeDetection", 11, "Kirsch", O::Direct, nullptr, [](CImage& i) { return i.EdgeKirsch(); }},
    {"EdgeDetection", 12, "Robinson", O::Direct, nullptr, [](CImage& i) { return i.EdgeRobinson(); }},
    {"EdgeDetection", 13, "Nevitia", O::Direct, nullptr, [](CImage& i) { return i.EdgeNevitia(); }},
    {"EdgeDetection", 15, "粗分δ函数", O::Direct, nullptr, [](CImage& i) { return i.EdgeCoarse(0.3, 3, 0.2, 2, 2); }},
    {"EdgeDetection", 16, "细分δ函数", O::Direct, nullptr, [](CImage& i) { return i.EdgeDetail(1, 1, 2); }},
    {"EdgeDetection", 17, "Canny算子", O::Preview, "Canny"},
    // Binarisation
    {"Binaryzation", 0, "自定义阈值", O::Preview, "Threshold"},
    {"Binaryzation", 1, "P分位数法", O::Preview, "BinaryzationByPTile"},
    {"Binaryzation", 2, "最佳阈值法", O::Direct, nullptr, [](CImage& i) { return i.BinaryzationBestThreshold(); }},
    {"Binaryzation", 3, "大律法", O::Direct, nullptr, [](CImage& i) { return i.BinaryzationByOTSU(); }},
    {"Binaryzation", 4, "一维最大熵二值化", O::Direct, nullptr,
     [](CImage& i) { return i.BinaryzationBy1DMaxEntropy(); }},
    {"Binaryzation", 5, "Kittler法二值化", O::Direct, nullptr, [](CImage& i) { return i.BinaryzationByKittler(); }},
    {"Binaryzation", 6, "SIS法二值化", O::Direct, nullptr, [](CImage& i) { return i.BinaryzationBySIS(); }},
    {"Binaryzation", 7, "Swatanabe法二值化", O::Direct, nullptr, [](CImage& i) { return i.BinaryzationBySwatanabe(); }},
    {"Binaryzation", 10, "Bernsen法", O::Preview, "BinaryzationByBernsen"},
    {"Binaryzation", 11, "Niblack法", O::Preview, "BinaryzationByNiblack"},
    {"Binaryzation", 12, "KamelZhao法", O::Preview, "BinaryzationByKamelZhao"},
    {"Binaryzation", 13, "LEVBB法", O::Preview, "BinaryzationByLEVBB"},
    {"Binaryzation", 14, "Wellner自适应二值化", O::Preview, "BinaryzationByWellner"},
    {"Binaryzation", 15, "硬聚类", O::Direct, nullptr, [](CImage& i) { return i.BinaryzationByHcm(50); }},
    // Bilevel enhancement; the dialog runs the maximum for "Erode" and the minimum for "Dilate"
    {"BinaryzationEnhance", 0, "清除孤点", O::Preview, "BinaryzationClearIsolatePoint"},
    {"BinaryzationEnhance", 3, "腐蚀", O::Preview, "Erode"},
    {"BinaryzationEnhance", 4, "膨胀", O::Preview, "Dilate"},
    {"BinaryzationEnhance", 6, "二值轮廓", O::Direct, nullptr, [](CImage& i) { return i.BinaryzationGetOutLine(); }},
    {"BinaryzationEnhance", 7, "中轴变换", O::Direct, nullptr, [](CImage& i) { return i.BinaryzationMAT(); }},
    {"BinaryzationEnhance", 9, "朗锐细化", O::Direct, nullptr, [](CImage& i) { return i.BinaryzationThinByLangRui(); }},
    {"BinaryzationEnhance", 10, "基于索引表的细化", O::Direct, nullptr,
     [](CImage& i) { return i.BinaryzationThinByIndexTable(); }},
    {"BinaryzationEnhance", 11, "Rosenfeld细化", O::Direct, nullptr,
     [](CImage& i) { return i.BinaryzationThinRosenfeld(); }},
    {"BinaryzationEnhance", 12, "Hilditch细化", O::Direct, nullptr,
     [](CImage& i) { return i.BinaryzationThinHilditch(); }},
    // Clustering
    {"ImageSegement", 0, "硬聚类", O::Preview, "HCM"},
    {"ImageSegement", 1, "模糊聚类", O::Preview, "FCM"},
    // Make, offered only without a selection; the Hough space keeps the colours' own roles
    {"Make", 0, nullptr, O::NoPreview, "BarCode"},
    {"Make", 1, nullptr, O::NoPreview, "DicePortrait"},
    {"Make", 2, nullptr, O::Direct, nullptr,
     [](CImage& i) { return i.HoughLineTransformation(int32_t(Back()), int32_t(Fore())); }},
};

constexpr std::string_view kArrays[] = {"Liquefaction",
                                        "Blur",
                                        "Distort",
                                        "Stylize",
                                        "Render",
                                        "Art",
                                        "Noise",
                                        "Sharpen",
                                        "Video",
                                        "Pixelize",
                                        "Texture",
                                        "Sketch",
                                        "other",
                                        "Beautify",
                                        "FrequencyTransform",
                                        "FrequencyDealing",
                                        "EdgeDetection",
                                        "Binaryzation",
                                        "BinaryzationEnhance",
                                        "ImageSegement",
                                        "Make"};

bool Ours(std::string_view array) {
  for (std::string_view a : kArrays)
    if (a == array) return true;
  return false;
}

// Find edges alone refuses in the plain box, and refreshes the menus after it.
bool IsFindEdges(const Command& c) { return std::string_view(c.Array) == "Stylize" && c.Index == 0; }

void Refuse(const Command& c) {
  const std::string text = AdjustMenu::EmptySelectionText(c.Refusal);
  if (IsFindEdges(c))
    MessageBox::ShowMessageBox(text, 0, "", 5);
  else
    MessageBox::ShowMessageBox(text, 16, "", 0);
}

}  // namespace

std::span<const Command> Commands() { return kCommands; }

const Command* Find(std::string_view array, int16_t index) {
  for (const Command& c : kCommands)
    if (c.Index == index && array == c.Array) return &c;
  return nullptr;
}

bool Click(const MenuContext& ctx, std::string_view array, int16_t index) {
  if (!Ours(array)) return false;
  const Command* c = Find(array, index);
  Canvas* view = ctx.ActiveView();
  if (!c || !view || !view->Cimg || !ctx.Dialogs) return true;
  CImage& img = *view->Cimg;
  if (c->Refusal && img.IsSelectionEmpty()) {
    Refuse(*c);
    if (IsFindEdges(*c)) ctx.UpdateMenuState();
    return true;
  }
  switch (c->What) {
    case O::Preview:
    case O::NoPreview:
    case O::Beautify:
      FilterState::CurrentFilterKey = c->Key;
      if (c->What == O::Preview)
        ctx.Dialogs->PreviewFilter(ctx.Window, *view);
      else if (c->What == O::NoPreview)
        ctx.Dialogs->NoPreviewFilter(ctx.Window, *view);
      else
        ctx.Dialogs->Beautify(ctx.Window, *view);
      break;
    case O::Direct: {
      const bool ran = c->Run && c->Run(img);
      // The repeat offers what ran; an item without a refusal test of its own (the
      // difference clouds) is offered also when its operation refused the selection.
      if (c->LastName && (ran || !c->Refusal)) FilterState::LastFilterName = c->LastName;
      if (c->UpdateMenus) ctx.UpdateMenuState();
      break;
    }
    case O::Nothing: break;
  }
  return true;
}

}  // namespace FilterMenu

bool FilterMenuCommands::OnMenuClick(const std::string& array, int16_t index) {
  if (array == "Repeat") {
    if (CImage* img = ctx_.ActiveImage()) FilterMenu::Repeat(*img);
    return true;
  }
  if (FilterMenu::Click(ctx_, array, index)) return true;
  return next_ && next_->OnMenuClick(array, index);
}
