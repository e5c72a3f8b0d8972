#include "settings/app_settings.h"

#include <algorithm>
#include <cstddef>
#include <type_traits>
#include <utility>

#include "platform/settings_store.h"
#include "settings/default_swatches.h"
#include "settings/param_store.h"

namespace AppSettings {

namespace {

namespace SS = platform::SettingsStore;
using Params::LoadParam;
using Params::SaveParam;

constexpr size_t kMostGradientStops = 256;

std::vector<std::string_view> SplitFields(std::string_view text) {
  std::vector<std::string_view> fields;
  size_t start = 0;
  while (fields.size() <= kMostGradientStops) {
    const size_t comma = text.find(',', start);
    fields.push_back(text.substr(start, comma == std::string_view::npos ? std::string_view::npos : comma - start));
    if (comma == std::string_view::npos) break;
    start = comma + 1;
  }
  return fields;
}

void LoadSwatches() {
  const int32_t count = std::get<int32_t>(LoadParam(Rows::SwatchCount));
  if (count == 0) {
    const size_t n = std::min(ColorTables::DefaultSwatchColors.size(), ColorTables::DefaultSwatchNames.size());
    SwatchColors.assign(ColorTables::DefaultSwatchColors.begin(), ColorTables::DefaultSwatchColors.begin() + std::ptrdiff_t(n));
    SwatchNames.assign(ColorTables::DefaultSwatchNames.begin(), ColorTables::DefaultSwatchNames.begin() + std::ptrdiff_t(n));
    SwatchCount = int32_t(n);
    return;
  }
  SwatchColors.assign(size_t(count), 0);
  SwatchNames.assign(size_t(count), std::string(Rows::SwatchName.DefaultText));
  for (int32_t i = 0; i < count; ++i) {
    const std::string n = std::to_string(i);
    SwatchColors[size_t(i)] = std::get<int32_t>(LoadParam(Rows::SwatchColor, n));
    SwatchNames[size_t(i)] = std::get<std::string>(LoadParam(Rows::SwatchName, n));
  }
  SwatchCount = count;
}

void LoadRecentFiles() {
  RecentFiles.clear();
  const int32_t count = std::get<int32_t>(LoadParam(Rows::RecentFileCount));
  for (int32_t i = 1; i <= count; ++i) {
    std::string name = std::get<std::string>(LoadParam(Rows::RecentFileName, std::to_string(i)));
    if (!name.empty()) RecentFiles.push_back(std::move(name));
  }
}

void SaveSwatches() {
  for (int32_t i = 0; i < SwatchCount && size_t(i) < SwatchColors.size(); ++i) {
    const std::string n = std::to_string(i);
    SaveParam(Rows::SwatchColor, SwatchColors[size_t(i)], n);
    SaveParam(Rows::SwatchName,
              size_t(i) < SwatchNames.size() ? SwatchNames[size_t(i)] : std::string(Rows::SwatchName.DefaultText), n);
  }
}

}  // namespace

const std::vector<StoredSetting>& StoredSettings() {
  static const std::vector<StoredSetting> settings = {
      {&Rows::RectCombineMode, &RectCombineMode},
      {&Rows::RectFeatherRadius, &RectFeatherRadius},
      {&Rows::RectStyle, &RectStyle},
      {&Rows::FixedRatioRectWidth, &FixedRatioRectWidth},
      {&Rows::FixedRatioRectHeight, &FixedRatioRectHeight},
      {&Rows::FixedRectWidth, &FixedRectWidth},
      {&Rows::FixedRectHeight, &FixedRectHeight},
      {&Rows::EllipseCombineMode, &EllipseCombineMode},
      {&Rows::EllipseFeatherRadius, &EllipseFeatherRadius},
      {&Rows::EllipseAntiAlias, &EllipseAntiAlias},
      {&Rows::EllipseStyle, &EllipseStyle},
      {&Rows::FixedRatioEllipseWidth, &FixedRatioEllipseWidth},
      {&Rows::FixedRatioEllipseHeight, &FixedRatioEllipseHeight},
      {&Rows::FixedEllipseWidth, &FixedEllipseWidth},
      {&Rows::FixedEllipseHeight, &FixedEllipseHeight},
      {&Rows::PolyCombineMode, &PolyCombineMode},
      {&Rows::PolyFeatherRadius, &PolyFeatherRadius},
      {&Rows::PolyAntiAlias, &PolyAntiAlias},
      {&Rows::PolyFillMode, &PolyFillMode},
      {&Rows::LassoCombineMode, &LassoCombineMode},
      {&Rows::LassoFeatherRadius, &LassoFeatherRadius},
      {&Rows::LassoAntiAlias, &LassoAntiAlias},
      {&Rows::LassoFillMode, &LassoFillMode},
      {&Rows::RowAndColCombineMode, &RowAndColCombineMode},
      {&Rows::RowColShape, &RowColShape},
      {&Rows::MagicWandCombineMode, &MagicWandCombineMode},
      {&Rows::MagicWandFeatherRadius, &MagicWandFeatherRadius},
      {&Rows::MagicWandAntiAlias, &MagicWandAntiAlias},
      {&Rows::MagicWandTolerance, &MagicWandTolerance},
      {&Rows::MagicWandContiguous, &MagicWandContiguous},
      {&Rows::MagicSampleFromAllLayer, &MagicSampleFromAllLayer},
      {&Rows::ZoomMode, &ZoomMode},
      {&Rows::AdjustWindow, &AdjustWindow},
      {&Rows::IgnorePanel, &IgnorePanel},
      {&Rows::SampleSize, &SampleSize},
      {&Rows::GradientMode, &GradientMode},
      {&Rows::GradientBlendMode, &GradientBlendMode},
      {&Rows::GradientOpacity, &GradientOpacity},
      {&Rows::GradientInvert, &GradientInvert},
      {&Rows::GradientDither, &GradientDither},
      {&Rows::GradientUseTransparent, &GradientUseTransparent},
      {&Rows::GradientEdges, &GradientEdges},
      {&Rows::PaintBucketFillContent, &PaintBucketFillContent},
      {&Rows::PaintBucketBlendMode, &PaintBucketBlendMode},
      {&Rows::PaintBucketOpacity, &PaintBucketOpacity},
      {&Rows::PaintBucketTolerance, &PaintBucketTolerance},
      {&Rows::PaintBucketContiguous, &PaintBucketContiguous},
      {&Rows::PaintSampleFromAllLayer, &PaintSampleFromAllLayer},
      {&Rows::SystemBackColor, &SystemBackColor},
      {&Rows::SystemForeColor, &SystemForeColor},
      {&Rows::LastSelectedTool, &LastSelectedTool},
      {&Rows::OpenFileViewMode, &OpenFileViewMode},
      {&Rows::OpenFileFormatIndex, &OpenFileFormatIndex},
      {&Rows::LastSelectedTabOne, &LastSelectedTabOne},
      {&Rows::LastSelectedTabTwo, &LastSelectedTabTwo},
      {&Rows::ColorPanelColorType, &ColorPanelColorType},
      {&Rows::ColorPanelSpectrumType, &ColorPanelSpectrumType},
      {&Rows::ColorPanelForeColorSelected, &ColorPanelForeColorSelected},
      {&Rows::SelectedModeOne, &SelectedModeOne},
      {&Rows::SelectedModeTwo, &SelectedModeTwo},
      {&Rows::ColorActiveTab, &ColorActiveTab},
      {&Rows::PanAndInfoActiveTab, &PanAndInfoActiveTab},
      {&Rows::HistShowStatistics, &HistShowStatistics},
      {&Rows::HistViewMode, &HistViewMode},
      {&Rows::HistUseOriginalColor, &HistUseOriginalColor},
      {&Rows::MaxHistoryStep, &MaxHistoryStep},
      {&Rows::MaxOpenFileCount, &MaxOpenFileCount},
      {&Rows::MaxHistoryListCount, &MaxHistoryListCount},
      {&Rows::CheckBoardFirstColor, &CheckBoardFirstColor},
      {&Rows::CheckBoardSecondColor, &CheckBoardSecondColor},
      {&Rows::CheckBoardGridType, &CheckBoardGridType},
      {&Rows::CheckBoardGridSize, &CheckBoardGridSize},
      {&Rows::CheckBoardSize, &CheckBoardSize},
      {&Rows::MarchingAntStartPos, &MarchingAntStartPos},
      {&Rows::MarchingAntColorOne, &MarchingAntColorOne},
      {&Rows::MarchingAntColorTwo, &MarchingAntColorTwo},
      {&Rows::CheckBmp32or16Alpha, &CheckBmp32or16Alpha},
      {&Rows::IgnoreExif, &IgnoreExif},
      {&Rows::UseUpperCase, &UseUpperCase},
      {&Rows::ShowPromptSaveNotSupported, &ShowPromptSaveNotSupported},
      {&Rows::ShowPromptChangeToGrayMode, &ShowPromptChangeToGrayMode},
      {&Rows::Ignore24Alpha, &Ignore24Alpha},
      {&Rows::RGBWorkingSpace, &RGBWorkingSpace},
      {&Rows::HistoryMemoryMB, &HistoryMemoryMB},
      {&Rows::SwatchViewStyle, &SwatchViewStyle},
      {&Rows::NavigatorBorderColor, &NavigatorBorderColor, false},
  };
  return settings;
}

ParamValue ValueOf(const StoredSetting& s) {
  if (bool* const* b = std::get_if<bool*>(&s.Variable)) return **b;
  return std::visit([](auto* p) { return ParamValue(int32_t(*p)); }, s.Variable);
}

void Assign(const StoredSetting& s, const ParamValue& value) {
  std::visit(
      [&value](auto* p) {
        using T = std::remove_pointer_t<decltype(p)>;
        if constexpr (std::is_same_v<T, bool>) *p = std::get<bool>(value);
        else *p = T(std::get<int32_t>(value));
      },
      s.Variable);
}

std::optional<Gradient> ReadGradient(std::string_view colorText, std::string_view positionText) {
  const std::vector<std::string_view> colors = SplitFields(colorText);
  const std::vector<std::string_view> positions = SplitFields(positionText);
  const size_t n = positions.size();
  if (n < 2 || n > kMostGradientStops || colors.size() != n) return std::nullopt;
  Gradient g;
  for (size_t i = 0; i < n; ++i) {
    const std::optional<int64_t> c = Params::ReadWholeNumber(colors[i]);
    const std::optional<float> p = Params::ReadSingleNumber(positions[i]);
    if (!c || *c < INT32_MIN || *c > INT32_MAX || !p) return std::nullopt;
    const float pos = *p;
    if (pos < 0.0f || pos > 1.0f || (!g.Positions.empty() && pos < g.Positions.back())) return std::nullopt;
    g.Colors.push_back(int32_t(*c));
    g.Positions.push_back(pos);
  }
  return g;
}

Gradient DefaultGradient() {
  return *ReadGradient(Rows::GradientColors.DefaultText, Rows::GradientPositions.DefaultText);
}

void ResetToDefaults() {
  for (const StoredSetting& s : StoredSettings()) Assign(s, Params::DefaultValue(*s.Row));
  SwatchColors.clear();
  SwatchNames.clear();
  SwatchCount = Rows::SwatchCount.IntDefault();
  const Gradient g = DefaultGradient();
  GradientColors = g.Colors;
  GradientPositions = g.Positions;
  RecentFiles.clear();
}

void LoadGradientSettings() {
  const std::string colors = std::get<std::string>(LoadParam(Rows::GradientColors));
  const std::string positions = std::get<std::string>(LoadParam(Rows::GradientPositions));
  // A damaged gradient falls back to black to white.
  const Gradient g = ReadGradient(colors, positions).value_or(DefaultGradient());
  GradientColors = g.Colors;
  GradientPositions = g.Positions;
}

void LoadSettings() {
  for (const StoredSetting& s : StoredSettings()) Assign(s, LoadParam(*s.Row));
  LoadSwatches();
  LoadRecentFiles();
  LoadGradientSettings();
}

void SaveSettings() {
  SS::Batch batch;
  for (const StoredSetting& s : StoredSettings()) {
    if (!s.WrittenBack) continue;
    // The swatch count goes between the two tab strips, the swatches just before their
    // view style.
    if (s.Row == &Rows::PanAndInfoActiveTab) SaveParam(Rows::SwatchCount, SwatchCount);
    if (s.Row == &Rows::SwatchViewStyle) SaveSwatches();
    SaveParam(*s.Row, ValueOf(s));
  }
  SaveParam(Rows::RecentFileCount, int32_t(RecentFiles.size()), {});
  for (size_t i = 0; i < RecentFiles.size(); ++i) SaveParam(Rows::RecentFileName, RecentFiles[i], std::to_string(i + 1));
}

}  // namespace AppSettings
