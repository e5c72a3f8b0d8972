#include "settings/app_settings.h"

#include <algorithm>
#include <cstddef>
#include <charconv>
#include <cstdlib>
#include <initializer_list>
#include <variant>

#include "settings/default_swatches.h"
#include "platform/settings_store.h"

namespace AppSettings {

namespace {

using Store = platform::SettingsStore::Batch;
namespace SS = platform::SettingsStore;

using Target = std::variant<int16_t*, int32_t*, bool*>;

// One stored setting: where it lives, what it holds and the values it may take.
struct Key {
  const char* Section;
  const char* Name;
  Target Variable;
  int64_t Default;
  int64_t Min = 0;
  int64_t Max = 0;
  std::initializer_list<int64_t> Allowed = {};  // when not empty, the only valid values
  bool WrittenBack = true;
};

constexpr int64_t kAnyLong = -1;  // Min == kAnyLong: any 32-bit value is valid
constexpr int64_t kColorMax = 0xFFFFFF;

const std::initializer_list<int64_t> kBlendModes = {0, 1, 3, 4, 5, 6, 7, 9, 10, 11, 12, 13, 15, 16, 17,
                                                    18, 19, 20, 21, 23, 24, 25, 26, 28, 29, 30, 31};

const std::vector<Key>& Keys() {
  static const std::vector<Key> keys = {
      {"ToolbarSetting", "RectCombineMode", &RectCombineMode, 0, 0, 3},
      {"ToolbarSetting", "RectFeatherRadius", &RectFeatherRadius, 32, 0, 250},
      {"ToolbarSetting", "RectStyle", &RectStyle, 0, 0, 2},
      {"ToolbarSetting", "FixedRatioRectWidth", &FixedRatioRectWidth, 1, 1, 9999},
      {"ToolbarSetting", "FixedRatioRectHeight", &FixedRatioRectHeight, 1, 1, 9999},
      {"ToolbarSetting", "FixedRectWidth", &FixedRectWidth, 64, 1, 9999},
      {"ToolbarSetting", "FixedRectHeight", &FixedRectHeight, 64, 1, 9999},
      {"ToolbarSetting", "EllicptCombineMode", &EllipseCombineMode, 0, 0, 3},
      {"ToolbarSetting", "EllicptFeatherRadius", &EllipseFeatherRadius, 32, 0, 250},
      {"ToolbarSetting", "EllicptAntiAlias", &EllipseAntiAlias, 1},
      {"ToolbarSetting", "EllicptStyle", &EllipseStyle, 0, 0, 2},
      {"ToolbarSetting", "FixedRatioEllicptWidth", &FixedRatioEllipseWidth, 1, 1, 9999},
      {"ToolbarSetting", "FixedRatioEllicptHeight", &FixedRatioEllipseHeight, 1, 1, 9999},
      {"ToolbarSetting", "FixedEllicptWidth", &FixedEllipseWidth, 64, 1, 9999},
      {"ToolbarSetting", "FixedEllicptHeight", &FixedEllipseHeight, 64, 1, 9999},
      {"ToolbarSetting", "PolyCombineMode", &PolyCombineMode, 0, 0, 3},
      {"ToolbarSetting", "PolyFeatherRadius", &PolyFeatherRadius, 32, 0, 250},
      {"ToolbarSetting", "PolyAntiAlias", &PolyAntiAlias, 1},
      {"ToolbarSetting", "PolyFillMode", &PolyFillMode, 0, 0, 1},
      {"ToolbarSetting", "LassoCombineMode", &LassoCombineMode, 0, 0, 3},
      {"ToolbarSetting", "LassoFeatherRadius", &LassoFeatherRadius, 32, 0, 250},
      {"ToolbarSetting", "LassoAntiAlias", &LassoAntiAlias, 1},
      {"ToolbarSetting", "LassoFillMode", &LassoFillMode, 0, 0, 1},
      {"ToolbarSetting", "RowAndColCombineMode", &RowAndColCombineMode, 0, 0, 3},
      {"ToolbarSetting", "RowColShape", &RowColShape, 1, 0, 2},
      {"ToolbarSetting", "MagicWandCombineMode", &MagicWandCombineMode, 0, 0, 3},
      {"ToolbarSetting", "MagicWandFeatherRadius", &MagicWandFeatherRadius, 32, 0, 250},
      {"ToolbarSetting", "MagicWandAntiAlias", &MagicWandAntiAlias, 1},
      {"ToolbarSetting", "MagicWandTorlance", &MagicWandTolerance, 32, 0, 255},
      {"ToolbarSetting", "MagicWandContious", &MagicWandContiguous, 1},
      {"ToolbarSetting", "MagicSampleFormAllLayer", &MagicSampleFromAllLayer, 0},
      {"ToolbarSetting", "ZoomMode", &ZoomMode, 0, 0, 1},
      {"ToolbarSetting", "AdjustWindow", &AdjustWindow, 0},
      {"ToolbarSetting", "IgnorePanel", &IgnorePanel, 0},
      {"ToolbarSetting", "SampleSize", &SampleSize, 0, 0, 2},
      {"ToolbarSetting", "GradientMode", &GradientMode, 0, 0, 4},
      {"ToolbarSetting", "GradientBlendMode", &GradientBlendMode, 0, 0, 31, kBlendModes},
      {"ToolbarSetting", "GradientOpacity", &GradientOpacity, 100, 0, 100},
      {"ToolbarSetting", "GradientInvert", &GradientInvert, 0},
      {"ToolbarSetting", "GradientDither", &GradientDither, 0},
      {"ToolbarSetting", "GradientUseTransparent", &GradientUseTransparent, 1},
      {"ToolbarSetting", "GradientEdges", &GradientEdges, 4, 3, 32},
      {"ToolbarSetting", "PaintBucketBlendMode", &PaintBucketBlendMode, 0, 0, 31, kBlendModes},
      {"ToolbarSetting", "PaintBuckerOpacity", &PaintBucketOpacity, 100, 0, 100},
      {"ToolbarSetting", "PaintBucketTorlance", &PaintBucketTolerance, 32, 0, 255},
      {"ToolbarSetting", "PaintBucketContious", &PaintBucketContiguous, 1},
      {"ToolbarSetting", "PaintSampleFormAllLayer", &PaintSampleFromAllLayer, 0},
      {"PaintBucketFillContent", "PaintBucketFillContent", &PaintBucketFillContent, 0, 0, 1},
      {"SystemOutLook", "LastSelectedTool", &LastSelectedTool, 0, 0, 12},
      {"SystemOutLook", "LastSelectedTabOne", &LastSelectedTabOne, 0, -32768, 32767},
      {"SystemOutLook", "LastSelectedTabTwo", &LastSelectedTabTwo, 0, 0, 1},
      {"SystemColor", "SystemBackColor", &SystemBackColor, 0xFFFFFF, 0, kColorMax},
      {"SystemColor", "SystemForeColor", &SystemForeColor, 0, 0, kColorMax},
      {"CommonDialog", "OpenFileViewMode", &OpenFileViewMode, 28715, kAnyLong},
      {"CommonDialog", "OpenFileFormatIndex", &OpenFileFormatIndex, 0, 0, 1000},
      {"InfoPanel", "SelectedModeOne", &SelectedModeOne, 1, 0, 5},
      {"InfoPanel", "SelectedModeTwo", &SelectedModeTwo, 4, 0, 5},
      {"ColorPanel", "ColorPanelColorType", &ColorPanelColorType, 1, 0, 3},
      {"ColorPanel", "ColorPanelSpectrumType", &ColorPanelSpectrumType, 0, 0, 3},
      {"ColorPanel", "ColorPanelForeColorSelected", &ColorPanelForeColorSelected, 1},
      {"SystemSetting", "MaxHistoryStep", &MaxHistoryStep, 20, 4, 32},
      {"SystemSetting", "MaxOpenFileCount", &MaxOpenFileCount, 8, 4, 16},
      {"SystemSetting", "ShowPromptSaveNotSupported", &ShowPromptSaveNotSupported, 0},
      {"SystemSetting", "ShowPromptChangeToGrayMode", &ShowPromptChangeToGrayMode, 1},
      {"SystemSetting", "Ignore24Alpha", &Ignore24Alpha, 0},
      {"SystemSetting", "CheckBoardFirstColor", &CheckBoardFirstColor, 0xFFFFFF, 0, kColorMax},
      {"SystemSetting", "CheckBoardSecondColor", &CheckBoardSecondColor, 0xC0C0C0, 0, kColorMax},
      {"SystemSetting", "CheckBoardGridType", &CheckBoardGridType, 2, 0, 10, {0, 2, 3, 4, 6, 7, 8, 9, 10}},
      {"SystemSetting", "CheckBoardGridSize", &CheckBoardGridSize, 2, 0, 3},
      {"SystemSetting", "CheckBoradSize", &CheckBoardSize, 8, 0, 16, {0, 4, 8, 16}},
      {"SystemSetting", "MarchingAntStartPos", &MarchingAntStartPos, 0, 0, 3},
      {"SystemSetting", "MarchingAntColorOne", &MarchingAntColorOne, 0xFFFFFF, 0, kColorMax},
      {"SystemSetting", "MarchingAntColorTwo", &MarchingAntColorTwo, 0, 0, kColorMax},
      {"SystemSetting", "RGBWorkingSpace", &RGBWorkingSpace, 0, 0, 4},
      {"SystemSetting", "CheckBmp32or16Alpha", &CheckBmp32or16Alpha, 1},
      {"SystemSetting", "IgnoreExif", &IgnoreExif, 0},
      {"SystemSetting", "UseUpperCase", &UseUpperCase, 0},
      {"SystemSetting", "HistoryMemoryMB", &HistoryMemoryMB, 0, 0, 1 << 24},
      {"HistoryDocument", "MaxHistoryListCount", &MaxHistoryListCount, 8, 4, 16},
      {"ColorPatch", "ViewStyle", &SwatchViewStyle, 0, 0, 3},
      {"Color", "ActiveTab", &ColorActiveTab, 0, 0, 1},
      {"PanAndInfo", "ActiveTab", &PanAndInfoActiveTab, 0, 0, 2},
      {"HistGram", "ShowStatistics", &HistShowStatistics, 1},
      {"HistGram", "HistViewMode", &HistViewMode, 0, 0, 2},
      {"HistGram", "UseOriginalColor", &HistUseOriginalColor, 0},
      {"Navigator", "BorderColor", &NavigatorBorderColor, 255, 0, kColorMax, {}, false},
  };
  return keys;
}

// Swatch and recent-file counts beyond these come only from a damaged file.
constexpr int64_t kMostSwatches = 65536;
constexpr int64_t kMostRecentFiles = 16;
constexpr size_t kMostGradientStops = 256;

bool ParseInteger(const std::string& text, int64_t& out) {
  const char* first = text.data();
  const char* last = first + text.size();
  while (first < last && *first == ' ') ++first;
  while (last > first && last[-1] == ' ') --last;
  if (first < last && *first == '+') ++first;
  const auto [end, ec] = std::from_chars(first, last, out);
  return ec == std::errc() && end == last && first != last;
}

bool ParseBoolean(const std::string& text, bool& out) {
  std::string t;
  for (char c : text)
    if (c != ' ') t += char(std::tolower(static_cast<unsigned char>(c)));
  if (t == "true") return out = true, true;
  if (t == "false") return out = false, true;
  int64_t v;
  if (ParseInteger(text, v)) return out = v != 0, true;
  return false;
}

bool IsBoolean(const Key& k) { return std::holds_alternative<bool*>(k.Variable); }

bool Valid(const Key& k, int64_t v) {
  const bool isInteger = std::holds_alternative<int16_t*>(k.Variable);
  if (isInteger && (v < -32768 || v > 32767)) return false;
  if (v < INT32_MIN || v > INT32_MAX) return false;
  if (k.Min == kAnyLong && k.Max == 0) return true;
  if (v < k.Min || v > k.Max) return false;
  if (k.Allowed.size() == 0) return true;
  for (int64_t a : k.Allowed)
    if (a == v) return true;
  return false;
}

void Assign(const Key& k, int64_t v) {
  std::visit([v](auto* p) { *p = static_cast<std::remove_pointer_t<decltype(p)>>(v); }, k.Variable);
}

int64_t ValueOf(const Key& k) {
  return std::visit([](auto* p) { return static_cast<int64_t>(*p); }, k.Variable);
}

void LoadKey(const Key& k) {
  const std::string text = SS::GetSetting(k.Section, k.Name, "\x01");
  int64_t v = k.Default;
  if (text != "\x01") {
    if (IsBoolean(k)) {
      bool b;
      if (ParseBoolean(text, b)) v = b;
    } else {
      int64_t parsed;
      if (ParseInteger(text, parsed) && Valid(k, parsed)) v = parsed;
    }
  }
  Assign(k, v);
}

std::string TextOf(const Key& k) {
  if (IsBoolean(k)) return ValueOf(k) ? "True" : "False";
  return std::to_string(ValueOf(k));
}

int64_t ReadCount(const char* section, const char* key, int64_t most) {
  int64_t n = 0;
  if (!ParseInteger(SS::GetSetting(section, key, "0"), n) || n < 0 || n > most) n = 0;
  return n;
}

std::vector<std::string> SplitFields(const std::string& text) {
  std::vector<std::string> fields;
  size_t start = 0;
  while (fields.size() <= kMostGradientStops) {
    const size_t comma = text.find(',', start);
    fields.push_back(text.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
    if (comma == std::string::npos) break;
    start = comma + 1;
  }
  return fields;
}

void LoadSwatches() {
  const int64_t count = ReadCount("ColorPatch", "ColorCount", kMostSwatches);
  if (count == 0) {
    const size_t n = std::min(ColorTables::DefaultSwatchColors.size(), ColorTables::DefaultSwatchNames.size());
    SwatchColors.assign(ColorTables::DefaultSwatchColors.begin(), ColorTables::DefaultSwatchColors.begin() + std::ptrdiff_t(n));
    SwatchNames.assign(ColorTables::DefaultSwatchNames.begin(), ColorTables::DefaultSwatchNames.begin() + std::ptrdiff_t(n));
    SwatchCount = int32_t(n);
    return;
  }
  SwatchColors.assign(size_t(count), 0);
  SwatchNames.assign(size_t(count), "颜色");
  for (int64_t i = 0; i < count; ++i) {
    int64_t c;
    const std::string text = SS::GetSetting("ColorPatch", "ColorList" + std::to_string(i), "0");
    if (ParseInteger(text, c) && c >= 0 && c <= kColorMax) SwatchColors[size_t(i)] = COLORREF(c);
    SwatchNames[size_t(i)] = SS::GetSetting("ColorPatch", "ColorName" + std::to_string(i), "颜色");
  }
  SwatchCount = int32_t(count);
}

void LoadRecentFiles() {
  RecentFiles.clear();
  const int64_t count = ReadCount("HistoryDocument", "FileCount", kMostRecentFiles);
  for (int64_t i = 1; i <= count; ++i) {
    const std::string name = SS::GetSetting("HistoryDocument", "FileName" + std::to_string(i), "");
    if (!name.empty()) RecentFiles.push_back(name);
  }
}

}  // namespace

void ResetToDefaults() {
  for (const Key& k : Keys()) Assign(k, k.Default);
  SwatchColors.clear();
  SwatchNames.clear();
  SwatchCount = 0;
  GradientColors = {-16777216, -1};
  GradientPositions = {0.0f, 1.0f};
  RecentFiles.clear();
}

void LoadGradientSettings() {
  const std::vector<std::string> colors = SplitFields(SS::GetSetting("GradientEditor", "StrColor", "-16777216,-1"));
  const std::vector<std::string> positions = SplitFields(SS::GetSetting("GradientEditor", "StrPosition", "0,1"));
  std::vector<int32_t> c;
  std::vector<float> p;
  const size_t n = std::min(colors.size(), positions.size());
  bool ok = n >= 2 && n <= kMostGradientStops && colors.size() == positions.size();
  for (size_t i = 0; ok && i < n; ++i) {
    int64_t v;
    char* end = nullptr;
    const float pos = std::strtof(positions[i].c_str(), &end);
    ok = ParseInteger(colors[i], v) && v >= INT32_MIN && v <= INT32_MAX && end && *end == '\0' &&
         !positions[i].empty() && pos >= 0.0f && pos <= 1.0f && (p.empty() || pos >= p.back());
    if (ok) {
      c.push_back(int32_t(v));
      p.push_back(pos);
    }
  }
  // A damaged gradient falls back to black to white.
  if (!ok) {
    c = {-16777216, -1};
    p = {0.0f, 1.0f};
  }
  GradientColors = c;
  GradientPositions = p;
}

void LoadSettings() {
  for (const Key& k : Keys()) LoadKey(k);
  LoadSwatches();
  LoadRecentFiles();
  LoadGradientSettings();
}

void SaveSettings() {
  Store batch;
  for (const Key& k : Keys())
    if (k.WrittenBack) SS::SaveSetting(k.Section, k.Name, TextOf(k));
  SS::SaveSetting("ColorPatch", "ColorCount", std::to_string(SwatchCount));
  for (int32_t i = 0; i < SwatchCount && size_t(i) < SwatchColors.size(); ++i) {
    SS::SaveSetting("ColorPatch", "ColorList" + std::to_string(i), std::to_string(SwatchColors[size_t(i)]));
    SS::SaveSetting("ColorPatch", "ColorName" + std::to_string(i),
                    size_t(i) < SwatchNames.size() ? SwatchNames[size_t(i)] : "颜色");
  }
  SS::SaveSetting("HistoryDocument", "FileCount", std::to_string(RecentFiles.size()));
  for (size_t i = 0; i < RecentFiles.size(); ++i)
    SS::SaveSetting("HistoryDocument", "FileName" + std::to_string(i + 1), RecentFiles[i]);
}

}  // namespace AppSettings
