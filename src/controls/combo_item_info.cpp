/*
 * Converts fonts to and from the record kept with a combo item, and finds the record behind a
 * model row.
 */
#include "controls/combo_item_info.h"

#include <cstdlib>

#include <QModelIndex>
#include <QVariant>

#include "base/pixel_math.h"

namespace controls {

namespace {

// The platform's multiply-divide: a * b / c rounded, halves away from zero.
int32_t MulDiv(int32_t a, int32_t b, int32_t c) {
  if (c == 0) return -1;
  // The product is taken in 64 bits. 9 points at 96 dpi give (864 + 36) / 72 = 12, so LogFontOf
  // stores Height -12.
  const int64_t product = int64_t(a) * b;
  const int64_t half = std::llabs(c) / 2;
  const bool negative = (product < 0) != (c < 0);
  const int64_t q = (std::llabs(product) + half) / std::llabs(c);
  return int32_t(negative ? -q : q);
}

}  // namespace

LogFont LogFontOf(const QFont& font, int dpiY) {
  LogFont f;
  if (font.pointSizeF() > 0) {
    f.Height = -MulDiv(RoundHalfEven(font.pointSizeF()), dpiY, 72);
  } else {
    f.Height = -font.pixelSize();
  }
  f.Weight = font.bold() ? 700 : 400;
  f.Italic = font.italic() ? 1 : 0;
  f.Underline = font.underline() ? 1 : 0;
  f.StrikeOut = font.strikeOut() ? 1 : 0;
  f.CharSet = 134;  // the editor's texts are in the Chinese (GB) code page
  f.FaceName = font.family().toStdString();
  return f;
}

QFont FontOf(const LogFont& record) {
  QFont font(QString::fromStdString(record.FaceName));
  if (record.Height != 0) font.setPixelSize(std::abs(record.Height));
  // LogFontOf writes only 400 or 700; other weights from 600 up also become bold.
  font.setBold(record.Weight >= 600);
  font.setItalic(record.Italic != 0);
  font.setUnderline(record.Underline != 0);
  font.setStrikeOut(record.StrikeOut != 0);
  return font;
}

ComboItemInfo* ItemInfoOf(const QModelIndex& index) {
  if (!index.isValid()) return nullptr;
  const QVariant v = index.data(Qt::UserRole);
  if (!v.canConvert<std::shared_ptr<ComboItemInfo>>()) return nullptr;
  // The temporary shared pointer dies here, so the result is borrowed: it stays valid only while
  // the model or another holder keeps the record.
  return v.value<std::shared_ptr<ComboItemInfo>>().get();
}

}  // namespace controls
