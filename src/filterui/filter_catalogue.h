#pragma once
#include <array>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <span>
#include <string_view>

#include "filterui/filter_inputs.h"
#include "settings/param_row.h"

class CImage;

// The set-up of the preview filter dialog as data: one entry per filter key, read by one
// interpreter (filter_setup.h) for the set-up, the stored values of OK and the Alt reset.
namespace filterui {

// A caption that stays as the form designed it ("半径：", "像素").
inline constexpr std::string_view kAsForm = "\x1f";

struct Range {
  int32_t min = 0, max = 0;
};
struct Pos {
  int16_t x = 0, y = 0;
};

enum class RowSlot : uint8_t { One, Two, Three };
// Slider first: the stored number goes to the slider, the box shows what it kept.
// Text first: the stored text goes to the box, which keeps it even where the slider clamps.
enum class Fill : uint8_t { SliderFirst, TextFirst };
// How a value is kept in the settings store. In the dialog a value is always a button
// index or a tick.
enum class Stored : uint8_t {
  Int,                // decimal index or tick, "1"/"0"
  Tick01,             // "1" ticked, "0" clear
  TickTruthText,      // "True" ticked, "False" clear
  TickInverted01,     // "0" ticked, "1" clear
  TruthSelectsFirst,  // "True" selects the first button, "False" any other
};

struct RowSpec {
  RowSlot slot = RowSlot::One;
  std::string_view label = kAsForm, unit = kAsForm;  // "" sets an empty unit
  Range range = {};
  std::optional<Range> rangeArgb = {};  // instead of range on 32-bit ARGB images
  std::string_view setting = {};
  int32_t setupDefault = 0;
  std::optional<int32_t> factory = {};  // the Alt reset's value; none: the reset leaves the row
  std::optional<int32_t> repeatDefault = {};
  Fill fill = Fill::SliderFirst;
  Pos at = {10, 302};
};

struct AngleSpec {
  std::string_view label = kAsForm, setting = "Angle";
  int32_t setupDefault = 0;
  std::optional<int32_t> factory = {};
  Pos at = {10, 300};
};

// The option-button groups of the dialog, each in its own panel.
enum class Group : uint8_t { Direction, Wave, Edge, Polar, Splash, WindType, WindDirection, WindEdge, Noise, GridType, Smear, Crystal };
inline constexpr int kGroupCount = 12;
// The dialog field that follows a group's selection (the run reads the field).
enum class Mirror : uint8_t { None, SplashMode, CrystalGridType };

struct OptionSpec {
  Group group = Group::Direction;
  std::string_view setting = {};
  Stored form = Stored::Int;
  int32_t setupDefault = 0;
  std::optional<int32_t> factory = {};
  Mirror mirror = Mirror::None;
};

enum class Check : uint8_t { Reflective, ShadeCrossings, RoundThreads, MatchEdge, Homochromy, Masic, FadeEdge };
inline constexpr int kCheckCount = 7;

struct CheckSpec {
  Check box = Check::Reflective;
  std::string_view setting = {};
  Stored form = Stored::Tick01;
  int32_t setupDefault = 0;
  std::optional<int32_t> factory = {};
  bool disabledOnGray = false;
};

// What an entry moves into view besides its rows and angle: the option panels
// (PicPanel(1) .. PicPanel(15)) and the check boxes that stand on the form.
enum class Control : uint8_t {
  GridTypePanel = 1,  // PicPanel(1)
  SplashPanel,        // PicPanel(2)
  WindPanel,          // PicPanel(3)
  NoisePanel,         // PicPanel(4)
  DirectionPanel,     // PicPanel(5)
  PolarPanel,         // PicPanel(6)
  WavePanel,          // PicPanel(7)
  EdgePanel,          // PicPanel(8)
  WeavePanel,         // PicPanel(9)
  SmearPanel,         // PicPanel(10)
  CrystalPanel,       // PicPanel(11)
  DotRadiusPanel,     // PicPanel(12)
  ClusterPanel,       // PicPanel(13)
  ChannelPanel,       // PicPanel(14)
  TexturePanel,       // PicPanel(15)
  ChkMatchEdge,
  ChkFadeEdge,
  ChkReflective,
  ChkMasic,
  ChkHomochromy,
};
inline constexpr int kPanelCount = 16;  // PicPanel(0) is the angle panel

struct Place {
  Control what = Control::PolarPanel;
  Pos at = {};
};

// The parts of a set-up that are code, not data.
enum class Hook : uint8_t { None, SmearRanges, AddTexture, Clustering, ChannelList };

// A fixed-capacity list that constant tables can hold.
template <class T, std::size_t N>
struct Few {
  std::array<T, N> v{};
  uint8_t n = 0;
  constexpr Few() = default;
  constexpr Few(std::initializer_list<T> l) {
    for (const T& t : l) v[n++] = t;
  }
  constexpr const T* begin() const { return v.data(); }
  constexpr const T* end() const { return v.data() + n; }
  constexpr std::size_t size() const { return n; }
  constexpr bool empty() const { return n == 0; }
};

using RunFilter = bool (*)(CImage& img, const FilterInputs& in);

struct FilterEntry {
  std::string_view key, caption;
  int32_t widthTwips = 0, heightTwips = 0;
  std::string_view section = {};  // empty: the key; another key's section is read, not written
  Few<RowSpec, 3> rows = {};
  std::optional<AngleSpec> angle = {};
  Few<OptionSpec, 3> options = {};
  Few<CheckSpec, 2> checks = {};
  Few<Place, 4> places = {};
  std::optional<int32_t> dotRadiusDefault = {};  // the dot-radius box, a text-only row
  std::optional<int32_t> dotRadiusFactory = {};
  bool hasCenter = false;
  bool keepCenterOnReset = false;
  Hook hook = Hook::None;
  std::string_view lastFilterName = {};  // empty: OK leaves LastFilterName
  // Nothing runs for a filter whose operation is not there yet: the preview shows the
  // image unchanged.
  RunFilter run = nullptr;

  constexpr std::string_view Section() const { return section.empty() ? key : section; }
};

// The designed frame: the caption and outer size a key without an entry keeps, and the
// client size an outer size in twips leaves (15 twips a pixel, less the borders).
inline constexpr std::string_view kDesignedCaption = "滤镜";
inline constexpr int32_t kDesignedWidthTwips = 13440, kDesignedHeightTwips = 8580;
constexpr int32_t ClientWidth(int32_t twips) { return twips / 15 - 6; }
constexpr int32_t ClientHeight(int32_t twips) { return twips / 15 - 26; }

// Designed sizes of the movable controls, for the fit check. The list panels count to
// the end of their contents: their designed lower parts are empty. The splash, wind,
// grid-type, smear and weave panels count to the end of their buttons: their frames run on past
// the right edge of the dialogs that show them, and the dialog narrows them to its client
// area; so do the fading box of the cell dialogs and the dot-radius panel, which count to
// the end of their caption and box.
constexpr Pos DesignedSize(Control c) {
  switch (c) {
    case Control::GridTypePanel: return {92, 85};
    case Control::SplashPanel: return {90, 142};
    case Control::WindPanel: return {92, 263};
    case Control::NoisePanel: return {261, 59};
    case Control::DirectionPanel: return {89, 71};
    case Control::PolarPanel: return {169, 73};
    case Control::WavePanel: return {88, 71};
    case Control::EdgePanel: return {89, 73};
    case Control::WeavePanel: return {87, 65};
    case Control::SmearPanel: return {89, 157};
    case Control::CrystalPanel: return {97, 117};
    case Control::DotRadiusPanel: return {78, 33};
    case Control::ClusterPanel: return {265, 112};
    case Control::ChannelPanel: return {265, 41};
    case Control::TexturePanel: return {257, 92};
    case Control::ChkMatchEdge: return {145, 17};
    case Control::ChkFadeEdge: return {94, 21};
    case Control::ChkReflective: return {84, 20};
    case Control::ChkMasic: return {125, 21};
    case Control::ChkHomochromy: return {256, 17};
  }
  return {};
}
inline constexpr Pos kRowSize = {259, 46}, kAngleSize = {229, 37};

namespace detail {
constexpr bool Inside(Pos at, Pos size, int32_t w, int32_t h) {
  return at.x >= 0 && at.y >= 0 && at.x + size.x <= w && at.y + size.y <= h;
}
constexpr bool RangeOk(Range r) { return r.min <= r.max; }
}  // namespace detail

// The checks every table passes at compile time: keys unique, row slots unique within
// an entry, every range ordered, every placed control inside the client area. A default
// may lie outside its range (the slider then clamps it).
constexpr bool CheckEntries(std::span<const FilterEntry> entries) {
  for (std::size_t i = 0; i < entries.size(); ++i) {
    const FilterEntry& e = entries[i];
    if (e.key.empty() || e.widthTwips <= 0 || e.heightTwips <= 0) return false;
    for (std::size_t j = i + 1; j < entries.size(); ++j)
      if (entries[j].key == e.key) return false;
    const int32_t w = ClientWidth(e.widthTwips), h = ClientHeight(e.heightTwips);
    for (const RowSpec* r = e.rows.begin(); r != e.rows.end(); ++r) {
      for (const RowSpec* s = r + 1; s != e.rows.end(); ++s)
        if (s->slot == r->slot) return false;
      if (!detail::RangeOk(r->range) || (r->rangeArgb && !detail::RangeOk(*r->rangeArgb))) return false;
      if (r->setting.empty() || !detail::Inside(r->at, kRowSize, w, h)) return false;
    }
    if (e.angle && !detail::Inside(e.angle->at, kAngleSize, w, h)) return false;
    for (const Place& p : e.places)
      if (!detail::Inside(p.at, DesignedSize(p.what), w, h)) return false;
    for (const OptionSpec* o = e.options.begin(); o != e.options.end(); ++o)
      for (const OptionSpec* q = o + 1; q != e.options.end(); ++q)
        if (q->group == o->group) return false;
  }
  return true;
}

// Every entry known so far, all families.
std::span<const FilterEntry> FilterCatalogue();
// The entry of `key` (compared exactly), or null.
const FilterEntry* FindFilter(std::span<const FilterEntry> catalogue, std::string_view key);

// A row as a parameter row of the settings (section, setting, default, range), for
// readers of the stored values outside the dialog.
ParamRow RowParam(const FilterEntry& entry, const RowSpec& row, bool argb);

// The option buttons per group and their captions, as the form has them.
int32_t ButtonCount(Group g);
// The button selected in the form, -1 for none.
int32_t DesignedChoice(Group g);

}  // namespace filterui
