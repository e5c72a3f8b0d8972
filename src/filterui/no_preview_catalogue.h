#pragma once
#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/colors.h"
#include "platform/font.h"
#include "platform/geometry.h"
#include "settings/param_row.h"

class CImage;

namespace filterui {

// The panels of the filter dialog without preview, by their index.
namespace NoPreviewPanel {
constexpr int32_t None = -1, Dice = 0, Blend = 1, Displace = 2, Offset = 3, Convolute = 4, Video = 5, Fractal = 6,
                  DeInterlace = 7, BarCodeInfo = 8, BarCodeParams = 9, NtscPal = 10, Shear = 11;
constexpr int32_t Count = 12;
}  // namespace NoPreviewPanel

// What the dialog's controls and state hold at the moment of one run, in the forms the
// operations take.
struct NoPreviewInputs {
  int32_t SliderOne = 0, SliderTwo = 0, SliderHori = 0, SliderVert = 0;
  uint8_t Opacity = 255;  // the opacity byte
  int32_t BlendMode = 0;
  uint8_t CloudSeed = 128;
  bool UseRealColor = false;
  int32_t PatternMode = 0;
  bool Additive = false, Rotated = false;
  double StartR = -0.5, StartI = 0, Radius = 2;
  int32_t FractalType = 0;
  int32_t BackAction = 1;
  std::array<int32_t, 25> Matrix{};
  int32_t Divider = 25, Offset = 0;
  int32_t GridSize = 1;
  bool ShowGrid = true;
  bool Even = false, Copy = true;
  int32_t Mode = 0, Action = 0;
  std::vector<platform::Point> ShearPoints;
  bool ShearRepeat = false;
  // The map filters.
  int32_t Horization = 0, Vertical = 0;
  bool Stretch = true, Repeat = false;
  // The bar code; X and Y its centre in image pixels.
  int32_t CodeType = 0;
  std::string Message, Description;
  int32_t MesDist = 1, DesDist = 1, NarrowBarWidth = 2, Ratio = 2, BarHeight = 50;
  int32_t X = 0, Y = 0;
  // The label's and the remark's fonts, owned by the dialog; null for the default font.
  platform::FontHandle MesFont = nullptr, DesFont = nullptr;
  COLORREF ForeColor = 0, BackColor = 0xFFFFFF;
};

struct PanelPlace {
  int32_t Panel = NoPreviewPanel::None;
  int32_t X = 0, Y = 0;
};

// A filter of the dialog without preview: caption, outer size in twips, the panels it
// shows and where, the place of the OK/Cancel column, the section its parameters live
// in, the name the repeat command learns at OK, and its run. A filter whose operation is
// not there yet has no run: the document shows the image unchanged.
struct NoPreviewEntry {
  std::string_view Key;
  std::string_view Caption;
  int32_t WidthTwips = 15450, HeightTwips = 8565;
  std::array<PanelPlace, 2> Panels = {};
  int32_t ButtonX = 0, ButtonY = 0;
  std::string_view Section;
  std::string_view LastName;  // empty: LastFilterName stays
  bool (*Run)(CImage& img, const NoPreviewInputs& in) = nullptr;
  // The filters that take a map picture run only at OK, on the map the user picks.
  bool NeedsMap = false;
  bool (*MapRun)(CImage& img, CImage& map, const NoPreviewInputs& in) = nullptr;
};

// The fourteen filters, in the order the dialog looks a key up.
std::span<const NoPreviewEntry> NoPreviewCatalogue();
// The entry of `key`, compared whole and with case, or null.
const NoPreviewEntry* FindNoPreviewFilter(std::span<const NoPreviewEntry> catalogue, std::string_view key);

// The stored values with their load defaults and ranges.
namespace NoPreviewRows {
constexpr ParamRow DisplaceHorization = Params::Integer("Displace", "Horization", 10, 0, 500);
constexpr ParamRow DisplaceVertical = Params::Integer("Displace", "Vertical", 10, 0, 500);
constexpr ParamRow DisplaceStretch = Params::Boolean("Displace", "Stretch", true);
constexpr ParamRow DisplaceRepeat = Params::Boolean("Displace", "Repeat", true);
constexpr ParamRow VariableRadiusX = Params::Integer("VariableBlur", "RadiusX", 100, 0, 500);
constexpr ParamRow VariableRadiusY = Params::Integer("VariableBlur", "RadiusY", 100, 0, 500);
constexpr ParamRow VariableStretch = Params::Boolean("VariableBlur", "Stretch", true);
constexpr ParamRow VideoPatternMode = Params::Integer("Video", "PatternMode", 0, 0, 8);
constexpr ParamRow VideoAdditive = Params::Boolean("Video", "Additive", true);
constexpr ParamRow VideoRotated = Params::Boolean("Video", "Rotated", true);
constexpr ParamRow CloudScale = Params::Integer("Cloud", "ScaleFactor", 250, 2, 1000);
constexpr ParamRow CloudPower = Params::Integer("Cloud", "Power", 50, 0, 100);
constexpr ParamRow PlasmaTurbulence = Params::Integer("Plasma", "Turbulence", 200, 1, 500);
constexpr ParamRow TerrainSlope = Params::Integer("2DTerrain", "Slope", 16, 1, 25);
constexpr ParamRow TerrainRealColor = Params::Integer("2DTerrain", "UseRealColor", 0, 0, 1);
// The blend rows of the three render keys; the section is the key's.
constexpr ParamRow BlendMode = Params::Integer("", "BlendMode", 0, 0, 31);
constexpr ParamRow Opacity = Params::Integer("", "Opacity", 100, 0, 100);
constexpr ParamRow OffsetHori = Params::Integer("Offset", "Horization", 50, -500, 500);
constexpr ParamRow OffsetVert = Params::Integer("Offset", "Vertical", 50, -500, 500);
constexpr ParamRow OffsetEdge = Params::Integer("Offset", "Edge", 1, 0, 2);
constexpr ParamRow ConvoluteCell = Params::Integer("Convolute", "Matrix", 1, -999, 999);
constexpr ParamRow ConvoluteDivider = Params::Integer("Convolute", "Divider", 25, 1, 9999);
constexpr ParamRow ConvoluteOffset = Params::Integer("Convolute", "Offset", 0, -9999, 9999);
constexpr ParamRow DiceGridSize = Params::Integer("DicePortrait", "GridSize", 1, 0, 2);
constexpr ParamRow DiceShowGrid = Params::Integer("DicePortrait", "ShowGrid", 1, 0, 1);
constexpr ParamRow DeInterlaceEven = Params::Integer("DeInterlace", "Even", 0, 0, 1);
constexpr ParamRow DeInterlaceCopy = Params::Integer("DeInterlace", "Copy", 0, 0, 1);
constexpr ParamRow NtscMode = Params::Integer("NtscAndPal", "Mode", 0, 0, 1);
constexpr ParamRow NtscAction = Params::Integer("NtscAndPal", "Action", 0, 0, 1);
}  // namespace NoPreviewRows

// ---- Lists ----

// The blend-mode list: the row is the blend code; an empty caption is a separator.
constexpr int32_t kBlendRows = 32;
std::string_view BlendModeCaption(int32_t row);
bool IsBlendSeparator(int32_t row);
// The rows a grey image cannot take.
bool BlendNeedsColour(int32_t row);
// A stored blend row as the list may show it: a separator, a row the image cannot take
// or a number outside the list gives 0 "正常".
int32_t UsableBlendRow(int32_t row, bool grey);

constexpr std::array<std::string_view, 5> kFractalTypes = {
    "标准Mandelbrot集合", "扩展Mandelbrot集合(3次方)", "扩展Mandelbrot集合(4次方)", "Julia集合", "标准Spider集合"};

struct BarCodeSymbology {
  std::string_view Caption;
  std::string_view Charset;  // the characters a text of this symbology may hold
};
constexpr std::array<BarCodeSymbology, 7> kBarCodeSymbologies = {{
    {"EAN13", "0123456789"},
    {"UPCA", "0123456789"},
    {"Code39", "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ-. $/+%*"},
    {"Code93", "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ-. $/+%*"},
    {"Postnet", "0123456789"},
    {"CodeI2of5", "0123456789"},
    {"Codabar", "0123456789-$:/.+ABCD"},
}};

// The opacity byte of a percentage: value × 255 / 100, halves to even.
uint8_t OpacityByte(int32_t percent);

}  // namespace filterui
