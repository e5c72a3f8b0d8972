/*
 * Checks how EXIF properties become display rows, mostly on buffers built in memory. The small
 * byte helpers encode values in little-endian order, PropertyBuffer::Pack joins them into a
 * buffer, and ExifRows::GetExifInfo turns that buffer into four parallel lists of caption, value,
 * code and type letter. Index 0 of those lists holds the column headings, so item n of a buffer is
 * found at index n + 1. Later tests damage a packed buffer on purpose, and the last one takes its
 * buffers from JPEG fixtures loaded through CImage.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <string>
#include <vector>

#include "dialogs/exif_rows.h"
#include "formats/exif/exif_property_buffer.h"
#include "image/cimage.h"

namespace {

// The parameter is 64 bits wide so that signed and unsigned 32-bit values both fit without a cast
// at the call. The conversion to uint32_t wraps modulo 2^32, so -5 becomes FB FF FF FF.
std::vector<uint8_t> Le32(int64_t v) {
  const auto u = uint32_t(v);
  return {uint8_t(u), uint8_t(u >> 8), uint8_t(u >> 16), uint8_t(u >> 24)};
}
std::vector<uint8_t> Le16(uint32_t v) { return {uint8_t(v), uint8_t(v >> 8)}; }
// Numerator first, then denominator, four bytes each. The sign survives as two's complement, which
// lets the same helper serve the unsigned type 5 and the signed type 10.
std::vector<uint8_t> Ratio(int64_t n, int64_t d) {
  std::vector<uint8_t> b = Le32(n);
  const std::vector<uint8_t> lo = Le32(d);
  b.insert(b.end(), lo.begin(), lo.end());
  return b;
}
std::vector<uint8_t> Bytes(const std::string& s) { return {s.begin(), s.end()}; }

// One index read across the four parallel lists. The expected rows below are brace-initialised in
// this member order.
struct Row {
  std::string Caption, Value, Code, Type;
};

// Packs a single item and returns its row, which sits at index 1 behind the headings. When the
// lists don't have exactly two entries an empty Row comes back, so the caller's comparisons fail
// instead of reading past the end. EXPECT is used because a gtest ASSERT can't return from a
// function that yields a value.
Row OneRow(uint32_t id, uint16_t type, const std::vector<uint8_t>& value) {
  ExifRowLists rows;
  EXPECT_TRUE(ExifRows::GetExifInfo(PropertyBuffer::Pack({{id, type, value}}), 1, rows));
  if (rows.Size() != 2) return {};
  return {rows.PropertyName[1], rows.Value[1], rows.Code[1], rows.Types[1]};
}

TEST(ExifRows, EachKindOfItemAsItsRow) {
  struct Case {
    const char* What;
    uint32_t Id;
    uint16_t Type;
    std::vector<uint8_t> Value;
    Row Expected;
  };
  // Round brackets matter here: they make 264 copies of 'A', where braces would make a vector of
  // two elements. The expected value is that length, not the text.
  const std::vector<uint8_t> comment(264, 'A');
  // Some values are worked out from the input: 10/2500 is 0.004 and shows as 1/250, 300/7 is 42.86
  // and is cut to 42, and the bytes 1, 2, 3, 0 read as 1 + 2*256 + 3*65536 = 197121. A quotient
  // that can't be formed still gives a row with its caption and code, but an empty value.
  const Case cases[] = {
      {"shutter as a fraction", 0x829A, 5, Ratio(10, 2500), {"快门速度", "1/250秒", "829A", "R"}},
      {"aperture", 0x829D, 5, Ratio(28, 10), {"光圈", "F2.8", "829D", "R"}},
      {"resolution, whole", 0x011A, 5, Ratio(72, 1), {"X分辨率", "72", "011A", "R"}},
      {"resolution, truncated", 0x011B, 5, Ratio(300, 7), {"Y分辨率", "42", "011B", "R"}},
      {"plain quotient", 0x9102, 5, Ratio(1, 3), {"图像压缩率", "0.333333333333333", "9102", "R"}},
      {"negative bias keeps its sign", 0x9204, 10, Ratio(-1, 2), {"曝光补偿", "±-0.5EV", "9204", ""}},
      {"focal length", 0x920A, 5, Ratio(35, 1), {"焦距", "35mm", "920A", "R"}},
      {"comment by its length", 0x9286, 7, comment, {"用户注释", "264字节", "9286", "U"}},
      {"uncalibrated colour space", 0xA001, 3, Le16(0xFFFF), {"色彩空间", "未校准", "A001", "S"}},
      {"orientation 6 is not listed", 0x0112, 3, Le16(6), {"方向", "", "0112", "S"}},
      {"unit outside the list", 0x0128, 3, Le16(9), {"分辨率单位", "错误的值", "0128", "S"}},
      {"ISO above 32767 stays positive", 0x8827, 3, Le16(51200), {"ISO感光度", "51200", "8827", "S"}},
      {"width stored as LONG", 0xA002, 4, Le32(70000), {"Exif图像宽度", "70000", "A002", "L"}},
      {"four bytes as one number", 0x9101, 7, {1, 2, 3, 0}, {"成分构成", "197121", "9101", "U"}},
      {"short value padded with zeros", 0x8827, 3, {0x10}, {"ISO感光度", "16", "8827", "S"}},
      {"unknown rational", 0xABCD, 5, Ratio(1, 3), {"未知属性", "未知值", "ABCD", "R"}},
      {"unknown signed long", 0xABCE, 9, Le32(-5), {"未知属性", "未知值", "ABCE", "SL"}},
      {"unknown byte", 0xABCF, 1, {200, 7}, {"未知属性", "200", "ABCF", "B"}},
      {"unknown short", 0xABD0, 3, Le16(40000), {"未知属性", "40000", "ABD0", "S"}},
      {"unknown text", 0xABD1, 2, Bytes(std::string("abc\0", 4)), {"未知属性", "abc", "ABD1", "A"}},
      {"text cut at its zero byte", 0x010F, 2, Bytes(std::string("Maker\0junk", 10)), {"制造商", "Maker", "010F", "A"}},
      {"text without a zero byte", 0x0110, 2, Bytes("Model"), {"机型", "Model", "0110", "A"}},
      {"UTF-8 text", 0x013B, 2, Bytes("张三"), {"摄像师", "张三", "013B", "A"}},
      {"GBK text", 0x010E, 2, {0xB7, 0xE7, 0xBE, 0xB0, 0}, {"图像描述", "风景", "010E", "A"}},
      // Denominator 0, and the one quotient of two 32-bit numbers that 32 bits cannot hold.
      {"D = 0, whole", 0x011A, 5, Ratio(5, 0), {"X分辨率", "", "011A", "R"}},
      {"D = 0, fraction", 0x829A, 5, Ratio(1, 0), {"快门速度", "", "829A", "R"}},
      {"D = 0, quotient", 0x9204, 10, Ratio(1, 0), {"曝光补偿", "", "9204", ""}},
      {"-2^31 div -1", 0x9205, 10, Ratio(INT32_MIN, -1), {"最大光圈", "", "9205", ""}},
      {"tag above 16 bits", 0x12345, 3, Le16(1), {"未知属性", "1", "12345", "S"}},
  };
  for (const Case& c : cases) {
    // Names the table entry in a failure message, since the comparisons share the same source
    // lines.
    SCOPED_TRACE(c.What);
    const Row r = OneRow(c.Id, c.Type, c.Value);
    EXPECT_EQ(r.Caption, c.Expected.Caption);
    EXPECT_EQ(r.Value, c.Expected.Value);
    EXPECT_EQ(r.Code, c.Expected.Code);
    EXPECT_EQ(r.Type, c.Expected.Type);
  }
}

TEST(ExifRows, TypeLetters) {
  // Types 6, 8 and 10 have no letter and give an empty string, which is why the type 10 rows in
  // the table above expect an empty last column.
  const std::pair<int32_t, const char*> letters[] = {{1, "B"}, {2, "A"}, {3, "S"}, {4, "L"},  {5, "R"},
                                                     {6, ""},  {7, "U"}, {8, ""},  {9, "SL"}, {10, ""}};
  for (const auto& [type, letter] : letters) EXPECT_EQ(ExifRows::GetPropertyTypeLetter(type), letter) << type;
}

TEST(ExifRows, DecimalToFraction) {
  // The value for pi is a convergent of its continued fraction (3, 22/7, 333/106, 355/113,
  // 103993/33102). The large inputs straddle the signed 64-bit limit of about 9.22e18: 5e18 still
  // has a numerator, while 1e19 gives an empty string, as do infinity and NaN.
  const std::pair<double, const char*> cases[] = {
      {0.004, "1/250"}, {0.5, "1/2"},   {2, "2/1"},           {0, "0/1"},
      {1e-7, "0/1"},    {M_PI, "103993/33102"}, {-0.25, "-1/4"},
      {5e18, "5000000000000000000/1"}, {1e19, ""}, {1e300, ""}, {INFINITY, ""}, {NAN, ""},
  };
  for (const auto& [x, text] : cases) EXPECT_EQ(ExifRows::DecimalToFraction(x), text) << x;
}

TEST(ExifRows, HeaderFirstAndItemsInBufferOrder) {
  ExifRowLists rows;
  const auto buffer = PropertyBuffer::Pack({{0x010F, 2, Bytes("A")}, {0x0110, 2, Bytes("B")}});
  ASSERT_TRUE(ExifRows::GetExifInfo(buffer, 2, rows));
  EXPECT_EQ(rows.PropertyName, (std::vector<std::string>{"项目", "制造商", "机型"}));
  EXPECT_EQ(rows.Value, (std::vector<std::string>{"内容", "A", "B"}));
  EXPECT_EQ(rows.Code, (std::vector<std::string>{"代码", "010F", "0110"}));
  EXPECT_EQ(rows.Types, (std::vector<std::string>{"类型", "A", "A"}));
}

TEST(ExifRows, DamagedBuffersGiveTheItemsThatAreWhole) {
  const auto two = PropertyBuffer::Pack({{0x010F, 2, Bytes("A")}, {0x0110, 2, Bytes("B")}});
  // The same lists go into each call below, so the sizes also show that a call starts them afresh
  // instead of appending: 3 rows, then 2, then 2 again.
  ExifRowLists rows;
  // No items: no rows, not even the header.
  EXPECT_FALSE(ExifRows::GetExifInfo(two, 0, rows));
  EXPECT_EQ(rows.Size(), 0u);
  EXPECT_FALSE(ExifRows::GetExifInfo(two, -3, rows));
  EXPECT_FALSE(ExifRows::GetExifInfo({}, 4, rows));
  EXPECT_EQ(rows.Size(), 0u);

  // A count larger than the items.
  ASSERT_TRUE(ExifRows::GetExifInfo(two, 7, rows));
  EXPECT_EQ(rows.Size(), 3u);

  // The second item's length runs past the end: the walk stops before it.
  std::vector<uint8_t> cut = two;
  // The first record is a 16-byte head plus the single value byte "A", so the second head starts
  // at offset 17.
  const size_t second = 16 + 1;
  // The length field lies 4 bytes into the head, low byte first. It held 1; setting its lowest and
  // highest bytes makes it 0x7F0000FF, far beyond the buffer yet still positive as a signed
  // number.
  cut[second + 4] = 0xFF;
  cut[second + 7] = 0x7F;
  ASSERT_TRUE(ExifRows::GetExifInfo(cut, 2, rows));
  EXPECT_EQ(rows.Size(), 2u);
  EXPECT_EQ(rows.Value[1], "A");

  // A buffer that ends inside a record head.
  cut.resize(second + 10);
  // The buffer is now 27 bytes long: the first record of 17 and 10 of the 16 bytes of the second
  // head.
  ASSERT_TRUE(ExifRows::GetExifInfo(cut, 2, rows));
  EXPECT_EQ(rows.Size(), 2u);
}

TEST(ExifRows, FiveThousandItems) {
  std::vector<PropertyItem> items;
  for (uint32_t i = 0; i < 5000; ++i) items.push_back({0x8827, 3, Le16(i)});
  ExifRowLists rows;
  ASSERT_TRUE(ExifRows::GetExifInfo(PropertyBuffer::Pack(items), 5000, rows));
  ASSERT_EQ(rows.Size(), 5001u);
  // Item i lands in row i + 1, so the last row, 5000, holds the value 4999.
  EXPECT_EQ(rows.Value[5000], "4999");
}

// Files whose EXIF items another tool wrote, read by our JPEG reader.
TEST(ExifRows, ItemsOfJpegFiles) {
  // Code is the key used to find the row, so the expectations need not follow the order of the
  // items in the file or list them all.
  struct Expect {
    const char* Code;
    Row Expected;
  };
  const struct {
    const char* File;
    std::vector<Expect> Rows;
  } files[] = {
      {"camera.jpg",
       {{"010E", {"图像描述", "风景", "010E", "A"}},
        {"010F", {"制造商", "Camera Maker", "010F", "A"}},
        {"0110", {"机型", "Model X", "0110", "A"}},
        {"0112", {"方向", "", "0112", "S"}},
        {"011A", {"X分辨率", "72", "011A", "R"}},
        {"011B", {"Y分辨率", "42", "011B", "R"}},
        {"0128", {"分辨率单位", "英寸", "0128", "S"}},
        {"829A", {"快门速度", "1/250秒", "829A", "R"}},
        {"829D", {"光圈", "F2.8", "829D", "R"}},
        {"8827", {"ISO感光度", "51200", "8827", "S"}},
        {"9003", {"拍摄时间", "2024:05:06 07:08:09", "9003", "A"}},
        {"9101", {"成分构成", "197121", "9101", "U"}},
        {"9204", {"曝光补偿", "±-0.5EV", "9204", ""}},
        {"920A", {"焦距", "35mm", "920A", "R"}},
        {"9286", {"用户注释", "264字节", "9286", "U"}},
        {"A001", {"色彩空间", "未校准", "A001", "S"}},
        {"A002", {"Exif图像宽度", "70000", "A002", "L"}},
        {"A003", {"Exif图像高度", "40000", "A003", "S"}},
        {"5090", {"亮度表", "", "5090", "S"}}}},
      {"phone.jpg",
       {{"010F", {"制造商", "华为", "010F", "A"}},
        {"013B", {"摄像师", "张三", "013B", "A"}},
        {"A001", {"色彩空间", "sRGB", "A001", "S"}}}},
  };
  for (const auto& f : files) {
    SCOPED_TRACE(f.File);
    CImage img;
    ASSERT_TRUE(img.LoadPictureFromFile(std::string(TL_FIXTURES_DIR) + "/dialogs/exif/" + f.File));
    ExifRowLists rows;
    ASSERT_TRUE(ExifRows::GetExifInfo(img.GetPropertyBuffer(), img.PropertyCount(), rows));
    for (const Expect& e : f.Rows) {
      SCOPED_TRACE(e.Code);
      // Starts behind the headings. If the code isn't found, i ends equal to Size() and the ASSERT
      // below stops the test before the lists are indexed with it.
      size_t i = 1;
      while (i < rows.Size() && rows.Code[i] != e.Code) ++i;
      ASSERT_LT(i, rows.Size());
      EXPECT_EQ(rows.PropertyName[i], e.Expected.Caption);
      // The quantisation table's first entry depends on the encoder's quality: a number.
      if (std::string(e.Code) == "5090") {
        // std::stoi throws when the text doesn't start with a number, so an empty value fails here
        // too.
        EXPECT_GT(std::stoi(rows.Value[i]), 0);
      } else {
        EXPECT_EQ(rows.Value[i], e.Expected.Value);
      }
      EXPECT_EQ(rows.Types[i], e.Expected.Type);
    }
  }
}

}  // namespace
