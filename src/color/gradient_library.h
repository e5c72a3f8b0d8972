#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "platform/colors.h"

// The gradient editor's library of named gradients: each entry the colour list text,
// the position list text (see gradient_stops.h) and a name, kept exactly as read or
// made. Between sessions it lives in the settings store, section "GradientEditor".
struct GradientPreset {
  std::string ColorText;
  std::string PositionText;
  std::string Name;
  friend bool operator==(const GradientPreset&, const GradientPreset&) = default;
};

using GradientLibrary = std::vector<GradientPreset>;

namespace GradientLibraries {

// The four built-in sets. The default set begins with the foreground and background
// colours (made opaque) as they are when the editor opens.
GradientLibrary DefaultGradients(COLORREF foreColor, COLORREF backColor);
GradientLibrary MetalGradients();
GradientLibrary SpectrumGradients();
GradientLibrary SimpleGradients();

// Replace makes the library a copy of the set; otherwise the set is appended.
void AssignGradientLibrary(GradientLibrary& library, const GradientLibrary& set, bool replace);

// The stored library; a count of 0, or one that is missing, negative or no number,
// gives the default set. A count beyond what the store holds reads only the entries
// that can be there.
GradientLibrary LoadLibrarySettings(COLORREF foreColor, COLORREF backColor);
// Writes every entry's three keys in order; the count ("GradientNumber") is the
// caller's to write.
void SaveLibrarySettings(const GradientLibrary& library);

// The stored view kind 0..4; anything else shows small thumbnails.
int32_t LoadViewStyle();

}  // namespace GradientLibraries
