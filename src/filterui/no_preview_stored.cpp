/*
 * Rebuilds a filter's run inputs from the settings store without the dialog being open.
 * StoredNoPreviewInputs picks a branch by the entry's key and fills just the fields that filter
 * uses, leaving the others at their defaults. Every value passes through StoredText, which tells
 * an absent setting from an empty one; the typed readers above it then decide between clamping,
 * falling back to a default and refusing. Some rows are read from their own section and others
 * from the entry's, so the section argument matters when a row is added.
 */
#include "filterui/no_preview_stored.h"

#include <cmath>

#include "base/pixel_math.h"
#include "filterui/filter_pictures.h"
#include "platform/rnd.h"
#include "platform/settings_store.h"

namespace filterui {

namespace {

namespace SS = platform::SettingsStore;
namespace R = NoPreviewRows;

// What the dialog keeps beside its controls and reads nowhere at load; OK stores it for
// the repeat.
constexpr ParamRow kFractalType = Params::Integer("Fractal", "Type", 0, 0, int32_t(kFractalTypes.size()) - 1);
constexpr ParamRow kShearRepeat = Params::Boolean("Shear", "Repeat", true);
// A stored count outside this range makes the whole stored curve unusable; it is not cut down to
// fit.
constexpr int32_t kFewestShearPoints = 2, kMostShearPoints = 16;
// The view the repeat takes where the dialog stored none (the dialog itself opens on
// -0.5 for the standard set).
constexpr double kStartR = 0, kStartI = 0, kRadius = 2;

// A text no store can hold marks a setting that is not there.
const std::string kMissing = "\x01";

// The marker is passed as the store's default, so getting it back means the key is absent. A
// stored empty text is returned as an empty string, a difference StoredKernel depends on.
std::optional<std::string> StoredText(std::string_view section, std::string_view key) {
  std::string text = SS::GetSetting(std::string(section), std::string(key), kMissing);
  if (text == kMissing) return std::nullopt;
  return text;
}

// Here absent and empty settings become the same empty text. Callers that must tell them apart use
// StoredText directly.
std::string Stored(std::string_view section, const ParamRow& row) {
  return StoredText(section.empty() ? row.Section : section, row.Key).value_or("");
}

double StoredReal(std::string_view section, std::string_view key, double fallback) {
  const std::optional<std::string> text = StoredText(section, key);
  const std::optional<double> v = text ? Params::ReadRealNumber(*text) : std::nullopt;
  // Infinities and NaN are refused along with unreadable text, so the fractal view is built from
  // finite numbers.
  return v && std::isfinite(*v) ? *v : fallback;
}

// The points 1 .. PointCount as OK stored them (slot 0 holds none); anything the curve
// editor cannot make, the straight curve.
std::vector<platform::Point> StoredShearPoints(std::string_view section) {
  // An absent key counts as 0, while a text that is no whole number gives nothing. An absent
  // PointCount thus fails the minimum of 2, and an absent CtlPointX1 puts that point in column 0.
  const auto whole = [section](const std::string& key) -> std::optional<int64_t> {
    const std::optional<std::string> text = StoredText(section, key);
    return text ? Params::ReadWholeNumber(*text) : std::optional<int64_t>(0);
  };
  const std::optional<int64_t> count = whole("PointCount");
  if (!count || *count < kFewestShearPoints || *count > kMostShearPoints) return StraightShearCurve();
  std::vector<platform::Point> points;
  // The keys count from 1 but the result has no filler entry: point i lands at index i - 1, unlike
  // in ShearCurveState.
  for (int64_t i = 1; i <= *count; ++i) {
    const std::optional<int64_t> x = whole("CtlPointX" + std::to_string(i));
    const std::optional<int64_t> y = whole("CtlPointY" + std::to_string(i));
    if (!x || !y || *x < 0 || *x > 255 || *y < 0 || *y > 255) return StraightShearCurve();
    // Rows must strictly ascend. Stored rows 0, 90, 90, 255 fail at the third point, and the
    // straight curve replaces all of them.
    if (!points.empty() && *y <= points.back().Y) return StraightShearCurve();
    points.push_back({int32_t(*x), int32_t(*y)});
  }
  return points;
}

// The kernel as OK stored the boxes' texts: an empty box counted as 0 in that run, a
// cell never stored takes the load default.
void StoredKernel(std::string_view section, NoPreviewInputs& in) {
  for (size_t i = 0; i < in.Matrix.size(); ++i) {
    // One row describes every cell: its range and default are kept, and just the key is replaced,
    // running from Matrix0 upwards.
    ParamRow cell = R::ConvoluteCell;
    const std::string name = "Matrix" + std::to_string(i);
    cell.Key = name;
    const std::optional<std::string> text = StoredText(section, name);
    // The empty text has to be caught before StoredInt, which would see no number in it and return
    // the default instead of 0.
    in.Matrix[i] = text && text->empty() ? 0 : StoredInt(cell, section);
  }
}

}  // namespace

int32_t StoredInt(const ParamRow& row, std::string_view section) {
  const std::optional<int64_t> v = Params::ReadWholeNumber(Stored(section, row));
  if (!v) return row.IntDefault();
  // Clamping happens in 64 bits before the cast, so a huge stored number ends at the row's limit
  // and does not wrap.
  return int32_t(Clamp<int64_t>(*v, int64_t(row.Minimum), int64_t(row.Maximum)));
}

int32_t StoredChoice(const ParamRow& row, std::string_view section) {
  const std::optional<int64_t> v = Params::ReadWholeNumber(Stored(section, row));
  // A choice names a button, so the nearest valid one would be arbitrary. For a row of range 0 to
  // 2, a stored 7 gives the default here, where StoredInt would give 2.
  if (!v || *v < int64_t(row.Minimum) || *v > int64_t(row.Maximum)) return row.IntDefault();
  return int32_t(*v);
}

// Reads from the row's own section and accepts boolean rows only: std::get throws if the parsed
// value holds another type.
bool StoredBool(const ParamRow& row) {
  const std::optional<ParamValue> v = Params::ParseParam(row, Stored({}, row));
  return v ? std::get<bool>(*v) : row.BoolDefault();
}

std::vector<platform::Point> StraightShearCurve() { return {{127, 0}, {127, 255}}; }

// Keys are compared exactly, including case. A key that matches no branch still yields inputs, all
// at their defaults; an empty result comes only from the Convolute divider.
std::optional<NoPreviewInputs> StoredNoPreviewInputs(const NoPreviewEntry& entry, bool grey) {
  NoPreviewInputs in;
  const std::string_view key = entry.Key, section = entry.Section;
  if (key == "DisPlace" || key == "VariableBlur") {
    const bool displace = key == "DisPlace";
    in.Horization = StoredInt(displace ? R::DisplaceHorization : R::VariableRadiusX);
    in.Vertical = StoredInt(displace ? R::DisplaceVertical : R::VariableRadiusY);
    in.Stretch = StoredBool(displace ? R::DisplaceStretch : R::VariableStretch);
    // Repeat exists for DisPlace alone; for VariableBlur it stays false and no setting is read.
    in.Repeat = displace && StoredBool(R::DisplaceRepeat);
  } else if (key == "Video") {
    in.PatternMode = StoredChoice(R::VideoPatternMode);
    in.Additive = StoredBool(R::VideoAdditive);
    in.Rotated = StoredBool(R::VideoRotated);
  } else if (key == "Cloud" || key == "Plasma" || key == "2DTerrain") {
    const bool cloud = key == "Cloud";
    in.SliderOne = StoredInt(cloud ? R::CloudScale : key == "Plasma" ? R::PlasmaTurbulence : R::TerrainSlope);
    if (cloud) {
      in.SliderTwo = StoredInt(R::CloudPower);
      // The seed the dialog drew is not kept: a fresh one, a whole byte.
      in.CloudSeed = uint8_t(std::min(255.0, std::floor(platform::Rnd::Next() * 256.0)));
    }
    in.UseRealColor = key == "2DTerrain" && StoredChoice(R::TerrainRealColor) == 1;
    // Blend mode and opacity are shared rows, read from the entry's section so that each of the
    // three filters keeps its own values. The mode is then fitted to the list a grey document
    // offers.
    in.BlendMode = UsableBlendRow(StoredChoice(R::BlendMode, section), grey);
    in.Opacity = OpacityByte(StoredInt(R::Opacity, section));
  } else if (key == "Offset") {
    in.SliderHori = StoredInt(R::OffsetHori);
    in.SliderVert = StoredInt(R::OffsetVert);
    in.BackAction = StoredChoice(R::OffsetEdge);
  } else if (key == "Convolute") {
    StoredKernel(section, in);
    // The divider is examined as stored first, because StoredInt holds it to the row's range and a
    // 0 might no longer be visible afterwards. An absent or unreadable divider does not stop the
    // run but takes the default.
    const std::optional<std::string> divider = StoredText(section, R::ConvoluteDivider.Key);
    const std::optional<int64_t> d = divider ? Params::ReadWholeNumber(*divider) : std::nullopt;
    if (d && *d == 0) return std::nullopt;
    in.Divider = StoredInt(R::ConvoluteDivider, section);
    in.Offset = StoredInt(R::ConvoluteOffset, section);
  } else if (key == "Fractal") {
    in.StartR = StoredReal(section, "StartR", kStartR);
    in.StartI = StoredReal(section, "StartI", kStartI);
    in.Radius = StoredReal(section, "Radius", kRadius);
    in.FractalType = StoredChoice(kFractalType, section);
  } else if (key == "DeInterlace") {
    // The two groups count in opposite directions: Even is true for button 1, Copy for button 0.
    in.Even = StoredChoice(R::DeInterlaceEven) == 1;
    in.Copy = StoredChoice(R::DeInterlaceCopy) == 0;
  } else if (key == "NtscAndPal") {
    in.Mode = StoredChoice(R::NtscMode);
    in.Action = StoredChoice(R::NtscAction);
  } else if (key == "Shear") {
    in.ShearPoints = StoredShearPoints(section);
    in.ShearRepeat = StoredBool(kShearRepeat);
  }
  return in;
}

std::string StoredMapFile(const NoPreviewEntry& entry) {
  return StoredPicturePath(StoredText(entry.Section, "FileName").value_or(""));
}

}  // namespace filterui
