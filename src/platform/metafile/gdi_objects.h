#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <variant>
#include <vector>

#include <QImage>

#include "platform/colors.h"
#include "platform/region.h"

// The drawing objects a metafile creates and selects, as the records describe them.
namespace platform::metafile {

namespace PenStyle {
constexpr uint32_t Solid = 0, Dash = 1, Dot = 2, DashDot = 3, DashDotDot = 4, Null = 5, InsideFrame = 6,
                   UserStyle = 7, Alternate = 8;
constexpr uint32_t StyleMask = 0x0F, EndCapMask = 0x0F00, JoinMask = 0xF000, TypeMask = 0xF0000;
constexpr uint32_t CapSquare = 0x100, CapFlat = 0x200, JoinBevel = 0x1000, JoinMiter = 0x2000;
constexpr uint32_t Geometric = 0x10000;
}  // namespace PenStyle

struct LogPen {
  uint32_t Style = PenStyle::Solid;
  int32_t Width = 0;  // logical units; 0 is one device pixel
  COLORREF Color = 0;
  std::vector<uint32_t> UserDashes;  // logical units, for PenStyle::UserStyle
};

namespace BrushStyle {
constexpr uint32_t Solid = 0, Null = 1, Hatched = 2, Pattern = 3, DibPattern = 5, DibPatternPt = 6;
}

struct LogBrush {
  uint32_t Style = BrushStyle::Solid;
  COLORREF Color = 0xFFFFFF;
  uint32_t Hatch = 0;
  // Pattern brushes: the pattern's pixels (ARGB32). A monochrome pattern keeps its
  // bits in Mono so it can take the text and background colours when painted.
  QImage Pattern;
  bool Mono = false;
};

struct LogFont {
  int32_t Height = 0;  // negative: character height, positive: cell height
  int32_t Width = 0;
  int32_t Escapement = 0;  // tenths of a degree, counter-clockwise
  int32_t Weight = 400;
  bool Italic = false, Underline = false, StrikeOut = false;
  uint8_t CharSet = 1;
  std::string Face;  // UTF-8
};

// Shared, so the states a metafile saves do not each copy a large table.
struct LogPalette {
  std::shared_ptr<const std::vector<COLORREF>> Entries;
};

struct RegionObject {
  Region Area;  // device units of the recording device
};

using GdiObject = std::variant<std::monostate, LogPen, LogBrush, LogFont, LogPalette, RegionObject>;

}  // namespace platform::metafile
