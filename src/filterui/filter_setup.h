#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "filterui/filter_catalogue.h"
#include "platform/geometry.h"

class CImage;

// The one interpreter of the catalogue: what the preview filter dialog's controls show
// after the set-up of an entry, after an Alt reset, and what OK stores from them. It
// works on plain values; the dialog copies them into its controls and back.
namespace filterui {

// The lists of the texture, clustering and channel panels.
enum class List : uint8_t { Texture, Direction, UseChannel, IniCenter, Distance, DataSource, AntiFuzzy };
inline constexpr int kListCount = 7;

// The names under which a run finds the choices (FilterInputs::Options).
inline constexpr std::array<const char*, kGroupCount> kGroupNames = {
    "OptDirection", "OptWave",     "OptEdge",          "OptPolar",    "OptSplash",   "OptWindType",
    "OptWindDirection", "OptWindEdge", "OptNoise", "OptGridType", "OptSmear", "OptCrystal"};
inline constexpr std::array<const char*, kCheckCount> kCheckNames = {
    "ChkReflective", "ChkShadeCrossings", "ChkRoundThreads", "ChkMatchEdge", "ChkHomochromy", "ChkMasic", "ChkFadeEdge"};
inline constexpr std::array<const char*, kListCount> kListNames = {"CmbTexture",  "CmbDirection",  "CmbUseChannel",
                                                                   "CmbIniCenter", "CmbDistance", "CmbDataSource",
                                                                   "CmbAntiFuzzy"};

struct RowValues {
  bool Shown = false;
  Pos At = {};
  std::string Label = "半径：", Unit = "像素";
  filterui::Range Range = {1, 50};  // the slider's and the box's
  int32_t Slider = 1;
  std::string Text = "0";
  bool Enabled = true;
};

struct ListValues {
  bool Shown = false;
  int32_t Items = 0;   // how many of the list's items it holds
  int32_t Index = -1;  // -1: nothing selected
};

struct SetupValues {
  std::string Caption = std::string(kDesignedCaption);
  int32_t WidthTwips = kDesignedWidthTwips, HeightTwips = kDesignedHeightTwips;
  std::array<RowValues, 3> Rows;
  bool AngleShown = false;
  Pos AngleAt = {};
  std::string AngleLabel = "角度(&A):", AngleText = "0";
  double FilterAngle = 0;
  std::array<int32_t, kGroupCount> Selected{};  // button index, -1 none
  std::array<bool, kCheckCount> Ticked{};
  std::array<bool, kCheckCount> CheckEnabled{};
  std::vector<Place> Placed;  // option panels and loose boxes moved into view
  bool DotRadiusShown = false;
  std::string DotRadiusText = "0";
  bool HasCenter = false;
  int32_t CenterX = 0, CenterY = 0;
  int32_t SplashMode = 0, CellGridType = 0;
  std::array<ListValues, kListCount> Lists;
  bool TextureInvert = false;

  int32_t& Sel(Group g) { return Selected[size_t(g)]; }
  int32_t Sel(Group g) const { return Selected[size_t(g)]; }
  ListValues& ListOf(List l) { return Lists[size_t(l)]; }
  const ListValues& ListOf(List l) const { return Lists[size_t(l)]; }
};

// The stored text of a setting in the entry's section, nothing when none is stored.
using StoredText = std::function<std::optional<std::string>(std::string_view setting)>;

struct SetupContext {
  int32_t PixelFormat = 0;
  platform::Rect Bound = {};  // the bound the centre is the middle of (CentreBound)
  StoredText Stored;
};

// The bound whose middle is a filter's starting centre: that of the selected mask bytes
// (right and bottom inclusive), or, with nothing selected, 0, 0 and the mask's width and
// height, so that the centre is the middle of the picture.
platform::Rect CentreBound(const CImage& img);

// The controls as the form designed them.
SetupValues DesignedValues();
// The set-up of an entry (null: a key no entry handles keeps the designed frame). A stored
// value that cannot be read or lies outside what its control takes gives the entry's
// default, held to the row's range; no step stops the others.
SetupValues ApplySetup(const FilterEntry* entry, const SetupContext& context);
// The smear style's ranges of rows one and two; the round and square styles also bring
// larger values down into them.
void ApplySmearRanges(SetupValues& values, int32_t style);
// The Alt reset: the entry's factory values into the values shown, with the state behind
// the buttons; what has no factory value stays.
void ApplyReset(const FilterEntry& entry, const SetupContext& context, SetupValues& values);
// What OK writes into the key's section, in order. An entry that reads another key's
// section stores nothing.
std::vector<std::pair<std::string, std::string>> StoredValues(const FilterEntry& entry, const SetupValues& values,
                                                               int32_t pixelFormat);

// The texts stored in a settings section, as the dialog and the repeat read them.
StoredText StoredInSection(std::string section);
// What a run gets from the values of a set-up: the rows' slider positions, the angle box
// (the entry's default where it holds no angle), the choices by control name, the centre.
// The caller adds the image size, the colours and the texture.
FilterInputs InputsOfValues(const FilterEntry& entry, const SetupValues& values);

// The captions of the lists.
std::span<const std::string_view> ListItems(List list);

}  // namespace filterui
