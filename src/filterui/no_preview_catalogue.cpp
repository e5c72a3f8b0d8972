#include "filterui/no_preview_catalogue.h"

#include "base/pixel_math.h"
#include "filterui/catalogue_captions.h"
#include "image/cimage.h"

namespace filterui {

namespace {

namespace P = NoPreviewPanel;

bool RunPlasma(CImage& img, const NoPreviewInputs& in) {
  return img.Plasma(in.SliderOne / 100.0, in.Opacity, in.BlendMode);
}

bool RunTerrain(CImage& img, const NoPreviewInputs& in) {
  return img.Generator2DTerrain(in.SliderOne, in.UseRealColor, in.Opacity, in.BlendMode, in.BackColor, in.ForeColor);
}

// The Julia constant and the iteration limit are fixed; the view is the dialog's.
bool RunFractal(CImage& img, const NoPreviewInputs& in) {
  return img.Fractal(in.StartR, in.StartI, -0.81442, 0.19633, in.Radius, 100, in.BackColor, in.FractalType);
}

// The repeat flag is the second option, "重复边缘像素"; the first wraps.
bool RunShear(CImage& img, const NoPreviewInputs& in) { return img.Shear(in.ShearPoints, in.ShearRepeat); }

// The quiet zone is always 4 pixels, grown by the operation where the symbology needs more.
bool RunBarCode(CImage& img, const NoPreviewInputs& in) {
  return img.GenerateBarCode(in.CodeType, in.Message, in.MesDist, in.Description, in.DesDist, in.NarrowBarWidth,
                             in.Ratio, in.BarHeight, 4, in.MesFont, in.DesFont, in.X, in.Y);
}

// The map filters run at OK on the picture the user picked.
bool RunDisplace(CImage& img, CImage& map, const NoPreviewInputs& in) {
  img.Displace(map, in.Horization, in.Vertical, in.Stretch, in.Repeat);
  return true;
}

bool RunVariableBlur(CImage& img, CImage& map, const NoPreviewInputs& in) {
  img.VariableBlur(map, in.Horization, in.Vertical, in.Stretch);
  return true;
}

bool RunDice(CImage& img, const NoPreviewInputs& in) {
  return img.DicePortrait(in.ForeColor, in.BackColor, in.GridSize, in.ShowGrid);
}

// ---- The runs of the cloud, video, offset, kernel, de-interlace and broadcast keys ----

bool RunCloud(CImage& img, const NoPreviewInputs& in) {
  return img.Clouds(in.SliderOne, float(in.SliderTwo) / 100.0f, uint8_t(in.CloudSeed % 256), in.Opacity,
                    in.BlendMode, in.BackColor, in.ForeColor);
}

bool RunVideo(CImage& img, const NoPreviewInputs& in) {
  int32_t pattern = in.PatternMode;
  bool additive = in.Additive, rotated = in.Rotated;
  return img.Video(pattern, additive, rotated);
}

// The fill of the uncovered part is the background colour.
bool RunOffset(CImage& img, const NoPreviewInputs& in) {
  int32_t hori = in.SliderHori, vert = in.SliderVert, action = in.BackAction, color = int32_t(in.BackColor);
  return img.Offset(hori, vert, action, color);
}

// Cell k of the boxes is row k div 5, column k mod 5 of the kernel.
bool RunConvolute(CImage& img, const NoPreviewInputs& in) {
  if (in.Divider == 0) return false;
  int32_t matrix[5][5];
  for (size_t k = 0; k < in.Matrix.size(); ++k) matrix[k / 5][k % 5] = in.Matrix[k];
  int32_t offset = in.Offset, divider = in.Divider;
  return img.Convolute(matrix, offset, divider);
}

bool RunDeInterlace(CImage& img, const NoPreviewInputs& in) {
  bool even = in.Even, copy = in.Copy;
  return img.DeInterlace(even, copy);
}

bool RunNtscAndPal(CImage& img, const NoPreviewInputs& in) {
  int32_t mode = in.Mode, action = in.Action;
  return img.NtscAndPal(mode, action);
}

// ---- end of those runs ----

// The dialog's title and the name the repeat learns at OK (where it learns one) come from
// the one table of filter names.
consteval NoPreviewEntry Named(NoPreviewEntry e, bool learns = true) {
  e.Caption = DialogCaption(e.Key);
  if (learns) e.LastName = RepeatName(e.Key);
  return e;
}

// Sizes in twips, places in pixels. The operations join their rows as they come.
constexpr NoPreviewEntry kEntries[] = {
    Named({"DisPlace", "", 6255, 2350, {{{P::Displace, 0, 0}}}, 320, 0, "Displace", "", nullptr, true, RunDisplace}),
    Named({"VariableBlur", "", 6255, 2350, {{{P::Displace, 0, 0}}}, 320, 0, "VariableBlur", "", nullptr, true,
           RunVariableBlur}),
    Named({"Video", "", 4700, 3700, {{{P::Video, 0, 0}}}, 222, 0, "Video", "", RunVideo}),
    Named({"Cloud", "", 5000, 3300, {{{P::Blend, 0, 0}}}, 240, 0, "Cloud", "", RunCloud}),
    Named({"Plasma", "", 5000, 2400, {{{P::Blend, 0, 0}}}, 240, 0, "Plasma", "", RunPlasma}),
    Named({"2DTerrain", "", 5000, 2400, {{{P::Blend, 0, 0}}}, 240, 0, "2DTerrain", "", RunTerrain}),
    Named({"Offset", "", 5000, 3600, {{{P::Offset, 0, 0}}}, 236, 0, "Offset", "", RunOffset}),
    Named({"Convolute", "", 6000, 3435, {{{P::Convolute, 0, 0}}}, 304, 0, "Convolute", "", RunConvolute}),
    Named({"Fractal", "", 5930, 2200, {{{P::Fractal, 0, 0}}}, 307, 0, "Fractal", "", RunFractal}),
    Named({"BarCode", "", 8950, 3600, {{{P::BarCodeInfo, 10, 10}, {P::BarCodeParams, 250, 10}}}, 500, 0, "", "",
           RunBarCode},
          false),
    Named({"DicePortrait", "", 4700, 2150, {{{P::Dice, 8, 8}}}, 220, 8, "DicePortrait", "", RunDice}, false),
    Named({"DeInterlace", "", 3885, 2865, {{{P::DeInterlace, 0, 0}}}, 168, 0, "DeInterlace", "", RunDeInterlace}),
    Named({"NtscAndPal", "", 4800, 2050, {{{P::NtscPal, 12, 6}}}, 230, 0, "NtscAndPal", "", RunNtscAndPal}),
    Named({"Shear", "", 5715, 5580, {{{P::Shear, 8, 275}}}, 280, 8, "Shear", "", RunShear}),
};

constexpr std::array<std::string_view, kBlendRows> kBlendCaptions = {
    "正常", "溶解", "",     "变暗", "正片叠底", "颜色加深", "线性加深", "深色", "",     "变亮", "滤色",
    "颜色减淡", "线性减淡", "浅色", "", "叠加", "柔光", "强光", "亮光", "线性光", "点光", "实色混合",
    "",     "差值", "排除", "减去", "划分", "",     "色相", "饱和度", "颜色", "明度"};

}  // namespace

std::span<const NoPreviewEntry> NoPreviewCatalogue() { return kEntries; }

const NoPreviewEntry* FindNoPreviewFilter(std::span<const NoPreviewEntry> catalogue, std::string_view key) {
  for (const NoPreviewEntry& e : catalogue)
    if (e.Key == key) return &e;
  return nullptr;
}

std::string_view BlendModeCaption(int32_t row) {
  return row >= 0 && row < kBlendRows ? kBlendCaptions[size_t(row)] : std::string_view();
}

bool IsBlendSeparator(int32_t row) { return BlendModeCaption(row).empty(); }

bool BlendNeedsColour(int32_t row) { return row == 7 || row == 13 || (row >= 28 && row <= 31); }

int32_t UsableBlendRow(int32_t row, bool grey) {
  if (IsBlendSeparator(row) || (grey && BlendNeedsColour(row))) return 0;
  return row;
}

uint8_t OpacityByte(int32_t percent) {
  return ClampToByte(RoundHalfEven(double(Clamp(percent, 0, 100)) * 255.0 / 100.0));
}

}  // namespace filterui
