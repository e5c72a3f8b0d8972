/*
 * Converts between stored setting texts, the values a filter dialog shows and the inputs a run
 * takes. ApplySetup starts from the designed values and lays an entry's options, rows, angle,
 * ticks, centre and lists over them. ApplyReset then changes the same SetupValues in place, while
 * StoredValues and InputsOfValues read it out. Buttons are handled before rows in both set-up and
 * reset, because the smear style decides the range a row value is held to. Settings are read
 * through the context's Stored function, and StoredValues returns texts for its caller to write.
 */
#include "filterui/filter_setup.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "adjust/ui/number_box.h"
#include "base/pixel_math.h"
#include "filterui/angle_dial.h"
#include "image/cimage.h"
#include "image/pixel_format.h"
#include "image/selection/cselection.h"
#include "platform/settings_store.h"

namespace filterui {

namespace {

// The order of the captions in these tables is the meaning of a list index, which is also what
// gets stored. Moving an item would make settings already saved point at another choice.
constexpr std::string_view kTextureItems[] = {"砖形", "画布", "花纹钢板", "纸风车", "沙岩", "编织带",
                                              "木纹", "木地板", "鹅卵石", "水波", "纸张", "自定义"};
constexpr std::string_view kDirectionItems[] = {"下", "左下", "左", "左上", "上", "右上", "右", "右下"};
constexpr std::string_view kChannelItems[] = {"蓝色通道", "绿色通道", "红色通道"};
constexpr std::string_view kIniCenterItems[] = {"完全随机中心", "从样本随机选择", "均值-标准差", "从缩略图中获得中心"};
constexpr std::string_view kDistanceItems[] = {"Euclidean 距离", "City Block 距离", "Chess Board 距离", "魔术棒距离"};
constexpr std::string_view kDataSourceItems[] = {"RGB像素值", "不重复RGB像素值"};
constexpr std::string_view kAntiFuzzyItems[] = {"最大值", "平均值", "中间值"};

// The texture every opening starts on, whatever was used last.
constexpr int32_t kStartTexture = 2;

std::string Text(std::string_view s) { return std::string(s); }

// A stored number made whole, halves to even; nothing for a text that is no number or
// one beyond 32 bits.
std::optional<int32_t> StoredWhole(const std::optional<std::string>& text) {
  if (!text) return std::nullopt;
  const std::optional<double> v = Params::ReadRealNumber(*text);
  // The limit is tested before rounding, since a larger double would not fit the 32-bit result.
  // "2.5" gives 2 and "3.5" gives 4.
  if (!v || std::fabs(*v) > 2147483647.0) return std::nullopt;
  return RoundHalfEven(*v);
}

// A tick as stored: "1", "0", "-1" or a truth word in any case.
std::optional<bool> StoredTruth(const std::optional<std::string>& text) {
  if (!text) return std::nullopt;
  std::string word;
  // Spaces are dropped wherever they stand, so " True " and "true" read alike. Of the numbers, -1
  // counts as ticked just like 1, while 2 is unreadable and leaves the choice to the caller's
  // default.
  for (char c : *text)
    if (c != ' ') word += char(std::tolower(static_cast<unsigned char>(c)));
  if (word == "true") return true;
  if (word == "false") return false;
  const std::optional<int64_t> n = Params::ReadWholeNumber(word);
  if (!n || *n < -1 || *n > 1) return std::nullopt;
  return *n != 0;
}

// The inverted form stores "0" for a ticked box, so the truth value is flipped after reading.
// TickText makes the same flip when writing; the two must change together.
std::optional<bool> StoredTick(Stored form, const std::optional<std::string>& text) {
  const std::optional<bool> v = StoredTruth(text);
  if (!v) return std::nullopt;
  return form == Stored::TickInverted01 ? !*v : *v;
}

std::string TickText(Stored form, bool ticked) {
  switch (form) {
    case Stored::TickTruthText: return ticked ? "True" : "False";
    case Stored::TickInverted01: return ticked ? "0" : "1";
    default: return ticked ? "1" : "0";
  }
}

// The upper bound is raised to the lower one first, because std::clamp is undefined for a range
// whose maximum is below its minimum. Such a range yields its minimum.
int32_t Clamp(int32_t v, Range r) { return std::clamp(v, r.min, std::max(r.min, r.max)); }

bool IsGray(const SetupContext& c) { return c.PixelFormat == PixelFormat8bppGray; }

// The centre of the selection's bound, halves to even.
void CentreOnBound(const SetupContext& c, SetupValues& v) {
  // Summing as double keeps the half and cannot overflow: edges 0 and 101 give 50.5, which becomes
  // 50.
  v.CenterX = RoundHalfEven((double(c.Bound.Left) + c.Bound.Right) / 2.0);
  v.CenterY = RoundHalfEven((double(c.Bound.Top) + c.Bound.Bottom) / 2.0);
}

// The text and the radians describe one angle and are set together here. InputsOfValues goes by
// the text.
void SetAngle(SetupValues& v, int32_t degrees) {
  v.AngleText = std::to_string(degrees);
  v.FilterAngle = RadiansOf(degrees);
}

// Besides the button itself, this updates the mirrored field that StoredValues and InputsOfValues
// read, so a selection made by writing Selected alone would leave the mirror stale. The index is
// taken unchecked; ApplySetup tests a stored one beforehand.
void SelectButton(SetupValues& v, const OptionSpec& o, int32_t index) {
  v.Sel(o.group) = index;
  if (o.mirror == Mirror::SplashMode) v.SplashMode = index;
  if (o.mirror == Mirror::CrystalGridType) v.CellGridType = index;
  // The flat grid has no depth.
  if (o.group == Group::GridType) {
    v.Rows[1].Enabled = index != 1;
  }
}

// Styles 0 and 3 get the wide ranges, other styles the narrow ones. Row three has no range tied to
// the style, so it gives nothing and the caller keeps the entry's own range.
std::optional<Range> SmearRange(int32_t style, RowSlot slot) {
  if (slot == RowSlot::Three) return std::nullopt;
  const bool wide = style == 0 || style == 3;
  if (slot == RowSlot::One) return wide ? Range{2, 2000} : Range{2, 100};
  return wide ? Range{1, 200} : Range{1, 50};
}

void SetList(SetupValues& v, List l, int32_t items, int32_t index) {
  ListValues& list = v.ListOf(l);
  list.Shown = true;
  list.Items = items;
  list.Index = index;
}

// A stored list position, or the default where the list has no such item.
int32_t StoredIndex(const SetupContext& c, std::string_view setting, int32_t items, int32_t fallback) {
  // The fallback is returned without a check against the item count, so it must be a valid
  // position. With 4 items, a stored "4" is one too far and gives the fallback.
  const std::optional<int32_t> v = StoredWhole(c.Stored(setting));
  return v && *v >= 0 && *v < items ? *v : fallback;
}

bool IsFuzzy(const FilterEntry& e) { return e.key == "FCM"; }

// Fills the lists that belong to special panels and marks them shown. A list that is not set up
// here keeps index -1 and stays hidden, which ApplyReset relies on to leave it alone.
void SetUpHook(const FilterEntry& e, const SetupContext& c, SetupValues& v) {
  switch (e.hook) {
    case Hook::AddTexture: {
      SetList(v, List::Texture, int32_t(std::size(kTextureItems)), kStartTexture);
      SetList(v, List::Direction, 8, StoredIndex(c, "Direction", 8, 0));
      v.TextureInvert = StoredTick(Stored::Tick01, c.Stored("Invert")).value_or(false);
      break;
    }
    case Hook::Clustering: {
      // Grey images get the first two distances and one data source, both at index 0 without a
      // look at the settings. StoredValues leaves these two out for grey as well, so the colour
      // choice survives.
      if (IsGray(c)) {
        SetList(v, List::Distance, 2, 0);
        SetList(v, List::DataSource, 1, 0);
      } else {
        SetList(v, List::Distance, 4, StoredIndex(c, "Distance", 4, 0));
        SetList(v, List::DataSource, 2, StoredIndex(c, "DataSource", 2, 0));
      }
      // Starts at item 3 when nothing usable is stored, whereas a reset selects item 0.
      SetList(v, List::IniCenter, 4, StoredIndex(c, "IniCenter", 4, 3));
      if (IsFuzzy(e)) SetList(v, List::AntiFuzzy, 3, StoredIndex(c, "AntiFuzzy", 3, 0));
      break;
    }
    case Hook::ChannelList: SetList(v, List::UseChannel, 3, StoredIndex(c, "UseChannel", 3, 1)); break;
    case Hook::None:
    case Hook::SmearRanges: break;
  }
}

}  // namespace

// The spans point into constants that live as long as the program. They hold the full captions;
// ListValues::Items may be smaller, and then the first Items captions are the ones offered.
std::span<const std::string_view> ListItems(List list) {
  switch (list) {
    case List::Texture: return kTextureItems;
    case List::Direction: return kDirectionItems;
    case List::UseChannel: return kChannelItems;
    case List::IniCenter: return kIniCenterItems;
    case List::Distance: return kDistanceItems;
    case List::DataSource: return kDataSourceItems;
    case List::AntiFuzzy: return kAntiFuzzyItems;
  }
  return {};
}

SetupValues DesignedValues() {
  SetupValues v;
  for (int g = 0; g < kGroupCount; ++g) v.Selected[size_t(g)] = DesignedChoice(Group(g));
  v.CellGridType = 0;
  // A value-initialised array holds false, which would leave the boxes disabled for entries that
  // say nothing about them.
  v.CheckEnabled.fill(true);
  return v;
}

// Changes ranges and, where needed, values, but not the selected button. With the slider at 500,
// style 1 sets row one to 2..100 and brings slider and text down to 100; going back to style 0
// widens the range and leaves 100.
void ApplySmearRanges(SetupValues& v, int32_t style) {
  for (int i = 0; i < 2; ++i) {
    RowValues& row = v.Rows[size_t(i)];
    // Rows one and two have a range in any style, so the optional holds a value here.
    row.Range = *SmearRange(style, RowSlot(i));
    // Only the narrowing styles move a value; the wide ones keep what is shown.
    if (row.Slider > row.Range.max) {
      row.Slider = row.Range.max;
      row.Text = std::to_string(row.Slider);
    }
  }
}

// Builds a complete set of values from scratch, so nothing carries over from an entry shown
// before. Each stored text is judged separately, and a bad one costs that control alone its value.
SetupValues ApplySetup(const FilterEntry* entry, const SetupContext& c) {
  SetupValues v = DesignedValues();
  if (!entry) return v;
  const FilterEntry& e = *entry;
  const bool argb = c.PixelFormat == PixelFormat32bppARGB;
  v.Caption = Text(e.caption);
  v.WidthTwips = e.widthTwips;
  v.HeightTwips = e.heightTwips;
  v.Placed.assign(e.places.begin(), e.places.end());

  for (const OptionSpec& o : e.options) {
    std::optional<int32_t> index;
    if (o.form == Stored::TruthSelectsFirst) {
      // A stored truth value names the first button: true gives index 0, false gives 1. An
      // unreadable text leaves the index empty and leads to the default below.
      if (const std::optional<bool> t = StoredTruth(c.Stored(o.setting))) index = *t ? 0 : 1;
    } else {
      index = StoredWhole(c.Stored(o.setting));
    }
    if (!index || *index < 0 || *index >= ButtonCount(o.group)) index = o.setupDefault;
    SelectButton(v, o, *index);
  }
  // A group with no button selected has -1, which is raised to 0, the first wide style. The -1
  // given to other entries tells the row loop to skip the smear ranges.
  const int32_t smearStyle = e.hook == Hook::SmearRanges ? std::max(0, v.Sel(Group::Smear)) : -1;

  for (const RowSpec& def : e.rows) {
    RowValues& row = v.Rows[size_t(def.slot)];
    row.Shown = true;
    row.At = def.at;
    if (def.label != kAsForm) row.Label = Text(def.label);
    if (def.unit != kAsForm) row.Unit = Text(def.unit);
    // The range is settled before the value, as the slider is clamped to it. A smear range, where
    // there is one, replaces the entry's range, including the one for images with alpha.
    row.Range = argb && def.rangeArgb ? *def.rangeArgb : def.range;
    if (smearStyle >= 0)
      if (const std::optional<Range> r = SmearRange(smearStyle, def.slot)) row.Range = *r;
    const std::optional<std::string> stored = c.Stored(def.setting);
    if (def.fill == Fill::TextFirst) {
      // The box keeps a whole-number text as it stands, also beyond the slider's range.
      const std::optional<int32_t> n = stored ? adjust_ui::BoxInteger(*stored) : std::nullopt;
      // With a range up to 100, a stored "500" stays "500" in the box while the slider stops at
      // 100. Runs and saving go by the slider.
      row.Text = n ? *stored : std::to_string(def.setupDefault);
      row.Slider = Clamp(n.value_or(def.setupDefault), row.Range);
    } else {
      row.Slider = Clamp(StoredWhole(stored).value_or(def.setupDefault), row.Range);
      row.Text = std::to_string(row.Slider);
    }
  }

  if (e.angle) {
    v.AngleShown = true;
    v.AngleAt = e.angle->at;
    if (e.angle->label != kAsForm) v.AngleLabel = Text(e.angle->label);
    const std::optional<std::string> stored = c.Stored(e.angle->setting);
    const std::optional<int32_t> n = stored ? adjust_ui::BoxInteger(*stored) : std::nullopt;
    // An angle outside 0..359 is not wrapped: 360 gives the entry's default, not 0.
    SetAngle(v, n && *n >= 0 && *n <= 359 ? *n : e.angle->setupDefault);
  }

  for (const CheckSpec& k : e.checks) {
    const size_t i = size_t(k.box);
    // A colour-only box on a grey image stays clear; what was stored for colour is not read.
    const bool off = k.disabledOnGray && IsGray(c);
    // The default is in terms of the tick itself, also for the inverted form, because StoredTick
    // has already undone the inversion.
    v.Ticked[i] = !off && StoredTick(k.form, c.Stored(k.setting)).value_or(k.setupDefault != 0);
    v.CheckEnabled[i] = !off;
  }

  if (e.dotRadiusDefault) {
    v.DotRadiusShown = true;
    const std::optional<std::string> stored = c.Stored("DotRadius");
    const std::optional<int32_t> n = stored ? adjust_ui::BoxInteger(*stored) : std::nullopt;
    // A usable radius keeps its stored spelling. Values such as 0 or 101 are replaced by the
    // default instead of being clamped.
    v.DotRadiusText = n && *n >= 1 && *n <= 100 ? *stored : std::to_string(*e.dotRadiusDefault);
  }

  if (e.hasCenter) {
    v.HasCenter = true;
    // The centre comes from the current bound and is not read from the settings.
    CentreOnBound(c, v);
  }
  SetUpHook(e, c, v);
  return v;
}

// Works on values that ApplySetup has already filled, since the row ranges it clamps to were put
// there. Stored settings are not read, and parts without a factory value keep what the user has
// set.
void ApplyReset(const FilterEntry& e, const SetupContext& c, SetupValues& v) {
  // Buttons first: the smear style sets the ranges the row values then keep to.
  for (const OptionSpec& o : e.options) {
    if (!o.factory) continue;
    SelectButton(v, o, *o.factory);
    // SelectButton does not touch the ranges, so the new style's limits have to be applied
    // separately. This also brings down rows that have no factory value of their own.
    if (o.group == Group::Smear) ApplySmearRanges(v, *o.factory);
  }
  for (const RowSpec& def : e.rows) {
    if (!def.factory) continue;
    RowValues& row = v.Rows[size_t(def.slot)];
    row.Slider = Clamp(*def.factory, row.Range);
    row.Text = std::to_string(row.Slider);
  }
  if (e.angle && e.angle->factory) SetAngle(v, *e.angle->factory);
  for (const CheckSpec& k : e.checks) {
    const size_t i = size_t(k.box);
    if (k.disabledOnGray && IsGray(c)) {
      v.CheckEnabled[i] = false;  // the tick stays as it is
    } else if (k.factory) {
      v.Ticked[i] = *k.factory != 0;
    }
  }
  if (e.dotRadiusFactory) v.DotRadiusText = std::to_string(*e.dotRadiusFactory);
  // Some entries keep the centre the user picked; the others go back to the middle of the bound in
  // the context.
  if (e.hasCenter && !e.keepCenterOnReset) CentreOnBound(c, v);
  switch (e.hook) {
    case Hook::AddTexture:
      v.ListOf(List::Texture).Index = kStartTexture;
      v.ListOf(List::Direction).Index = 0;
      v.TextureInvert = false;
      break;
    case Hook::Clustering:
      // The fuzzy list is hidden for entries other than "FCM"; skipping hidden lists leaves its
      // index at -1.
      for (List l : {List::IniCenter, List::Distance, List::DataSource, List::AntiFuzzy})
        if (v.ListOf(l).Shown) v.ListOf(l).Index = 0;
      break;
    case Hook::ChannelList: v.ListOf(List::UseChannel).Index = 1; break;
    case Hook::None:
    case Hook::SmearRanges: break;
  }
}

// Writes the forms ApplySetup reads, under the same setting names, so a change to one side needs
// the matching change on the other.
std::vector<std::pair<std::string, std::string>> StoredValues(const FilterEntry& e, const SetupValues& v,
                                                               int32_t pixelFormat) {
  std::vector<std::pair<std::string, std::string>> out;
  if (!e.section.empty()) return out;
  auto put = [&out](std::string_view key, std::string value) { out.emplace_back(std::string(key), std::move(value)); };
  // The slider is stored, not the box text, so a typed value beyond the range is saved as the
  // limit it was held to.
  for (const RowSpec& def : e.rows) put(def.setting, std::to_string(v.Rows[size_t(def.slot)].Slider));
  if (e.angle) put(e.angle->setting, v.AngleText);
  for (const OptionSpec& o : e.options) {
    int32_t index = v.Sel(o.group);
    // For mirrored groups the mirror is what gets saved, in place of the selected button.
    if (o.mirror == Mirror::SplashMode) index = v.SplashMode;
    if (o.mirror == Mirror::CrystalGridType) index = v.CellGridType;
    // Reverses the reading in ApplySetup: index 0 is "True" and any other, -1 included, is
    // "False".
    if (o.form == Stored::TruthSelectsFirst)
      put(o.setting, index == 0 ? "True" : "False");
    else
      put(o.setting, std::to_string(index));
  }
  for (const CheckSpec& k : e.checks) put(k.setting, TickText(k.form, v.Ticked[size_t(k.box)]));
  if (e.dotRadiusDefault) put("DotRadius", v.DotRadiusText);
  auto putList = [&](std::string_view key, List l) { put(key, std::to_string(v.ListOf(l).Index)); };
  switch (e.hook) {
    case Hook::AddTexture:
      putList("Direction", List::Direction);
      put("Invert", v.TextureInvert ? "1" : "0");
      putList("TextureIndex", List::Texture);
      break;
    case Hook::Clustering:
      putList("IniCenter", List::IniCenter);
      if (IsFuzzy(e)) putList("AntiFuzzy", List::AntiFuzzy);
      // A grey image offers fewer distances and sources: what was stored for colour stays.
      if (pixelFormat != PixelFormat8bppGray) {
        putList("Distance", List::Distance);
        putList("DataSource", List::DataSource);
      }
      break;
    case Hook::ChannelList: putList("UseChannel", List::UseChannel); break;
    case Hook::None:
    case Hook::SmearRanges: break;
  }
  return out;
}

// The returned function owns its copy of the section name and may outlive the caller's string. It
// asks the store anew on each call, so later changes to the settings are seen.
StoredText StoredInSection(std::string section) {
  return [section = std::move(section)](std::string_view setting) -> std::optional<std::string> {
    // A text no store can hold marks a setting that is not there.
    static const std::string kMissing = "\x01";
    std::string text = platform::SettingsStore::GetSetting(section, std::string(setting), kMissing);
    // An empty stored text is passed on as text; whether it is usable is left to the reader of
    // that setting.
    if (text == kMissing) return std::nullopt;
    return text;
  };
}

platform::Rect CentreBound(const CImage& img) {
  const CSelection* selection = img.Selection();
  // Edges taken from a selection are inclusive, so 10 and 20 centre at 15. A selection object in
  // its default state counts as nothing selected.
  if (selection && !selection->UseDefaultSetting()) {
    platform::Rect bound;
    img.GetSelectionBoundRect(bound);
    return bound;
  }
  // Nothing selected: the mask's own size, not its last pixel, so that a 102 x 62
  // picture is centred at (51, 31).
  if (selection) return {0, 0, selection->Width(), selection->Height()};
  return {0, 0, img.Width(), img.Height()};
}

// Gathers one run's inputs from the values alone, without reading settings or the image.
FilterInputs InputsOfValues(const FilterEntry& entry, const SetupValues& values) {
  FilterInputs in;
  in.S1 = values.Rows[0].Slider;
  in.S2 = values.Rows[1].Slider;
  in.S3 = values.Rows[2].Slider;
  const std::optional<int32_t> angle = adjust_ui::BoxInteger(values.AngleText);
  // The text in the angle box wins if it is a whole number from 0 to 359. Otherwise the entry's
  // default is used, or 0 for an entry without an angle.
  in.Angle = angle && *angle >= 0 && *angle <= 359 ? *angle : entry.angle ? entry.angle->setupDefault : 0;
  in.CenterX = values.CenterX;
  in.CenterY = values.CenterY;
  // Names and values are paired by position, so the name tables must follow the order of their
  // enums. A group or list with nothing selected passes on -1, which differs from the 0 that
  // FilterInputs::Option gives for an unknown name.
  for (size_t g = 0; g < kGroupNames.size(); ++g) in.Options[kGroupNames[g]] = values.Selected[g];
  for (size_t c = 0; c < kCheckNames.size(); ++c) in.Options[kCheckNames[c]] = values.Ticked[c] ? 1 : 0;
  for (size_t l = 0; l < kListNames.size(); ++l) in.Options[kListNames[l]] = values.Lists[l].Index;
  in.Options["ChkTextureInvert"] = values.TextureInvert ? 1 : 0;
  in.Options["SplashMode"] = values.SplashMode;
  in.Options["CellGridType"] = values.CellGridType;
  // The radius is not held to 1..100 here; text that is no whole number gives 0.
  in.DotRadius = adjust_ui::BoxInteger(values.DotRadiusText).value_or(0);
  return in;
}

}  // namespace filterui
