#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include <QFont>
#include <QMetaType>

#include "platform/colors.h"

class QModelIndex;

namespace controls {

// A logical-font record as the combo list keeps it with an item: all zero (Height 0)
// when the item has no font of its own. Height < 0 is a character height in pixels.
struct LogFont {
  int32_t Height = 0;
  int32_t Weight = 0;
  uint8_t Italic = 0;
  uint8_t Underline = 0;
  uint8_t StrikeOut = 0;
  uint8_t CharSet = 0;
  std::string FaceName;
};

// The record of one combo-list item.
struct ComboItemInfo {
  int32_t ItemHeight = 0;  // worked out when added; kept, not read back
  COLORREF ForeColor = 0;
  COLORREF BackColor = 0;
  int32_t ExtraData = 0;  // -1 separator; colour items: swatch colour, -10000 none
  bool Enabled = false;
  LogFont Font;
};

constexpr int32_t kSeparatorData = -1;
constexpr int32_t kNoSwatch = -10000;

// A font as a logical-font record for a device of dpiY pixels per inch: the point size
// rounded (halves to even) and scaled with rounding; weight 700 bold, else 400.
LogFont LogFontOf(const QFont& font, int dpiY);
QFont FontOf(const LogFont& record);

// The record attached to a row of the list's model, or null.
ComboItemInfo* ItemInfoOf(const QModelIndex& index);

}  // namespace controls

Q_DECLARE_METATYPE(std::shared_ptr<controls::ComboItemInfo>)
