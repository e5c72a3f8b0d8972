/*
 * Turns a packed buffer of EXIF properties into four parallel text lists: caption, value,
 * hexadecimal tag code and type letter. GetExifInfo unpacks the items, writes a heading entry and
 * then adds one entry per item. Describe looks the tag up in a series of tables, and the table
 * that holds it decides how the bytes are read; a tag in none of them is read by its stored type.
 * A value that cannot be shown leaves its text empty but keeps its row, so the lists stay aligned.
 */
#include "dialogs/exif_rows.h"

#include <cmath>
#include <cstdio>
#include <limits>
#include <iterator>
#include <optional>

#include "formats/exif/exif_property_buffer.h"
#include "formats/exif/exif_tags.h"
#include "platform/ansi_text.h"

namespace ExifRows {

namespace {

namespace T = ExifTag::Type;

// ---- reading a value ----

// Byte i of the value; a short value reads as if padded with zero bytes.
uint8_t ByteAt(const PropertyItem& item, size_t i) { return i < item.Value.size() ? item.Value[i] : 0; }
// Little-endian: the bytes 2C 01 give 0x012C, which is 300, and a lone 2C gives 44.
uint32_t U16(const PropertyItem& item, size_t at) { return uint32_t(ByteAt(item, at)) | uint32_t(ByteAt(item, at + 1)) << 8; }
uint32_t U32(const PropertyItem& item, size_t at) { return U16(item, at) | U16(item, at + 2) << 16; }

// A whole number read by the item's own type (SHORT and LONG unsigned), and by the
// width the tag's rule names, signed, for types that carry no number.
int64_t Number(const PropertyItem& item, int bits) {
  switch (item.Type) {
    case T::Byte: return ByteAt(item, 0);
    case T::Short: return U16(item, 0);
    case T::Long: return U32(item, 0);
    // The cast brings back the sign: FF FF FF FF gives -1 here but 4294967295 as LONG.
    case T::SLong: return int32_t(U32(item, 0));
    // The width decides how many bytes count: 01 00 02 00 gives 1 with 16 bits and 131073 with 32.
    default: return bits == 16 ? int64_t(int16_t(U16(item, 0))) : int64_t(int32_t(U32(item, 0)));
  }
}

// The lead byte gives the number n of continuation bytes and the top bits of the code point; each
// continuation byte adds six bits. E4 B8 AD has n = 2 and yields 0x4E2D. An empty string counts as
// valid.
bool IsValidUtf8(const std::string& s) {
  size_t i = 0;
  while (i < s.size()) {
    const uint8_t c = uint8_t(s[i]);
    size_t n = 0;
    uint32_t cp = 0;
    if (c < 0x80) { ++i; continue; }
    if ((c & 0xE0) == 0xC0) { n = 1; cp = c & 0x1F; }
    else if ((c & 0xF0) == 0xE0) { n = 2; cp = c & 0x0F; }
    else if ((c & 0xF8) == 0xF0) { n = 3; cp = c & 0x07; }
    else return false;
    // The last continuation byte stands at i + n, so a sequence cut off by the end of the text is
    // refused before it is read.
    if (i + n >= s.size()) return false;
    for (size_t k = 1; k <= n; ++k) {
      const uint8_t d = uint8_t(s[i + k]);
      if ((d & 0xC0) != 0x80) return false;
      cp = cp << 6 | (d & 0x3F);
    }
    // Overlong forms, surrogates and values beyond the last code point are no UTF-8.
    if ((n == 1 && cp < 0x80) || (n == 2 && cp < 0x800) || (n == 3 && cp < 0x10000) || cp > 0x10FFFF ||
        (cp >= 0xD800 && cp <= 0xDFFF))
      return false;
    i += n + 1;
  }
  return true;
}

// The value bytes up to the first zero byte: UTF-8 where they are UTF-8 (phones write
// it), else the Chinese ANSI code page.
std::string Text(const PropertyItem& item) {
  std::string bytes(item.Value.begin(), item.Value.end());
  // The cut comes before the UTF-8 check, so bytes behind the terminator cannot change which
  // encoding is chosen.
  if (const size_t zero = bytes.find('\0'); zero != std::string::npos) bytes.resize(zero);
  return IsValidUtf8(bytes) ? bytes : AnsiText::ToUtf8(bytes);
}

// N and D of a rational: unsigned for RATIONAL, signed otherwise.
struct Rational {
  // 64 bits hold signed and unsigned 32-bit values alike, so dividing them cannot overflow.
  int64_t N, D;
  bool Signed;
};
// The numerator is in the first four bytes and the denominator in the next four. A value of four
// bytes or fewer therefore reads D as 0, which both quotient functions turn into no result.
Rational RationalOf(const PropertyItem& item) {
  if (item.Type == T::Rational) return {int64_t(U32(item, 0)), int64_t(U32(item, 4)), false};
  return {int64_t(int32_t(U32(item, 0))), int64_t(int32_t(U32(item, 4))), true};
}

// N div D truncating toward zero; nothing for D = 0 or a quotient the number's own
// width cannot hold (-2^31 div -1).
std::optional<int64_t> IntegerQuotient(const Rational& r) {
  if (r.D == 0) return std::nullopt;
  const int64_t q = r.N / r.D;
  // Only the upper bound needs a test, since no pair of signed 32-bit numbers has a quotient below
  // -2^31.
  if (r.Signed && q > std::numeric_limits<int32_t>::max()) return std::nullopt;
  return q;
}

std::optional<double> Quotient(const Rational& r) {
  if (r.D == 0) return std::nullopt;
  return double(r.N) / double(r.D);
}

// At most 15 significant digits, no trailing zeros, no point for whole numbers.
std::string Decimal(double v) {
  char text[40];
  std::snprintf(text, sizeof text, "%.15g", v);
  return text;
}

// ---- the known tags ----

struct TextTag {
  uint32_t Tag;
  const char* Caption;
};
constexpr TextTag kTextTags[] = {
    {0x010E, "图像描述"}, {0x010F, "制造商"},   {0x0110, "机型"},     {0x0131, "创建软件"},   {0x0132, "修改时间"},
    {0x013B, "摄像师"},   {0x8298, "版权"},     {0x9000, "Exif版本"}, {0x9003, "拍摄时间"}, {0x9004, "数字化时间"},
};

struct Choice {
  // Compared with the 64-bit result of Number, so 65535 and -1 are different choices.
  int64_t Value;
  const char* Text;
};
struct EnumTag {
  uint32_t Tag;
  const char* Caption;
  std::vector<Choice> Choices;
  const char* Otherwise;  // null: an unlisted value shows nothing
};
// Shared by the two resolution unit tags below, so both show the same names.
const Choice kUnits[] = {{1, "无单位"}, {2, "英寸"}, {3, "厘米"}};
const EnumTag kEnumTags[] = {
    {0x0103, "缩略图压缩", {{1, "无压缩"}, {2, "JPEG压缩"}}, nullptr},
    {0x0112, "方向", {{1, "左上"}, {2, "右上"}, {3, "右下"}, {4, "左下"}}, nullptr},
    {0x0128, "分辨率单位", {kUnits[0], kUnits[1], kUnits[2]}, "错误的值"},
    {0x5030, "分辨率单位", {kUnits[0], kUnits[1], kUnits[2]}, "错误的值"},
    {0x0213, "YCbCr位置", {{1, "居中"}, {2, "起点"}}, nullptr},
    {0x5010, "JPG质量", {{1, "标准(SQ)"}, {2, "高(SQ)"}}, nullptr},
    {0x8822,
     "曝光程序",
     {{1, "手动控制"},
      {2, "标准程序"},
      {3, "光圈优先"},
      {4, "快门优先"},
      {5, "program creative "},
      {6, "program action"},
      {7, "人像模式"},
      {8, "风景模式"}},
     nullptr},
    {0x9208, "白平衡", {{0, "自动"}, {1, "日光"}, {2, "荧光"}, {3, "tungsten"}, {10, "闪光"}}, nullptr},
    {0x9209, "闪光灯", {{0, "关"}, {1, "开"}}, nullptr},
    // Stored as SHORT 0xFFFF; a type without a number reads it as -1.
    {0xA001, "色彩空间", {{1, "sRGB"}, {0xFFFF, "未校准"}, {-1, "未校准"}}, nullptr},
    {0xA402, "曝光模式", {{0, "自动"}}, nullptr},
    {0xA403, "白平衡", {{0, "自动"}}, nullptr},
    {0xA406, "场景拍摄类型", {{0, "标准"}}, nullptr},
    {0xA40A, "锐度", {{0, "标准"}}, nullptr},
};

struct WholeTag {
  uint32_t Tag;
  const char* Caption;
  // Used only when the stored type carries no number; a BYTE, SHORT, LONG or SLONG item is read by
  // its own type whatever stands here.
  int Bits;
};
constexpr WholeTag kWholeTags[] = {
    {0x0201, "缩略图起始位置", 32}, {0x0202, "缩略图数据长度", 32}, {0x5013, "缩略图宽度", 16},
    {0x5090, "亮度表", 16},         {0x5091, "色度表", 16},         {0x8827, "ISO感光度", 16},
    {0x9207, "测光模式", 16},       {0xA002, "Exif图像宽度", 16},   {0xA003, "Exif图像高度", 16},
    {0x9101, "成分构成", 32},       {0xA000, "FlashPix版本", 32},
};

// Whole truncates, Fraction writes a numerator and denominator, Plain writes a decimal number:
// 14/5 shows as 2, 14/5 or 2.8.
enum class RationalForm { Whole, Fraction, Plain };
struct RationalTag {
  uint32_t Tag;
  const char* Caption;
  RationalForm Form;
  const char* Prefix;
  const char* Suffix;
};
constexpr RationalTag kRationalTags[] = {
    {0x011A, "X分辨率", RationalForm::Whole, "", ""},
    {0x011B, "Y分辨率", RationalForm::Whole, "", ""},
    {0x502D, "缩略图X分辨率", RationalForm::Whole, "", ""},
    {0x502E, "缩略图Y分辨率", RationalForm::Whole, "", ""},
    {0x9205, "最大光圈", RationalForm::Whole, "", ""},
    {0x829A, "快门速度", RationalForm::Fraction, "", "秒"},
    {0x829D, "光圈", RationalForm::Plain, "F", ""},
    {0x9102, "图像压缩率", RationalForm::Plain, "", ""},
    {0x9202, "AV光圈值", RationalForm::Plain, "", "AV"},
    {0x9203, "BV亮度值", RationalForm::Plain, "", "BV"},
    {0x9204, "曝光补偿", RationalForm::Plain, "±", "EV"},
    {0x920A, "焦距", RationalForm::Plain, "", "mm"},
};

// Describe shows the length of these values in bytes instead of their content.
constexpr TextTag kSizeTags[] = {{0x927C, "厂商注释"}, {0x9286, "用户注释"}, {0xC4A5, "PrintIM Data"}};

// Linear search for the first row with this tag, null if there is none. The return type follows
// the table's element, so one template serves every table whose rows have a Tag.
template <typename Table>
auto Find(const Table& table, uint32_t tag) -> decltype(&*std::begin(table)) {
  for (const auto& row : table)
    if (row.Tag == tag) return &row;
  return nullptr;
}

// A zero denominator, or a quotient that has no text, returns an empty string before the prefix
// and suffix are added, so no lone unit is shown.
std::string RationalText(const RationalTag& tag, const PropertyItem& item) {
  const Rational r = RationalOf(item);
  std::string body;
  if (tag.Form == RationalForm::Whole) {
    const std::optional<int64_t> q = IntegerQuotient(r);
    if (!q) return {};
    body = std::to_string(*q);
  } else {
    const std::optional<double> q = Quotient(r);
    if (!q) return {};
    body = tag.Form == RationalForm::Fraction ? DecimalToFraction(*q) : Decimal(*q);
    if (body.empty()) return {};
  }
  return tag.Prefix + body + tag.Suffix;
}

// The tables are asked in turn and the first that knows the tag wins, so a tag added to an earlier
// table hides its row in a later one.
void Describe(const PropertyItem& item, std::string& caption, std::string& value) {
  if (const TextTag* t = Find(kTextTags, item.Id)) {
    caption = t->Caption;
    value = Text(item);
  } else if (const EnumTag* e = Find(kEnumTags, item.Id)) {
    caption = e->Caption;
    const int64_t v = Number(item, 16);
    // The fallback is set first and a matching choice then overwrites it.
    value = e->Otherwise ? e->Otherwise : "";
    for (const Choice& c : e->Choices)
      if (c.Value == v) value = c.Text;
  } else if (const WholeTag* w = Find(kWholeTags, item.Id)) {
    caption = w->Caption;
    value = std::to_string(Number(item, w->Bits));
  } else if (const RationalTag* r = Find(kRationalTags, item.Id)) {
    caption = r->Caption;
    value = RationalText(*r, item);
  } else if (const TextTag* s = Find(kSizeTags, item.Id)) {
    caption = s->Caption;
    value = std::to_string(item.Value.size()) + "字节";
  } else {
    caption = "未知属性";
    // An unknown tag shows a BYTE item's first byte only, however long the value is; rationals,
    // undefined data and signed longs get the fixed text.
    switch (item.Type) {
      case T::Byte: value = std::to_string(ByteAt(item, 0)); break;
      case T::Ascii: value = Text(item); break;
      case T::Short: value = std::to_string(Number(item, 16)); break;
      case T::Long: value = std::to_string(Number(item, 32)); break;
      default: value = "未知值"; break;
    }
  }
}

}  // namespace

// A type outside this list gives an empty string, which leaves the type cell blank.
std::string GetPropertyTypeLetter(int32_t type) {
  switch (type) {
    case T::Byte: return "B";
    case T::Ascii: return "A";
    case T::Short: return "S";
    case T::Long: return "L";
    case T::Rational: return "R";
    case T::Undefined: return "U";
    case T::SLong: return "SL";
    default: return {};
  }
}

// Expands x as a continued fraction and returns the last convergent as "p/q". For 0.75 the terms
// 0, 1 and 3 give 0/1, 1/1 and 3/4. Infinity and NaN give an empty string.
std::string DecimalToFraction(double x) {
  if (!std::isfinite(x)) return {};
  // 2^63: a term must fit a 64-bit integer.
  constexpr double kLargestTerm = 9223372036854775808.0;
  double y = x;
  // p1/q1 is the newest convergent and p2/q2 the one before it. These starting values make the
  // first term a come out as a/1.
  int64_t p1 = 1, p2 = 0, q1 = 0, q2 = 1;
  bool any = false;
  for (int round = 0; round < 16; ++round) {
    const double floorY = std::floor(y);
    // Tested before the cast, because converting a double outside the range of int64_t is
    // undefined.
    if (!(std::fabs(floorY) < kLargestTerm)) break;
    const int64_t a = int64_t(floorY);
    // Taking the floor keeps f from 0 up to 1 for negative x too: -0.75 gives the terms -1 and 4,
    // hence -1/1 and then -3/4.
    const double f = y - floorY;
    int64_t ap = 0, aq = 0, p = 0, q = 0;
    // Stop at the last term that fits in 64 bits rather than wrap around.
    if (__builtin_mul_overflow(a, p1, &ap) || __builtin_add_overflow(ap, p2, &p) ||
        __builtin_mul_overflow(a, q1, &aq) || __builtin_add_overflow(aq, q2, &q))
      break;
    p2 = p1;
    p1 = p;
    q2 = q1;
    q1 = q;
    any = true;
    // Stopping at a tiny remainder also keeps the division below from dividing by zero and holds y
    // to about a million.
    if (f < 0.000001 || std::fabs(x - double(p) / double(q)) < 0.00000001) break;
    y = 1.0 / f;
  }
  // This happens only when the very first term does not fit, as with 1e19.
  if (!any) return {};
  return std::to_string(p1) + "/" + std::to_string(q1);
}

// Clears rows first, so a false result, for a count of zero or less or when nothing was unpacked,
// leaves the lists empty without a heading.
bool GetExifInfo(const std::vector<uint8_t>& buffer, int32_t count, ExifRowLists& rows) {
  rows = {};
  if (count <= 0) return false;
  const std::vector<PropertyItem> items = PropertyBuffer::Unpack(buffer, count);
  if (items.empty()) return false;
  const size_t n = items.size() + 1;
  rows.PropertyName.reserve(n);
  rows.Value.reserve(n);
  rows.Code.reserve(n);
  rows.Types.reserve(n);
  // The headings take entry 0, so property k stands at entry k + 1. Each list must receive exactly
  // one text per row, because readers use one index for all four.
  rows.PropertyName.push_back("项目");
  rows.Value.push_back("内容");
  rows.Code.push_back("代码");
  rows.Types.push_back("类型");
  for (const PropertyItem& item : items) {
    std::string caption, value;
    Describe(item, caption, value);
    // At least four hexadecimal digits, so 0x010E becomes "010E"; a full 32-bit id needs eight and
    // the closing zero, which fits.
    char code[12];
    std::snprintf(code, sizeof code, "%04X", unsigned(item.Id));
    rows.PropertyName.push_back(std::move(caption));
    rows.Value.push_back(std::move(value));
    rows.Code.push_back(code);
    rows.Types.push_back(GetPropertyTypeLetter(item.Type));
  }
  return true;
}

}  // namespace ExifRows
