/*
 * Turns the text bytes and logical fonts of metafile records into Qt strings and fonts. Eight-bit
 * text is converted through a code page chosen by character set, while sixteen-bit text is
 * assembled byte by byte. Font building picks a family first, then style, then pixel size, and the
 * width stretch last, because each later step measures the font as set so far.
 */
#include "platform/metafile/record_text.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include <QFontMetricsF>

#include "platform/ansi_text.h"

namespace platform::metafile {

namespace {

// Character sets that are not listed fall back to the Western page, so the conversion has a page
// name for every value.
const char* CodePageOf(uint8_t charSet) {
  switch (charSet) {
    case 128: return "SHIFT_JIS";
    case 129: return "CP949";
    case 134: return "GBK";
    case 136: return "BIG5";
    case 161: return "CP1253";
    case 162: return "CP1254";
    case 177: return "CP1255";
    case 178: return "CP1256";
    case 186: return "CP1257";
    case 204: return "CP1251";
    case 222: return "CP874";
    case 238: return "CP1250";
    default: return "CP1252";
  }
}

bool IsSongFace(const std::string& f) {
  static const char* const faces[] = {"宋体", "新宋体", "仿宋", "楷体", "SimSun", "NSimSun", "FangSong", "KaiTi",
                                      "FangSong_GB2312", "KaiTi_GB2312", "MingLiU", "PMingLiU", "细明体", "新细明体"};
  for (const char* n : faces)
    if (f == n) return true;
  return false;
}

bool IsHeiFace(const std::string& f) {
  static const char* const faces[] = {"黑体", "SimHei", "微软正黑体", "幼圆", "YouYuan"};
  for (const char* n : faces)
    if (f == n) return true;
  return false;
}

}  // namespace

QString DecodeAnsiText(const uint8_t* bytes, size_t n, uint8_t charSet) {
  if (!bytes || n == 0) return {};
  const std::string text(reinterpret_cast<const char*>(bytes), n);
  // The symbol set's bytes are glyph numbers, not text of a code page.
  if (charSet == 2) return QString::fromLatin1(text.data(), qsizetype(n));
  // An invalid or cut-off sequence: its first byte becomes a question mark.
  return QString::fromStdString(AnsiText::Convert(text, "UTF-8", CodePageOf(charSet), "?"));
}

QString DecodeWideText(const uint8_t* bytes, size_t chars) {
  QString s;
  s.reserve(qsizetype(chars));
  for (size_t i = 0; i < chars; ++i) {
    // The low byte comes first: 0x2D 0x4E gives U+4E2D. Reading by bytes needs no alignment, but
    // the caller must provide two bytes for each of the chars.
    const char16_t c = char16_t(bytes[2 * i] | (bytes[2 * i + 1] << 8));
    if (c == 0) break;
    s.append(QChar(c));
  }
  return s;
}

QFont FontFor(const LogFont& font, double pixelHeight, double pixelWidth) {
  QFont f;
  const std::string& face = font.Face;
  if (IsSongFace(face)) f.setFamily(QStringLiteral("AR PL UMing CN"));
  else if (IsHeiFace(face)) f.setFamily(QStringLiteral("WenQuanYi Micro Hei"));
  else if (face.empty()) f.setFamily(font.CharSet == 134 ? QStringLiteral("AR PL UMing CN") : QStringLiteral("DejaVu Sans"));
  else f.setFamily(QString::fromStdString(face));
  // Drawn pixels must be exactly the ones the coverage mask sees.
  f.setStyleStrategy(QFont::StyleStrategy(QFont::NoAntialias | QFont::PreferOutline));
  f.setHintingPreference(QFont::PreferNoHinting);
  // Zero or less means no stated weight and becomes 400; 1000 is cut to 900.
  const int weight = font.Weight <= 0 ? 400 : std::clamp(font.Weight, 100, 900);
  f.setWeight(QFont::Weight(weight));
  f.setItalic(font.Italic);
  f.setUnderline(font.Underline);
  f.setStrikeOut(font.StrikeOut);
  // A height of 0 asks for the default size; positive heights include the leading.
  double px = std::fabs(pixelHeight);
  if (px < 0.5) px = 12;
  px = std::min(px, 4096.0);
  f.setPixelSize(std::max(1, int(std::lround(px))));
  // A positive height is that of the whole cell, so the size is scaled by the measured ascent plus
  // descent: 20 asked with a cell of 24 gives 400 / 24, rounded to 17.
  if (pixelHeight > 0) {
    const QFontMetricsF m(f);
    const double cell = m.ascent() + m.descent();
    if (cell > 0) f.setPixelSize(std::max(1, int(std::lround(px * px / cell))));
  }
  if (pixelWidth > 0.5) {
    // Measured after the final pixel size is set. Stretch is a percentage: a wanted width of 6
    // against a natural 8 gives 75.
    const double natural = QFontMetricsF(f).averageCharWidth();
    if (natural > 0) f.setStretch(std::clamp(int(std::lround(pixelWidth * 100 / natural)), 1, 4000));
  }
  return f;
}

}  // namespace platform::metafile
