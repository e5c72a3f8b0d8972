/*
 * Supplies the gradient editor's preset lists and moves them to and from the settings store.
 * Built-in sets are written as ARGB numbers and turned into the same text form that stored entries
 * have, so the rest of the editor sees one kind of entry. Loading trusts no number from the store
 * until it has been parsed and limited, and falls back to the default set or view. Saving and
 * loading share the key scheme of a field name followed by the entry's index from 0.
 */
#include "color/gradient_library.h"

#include <charconv>
#include <initializer_list>

#include "platform/settings_store.h"

namespace GradientLibraries {

namespace {

namespace SS = platform::SettingsStore;
constexpr const char* kSection = "GradientEditor";

struct PresetRow {
  const char* Name;
  std::initializer_list<uint32_t> Colors;  // ARGB
  const char* Positions;
};

// Writes each ARGB value as a signed 32-bit decimal, with commas between: opaque black and opaque
// white become "-16777216,-1", and full transparency becomes "0".
std::string ColorListText(std::initializer_list<uint32_t> colors) {
  std::string text;
  for (uint32_t c : colors) {
    if (!text.empty()) text += ',';
    text += std::to_string(int32_t(c));
  }
  return text;
}

GradientLibrary FromRows(std::initializer_list<PresetRow> rows) {
  GradientLibrary set;
  set.reserve(rows.size());
  for (const PresetRow& row : rows) set.push_back({ColorListText(row.Colors), row.Positions, row.Name});
  return set;
}

// Reverses the channel order, since a COLORREF has red in its low byte and ARGB has blue there:
// 0x0000FF, red, becomes 0xFFFF0000.
uint32_t Opaque(COLORREF c) {
  return 0xFF000000u | (uint32_t(platform::RedOf(c)) << 16) | (uint32_t(platform::GreenOf(c)) << 8) |
         uint32_t(platform::BlueOf(c));
}

// Accepts a whole decimal number with spaces around it and nothing else: " +12 " gives 12, while
// "12a", an empty text or a number beyond 64 bits gives false. On false, value may still have
// changed ("12a" leaves 12), so callers must go by the result.
bool ReadInteger(const std::string& text, int64_t& value) {
  const char* first = text.data();
  const char* last = first + text.size();
  while (first < last && *first == ' ') ++first;
  while (last > first && last[-1] == ' ') --last;
  // from_chars takes a minus sign but no plus sign, so the plus is skipped by hand.
  if (first < last && *first == '+') ++first;
  const auto [end, ec] = std::from_chars(first, last, value);
  return ec == std::errc() && end == last && first != last;
}

}  // namespace

GradientLibrary DefaultGradients(COLORREF foreColor, COLORREF backColor) {
  return FromRows({
      {"前景到背景", {Opaque(foreColor), Opaque(backColor)}, "0,1"},
      {"前景到透明", {Opaque(foreColor), 0x00000000}, "0,1"},
      {"黑色,白色", {0xFF000000, 0xFFFFFFFF}, "0,1"},
      {"红色,绿色", {0xFFFF0019, 0xFF00601B}, "0,1"},
      {"紫色,橙色", {0xFF290A59, 0xFFFF7C00}, "0,1"},
      {"蓝色,红色,黄色", {0xFF0A00B2, 0xFFFF0000, 0xFFFFFC00}, "0,0.5,1"},
      {"蓝色,黄色,蓝色", {0xFF0B01B8, 0xFF0B01B8, 0xFFFDFA03, 0xFF0B02AA, 0xFF0B02AA}, "0 ,0.1,0.5,0.9,1"},
      {"橙色,黄色,橙色", {0xFFFF6E02, 0xFFFFFF00, 0xFFFF6D03}, "0 ,0.5,1"},
      {"紫色,绿色,橙色", {0xFF6F156C, 0xFF00601B, 0xFFFD7C00}, "0 ,0.5,1"},
      {"黄色,紫色,橙色,蓝色", {0xFFF9E600, 0xFF6F146C, 0xFFFD7C00, 0xFF002874}, "0.05,0.35,0.65,0.95"},
      {"铜色", {0xFF97461A, 0xFFFBD8C5, 0xFF6C2E16, 0xFFEFDBCD}, "0 ,0.30,0.83,1"},
      {"铬黄", {0xFF2989CC, 0xFFFFFFFF, 0xFF906A00, 0xFFD99F00, 0xFFFFFFFF}, "0 ,0.5,0.52,0.64,1"},
      {"色谱",
       {0xFFFF0000, 0xFFFF00FF, 0xFF0000FF, 0xFF00FFFF, 0xFF00FF00, 0xFFFFFF00, 0xFFFF0000},
       "0 ,0.15,0.33,0.49,0.67,0.84,1"},
      {"透明彩虹",
       {0x00000000, 0xFFFF0000, 0xFFFFFC00, 0xFF01B439, 0xFF00EAFF, 0xFF000390, 0xFFFF00C6, 0x00000000},
       "0 ,0.12,0.28,0.45,0.60,0.75,0.88,1"},
  });
}

GradientLibrary MetalGradients() {
  return FromRows({
      {"黄铜色", {0xFFEBDC23, 0xFFFFFCC2, 0xFFE9D91C, 0xFFFFFCC8, 0xFFEAD720}, "0,0.25,0.5,0.75,1"},
      {"金色", {0xFFFFCC3C, 0xFFFFF6E0, 0xFFFFCB38, 0xFFFFF7E5, 0xFFFFCB38}, "0,0.25,0.5,0.75,1"},
      {"银色", {0xFF535B5E, 0xFFFEFEFE, 0xFF4A5154, 0xFFFDFDFD, 0xFF535B5E}, "0,0.25,0.5,0.75,1"},
      {"钢条", {0xFF000000, 0xFFFEFEFE, 0xFF010101}, "0,0.7,1"},
      {"铁青色", {0xFF1E5DB2, 0xFFE7E9F4, 0xFF1E5DB2, 0xFFE9EBF4, 0xFF1E5DB2}, "0,0.25,0.5,0.75,1"},
  });
}

GradientLibrary SpectrumGradients() {
  constexpr const char* kPositions = "0,0.2,0.4,0.6,0.8,1";
  return FromRows({
      {"色谱", {0xFF00A5DF, 0xFF3D147A, 0xFFFF0079, 0xFFDF132C, 0xFFF3EF15, 0xFF009847}, kPositions},
      {"亮色谱", {0xFFCCE2F0, 0xFFC9BDD7, 0xFFF5D1D9, 0xFFF7D0B8, 0xFFF7F6CF, 0xFFC9E1CB}, kPositions},
      {"中等色谱", {0xFF8DCCF0, 0xFF9681B4, 0xFFF09FB8, 0xFFEF9E77, 0xFFFAF69E, 0xFF89C79C}, kPositions},
      {"暗色谱", {0xFF00657C, 0xFF2F144E, 0xFF861C4F, 0xFF862322, 0xFF899427, 0xFF005F31}, kPositions},
  });
}

// Each entry runs from opaque white at 0 to its named colour at 1.
GradientLibrary SimpleGradients() {
  struct Simple {
    const char* Name;
    uint32_t Color;
  };
  static constexpr Simple kSimple[] = {
      {"蓝色", 0xFF1C68AE},   {"青色", 0xFF00A5DF},   {"洋红", 0xFFE10078},     {"橙色", 0xFFE89426},
      {"紫红色", 0xFF3F127A}, {"红色", 0xFFDF132C},   {"粉红色", 0xFFEF99AF},   {"浅青", 0xFF63AEBF},
      {"青紫色", 0xFFAD619C}, {"暗黄绿色", 0xFF93C869}, {"黄色", 0xFFFAF400},   {"浅棕色", 0xFFCF894F},
      {"浅橙色", 0xFFE77D73}, {"浅紫红色", 0xFF8C75AD},
  };
  GradientLibrary set;
  for (const Simple& s : kSimple) set.push_back({ColorListText({0xFFFFFFFF, s.Color}), "0,1", s.Name});
  return set;
}

// Appending keeps entries that are already present, so adding a set twice doubles it. When
// appending, set must not be the library itself, because a vector cannot insert a range of its own
// elements.
void AssignGradientLibrary(GradientLibrary& library, const GradientLibrary& set, bool replace) {
  if (replace) library = set;
  else library.insert(library.end(), set.begin(), set.end());
}

GradientLibrary LoadLibrarySettings(COLORREF foreColor, COLORREF backColor) {
  int64_t count = 0;
  if (!ReadInteger(SS::GetSetting(kSection, "GradientNumber", "0"), count) || count <= 0)
    return DefaultGradients(foreColor, backColor);
  // Each entry takes three keys; a count beyond them would only add entries of "0".
  const int64_t stored = int64_t(SS::GetAllSettings(kSection).size());
  // The limit is the number of keys in the section, so a huge stored count cannot make reserve ask
  // for that much memory.
  if (count > stored) count = stored;
  GradientLibrary library;
  library.reserve(size_t(count));
  for (int64_t i = 0; i < count; ++i) {
    const std::string n = std::to_string(i);
    // A missing key yields the text "0" for that field, and the entry is still added, so later
    // indexes keep their places.
    library.push_back({SS::GetSetting(kSection, "ColorArray" + n, "0"), SS::GetSetting(kSection, "PositionArray" + n, "0"),
                       SS::GetSetting(kSection, "NameArray" + n, "0")});
  }
  return library;
}

// Writes indexes below the current size and deletes nothing. After the library shrinks, only the
// smaller count written by the caller keeps a later load from reading old entries.
void SaveLibrarySettings(const GradientLibrary& library) {
  for (size_t i = 0; i < library.size(); ++i) {
    const std::string n = std::to_string(i);
    SS::SaveSetting(kSection, "ColorArray" + n, library[i].ColorText);
    SS::SaveSetting(kSection, "PositionArray" + n, library[i].PositionText);
    SS::SaveSetting(kSection, "NameArray" + n, library[i].Name);
  }
}

int32_t LoadViewStyle() {
  int64_t v = 1;
  // v is set again because ReadInteger may have stored a number before refusing the text.
  if (!ReadInteger(SS::GetSetting(kSection, "ViewStyle", "1"), v) || v < 0 || v > 4) v = 1;
  return int32_t(v);
}

}  // namespace GradientLibraries
