/*
 * Describes a further set of filter dialogs in one constant table and supplies the small functions
 * that turn dialog values into CImage calls. Several entries differ from a neighbour just in a
 * flag, a section or the reset, so they share runs and row descriptions. Captions are written out
 * here instead of being looked up by key. Some keys, such as HighPass and MinFilter, also stand in
 * the table of the Other family, so a change to one of them may be needed in both places.
 */
#include <vector>

#include "filterui/catalogue_families.h"
#include "image/cimage.h"

// The keys the dialog's own families leave: texture, cells, the rank and local filters,
// the binarisations, edges, clustering, the frequency filters and skin smoothing. An entry
// without a run shows the image unchanged.
namespace filterui::families {

namespace {

// The channel list's index is the channel: 0 blue, 1 green, 2 red.
bool RunSmoothSkinByHighPass(CImage& img, const FilterInputs& in) {
  // The locals give the call its own modifiable copies; the inputs are const and stay as they were
  // read.
  int32_t radius = in.S1, channel = in.Option("CmbUseChannel");
  return img.SmoothSkinByHighPass(radius, channel);
}

// The key has one l. The pixelate table's Crystallize is a different entry that runs StainedGlass,
// so the two must not be merged by name.
bool RunCrystalize(CImage& img, const FilterInputs& in) { return img.Crystalize(in.S1); }
bool RunHighPass(CImage& img, const FilterInputs& in) {
  // A copy, as in the skin smoothing: the call works with a local and the const inputs are left
  // alone.
  int32_t radius = in.S1;
  return img.HighPass(radius);
}
// Horizontal radius first, then vertical, in the order of kRadiusXRow and kRadiusYRow. The Dilate
// entry uses this run too.
bool RunMinFilter(CImage& img, const FilterInputs& in) { return img.MinFilters(in.S1, in.S2); }
// The counterpart of RunMinFilter with the same order of radii; the Erode entry uses it as well.
bool RunMaxFilter(CImage& img, const FilterInputs& in) { return img.MaxFilters(in.S1, in.S2); }
bool RunMeanSquareError(CImage& img, const FilterInputs& in) { return img.ShowMeanSquareError(in.S1); }
bool RunThreshold(CImage& img, const FilterInputs& in) { return img.Threshold(in.S1); }
// The row's whole percent, 0 to 100, is handed on without turning it into a fraction.
bool RunPTile(CImage& img, const FilterInputs& in) { return img.BinaryzationByPTile(in.S1); }
// One radius both ways.
bool RunBernsen(CImage& img, const FilterInputs& in) { return img.BinaryzationByBernsen(in.S1, in.S1, in.S2); }
// The coefficient goes in as the row's whole number, -100 to 100. Nothing is divided here, so a
// change of the row's range changes what the operation receives.
bool RunNiblack(CImage& img, const FilterInputs& in) { return img.BinaryzationByNiblack(in.S1, in.S2); }
bool RunKamelZhao(CImage& img, const FilterInputs& in) { return img.BinaryzationByKamelZhao(in.S1, in.S2); }
bool RunLevbb(CImage& img, const FilterInputs& in) { return img.BinaryzationByLEVBB(in.S1); }
// Radius first, then threshold; the threshold row may be 0, the radius row starts at 1.
bool RunWellner(CImage& img, const FilterInputs& in) {
  return img.BinaryzationByWellneradaptiveThreshold(in.S1, in.S2);
}
// The black count comes before the white one, as in the rows. Both have the same range, so a swap
// would compile and exchange their meaning.
bool RunClearIsolatePoint(CImage& img, const FilterInputs& in) {
  return img.BinaryzationClearIsolatePoint(in.S1, in.S2);
}
// The dialog always has a texture picture by the first preview; without one nothing runs.
bool RunAddTexture(CImage& img, const FilterInputs& in) {
  // The pointer is tested before it is dereferenced. With no picture the && stops there and the
  // run returns false without calling AddTexture.
  return in.Texture &&
         img.AddTexture(*in.Texture, in.S1, in.S2, in.Option("CmbDirection"), in.Checked("ChkTextureInvert"));
}
// The high threshold (slot Two) comes before the low one (slot Three), so the rows can't be
// reordered without changing this call.
bool RunCanny(CImage& img, const FilterInputs& in) { return img.EdgeCanny(in.S1, in.S2, in.S3); }
// The centres the clustering hands back are not shown anywhere.
bool RunHcm(CImage& img, const FilterInputs& in) {
  // The call needs somewhere to put the centres; these vectors start empty and are dropped on
  // return.
  std::vector<int32_t> r, g, b;
  // The count is narrowed to eight bits. The row's limit of 10 fits easily, but a limit above 255
  // would wrap: 256 would become 0.
  return img.Hcm(uint8_t(in.S1), r, g, b, in.Option("CmbIniCenter"), in.Option("CmbDistance"),
                 in.Option("CmbDataSource"));
}
// The arguments follow the hard clustering, with one more choice at the end, "CmbAntiFuzzy". The
// narrowing of the cluster count relies on the same row limit.
bool RunFcm(CImage& img, const FilterInputs& in) {
  std::vector<int32_t> r, g, b;
  return img.Fcm(uint8_t(in.S1), r, g, b, in.Option("CmbIniCenter"), in.Option("CmbDistance"),
                 in.Option("CmbDataSource"), in.Option("CmbAntiFuzzy"));
}
// Low and high pass are one operation; the flag selects the high pass when true. The two entries
// also share kCutOffRow, so the flag is what separates them.
bool RunButterworthLowPass(CImage& img, const FilterInputs& in) { return img.FFTButterworthHighOrLowPass(in.S1, false); }
bool RunButterworthHighPass(CImage& img, const FilterInputs& in) { return img.FFTButterworthHighOrLowPass(in.S1, true); }
bool RunMinPower(CImage& img, const FilterInputs& in) { return img.FFTMinPowerFilter(in.S1); }
// Cut-off, threshold and constant, in the order of the entry's three rows.
bool RunRetrorse(CImage& img, const FilterInputs& in) { return img.FFTRetrorseFilter(in.S1, in.S2, in.S3); }
// The last flag separates this run from the power spectrum equalisation below, which calls the
// same operation with true. Both read the cut-off from S1 and the constant from S2.
bool RunWiener(CImage& img, const FilterInputs& in) { return img.FFTWienerFilter(in.S1, in.S2, false); }
bool RunPowerSpectrum(CImage& img, const FilterInputs& in) { return img.FFTWienerFilter(in.S1, in.S2, true); }

// The positions for slots Two and Three, used by Row() below.
constexpr Pos kRowTwoAt = {10, 348}, kRowThreeAt = {10, 394};

// Shortens the entries whose rows stand at the usual places. The factory value is optional:
// std::nullopt leaves a row without a reset value, as the equalisation needs. Rows fill slider
// first unless the caller asks for Fill::TextFirst.
constexpr RowSpec Row(RowSlot slot, std::string_view label, std::string_view unit, Range range,
                      std::string_view setting, int32_t setupDefault, std::optional<int32_t> factory,
                      Fill fill = Fill::SliderFirst) {
  // The slot's number is the index, so the enumerators must count from 0 in the order One, Two,
  // Three. Slot Two gives index 1 and so {10, 348}. In a constant expression an index past the end
  // is a compile error, so a fourth slot would need a position here first.
  constexpr Pos at[] = {{10, 302}, kRowTwoAt, kRowThreeAt};
  return {.slot = slot, .label = label, .unit = unit, .range = range, .setting = setting,
          .setupDefault = setupDefault, .factory = factory, .fill = fill, .at = at[size_t(slot)]};
}

// Used by the smallest, largest, dilating and eroding entries, so a new range or default applies
// to four dialogs.
constexpr RowSpec kRadiusXRow = Row(RowSlot::One, "水平半径", "像素", {1, 100}, "RadiusX", 5, 5);
constexpr RowSpec kRadiusYRow = Row(RowSlot::Two, "垂直半径", "像素", {1, 100}, "RadiusY", 5, 5);
// The upper limit must stay within eight bits, because the clustering runs cast this value to
// uint8_t.
constexpr RowSpec kClusterRow = Row(RowSlot::One, "类别数", "", {2, 10}, "Cluster", 3, 3);
// The three frequency filters with one row: the reset's cut-off is not the set-up's.
constexpr RowSpec kCutOffRow = Row(RowSlot::One, "截止频率", "", {1, 1000}, "Threshold", 250, 100, Fill::TextFirst);
// The equalisation repeats this row's range, setting and set-up default, but without a factory
// value. It shows the same stored number, so the two descriptions should change together.
constexpr RowSpec kWienerCutOff = Row(RowSlot::One, "截止频率", "", {1, 1000}, "FreThreshold", 250, 250);
constexpr RowSpec kWienerConst = Row(RowSlot::Two, "常数", "%", {1, 50}, "ConstValue", 5, 5);

// An entry with a section uses that section's stored values: Dilate shows what is kept under
// MinFilter. An entry without lastFilterName, such as Threshold or Canny, leaves the remembered
// filter alone at OK. HighPass has two ranges, up to 250 normally and up to 180 in rangeArgb. The
// hooks mark dialogs with more than plain rows, such as the texture panel or the clustering lists,
// whose choices the runs read by control name; a new entry with such a panel needs the matching
// hook.
constexpr FilterEntry kFurther[] = {
    {.key = "AddTexture", .caption = "纹理化", .widthTwips = 5650, .heightTwips = 7800,
     .rows = {Row(RowSlot::One, "缩放", "%", {50, 200}, "Zoom", 100, 100),
              Row(RowSlot::Two, "凸现", "", {1, 100}, "Level", 50, 50)},
     .places = {{Control::TexturePanel, {10, 395}}}, .hook = Hook::AddTexture, .lastFilterName = "纹理化", .run = RunAddTexture},
    {.key = "Crystalize", .caption = "晶格化", .widthTwips = 5650, .heightTwips = 5650,
     .rows = {Row(RowSlot::One, "单元格大小", "", {3, 300}, "CellSize", 10, 10)}, .lastFilterName = "晶格化",
     .run = RunCrystalize},
    {.key = "HighPass", .caption = "高反差保留", .widthTwips = 5650, .heightTwips = 5650,
     .rows = {{.slot = RowSlot::One, .label = "半径", .unit = "像素", .range = {1, 250}, .rangeArgb = Range{1, 180},
               .setting = "Radius", .setupDefault = 10, .factory = 10, .fill = Fill::TextFirst}},
     .lastFilterName = "高反差保留", .run = RunHighPass},
    {.key = "MinFilter", .caption = "最小值", .widthTwips = 5650, .heightTwips = 6350, .rows = {kRadiusXRow, kRadiusYRow},
     .lastFilterName = "最小值", .run = RunMinFilter},
    // Dilating and eroding show the radii of the smallest and largest values and keep none.
    {.key = "Dilate", .caption = "膨胀", .widthTwips = 5650, .heightTwips = 6350, .section = "MinFilter",
     .rows = {kRadiusXRow, kRadiusYRow}, .run = RunMinFilter},
    {.key = "MaxFilter", .caption = "最大值", .widthTwips = 5650, .heightTwips = 6350, .rows = {kRadiusXRow, kRadiusYRow},
     .lastFilterName = "最大值", .run = RunMaxFilter},
    {.key = "Erode", .caption = "腐蚀", .widthTwips = 5650, .heightTwips = 6350, .section = "MaxFilter",
     .rows = {kRadiusXRow, kRadiusYRow}, .run = RunMaxFilter},
    {.key = "ShowMeanSquareError", .caption = "均方差", .widthTwips = 5650, .heightTwips = 5650,
     .rows = {Row(RowSlot::One, "半径", "像素", {1, 100}, "Radius", 5, 5, Fill::TextFirst)},
     .lastFilterName = "均方差", .run = RunMeanSquareError},
    {.key = "Threshold", .caption = "自定义阈值", .widthTwips = 5650, .heightTwips = 5650,
     .rows = {Row(RowSlot::One, "阈值", "", {0, 255}, "Value", 127, 127, Fill::TextFirst)}, .run = RunThreshold},
    {.key = "BinaryzationByPTile", .caption = "P分位数法", .widthTwips = 5650, .heightTwips = 5650,
     .rows = {Row(RowSlot::One, "先验概率", "%", {0, 100}, "Tile", 50, 50, Fill::TextFirst)}, .run = RunPTile},
    {.key = "BinaryzationByBernsen", .caption = "Bernsen二值", .widthTwips = 5650, .heightTwips = 6350,
     .rows = {Row(RowSlot::One, "半径", "像素", {1, 100}, "Radius", 2, 2),
              Row(RowSlot::Two, "阈值", "色阶", {1, 255}, "Threshold", 15, 15)},
     .run = RunBernsen},
    {.key = "BinaryzationByNiblack", .caption = "Niblack二值", .widthTwips = 5650, .heightTwips = 6350,
     .rows = {Row(RowSlot::One, "半径", "像素", {1, 200}, "Radius", 15, 15),
              Row(RowSlot::Two, "系数K", "", {-100, 100}, "Cof", 10, 10)},
     .run = RunNiblack},
    {.key = "BinaryzationByKamelZhao", .caption = "KamelZhao二值", .widthTwips = 5650, .heightTwips = 6350,
     .rows = {Row(RowSlot::One, "最大笔画宽度", "像素", {1, 200}, "Radius", 5, 5),
              Row(RowSlot::Two, "阈值", "", {1, 100}, "Threshold", 20, 20)},
     .run = RunKamelZhao},
    {.key = "BinaryzationByLEVBB", .caption = "LEVBB法", .widthTwips = 5650, .heightTwips = 5650,
     .rows = {Row(RowSlot::One, "半径", "", {1, 200}, "Radius", 5, 5, Fill::TextFirst)}, .run = RunLevbb},
    {.key = "BinaryzationByWellner", .caption = "Wellner自适应二值化", .widthTwips = 5650, .heightTwips = 6350,
     .rows = {Row(RowSlot::One, "半径", "像素", {1, 200}, "Radius", 10, 10),
              Row(RowSlot::Two, "阈值", "", {0, 50}, "Threshold", 15, 15)},
     .run = RunWellner},
    {.key = "BinaryzationClearIsolatePoint", .caption = "清除孤点", .widthTwips = 5650, .heightTwips = 6350,
     .rows = {Row(RowSlot::One, "黑点数", "像素", {0, 400}, "BlackPoint", 10, 10),
              Row(RowSlot::Two, "白点数", "像素", {0, 400}, "WhitePoint", 0, 0)},
     .run = RunClearIsolatePoint},
    {.key = "Canny", .caption = "Canny算子", .widthTwips = 5750, .heightTwips = 7100,
     .rows = {Row(RowSlot::One, "高斯半径", "", {1, 50}, "Radius", 2, 2),
              Row(RowSlot::Two, "高阈值", "%", {1, 100}, "RatioHigh", 80, 80),
              Row(RowSlot::Three, "低阈值", "%", {1, 100}, "RatioLow", 40, 40)},
     .run = RunCanny},
    {.key = "HCM", .caption = "硬聚类", .widthTwips = 5750, .heightTwips = 7300, .rows = {kClusterRow},
     .places = {{Control::ClusterPanel, {10, 348}}}, .hook = Hook::Clustering, .run = RunHcm},
    {.key = "FCM", .caption = "模糊聚类", .widthTwips = 5750, .heightTwips = 7600, .rows = {kClusterRow},
     .places = {{Control::ClusterPanel, {10, 348}}}, .hook = Hook::Clustering, .run = RunFcm},
    {.key = "FFTButterworthLowPass", .caption = "布特沃斯低通滤波", .widthTwips = 5650, .heightTwips = 5650,
     .rows = {kCutOffRow}, .run = RunButterworthLowPass},
    {.key = "FFTButterworthHighPass", .caption = "布特沃斯高通滤波", .widthTwips = 5650, .heightTwips = 5650,
     .rows = {kCutOffRow}, .run = RunButterworthHighPass},
    {.key = "FFTMinPowerFilter", .caption = "最小平方滤波", .widthTwips = 5650, .heightTwips = 5650,
     .rows = {kCutOffRow}, .run = RunMinPower},
    {.key = "FFTRetrorseFilter", .caption = "无约束逆滤波", .widthTwips = 5750, .heightTwips = 7100,
     .rows = {Row(RowSlot::One, "截止频率", "", {1, 1000}, "FreThreshold", 250, 250),
              Row(RowSlot::Two, "阈值", "%", {1, 100}, "Threshold", 25, 25),
              Row(RowSlot::Three, "常数", "", {1, 100}, "ConstValue", 20, 20)},
     .run = RunRetrorse},
    {.key = "FFTWienerFilter", .caption = "有约束维纳滤波", .widthTwips = 5650, .heightTwips = 6350,
     .rows = {kWienerCutOff, kWienerConst}, .run = RunWiener},
    // The equalisation shows the constrained filter's values and has no reset of its own.
    {.key = "FFTPseFilter", .caption = "功率谱均衡", .widthTwips = 5650, .heightTwips = 6350,
     .section = "FFTWienerFilter",
     .rows = {Row(RowSlot::One, "截止频率", "", {1, 1000}, "FreThreshold", 250, std::nullopt),
              Row(RowSlot::Two, "常数", "%", {1, 50}, "ConstValue", 5, std::nullopt)},
     .run = RunPowerSpectrum},
    {.key = "SmoothSkinByHighPass", .caption = "磨皮", .widthTwips = 5650, .heightTwips = 6350,
     .rows = {Row(RowSlot::One, "半径", "", {1, 100}, "Radius", 3, 3)},
     .places = {{Control::ChannelPanel, {10, 348}}}, .hook = Hook::ChannelList, .run = RunSmoothSkinByHighPass},
};
// The structure of the entries is checked while compiling, but the captions are not compared with
// the table of filter names. A caption copied from a neighbour must be spotted by eye.
static_assert(CheckEntries(kFurther));

}  // namespace

// The array lives as long as the program, so the caller may keep the span.
std::span<const FilterEntry> FurtherKeys() { return kFurther; }

}  // namespace filterui::families
